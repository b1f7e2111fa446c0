/*
 * Checks that PumpMessages delivers all the messages waiting for a window but does not use up a
 * quit request.
 */
#include "quenby/commands/message_pump.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

int gPumped = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        gPumped++;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(PumpMessages, HandlesWhatIsWaitingAndLeavesTheQuitForTheMainLoop) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.lpszClassName = L"QuenbyPumpTest";
    RegisterClassW(&windowClass);
    // A message-only window is never shown, yet it receives posted messages like any other.
    HWND window = CreateWindowExW(0, L"QuenbyPumpTest", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    gPumped = 0;
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    PumpMessages();
    EXPECT_EQ(2, gPumped);

    PostQuitMessage(7);
    PumpMessages();
    MSG message;
    // The quit must still be waiting with its exit code 7 in wParam; if the pump swallowed it, the
    // main loop would never end.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), message.message);
    EXPECT_EQ(7u, message.wParam);
    DestroyWindow(window);
}

}  // namespace
