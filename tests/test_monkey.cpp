// A seeded random walk over everything a user and a host can do to the demo strip: pointer
// moves, presses and releases over the tabs, the buttons, the band and outside, enter and
// leave, property writes with wild values, tabs added and deleted by the strip and behind its
// back, scrolling, resizing and painting. After every step the strip must still keep what its
// layout and hover tracking promise.
//
//   NIMB_MONKEY_STEPS  how many steps to take (default 50000)
//   NIMB_MONKEY_SEED   the seed of the walk (default 1); a failure names it with the step
//
// Sections:
//   1. The walk's state: the strip, the screen stand-in, the random source, the step log
//   2. Steps
//   3. Invariants
//   4. The test
#include "DemoStrip.h"

#include "StripPrivate.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>

using namespace nimb;

namespace {

// ---------------------------------------------------------------------------------------------
// 1. The walk's state
// ---------------------------------------------------------------------------------------------

long EnvNumber(const char* Name, long Default) {
    const char* S = std::getenv(Name);
    return S && *S ? std::strtol(S, nullptr, 10) : Default;
}

// Stands in for the screen: remembers whether the pointer is confined.
struct TConfinement : TPointerService {
    std::optional<TRect> Clip;
    bool ClipCursor(const TRect* Rect) override {
        Clip = Rect ? std::optional<TRect>(*Rect) : std::nullopt;
        return true;
    }
    bool TrackMouseLeave(HWND) override { return true; }
};

// The tabs a host lets the strip grow to, so that a long walk stays on strips of a size a
// user meets; the veto itself is part of what is exercised.
constexpr int MaxTabs = 24;
// A walk starts again from a fresh demo strip this often.
constexpr long EpisodeSteps = 3000;

enum TButtonKind { bkLeft, bkRight, bkMiddle };

class TMonkey {
  public:
    explicit TMonkey(unsigned Seed) : FRandom(Seed) {}
    ~TMonkey() { SetPointerService(FBefore); }

    void NewStrip();
    // Takes one random step and checks the invariants after it; answers false on a failure,
    // which has then been reported.
    bool Step(long Index);

  private:
    // Steps.
    void PointerMove();
    void Press();
    void Release();
    // The hit test the event loop sends before every pointer message.
    intptr_t HitTest(TPoint P);
    void EnterOrLeave();
    void WriteProperty();
    void AddOrDelete();
    void Paint();

    // Values.
    int Range(int Low, int High) {
        return std::uniform_int_distribution<int>(std::min(Low, High),
                                                  std::max(Low, High))(FRandom);
    }
    // Pointer coordinates from the strip's own, which may be extreme: they reach the
    // messages as 16-bit values anyway.
    static int Coordinate(int64_t V) { return int(std::clamp<int64_t>(V, -30000, 30000)); }
    bool Chance(int Percent) { return Range(1, 100) <= Percent; }
    // Usually a value from Low to High, now and then one far outside it.
    int Wild(int Low, int High);
    TPoint SomePoint();

    void Log(const std::string& What);
    ::testing::AssertionResult Invariants();

