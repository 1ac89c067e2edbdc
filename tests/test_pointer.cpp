// Hover tracking through the message map, as the event loop drives it: the hit test before
// every pointer message, enter and leave notices.
#include "DemoStrip.h"

#include <gtest/gtest.h>

using namespace nimb;

namespace {

// The strip sits at the screen origin, so screen and client coordinates agree.
intptr_t HitTest(TNimbTabs& S, int X, int Y) {
    // Sends the hit test through the message map and returns its answer. Hover state is updated as
    // a side effect, which is what most tests here look at.
    return S.Perform(WM_NCHITTEST, 0, MakeLParam(X, Y));
}

// Gathers the hover state so that one comparison checks it whole, including fields that a test
// expects to stay put. An index of -1 means none.
struct Hover {
    int HotTab, HotClose, PressedClose;
    ETabState Add;
    bool operator==(const Hover&) const = default;
};

Hover HoverOf(const TProbeTabs& S) {
    return {S.State().FHotTab, S.State().FHotCloseButton, S.State().FPressedCloseButton,
            S.State().FAddButtonState};
}

// Lets a failed comparison print the fields by name; the button state is cast to a number for
// that.
std::ostream& operator<<(std::ostream& O, const Hover& H) {
    return O << "{hot " << H.HotTab << ", close " << H.HotClose << ", pressed " << H.PressedClose
             << ", add " << int(H.Add) << "}";
}

} // namespace

// One hit test on a fresh strip: where it lands, what it must answer, the hover state it must
// leave and the repaints it may ask for.
struct HitRow {
    const char* Name;
    int X, Y;
    bool CloseButtons;
    intptr_t Result;
    Hover After;
    int Invalidations;
};

