/*
 * Finds, reads and writes the file that keeps a folder's picture signatures between runs.
 * LocateCacheFile picks the path, which ReadCacheFile and SaveCacheFile later take from the
 * FolderCache. Reading stages each record and inserts it only if its name is wanted and new;
 * anything dropped marks the cache as modified. Saving writes all entries to a temporary file and
 * then swaps it in. Numbers are put together byte by byte, so the file does not depend on the
 * machine's byte order.
 */
#include "likeness/cache_file.h"

#include <stdio.h>
#include <string.h>

#include "common/file_replace.h"
#include "common/path_separator.h"
#include "folderkit/folderkit.h"
#include "likeness/cache_temporary.h"
#include "likeness/path_join.h"
#include "outside/bitmill/bitmill.h"

namespace {

constexpr char kCacheFileName[] = "ZR.ZRLK";
// Blocks of the older format's flag 1, read and ignored.
constexpr int kOlderFlagOneBytes = 64 + 40;
constexpr uint32_t kOlderFlagOne = 1;

// Lowest byte first: 39 30 00 00 (hex) is 0x3039, or 12345. The top byte is widened to unsigned
// before its shift, as a value of 0x80 or more would not fit a signed int there.
int32_t Little32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutLittle32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Both halves pass through uint32_t. Widened straight from int32_t, a low half of 0x80000000 or
// more would spread its sign over the upper 32 bits.
uint64_t Little64(const uint8_t* p) {
    return static_cast<uint32_t>(Little32(p)) | static_cast<uint64_t>(static_cast<uint32_t>(Little32(p + 4))) << 32;
}

void PutLittle64(uint8_t* p, uint64_t v) {
    PutLittle32(p, static_cast<uint32_t>(v));
    PutLittle32(p + 4, static_cast<uint32_t>(v >> 32));
}

// The fields after a name's terminator: kind, length, bytes; a zero kind
// ends them.
constexpr uint8_t kFieldsEnd = 0;
constexpr uint8_t kFileSizeField = 1;
constexpr int kFileSizeBytes = 8;
constexpr int kFieldHeadBytes = 2;

// Takes the fields the reader knows from the bytes between a name's
// terminator and the end of its length. Fields that do not fit are passed
// over: the record stays sound without them.
void ReadNameFields(const uint8_t* fields, int length, SignatureEntry* record) {
    // The caller reuses one record for the whole file, so without this a record with no size field
    // would keep the size of the one before it.
    record->fileSize = kUnknownFileSize;
    int at = 0;
    // Needs both head bytes inside the length before it reads them. A name with nothing after its
    // terminator has length 0 and skips the loop.
    while (at + kFieldHeadBytes <= length && fields[at] != kFieldsEnd) {
        int kind = fields[at], size = fields[at + 1];
        const uint8_t* value = fields + at + kFieldHeadBytes;
        if (at + kFieldHeadBytes + size > length) {
            return;
        }
        // A kind 1 field of another length is passed over like an unknown kind, so the size stays
        // unknown.
        if (kind == kFileSizeField && size == kFileSizeBytes) {
            record->fileSize = Little64(value);
        }
        at += kFieldHeadBytes + size;
    }
}

// The name with its terminator and the fields of the entry, as a record
// holds them; answers their length. A field that would take the name length
// beyond its largest is left out.
int BuildNameFields(const SignatureEntry& entry, uint8_t* out) {
    int length = static_cast<int>(strlen(entry.name)) + 1;
    memcpy(out, entry.name, static_cast<size_t>(length));
    // The field takes 2 + 8 + 1 = 11 bytes with its end mark, so it is added up to a name of 1013
    // bytes, terminator included. A longer name is stored without its size.
    if (entry.fileSize == kUnknownFileSize || length + kFieldHeadBytes + kFileSizeBytes + 1 > kLongestCachedName) {
        return length;
    }
    out[length++] = kFileSizeField;
    out[length++] = kFileSizeBytes;
    PutLittle64(out + length, entry.fileSize);
    length += kFileSizeBytes;
    out[length++] = kFieldsEnd;
    return length;
}

// Reads one record; 1 with the record, 0 at a clean end of the file (no
// further name length), -1 for a short or bad record. *bytes grows by the
// record's length.
int ReadRecord(int file, int32_t tag, char* name, SignatureEntry* record, uint64_t* bytes) {
    uint8_t lengthBytes[2];
    if (!ReadRasFile(file, lengthBytes, 2)) {
        return 0;
    }
    int nameLength = lengthBytes[0] | lengthBytes[1] << 8;
    // The length is checked before the read because name holds just kLongestCachedName bytes. The
    // zero at the end guarantees that the strlen below stops inside the buffer.
    if (nameLength < 1 || nameLength > kLongestCachedName || !ReadRasFile(file, name, nameLength) ||
        name[nameLength - 1] != 0) {
        return -1;
    }
    int textLength = static_cast<int>(strlen(name)) + 1;
    // Whatever the name length covers beyond the first terminator is handed on as fields; for a
    // record with the name alone that is 0 bytes.
    ReadNameFields(reinterpret_cast<const uint8_t*>(name) + textLength, nameLength - textLength, record);
    uint8_t fields[16];
    if (!ReadRasFile(file, fields, sizeof fields)) {
        return -1;
    }
    *bytes += 2 + static_cast<uint64_t>(nameLength) + sizeof fields;
    record->writeTime = Little32(fields);
    record->width = Little32(fields + 4);
    record->height = Little32(fields + 8);
    uint32_t flags = static_cast<uint32_t>(Little32(fields + 12));
    // Set again bit by bit as each block is read, so the flags name only signatures that are
    // really in the record, and unknown bits from the file are dropped.
    record->flags = 0;
    if (tag == kCacheFormatTag) {
        if (flags & kSignatureHasGrey) {
            if (!ReadRasFile(file, record->grey.palette, kStoredPaletteBytes) ||
                !ReadRasFile(file, record->grey.map, kStoredMapBytes)) {
                return -1;
            }
            record->flags |= kSignatureHasGrey;
            *bytes += kStoredPaletteBytes + kStoredMapBytes;
        }
    } else if (flags & kOlderFlagOne) {
        // The block has to be read although nobody uses it, since the colour signature follows
        // right behind its 104 bytes.
        uint8_t ignored[kOlderFlagOneBytes];
        if (!ReadRasFile(file, ignored, sizeof ignored)) {
            return -1;
        }
    }
    // The colour signature is mandatory: a record without it counts as bad and ends the reading.
    if (!(flags & kSignatureHasColour)) {
        return -1;
    }
    if (!ReadRasFile(file, record->colour.palette, kStoredPaletteBytes) ||
        !ReadRasFile(file, record->colour.map, kStoredMapBytes)) {
        return -1;
    }
    record->flags |= kSignatureHasColour;
    *bytes += kStoredPaletteBytes + kStoredMapBytes;
    return 1;
}

int WriteRecord(int file, const SignatureEntry& entry) {
    uint8_t name[kLongestCachedName];
    // Must come before BuildNameFields, which copies the name without checking the room for it.
    if (strlen(entry.name) + 1 > sizeof name) {
        return 0;
    }
    int nameLength = BuildNameFields(entry, name);
    uint8_t head[2 + 16];
    head[0] = static_cast<uint8_t>(nameLength);
    head[1] = static_cast<uint8_t>(nameLength >> 8);
    PutLittle32(head + 2, static_cast<uint32_t>(entry.writeTime));
    PutLittle32(head + 6, static_cast<uint32_t>(entry.width));
    PutLittle32(head + 10, static_cast<uint32_t>(entry.height));
    PutLittle32(head + 14, entry.flags);
    // The head is filled as one array but written in two parts, because the name stands between
    // its length and the other 16 bytes.
    if (!WriteRasFile(file, head, 2) || !WriteRasFile(file, name, nameLength) || !WriteRasFile(file, head + 2, 16)) {
        return 0;
    }
    // Grey goes before colour, in the order ReadRecord expects; nothing in the file marks where a
    // block begins.
    if (entry.flags & kSignatureHasGrey) {
        if (!WriteRasFile(file, entry.grey.palette, kStoredPaletteBytes) ||
            !WriteRasFile(file, entry.grey.map, kStoredMapBytes)) {
            return 0;
        }
    }
    if (entry.flags & kSignatureHasColour) {
        if (!WriteRasFile(file, entry.colour.palette, kStoredPaletteBytes) ||
            !WriteRasFile(file, entry.colour.map, kStoredMapBytes)) {
            return 0;
        }
    }
    return 1;
}

}  // namespace

