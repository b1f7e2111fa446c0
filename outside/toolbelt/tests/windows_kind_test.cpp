/*
 * Checks that the answer has exactly one family bit and no bits outside the documented masks, then
 * the expected family: NT with version 5 or later on Windows, the bare NT bit elsewhere.
 */
#include <gtest/gtest.h>

#include "outside/toolbelt/toolbelt.h"

TEST(VexGetWindowsKind, AnswersOneFamilyAndAVersion) {
    int kind = VexGetWindowsKind();
    bool nt = (kind & VEX_KIND_NT_FAMILY) != 0;
    bool windows95 = (kind & VEX_KIND_WINDOWS_95_FAMILY) != 0;
    EXPECT_NE(nt, windows95) << kind;
    EXPECT_EQ(0, kind & ~(VEX_KIND_NT_FAMILY | VEX_KIND_WINDOWS_95_FAMILY | VEX_KIND_VERSION_MASK)) << kind;
#ifdef _WIN32
    // Every system this build runs on is of the NT family.
    EXPECT_TRUE(nt) << kind;
    EXPECT_GE(kind & VEX_KIND_VERSION_MASK, 5) << kind;
#else
    EXPECT_EQ(VEX_KIND_NT_FAMILY, kind);
#endif
}
