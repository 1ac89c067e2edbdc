// Dragging the bottom band in psScroll: the mapping from the pointer to the first tab, the
// pointer confinement, and how a drag ends.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include <nimbtabs/platform/StdCtrls.h>

#include <gtest/gtest.h>

#include <optional>

using namespace nimb;

namespace {

// Stands in for the screen: remembers the confinement the strip asks for.
struct TConfinementRecorder : TPointerService {
    std::optional<TRect> Clip;
    int Calls = 0;
    bool ClipCursor(const TRect* Rect) override {
        ++Calls;
        Clip = Rect ? std::optional<TRect>(*Rect) : std::nullopt;
        return true;
    }
    bool TrackMouseLeave(HWND) override { return true; }
};

class Scroll : public testing::Test {
  protected:
    void SetUp() override {
        Before = GetPointerService();
        SetPointerService(&Screen);
    }
    void TearDown() override { SetPointerService(Before); }

    // The demo strip with Tabs tabs in psScroll, at the screen origin.
    std::unique_ptr<TProbeTabs> ScrollStrip(int Tabs = 8) {
        auto S = MakeDemoStrip();
        while (S->Tabs()->Count() < Tabs)
            S->Tabs()->Add();
        S->SetPaintStyle(psScroll);
        S->Invalidations = 0;
        return S;
    }
    static void NC(TNimbTabs& S, UINT Msg, int X, int Y = 26) {
        S.Perform(Msg, HTBORDER, MakeLParam(X, Y));
    }

    TConfinementRecorder Screen;
    TPointerService* Before = nullptr;
};

struct PressRow {
    int FromX, ToX;
    int First, End, ThumbLeft, ThumbWidth;
    bool Repaint;
};

} // namespace

TEST_F(Scroll, PressMapsThePointerToTheFirstTab) {
    // Eight demo tabs, four of which fit: slot width 61, span 4.
    const PressRow Rows[] = {{0, 182, 0, 4, 0, 244, false},    {183, 243, 1, 5, 61, 244, true},
                             {244, 304, 2, 6, 122, 244, true}, {305, 365, 3, 7, 183, 244, true},
                             {366, 426, 4, 8, 244, 248, true}, {427, 487, 4, 8, 244, 248, true},
                             {488, 491, 4, 8, 244, 248, true}};
    for (const PressRow& R : Rows)
        for (int X : {R.FromX, R.ToX}) {
            auto S = ScrollStrip();
            NC(*S, WM_NCLBUTTONDOWN, X);
            EXPECT_EQ(S->State().FFirstTab, R.First) << "x " << X;
            EXPECT_EQ(S->State().FEndTab, R.End) << "x " << X;
            EXPECT_EQ(S->State().FThumbLeft, R.ThumbLeft) << "x " << X;
            EXPECT_EQ(S->State().FThumbWidth, R.ThumbWidth) << "x " << X;
            EXPECT_EQ(S->Invalidations, R.Repaint ? 1 : 0) << "x " << X;
            EXPECT_TRUE(S->State().FScrolling);
        }
}

TEST_F(Scroll, PressConfinesThePointerToTheBandRows) {
    auto S = ScrollStrip();
    S->SetBounds(100, 50, 492, 28);
    NC(*S, WM_NCLBUTTONDOWN, 100 + 10, 50 + 26);
    ASSERT_TRUE(Screen.Clip);
    // Client rows 24 to 27, columns 0 to 491; right and bottom excluded.
    EXPECT_EQ(*Screen.Clip, (TRect{100, 50 + 24, 100 + 492, 50 + 28}));
    NC(*S, WM_NCLBUTTONUP, 100 + 10, 50 + 26);
    EXPECT_FALSE(Screen.Clip);
    EXPECT_FALSE(S->State().FScrolling);
}

TEST_F(Scroll, DragFollowsThePointer) {
    auto S = ScrollStrip();
    NC(*S, WM_NCLBUTTONDOWN, 200);
    EXPECT_EQ(S->State().FFirstTab, 1);
    struct Step {
        int X, First, Repaints;
    };
    for (Step St : {Step{300, 2, 2}, Step{430, 4, 3}, Step{490, 4, 3}, Step{0, 0, 4}}) {
        NC(*S, WM_NCMOUSEMOVE, St.X);
        EXPECT_EQ(S->State().FFirstTab, St.First) << "x " << St.X;
        EXPECT_EQ(S->Invalidations, St.Repaints) << "x " << St.X;
    }
    NC(*S, WM_NCLBUTTONUP, 250);
    EXPECT_EQ(S->State().FFirstTab, 0) << "the release does not map";
    EXPECT_FALSE(Screen.Clip);
}

