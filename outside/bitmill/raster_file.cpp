// Raster files: plain binary files behind small integer handles, and BMP
// writing.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/bmif.h"

using namespace bitmill;

namespace {

// Open files by handle; a handle is an index into this table.
struct FileTable {
    // Held only while the table is searched or changed. Reads and writes run after its release, so
    // a handle must not be closed while another call still uses it.
    std::mutex lock;
    // A null slot is free.
    FILE** files = nullptr;
    int capacity = 0;
};

FileTable& Files() {
    static FileTable table;
    return table;
}

// Takes the lowest free slot, so a closed handle's number is used again. A full table doubles:
// with 8 slots taken, the next file gets handle 8 and the capacity becomes 16. On -1 the file
// still belongs to the caller.
int AddFile(FILE* file) {
    FileTable& table = Files();
    std::lock_guard<std::mutex> guard(table.lock);
    for (int i = 0; i < table.capacity; ++i)
        if (!table.files[i]) {
            table.files[i] = file;
            return i;
        }
    int capacity = table.capacity ? table.capacity * 2 : 8;
    FILE** files = static_cast<FILE**>(realloc(table.files, sizeof(FILE*) * size_t(capacity)));
    if (!files)
        return -1;
    // realloc leaves the added slots unset, and they must read as free.
    memset(files + table.capacity, 0, sizeof(FILE*) * size_t(capacity - table.capacity));
    int handle = table.capacity;
    table.files = files;
    table.capacity = capacity;
    table.files[handle] = file;
    return handle;
}

FILE* FileOf(int handle) {
    FileTable& table = Files();
    std::lock_guard<std::mutex> guard(table.lock);
    if (handle < 0 || handle >= table.capacity)
        return nullptr;
    return table.files[handle];
}

// Looks up and clears the slot under one lock, so a second close of the same handle gets null here
// and never reaches fclose.
FILE* TakeFile(int handle) {
    FileTable& table = Files();
    std::lock_guard<std::mutex> guard(table.lock);
    if (handle < 0 || handle >= table.capacity)
        return nullptr;
    FILE* file = table.files[handle];
    table.files[handle] = nullptr;
    return file;
}

void PutLittle16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Lowest byte first whatever the machine's own order: 0x00012345 is stored as 45 23 01 00.
void PutLittle32(uint8_t* p, uint32_t v) {
    PutLittle16(p, v & 0xFFFF);
    PutLittle16(p + 2, v >> 16);
}

}  // namespace

extern "C" {

// Mode 0 reads an existing file; mode 1 creates one or empties it. Gives -1 on failure.
BITMILL_API int QUENBY_CALL OpenRasFile(const char* path, int mode) {
    if (!path || !*path || (mode != 0 && mode != 1))
        return -1;
    FILE* file = fopen(path, mode == 0 ? "rb" : "wb");
    if (!file)
        return -1;
    int handle = AddFile(file);
    if (handle < 0)
        fclose(file);
    return handle;
}

// A short read gives 0, though the bytes before the end have already reached the buffer and the
// position has moved.
BITMILL_API int QUENBY_CALL ReadRasFile(int handle, void* buffer, long count) {
    FILE* file = FileOf(handle);
    if (!file || count < 0 || (count > 0 && !buffer))
        return 0;
    return fread(buffer, 1, size_t(count), file) == size_t(count);
}

BITMILL_API int QUENBY_CALL WriteRasFile(int handle, const void* buffer, long count) {
    FILE* file = FileOf(handle);
    if (!file || count < 0 || (count > 0 && !buffer))
        return 0;
    return fwrite(buffer, 1, size_t(count), file) == size_t(count);
}

BITMILL_API int QUENBY_CALL CloseRasFile(int handle) {
    FILE* file = TakeFile(handle);
    if (!file)
        return 0;
    return fclose(file) == 0;
}

BITMILL_API int QUENBY_CALL RasFileSaveBmpData(const char* path, const void* block) {
    if (!path || !IsReadableBlock(block))
        return 0;
    const BmifHeader* header = HeaderOf(block);
    size_t blockSize = BlockSizeOf(header);
    size_t tableBytes = size_t(ColorCountOf(header)) * 4;
    // The file size, header included, has to fit a 32-bit field.
    if (blockSize > 0xFFFFFFF0u - 14)
        return 0;
    uint8_t fileHeader[14];
    fileHeader[0] = 'B';
    fileHeader[1] = 'M';
    PutLittle32(fileHeader + 2, uint32_t(14 + blockSize));
    PutLittle32(fileHeader + 6, 0);
    PutLittle32(fileHeader + 10, uint32_t(14 + sizeof(BmifHeader) + tableBytes));
    // The size is set in a copy, since the caller's block is const.
    BmifHeader info = *header;
    info.sizeImage = uint32_t(blockSize - sizeof(BmifHeader) - tableBytes);
    int handle = OpenRasFile(path, 1);
    if (handle < 0)
        return 0;
    bool ok = WriteRasFile(handle, fileHeader, 14) && WriteRasFile(handle, &info, sizeof(info)) &&
              WriteRasFile(handle, static_cast<const uint8_t*>(block) + sizeof(BmifHeader),
                           long(blockSize - sizeof(BmifHeader)));
    // Closed even after a failed write, to free the handle. Closing flushes buffered bytes, so its
    // result counts too.
    bool closed = CloseRasFile(handle);
    return ok && closed;
}

}  // extern "C"
