// Disabled and hidden tabs on the demo strip (tabs at 0, 115, 230 and 345, 120 wide, the first
// one selected) on a form on the headless screen: the room hidden tabs leave, presses, keys and
// the shortcuts passing over the tabs the user may not select, where the selection goes when
// its tab stops being selectable or is deleted, the inert close button, the tab list, screen
// readers, the dimmed caption's pixels, and the room a tab keeps for a program's widgets.
#include "FormStrip.h"
#include "TabGeometry.h"

#include <nimbtabs/platform/Menus.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using Ints = std::vector<int>;

class TabAvailability : public TFormStrip {
  protected:
    // Marks each tab from Flags: '.' plain, 'd' disabled, 'h' hidden.
    void Mark(const std::string& Flags) {
        for (int I = 0; I < int(Flags.size()); ++I) {
            Strip->Tabs()->GetItem(I)->SetEnabled(Flags[I] != 'd');
            Strip->Tabs()->GetItem(I)->SetVisible(Flags[I] != 'h');
        }
        Application->ProcessMessages();
    }
    TTNimbItem* Tab(int I) const { return Strip->Tabs()->GetItem(I); }
    uint32_t Pixel(int X, int Y) {
        Application->PaintDirtyForms();
        return static_cast<THeadlessWindow*>(Form->Window())->Pixel(X, Y) & 0xFFFFFF;
    }
    // The darkest channel sum over the caption rows of columns Left to Right.
    int Darkest(int Left, int Right) {
        int Min = 3 * 255;
        for (int X = Left; X < Right; ++X)
            for (int Y = 6; Y < 20; ++Y) {
                const uint32_t P = Pixel(X, Y);
                Min = std::min<int>(Min, int(P & 0xFF) + int((P >> 8) & 0xFF) + int(P >> 16));
            }
        return Min;
    }
};

TEST(TabAvailabilityOption, EveryTabIsEnabledAndShownByDefault) {
    auto S = MakeDemoStrip();
    for (int I = 0; I < S->Tabs()->Count(); ++I) {
        EXPECT_TRUE(S->Tabs()->GetItem(I)->Enabled());
        EXPECT_TRUE(S->Tabs()->GetItem(I)->Visible());
        EXPECT_EQ(S->Tabs()->GetItem(I)->ReservedWidth(false), 0);
        EXPECT_EQ(S->Tabs()->GetItem(I)->ReservedWidth(true), 0);
        EXPECT_TRUE(S->Tabs()->GetItem(I)->Closable());
    }
}

struct RoomRow {
    const char* Name;
    EPaintStyle Style;
    const char* Flags;
    Ints Lefts, Widths;
};

