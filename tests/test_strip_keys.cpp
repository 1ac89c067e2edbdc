// The strip from the keyboard and the wheel, on a form on the headless screen: keys while it
// has the focus, the window-wide tab shortcuts from another control, scrolling the selection
// into view and the wheel in psScroll, with the events the spy records and their order.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "Spy.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/StdCtrls.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using TLog = std::vector<std::string>;

// A form holding the demo strip (tab order 0) and a check box (tab order 1).
class StripKeys : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Form = new TForm(Application);
        Form->SetClientSize(492, 80);
        Strip = AddDemoStrip(Form);
        Strip->SetTabOrder(0);
        Box = new TCheckBox(Form);
        Box->SetParent(Form);
        Box->SetBounds(5, 50, 100, 17);
        Box->SetTabOrder(1);
        Form->Show();
        Application->ProcessMessages();
        Spy.Attach(*Strip);
    }
    void TearDown() override { delete Form; }

    // Presses each key in turn and answers the spy's log.
    TLog Keys(std::initializer_list<std::pair<WORD, uint8_t>> Presses) {
        Spy.Log.clear();
        for (auto [Key, Mods] : Presses)
            Screen->PressKey(Key, Mods);
        Application->ProcessMessages();
        return Spy.Log;
    }
    void ScrollStyle() {
        // 200-pixel tabs: two fit beside the add button.
        Strip->SetPaintStyle(psScroll);
        Strip->SetMaxTabWidth(200);
        ASSERT_EQ(Strip->State().FFirstTab, 0);
        ASSERT_EQ(Strip->State().FEndTab, 2);
    }
    void Wheel(double DX, double DY, int X = 300) {
        TPoint P = Strip->ClientToScreen({X, 10});
        Screen->MovePointer(P.X, P.Y);
        Screen->Wheel(DX, DY);
        Application->ProcessMessages();
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TProbeTabs* Strip = nullptr;
    TCheckBox* Box = nullptr;
    TEventSpy Spy;
};

TEST_F(StripKeys, KeysSelectAndCloseTabsWhileTheStripHasTheFocus) {
    ASSERT_TRUE(Strip->Focused());
    const std::string Four = " of 4, first 0 end 4]";
    struct {
        const char* Name;
        std::initializer_list<std::pair<WORD, uint8_t>> Presses;
        TLog Expected;
    } Rows[] = {
        {"Right selects the next tab", {{VK_RIGHT, 0}}, {"TabChange [selected 2" + Four}},
        {"Left the previous one", {{VK_LEFT, 0}}, {"TabChange [selected 1" + Four}},
        {"Left on the first tab does not wrap", {{VK_LEFT, 0}}, {}},
        {"End selects the last tab", {{VK_END, 0}}, {"TabChange [selected 4" + Four}},
        {"Right on the last tab does not wrap", {{VK_RIGHT, 0}}, {}},
        {"Home selects the first tab", {{VK_HOME, 0}}, {"TabChange [selected 1" + Four}},
        {"Shift+Right is not the strip's", {{VK_RIGHT, kmShift}}, {}},
        {"Delete without close buttons does nothing", {{VK_DELETE, 0}}, {}},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(Keys(R.Presses), R.Expected);
    }
    Strip->SetShowCloseButtons(true);
    Keys({{VK_END, 0}});
    // As for the close button: OnDeleteTab, then OnTabChange before the tab goes.
    EXPECT_EQ(Keys({{VK_DELETE, 0}}), (TLog{"DeleteTab 4 [selected 4 of 4, first 0 end 4]",
                                            "TabChange [selected 3 of 4, first 0 end 4]"}));
    EXPECT_EQ(Strip->Tabs()->Count(), 3);
}

TEST_F(StripKeys, BrowserShortcutsWorkFromAnywhereInTheWindow) {
    Box->SetFocus();
    const std::string Four = " of 4, first 0 end 4]";
    struct {
        const char* Name;
        WORD Key;
        uint8_t Mods;
        int Selected;
    } Rows[] = {
        {"Ctrl+Tab: next", VK_TAB, kmCtrl, 2},
        {"Ctrl+PgDn: next", VK_NEXT, kmCtrl, 3},
        {"Ctrl+9: the last", '9', kmCtrl, 4},
        {"Ctrl+Tab wraps to the first", VK_TAB, kmCtrl, 1},
        {"Ctrl+Shift+Tab wraps to the last", VK_TAB, kmCtrl | kmShift, 4},
        {"Ctrl+PgUp: previous", VK_PRIOR, kmCtrl, 3},
        {"Ctrl+2: the second", '2', kmCtrl, 2},
        {"Ctrl+5 names no tab", '5', kmCtrl, 2},
        {"Ctrl+Alt+1 is not a tab shortcut", '1', kmCtrl | kmAlt, 2},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Keys({{R.Key, R.Mods}});
        EXPECT_EQ(Strip->SelectedTab(), R.Selected);
        EXPECT_EQ(Form->ActiveControl(), Box) << "the focus stays where it was";
    }
    // A host may turn them off: Ctrl+Tab then reaches the focused control and the form,
    // which leave it alone.
    Strip->SetTabShortcuts(false);
    EXPECT_EQ(Keys({{VK_TAB, kmCtrl}, {'1', kmCtrl}}), TLog{});
    EXPECT_EQ(Form->ActiveControl(), Box);
}

