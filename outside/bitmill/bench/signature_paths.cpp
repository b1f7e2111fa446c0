// Prints, file by file, how far the reduced decode of a picture lands from
// the full decode followed by the exact area reduction, in the pixels of the
// 32 x 32 picture and in the power-mode score between the signatures of the
// two (with the agreement of each pass of the measure): what the path from a
// file to its signature adds to what the picture shows. With --pairs, the files are taken two by two (an original and
// its copy) and the score between their signatures is printed for both paths.
//
// bitmill_signature_paths [--pairs] FILE...

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "likeness/grey_signature.h"
#include "likeness/signature_compute.h"
#include "likeness/signature_expand.h"
#include "likeness/similarity.h"
#include "outside/bitmill/bitmill.h"

namespace {

constexpr int kSide = 32;

struct Signature {
    bool ok = false;
    int width = 0;
    int height = 0;
    SignatureEntry entry{};
    uint8_t pixels[kSide * kSide * 3];  // the 32 x 32 picture, blue, green, red, top row first
};

int PollAlways() {
    return 1;
}

int32_t Field(const uint8_t* block, int offset) {
    return int32_t(block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16 |
                   uint32_t(block[offset + 3]) << 24);
}

const SignatureParams kParams = {LikenessModePower, kSide, kSide* kSide};

// The signature of a 32 x 32 block, and its pixels.
bool SignatureOf(void* reduced, Signature* out) {
    const uint8_t* block = static_cast<const uint8_t*>(reduced);
    int bits = block[14] | block[15] << 8;
    if (Field(block, 4) != kSide || Field(block, 8) != kSide || bits != 24)
        return false;
    const uint8_t* rows = block + 40;
    for (int y = 0; y < kSide; ++y)
        memcpy(out->pixels + y * kSide * 3, rows + (kSide - 1 - y) * kSide * 3, kSide * 3);
    void* quantised = RasConvOneDataBitPerPixel(reduced, 0, 0, 5);
    bool ok = quantised && ColourSignatureFromBmif(quantised, kParams, &out->entry.colour);
    if (quantised && quantised != reduced)
        RasFree(quantised);
    if (!ok)
        return false;
    DeriveGreySignature(out->entry.colour, kParams.pixelCount, &out->entry.grey);
    out->entry.flags = kSignatureHasColour | kSignatureHasGrey;
    out->ok = true;
    return true;
}

// Through the reduced decode (fast) or the full decode and the exact
// reduction of the whole picture.
Signature Compute(const char* path, bool reducedDecode) {
    Signature signature;
    int type = 0, width = 0, height = 0, ignored = 0;
    void* picture = reducedDecode
                        ? RasFileLoadFirstDataReducedTo(path, PollAlways, kSide, kSide, &type, &width, &height)
                        : RasFileLoadFirstData(path, PollAlways, &type, &ignored, &ignored);
    if (!picture || type == 0) {
        RasFree(picture);
        return signature;
    }
    if (!reducedDecode) {
        width = Field(static_cast<uint8_t*>(picture), 4);
        height = Field(static_cast<uint8_t*>(picture), 8);
    }
    void* reduced = RasConvOneDataMagSize(picture, kSide, kSide, 2, 0);
    if (reduced)
        SignatureOf(reduced, &signature);
    if (reduced != picture)
        RasFree(reduced);
    RasFree(picture);
    signature.width = width;
    signature.height = height;
    signature.entry.width = width;
    signature.entry.height = height;
    return signature;
}

// The power-mode score with rotations, reference a against candidate b.
double Score(const Signature& a, const Signature& b) {
    static ReferenceSignature reference;
    static ComparisonForm candidate;
    BuildReference(a.entry, kParams, &reference);
    ExpandSignature(b.entry.colour, &b.entry.grey, &candidate);
    return ScoreCandidate(reference, a.width, a.height, candidate, b.width, b.height, 1, kParams);
}

// The three passes of the unturned comparison: raw colours, normalised
// greys, equalised greys.
void Passes(const Signature& a, const Signature& b, double* raw, double* normalised, double* grey) {
    static ReferenceSignature reference;
    static ComparisonForm candidate;
    BuildReference(a.entry, kParams, &reference);
    ExpandSignature(b.entry.colour, &b.entry.grey, &candidate);
    CandidateTerms terms;
    StartCandidateTerms(reference, candidate, kParams, &terms);
    *raw = 100 * CellAgreement(reference.colourMaps[0], candidate.colourMap, terms.raw, kParams.pixelCount);
    *normalised =
        100 * CellAgreement(reference.colourMaps[0], candidate.colourMap, terms.normalised, kParams.pixelCount);
    *grey = 100 * CellAgreement(reference.greyMaps[0], candidate.greyMap, terms.grey, kParams.pixelCount);
}

void PixelGap(const Signature& a, const Signature& b, int* largest, double* mean) {
    *largest = 0;
    long sum = 0;
    for (int i = 0; i < kSide * kSide * 3; ++i) {
        int d = abs(int(a.pixels[i]) - int(b.pixels[i]));
        *largest = std::max(*largest, d);
        sum += d;
    }
    *mean = double(sum) / (kSide * kSide * 3);
}

void PrintSummary(const char* what, std::vector<double> values) {
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= double(values.size());
    printf("%-34s min %7.2f  median %7.2f  mean %7.2f  (%zu)\n", what, values.front(), values[values.size() / 2], mean,
           values.size());
}

}  // namespace

int main(int argc, char** argv) {
    bool pairs = argc > 1 && strcmp(argv[1], "--pairs") == 0;
    int first = pairs ? 2 : 1;
    if (argc <= first) {
        fprintf(stderr, "usage: bitmill_signature_paths [--pairs] FILE...\n");
        return 2;
    }
    BitMillInitialize(0, "", "");
    std::vector<double> pathScores, pairReduced, pairFull;
    if (!pairs) {
        printf("%-40s %8s %8s %8s %8s %8s %8s\n", "file", "largest", "mean", "score", "raw", "normal", "grey");
        for (int i = first; i < argc; ++i) {
            Signature reduced = Compute(argv[i], true), full = Compute(argv[i], false);
            if (!reduced.ok || !full.ok) {
                printf("%-40s not decoded\n", argv[i]);
                continue;
            }
            int largest;
            double mean;
            PixelGap(reduced, full, &largest, &mean);
            double score = Score(full, reduced);
            pathScores.push_back(score);
            double raw, normalised, grey;
            Passes(full, reduced, &raw, &normalised, &grey);
            printf("%-40s %8d %8.3f %8.2f %8.2f %8.2f %8.2f\n", argv[i], largest, mean, score, raw, normalised, grey);
        }
        PrintSummary("reduced against full decode", pathScores);
    } else {
        printf("%-40s %8s %8s\n", "original, copy", "reduced", "full");
        for (int i = first; i + 1 < argc; i += 2) {
            Signature a = Compute(argv[i], true), b = Compute(argv[i + 1], true);
            Signature fa = Compute(argv[i], false), fb = Compute(argv[i + 1], false);
            if (!a.ok || !b.ok || !fa.ok || !fb.ok)
                continue;
            pairReduced.push_back(Score(a, b));
            pairFull.push_back(Score(fa, fb));
            printf("%-40s %8.2f %8.2f\n", argv[i + 1], pairReduced.back(), pairFull.back());
        }
        PrintSummary("copy against original, reduced", pairReduced);
        PrintSummary("copy against original, full", pairFull);
    }
    BitMillEpilogue();
    return 0;
}
