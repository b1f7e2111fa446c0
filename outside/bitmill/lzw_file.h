#pragma once

#include <stdio.h>

namespace bitmill {

// True when the file's first picture is LZW-compressed: every GIF, and a TIFF
// whose first directory names LZW. Reads only the first bytes and, for a
// TIFF, its first directory, wherever it lies. The file is read from its
// current position, which should be its start.
bool FileUsesLzw(FILE* file);

}  // namespace bitmill
