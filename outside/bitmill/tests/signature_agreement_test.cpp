// Both builds must give the same signatures and scores on the same files: the
// signatures the native build computed for the fixtures of
// fixtures/signatures/ are stored beside them, and every build recomputes
// them through its decoders and the engine's path.

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <sstream>

#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/fixture_signatures.h"
#include "testsupport/test_support.h"

namespace {

// The builds decode with the same libraries and reduce and quantise with the
// same integer code: their signatures are the same bytes, and only the
// measure's floating point may round a score otherwise.
constexpr double kScoreTolerance = 0.01;

class SignatureAgreement : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(BitMillInitialize(0, "", ""));
        std::istringstream lines(ReadFileBytes(JoinPath(SignatureFixtureFolder(), "signatures.txt")));
        for (std::string line; std::getline(lines, line);) {
            FixtureSignature signature;
            ASSERT_TRUE(ParseSignatureLine(line, &signature)) << line.substr(0, 40);
            stored_[signature.name] = signature;
        }
        std::istringstream scoreLines(ReadFileBytes(JoinPath(SignatureFixtureFolder(), "scores.txt")));
        for (std::string line; std::getline(scoreLines, line);) {
            std::string reference, candidate;
            double score = 0;
            ASSERT_TRUE(ParseScoreLine(line, &reference, &candidate, &score)) << line;
            storedScores_[reference + " " + candidate] = score;
        }
        for (const std::string& name : SignatureFixtureNames()) {
            FixtureSignature signature;
            ASSERT_TRUE(ComputeFixtureSignature(name, &signature)) << name;
            computed_[name] = signature;
        }
    }
    static void TearDownTestSuite() { BitMillEpilogue(); }

    static std::map<std::string, FixtureSignature> stored_;
    static std::map<std::string, FixtureSignature> computed_;
    static std::map<std::string, double> storedScores_;  // by "reference candidate"
};

std::map<std::string, FixtureSignature> SignatureAgreement::stored_;
std::map<std::string, FixtureSignature> SignatureAgreement::computed_;
std::map<std::string, double> SignatureAgreement::storedScores_;

// Every build computes exactly the signatures the native build stored. A
// deliberate change of the decoders, the reduction or the quantiser shows
// here too, and signatures.txt is then made again with
// bitmill_fixture_signatures.
TEST_F(SignatureAgreement, EverySignatureIsTheStoredOne) {
    ASSERT_EQ(stored_.size(), SignatureFixtureNames().size()) << "signatures.txt lacks fixtures";
    for (const std::string& name : SignatureFixtureNames()) {
        const FixtureSignature& computed = computed_[name];
        const FixtureSignature& stored = stored_[name];
        EXPECT_EQ(computed.width, stored.width) << name;
        EXPECT_EQ(computed.height, stored.height) << name;
        EXPECT_EQ(memcmp(&computed.colour, &stored.colour, sizeof computed.colour), 0) << name;
        EXPECT_EQ(memcmp(&computed.grey, &stored.grey, sizeof computed.grey), 0) << name;
        if (memcmp(&computed.colour, &stored.colour, sizeof computed.colour) != 0)
            printf("%s: scores %.3f against its stored signature\n", name.c_str(), FixtureScore(stored, computed));
    }
}

// The measure of this build gives the scores the native build gave, pair by
// pair.
TEST_F(SignatureAgreement, EveryPairScoresAsInTheNativeBuild) {
    ASSERT_EQ(storedScores_.size(), SignatureFixtureNames().size() * (SignatureFixtureNames().size() - 1))
        << "scores.txt lacks pairs";
    double largest = 0;
    std::string worst;
    for (const std::string& a : SignatureFixtureNames())
        for (const std::string& b : SignatureFixtureNames()) {
            if (a == b)
                continue;
            double native = storedScores_[a + " " + b];
            double here = FixtureScore(computed_[a], computed_[b]);
            EXPECT_NEAR(here, native, kScoreTolerance) << a << " against " << b;
            if (fabs(here - native) >= largest) {
                largest = fabs(here - native);
                worst = a + " against " + b;
            }
        }
    printf("largest gap from the native scores: %.3f (%s)\n", largest, worst.c_str());
}

}  // namespace
