// libFuzzer target: the HEIF and AVIF decoder (libheif) on arbitrary bytes,
// full and reduced. Built with -DBITMILL_FUZZ=ON and clang where libheif is
// installed; run with run-fuzz.sh, which keeps the leaks of the codecs
// behind libheif (not ours) out of the report.

#include <stddef.h>
#include <stdint.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace bitmill;
    Poller poller(nullptr);
    DecodeOptions options;
    options.poller = &poller;
    if (size & 1) {
        options.reduceWidth = options.reduceHeight = 32;
        options.exactReduce = (size & 2) != 0;
    }
    DecodedPicture picture;
    EncodedData data{bytes, size};
    DecodeHeif(data, options, &picture);
    RasFree(picture.block);
    return 0;
}
