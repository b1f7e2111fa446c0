// Message boxes in the interface language: the buttons read in Japanese or
// English whatever the system's language, and the out-of-memory message.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "outside/toolbelt/toolbelt.h"
#include "quenby/shell/startup_values.h"
#include "quenby/shell/ui_services.h"
#include "quenby/tests/gui/gui_harness.h"

namespace {

// Shows a box on a thread of its own, as the program's UI thread would, and
// finds it from the test's thread.
class OpenBox {
  public:
    // The thread starts in the initializer and keeps a pointer to this object, so an OpenBox must
    // stay where it was built until the join. The box blocks that thread until it is answered,
    // which leaves the test's thread free to look for it.
    explicit OpenBox(std::function<int()> show) : thread_([this, show] { answer_ = show(); }) {}
    // Covers a test that leaves early on a failed ASSERT, before Answer has joined. Destroying a
    // thread that is still joinable would end the whole test process.
    ~OpenBox() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // "#32770" is the window class Windows gives to dialogs, message boxes included, so the class
    // alone does not identify the box and the caption must match too. Visibility is awaited
    // because the box exists shortly before it is shown.
    HWND Find(const char* caption) {
        HWND box = nullptr;
        gui::WaitUntil([&] {
            box = FindWindowW(L"#32770", nullptr);
            return box && gui::TextOf(box) == caption && IsWindowVisible(box);
        });
        // The wait may have timed out with some other dialog in box, so the caption is compared
        // again and a stranger is turned into null.
        return box && gui::TextOf(box) == caption ? box : nullptr;
    }
    // The join comes first, so answer_ is read after show has returned. Call it once: a second
    // join on the same thread throws.
    int Answer() {
        thread_.join();
        return answer_;
    }

  private:
    // Declared before thread_ because members are built in this order: the -1 must be in place
    // before the new thread can store its result.
    std::atomic<int> answer_{-1};
    std::thread thread_;
};

std::string ButtonText(HWND box, int id) {
    return gui::TextOf(GetDlgItem(box, id));
}

// The text is compared with the raw caption, so the & that marks the access key belongs to it, as
// in "&Yes".
struct ButtonLabel {
    int id;
    const char* text;
};

// A box in one interface language, the texts its buttons must read and the
// button the user takes, with a posted click or a real one.
struct BoxCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* text;
    const char* caption;
    UINT style;
    int japanese;
    std::vector<ButtonLabel> buttons;
    // Serves both as the control to click and as the expected answer, since a message box returns
    // the id of the button pressed.
    int chosen;
    bool realClick;
};

// Named by the case in the test list.
void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

class VexMsgBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(VexMsgBoxTest, ButtonsReadInTheLanguageAndTheChosenOneIsAnswered) {
    QUENBY_REQUIRE_DISPLAY();
    const BoxCase& c = GetParam();
    OpenBox open([&c] { return VexMsgBox(nullptr, c.text, c.caption, c.style, c.japanese); });
    HWND box = open.Find(c.caption);
    ASSERT_NE(nullptr, box);
    // Mismatches are recorded without leaving the test, so the box still gets its click and its
    // thread can end.
    for (const ButtonLabel& button : c.buttons) {
        EXPECT_EQ(button.text, ButtonText(box, button.id)) << button.id;
    }
    EXPECT_NE(nullptr, gui::FindDescendant(box, "Static", c.text));
    gui::SaveScreenshot(box, c.japanese ? "japanese" : "english");
    HWND chosen = GetDlgItem(box, c.chosen);
    if (c.realClick) {
        RECT rect = gui::ScreenRectOf(chosen);
        ASSERT_TRUE(gui::ClickAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
    } else {
        // Posted, not sent, so the test does not wait inside the box's own message handling.
        PostMessageW(chosen, BM_CLICK, 0, 0);
    }
    EXPECT_EQ(c.chosen, open.Answer());
}

INSTANTIATE_TEST_SUITE_P(
    Languages,
    VexMsgBoxTest,
    ::testing::Values(BoxCase{"Japanese",
                              "削除しますか？",
                              "Quenby 確認",
                              MB_YESNOCANCEL,
                              1,
                              {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}},
                              IDNO,
                              false},
                      BoxCase{"EnglishWithARealClick",
                              "Delete the file?",
                              "Quenby check",
                              MB_YESNO,
                              0,
                              {{IDYES, "&Yes"}, {IDNO, "&No"}},
                              IDYES,
                              true}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// The out-of-memory message in each interface language.
struct MemoryCase {
    int japanese;
    const char* caption;
    const char* text;
};

TEST(CheckMemory, ANonZeroValuePassesSilentlyAndZeroShowsTheMessage) {
    QUENBY_REQUIRE_DISPLAY();
    // Called directly on the test's thread: a box shown here would block the test, so returning at
    // all is part of the check.
    EXPECT_EQ(1, CheckMemory(1));
    const MemoryCase cases[] = {
        {0, "Quenby : Execute Error", "Could not execute due to insufficient memory."},
        {1, "Quenby 起動エラー", "メモリーが確保できないので、起動できません。"},
    };
    for (const MemoryCase& c : cases) {
        // CheckMemory takes no language, so it is set in the shared startup values before the
        // box's thread starts.
        StartupValues values = {};
        values.japanese = c.japanese;
        SetStartupValues(values);
        OpenBox open([] { return CheckMemory(0); });
        HWND box = open.Find(c.caption);
        ASSERT_NE(nullptr, box) << c.caption;
        EXPECT_NE(nullptr, gui::FindDescendant(box, "Static", c.text)) << c.text;
        EXPECT_EQ("OK", ButtonText(box, IDOK));
        gui::SaveScreenshot(box, c.japanese ? "japanese" : "english");
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(0, open.Answer());
    }
    // The startup values outlive the test, so the last case's Japanese setting is replaced by the
    // defaults for whatever runs next.
    SetStartupValues(StartupValues{});
}

// Why the program cannot start, in each interface language.
TEST(ShowStartupFailure, EachReasonIsSaidInTheInterfaceLanguage) {
    QUENBY_REQUIRE_DISPLAY();
    // The caption depends on the language alone, so it is the text that tells one reason from
    // another.
    const struct {
        StartupFailure failure;
        int japanese;
        const char* caption;
        const char* text;
    } cases[] = {
        {kStartupRasterLibraryFailed, 0, "Quenby : Execute Error",
         "Could not start: the picture library could not be initialised."},
        {kStartupRasterLibraryFailed, 1, "Quenby 起動エラー", "画像ライブラリを初期化できないので、起動できません。"},
        {kStartupFewColours, 0, "Quenby : Execute Error", "Could not start: the screen must show 256 colours or more."},
        {kStartupFewColours, 1, "Quenby 起動エラー", "画面の色数が256色未満なので、起動できません。"},
        {kStartupNoMainWindow, 0, "Quenby : Execute Error", "Could not start: the main window could not be made."},
        {kStartupNoMainWindow, 1, "Quenby 起動エラー", "メインウィンドウを作成できないので、起動できません。"},
    };
    for (const auto& c : cases) {
        StartupValues values = {};
        values.japanese = c.japanese;
        SetStartupValues(values);
        StartupFailure failure = c.failure;
        // The 1 shows that ShowStartupFailure returned, as answer_ holds -1 until then.
        OpenBox open([failure] {
            ShowStartupFailure(failure);
            return 1;
        });
        HWND box = open.Find(c.caption);
        ASSERT_NE(nullptr, box) << c.text;
        EXPECT_NE(nullptr, gui::FindDescendant(box, "Static", c.text)) << c.text;
        // The number is shared by both languages of a reason, so the suffix keeps their pictures
        // apart.
        gui::SaveScreenshot(box,
                            "reason-" + std::to_string(static_cast<int>(c.failure)) + (c.japanese ? "-ja" : "-en"));
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        EXPECT_EQ(1, open.Answer());
    }
    SetStartupValues(StartupValues{});
}

}  // namespace