// Failures and test listings name the row rather than dump its bytes.
void PrintTo(const HitRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class HitTestFromRest : public testing::TestWithParam<HitRow> {};

// Tabs at 0, 115, 230 and 345, 120 wide, overlapping by 5; tab 0 selected; the add button
// from 460; the band from row 23, non-client from row 24.
TEST_P(HitTestFromRest, SetsTheHoverFields) {
    const HitRow& R = GetParam();
    auto S = MakeDemoStrip();
    S->SetShowCloseButtons(R.CloseButtons);
    // The close button writer repaints even when it stores the same value, so the count is cleared
    // after it and before the hit test.
    S->Invalidations = 0;
    EXPECT_EQ(HitTest(*S, R.X, R.Y), R.Result);
    EXPECT_EQ(HoverOf(*S), R.After);
    EXPECT_EQ(S->Invalidations, R.Invalidations);
}

// The rows come in pairs around each edge. Where tabs overlap the left one wins, so x 120 is still
// tab 0 and tab 1 starts at 121. The close button of tab 0 covers columns 86 to 115 and rows 2 to
// 16, with 85, 1 and 17 just outside. A repaint is expected exactly where a hover field changes;
// the selected tab does not become hot, though its close button does.
INSTANTIATE_TEST_SUITE_P(
    DemoStrip, HitTestFromRest,
    testing::Values(
        HitRow{"FirstColumnsBelongToNoTab", 5, 10, false, HTCLIENT, {-1, -1, -1, tsNormal}, 0},
        HitRow{"SelectedTabNeverHot", 6, 10, false, HTCLIENT, {-1, -1, -1, tsNormal}, 0},
        HitRow{"OverlapBelongsToTheLeftTab", 120, 10, false, HTCLIENT, {-1, -1, -1, tsNormal}, 0},
        HitRow{"NextTabStartsAt121", 121, 10, false, HTCLIENT, {1, -1, -1, tsNormal}, 1},
        HitRow{"LastTab", 400, 0, false, HTCLIENT, {3, -1, -1, tsNormal}, 1},
        HitRow{"BandTopRowIsClient", 200, 23, false, HTCLIENT, {1, -1, -1, tsNormal}, 1},
        HitRow{"BandIsNonClient", 200, 24, false, HTBORDER, {-1, -1, -1, tsNormal}, 0},
        HitRow{"BelowTheStripIsBand", 200, 400, false, HTBORDER, {-1, -1, -1, tsNormal}, 0},
        // The add button starts at 460, under the last tab, which ends at 465 and wins.
        HitRow{"AddButtonUnderTheLastTab", 461, 10, false, HTCLIENT, {3, -1, -1, tsNormal}, 1},
        HitRow{"AddButton", 466, 10, false, HTCLIENT, {-1, -1, -1, tsHot}, 1},
        HitRow{"AddButtonRightEdge", 481, 10, false, HTCLIENT, {-1, -1, -1, tsHot}, 1},
        HitRow{"PastTheAddButton", 482, 10, false, HTCLIENT, {-1, -1, -1, tsNormal}, 0},
        HitRow{"CloseButtonOfAPlainTab", 115 + 86, 2, true, HTCLIENT, {1, 1, -1, tsNormal}, 1},
        HitRow{"CloseButtonOfTheSelectedTab", 86, 2, true, HTCLIENT, {-1, 0, -1, tsNormal}, 1},
        HitRow{"CloseButtonLeftEdge", 85, 5, true, HTCLIENT, {-1, -1, -1, tsNormal}, 0},
        HitRow{"CloseButtonRightEdge", 115, 16, true, HTCLIENT, {-1, 0, -1, tsNormal}, 1},
        HitRow{"CloseButtonBottomEdge", 100, 17, true, HTCLIENT, {-1, -1, -1, tsNormal}, 0},
        HitRow{"CloseButtonTopEdge", 100, 1, true, HTCLIENT, {-1, -1, -1, tsNormal}, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(HitTest, MovingWithinOneTabRepaintsOnce) {
    auto S = MakeDemoStrip();
    // Fifteen hit tests from 130 to 228 stay within tab 1, and just the first one changes the hot
    // tab. Tab 2 and then the empty space past the add button bring the count to 3.
    for (int X = 130; X < 230; X += 7)
        HitTest(*S, X, 10);
    EXPECT_EQ(S->State().FHotTab, 1);
    EXPECT_EQ(S->Invalidations, 1);
    HitTest(*S, 300, 10);
    EXPECT_EQ(S->State().FHotTab, 2);
    HitTest(*S, 484, 10);
    EXPECT_EQ(S->State().FHotTab, -1);
    EXPECT_EQ(S->Invalidations, 3);
}

TEST(HitTest, BandClearsEverythingOnce) {
    auto S = MakeDemoStrip();
    S->SetShowCloseButtons(true);
    HitTest(*S, 115 + 90, 5); // tab 1 and its close button hot
    S->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(205, 5));
    HitTest(*S, 320, 5); // tab 2's close button hot, the press on tab 1 kept
    // Pressing takes the close button of tab 1 from hot to pressed. Moving on to tab 2 then makes
    // that one hot without ending the press.
    EXPECT_EQ(HoverOf(*S), (Hover{2, 2, 1, tsNormal}));
    S->Invalidations = 0;
    EXPECT_EQ(HitTest(*S, 240, 26), HTBORDER);
    EXPECT_EQ(HoverOf(*S), (Hover{-1, -1, -1, tsNormal}));
    EXPECT_EQ(HitTest(*S, 240, 27), HTBORDER);
    // Three fields are cleared by the first band hit yet it costs one repaint, and the second hit
    // finds nothing left to clear.
    EXPECT_EQ(S->Invalidations, 1);
}

TEST(HitTest, CloseButtonPressSurvivesAMoveOntoAnotherCloseButton) {
    auto S = MakeDemoStrip();
    S->SetShowCloseButtons(true);
    S->SetHideCloseButton(false);
    HitTest(*S, 115 + 90, 5);
    S->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(205, 5));
    // The press clears the hot close button and records the pressed one, so the two fields do not
    // name the same button here.
    EXPECT_EQ(HoverOf(*S), (Hover{1, -1, 1, tsNormal}));
    HitTest(*S, 230 + 90, 5);
    EXPECT_EQ(HoverOf(*S), (Hover{2, 2, 1, tsNormal}));
    // Back over the pressed button: it does not become hot while it is held.
    HitTest(*S, 115 + 90, 5);
    // The hot tab goes back to 1, but the hot close button still names tab 2, because this move
    // leaves that field as it was.
    EXPECT_EQ(HoverOf(*S), (Hover{1, 2, 1, tsNormal}));
    // Off every close button: the press is dropped, the release deletes nothing.
    HitTest(*S, 115 + 40, 5);
    // Column 155 is still on tab 1 but left of its close button, so the tab stays hot while both
    // close fields return to -1.
    EXPECT_EQ(HoverOf(*S), (Hover{1, -1, -1, tsNormal}));
    S->Perform(WM_LBUTTONUP, 0, MakeLParam(155, 5));
    EXPECT_EQ(S->Tabs()->Count(), 4);
}

TEST(HitTest, WithoutCloseButtonsTheCloseFieldsStayPut) {
    auto S = MakeDemoStrip();
    S->SetShowCloseButtons(true);
    HitTest(*S, 86, 5);
    EXPECT_EQ(S->State().FHotCloseButton, 0);
    // Switching the buttons off leaves the hot index at 0, and later hit tests pass over the close
    // fields while still updating the hot tab.
    S->SetShowCloseButtons(false);
    HitTest(*S, 300, 10);
    EXPECT_EQ(S->State().FHotCloseButton, 0);
    EXPECT_EQ(S->State().FHotTab, 2);
}

TEST(HitTest, AddButtonPressDroppedOnATab) {
    auto S = MakeDemoStrip();
    HitTest(*S, 470, 10);
    S->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(470, 10));
    EXPECT_EQ(S->State().FAddButtonState, tsSelected);
    HitTest(*S, 475, 12); // still over it: held
    EXPECT_EQ(S->State().FAddButtonState, tsSelected);
    // Column 400 is on the last tab. Moving there ends the press, so the release finds no held
    // button and the count stays at 4.
    HitTest(*S, 400, 12);
    EXPECT_EQ(S->State().FAddButtonState, tsNormal);
    S->Perform(WM_LBUTTONUP, 0, MakeLParam(400, 12));
    EXPECT_EQ(S->Tabs()->Count(), 4);
}

TEST(HitTest, LeaveClearsAndFreezesUntilEnter) {
    auto S = MakeDemoStrip();
    HitTest(*S, 200, 10);
    S->Invalidations = 0;
    // Leaving clears the hot tab and sets the outside flag. While that flag is set, client hit
    // tests still answer but write no hover state.
    S->Perform(CM_MOUSELEAVE);
    EXPECT_TRUE(S->State().FMouseOutside);
    EXPECT_EQ(S->State().FHotTab, -1);
    EXPECT_EQ(S->Invalidations, 1);
    S->Perform(CM_MOUSELEAVE); // nothing set: no repaint
    EXPECT_EQ(S->Invalidations, 1);

    EXPECT_EQ(HitTest(*S, 300, 10), HTCLIENT);
    EXPECT_EQ(S->State().FHotTab, -1) << "outside, client hit tests change nothing";
    EXPECT_EQ(HitTest(*S, 300, 25), HTBORDER) << "the band still answers";

    // Entering merely lifts the flag and asks for no repaint; the hot tab is set by the next hit
    // test.
    S->Perform(CM_MOUSEENTER);
    EXPECT_FALSE(S->State().FMouseOutside);
    EXPECT_EQ(S->Invalidations, 1);
    HitTest(*S, 300, 10);
    EXPECT_EQ(S->State().FHotTab, 2);
}

TEST(HitTest, DesignTimeAnswersClientAndChangesNothing) {
    auto S = MakeDemoStrip();
    S->SetComponentStateFlag(csDesigning, true);
    EXPECT_EQ(HitTest(*S, 200, 10), HTCLIENT);
    // Row 26 would answer HTBORDER at run time; at design time the whole strip is client area.
    EXPECT_EQ(HitTest(*S, 200, 26), HTCLIENT);
    EXPECT_EQ(S->State().FHotTab, -1);
    EXPECT_EQ(S->Invalidations, 0);
}

TEST(HitTest, NegativeScreenPositionsConvertLikeAnyOther) {
    auto S = MakeDemoStrip();
    // The position holds two signed 16-bit halves. Screen x -400 read without its sign would be
    // 65136, far outside the strip; read properly, it maps to client x 200, on tab 1.
    S->SetBounds(-600, -300, 492, 28); // on a screen left of and above the primary one
    EXPECT_EQ(HitTest(*S, -600 + 200, -300 + 10), HTCLIENT);
    EXPECT_EQ(S->State().FHotTab, 1);
    EXPECT_EQ(HitTest(*S, -600 + 200, -300 + 24), HTBORDER);
}

TEST(HitTest, ScrollStripVisitsOnlyLaidOutTabs) {
    auto S = MakeDemoStrip();
    S->SetPaintStyle(psScroll);
    for (int I = 0; I < 4; ++I)
        S->Tabs()->Add();
    // The layout is run with all eight tabs in place before the first visible one moves to 3.
    // Column 50 must then find tab 3, not tab 0, which would own it in an unscrolled strip.
    S->ChangingTabWidth();
    S->SetFirstTab(3); // tabs 3 to 6 laid out at 0, 115, 230, 345
    HitTest(*S, 50, 10);
    EXPECT_EQ(S->State().FHotTab, 3);
    HitTest(*S, 470, 10); // the add button after tab 6
    EXPECT_EQ(S->State().FHotTab, -1);
    EXPECT_EQ(S->State().FAddButtonState, tsHot);
}

TEST(HitTest, WithoutTabsOnlyTheAddButtonAtItsOffset) {
    auto S = MakeDemoStrip();
    // Deleting index 0 repeatedly empties the strip, since the tabs behind it move down.
    while (S->Tabs()->Count())
        S->DeleteTab(0);
    // With no tab to follow, the button starts at its own offset, so column 15 lies on it.
    S->SetAddButtonX(10);
    HitTest(*S, 15, 10);
    EXPECT_EQ(S->State().FAddButtonState, tsHot);
}

TEST(MessageMap, EraseIsSwallowedAndEnterAsksForALeaveNotice) {
    auto S = MakeDemoStrip();
    EXPECT_EQ(S->Perform(WM_ERASEBKGND, 0, 0), 0);
    EXPECT_EQ(S->Invalidations, 0);
    // Stands in for the pointer service and notes which window asked to be told when the mouse
    // leaves.
    struct TRecorder : TPointerService {
        HWND Tracked = nullptr;
        bool ClipCursor(const TRect*) override { return true; }
        bool TrackMouseLeave(HWND W) override {
            Tracked = W;
            return true;
        }
    } Recorder;
    TPointerService* Before = GetPointerService();
    SetPointerService(&Recorder);
    S->Perform(CM_MOUSEENTER);
    // The service is shared, so the former one goes back before any check and before the recorder,
    // a local object, goes out of scope.
    SetPointerService(Before);
    EXPECT_EQ(Recorder.Tracked, S.get());
    EXPECT_EQ(S->Invalidations, 0);
}
