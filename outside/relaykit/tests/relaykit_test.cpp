/*
 * Runs the relay with real windows, both within this process and against the separate
 * relaykit_echo program. The fixture gives each test a message-only window, and StartEcho adds the
 * second process for the tests that need it. RoundTrip posts a request, waits for the echo's
 * answer and unpacks it, so one call exercises both directions. The remaining tests call the
 * translating side directly with parameters that must be refused.
 */
#include "outside/relaykit/relaykit.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "outside/bitmill/bitmill.h"
#include "outside/relaykit/tests/relay_echo_messages.h"
#include "testsupport/posted_messages.h"

namespace {

class RelayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "RelayTestClass";
        // The result is not checked: the class stays registered after the first test, so later
        // registrations fail while the window can still be created from it.
        RegisterClassA(&windowClass);
        window_ =
            CreateWindowA("RelayTestClass", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(VexVMPrologue(window_), 1);
    }
    void TearDown() override {
        // Only tests that called StartEcho have a process to end.
        if (echoProcess_.hProcess) {
            PostMessageA(echo_, kEchoQuit, 0, 0);
            // The wait is bounded, so an echo that does not react to the quit message is ended by
            // force and cannot hang the run.
            if (WaitForSingleObject(echoProcess_.hProcess, 5000) != WAIT_OBJECT_0)
                TerminateProcess(echoProcess_.hProcess, 1);
            CloseHandle(echoProcess_.hProcess);
            CloseHandle(echoProcess_.hThread);
        }
        VexVMEpilogue(window_);
        DestroyWindow(window_);
    }

    // Must run before RoundTrip, which needs echo_. The window travels as a decimal number on the
    // command line, the form the echo parses, and the echo answers with its own window in lParam.
    void StartEcho() {
        std::string command = "\"" + RunningProgramFolder() + "relaykit_echo.exe\" " +
                              std::to_string(reinterpret_cast<uintptr_t>(window_));
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        // CreateProcessA takes a writable, zero-terminated line, hence the copy into a vector.
        std::vector<char> line(command.begin(), command.end());
        line.push_back(0);
        ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &echoProcess_));
        MSG ready;
        ASSERT_TRUE(WaitForPostedMessage(window_, kEchoReady, 20000, &ready));
        echo_ = reinterpret_cast<HWND>(ready.lParam);
        ASSERT_TRUE(IsWindow(echo_));
    }

    // Sends bytes to the echo and answers what came back.
    std::string RoundTrip(const std::string& bytes, WPARAM wParam, LPARAM lParam) {
        EXPECT_EQ(VexVMPostMessage(window_, echo_, kEchoRequest, wParam, lParam, bytes.data(),
                                   static_cast<DWORD>(bytes.size())),
                  1);
        MSG answer;
        // A missing answer is recorded as a failure and an empty string returned, since an ASSERT
        // cannot be used in a function that returns a value.
        if (!WaitForPostedMessage(window_, kEchoAnswer, 20000, &answer)) {
            ADD_FAILURE() << "no answer";
            return std::string();
        }
        VexVMRecord* record = nullptr;
        EXPECT_EQ(VexVMTranslateMessage(window_, kEchoAnswer, answer.wParam, answer.lParam, &record), 1);
        if (!record)
            return std::string();
        EXPECT_EQ(record->from, echo_);
        EXPECT_EQ(record->wParam, wParam);
        EXPECT_EQ(record->lParam, lParam);
        std::string received(static_cast<const char*>(record->data), record->length);
        if (record->length == 0) {
            EXPECT_EQ(record->data, nullptr);
        }
        RasFree(record);
        return received;
    }

    HWND window_ = nullptr;
    HWND echo_ = nullptr;
    PROCESS_INFORMATION echoProcess_ = {};
};

TEST_F(RelayTest, BlocksCrossTwoProcessesIntact) {
    StartEcho();
    EXPECT_EQ(RoundTrip("abc\0e", 7, 9), std::string("abc\0e"));

    // One mebibyte of generated bytes spans many pages and includes zero bytes, so data cut at a
    // page or at a zero would be noticed.
    std::string large(1 << 20, '\0');
    unsigned seed = 12345;
    for (char& byte : large) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    // Comparing to a bool keeps a failure from printing both large strings.
    EXPECT_EQ(RoundTrip(large, 0, 0) == large, true);

    EXPECT_EQ(RoundTrip(std::string(), 1, 2), std::string());
}

