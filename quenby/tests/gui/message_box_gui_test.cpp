// Message boxes in the interface language: the buttons read in Japanese or
// English whatever the system's language, and the out-of-memory message.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "outside/toolbelt/toolbelt.h"
#include "quenby/shell/startup_values.h"
#include "quenby/shell/ui_services.h"
#include "quenby/tests/gui/gui_harness.h"

namespace {

// Shows a box on a thread of its own, as the program's UI thread would, and
// finds it from the test's thread.
class OpenBox {
  public:
    explicit OpenBox(std::function<int()> show) : thread_([this, show] { answer_ = show(); }) {}
    ~OpenBox() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    HWND Find(const char* caption) {
        HWND box = nullptr;
        gui::WaitUntil([&] {
            box = FindWindowW(L"#32770", nullptr);
            return box && gui::TextOf(box) == caption && IsWindowVisible(box);
        });
        return box && gui::TextOf(box) == caption ? box : nullptr;
    }
    int Answer() {
        thread_.join();
        return answer_;
    }

  private:
    std::atomic<int> answer_{-1};
    std::thread thread_;
};

std::string ButtonText(HWND box, int id) {
    return gui::TextOf(GetDlgItem(box, id));
}

TEST(VexMsgBox, JapaneseButtonsAndTheAnswerOfTheChosenOne) {
    QUENBY_REQUIRE_DISPLAY();
    OpenBox open([] { return VexMsgBox(nullptr, "削除しますか？", "Quenby 確認", MB_YESNOCANCEL, 1); });
    HWND box = open.Find("Quenby 確認");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("はい(&Y)", ButtonText(box, IDYES));
    EXPECT_EQ("いいえ(&N)", ButtonText(box, IDNO));
    EXPECT_EQ("キャンセル", ButtonText(box, IDCANCEL));
    EXPECT_NE(nullptr, gui::FindDescendant(box, "Static", "削除しますか？"));
    gui::SaveScreenshot(box, "japanese");
    PostMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
    EXPECT_EQ(IDNO, open.Answer());
}

TEST(VexMsgBox, EnglishButtonsAnswerARealClick) {
    QUENBY_REQUIRE_DISPLAY();
    OpenBox open([] { return VexMsgBox(nullptr, "Delete the file?", "Quenby check", MB_YESNO, 0); });
    HWND box = open.Find("Quenby check");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("&Yes", ButtonText(box, IDYES));
    EXPECT_EQ("&No", ButtonText(box, IDNO));
    gui::SaveScreenshot(box, "english");
    HWND yes = GetDlgItem(box, IDYES);
    RECT rect = gui::ScreenRectOf(yes);
    ASSERT_TRUE(gui::ClickAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
    EXPECT_EQ(IDYES, open.Answer());
}

TEST(CheckMemory, ANonZeroValuePassesSilentlyAndZeroShowsTheMessage) {
    QUENBY_REQUIRE_DISPLAY();
    EXPECT_EQ(1, CheckMemory(1));
    for (int japanese = 0; japanese <= 1; japanese++) {
        StartupValues values = {};
        values.japanese = japanese;
        SetStartupValues(values);
        OpenBox open([] { return CheckMemory(0); });
        const char* caption = japanese ? "Quenby 起動エラー" : "Quenby : Execute Error";
        HWND box = open.Find(caption);
        ASSERT_NE(nullptr, box) << caption;
        const char* text =
            japanese ? "メモリーが確保できないので、起動できません。" : "Could not execute due to insufficient memory.";
        EXPECT_NE(nullptr, gui::FindDescendant(box, "Static", text)) << text;
        EXPECT_EQ("OK", ButtonText(box, IDOK));
        gui::SaveScreenshot(box, japanese ? "japanese" : "english");
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(0, open.Answer());
    }
    SetStartupValues(StartupValues{});
}

}  // namespace
