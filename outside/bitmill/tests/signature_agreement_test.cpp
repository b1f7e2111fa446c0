// Both builds must give the same scores on the same files: the signatures
// the native build computed for the fixtures of fixtures/signatures/ are
// stored beside them, and every build recomputes them through its own
// decoders (the Windows Imaging Component on Windows) and the engine's path.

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

// How far the score of one pair of files may lie from the native build's.
constexpr double kScoreTolerance = 0.5;
// The least a file's signature in this build may score against the native
// one: as much as a re-encoded copy of a picture must score against it. The
// Windows build decodes a JPEG whole where the native build decodes it
// DCT-scaled, which moves a signature by up to a point.
constexpr double kSameFileScore = 98.0;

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
        for (const std::string& name : SignatureFixtureNames()) {
            FixtureSignature signature;
            ASSERT_TRUE(ComputeFixtureSignature(name, &signature)) << name;
            computed_[name] = signature;
        }
    }
    static void TearDownTestSuite() { BitMillEpilogue(); }

    static std::map<std::string, FixtureSignature> stored_;
    static std::map<std::string, FixtureSignature> computed_;
};

std::map<std::string, FixtureSignature> SignatureAgreement::stored_;
std::map<std::string, FixtureSignature> SignatureAgreement::computed_;

TEST_F(SignatureAgreement, EveryFixtureScoresAsTheNativeBuildStoredIt) {
    ASSERT_EQ(stored_.size(), SignatureFixtureNames().size()) << "signatures.txt lacks fixtures";
    double lowest = 100;
    std::string worst;
    for (const std::string& name : SignatureFixtureNames()) {
        const FixtureSignature& computed = computed_[name];
        const FixtureSignature& stored = stored_[name];
        EXPECT_EQ(computed.width, stored.width) << name;
        EXPECT_EQ(computed.height, stored.height) << name;
        double score = FixtureScore(stored, computed);
        EXPECT_GE(score, kSameFileScore) << name;
        if (score <= lowest) {
            lowest = score;
            worst = name;
        }
    }
    printf("lowest score of a file against its native signature: %.3f (%s)\n", lowest, worst.c_str());
}

TEST_F(SignatureAgreement, EveryPairScoresAsInTheNativeBuild) {
    double largest = 0;
    std::string worst;
    for (const std::string& a : SignatureFixtureNames())
        for (const std::string& b : SignatureFixtureNames()) {
            if (a == b)
                continue;
            double native = FixtureScore(stored_[a], stored_[b]);
            double here = FixtureScore(computed_[a], computed_[b]);
            EXPECT_NEAR(here, native, kScoreTolerance) << a << " against " << b;
            if (fabs(here - native) >= largest) {
                largest = fabs(here - native);
                worst = a + " against " + b;
            }
        }
    printf("largest gap from the native scores: %.3f (%s)\n", largest, worst.c_str());
}

#ifndef _WIN32
// The native build computes exactly the signatures stored: a change of the
// decoders, the reduction or the quantiser shows here, and signatures.txt is
// then made again with bitmill_fixture_signatures.
TEST_F(SignatureAgreement, NativeSignaturesAreTheStoredOnes) {
    for (const std::string& name : SignatureFixtureNames()) {
        const FixtureSignature& computed = computed_[name];
        const FixtureSignature& stored = stored_[name];
        EXPECT_EQ(memcmp(&computed.colour, &stored.colour, sizeof computed.colour), 0) << name;
        EXPECT_EQ(memcmp(&computed.grey, &stored.grey, sizeof computed.grey), 0) << name;
    }
}
#endif

}  // namespace
