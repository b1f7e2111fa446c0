/*
 * Tells a picture's format in two independent ways, both answering a type code or 0.
 * TypeFromContent compares the leading bytes with one signature after another, the first match
 * wins, and TypeFromBrand is asked only when none fitted. TypeFromName opens nothing and looks up
 * the text after the last dot. The thumbnail cache type can come from a name only.
 */
#include "outside/bitmill/file_type.h"

#include <string.h>

#include "common/ascii_case.h"
#include "outside/bitmill/bitmill.h"

namespace bitmill {

namespace {

// The length is passed in because some signatures contain zero bytes, where strlen would stop. The
// size is tested first, so memcmp does not run past short input.
bool StartsWith(const uint8_t* bytes, size_t size, const char* magic, size_t length) {
    return size >= length && memcmp(bytes, magic, length) == 0;
}

// ISO base media files (HEIF, AVIF) name their brand in the leading ftyp box.
int TypeFromBrand(const uint8_t* bytes, size_t size) {
    if (size < 12 || memcmp(bytes + 4, "ftyp", 4) != 0)
        return 0;
    const char* brand = reinterpret_cast<const char*>(bytes + 8);
    if (memcmp(brand, "avif", 4) == 0 || memcmp(brand, "avis", 4) == 0)
        return BITMILL_TYPE_AVIF;
    static const char* const kHeifBrands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"};
    for (const char* heif : kHeifBrands)
        if (memcmp(brand, heif, 4) == 0)
            return BITMILL_TYPE_HEIF;
    return 0;
}

}  // namespace

int TypeFromContent(const uint8_t* bytes, size_t size) {
    if (!bytes)
        return 0;
    if (StartsWith(bytes, size, "\xFF\xD8\xFF", 3))
        return BITMILL_TYPE_JPEG;
    if (StartsWith(bytes, size, "\x89PNG\r\n\x1A\n", 8))
        return BITMILL_TYPE_PNG;
    if (StartsWith(bytes, size, "GIF87a", 6) || StartsWith(bytes, size, "GIF89a", 6))
        return BITMILL_TYPE_GIF;
    if (StartsWith(bytes, size, "II*\0", 4) || StartsWith(bytes, size, "MM\0*", 4))
        return BITMILL_TYPE_TIFF;
    if (size >= 12 && memcmp(bytes, "RIFF", 4) == 0 && memcmp(bytes + 8, "WEBP", 4) == 0)
        return BITMILL_TYPE_WEBP;
    // "BM" followed by a plausible info header size.
    if (size >= 18 && bytes[0] == 'B' && bytes[1] == 'M') {
        // Two letters alone would also match ordinary text, so the little-endian number at byte 14
        // must fit too: 28 00 00 00 gives 40 and passes, while four spaces give 0x20202020 and
        // fail.
        uint32_t infoSize =
            uint32_t(bytes[14]) | uint32_t(bytes[15]) << 8 | uint32_t(bytes[16]) << 16 | uint32_t(bytes[17]) << 24;
        if (infoSize == 12 || (infoSize >= 16 && infoSize <= 124))
            return BITMILL_TYPE_BMP;
    }
    if (StartsWith(bytes, size, "\0\0\1\0", 4) && size >= 6 && (bytes[4] | bytes[5]) != 0)
        return BITMILL_TYPE_ICO;
    return TypeFromBrand(bytes, size);
}

int TypeFromName(const char* name) {
    if (!name)
        return 0;
    // Only the last dot counts, so "a.png.gif" is a GIF. When that dot sits in a folder name, the
    // text after it holds a slash and equals no table entry.
    const char* dot = strrchr(name, '.');
    if (!dot)
        return 0;
    struct Extension {
        const char* text;
        int type;
    };
    static const Extension kExtensions[] = {
        {"bmp", BITMILL_TYPE_BMP},
        {"dib", BITMILL_TYPE_BMP},
        {"rle", BITMILL_TYPE_BMP},
        {"jpg", BITMILL_TYPE_JPEG},
        {"jpeg", BITMILL_TYPE_JPEG},
        {"jpe", BITMILL_TYPE_JPEG},
        {"jfif", BITMILL_TYPE_JPEG},
        {"png", BITMILL_TYPE_PNG},
        {"gif", BITMILL_TYPE_GIF},
        {"tif", BITMILL_TYPE_TIFF},
        {"tiff", BITMILL_TYPE_TIFF},
        {"webp", BITMILL_TYPE_WEBP},
        {"heic", BITMILL_TYPE_HEIF},
        {"heif", BITMILL_TYPE_HEIF},
        {"avif", BITMILL_TYPE_AVIF},
        {"ico", BITMILL_TYPE_ICO},
        {"zrsn", BITMILL_TYPE_THUMBNAIL_CACHE},
    };
    for (const Extension& extension : kExtensions)
        if (EqualsIgnoringAsciiCase(dot + 1, extension.text))
            return extension.type;
    return 0;
}

}  // namespace bitmill