TEST_F(Scroll, FiveTabs) {
    struct Row {
        int X, First;
    };
    for (Row R : {Row{293, 0}, Row{294, 1}, Row{391, 1}, Row{392, 1}, Row{489, 1}, Row{491, 1}}) {
        auto S = ScrollStrip(5);
        NC(*S, WM_NCLBUTTONDOWN, R.X);
        EXPECT_EQ(S->State().FFirstTab, R.First) << "x " << R.X;
        if (R.First == 1) {
            EXPECT_EQ(S->State().FEndTab, 5);
            EXPECT_EQ(S->State().FThumbLeft, 98);
            EXPECT_EQ(S->State().FThumbWidth, 394);
        }
    }
}

TEST_F(Scroll, StretchIgnoresTheBand) {
    auto S = MakeDemoStrip();
    NC(*S, WM_NCLBUTTONDOWN, 300);
    NC(*S, WM_NCMOUSEMOVE, 400);
    EXPECT_FALSE(S->State().FScrolling);
    EXPECT_EQ(Screen.Calls, 0);
    NC(*S, WM_NCLBUTTONUP, 400);
    EXPECT_EQ(Screen.Calls, 0);
}

TEST_F(Scroll, NothingToScrollStillConfinesUntilRelease) {
    auto S = ScrollStrip(4);
    NC(*S, WM_NCLBUTTONDOWN, 480);
    EXPECT_TRUE(Screen.Clip);
    EXPECT_EQ(S->State().FFirstTab, 0);
    EXPECT_EQ(S->Invalidations, 0);
    NC(*S, WM_NCLBUTTONUP, 480);
    EXPECT_FALSE(Screen.Clip);
}

TEST_F(Scroll, MovesWithoutAPressDoNothing) {
    auto S = ScrollStrip();
    NC(*S, WM_NCMOUSEMOVE, 400);
    EXPECT_EQ(S->State().FFirstTab, 0);
    // The capture brings the drag's release as a client message wherever it comes: it ends
    // the drag too.
    NC(*S, WM_NCLBUTTONDOWN, 300);
    S->Perform(WM_LBUTTONUP, 0, MakeLParam(300, 10));
    EXPECT_FALSE(S->State().FScrolling);
    EXPECT_FALSE(Screen.Clip);
}

TEST_F(Scroll, ABandReleaseEndsADragInStretchToo) {
    // The paint style changed under a drag (a key on the options, a program's timer): the
    // band's release still ends it and frees the pointer.
    auto S = ScrollStrip();
    NC(*S, WM_NCLBUTTONDOWN, 300);
    S->SetPaintStyle(psStretch);
    EXPECT_TRUE(S->State().FScrolling);
    NC(*S, WM_NCLBUTTONUP, 300);
    EXPECT_FALSE(S->State().FScrolling);
    EXPECT_FALSE(Screen.Clip);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Scroll, WithoutTabsAPressConfinesAndTheReleaseFrees) {
    auto S = ScrollStrip();
    while (S->Tabs()->Count())
        S->DeleteTab(0);
    NC(*S, WM_NCLBUTTONDOWN, 300);
    NC(*S, WM_NCMOUSEMOVE, 490);
    EXPECT_EQ(S->State().FFirstTab, 0);
    EXPECT_TRUE(Screen.Clip);
    NC(*S, WM_NCLBUTTONUP, 490);
    EXPECT_FALSE(Screen.Clip);
}

TEST_F(Scroll, WhereNoTabFitsTheFirstTabStaysWithinTheTabs) {
    auto S = ScrollStrip();
    S->SetMaxTabWidth(500);
    S->SetFirstTab(2);
    NC(*S, WM_NCLBUTTONDOWN, 300);
    for (int X : {489, 490, 491, 491}) {
        NC(*S, WM_NCMOUSEMOVE, X);
        EXPECT_LE(S->State().FFirstTab, 8) << "x " << X;
    }
    EXPECT_EQ(S->State().FFirstTab, 8);
    EXPECT_EQ(S->State().FEndTab, 0);
}

TEST_F(Scroll, ADragNeverOutlivesTheStripOrTheFocus) {
    {
        auto S = ScrollStrip();
        NC(*S, WM_NCLBUTTONDOWN, 300);
        EXPECT_TRUE(Screen.Clip);
    }
    EXPECT_FALSE(Screen.Clip) << "destroyed mid-drag";

    auto S = ScrollStrip();
    NC(*S, WM_NCLBUTTONDOWN, 300);
    S->Perform(WM_CANCELMODE);
    EXPECT_FALSE(Screen.Clip) << "focus lost mid-drag";
    EXPECT_FALSE(S->State().FScrolling);
}

TEST_F(Scroll, MapsOnlyTheX) {
    auto S = ScrollStrip();
    EXPECT_EQ(S->PointToFirstTab({244, -5000}), 2);
    EXPECT_EQ(S->PointToFirstTab({-1, 26}), 0);
}