void LocateCacheFile(const char* folder, char* cacheFilePath) {
    // Stays an empty string when no usable path is found, as on the early returns below.
    cacheFilePath[0] = 0;
    char trimmed[kPathBufferSize];
    size_t length = strlen(folder);
    if (length >= sizeof trimmed) {
        return;
    }
    memcpy(trimmed, folder, length + 1);
    if (length > 0 && trimmed[length - 1] == kPathSeparator) {
        trimmed[length - 1] = 0;
    }
    char dataFolder[kPathBufferSize] = "";
    int moveOption = 0;
    int inFolder = RasPDgetAppDir(dataFolder, trimmed, &moveOption);
    char inFolderPath[kPathBufferSize];
    char inDataPath[kPathBufferSize];
    bool folderFits = JoinFolderAndName(inFolderPath, sizeof inFolderPath, trimmed, kCacheFileName);
    // Without a place in the data area (none, or too long a path for one)
    // the folder itself is the only place there is.
    bool dataFits = dataFolder[0] && JoinFolderAndName(inDataPath, sizeof inDataPath, dataFolder, kCacheFileName);
    // The folder is used when the layer says so or when the data area offers no usable path. If
    // the folder's own path is too long then, there is no place at all.
    if (inFolder || !dataFits) {
        if (!folderFits) {
            return;
        }
        memcpy(cacheFilePath, inFolderPath, strlen(inFolderPath) + 1);
        if (dataFits) {
            // The chosen path goes first and the other place second, here as in the other branch.
            // The move has to come before the data folder is removed, since the file to be moved
            // lies in it.
            RasfileNameWithChkMove(inFolderPath, inDataPath, inFolder);
            VexFileStatus status;
            if (VexGetFileStatus(dataFolder, &status)) {
                RaschkDeleteDir(dataFolder);
            }
        }
    } else {
        memcpy(cacheFilePath, inDataPath, strlen(inDataPath) + 1);
        if (folderFits) {
            RasfileNameWithChkMove(inDataPath, inFolderPath, moveOption);
        }
    }
}