TEST_F(RelayTest, ManyMessagesArriveInOrder) {
    StartEcho();
    // All fifty requests are posted before any answer is read, so many mappings can be outstanding
    // at once. The index travels in wParam as well as in the data, which ties each answer to its
    // place.
    for (int i = 0; i < 50; ++i) {
        std::string bytes = "block " + std::to_string(i);
        ASSERT_EQ(VexVMPostMessage(window_, echo_, kEchoRequest, i, 0, bytes.data(), bytes.size()), 1);
    }
    for (int i = 0; i < 50; ++i) {
        MSG answer;
        ASSERT_TRUE(WaitForPostedMessage(window_, kEchoAnswer, 20000, &answer));
        VexVMRecord* record = nullptr;
        ASSERT_EQ(VexVMTranslateMessage(window_, kEchoAnswer, answer.wParam, answer.lParam, &record), 1);
        EXPECT_EQ(record->wParam, static_cast<WPARAM>(i));
        EXPECT_EQ(std::string(static_cast<const char*>(record->data), record->length), "block " + std::to_string(i));
        RasFree(record);
    }
}

TEST_F(RelayTest, PlainMessagesAreRefused) {
    // Starts as a non-null value to prove that a refusal resets it.
    VexVMRecord* record = reinterpret_cast<VexVMRecord*>(1);
    EXPECT_EQ(VexVMTranslateMessage(window_, kEchoAnswer, 0, 0, &record), 0);
    EXPECT_EQ(record, nullptr);
    // A real handle of this process that was not relayed.
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // The lParam is not the tag of this handle, so the call must return before mapping it.
    EXPECT_EQ(VexVMTranslateMessage(window_, kEchoAnswer, reinterpret_cast<WPARAM>(event), 12345, &record), 0);
    EXPECT_EQ(VexVMTranslateMessage(window_, kEchoAnswer, 12, reinterpret_cast<LPARAM>(window_), &record), 0);
    EXPECT_EQ(record, nullptr);
    CloseHandle(event);
    // With nowhere to put a record, the call answers 0 at once.
    EXPECT_EQ(VexVMTranslateMessage(window_, kEchoAnswer, 0, 0, nullptr), 0);
}

TEST_F(RelayTest, RelayedMessageIsUnpackedOnceAndOnlyAsItself) {
    const char bytes[] = "xyz";
    ASSERT_EQ(VexVMPostMessage(window_, window_, kEchoAnswer, 0, 0, bytes, 3), 1);
    MSG posted;
    ASSERT_TRUE(WaitForPostedMessage(window_, kEchoAnswer, 5000, &posted));
    VexVMRecord* record = nullptr;
    // Another message number or window is not this message.
    EXPECT_EQ(VexVMTranslateMessage(window_, kEchoAnswer + 1, posted.wParam, posted.lParam, &record), 0);
    EXPECT_EQ(record, nullptr);
    // Even the right window and number fail now, because the refusal above already released the
    // mapping. A fresh message is therefore posted for the accepted case.
    EXPECT_EQ(VexVMTranslateMessage(window_, kEchoAnswer, posted.wParam, posted.lParam, &record), 0);

    ASSERT_EQ(VexVMPostMessage(window_, window_, kEchoAnswer, 0, 0, bytes, 3), 1);
    ASSERT_TRUE(WaitForPostedMessage(window_, kEchoAnswer, 5000, &posted));
    ASSERT_EQ(VexVMTranslateMessage(window_, kEchoAnswer, posted.wParam, posted.lParam, &record), 1);
    EXPECT_EQ(std::string(static_cast<const char*>(record->data), record->length), "xyz");
    RasFree(record);
    record = nullptr;
    // The accepted call closed the handle, so the same parameters no longer lead to a mapping.
    EXPECT_EQ(VexVMTranslateMessage(window_, kEchoAnswer, posted.wParam, posted.lParam, &record), 0);
}

TEST_F(RelayTest, PostingToNoWindowFails) {
    EXPECT_EQ(VexVMPostMessage(window_, nullptr, kEchoAnswer, 0, 0, "a", 1), 0);
    EXPECT_EQ(VexVMPostMessage(window_, reinterpret_cast<HWND>(0x7FFF0), kEchoAnswer, 0, 0, "a", 1), 0);
    // The window is valid here; the refusal comes from a length of 4 without data.
    EXPECT_EQ(VexVMPostMessage(window_, window_, kEchoAnswer, 0, 0, nullptr, 4), 0);
}

}  // namespace