    std::mt19937 FRandom;
    std::unique_ptr<TProbeTabs> FStrip;
    TConfinement FScreen;
    TPointerService* FBefore = GetPointerService();
    TOffscreen FSurface{1040, 72};
    TPoint FPointer{0, 0};
    bool FHeld[3] = {};
    bool FClickPending = false; // the next step releases the button just pressed
    // Whether the stored layout was computed for the current tabs: adding or deleting them
    // through the collection changes an input of the layout without running it.
    bool FLayoutCurrent = true;
    std::deque<std::string> FLog; // the latest steps, for a failure report
};

void TMonkey::NewStrip() {
    SetPointerService(&FScreen);
    FScreen.Clip.reset();
    FStrip = MakeDemoStrip();
    FStrip->OnCanAddTab = [](TObject*, int Count, bool& CanAdd) { CanAdd = Count < MaxTabs; };
    FPointer = {0, 0};
    for (bool& H : FHeld)
        H = false;
    FClickPending = false;
    FLayoutCurrent = true;
    FLog.clear();
}

int TMonkey::Wild(int Low, int High) {
    if (!Chance(4))
        return Range(Low, High);
    static const int Far[] = {INT_MIN, INT_MIN + 1, -1000000,    -32768,
                              32767,   1000000,     INT_MAX - 1, INT_MAX};
    return Far[Range(0, int(std::size(Far)) - 1)];
}

TPoint TMonkey::SomePoint() {
    const TProbeTabs& S = *FStrip;
    const int W = std::max(S.Width(), 1), H = std::max(S.Height(), 1);
    const int Count = S.Tabs()->Count();
    const TTNimbItem* Tab = Count > 0 ? S.Tabs()->GetItem(Range(0, Count - 1)) : nullptr;
    TPoint P;
    switch (Range(0, 5)) {
    case 0: // anywhere on the strip, or a little beyond its edges
        P = {Range(-20, W + 20), Range(-10, H + 10)};
        break;
    case 1: // the band and just above it
        P = {Range(-5, W + 5), Range(H - S.State().FBottomHeight - 2, H + 2)};
        break;
    case 2: // on a tab
        P = Tab ? TPoint{Coordinate(int64_t(TTabItemProbe::Left(Tab)) +
                                    Range(-2, Coordinate(TTabItemProbe::Width(Tab)) + 2)),
                         Range(0, H)}
                : TPoint{Range(0, W), Range(0, H)};
        break;
    case 3: // around a tab's close button
        if (Tab) {
            const int64_t Right =
                int64_t(TTabItemProbe::Left(Tab)) + TTabItemProbe::Width(Tab) - S.CloseButtonX();
            P = {Coordinate(Right + Range(-S.ButtonsBitmap()->Width() - 2, 2)),
                 Coordinate(int64_t(S.CloseButtonY()) +
                            Range(-1, S.State().FCloseButtonHeight + 1))};
        } else {
            P = {Range(0, W), Range(0, H)};
        }
        break;
    case 4: { // around the add button
        const TTNimbItem* Last = Count > 0 ? S.Tabs()->GetItem(Count - 1) : nullptr;
        const int64_t Left =
            (Last ? int64_t(TTabItemProbe::Left(Last)) + TTabItemProbe::Width(Last) : 0) +
            S.AddButtonX();
        P = {Coordinate(Left + Range(-2, S.State().FAddButtonWidth + 2)), Range(0, H)};
        break;
    }
    default: // far away
        P = {Range(-3000, 3000), Range(-3000, 3000)};
        break;
    }
    // While a band drag confines the pointer, the screen keeps it inside; a pointer warped
    // past the confinement now and then is part of the walk.
    if (FScreen.Clip && !Chance(10)) {
        const TRect& C = *FScreen.Clip;
        if (C.Right > C.Left && C.Bottom > C.Top)
            P = {std::clamp(P.X, C.Left, C.Right - 1), std::clamp(P.Y, C.Top, C.Bottom - 1)};
    }
    return P;
}

void TMonkey::Log(const std::string& What) {
    FLog.push_back(What);
    if (FLog.size() > 40)
        FLog.pop_front();
}

// ---------------------------------------------------------------------------------------------
// 2. Steps
// ---------------------------------------------------------------------------------------------

// The event loop's hit test before every pointer message, with the strip at the screen
// origin, so screen and client coordinates agree.
intptr_t TMonkey::HitTest(TPoint P) {
    const intptr_t Answer = FStrip->Perform(WM_NCHITTEST, 0, MakeLParam(P.X, P.Y));
    if (FStrip->State().FHotTab >= 0 && FStrip->State().FHotTab == FStrip->SelectedTab() - 1)
        ADD_FAILURE() << "the hit test made the selected tab " << FStrip->State().FHotTab << " hot";
    return Answer;
}

intptr_t HeldKeys(const bool (&Held)[3]) {
    return (Held[bkLeft] ? MK_LBUTTON : 0) | (Held[bkRight] ? MK_RBUTTON : 0) |
           (Held[bkMiddle] ? MK_MBUTTON : 0);
}

void TMonkey::PointerMove() {
    FPointer = SomePoint();
    Log("move " + std::to_string(FPointer.X) + " " + std::to_string(FPointer.Y));
    const intptr_t Answer = HitTest(FPointer);
    const intptr_t LParam = MakeLParam(FPointer.X, FPointer.Y);
    if (Answer == HTCLIENT)
        FStrip->Perform(WM_MOUSEMOVE, HeldKeys(FHeld), LParam);
    else
        FStrip->Perform(WM_NCMOUSEMOVE, Answer, LParam);
}

void TMonkey::Press() {
    const int B = Range(0, 9) < 7 ? bkLeft : Range(bkRight, bkMiddle);
    Log("press " + std::to_string(B));
    const intptr_t LParam = MakeLParam(FPointer.X, FPointer.Y);
    const intptr_t Answer = HitTest(FPointer);
    FHeld[B] = true;
    if (Answer == HTCLIENT) {
        static const UINT Down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        FStrip->Perform(Down[B], HeldKeys(FHeld), LParam);
    } else {
        static const UINT Down[] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};
        FStrip->Perform(Down[B], Answer, LParam);
    }
}

