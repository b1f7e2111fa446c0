/*
 * Checks how a view finds, starts and talks to its Tolvo window. The command line, window name and
 * request block are built from plain values and compared directly. The messages are tested with a
 * real view and a second window of class TolvoClass, named after the view's handle, which the link
 * functions then find or are given. No message loop runs here, so whatever they post waits in this
 * thread's queue until the tests take it out, in the order it was posted.
 */
#include "quenby/lists/tolvo_link.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "outside/bitmill/bitmill.h"

namespace {

HWND HandleOf(intptr_t number) {
    return reinterpret_cast<HWND>(number);
}

// A folder gives the same line with or without its last backslash. A space in the folder puts
// quotes around the program path only, never around the argument. A null argument counts as an
// empty one, and the space after the handle stays even then.
TEST(TolvoCommandLine, FolderArgumentAndHandleMakeTheLine) {
    struct Case {
        const char* folder;
        intptr_t view;
        const char* argument;
        const char* line;
    };
    const Case cases[] = {
        {"C:\\App\\", 1234, "launch", "C:\\App\\Tolvo.exe 1234 launch"},
        {"C:\\App", 1234, "launch", "C:\\App\\Tolvo.exe 1234 launch"},
        {"C:\\App\\", 66, "", "C:\\App\\Tolvo.exe 66 "},
        {"C:\\App\\", 66, nullptr, "C:\\App\\Tolvo.exe 66 "},
        {"C:\\Program Files\\App\\", 7, "x", "\"C:\\Program Files\\App\\Tolvo.exe\" 7 x"},
        {"C:\\Program Files\\App", 7, "x", "\"C:\\Program Files\\App\\Tolvo.exe\" 7 x"},
        {"\\\\server\\share\\", 9, "a b", "\\\\server\\share\\Tolvo.exe 9 a b"},
    };
    for (const Case& c : cases) {
        char line[256];
        ASSERT_EQ(BuildTolvoCommandLine(c.folder, HandleOf(c.view), c.argument, line, sizeof line), 1) << c.folder;
        EXPECT_STREQ(line, c.line) << c.folder;
    }
}

TEST(TolvoCommandLine, LineThatDoesNotFitIsRefused) {
    char line[20];
    EXPECT_EQ(BuildTolvoCommandLine("C:\\App\\", HandleOf(1234), "launch argument", line, sizeof line), 0);
    // A refused line is left empty rather than cut short, so no partial command can be run by
    // mistake.
    EXPECT_STREQ(line, "");
    // The size of the literal includes its zero, so 15 characters make 16 bytes. Handle 1 fills
    // them exactly, and handle 12 needs one more and is refused.
    char exact[sizeof "C:\\Tolvo.exe 1 "];
    EXPECT_EQ(BuildTolvoCommandLine("C:\\", HandleOf(1), "", exact, sizeof exact), 1);
    EXPECT_EQ(BuildTolvoCommandLine("C:\\", HandleOf(12), "", exact, sizeof exact), 0);
}

TEST(TolvoWindowName, IsTolvoAndTheDecimalHandle) {
    char name[32];
    ASSERT_EQ(BuildTolvoWindowName(HandleOf(132054), name, sizeof name), 1);
    EXPECT_STREQ(name, "Tolvo132054");
    // The name has 11 characters and needs a twelfth byte for its zero.
    EXPECT_EQ(BuildTolvoWindowName(HandleOf(132054), name, 11), 0);
}

TEST(ThumbnailRequestBlock, RecordsAreFlagsAndZeroTerminatedPaths) {
    const char* paths[] = {"C:\\a.jpg", "D:\\pictures\\b.png", "\\\\server\\c.gif"};
    DWORD length = 0;
    unsigned char* block = BuildThumbnailRequestBlock(paths, 3, kTolvoRequestSmooth, &length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 15 + strlen(paths[0]) + strlen(paths[1]) + strlen(paths[2]));
    size_t at = 0;
    for (const char* path : paths) {
        EXPECT_EQ(block[at], 4);
        EXPECT_EQ(block[at + 1] | block[at + 2] | block[at + 3], 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(block + at + 4), path);
        at += 5 + strlen(path);
    }
    EXPECT_EQ(at, length);
    // The block belongs to the caller, who gives it back with RasFree.
    RasFree(block);

    const char* one[] = {"C:\\x.bmp"};
    block = BuildThumbnailRequestBlock(one, 1, 0, &length);
    ASSERT_NE(block, nullptr);
    // Four flag bytes, eight characters of path and one zero make 13.
    EXPECT_EQ(length, 13u);
    EXPECT_EQ(block[0], 0);
    RasFree(block);

    EXPECT_EQ(BuildThumbnailRequestBlock(one, 0, 0, &length), nullptr);
    EXPECT_EQ(length, 0u);
    const char* missing[] = {"C:\\x.bmp", nullptr};
    // One null path fails the whole block instead of being skipped.
    EXPECT_EQ(BuildThumbnailRequestBlock(missing, 2, 0, &length), nullptr);
}

// A stand-in Tolvo window in this process: top-level, so FindWindow sees it.
class TolvoLinkTest : public ::testing::Test {
  protected:
    // Runs before each test, while window classes stay registered for the whole process. Later
    // registrations therefore fail, and their results are ignored because the first ones still
    // serve.
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TolvoLinkTestView";
        RegisterClassA(&windowClass);
        windowClass.lpszClassName = "TolvoClass";
        RegisterClassA(&windowClass);
        view_ = CreateWindowA("TolvoLinkTestView", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        if (standIn_)
            DestroyWindow(standIn_);
        DestroyWindow(view_);
    }
    // Needs view_ to exist, since the window's name carries that handle and the link looks for it
    // by this name.
    void MakeStandIn() {
        char name[32];
        ASSERT_EQ(BuildTolvoWindowName(view_, name, sizeof name), 1);
        standIn_ = CreateWindowA("TolvoClass", name, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(standIn_, nullptr);
    }
    // The next posted message to the stand-in, or 0 when there is none.
    UINT Next(WPARAM* wParam, LPARAM* lParam) {
        MSG message;
        if (!PeekMessageA(&message, standIn_, 0, 0, PM_REMOVE))
            return 0;
        *wParam = message.wParam;
        *lParam = message.lParam;
        return message.message;
    }
    HWND view_ = nullptr;
    HWND standIn_ = nullptr;
};

TEST_F(TolvoLinkTest, RunningInstanceIsAttachedAgainWithoutStartingAnother) {
    MakeStandIn();
    // The second round shows that linking to a window already attached posts the same three
    // messages again. A surplus message from the first round would shift the second and fail it.
    for (int round = 0; round < 2; ++round) {
        // A folder without Tolvo.exe: only the running window can answer.
        ASSERT_EQ(LinkTolvo(view_, "C:\\no such folder\\", "launch"), standIn_);
        const struct {
            UINT message;
            WPARAM wParam;
        } expected[] = {{kTolvoAttach, 0}, {kTolvoSize, 96}, {kTolvoBackground, GetSysColor(COLOR_WINDOW)}};
        for (const auto& e : expected) {
            WPARAM wParam = 0;
            LPARAM lParam = 0;
            EXPECT_EQ(Next(&wParam, &lParam), e.message);
            EXPECT_EQ(wParam, e.wParam);
            EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(view_));
        }
    }
}

TEST_F(TolvoLinkTest, CancelDetachAndRequestReachTheWindow) {
    MakeStandIn();
    CancelTolvo(view_, standIn_);
    DetachTolvo(view_, standIn_);
    // Starts at 1 so that the 0 expected below must come from the message.
    WPARAM wParam = 1;
    LPARAM lParam = 0;
    EXPECT_EQ(Next(&wParam, &lParam), kTolvoCancel);
    EXPECT_EQ(wParam, 0u);
    EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(view_));
    EXPECT_EQ(Next(&wParam, &lParam), kTolvoDetach);
    EXPECT_EQ(lParam, reinterpret_cast<LPARAM>(view_));

    const char* paths[] = {"C:\\a.jpg"};
    DWORD length = 0;
    unsigned char* block = BuildThumbnailRequestBlock(paths, 1, kTolvoRequestSmooth, &length);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(RequestTolvoThumbnails(view_, standIn_, block, length), 1);
    EXPECT_EQ(RequestTolvoThumbnails(view_, nullptr, block, length), 0);
    // The block is still the caller's after both calls, and it is freed while the request message
    // is waiting in the queue.
    RasFree(block);
    EXPECT_EQ(Next(&wParam, &lParam), kTolvoRequest);
    // Without a known window nothing is posted.
    CancelTolvo(view_, nullptr);
    DetachTolvo(view_, nullptr);
    // An empty queue here also proves that the request without a window posted nothing.
    EXPECT_EQ(Next(&wParam, &lParam), 0u);
}

TEST_F(TolvoLinkTest, NoWindowWhenTolvoCannotBeStarted) {
    EXPECT_EQ(LinkTolvo(view_, "C:\\no such folder\\", "launch"), nullptr);
}

}  // namespace
