// Stores what the native build gives for the fixtures, the references every
// build's tests hold it to: the signatures of fixtures/signatures/ and the
// score of every pair of them (signatures.txt, scores.txt beside them), and
// the decodes of every fixture (fixtures/decodes.txt). Run after a
// deliberate change of the decoders, the reduction or the quantiser:
// build/native/bin/bitmill_native_references

#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/fixture_signatures.h"
#include "outside/bitmill/tests/native_references.h"
#include "outside/bitmill/tests/test_pictures.h"
#include "testsupport/test_support.h"

namespace {

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << '\n';
    out.close();
    printf("%s: %zu lines\n", path.c_str(), lines.size());
    return bool(out);
}

bool WriteSignatures() {
    std::vector<FixtureSignature> signatures;
    for (const std::string& name : SignatureFixtureNames()) {
        FixtureSignature signature;
        if (!ComputeFixtureSignature(name, &signature)) {
            fprintf(stderr, "%s: no signature\n", name.c_str());
            return false;
        }
        signatures.push_back(signature);
    }
    std::vector<std::string> lines, scores;
    for (const FixtureSignature& a : signatures) {
        lines.push_back(FormatSignatureLine(a));
        for (const FixtureSignature& b : signatures)
            if (a.name != b.name)
                scores.push_back(FormatScoreLine(a.name, b.name, FixtureScore(a, b)));
    }
    return WriteLines(JoinPath(SignatureFixtureFolder(), "signatures.txt"), lines) &&
           WriteLines(JoinPath(SignatureFixtureFolder(), "scores.txt"), scores);
}

// Every picture file of fixtures/, fixtures/bad/ and fixtures/signatures/, by
// name, but for HEIF and AVIF, which each build decodes through a codec of
// its own system.
std::vector<std::string> DecoderFixtures() {
    std::vector<std::string> names;
    for (const char* folder : {"", "bad/", "signatures/"}) {
        for (const auto& entry : std::filesystem::directory_iterator(FixturePath("fixtures/" + std::string(folder)))) {
            std::string extension = entry.path().extension().string();
            bool picture = extension != ".ppm" && extension != ".sh" && extension != ".txt" && extension != ".heic" &&
                           extension != ".avif";
            if (entry.is_regular_file() && picture)
                names.push_back(folder + entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool WriteDecodes() {
    std::vector<std::string> lines;
    for (const std::string& name : DecoderFixtures()) {
        DecodeReference reference;
        if (!ComputeDecodeReference(name, &reference)) {
            fprintf(stderr, "%s: a loader gave nothing\n", name.c_str());
            return false;
        }
        lines.push_back(FormatDecodeLine(reference));
    }
    return WriteLines(DecodeReferencePath(), lines);
}

}  // namespace

int main() {
    if (!BitMillInitialize(0, "", "")) {
        fprintf(stderr, "the raster layer did not start\n");
        return 1;
    }
    bool ok = WriteSignatures() && WriteDecodes();
    BitMillEpilogue();
    return ok ? 0 : 1;
}
