#pragma once

#include <string>
#include <vector>

#include "likeness/signature_types.h"

// The pictures of fixtures/signatures/ (one picture stored in every way both
// builds decode, and a different one), their power-mode signatures as the
// engine computes them, and those signatures as lines of text, the form in
// which the native build's are stored beside the pictures.

struct FixtureSignature {
    std::string name;
    int width = 0;
    int height = 0;
    StoredSignature colour{};
    StoredSignature grey{};
};

// The names of the fixture pictures.
const std::vector<std::string>& SignatureFixtureNames();

// The folder of the fixture pictures, signatures.txt and scores.txt.
std::string SignatureFixtureFolder();

// The signature of one fixture picture through the engine's own path; false
// when the file gave none.
bool ComputeFixtureSignature(const std::string& name, FixtureSignature* out);

// "name width height colour grey", the signatures in hexadecimal.
std::string FormatSignatureLine(const FixtureSignature& signature);
bool ParseSignatureLine(const std::string& line, FixtureSignature* out);

// "reference candidate score", the lines of scores.txt beside the fixtures.
std::string FormatScoreLine(const std::string& reference, const std::string& candidate, double score);
bool ParseScoreLine(const std::string& line, std::string* reference, std::string* candidate, double* score);

// The power-mode score with rotations of candidate against reference.
double FixtureScore(const FixtureSignature& reference, const FixtureSignature& candidate);
