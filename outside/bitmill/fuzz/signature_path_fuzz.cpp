// libFuzzer target: everything a decoded picture goes through on its way to
// a signature (orientation, reduction, quantiser, the signature and its grey
// form, expansion and a score), on pictures of any size, depth and palette
// made from arbitrary bytes. Built with -DBITMILL_FUZZ=ON and clang; run with
// run-fuzz.sh.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>

#include "likeness/grey_signature.h"
#include "likeness/signature_compute.h"
#include "likeness/signature_expand.h"
#include "likeness/similarity.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/decode.h"
#include "outside/bitmill/orientation.h"

namespace {

// Takes bytes from the front of the input; zero once it is used up.
struct Input {
    const uint8_t* bytes;
    size_t size;
    uint8_t Next() {
        if (!size)
            return 0;
        --size;
        return *bytes++;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    Input in{bytes, size};
    static const int kDepths[] = {1, 4, 8, 24, 32};
    int width = 1 + (in.Next() | (in.Next() & 1) << 8);  // 1 to 512
    int height = 1 + (in.Next() | (in.Next() & 1) << 8);
    int bits = kDepths[in.Next() % 5];
    int orientation = in.Next() % 10;  // 0 and 9 are no orientation
    int colors = bits <= 8 ? in.Next() % ((1 << bits) + 1) : 0;
    void* block = RasCreateSameParamBMIF(nullptr, colors, width, height, bits);
    if (!block)
        return 0;
    // The colour table and the pixels from the rest of the input, repeated.
    uint8_t* p = static_cast<uint8_t*>(block) + 40;
    size_t rest = RasGetBMIFSize(block) - 40;
    for (size_t i = 0; i < rest && in.size; ++i)
        p[i] = in.bytes[i % in.size];
    bitmill::Poller poller(nullptr);
    void* upright = bitmill::ApplyOrientation(block, orientation, &poller);
    if (upright != block)
        RasFree(block);
    if (!upright)
        return 0;
    SignatureParams params{LikenessModePower, kSignatureSide, kSignatureCells};
    for (int mode : {2, 0}) {
        void* reduced = RasConvOneDataMagSize(upright, kSignatureSide, kSignatureSide, mode, 0);
        void* quantised = reduced ? RasConvOneDataBitPerPixel(reduced, 0, 0, 5) : nullptr;
        SignatureEntry entry;
        memset(&entry, 0, sizeof entry);
        if (quantised && ColourSignatureFromBmif(quantised, params, &entry.colour)) {
            DeriveGreySignature(entry.colour, params.pixelCount, &entry.grey);
            entry.width = width;
            entry.height = height;
            entry.flags = kSignatureHasColour | kSignatureHasGrey;
            static ReferenceSignature reference;
            static ComparisonForm candidate;
            BuildReference(entry, params, &reference);
            ExpandSignature(entry.colour, &entry.grey, &candidate);
            volatile double score = ScoreCandidate(reference, width, height, candidate, height, width, 1, params);
            (void)score;
        }
        if (quantised && quantised != reduced)
            RasFree(quantised);
        if (reduced && reduced != upright)
            RasFree(reduced);
    }
    RasFree(upright);
    return 0;
}
