/*
 * Computes the signature of a fixture picture with the engine, turns signatures and scores into
 * lines of text and back, and scores one signature against another. A computed signature and a
 * parsed one both end up as a FixtureSignature, so either can be formatted or scored. The palette
 * and map bytes are written in hexadecimal, which keeps them exact, while scores are rounded.
 */
#include "outside/bitmill/tests/fixture_signatures.h"

#include <stdio.h>
#include <string.h>

#include <sstream>

#include "likeness/run_frame.h"
#include "likeness/signature_compute.h"
#include "likeness/signature_expand.h"
#include "likeness/similarity.h"
#include "testsupport/test_support.h"

namespace {

// Appends to the text already in out, high half of the byte first, so 0x3C becomes "3c".
void AppendHex(const uint8_t* bytes, size_t size, std::string* out) {
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < size; ++i) {
        out->push_back(kDigits[bytes[i] >> 4]);
        out->push_back(kDigits[bytes[i] & 15]);
    }
}

// The length must match exactly, so a truncated or overlong field is rejected before a byte is
// written. A bad digit further on leaves the earlier bytes already stored.
bool ParseHex(const std::string& text, uint8_t* bytes, size_t size) {
    if (text.size() != size * 2)
        return false;
    for (size_t i = 0; i < size; ++i) {
        unsigned value;
        if (sscanf(text.c_str() + i * 2, "%2x", &value) != 1)
            return false;
        bytes[i] = static_cast<uint8_t>(value);
    }
    return true;
}

// Wraps a signature in the form BuildReference takes. Both flags are set because a
// FixtureSignature carries both parts; the fields not assigned here stay zero.
SignatureEntry EntryOf(const FixtureSignature& signature) {
    SignatureEntry entry{};
    entry.width = signature.width;
    entry.height = signature.height;
    entry.flags = kSignatureHasColour | kSignatureHasGrey;
    entry.colour = signature.colour;
    entry.grey = signature.grey;
    return entry;
}

}  // namespace

const std::vector<std::string>& SignatureFixtureNames() {
    static const std::vector<std::string> names = {
        "photo-420.jpg",
        "photo-progressive.jpg",
        "photo-444.jpg",
        "photo-grey.jpg",
        "photo-exif6.jpg",
        "photo-cmyk.jpg",
        "photo-small.jpg",
        "photo.png",
        "photo-interlaced.png",
        "photo-palette.png",
        "photo-16bit.png",
        "photo-alpha.png",
        "photo.gif",
        "photo-interlaced.gif",
        "photo-lzw.tif",
        "photo-zip.tif",
        "photo-16bit.tif",
        "photo-palette.tif",
        "photo-tiled.tif",
        "photo-ycbcr.tif",
        "photo-jpeg.tif",
        "photo.bmp",
        "photo-lossy.webp",
        "photo-lossless.webp",
        "photo-alpha.webp",
        "other.jpg",
    };
    return names;
}

std::string SignatureFixtureFolder() {
    return SourcePath("outside/bitmill/tests/fixtures/signatures");
}

bool ComputeFixtureSignature(const std::string& name, FixtureSignature* out) {
    // The run is started in power mode, the same mode FixtureScore scores in.
    StartRun(nullptr, nullptr, nullptr, LikenessModePower);
    ComputedSignature computed;
    // Success needs both the call's result and the decoded flag. Nothing is written to out before
    // that, so a failure leaves it as it was.
    if (!ComputeSignature(SignatureFixtureFolder().c_str(), name.c_str(), RunParams(), &computed) || !computed.decoded)
        return false;
    out->name = name;
    out->width = computed.width;
    out->height = computed.height;
    out->colour = computed.colour;
    out->grey = computed.grey;
    return true;
}

// Palette and map are joined without a gap, so each signature is a single field. The name must
// hold no white space, since the parser splits the line on it.
std::string FormatSignatureLine(const FixtureSignature& signature) {
    std::string line =
        signature.name + " " + std::to_string(signature.width) + " " + std::to_string(signature.height) + " ";
    AppendHex(signature.colour.palette, sizeof signature.colour.palette, &line);
    AppendHex(signature.colour.map, sizeof signature.colour.map, &line);
    line += " ";
    AppendHex(signature.grey.palette, sizeof signature.grey.palette, &line);
    AppendHex(signature.grey.map, sizeof signature.grey.map, &line);
    return line;
}

bool ParseSignatureLine(const std::string& line, FixtureSignature* out) {
    std::istringstream in(line);
    std::string colour, grey;
    if (!(in >> out->name >> out->width >> out->height >> colour >> grey))
        return false;
    // The buffer has the size of a whole StoredSignature while the line holds only palette and
    // map. Parsing therefore depends on these two filling the struct exactly; another field or
    // padding would make the length check reject every formatted line.
    uint8_t bytes[sizeof(StoredSignature)];
    if (!ParseHex(colour, bytes, sizeof bytes))
        return false;
    memcpy(out->colour.palette, bytes, sizeof out->colour.palette);
    memcpy(out->colour.map, bytes + sizeof out->colour.palette, sizeof out->colour.map);
    if (!ParseHex(grey, bytes, sizeof bytes))
        return false;
    memcpy(out->grey.palette, bytes, sizeof out->grey.palette);
    memcpy(out->grey.map, bytes + sizeof out->grey.palette, sizeof out->grey.map);
    return true;
}

std::string FormatScoreLine(const std::string& reference, const std::string& candidate, double score) {
    char text[32];
    // 0.98766 becomes 0.9877, so a score read back may differ from the computed one by up to
    // 0.00005.
    snprintf(text, sizeof text, " %.4f", score);
    return reference + " " + candidate + text;
}

bool ParseScoreLine(const std::string& line, std::string* reference, std::string* candidate, double* score) {
    std::istringstream in(line);
    return bool(in >> *reference >> *candidate >> *score);
}

double FixtureScore(const FixtureSignature& reference, const FixtureSignature& candidate) {
    // Both objects are static and refilled on each call, so calls must not overlap on several
    // threads.
    static ReferenceSignature built;
    static ComparisonForm form;
    const SignatureParams params = {LikenessModePower, kSignatureSide, kSignatureCells};
    BuildReference(EntryOf(reference), params, &built);
    ExpandSignature(candidate.colour, &candidate.grey, &form);
    return ScoreCandidate(built, reference.width, reference.height, form, candidate.width, candidate.height, 1, params);
}