void TMonkey::Release() {
    // Mostly a button that is down; a release without its press now and then.
    int B = Range(bkLeft, bkMiddle);
    if (!Chance(15))
        for (int Held = bkLeft; Held <= bkMiddle; ++Held)
            if (FHeld[Held])
                B = Held;
    Log("release " + std::to_string(B));
    const intptr_t LParam = MakeLParam(FPointer.X, FPointer.Y);
    const intptr_t Answer = HitTest(FPointer);
    FHeld[B] = false;
    if (Answer == HTCLIENT) {
        static const UINT Up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        FStrip->Perform(Up[B], HeldKeys(FHeld), LParam);
    } else {
        static const UINT Up[] = {WM_NCLBUTTONUP, WM_NCRBUTTONUP, WM_NCMBUTTONUP};
        FStrip->Perform(Up[B], Answer, LParam);
    }
}

// Enter and leave notices, and the window losing the focus or the pointer mid-drag.
void TMonkey::EnterOrLeave() {
    static const UINT Messages[] = {CM_MOUSEENTER, CM_MOUSELEAVE, WM_KILLFOCUS, WM_CANCELMODE};
    static const char* const Names[] = {"enter", "leave", "focus lost", "cancel mode"};
    const int K = Range(0, 3);
    Log(Names[K]);
    FStrip->Perform(Messages[K]);
}

void TMonkey::WriteProperty() {
    TProbeTabs& S = *FStrip;
    const int Count = S.Tabs()->Count();
    std::ostringstream What;
    switch (Range(0, 13)) {
    case 0: {
        int V = Wild(-20, 300);
        What << "MaxTabWidth " << V;
        S.SetMaxTabWidth(V);
        FLayoutCurrent = true;
        break;
    }
    case 1: {
        int V = Wild(-40, 140);
        What << "TabsOverlapping " << V;
        S.SetTabsOverlapping(V);
        FLayoutCurrent = true;
        break;
    }
    case 2: {
        int V = Wild(-40, 40);
        What << "AddButtonX " << V;
        S.SetAddButtonX(V);
        break;
    }
    case 3: {
        int V = Wild(-3, Count + 3);
        What << "SelectedTab " << V;
        S.SetSelectedTab(V);
        if (S.SelectedTab() < 0 || S.SelectedTab() > S.Tabs()->Count())
            ADD_FAILURE() << "SelectedTab " << S.SelectedTab() << " after writing " << V << " with "
                          << S.Tabs()->Count() << " tabs";
        break;
    }
    case 4:
        What << "ShowAddButton";
        S.SetShowAddButton(!S.ShowAddButton());
        FLayoutCurrent = true;
        break;
    case 5:
        What << "ShowCloseButtons";
        S.SetShowCloseButtons(!S.ShowCloseButtons());
        break;
    case 6:
        What << "HideCloseButton";
        S.SetHideCloseButton(!S.HideCloseButton());
        break;
    case 7:
        What << "PaintStyle";
        S.SetPaintStyle(S.PaintStyle() == psStretch ? psScroll : psStretch);
        FLayoutCurrent = true;
        break;
    case 8: {
        int V = Wild(-5, 20);
        What << "TabMargin " << V;
        S.SetTabMargin(V);
        break;
    }
    case 9: {
        int V = Wild(-10, 40);
        What << "CloseButtonX " << V;
        S.SetCloseButtonX(V);
        break;
    }
    case 10: {
        int V = Wild(-10, 30);
        What << "CloseButtonY " << V;
        S.SetCloseButtonY(V);
        break;
    }
    case 11: {
        // Sizes stay small enough to paint; zero and negative ones are part of the walk.
        int W = Chance(10) ? Range(-10, 0) : Range(1, 1000);
        int H = Chance(10) ? Range(-5, 0) : Range(1, 60);
        What << "SetBounds " << W << " x " << H;
        if (W != S.Width() || H != S.Height())
            FLayoutCurrent = true; // through WM_SIZE
        S.SetBounds(0, 0, W, H);
        break;
    }
    case 12: {
        int V = Wild(-3, Count + 3);
        What << "SetFirstTab " << V;
        if (std::max(V, 0) != S.State().FFirstTab)
            FLayoutCurrent = true;
        S.SetFirstTab(V);
        break;
    }
    default: {
        int V = Wild(-5, 10);
        What << "TextY/IconX/IconY " << V;
        S.SetTextY(V);
        S.SetIconX(V);
        S.SetIconY(V == INT_MIN ? INT_MAX : -V);
        break;
    }
    }
    Log(What.str());
}

