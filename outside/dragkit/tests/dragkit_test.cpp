#include <gtest/gtest.h>

#include <shlobj.h>
#include <string.h>

#include "outside/dragkit/dragkit.h"

TEST(GetSHDisplayName, GivesTheApplicationDataFolder) {
    char buffer[DRAGKIT_SHELL_NAME_SIZE];
    ASSERT_EQ(1, GetSHDisplayName(CSIDL_APPDATA, buffer));
    char expected[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, expected)));
    EXPECT_STREQ(expected, buffer);
    EXPECT_NE(nullptr, strchr(buffer, '\\'));
}

TEST(GetSHDisplayName, AnUnknownFolderGivesAnEmptyText) {
    char buffer[DRAGKIT_SHELL_NAME_SIZE];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(0, GetSHDisplayName(0x7F, buffer));
    EXPECT_STREQ("", buffer);
    EXPECT_EQ(0, GetSHDisplayName(CSIDL_APPDATA, nullptr));
}

TEST(ClipAndDrag, InitializeIsBalancedByTheEpilogue) {
    ASSERT_EQ(1, ClipAndDragInitialize(nullptr, nullptr, nullptr, nullptr, 0));
    // A second start is harmless and needs no second epilogue.
    EXPECT_EQ(1, ClipAndDragInitialize(nullptr, nullptr, nullptr, nullptr, 0));
    // With OLE up the clipboard can be asked for its data object.
    IDataObject* data = nullptr;
    if (SUCCEEDED(OleGetClipboard(&data)) && data) {
        data->Release();
    }
    ClipAndDragEpilogue();
    // Once the library let go, the thread's OLE is down: a fresh initialise
    // answers S_OK, not S_FALSE.
    HRESULT again = OleInitialize(nullptr);
    EXPECT_EQ(S_OK, again);
    OleUninitialize();
    ClipAndDragEpilogue();
}