namespace {

// The demo window on the headless screen with twelve tabs in psScroll, driven by the injected
// pointer the way a user drives it.
class BandDrag : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Form = new TForm1(Application);
        Form->Show();
        Strip = Form->NimbTabs1;
        while (Strip->Tabs()->Count() < 12)
            Strip->Tabs()->Add();
        Strip->SetPaintStyle(psScroll);
        Strip->SetFirstTab(0);
        Application->ProcessMessages();
    }
    void TearDown() override { delete Form; }

    TPoint Band(int X) const { return Strip->ClientToScreen({X, Strip->Height() - 2}); }
    void MoveTo(TPoint P) {
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    }
    // Presses on the band's left end and drags to its middle.
    void StartDrag() {
        MoveTo(Band(2));
        Screen->Press();
        MoveTo(Band(300));
        ASSERT_TRUE(Screen->Confinement());
        ASSERT_EQ(GetCapture(), Strip);
        ASSERT_GT(Strip->FirstTab(), 0);
    }
    // After a drag has ended: sweeping the band with no button held scrolls nothing.
    void ExpectEnded(const char* How) {
        EXPECT_FALSE(Screen->Confinement()) << How;
        EXPECT_EQ(GetCapture(), nullptr) << How;
        const int First = Strip->FirstTab();
        for (int X : {2, 480, 150})
            MoveTo(Band(X));
        EXPECT_EQ(Strip->FirstTab(), First) << How;
    }

    THeadlessBackend* Screen = nullptr;
    TForm1* Form = nullptr;
    TNimbTabs* Strip = nullptr;
};

} // namespace

TEST_F(BandDrag, TheReleaseEndsTheDragWhereverItComes) {
    struct Row {
        const char* Name;
        TPoint Where;
    };
    const TPoint Origin = Form->ClientOrigin();
    const Row Rows[] = {
        {"over the page", Form->Panel1->ClientToScreen({200, 60})},
        {"over another control", Form->CheckBox1->ClientToScreen({5, 5})},
        {"outside the window", {Origin.X - 40, Origin.Y + 300}},
    };
    for (const Row& R : Rows) {
        StartDrag();
        const bool Checked = Form->CheckBox1->Checked();
        // A tablet or a warp puts the pointer there past the confinement.
        Screen->WarpPointer(R.Where.X, R.Where.Y);
        Application->ProcessMessages();
        Screen->Release();
        Application->ProcessMessages();
        EXPECT_EQ(Form->CheckBox1->Checked(), Checked) << R.Name << ": the release was the strip's";
        ExpectEnded(R.Name);
    }
}

TEST_F(BandDrag, OtherButtonsDuringTheDragReachNoTab) {
    StartDrag();
    const int Selected = Strip->SelectedIndex();
    const int Count = Strip->Tabs()->Count();
    // A right click over the page, then over a tab, while the left button holds the drag.
    for (TPoint At : {Form->Panel1->ClientToScreen({200, 60}), Strip->ClientToScreen({30, 10})}) {
        Screen->WarpPointer(At.X, At.Y);
        Screen->Press(TPointerButton::Right);
        Screen->Release(TPointerButton::Right);
        Application->ProcessMessages();
    }
    EXPECT_EQ(Strip->SelectedIndex(), Selected);
    EXPECT_EQ(Strip->Tabs()->Count(), Count);
    EXPECT_EQ(GetCapture(), Strip) << "the drag goes on";
    Screen->Release();
    Application->ProcessMessages();
    ExpectEnded("released after the right clicks");
}

TEST_F(BandDrag, AMoveWithTheButtonUpEndsTheDrag) {
    StartDrag();
    // The release went where this window never heard of it.
    const TPoint P = Strip->ScreenToClient(Band(450));
    Strip->Perform(WM_MOUSEMOVE, 0, MakeLParam(P.X, P.Y));
    const int First = Strip->FirstTab();
    EXPECT_FALSE(Screen->Confinement());
    EXPECT_EQ(GetCapture(), nullptr);
    Screen->Release();
    Application->ProcessMessages();
    ExpectEnded("a move with the button up");
    EXPECT_EQ(Strip->FirstTab(), First);
}

TEST_F(BandDrag, TheDragFollowsThePointerOutsideTheWindow) {
    StartDrag();
    MoveTo(Band(Strip->Width() - 1));
    const int AtTheEnd = Strip->FirstTab();
    MoveTo(Band(2));
    ASSERT_EQ(Strip->FirstTab(), 0);
    // Past the window's right edge, where the screen still reports moves while the button is
    // held, the strip shows its last tabs as at the band's right end.
    const TPoint Right = Strip->ClientToScreen({Strip->Width() + 60, Strip->Height() - 2});
    Screen->WarpPointer(Right.X, Right.Y);
    Application->ProcessMessages();
    EXPECT_EQ(Strip->FirstTab(), AtTheEnd);
    Screen->Release();
    Application->ProcessMessages();
    ExpectEnded("released right of the window");
}
