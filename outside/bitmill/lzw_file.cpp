#include "outside/bitmill/lzw_file.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/exif.h"
#include "outside/bitmill/file_type.h"

namespace bitmill {
namespace {

// Reads only the first IFD of a TIFF file (which may lie anywhere in it) and
// hands it to the metadata reader as a small TIFF of its own: the header
// pointing at offset 8, then the IFD. The values of interest sit inside
// their entries.
bool TiffFileUsesLzw(FILE* file, const uint8_t* head) {
    bool bigEndian = head[0] == 'M';
    auto read32 = [&](const uint8_t* p) {
        return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                         : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    uint32_t ifd = read32(head + 4);
    uint8_t count[2];
    if (ifd > 0x7FFFFFFF || fseek(file, long(ifd), SEEK_SET) != 0 || fread(count, 1, 2, file) != 2)
        return false;
    size_t entries = bigEndian ? size_t(count[0]) << 8 | count[1] : size_t(count[1]) << 8 | count[0];
    size_t size = 8 + 2 + entries * 12;
    uint8_t* tiff = static_cast<uint8_t*>(malloc(size));
    if (!tiff)
        return false;
    memcpy(tiff, head, 4);
    const uint8_t eight[4] = {0, 0, 0, 8};
    for (int i = 0; i < 4; ++i)
        tiff[4 + i] = bigEndian ? eight[i] : eight[3 - i];
    memcpy(tiff + 8, count, 2);
    bool lzw = fread(tiff + 10, 1, entries * 12, file) == entries * 12 && TiffUsesLzw(tiff, size);
    free(tiff);
    return lzw;
}

}  // namespace

bool FileUsesLzw(FILE* file) {
    uint8_t head[kSniffBytes];
    size_t got = fread(head, 1, sizeof(head), file);
    int type = TypeFromContent(head, got);
    if (type == BITMILL_TYPE_GIF)
        return true;
    // The directory offset follows the byte order and the magic number.
    return type == BITMILL_TYPE_TIFF && got >= 8 && TiffFileUsesLzw(file, head);
}

}  // namespace bitmill