TEST_F(StripKeys, AKeyboardSelectionOutsideTheRunScrollsItIntoView) {
    ScrollStyle();
    struct {
        const char* Name;
        WORD Key;
        uint8_t Mods;
        TLog Expected;
    } Rows[] = {
        {"Right within the run", VK_RIGHT, 0, {"TabChange [selected 2 of 4, first 0 end 2]"}},
        {"Right past it moves it by one tab",
         VK_RIGHT,
         0,
         {"TabChange [selected 3 of 4, first 1 end 3]"}},
        {"End", VK_END, 0, {"TabChange [selected 4 of 4, first 2 end 4]"}},
        {"Home", VK_HOME, 0, {"TabChange [selected 1 of 4, first 0 end 2]"}},
        {"Ctrl+Shift+Tab wraps to the last",
         VK_TAB,
         kmCtrl | kmShift,
         {"TabChange [selected 4 of 4, first 2 end 4]"}},
        {"Left within the run", VK_LEFT, 0, {"TabChange [selected 3 of 4, first 2 end 4]"}},
        {"Left before it", VK_LEFT, 0, {"TabChange [selected 2 of 4, first 1 end 3]"}},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(Keys({{R.Key, R.Mods}}), R.Expected);
    }
}

TEST_F(StripKeys, TheWheelScrollsAScrollStripByOneTabANotch) {
    ScrollStyle();
    Strip->AddTabs(2); // six tabs; the last run starts at tab 4
    struct {
        const char* Name;
        double DX, DY;
        int First;
    } Rows[] = {
        {"a notch toward the user", 0, -1, 1},
        {"a notch to the right", 1, 0, 2},
        {"a notch away", 0, 1, 1},
        {"a notch to the left", -1, 0, 0},
        {"a notch away at the start", 0, 1, 0},
        {"half a notch", 0, -0.5, 0},
        {"the other half", 0, -0.5, 1},
        {"ten notches stop at the last full run", 0, -10, 4},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Wheel(R.DX, R.DY);
        EXPECT_EQ(Strip->State().FFirstTab, R.First);
    }
    EXPECT_EQ(Strip->SelectedTab(), 1) << "the wheel never selects";
    EXPECT_TRUE(Spy.Log.empty());
    // The hover follows the tabs that moved under the pointer.
    Wheel(0, 1, 100);
    EXPECT_EQ(Strip->State().FHotTab, 3);
}

TEST_F(StripKeys, TheWheelLeavesAStretchStripAlone) {
    Strip->Invalidations = 0;
    Wheel(0, -3);
    Wheel(2, 0);
    EXPECT_EQ(Strip->State().FFirstTab, 0);
    EXPECT_EQ(Strip->State().FEndTab, 4);
    EXPECT_TRUE(Spy.Log.empty());
}

TEST_F(StripKeys, TheFocusRectangleSitsInsideTheSelectedTabOnceCuesShow) {
    auto Probe = [&](int X, int Y) {
        return static_cast<THeadlessWindow*>(Form->Window())->Pixel(X, Y);
    };
    // The selected first tab spans x 0 to 120 and rows 0 to 24: the frame runs from (4, 3)
    // to (115, 21), a dot wherever the distance from its corner is even.
    const uint32_t Plain = Probe(4, 3), Gap = Probe(5, 3), Corner = Probe(4, 21),
                   Right = Probe(115, 4);
    ASSERT_TRUE(Strip->Focused());
    EXPECT_NE(Plain, 0x000000u);
    Keys({{VK_MENU, 0}});
    EXPECT_EQ(Probe(4, 3), 0x000000u);
    EXPECT_EQ(Probe(5, 3), Gap);
    EXPECT_EQ(Probe(4, 21), 0x000000u) << "the bottom-left dot, was " << Corner;
    EXPECT_EQ(Probe(115, 4), 0x000000u) << "a dot on the right edge, was " << Right;
    Keys({{VK_RIGHT, 0}});
    EXPECT_NE(Probe(4, 3), 0x000000u) << "the frame follows the selection";
    EXPECT_EQ(Probe(115 + 4, 3), 0x000000u) << "to the second tab, from x 115";
    Box->SetFocus();
    Application->ProcessMessages();
    for (int X = 110; X < 240; ++X)
        ASSERT_NE(Probe(X, 3), 0x000000u) << "no frame without the focus, x " << X;
}

} // namespace
