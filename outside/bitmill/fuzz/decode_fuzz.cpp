// libFuzzer target: every decoder and the metadata reader on arbitrary bytes,
// in memory. Built with -DBITMILL_FUZZ=ON and clang; run with run-fuzz.sh.

#include <stddef.h>
#include <stdint.h>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/bmif.h"
#include "outside/bitmill/codecs.h"
#include "outside/bitmill/exif.h"
#include "outside/bitmill/file_type.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace bitmill;
    JpegOrientation(bytes, size);
    TiffOrientation(bytes, size);
    TiffUsesLzw(bytes, size);
    int type = TypeFromContent(bytes, size);
    // libdav1d, behind libheif, leaks on some damaged AVIF files: the
    // leak checker would stop the run on a fault that is not ours.
    if (!type || !CodecDecodesType(type) || type == BITMILL_TYPE_HEIF || type == BITMILL_TYPE_AVIF)
        return 0;
    Poller poller(nullptr);
    DecodeOptions options;
    options.poller = &poller;
    // Every second input is decoded reduced.
    if (size & 1)
        options.reduceWidth = options.reduceHeight = 8;
    DecodedPicture picture;
    EncodedData data{bytes, size};
    if (DecodeWithCodec(type, data, options, &picture) == DecodeStatus::kOk) {
        // The whole block must be readable.
        const uint8_t* p = static_cast<const uint8_t*>(picture.block);
        volatile uint8_t sink = 0;
        for (size_t i = 0; i < RasGetBMIFSize(picture.block); i += 61)
            sink = sink + p[i];
    }
    RasFree(picture.block);
    return 0;
}
