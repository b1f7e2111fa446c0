// libFuzzer target: the thumbnail cache file's reader on arbitrary bytes, in
// memory, and now and then through a real cache file that is opened, read,
// changed and saved. Built with -DBITMILL_FUZZ=ON and clang; run with
// run-cache-fuzz.sh.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/thumbnail_cache_file.h"

namespace {

// Every record the reader passes on must be whole: its name and its
// thumbnail are read to the last byte, and the thumbnail decodes as a block.
bool ReadEveryByte(void* context, const bitmill::SamnairFileRecord& record) {
    uint32_t* sum = static_cast<uint32_t*>(context);
    for (size_t i = 0; i < record.nameLength; ++i)
        *sum += uint8_t(record.name[i]);
    if (record.imageBytes) {
        void* block = RasMalloc(record.imageBytes);
        if (!block)
            return false;
        memcpy(block, record.image, record.imageBytes);
        if (RasGetBMIFSize(block) != record.imageBytes)
            abort();
        RasFree(block);
    }
    return true;
}

const char* Folder() {
    static char folder[64] = "";
    if (!folder[0]) {
        snprintf(folder, sizeof(folder), "/tmp/bitmill-cache-fuzz-%d", int(getpid()));
        mkdir(folder, 0700);
        // Keeps the data area inside the fuzzing folder too.
        setenv("XDG_CACHE_HOME", folder, 1);
    }
    return folder;
}

void ThroughAFile(const uint8_t* bytes, size_t size) {
    char path[128];
    snprintf(path, sizeof(path), "%s/%s", Folder(), RAS_SAMNAIR_FILE_NAME);
    FILE* file = fopen(path, "wb");
    if (!file)
        return;
    fwrite(bytes, 1, size, file);
    fclose(file);
    void* cache = RasSamnairOpen(Folder(), 1);
    const RasSamnairRecord* record = RasSamnairGet(cache, "a");
    RasFree(RasSamnairGetBMIF(0, cache, record));
    RasSamnairResetUseLZW(cache, "a", 1);
    RasSamnairDelete(cache, "b");
    RasSamnairClose(cache, Folder(), BITMILL_TYPE_THUMBNAIL_CACHE, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    uint32_t sum = 0;
    bool whole = false;
    bitmill::ParseSamnairFile(bytes, size, ReadEveryByte, &sum, &whole);
    if ((size & 15) == 0)
        ThroughAFile(bytes, size);
    return 0;
}
