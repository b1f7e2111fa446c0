/*
 * Turns cache records into the file's bytes and back, and decides which names and thumbnails a
 * record may carry. Reading goes from the header through the records one by one, each checked for
 * lengths, CRC, name and thumbnail before the sink sees it. Writing is split: the header and
 * record heads are built here, while the caller writes the name and thumbnail after each head.
 * Reader and writer must agree on offsets and on what the CRC covers, so a change to one needs the
 * same change in the other.
 */
#include "outside/bitmill/thumbnail_cache_file.h"

#include <string.h>

#include "outside/bitmill/bmif.h"

namespace bitmill {

namespace {

const uint8_t kMagic[4] = {'Z', 'R', 'S', 'N'};

// Put together from single bytes, so it needs no alignment and gives the same value on any byte
// order; records follow each other without padding.
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Eight tables, so that the CRC takes eight bytes a step: thumbnails are
// checked whole on every read and every save.
struct CrcTables {
    // entries[0] is the usual table for one byte; entries[t][i] is the effect of byte i with t
    // zero bytes after it, which lets eight lookups be combined by XOR.
    uint32_t entries[8][256];
    CrcTables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[0][i] = c;
        }
        // Each table follows from the one before by pushing one more zero byte through entries[0],
        // so the first table must be complete by now.
        for (uint32_t i = 0; i < 256; ++i)
            for (int t = 1; t < 8; ++t)
                entries[t][i] = (entries[t - 1][i] >> 8) ^ entries[0][entries[t - 1][i] & 0xFF];
    }
};

// Reads one record at bytes (left bytes remain in the file). Its length in
// *used; false when it is not sound.
bool ReadRecord(const uint8_t* bytes, size_t left, SamnairFileRecord* record, size_t* used) {
    if (left < kSamnairRecordHeadBytes)
        return false;
    uint32_t length = Get32(bytes);
    uint32_t nameLength = Get32(bytes + 8);
    uint32_t imageBytes = Get32(bytes + 12);
    // The order keeps the subtractions from wrapping: length is known to cover the head before the
    // head is taken off, and imageBytes to fit before it is taken off too. A record of 153 bytes
    // with a 100-byte thumbnail must have a name of 153 - 48 - 100 = 5 bytes.
    if (length < kSamnairRecordHeadBytes || length > left || nameLength > kSamnairLongestName ||
        imageBytes > length - kSamnairRecordHeadBytes || nameLength != length - kSamnairRecordHeadBytes - imageBytes)
        return false;
    // Covers what follows the CRC field; the length in front is not covered, but a wrong one
    // changes the range summed.
    if (SamnairCrc32(0, bytes + 8, length - 8) != Get32(bytes + 4))
        return false;
    record->writeTime = int32_t(Get32(bytes + 16));
    record->fileSize = Get32(bytes + 20);
    record->imageWidth = int32_t(Get32(bytes + 24));
    record->imageHeight = int32_t(Get32(bytes + 28));
    record->fileType = int32_t(Get32(bytes + 32));
    // Only the low four bits are kept, as in EncodeSamnairRecordHead.
    record->flags = Get32(bytes + 36) & 0xFu;
    record->thumbWidth = int32_t(Get32(bytes + 40));
    record->thumbHeight = int32_t(Get32(bytes + 44));
    // Points into the file's bytes with no terminator, so it holds only while they do and must be
    // used with nameLength.
    record->name = reinterpret_cast<const char*>(bytes + kSamnairRecordHeadBytes);
    record->nameLength = nameLength;
    record->image = imageBytes ? bytes + kSamnairRecordHeadBytes + nameLength : nullptr;
    record->imageBytes = imageBytes;
    if (!IsSamnairName(record->name, nameLength))
        return false;
    // The sizes in the head must agree with the block itself, and both must be 0 when there is no
    // block.
    if (imageBytes) {
        int width = 0, height = 0;
        if (!IsSamnairThumbnail(record->image, imageBytes, &width, &height) || width != record->thumbWidth ||
            height != record->thumbHeight)
            return false;
    } else if (record->thumbWidth != 0 || record->thumbHeight != 0) {
        return false;
    }
    *used = length;
    return true;
}

}  // namespace