void PrintTo(const RoomRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class HiddenTabsRoom : public testing::TestWithParam<RoomRow> {};

// The shown tabs stand as if the hidden ones were not there; a hidden tab is not placed.
TEST_P(HiddenTabsRoom, ShownTabsCloseUp) {
    const RoomRow& R = GetParam();
    auto S = MakeDemoStrip();
    S->SetPaintStyle(R.Style);
    if (R.Style == psScroll)
        S->SetMaxTabWidth(200);
    for (int I = 0; R.Flags[I]; ++I)
        S->Tabs()->GetItem(I)->SetVisible(R.Flags[I] != 'h');
    EXPECT_EQ(S->Lefts(), R.Lefts);
    EXPECT_EQ(S->Widths(), R.Widths);
    // The add button follows the last tab shown, AddButtonX after it.
    int Last = -1;
    for (int I = 0; R.Flags[I]; ++I)
        if (R.Flags[I] != 'h' && S->TabLeft(I) >= 0)
            Last = I;
    const int AddX = S->State().FAddButtonX;
    EXPECT_EQ(S->State().AddButtonLeft(),
              Last < 0 ? AddX : S->TabLeft(Last) + S->TabWidth(Last) + AddX);
}

INSTANTIATE_TEST_SUITE_P(
    DemoStrip, HiddenTabsRoom,
    testing::Values(
        RoomRow{"StretchSecondHidden", psStretch, ".h..", {0, -1, 115, 230}, {120, 0, 120, 120}},
        RoomRow{"StretchLastHidden", psStretch, "...h", {0, 115, 230, -1}, {120, 120, 120, 0}},
        RoomRow{"StretchAllHidden", psStretch, "hhhh", {-1, -1, -1, -1}, {0, 0, 0, 0}},
        RoomRow{"ScrollHiddenTabLeavesRoomForTheNext",
                psScroll,
                ".h..",
                {0, -1, 195, -1},
                {200, 0, 200, 200}},
        RoomRow{"ScrollTwoHidden", psScroll, "h.h.", {-1, 0, -1, 195}, {0, 200, 0, 200}}));

// A press on a disabled tab neither selects it nor lights it; the next tab still answers.
TEST_F(TabAvailability, APressOnADisabledTabSelectsNothing) {
    Mark(".d..");
    Spy.Log.clear();
    MoveTo(200, 10);
    EXPECT_EQ(Strip->State().FHotTab, -1);
    Click(200, 10);
    EXPECT_EQ(Strip->SelectedTab(), 1);
    EXPECT_TRUE(Spy.Log.empty());
    Click(300, 10);
    EXPECT_EQ(Strip->SelectedTab(), 3);
}

// A disabled tab is not lifted by a drag: the press does not reach it.
TEST_F(TabAvailability, ADisabledTabIsNotDragged) {
    Strip->SetAllowReorder(true);
    Mark(".d..");
    const TTNimbItem* Second = Tab(1);
    MoveTo(170, 10);
    Screen->Press(TPointerButton::Left);
    Application->ProcessMessages();
    MoveTo(320, 10);
    EXPECT_FALSE(Strip->Dragging());
    Screen->Release(TPointerButton::Left);
    Application->ProcessMessages();
    EXPECT_EQ(Tab(1), Second);
    // An enabled tab is lifted by the same drag.
    MoveTo(290, 10);
    Screen->Press(TPointerButton::Left);
    Application->ProcessMessages();
    MoveTo(60, 10);
    EXPECT_TRUE(Strip->Dragging());
    Screen->Release(TPointerButton::Left);
    Application->ProcessMessages();
}

struct KeyRow {
    const char* Name;
    const char* Flags;
    int Selected; // 1-based, before the key
    WORD Key;
    uint8_t Mods;
    int After;
};

void PrintTo(const KeyRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class KeysPassOver : public TabAvailability, public testing::WithParamInterface<KeyRow> {};

TEST_P(KeysPassOver, TabsTheUserMayNotSelect) {
    const KeyRow& R = GetParam();
    Strip->SetSelectedTab(R.Selected);
    Mark(R.Flags);
    ASSERT_EQ(Strip->SelectedTab(), R.Selected);
    Key(R.Key, R.Mods);
    EXPECT_EQ(Strip->SelectedTab(), R.After);
}

INSTANTIATE_TEST_SUITE_P(
    DemoStrip, KeysPassOver,
    testing::Values(KeyRow{"RightOverADisabledTab", ".d..", 1, VK_RIGHT, 0, 3},
                    KeyRow{"RightOverDisabledAndHidden", ".dh.", 1, VK_RIGHT, 0, 4},
                    KeyRow{"RightWithNoneAfterStays", "..dh", 2, VK_RIGHT, 0, 2},
                    KeyRow{"LeftWithNoneBeforeStays", "d...", 2, VK_LEFT, 0, 2},
                    KeyRow{"LeftOverAHiddenTab", ".h..", 3, VK_LEFT, 0, 1},
                    KeyRow{"HomeIsTheFirstSelectable", "d...", 3, VK_HOME, 0, 2},
                    KeyRow{"EndIsTheLastSelectable", "...h", 1, VK_END, 0, 3},
                    KeyRow{"CtrlTabWrapsOverADisabledTab", "...d", 3, VK_TAB, kmCtrl, 1},
                    KeyRow{"CtrlShiftTabWrapsOverAHiddenTab", "h...", 2, VK_TAB, kmCtrl | kmShift,
                           4},
                    KeyRow{"CtrlNumberOfADisabledTabIsRefused", ".d..", 1, '2', kmCtrl, 1}));

struct MoveRow {
    const char* Name;
    int Selected;                                   // 1-based, before the steps
    std::vector<std::pair<int, std::string>> Steps; // tab (0-based) and "disable", "hide", ...
    int After;
    int Changes; // OnTabChange events
};

void PrintTo(const MoveRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class SelectionMoves : public TabAvailability, public testing::WithParamInterface<MoveRow> {};

// As QTabBar: a selected tab that stops being selectable hands the selection to the first
// selectable tab after it, else the last before it; with none the selection stays.
TEST_P(SelectionMoves, OffATabThatStopsBeingSelectable) {
    const MoveRow& R = GetParam();
    Strip->SetSelectedTab(R.Selected);
    Spy.Log.clear();
    for (const auto& [I, Step] : R.Steps) {
        if (Step == "disable" || Step == "enable")
            Tab(I)->SetEnabled(Step == "enable");
        else
            Tab(I)->SetVisible(Step == "show");
    }
    EXPECT_EQ(Strip->SelectedTab(), R.After);
    EXPECT_EQ(int(Spy.Log.size()), R.Changes);
}

INSTANTIATE_TEST_SUITE_P(
    DemoStrip, SelectionMoves,
    testing::Values(
        MoveRow{"DisablingTheSelectedSelectsTheNext", 2, {{1, "disable"}}, 3, 1},
        MoveRow{"TheOneBeforeWhenNoneFollows", 4, {{3, "disable"}}, 3, 1},
        MoveRow{"HidingTheSelectedPassesADisabledTab", 2, {{2, "disable"}, {1, "hide"}}, 4, 1},
        MoveRow{"AnotherTabChangesNothing", 1, {{2, "disable"}, {3, "hide"}}, 1, 0},
        MoveRow{"WithNoneLeftTheSelectionStays",
                1,
                {{0, "hide"}, {1, "hide"}, {2, "hide"}, {3, "hide"}},
                4,
                3},
        MoveRow{"ShowingATabWhileTheSelectedIsHiddenMovesNothing",
                1,
                {{0, "hide"}, {1, "hide"}, {2, "hide"}, {3, "hide"}, {1, "show"}},
                4,
                3},
        MoveRow{"EnablingATabWhileTheSelectedIsHidden",
                1,
                {{1, "disable"}, {0, "hide"}, {2, "hide"}, {3, "hide"}, {1, "enable"}},
                2,
                3}));

struct DeleteRow {
    const char* Name;
    bool KeepSelectedTab;
    const char* Flags;
    int Selected, Delete; // 1-based, 0-based
    int AfterOriginal;    // the original position of the tab selected after
};

void PrintTo(const DeleteRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class DeleteSkips : public TabAvailability, public testing::WithParamInterface<DeleteRow> {};

// Deleting the selected tab passes over hidden tabs; a disabled one may take the selection, as
// in QTabBar.
TEST_P(DeleteSkips, HiddenTabs) {
    const DeleteRow& R = GetParam();
    Strip->SetKeepSelectedTab(R.KeepSelectedTab);
    Strip->SetSelectedTab(R.Selected);
    Mark(R.Flags);
    const TTNimbItem* Expected = Tab(R.AfterOriginal);
    Strip->DeleteTab(R.Delete);
    ASSERT_GE(Strip->SelectedIndex(), 0);
    EXPECT_EQ(Tab(Strip->SelectedIndex()), Expected);
}

INSTANTIATE_TEST_SUITE_P(
    DemoStrip, DeleteSkips,
    testing::Values(DeleteRow{"TheNextIsHidden", false, "..h.", 2, 1, 3},
                    DeleteRow{"ADisabledNextTakesIt", false, "..d.", 2, 1, 2},
                    DeleteRow{"TheNewLastIsHidden", false, ".d.h", 3, 2, 1},
                    DeleteRow{"KeepingTheSelectedTabTheNextIsHidden", true, "..h.", 2, 1, 3},
                    DeleteRow{"KeepingTheSelectedTabTheLastIsHidden", true, "...h", 3, 2, 1}));

// A disabled tab's close button shows but closes nothing, and a middle click leaves it too.
TEST_F(TabAvailability, ADisabledTabsCloseButtonIsInert) {
    Strip->SetShowCloseButtons(true);
    Strip->SetHideCloseButton(false);
    Strip->SetCloseOnMiddleClick(true);
    Mark(".d..");
    EXPECT_TRUE(Strip->State().CloseButtonShown(1));
    Spy.Log.clear();
    Click(115 + 86, 2);
    Click(200, 10, TPointerButton::Middle);
    EXPECT_EQ(Strip->Tabs()->Count(), 4);
    EXPECT_TRUE(Spy.Log.empty());
    // The same button of an enabled tab closes it.
    Click(230 + 86, 2);
    EXPECT_EQ(Strip->Tabs()->Count(), 3);
}

// A tab that is not closable shows no close button and keeps no room for one; neither its
// button's place, a middle click nor a screen reader closes it, while the program still may.
TEST_F(TabAvailability, ATabThatIsNotClosableHasNoCloseButton) {
    Strip->SetShowCloseButtons(true);
    Strip->SetHideCloseButton(false);
    Strip->SetCloseOnMiddleClick(true);
    EXPECT_TRUE(Tab(1)->Closable());
    Tab(1)->SetClosable(false);
    EXPECT_FALSE(Strip->State().CloseButtonShown(1));
    EXPECT_EQ(Strip->Accessible()->Child(1)->ChildCount(), 0);
    Spy.Log.clear();
    Click(115 + 86, 2);
    Click(200, 10, TPointerButton::Middle);
    EXPECT_EQ(Strip->Tabs()->Count(), 4);
    // The press where the button stood selects the tab, as a press on the tab does.
    EXPECT_EQ(Strip->SelectedTab(), 2);
    for (const std::string& E : Spy.Log)
        EXPECT_NE(E.rfind("DeleteTab", 0), 0u) << E;
    EXPECT_TRUE(Strip->CloseTab(1));
    EXPECT_EQ(Strip->Tabs()->Count(), 3);
}

// The list leaves hidden tabs out and greys disabled ones; each row still names its tab.
TEST_F(TabAvailability, TheTabListLeavesHiddenTabsOut) {
    Strip->SetShowTabList(true);
    Mark(".hd.");
    Key('A', kmCtrl | kmShift);
    TPopupMenu* Menu = Strip->TabListMenu();
    ASSERT_TRUE(Menu && Menu->Showing());
    ASSERT_EQ(Menu->Count(), 3);
    EXPECT_EQ(Menu->Items(1)->Caption(), Tab(2)->Caption());
    EXPECT_FALSE(Menu->Items(1)->Enabled());
    EXPECT_TRUE(Menu->Items(2)->Enabled());
    Menu->Items(2)->Click();
    Application->ProcessMessages();
    EXPECT_EQ(Strip->SelectedTab(), 4);
}

// Screen readers hear a disabled tab as neither enabled nor selectable, and cannot select it
// or close it; a hidden tab is not visible.
TEST_F(TabAvailability, ScreenReadersCannotSelectADisabledTab) {
    Strip->SetShowCloseButtons(true);
    Mark(".dh.");
    TAccessible* List = Strip->Accessible();
    TAccessible* Disabled = List->Child(1);
    TAccessible* Hidden = List->Child(2);
    EXPECT_FALSE(Disabled->States().Contains(asEnabled));
    EXPECT_FALSE(Disabled->States().Contains(asSelectable));
    EXPECT_TRUE(Disabled->States().Contains(asVisible));
    EXPECT_FALSE(Hidden->States().Contains(asVisible));
    EXPECT_FALSE(Hidden->States().Contains(asShowing));
    EXPECT_FALSE(List->SelectChild(1));
    EXPECT_FALSE(List->SelectChild(2));
    Disabled->DoAction(0);
    ASSERT_EQ(Disabled->ChildCount(), 1);
    EXPECT_FALSE(Disabled->Child(0)->DoAction(0));
    Application->ProcessMessages();
    EXPECT_EQ(Strip->SelectedTab(), 1);
    EXPECT_EQ(Strip->Tabs()->Count(), 4);
    EXPECT_TRUE(List->SelectChild(3));
    EXPECT_EQ(Strip->SelectedTab(), 4);
}

// A disabled tab's caption is drawn dimmed: its darkest pixel is lighter than before.
TEST_F(TabAvailability, ADisabledTabsCaptionIsDimmed) {
    const int Before = Darkest(140, 220), Next = Darkest(255, 335);
    Mark(".d..");
    const int After = Darkest(140, 220);
    EXPECT_GT(After, Before + 60) << "darkest " << Before << " then " << After;
    EXPECT_EQ(Darkest(255, 335), Next) << "the next tab's caption stays";
}

// The room kept for a program's widgets: the caption moves clear of it on either side, a
// pinned tab keeps none, and a negative width counts as none.
TEST_F(TabAvailability, AReservedWidthMovesTheCaption) {
    int64_t Left = 0, Right = 0, L = 0, R = 0;
    Strip->CaptionSpan(1, Left, Right);
    Tab(1)->SetReservedWidths(20, 30);
    Strip->CaptionSpan(1, L, R);
    EXPECT_EQ(L, Left + 20);
    EXPECT_LE(R, Right - 30);
    const auto Parts = Strip->State().LaidOutParts(1);
    EXPECT_EQ(Parts.LeftBox.Width(), 20);
    EXPECT_EQ(Parts.RightBox.Width(), 30);
    EXPECT_LE(Parts.LeftBox.Right, Parts.TextLeft);
    EXPECT_LE(Parts.TextRight, Parts.RightBox.Left);
    Tab(1)->SetPinned(true);
    EXPECT_EQ(Strip->State().LaidOutParts(0).LeftBox.Width(), 0);
    Tab(0)->SetReservedWidths(-5, -1);
    EXPECT_EQ(Tab(0)->ReservedWidth(false), 0);
    EXPECT_EQ(Tab(0)->ReservedWidth(true), 0);
}

} // namespace
