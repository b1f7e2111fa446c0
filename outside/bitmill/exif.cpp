/*
 * Reports which way up a picture is and whether a TIFF is packed with LZW, by searching the first
 * directory of a TIFF structure. JpegOrientation steps through the segments of a JPEG to its Exif
 * block and hands what follows the six-byte prefix to TiffOrientation. TiffOrientation and
 * TiffUsesLzw each look up one tag through FindFirstIfdValue, which fetches the fields through
 * TiffReader. The input is only read, and nothing is kept between calls.
 */
#include "outside/bitmill/exif.h"

#include <string.h>

namespace bitmill {

namespace {

constexpr uint16_t kTagCompression = 259;
constexpr uint16_t kTagOrientation = 274;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kCompressionLzw = 5;
// A first IFD with more entries than this is taken as damaged.
constexpr uint32_t kMaxEntries = 4096;

struct TiffReader {
    const uint8_t* data;
    size_t size;
    bool bigEndian;

    bool Read16(size_t at, uint16_t* value) const {
        // Subtracts from size instead of adding to at, so a huge offset taken from the data cannot
        // wrap round. With size 8, at 7 leaves one byte and fails.
        if (at > size || size - at < 2)
            return false;
        *value = bigEndian ? uint16_t(data[at] << 8 | data[at + 1]) : uint16_t(data[at + 1] << 8 | data[at]);
        return true;
    }
    bool Read32(size_t at, uint32_t* value) const {
        uint16_t a, b;
        // The second offset is formed only after the first read succeeded, so at + 2 is at most
        // size.
        if (!Read16(at, &a) || !Read16(at + 2, &b))
            return false;
        *value = bigEndian ? (uint32_t(a) << 16 | b) : (uint32_t(b) << 16 | a);
        return true;
    }
};

// The SHORT or LONG value of a tag of the first IFD; false when the tag is
// missing or the structure is malformed.
bool FindFirstIfdValue(const uint8_t* tiff, size_t size, uint16_t tag, uint32_t* value) {
    if (!tiff || size < 8)
        return false;
    TiffReader reader{tiff, size, false};
    if (tiff[0] == 'M' && tiff[1] == 'M')
        reader.bigEndian = true;
    else if (!(tiff[0] == 'I' && tiff[1] == 'I'))
        return false;
    uint16_t magic;
    uint32_t ifd;
    if (!reader.Read16(2, &magic) || magic != 42 || !reader.Read32(4, &ifd))
        return false;
    uint16_t entries;
    if (!reader.Read16(ifd, &entries) || entries > kMaxEntries)
        return false;
    for (uint32_t i = 0; i < entries; ++i) {
        size_t at = size_t(ifd) + 2 + size_t(i) * 12;
        uint16_t entryTag, type;
        uint32_t count;
        if (!reader.Read16(at, &entryTag) || !reader.Read16(at + 2, &type) || !reader.Read32(at + 4, &count))
            return false;
        if (entryTag != tag)
            continue;
        if (count != 1)
            return false;
        // A SHORT fills the first two bytes of the four-byte value field in either byte order.
        // Read as a LONG, a big-endian 6 would come out as 0x00060000, or 393216.
        if (type == kTypeShort) {
            uint16_t shortValue;
            if (!reader.Read16(at + 8, &shortValue))
                return false;
            *value = shortValue;
            return true;
        }
        if (type == kTypeLong)
            return reader.Read32(at + 8, value);
        return false;
    }
    return false;
}

}  // namespace

int TiffOrientation(const uint8_t* tiff, size_t size) {
    uint32_t value;
    if (!FindFirstIfdValue(tiff, size, kTagOrientation, &value) || value < 1 || value > 8)
        return 1;
    return int(value);
}

int JpegOrientation(const uint8_t* jpeg, size_t size) {
    if (!jpeg || size < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return 1;
    size_t at = 2;
    while (at + 4 <= size) {
        if (jpeg[at] != 0xFF)
            return 1;
        uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        // The metadata segments come before the scan; stop there.
        if (marker == 0xDA || marker == 0xD9)
            return 1;
        // The length counts its own two bytes but not the marker: 16 means 14 payload bytes, and
        // the next segment starts 18 bytes after this one.
        size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2 || length > size - at - 2)
            return 1;
        const uint8_t* payload = jpeg + at + 4;
        size_t payloadSize = length - 2;
        if (marker == 0xE1 && payloadSize >= 6 && memcmp(payload, "Exif\0\0", 6) == 0)
            return TiffOrientation(payload + 6, payloadSize - 6);
        at += 2 + length;
    }
    return 1;
}

bool TiffUsesLzw(const uint8_t* tiff, size_t size) {
    uint32_t value;
    return FindFirstIfdValue(tiff, size, kTagCompression, &value) && value == kCompressionLzw;
}

}  // namespace bitmill
