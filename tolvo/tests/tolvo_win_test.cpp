// Starts Tolvo.exe for a hidden view window, speaks to it as a list view
// does and checks what comes back.

#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/relaykit.h"
#include "outside/relaykit/tests/relay_echo_messages.h"
#include "testsupport/posted_messages.h"
#include "testsupport/test_support.h"
#include "tolvo/tests/bmp_fixture.h"
#include "tolvo/tests/request_fixture.h"
#include "tolvo/tolvo_protocol.h"

namespace {

// Does not check the bounds itself; callers compare the size of the reply first.
int32_t NumberAt(const std::string& bytes, int at) {
    int32_t value;
    memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The handle is written as a signed decimal int, the same form StartTolvo puts on the command
// line. Both must stay alike, because the window is found by this name.
std::string WindowName(HWND view) {
    return kTolvoNamePrefix + std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(view)));
}

// Starts Tolvo.exe for the view (or finds the one running) and attaches it
// as a list view does; the Tolvo window, or null.
HWND StartTolvo(HWND view) {
    std::string name = WindowName(view);
    // Looking before starting is what makes a second call for the same view return the running
    // instance.
    HWND tolvo = FindWindowA(kTolvoClassName, name.c_str());
    if (!tolvo) {
        std::string command = "\"" + RunningProgramFolder() + "Tolvo.exe\" " +
                              std::to_string(static_cast<int>(reinterpret_cast<intptr_t>(view))) + " launch";
        // WinExec reports failure with values up to 31.
        if (WinExec(command.c_str(), SW_SHOW) <= 31)
            return nullptr;
        // There is no retry: WinExec returns once the new process first asks for a message or a
        // time limit passes, and the window has to exist by then.
        tolvo = FindWindowA(kTolvoClassName, name.c_str());
    }
    if (tolvo) {
        LPARAM self = reinterpret_cast<LPARAM>(view);
        // Messages posted from one thread to a window arrive in order, so the attach is seen
        // before the size and the background. Each names the view in lParam.
        PostMessageA(tolvo, kTolvoAttach, 0, self);
        PostMessageA(tolvo, kTolvoSize, kTolvoThumbnailSize, self);
        PostMessageA(tolvo, kTolvoBackground, GetSysColor(COLOR_WINDOW), self);
    }
    return tolvo;
}

// One unpacked reply: bytes is the whole block and path is the text at its start.
struct Reply {
    std::string path;
    std::string bytes;
};