int ReadCacheFile(FolderCache* cache, const FolderNames* listed) {
    int file = OpenRasFile(cache->cacheFilePath, 0);
    if (file == -1) {
        return 0;
    }
    int result = 0;
    uint8_t tagBytes[4];
    int32_t tag = ReadRasFile(file, tagBytes, 4) ? Little32(tagBytes) : 0;
    if (tag == kCacheFormatTag || tag == kOlderCacheFormatTag) {
        // Records are staged here and copied into their entry when kept.
        SignatureEntry record = {};
        char name[kLongestCachedName];
        // Starts at 4 for the format tag already read.
        uint64_t bytes = 4;
        for (;;) {
            int got = ReadRecord(file, tag, name, &record, &bytes);
            if (got <= 0) {
                // Only a clean end of the file gives 1. A bad record gives 0, and the entries
                // inserted so far stay.
                result = got == 0;
                break;
            }
            if (bytes > kLargestCacheFile) {
                // Taken as empty, as if there were no file, and written anew.
                while (cache->count > 0) {
                    // Removing from the end keeps the remaining positions valid. The result stays
                    // 0, as for a missing file.
                    RemoveCacheEntry(cache, cache->count - 1);
                }
                cache->modified = true;
                break;
            }
            int position;
            // FindCacheEntry runs only for a wanted name; when it finds nothing, position is where
            // InsertCacheEntry puts the new entry. Of two records with one name the first is kept.
            if ((listed && !FolderHasName(listed, name)) || FindCacheEntry(cache, name, &position)) {
                cache->modified = true;
                continue;
            }
            SignatureEntry* entry = InsertCacheEntry(cache, position, name);
            if (!entry) {
                break;
            }
            // The staged record never gets a name pointer, as ReadRecord puts the name in a
            // separate buffer. Copying the whole record would therefore wipe the entry's own
            // pointer, so it is saved and put back.
            char* ownName = entry->name;
            *entry = record;
            entry->name = ownName;
        }
    }
    CloseRasFile(file);
    return result;
}

int SaveCacheFile(const FolderCache* cache) {
    const char* path = cache->cacheFilePath;
    RemoveStaleCacheTemporaries(path);
    if (cache->count == 0) {
        RasfileChkSetRWopt(path, 0);
        DeleteFileAt(path);
        return 1;
    }
    // 32 bytes more than a path needs, for what the temporary name adds to it.
    char temporary[kPathBufferSize + 32];
    if (strlen(path) >= kPathBufferSize || !CacheTemporaryPath(path, temporary, sizeof temporary)) {
        return 0;
    }
    RasPDcreateAppDirFromFname(path);
    int file = OpenRasFile(temporary, 1);
    if (file == -1) {
        return 0;
    }
    uint8_t tag[4];
    PutLittle32(tag, kCacheFormatTag);
    int written = WriteRasFile(file, tag, 4);
    // Stops at the first failed write; the rest of the entries could not save the file any more.
    for (int i = 0; written && i < cache->count; ++i) {
        written = WriteRecord(file, *cache->entries[i]);
    }
    // The file is complete only when it was also closed cleanly (flushed).
    written = CloseRasFile(file) && written;
    // The close stands before the && so that it also happens after a failed write, and the
    // temporary file is no longer open when it is deleted.
    if (!written) {
        DeleteFileAt(temporary);
        return 0;
    }
    RasfileChkSetRWopt(path, 0);
    // Until this call succeeds the old cache file is untouched; if it fails, only the temporary
    // file goes.
    if (!ReplaceFileWith(path, temporary)) {
        DeleteFileAt(temporary);
        return 0;
    }
    RasfileChkSetRWopt(path, 1);
    return 1;
}