// The inversion at both ends makes calls chain: summing A and then B from A's result equals
// summing A and B in one go.
uint32_t SamnairCrc32(uint32_t crc, const void* bytes, size_t count) {
    static const CrcTables tables;
    const uint32_t(*t)[256] = tables.entries;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    crc = ~crc;
    for (; count >= 8; p += 8, count -= 8) {
        // The running CRC is mixed into the first four bytes only. The byte furthest from the end
        // of the step takes table 7, the last one table 0.
        uint32_t low = crc ^ Get32(p), high = Get32(p + 4);
        crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
              t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    }
    for (; count > 0; ++p, --count)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Works on a counted name, so a zero byte inside is found and refused; otherwise the name would be
// cut short once it became a C string.
bool IsSamnairName(const char* name, size_t length) {
    if (!name || length == 0 || length > kSamnairLongestName)
        return false;
    if ((length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
        return false;
    for (size_t i = 0; i < length; ++i)
        if (name[i] == 0 || name[i] == '/' || name[i] == '\\')
            return false;
    return true;
}

bool IsSamnairThumbnail(const void* block, size_t bytes, int* width, int* height) {
    BmifHeader header;
    if (!block || bytes < sizeof(header))
        return false;
    // Copied out because the block may lie at any address within the file's bytes.
    memcpy(&header, block, sizeof(header));
    if (!IsReadableBlock(&header) || header.width > kSamnairLargestSide || header.height > kSamnairLargestSide)
        return false;
    // An exact match is asked for, so neither a cut-off block nor one with extra bytes passes.
    if (BlockSizeOf(&header) != bytes)
        return false;
    *width = header.width;
    *height = header.height;
    return true;
}

// Returns true once the header is accepted, even if no record is sound or the sink stops early;
// only whole tells whether everything was read.
bool ParseSamnairFile(const uint8_t* bytes, size_t size, SamnairRecordSink sink, void* context, bool* whole) {
    if (whole)
        *whole = false;
    if (!bytes || size < kSamnairHeaderBytes || memcmp(bytes, kMagic, 4) != 0 || Get32(bytes + 4) != kSamnairVersion)
        return false;
    uint32_t count = Get32(bytes + 8);
    size_t at = kSamnairHeaderBytes;
    uint32_t read = 0;
    // A count the file cannot hold is never trusted; the records still are,
    // as far as they go.
    for (; read < count; ++read) {
        SamnairFileRecord record;
        size_t used = 0;
        if (!ReadRecord(bytes + at, size - at, &record, &used))
            break;
        at += used;
        if (!sink(context, record))
            return true;
    }
    // Bytes left over after the last counted record also make the file not whole. A bare 16-byte
    // header with count 0 is whole.
    if (whole)
        *whole = read == count && at == size;
    return true;
}

void EncodeSamnairHeader(uint8_t* out, uint32_t recordCount) {
    memcpy(out, kMagic, 4);
    Put32(out + 4, kSamnairVersion);
    Put32(out + 8, recordCount);
    Put32(out + 12, 0);
}

// The CRC goes in last because it runs over the head from byte 8, then the name, then the
// thumbnail, in file order. For a 5-byte name and a 100-byte thumbnail the length field is 153.
void EncodeSamnairRecordHead(uint8_t* out, const SamnairFileRecord& record) {
    Put32(out, uint32_t(kSamnairRecordHeadBytes + record.nameLength + record.imageBytes));
    Put32(out + 8, uint32_t(record.nameLength));
    Put32(out + 12, uint32_t(record.imageBytes));
    Put32(out + 16, uint32_t(record.writeTime));
    Put32(out + 20, record.fileSize);
    Put32(out + 24, uint32_t(record.imageWidth));
    Put32(out + 28, uint32_t(record.imageHeight));
    Put32(out + 32, uint32_t(record.fileType));
    Put32(out + 36, record.flags & 0xFu);
    Put32(out + 40, uint32_t(record.thumbWidth));
    Put32(out + 44, uint32_t(record.thumbHeight));
    uint32_t crc = SamnairCrc32(0, out + 8, kSamnairRecordHeadBytes - 8);
    crc = SamnairCrc32(crc, record.name, record.nameLength);
    if (record.imageBytes)
        crc = SamnairCrc32(crc, record.image, record.imageBytes);
    Put32(out + 4, crc);
}

}  // namespace bitmill