// Gives each test its own hidden view and a Tolvo process serving it. SetUp attaches the two,
// requests go out through the relay, and replies come back as messages posted to the view.
// TearDown detaches and waits, so that no process is left for the next test.
class TolvoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TolvoTestView";
        // The class stays registered between tests, so later calls fail and change nothing; the
        // result is not checked.
        RegisterClassA(&windowClass);
        // A top-level window, never shown: Tolvo finds its view with IsWindow
        // only, but the view must be reachable from another process.
        view_ = CreateWindowA("TolvoTestView", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
        ASSERT_NE(view_, nullptr);
        // Done before Tolvo starts, so the view is prepared before any reply can be posted to it.
        VexVMPrologue(view_);
        tolvo_ = StartTolvo(view_);
        ASSERT_NE(tolvo_, nullptr);
        DWORD processId = 0;
        GetWindowThreadProcessId(tolvo_, &processId);
        ASSERT_NE(processId, 0u);
        // A different process is required, or the relay would not be tested across a process
        // boundary.
        ASSERT_NE(processId, GetCurrentProcessId());
        // An open handle keeps the process object alive after the process ends, so the tests can
        // still wait on it. The rights cover that wait and the forced end in TearDown.
        process_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, processId);
        ASSERT_NE(process_, nullptr);
    }

    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp fails, so the handle may still be null.
        if (process_) {
            Detach();
            // A process that has already ended passes this wait at once. One that ignores the
            // detach for ten seconds is ended by force.
            if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0)
                TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
        if (view_ && IsWindow(view_))
            DestroyWindow(view_);
    }

    void Request(const std::vector<std::string>& paths, unsigned flags = kTolvoRequestSmooth) {
        std::string block = RequestBlock(paths, flags);
        // The block is sent with its explicit length, since it contains zero bytes.
        EXPECT_EQ(VexVMPostMessage(view_, tolvo_, kTolvoRequest, 0, 0, block.data(), static_cast<DWORD>(block.size())),
                  1);
    }
    void Cancel() { PostMessageA(tolvo_, kTolvoCancel, 0, reinterpret_cast<LPARAM>(view_)); }
    void Detach() { PostMessageA(tolvo_, kTolvoDetach, 0, reinterpret_cast<LPARAM>(view_)); }

    // The next reply, or false after timeoutMs.
    bool NextReply(Reply* reply, DWORD timeoutMs = 30000) {
        MSG message;
        if (!WaitForPostedMessage(view_, kTolvoReply, timeoutMs, &message))
            return false;
        VexVMRecord* record = nullptr;
        // Turns the two message parameters into a record that this side then owns and has to free.
        if (!VexVMTranslateMessage(view_, kTolvoReply, message.wParam, message.lParam, &record)) {
            ADD_FAILURE() << "a reply that cannot be unpacked";
            return false;
        }
        EXPECT_EQ(record->from, tolvo_);
        // The data is copied out because the record is freed before the function returns.
        reply->bytes.assign(static_cast<const char*>(record->data), record->length);
        // strnlen stops at the end of the block even when no terminator is found.
        reply->path = reply->bytes.substr(0, strnlen(reply->bytes.data(), reply->bytes.size()));
        RasFree(record);
        return true;
    }

    // A timeout of 0 only asks whether the process has ended by now.
    bool Ended(DWORD timeoutMs) { return WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0; }

    HWND view_ = nullptr;
    HWND tolvo_ = nullptr;
    HANDLE process_ = nullptr;
};

TEST_F(TolvoTest, WindowCarriesTheViewsName) {
    char className[64], name[64];
    GetClassNameA(tolvo_, className, sizeof className);
    GetWindowTextA(tolvo_, name, sizeof name);
    EXPECT_STREQ(className, "TolvoClass");
    EXPECT_EQ(name, WindowName(view_));
    EXPECT_FALSE(IsWindowVisible(tolvo_));
}

TEST_F(TolvoTest, AnswersEveryFileOfABatch) {
    TempDir dir;
    std::string wide = dir.Child("wide.bmp"), small = dir.Child("small.bmp"), text = dir.Child("notes.txt");
    ASSERT_TRUE(WriteFileBytes(wide, MakeBmpFile(240, 160)));
    ASSERT_TRUE(WriteFileBytes(small, MakeBmpFile(40, 70)));
    ASSERT_TRUE(WriteFileBytes(text, "plain words, no picture\n"));
    // A plain 1538 without relayed data is ignored.
    PostMessageA(tolvo_, kTolvoRequest, 5, 6);
    Request({wide, small, text});

    // Keyed by path, so the replies may come in any order. Two replies for one file would share a
    // key, and the size check below would then find fewer than three.
    std::map<std::string, std::string> replies;
    for (int i = 0; i < 3; ++i) {
        Reply reply;
        ASSERT_TRUE(NextReply(&reply)) << "reply " << i;
        replies[reply.path] = reply.bytes;
    }
    ASSERT_EQ(replies.size(), 3u);
    struct Expected {
        std::string path;
        int width, height, thumbWidth, thumbHeight;
    };
    // Smooth thumbnails are made at twice the drawn size.
    const Expected pictures[] = {{wide, 240, 160, 192, 128}, {small, 40, 70, 40, 70}};
    for (const Expected& picture : pictures) {
        const std::string& bytes = replies[picture.path];
        // Has to hold before the bitmap's width and height are read, as NumberAt would run past a
        // shorter reply.
        ASSERT_GT(bytes.size(), static_cast<size_t>(kTolvoReplyBitmapOffset + 40)) << picture.path;
        EXPECT_EQ(NumberAt(bytes, kTolvoReplyWidthOffset), picture.width);
        EXPECT_EQ(NumberAt(bytes, kTolvoReplyHeightOffset), picture.height);
        EXPECT_NE(NumberAt(bytes, kTolvoReplyTypeOffset), 0);
        EXPECT_NE(NumberAt(bytes, kTolvoReplyFlagsOffset) & kTolvoReplySmoothed, 0);
        int thumbWidth = NumberAt(bytes, kTolvoReplyBitmapOffset + 4);
        int thumbHeight = NumberAt(bytes, kTolvoReplyBitmapOffset + 8);
        EXPECT_EQ(thumbWidth, picture.thumbWidth);
        EXPECT_EQ(thumbHeight, picture.thumbHeight);
        EXPECT_EQ(bytes.size(), kTolvoReplyBitmapOffset + RasGetBMIFSize(bytes.data() + kTolvoReplyBitmapOffset));
    }
    // The text file's reply ends after the path field.
    EXPECT_EQ(replies[text].size(), static_cast<size_t>(kTolvoReplyPathSize));
}

