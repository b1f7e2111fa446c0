#include "likeness/signature_compute.h"

#include <stdio.h>
#include <string.h>

#include <atomic>

#include "common/path_separator.h"
#include "likeness/grey_signature.h"
#include "likeness/index_packing.h"
#include "likeness/path_join.h"
#include "likeness/run_frame.h"
#include "outside/bitmill/bitmill.h"

namespace {

constexpr int kBmifHeaderBytes = 40;

int32_t ReadHeaderField(const uint8_t* block, int offset) {
    return static_cast<int32_t>(block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16 |
                                static_cast<uint32_t>(block[offset + 3]) << 24);
}

int HeaderBitsPerPixel(const uint8_t* block) {
    return block[14] | block[15] << 8;
}

// Frees a converted block unless it is the block it was made from.
void FreeConverted(void* converted, const void* from) {
    if (converted && converted != from) {
        RasFree(converted);
    }
}

// Counted from every thread that computes signatures.
std::atomic<int> gComputations{0};

}  // namespace

int SignatureComputations() {
    return gComputations;
}

int ColourSignatureFromBmif(const void* quantised, const SignatureParams& params, StoredSignature* colour) {
    const uint8_t* block = static_cast<const uint8_t*>(quantised);
    if (!block || ReadHeaderField(block, 4) != params.side || ReadHeaderField(block, 8) != params.side ||
        HeaderBitsPerPixel(block) != 8) {
        return 0;
    }
    int n = RasGetColorCntFromBMIF(quantised);
    if (n < 0 || n > 256) {
        return 0;
    }
    memset(colour->palette, 0, sizeof colour->palette);
    const uint8_t* table = block + kBmifHeaderBytes;
    for (int i = 0; i < n && i < kPaletteEntries; ++i) {
        unsigned blue = table[4 * i], green = table[4 * i + 1], red = table[4 * i + 2];
        SetPaletteEntry(colour->palette, i, static_cast<uint16_t>((red & 0xF8) << 7 | (green & 0xF8) << 2 | blue >> 3));
    }
    // One byte per pixel and 32 pixels a row: the rows need no padding.
    const uint8_t* pixels = table + 4 * n;
    PackIndexMap(pixels, params.pixelCount, colour->map);
    return 1;
}

int ComputeSignature(const char* folder, const char* name, const SignatureParams& params, ComputedSignature* out) {
    memset(out, 0, sizeof *out);
    char path[kPathBufferSize];
    if (!JoinFolderAndName(path, sizeof path, folder, name)) {
        return 1;
    }

    ++gComputations;
    int fileType = 0, fullWidth = 0, fullHeight = 0;
    // The layer reduces by area averaging while it decodes, so the picture
    // comes already at the signature's size and depends on what it shows, not
    // on how it was stored.
    void* picture =
        RasFileLoadFirstDataReducedTo(path, DecoderGate, params.side, params.side, &fileType, &fullWidth, &fullHeight);
    if (!picture) {
        return 0;
    }
    if (fileType == BITMILL_TYPE_NONE) {
        RasFree(picture);
        return 1;
    }

    int result = 0;
    void* reduced = RasConvOneDataMagSize(picture, params.side, params.side, 2, 0);
    void* quantised = reduced ? RasConvOneDataBitPerPixel(reduced, 0, 0, 5) : nullptr;
    if (quantised && ColourSignatureFromBmif(quantised, params, &out->colour)) {
        if (params.mode == LikenessModePower) {
            DeriveGreySignature(out->colour, params.pixelCount, &out->grey);
        }
        out->decoded = 1;
        out->width = fullWidth;
        out->height = fullHeight;
        result = 1;
    }
    FreeConverted(quantised, reduced);
    FreeConverted(reduced, picture);
    RasFree(picture);
    return result;
}