// The strip's fields a failed deletion must leave alone.
struct TSnapshot {
    int Count, Selected, HotTab, HotClose, PressedClose, First, End;
    ETabState Add;
    std::vector<int> Lefts, Widths;
    bool operator==(const TSnapshot&) const = default;
};

TSnapshot SnapshotOf(const TProbeTabs& S) {
    return {S.Tabs()->Count(),
            S.SelectedTab(),
            S.State().FHotTab,
            S.State().FHotCloseButton,
            S.State().FPressedCloseButton,
            S.State().FFirstTab,
            S.State().FEndTab,
            S.State().FAddButtonState,
            S.Lefts(),
            S.Widths()};
}

void TMonkey::AddOrDelete() {
    TProbeTabs& S = *FStrip;
    const int Count = S.Tabs()->Count();
    switch (Range(0, 5)) {
    case 0:
        Log("AddTab");
        S.AddTab();
        if (S.Tabs()->Count() > Count)
            FLayoutCurrent = true;
        break;
    case 1:
    case 2: {
        // Positions that name no tab now and then: those must fail before anything changes.
        const int I = Chance(20) ? (Chance(50) ? Range(-3, -1) : Count + Range(0, 2))
                                 : Range(0, std::max(Count - 1, 0));
        Log("DeleteTab " + std::to_string(I));
        const TSnapshot Before = SnapshotOf(S);
        if (I >= 0 && I < Count) {
            S.DeleteTab(I);
            FLayoutCurrent = true;
        } else {
            EXPECT_THROW(S.DeleteTab(I), EListError) << "DeleteTab(" << I << ")";
            EXPECT_TRUE(SnapshotOf(S) == Before)
                << "a failed DeleteTab(" << I << ") changed the strip";
        }
        break;
    }
    case 3:
        if (Count < MaxTabs) {
            Log("Tabs()->Add()");
            S.Tabs()->Add();
            FLayoutCurrent = false;
        }
        break;
    default:
        if (Count > 0) {
            const int I = Range(0, Count - 1);
            Log("Tabs()->Delete(" + std::to_string(I) + ")");
            S.Tabs()->Delete(I);
            FLayoutCurrent = false;
        }
        break;
    }
}

void TMonkey::Paint() {
    Log("paint");
    FStrip->PaintTo(FSurface.DC());
}

// ---------------------------------------------------------------------------------------------
// 3. Invariants
// ---------------------------------------------------------------------------------------------

