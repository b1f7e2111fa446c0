// Every build decodes the decoder fixtures to the very bytes the native build
// stored in fixtures/decodes.txt (bitmill_native_references): the same
// libraries, the same reduction, so the same pictures, thumbnails and
// placeholders, and the same files refused.

#include <ctype.h>

#include <ostream>

#include "gtest/gtest.h"
#include "outside/bitmill/bitmill.h"
#include "outside/bitmill/tests/native_references.h"

// googletest finds this by argument-dependent lookup, so it stands outside the unnamed namespace
// below.
void PrintTo(const DecodeReference& reference, std::ostream* out) {
    *out << reference.name;
}

namespace {

class NativeDecode : public ::testing::TestWithParam<DecodeReference> {
  protected:
    // Runs once before the first case, so the cases of one run share a single initialisation.
    static void SetUpTestSuite() { ASSERT_TRUE(BitMillInitialize(0, "", "")); }
    static void TearDownTestSuite() { BitMillEpilogue(); }
};

TEST_P(NativeDecode, GivesTheNativeBuildsBytes) {
    const DecodeReference& stored = GetParam();
    DecodeReference computed;
    // Only the name goes in; a failure ends the case here, before fields never computed are
    // compared.
    ASSERT_TRUE(ComputeDecodeReference(stored.name, &computed));
    EXPECT_EQ(computed.type, stored.type);
    EXPECT_EQ(computed.loaderFlagA, stored.loaderFlagA);
    EXPECT_EQ(computed.loaderFlagB, stored.loaderFlagB);
    EXPECT_EQ(computed.fullWidth, stored.fullWidth);
    EXPECT_EQ(computed.fullHeight, stored.fullHeight);
    EXPECT_EQ(computed.full, stored.full) << "the full decode";
    EXPECT_EQ(computed.reduced, stored.reduced) << "the exact reduced decode";
    EXPECT_EQ(computed.thumbnail, stored.thumbnail) << "the thumbnail decode";
}

// With an empty list the suite below would have no cases and pass unnoticed; this plain test fails
// instead.
TEST(NativeDecodes, AreStored) {
    EXPECT_GE(StoredDecodeReferences().size(), 40u) << DecodeReferencePath();
}

// The list is read while tests are registered, before SetUpTestSuite has initialised the layer.
INSTANTIATE_TEST_SUITE_P(Fixtures,
                         NativeDecode,
                         ::testing::ValuesIn(StoredDecodeReferences()),
                         [](const ::testing::TestParamInfo<DecodeReference>& info) {
                             std::string name = info.param.name;
                             // Test names allow only letters, digits and underscores:
                             // jpeg-grey.jpg becomes jpeg_grey_jpg. Names differing only in
                             // punctuation would collide, which googletest rejects.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
