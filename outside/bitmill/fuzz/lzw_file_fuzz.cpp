// libFuzzer target: the reader of GetRasFileUseLZW (a TIFF's first directory,
// wherever its offset points) on arbitrary bytes, through a file in memory.
// Built with -DBITMILL_FUZZ=ON and clang; run with run-fuzz.sh.

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "outside/bitmill/lzw_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0)
        return 0;
    FILE* file = fmemopen(const_cast<uint8_t*>(bytes), size, "rb");
    if (!file)
        return 0;
    bitmill::FileUsesLzw(file);
    fclose(file);
    return 0;
}
