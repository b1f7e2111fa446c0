#pragma once

#include <stddef.h>
#include <stdint.h>

// A small bounded reader of TIFF-structured metadata (EXIF blocks and TIFF
// files). Every offset and count is checked against the data; a malformed
// block gives the neutral answer.

namespace bitmill {

// The orientation (1 to 8) in the first IFD of a TIFF structure; 1 when
// absent or malformed.
int TiffOrientation(const uint8_t* tiff, size_t size);

// The orientation of a JPEG file from its EXIF block (APP1 "Exif"); 1 when
// there is none or it is malformed.
int JpegOrientation(const uint8_t* jpeg, size_t size);

// True when the first IFD of a TIFF file names LZW compression.
bool TiffUsesLzw(const uint8_t* tiff, size_t size);

}  // namespace bitmill
