/*
 * Decodes a fixture in three ways, reduces each picture block to a hash, and converts the results
 * to and from lines of text. Fresh results and those read from the stored file share one record
 * type, so a caller can compare them field by field.
 */
#include "outside/bitmill/tests/native_references.h"

#include <stdint.h>
#include <stdio.h>

#include <sstream>

#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/test_pictures.h"
#include "testsupport/test_support.h"

namespace {

// The picture block's bytes (header, colour table, pixels) as FNV-1a, in
// hexadecimal; "none" for no block.
std::string HashOfBlock(const void* block) {
    if (!block)
        return "none";
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0, size = RasGetBMIFSize(block); i < size; ++i) {
        // FNV-1a mixes the byte in before multiplying; swapping the two steps would change the
        // hashes and no longer match the stored ones.
        hash ^= bytes[i];
        hash *= 0x100000001B3ull;
    }
    // Room for sixteen zero-padded digits and the terminator.
    char text[17];
    snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

bool ComputeDecodeReference(const std::string& name, DecodeReference* out) {
    std::string path = FixturePath("fixtures/" + name);
    *out = DecodeReference();
    out->name = name;
    void* full = RasFileLoadFirstData(path.c_str(), nullptr, &out->type, &out->loaderFlagA, &out->loaderFlagB);
    // The record's width and height come from this call, while its type and loader flags come from
    // the full decode above.
    void* reduced =
        RasFileLoadFirstDataReducedTo(path.c_str(), nullptr, 13, 9, nullptr, &out->fullWidth, &out->fullHeight);
    void* thumbnail =
        RasFileLoadFirstDataFromVec(path.c_str(), nullptr, 192, 192, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    out->full = HashOfBlock(full);
    out->reduced = HashOfBlock(reduced);
    out->thumbnail = HashOfBlock(thumbnail);
    // A failed decode does not stop the others: its hash is "none", and the blocks that did load
    // are still freed.
    bool ok = full && reduced && thumbnail;
    for (void* block : {full, reduced, thumbnail})
        RasFree(block);
    return ok;
}

std::string FormatDecodeLine(const DecodeReference& r) {
    std::ostringstream line;
    line << r.name << ' ' << r.type << ' ' << r.loaderFlagA << ' ' << r.loaderFlagB << ' ' << r.fullWidth << ' '
         << r.fullHeight << ' ' << r.full << ' ' << r.reduced << ' ' << r.thumbnail;
    return line.str();
}

bool ParseDecodeLine(const std::string& line, DecodeReference* out) {
    std::istringstream in(line);
    return bool(in >> out->name >> out->type >> out->loaderFlagA >> out->loaderFlagB >> out->fullWidth >>
                out->fullHeight >> out->full >> out->reduced >> out->thumbnail);
}

std::string DecodeReferencePath() {
    return FixturePath("fixtures/decodes.txt");
}

std::vector<DecodeReference> StoredDecodeReferences() {
    std::vector<DecodeReference> references;
    std::istringstream lines(ReadFileBytes(DecodeReferencePath()));
    for (std::string line; std::getline(lines, line);) {
        DecodeReference reference;
        // A line with a missing field or a bad number is dropped without notice, so the result can
        // be shorter than the file.
        if (ParseDecodeLine(line, &reference))
            references.push_back(reference);
    }
    return references;
}
