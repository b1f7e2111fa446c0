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

int32_t Little32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutLittle32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Reads one record; 1 with the record, 0 at a clean end of the file (no
// further name length), -1 for a short or bad record.
int ReadRecord(int file, int32_t tag, char* name, SignatureEntry* record) {
    uint8_t lengthBytes[2];
    if (!ReadRasFile(file, lengthBytes, 2)) {
        return 0;
    }
    int nameLength = lengthBytes[0] | lengthBytes[1] << 8;
    if (nameLength < 1 || nameLength > kLongestCachedName || !ReadRasFile(file, name, nameLength) ||
        name[nameLength - 1] != 0) {
        return -1;
    }
    uint8_t fields[16];
    if (!ReadRasFile(file, fields, sizeof fields)) {
        return -1;
    }
    record->writeTime = Little32(fields);
    record->width = Little32(fields + 4);
    record->height = Little32(fields + 8);
    uint32_t flags = static_cast<uint32_t>(Little32(fields + 12));
    record->flags = 0;
    if (tag == kCacheFormatTag) {
        if (flags & kSignatureHasGrey) {
            if (!ReadRasFile(file, record->grey.palette, kStoredPaletteBytes) ||
                !ReadRasFile(file, record->grey.map, kStoredMapBytes)) {
                return -1;
            }
            record->flags |= kSignatureHasGrey;
        }
    } else if (flags & kOlderFlagOne) {
        uint8_t ignored[kOlderFlagOneBytes];
        if (!ReadRasFile(file, ignored, sizeof ignored)) {
            return -1;
        }
    }
    if (!(flags & kSignatureHasColour)) {
        return -1;
    }
    if (!ReadRasFile(file, record->colour.palette, kStoredPaletteBytes) ||
        !ReadRasFile(file, record->colour.map, kStoredMapBytes)) {
        return -1;
    }
    record->flags |= kSignatureHasColour;
    return 1;
}

int WriteRecord(int file, const SignatureEntry& entry) {
    size_t nameLength = strlen(entry.name) + 1;
    uint8_t head[2 + 16];
    head[0] = static_cast<uint8_t>(nameLength);
    head[1] = static_cast<uint8_t>(nameLength >> 8);
    PutLittle32(head + 2, static_cast<uint32_t>(entry.writeTime));
    PutLittle32(head + 6, static_cast<uint32_t>(entry.width));
    PutLittle32(head + 10, static_cast<uint32_t>(entry.height));
    PutLittle32(head + 14, entry.flags);
    if (!WriteRasFile(file, head, 2) || !WriteRasFile(file, entry.name, static_cast<long>(nameLength)) ||
        !WriteRasFile(file, head + 2, 16)) {
        return 0;
    }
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
    if (inFolder || !dataFits) {
        if (!folderFits) {
            return;
        }
        memcpy(cacheFilePath, inFolderPath, strlen(inFolderPath) + 1);
        if (dataFits) {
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

int ReadCacheFile(FolderCache* cache) {
    int file = OpenRasFile(cache->cacheFilePath, 0);
    if (file == -1) {
        return 0;
    }
    int result = 0;
    uint8_t tagBytes[4];
    int32_t tag = ReadRasFile(file, tagBytes, 4) ? Little32(tagBytes) : 0;
    if (tag == kCacheFormatTag || tag == kOlderCacheFormatTag) {
        // Records are staged here and copied into their entry when new.
        SignatureEntry record = {};
        char name[kLongestCachedName];
        for (;;) {
            int got = ReadRecord(file, tag, name, &record);
            if (got <= 0) {
                result = got == 0;
                break;
            }
            int position;
            if (FindCacheEntry(cache, name, &position)) {
                continue;
            }
            SignatureEntry* entry = InsertCacheEntry(cache, position, name);
            if (!entry) {
                break;
            }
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
    for (int i = 0; written && i < cache->count; ++i) {
        written = WriteRecord(file, *cache->entries[i]);
    }
    // The file is complete only when it was also closed cleanly (flushed).
    written = CloseRasFile(file) && written;
    if (!written) {
        DeleteFileAt(temporary);
        return 0;
    }
    RasfileChkSetRWopt(path, 0);
    if (!ReplaceFileWith(path, temporary)) {
        DeleteFileAt(temporary);
        return 0;
    }
    RasfileChkSetRWopt(path, 1);
    return 1;
}