TEST_F(TolvoTest, ThumbnailsThatAreNotSmoothHaveTheDrawnSize) {
    TempDir dir;
    std::string wide = dir.Child("wide.bmp");
    ASSERT_TRUE(WriteFileBytes(wide, MakeBmpFile(240, 160)));
    Request({wide}, 0);
    Reply reply;
    ASSERT_TRUE(NextReply(&reply));
    ASSERT_GT(reply.bytes.size(), static_cast<size_t>(kTolvoReplyBitmapOffset + 40));
    EXPECT_EQ(NumberAt(reply.bytes, kTolvoReplyFlagsOffset) & kTolvoReplySmoothed, 0);
    EXPECT_EQ(NumberAt(reply.bytes, kTolvoReplyBitmapOffset + 4), kTolvoThumbnailSize);
    // 160 rows scaled by 96 / 240 give 64.
    EXPECT_EQ(NumberAt(reply.bytes, kTolvoReplyBitmapOffset + 8), 64);
}

// Only the view Tolvo serves may cancel or detach it, and only its
// requests are answered.
TEST_F(TolvoTest, MessagesOfOtherWindowsAreIgnored) {
    TempDir dir;
    std::string text = dir.Child("a.txt");
    ASSERT_TRUE(WriteFileBytes(text, "x"));
    HWND other = CreateWindowA("TolvoTestView", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    VexVMPrologue(other);
    // If this detach were obeyed, Tolvo would end and the request made for view_ below would get
    // no reply.
    PostMessageA(tolvo_, kTolvoDetach, 0, reinterpret_cast<LPARAM>(other));
    std::string block = RequestBlock({text}, kTolvoRequestSmooth);
    VexVMPostMessage(other, tolvo_, kTolvoRequest, 0, 0, block.data(), static_cast<DWORD>(block.size()));
    // Asks for the same file as the other window did, so exactly one reply is expected at the
    // view.
    Request({text});
    Reply reply;
    ASSERT_TRUE(NextReply(&reply));
    EXPECT_EQ(reply.path, text);
    // The other window's request is not answered, and Tolvo is still there.
    EXPECT_FALSE(NextReply(&reply, 500));
    // The half second of silence above could also mean that the process had gone, so that is ruled
    // out here.
    EXPECT_FALSE(Ended(0));
    VexVMEpilogue(other);
    DestroyWindow(other);
}

TEST_F(TolvoTest, RunningInstanceIsReused) {
    DWORD before = 0, after = 0;
    GetWindowThreadProcessId(tolvo_, &before);
    // This posts the attach, size and background messages a second time; the request below shows
    // that Tolvo still answers afterwards.
    HWND again = StartTolvo(view_);
    EXPECT_EQ(again, tolvo_);
    GetWindowThreadProcessId(again, &after);
    EXPECT_EQ(after, before);

    TempDir dir;
    std::string text = dir.Child("a.txt");
    ASSERT_TRUE(WriteFileBytes(text, "x"));
    Request({text});
    Reply reply;
    ASSERT_TRUE(NextReply(&reply));
    EXPECT_EQ(reply.path, text);
}

TEST_F(TolvoTest, CancelDropsTheWaitingRequests) {
    TempDir dir;
    std::string picture = dir.Child("p.bmp"), text = dir.Child("last.txt");
    ASSERT_TRUE(WriteFileBytes(picture, MakeBmpFile(640, 480)));
    ASSERT_TRUE(WriteFileBytes(text, "x"));
    const int kCount = 40;
    // All the records name the same file, so one picture on disk is enough to fill the queue.
    Request(std::vector<std::string>(kCount, picture));
    Cancel();
    // Posted after the cancel, so the cancel must not drop it. Its reply marks the end of the loop
    // below.
    Request({text});

    int pictureReplies = 0;
    // Replies for pictures decoded before the cancel took effect may come first and are counted.
    // Should the last reply never come, the wait in NextReply runs out and the test fails.
    for (;;) {
        Reply reply;
        ASSERT_TRUE(NextReply(&reply));
        if (reply.path == text)
            break;
        ++pictureReplies;
    }
    // Only an upper bound is certain, as the number already answered depends on timing.
    EXPECT_LT(pictureReplies, kCount);
}

TEST_F(TolvoTest, DetachEndsTheProcess) {
    Detach();
    EXPECT_TRUE(Ended(10000));
}

TEST_F(TolvoTest, EndsWhenTheViewIsGone) {
    DestroyWindow(view_);
    // Keeps TearDown from using a destroyed handle, whose value the system may give to another
    // window.
    view_ = nullptr;
    EXPECT_TRUE(Ended(10000));
}

// The view belongs to another process (the relay's echo program, whose
// window stands in for a list view); Tolvo ends when that process ends.
TEST(TolvoStart, EndsWhenTheViewsProcessEnds) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TolvoOwnerTest";
    RegisterClassA(&windowClass);
    // A message-only window is enough here, as it only has to receive the echo program's ready
    // message.
    HWND self =
        CreateWindowA("TolvoOwnerTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
    std::string command =
        "\"" + RunningProgramFolder() + "relaykit_echo.exe\" " + std::to_string(reinterpret_cast<uintptr_t>(self));
    // CreateProcessA takes a writable command line, so the text is copied into a buffer with its
    // own terminator.
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION echo = {};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &echo));
    MSG ready;
    ASSERT_TRUE(WaitForPostedMessage(self, kEchoReady, 10000, &ready));
    // The echo program sends its window handle in lParam.
    HWND view = reinterpret_cast<HWND>(ready.lParam);
    HWND tolvo = StartTolvo(view);
    ASSERT_NE(tolvo, nullptr);
    DWORD processId = 0;
    GetWindowThreadProcessId(tolvo, &processId);
    // Opened while the view still lives, because afterwards Tolvo may end before its process could
    // be opened.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
    ASSERT_NE(process, nullptr);
    // Ending the process by force means that its window gets no chance to send a detach.
    TerminateProcess(echo.hProcess, 9);
    EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    // Has no effect after a successful wait; after a failed one it keeps Tolvo from outliving the
    // test.
    TerminateProcess(process, 1);
    CloseHandle(process);
    CloseHandle(echo.hProcess);
    CloseHandle(echo.hThread);
    DestroyWindow(self);
}

TEST(TolvoStart, EndsAtOnceWithoutAView) {
    // The test counts on 4660 not being the handle of a window.
    std::string command = "\"" + RunningProgramFolder() + "Tolvo.exe\" 4660 launch";
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 1u);
    // Searches for the name a view with that number would give, to show that no window was left
    // behind.
    EXPECT_EQ(FindWindowA("TolvoClass", "Tolvo4660"), nullptr);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
}

}  // namespace
