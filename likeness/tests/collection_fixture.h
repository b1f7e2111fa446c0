#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "likeness/search_all.h"
#include "likeness/signature_types.h"
#include "likeness/tests/plain_grouping.h"
#include "likeness/tests/search_fixture.h"

// Adds a picture of 64 x 64 pixels with a colour signature only to the
// engine's collection.
inline void Collect(const char* path, double whiteScore, const StoredSignature& s) {
    ASSERT_EQ(1, CollectImage(path, whiteScore, 1, 64, 64, 2, s.palette, s.map, nullptr, nullptr));
}

// Adds the pictures with their signatures to the collection.
inline void CollectAll(const std::vector<PlainPicture>& pictures) {
    for (const PlainPicture& p : pictures) {
        const SignatureEntry& e = p.entry;
        bool grey = (e.flags & kSignatureHasGrey) != 0;
        ASSERT_EQ(1, CollectImage(p.path.c_str(), p.whiteScore, e.writeTime, e.width, e.height,
                                  static_cast<int>(e.flags), e.colour.palette, e.colour.map,
                                  grey ? e.grey.palette : nullptr, grey ? e.grey.map : nullptr));
    }
}

// The collection is one for the whole process: every test starts with an
// empty record and collection and leaves the collection empty, whatever its
// assertions found.
class CollectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetRecord();
        EmptyCollection();
    }
    void TearDown() override { EmptyCollection(); }
};
