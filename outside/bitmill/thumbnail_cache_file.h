#pragma once

#include <stddef.h>
#include <stdint.h>

// The thumbnail cache file's format, little-endian throughout:
//
//   header, 16 bytes: "ZRSN", version (4 bytes, 1), record count (4 bytes),
//   4 reserved bytes (0);
//   the records, back to back, each: its length in bytes (4), the CRC-32 of
//   everything after this field (4), name length (4), thumbnail length (4),
//   write time, file size, picture width, picture height, file type, flags,
//   thumbnail width, thumbnail height (4 bytes each), then the name (no
//   terminator) and the thumbnail as a BMIF block (when its length is not 0).
//
// Every length is checked against what is left of the file before it is
// used; reading stops at the first record that is not sound.

namespace bitmill {

constexpr uint32_t kSamnairVersion = 1;
constexpr size_t kSamnairHeaderBytes = 16;
constexpr size_t kSamnairRecordHeadBytes = 48;
// Longest name, in bytes without a terminator.
constexpr size_t kSamnairLongestName = 1023;
// Largest side of a stored thumbnail.
constexpr int kSamnairLargestSide = 1024;

// One record as the file holds it. name and image point into the bytes read
// (or, when writing, into the cache's own blocks); image may be unaligned.
struct SamnairFileRecord {
    int32_t writeTime;
    uint32_t fileSize;
    int32_t imageWidth;
    int32_t imageHeight;
    int32_t fileType;
    uint32_t flags;
    int32_t thumbWidth;
    int32_t thumbHeight;
    const char* name;
    size_t nameLength;
    const void* image;
    size_t imageBytes;
};

// Told each sound record in file order; answering false stops the reading.
typedef bool (*SamnairRecordSink)(void* context, const SamnairFileRecord& record);

// Reads the records of a cache file's bytes. False, with nothing read, when
// the bytes are not a cache file of this version. *whole (may be null): every
// record the header counts was sound.
bool ParseSamnairFile(const uint8_t* bytes, size_t size, SamnairRecordSink sink, void* context, bool* whole);

// A name a record may carry: 1 to kSamnairLongestName bytes, none of them a
// zero or a path separator, and not "." or "..".
bool IsSamnairName(const char* name, size_t length);

// Whether bytes bytes at block (possibly unaligned) form a BMIF block of at
// most kSamnairLargestSide pixels a side, exactly that long. Gives its size.
bool IsSamnairThumbnail(const void* block, size_t bytes, int* width, int* height);

void EncodeSamnairHeader(uint8_t* out, uint32_t recordCount);

// The first kSamnairRecordHeadBytes bytes of a record, its CRC included; the
// name and the thumbnail follow them in the file.
void EncodeSamnairRecordHead(uint8_t* out, const SamnairFileRecord& record);

// The CRC-32 (as zlib's) of count bytes, continued from crc (0 to start).
uint32_t SamnairCrc32(uint32_t crc, const void* bytes, size_t count);

}  // namespace bitmill