int32_t Saturated(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

::testing::AssertionResult TMonkey::Invariants() {
    const TProbeTabs& S = *FStrip;
    const int Count = S.Tabs()->Count();
    if (S.State().FHotCloseButton >= 0 &&
        S.State().FHotCloseButton == S.State().FPressedCloseButton)
        return ::testing::AssertionFailure()
               << "the close button of tab " << S.State().FHotCloseButton
               << " is both hot and pressed";
    if (S.State().FScrolling != FScreen.Clip.has_value())
        return ::testing::AssertionFailure()
               << (S.State().FScrolling ? "a band drag without a confined pointer"
                                        : "the pointer is confined with no band drag under way");
    if (S.MaxTabWidth() < 1)
        return ::testing::AssertionFailure() << "MaxTabWidth " << S.MaxTabWidth();

    if (!FLayoutCurrent || Count == 0)
        return ::testing::AssertionSuccess();
    if (S.PaintStyle() == psStretch) {
        if (S.State().FFirstTab != 0 || S.State().FEndTab != Count || S.State().FThumbWidth != 0)
            return ::testing::AssertionFailure()
                   << "psStretch run from " << S.State().FFirstTab << " to " << S.State().FEndTab
                   << ", thumb " << S.State().FThumbWidth;
        // Each tab starts where the one before it ends, less the overlap; the check stops at a
        // width the layout had to saturate, whose true value it no longer knows.
        int64_t Left = 0;
        for (int I = 0; I < Count; ++I) {
            if (S.TabWidth(I) == INT32_MIN || S.TabWidth(I) == INT32_MAX)
                break;
            if (S.TabLeft(I) != Saturated(Left) || S.TabWidth(I) > S.MaxTabWidth())
                return ::testing::AssertionFailure()
                       << "psStretch tab " << I << " at " << S.TabLeft(I) << " width "
                       << S.TabWidth(I) << ", expected at " << Left;
            Left += S.TabWidth(I) - int64_t(S.TabsOverlapping());
        }
        return ::testing::AssertionSuccess();
    }
    // psScroll: the laid-out tabs are consecutive from the first tab, one step apart; when not
    // even one fits, none is laid out.
    const int64_t Step = int64_t(S.MaxTabWidth()) - S.TabsOverlapping();
    const int First = S.State().FFirstTab, End = S.State().FEndTab;
    for (int I = 0; I < Count; ++I) {
        const bool LaidOut = I >= First && I < End;
        const int32_t Expected = LaidOut ? Saturated((I - First) * Step) : -1;
        if (S.TabWidth(I) != S.MaxTabWidth() ||
            (LaidOut ? S.TabLeft(I) != Expected : S.TabLeft(I) != -1))
            return ::testing::AssertionFailure()
                   << "psScroll tab " << I << " at " << S.TabLeft(I) << " width " << S.TabWidth(I)
                   << "; run " << First << " to " << End << ", step " << Step << ", expected at "
                   << Expected;
    }
    return ::testing::AssertionSuccess();
}

bool TMonkey::Step(long Index) {
    if (Index % EpisodeSteps == 0)
        NewStrip();
    const int Kind = Range(0, 99);
    try {
        if (FClickPending) {
            FClickPending = false;
            Release();
        } else if (Kind < 30) {
            PointerMove();
        } else if (Kind < 40) {
            Press();
            // Often a whole click: the next step releases at the same place.
            FClickPending = Chance(40);
        } else if (Kind < 50) {
            Release();
        } else if (Kind < 55) {
            EnterOrLeave();
        } else if (Kind < 75) {
            WriteProperty();
        } else if (Kind < 85) {
            AddOrDelete();
        } else {
            // A hit test alone, as the loop sends before a message the strip ignores.
            FPointer = SomePoint();
            Log("hit test " + std::to_string(FPointer.X) + " " + std::to_string(FPointer.Y));
            HitTest(FPointer);
        }
        if (Index % 5 == 4)
            Paint();
    } catch (const std::exception& E) {
        ADD_FAILURE() << "exception: " << E.what();
    }
    auto Result = Invariants();
    if (!Result || ::testing::Test::HasFailure()) {
        std::ostringstream Steps;
        for (const std::string& L : FLog)
            Steps << "\n  " << L;
        ADD_FAILURE() << "step " << Index << ": " << (Result ? "" : Result.message())
                      << "\nlatest steps:" << Steps.str();
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 4. The test
// ---------------------------------------------------------------------------------------------

TEST(Monkey, RandomStepsKeepTheStripsPromises) {
    const long Steps = EnvNumber("NIMB_MONKEY_STEPS", 50000);
    const unsigned Seed = unsigned(EnvNumber("NIMB_MONKEY_SEED", 1));
    RecordProperty("steps", std::to_string(Steps));
    RecordProperty("seed", std::to_string(Seed));
    TMonkey Monkey(Seed);
    for (long I = 0; I < Steps; ++I)
        if (!Monkey.Step(I))
            FAIL() << "seed " << Seed;
}
