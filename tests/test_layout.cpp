// Where the tabs stand: both layout styles on the demo strip's numbers, the scroll pull-back
// against a literal step-by-step reference, and the entries that re-run the layout.
#include "DemoStrip.h"

#include "StripPrivate.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace nimb;

namespace {

// The demo strip, Width wide, with Tabs blank tabs in place of its own: tabs overlapping by
// 5, a 22-pixel add button drawn 5 pixels into the last tab.
std::unique_ptr<TProbeTabs> DemoLayoutStrip(int Tabs, EPaintStyle Style, bool AddButton = true,
                                            int Width = 492) {
    // The demo's own tabs are cleared first, so the row's tab count is exact. The closing layout
    // run is explicit, so the results the tests read follow from all the settings above it.
    auto S = MakeDemoStrip();
    S->SetBounds(0, 0, Width, S->Height());
    S->Tabs()->Clear();
    S->AddTabs(Tabs);
    S->SetShowAddButton(AddButton);
    S->SetPaintStyle(Style);
    S->ChangingTabWidth();
    return S;
}

using Ints = std::vector<int>;

} // namespace

// One expected stretch layout: Widths and Lefts hold one entry per tab, because this style lays
// out every tab and never scrolls.
struct StretchRow {
    const char* Name;
    int Tabs;
    bool AddButton;
    Ints Widths;
    Ints Lefts;
};

// Failures and test listings name the row rather than dump its bytes.
void PrintTo(const StretchRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class LayoutStretch : public testing::TestWithParam<StretchRow> {};

TEST_P(LayoutStretch, SharesTheWidth) {
    const StretchRow& R = GetParam();
    auto S = DemoLayoutStrip(R.Tabs, psStretch, R.AddButton);
    EXPECT_EQ(S->Widths(), R.Widths);
    EXPECT_EQ(S->Lefts(), R.Lefts);
    EXPECT_EQ(S->State().FFirstTab, 0);
    EXPECT_EQ(S->State().FEndTab, R.Tabs);
    EXPECT_EQ(S->State().FThumbLeft, 0);
    EXPECT_EQ(S->State().FThumbWidth, 0);
}

// The room is the strip's width plus 5 for each overlap between tabs, less 17 for the add button
// (22 wide, 5 of it over the last tab). Each tab takes the room still left divided by the tabs
// still to come, rounded down, so the odd pixels fall to the later tabs. Six tabs: 492 + 25 - 17 =
// 500, giving 83 four times, then 168 / 2 = 84 and 84. Four tabs would get 490 / 4 = 122 and are
// capped at 120. Each left is the previous left plus its width minus 5.
INSTANTIATE_TEST_SUITE_P(
    DemoStrip, LayoutStretch,
    testing::Values(
        StretchRow{"FourCapped", 4, true, {120, 120, 120, 120}, {0, 115, 230, 345}},
        StretchRow{"Five", 5, true, {99, 99, 99, 99, 99}, {0, 94, 188, 282, 376}},
        StretchRow{"Six", 6, true, {83, 83, 83, 83, 84, 84}, {0, 78, 156, 234, 312, 391}},
        StretchRow{
            "Seven", 7, true, {72, 72, 72, 72, 72, 72, 73}, {0, 67, 134, 201, 268, 335, 402}},
        StretchRow{"Eight",
                   8,
                   true,
                   {63, 63, 64, 64, 64, 64, 64, 64},
                   {0, 58, 116, 175, 234, 293, 352, 411}},
        StretchRow{"EightWithoutAddButton",
                   8,
                   false,
                   {65, 66, 66, 66, 66, 66, 66, 66},
                   {0, 60, 121, 182, 243, 304, 365, 426}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LayoutStretch, UncappedTabsEndWhereTheAddButtonBegins) {
    for (bool AddButton : {true, false}) {
        auto S = DemoLayoutStrip(7, psStretch, AddButton);
        int End = S->TabLeft(6) + S->TabWidth(6);
        // With the button, the seventh tab ends at 402 + 73 = 475, which is 5 pixels past the
        // button's left edge at 470.
        EXPECT_EQ(End, AddButton ? 492 - 22 - (-5) : 492) << "add button " << AddButton;
    }
}

// FirstAsked is what the test passes to SetFirstTab and FirstAfter is where the pull-back leaves
// it. EndTab is one past the last tab laid out.
struct ScrollRow {
    const char* Name;
    int Tabs;
    int FirstAsked;
    int Width;
    int MaxTabWidth;
    Ints Lefts;
    int EndTab, ThumbLeft, ThumbWidth, FirstAfter;
};

void PrintTo(const ScrollRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class LayoutScroll : public testing::TestWithParam<ScrollRow> {};

TEST_P(LayoutScroll, LaysOutTheRunThatFits) {
    const ScrollRow& R = GetParam();
    auto S = DemoLayoutStrip(R.Tabs, psScroll, true, R.Width);
    // The tab width is set before the first tab, so the pull-back works with the row's own step.
    S->SetMaxTabWidth(R.MaxTabWidth);
    S->SetFirstTab(R.FirstAsked);
    EXPECT_EQ(S->Lefts(), R.Lefts);
    // Every tab gets the full width, even one that is not laid out. The parentheses matter: braces
    // would make a list of two numbers.
    EXPECT_EQ(S->Widths(), Ints(R.Tabs, R.MaxTabWidth));
    EXPECT_EQ(S->State().FEndTab, R.EndTab);
    EXPECT_EQ(S->State().FThumbLeft, R.ThumbLeft);
    EXPECT_EQ(S->State().FThumbWidth, R.ThumbWidth);
    EXPECT_EQ(S->State().FFirstTab, R.FirstAfter);
}

constexpr int N = -1; // not laid out

// At width 492 the room is 492 - 5 - 22 + 5 = 470 and a step is 120 - 5 = 115, so four tabs fit. A
// thumb slot is 492 / 8 = 61 for eight tabs: from tab 3 the thumb starts at 183 and spans 4 * 61 =
// 244. When the run reaches the last tab, the thumb takes the rest of the strip instead, 492 - 244
// = 248. Width 597 leaves exactly 115 after four tabs and stays; 598 leaves 116 and pulls back. At
// tab width 500 nothing fits, so the end is 0 and the thumb is (0 - 2) * 61 wide.
INSTANTIATE_TEST_SUITE_P(
    DemoStrip, LayoutScroll,
    testing::Values(
        ScrollRow{"FourAllFit", 4, 0, 492, 120, {0, 115, 230, 345}, 4, 0, 0, 0},
        ScrollRow{"Five", 5, 0, 492, 120, {0, 115, 230, 345, N}, 4, 0, 392, 0},
        ScrollRow{"Six", 6, 0, 492, 120, {0, 115, 230, 345, N, N}, 4, 0, 328, 0},
        ScrollRow{"Seven", 7, 0, 492, 120, {0, 115, 230, 345, N, N, N}, 4, 0, 280, 0},
        ScrollRow{"Eight", 8, 0, 492, 120, {0, 115, 230, 345, N, N, N, N}, 4, 0, 244, 0},
        ScrollRow{"EightFrom3", 8, 3, 492, 120, {N, N, N, 0, 115, 230, 345, N}, 7, 183, 244, 3},
        ScrollRow{"EightFrom4", 8, 4, 492, 120, {N, N, N, N, 0, 115, 230, 345}, 8, 244, 248, 4},
        ScrollRow{"EightFrom6PullsBackTwice",
                  8,
                  6,
                  492,
                  120,
                  {N, N, N, N, 0, 115, 230, 345},
                  8,
                  244,
                  248,
                  4},
        ScrollRow{"ExactlyOneStepLeftDoesNotPullBack",
                  8,
                  4,
                  597,
                  120,
                  {N, N, N, N, 0, 115, 230, 345},
                  8,
                  296,
                  301,
                  4},
        ScrollRow{"OnePixelMorePullsBack",
                  8,
                  4,
                  598,
                  120,
                  {N, N, N, 0, 115, 230, 345, 460},
                  8,
                  222,
                  376,
                  3},
        ScrollRow{"NoTabFits", 8, 2, 492, 500, {N, N, N, N, N, N, N, N}, 0, 122, -122, 2},
        ScrollRow{"FirstBeyondTheCount",
                  8,
                  50,
                  492,
                  120,
                  {N, N, N, N, 0, 115, 230, 345},
                  8,
                  244,
                  248,
                  4}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LayoutScroll, DeletingTheLastTabPullsBack) {
    auto S = DemoLayoutStrip(8, psScroll);
    S->SetFirstTab(4);
    // Tabs 4 to 6 now use 345 of the 470, and the 125 left exceed a step of 115, so the run starts
    // one tab earlier. The slot becomes 492 / 7 = 70.
    S->DeleteTab(7);
    EXPECT_EQ(S->State().FFirstTab, 3);
    EXPECT_EQ(S->Lefts(), (Ints{N, N, N, 0, 115, 230, 345}));
    EXPECT_EQ(S->State().FEndTab, 7);
    EXPECT_EQ(S->State().FThumbLeft, 210);
    EXPECT_EQ(S->State().FThumbWidth, 282);
}

TEST(LayoutScroll, WideningPullsBackToFiveTabs) {
    auto S = DemoLayoutStrip(8, psScroll);
    S->SetFirstTab(4);
    // The room grows to 678. Four tabs leave 218, enough for one more; the fifth leaves 103, which
    // stops the pull-back.
    S->SetBounds(0, 0, 700, 28);
    EXPECT_EQ(S->State().FFirstTab, 3);
    EXPECT_EQ(S->Lefts(), (Ints{N, N, N, 0, 115, 230, 345, 460}));
}

TEST(Layout, MaxTabWidthBelowOneBecomes120EvenWithoutTabs) {
    for (int Bad : {0, -1, -500}) {
        TProbeTabs S(nullptr);
        S.SetMaxTabWidth(Bad);
        EXPECT_EQ(S.MaxTabWidth(), 120) << Bad;
    }
}

TEST(Layout, WithoutTabsTheStripResultsStay) {
    auto S = DemoLayoutStrip(8, psScroll);
    S->SetFirstTab(3);
    // Once four or fewer tabs remain they all fit, so the first tab is back at 0 and the thumb is
    // empty well before the strip is.
    while (S->Tabs()->Count() > 0)
        S->DeleteTab(0);
    // The last run that had tabs set these; the empty runs since left them alone.
    EXPECT_EQ(S->State().FEndTab, 1);
    EXPECT_EQ(S->State().FFirstTab, 0);
    EXPECT_EQ(S->State().FThumbLeft, 0);
    EXPECT_EQ(S->State().FThumbWidth, 0);
}

TEST(Layout, LastTabGoneKeepsTheOldEndTab) {
    auto S = DemoLayoutStrip(1, psStretch);
    EXPECT_EQ(S->State().FEndTab, 1);
    S->DeleteTab(0);
    // On an empty strip FEndTab can therefore exceed the tab count, so it is no valid bound for
    // indexing tabs there.
    EXPECT_EQ(S->State().FEndTab, 1);
}

// Integer division rounds toward zero, so a small negative room gives the first tabs 0 and passes
// the whole shortfall on to the last ones.
TEST(Layout, StretchWithNegativeRoomGivesWidthsOfZeroOrLess) {
    auto S = DemoLayoutStrip(4, psStretch, true, 10);
    // Room 10 + 15 - 17 = 8 over four tabs: 2 each.
    EXPECT_EQ(S->Widths(), (Ints{2, 2, 2, 2}));
    S->SetBounds(0, 0, 0, 28);
    // Room -2: -2/4 = 0, -2/3 = 0, -2/2 = -1, -1/1 = -1.
    EXPECT_EQ(S->Widths(), (Ints{0, 0, -1, -1}));
}

// ---------------------------------------------------------------------------------------------
// SetFirstTab and TabsResize
// ---------------------------------------------------------------------------------------------

TEST(SetFirstTab, SameValueRunsNoLayout) {
    auto S = DemoLayoutStrip(8, psScroll);
    S->SetFirstTab(3);
    TTabItemProbe::Left(S->Tabs()->GetItem(3)) = 999; // a layout run would put it back to 0
    S->Invalidations = 0;
    S->SetFirstTab(3);
    EXPECT_EQ(S->TabLeft(3), 999);
    EXPECT_EQ(S->Invalidations, 0);
}

TEST(SetFirstTab, PulledBackToWhereItStoodRunsLayoutWithoutRepaint) {
    auto S = DemoLayoutStrip(8, psScroll);
    S->SetFirstTab(4);
    TTabItemProbe::Left(S->Tabs()->GetItem(4)) = 999;
    S->Invalidations = 0;
    // From tab 5 three tabs leave 125 of the room, more than a step, so the run returns to 4. The
    // overwritten 999 proves that the layout ran; the repaint depends on where the first tab ends
    // up, not on the value asked for.
    S->SetFirstTab(5); // pulled back to 4
    EXPECT_EQ(S->State().FFirstTab, 4);
    EXPECT_EQ(S->TabLeft(4), 0);
    EXPECT_EQ(S->Invalidations, 0);
}

TEST(SetFirstTab, MovingRepaintsUnlessReading) {
    auto S = DemoLayoutStrip(8, psScroll);
    S->Invalidations = 0;
    S->SetFirstTab(2);
    EXPECT_EQ(S->Invalidations, 1);
    // While the reading flag is set the first tab still moves, but no repaint is requested.
    S->SetComponentStateFlag(csReading, true);
    S->SetFirstTab(3);
    EXPECT_EQ(S->State().FFirstTab, 3);
    EXPECT_EQ(S->Invalidations, 1);
}

TEST(SetFirstTab, StretchPutsItBackToZeroWithoutRepaint) {
    auto S = DemoLayoutStrip(8, psStretch);
    S->Invalidations = 0;
    S->SetFirstTab(3);
    EXPECT_EQ(S->State().FFirstTab, 0);
    EXPECT_EQ(S->Invalidations, 0);
}

TEST(SetFirstTab, NegativeCountsAsZero) {
    // Every tab fits with room to spare, where a negative first tab would step back forever.
    auto S = DemoLayoutStrip(2, psScroll);
    S->SetFirstTab(-3);
    EXPECT_EQ(S->State().FFirstTab, 0);
    // The lowest int must be clamped before any arithmetic, since stepping back from it would
    // overflow.
    S->SetFirstTab(INT32_MIN);
    EXPECT_EQ(S->State().FFirstTab, 0);
    EXPECT_EQ(S->Lefts(), (Ints{0, 115}));
}

TEST(TabsResize, SizeChangeRelaysUnlessCreating) {
    auto S = DemoLayoutStrip(5, psStretch);
    S->SetControlStateFlag(csCreating, true);
    S->SetBounds(0, 0, 300, 28);
    EXPECT_EQ(S->TabWidth(0), 99); // untouched
    S->SetControlStateFlag(csCreating, false);
    // The width differs from the 300 set before, so this call is a real size change and not a
    // repeat of the last one.
    S->SetBounds(0, 0, 301, 28);
    EXPECT_NE(S->TabWidth(0), 99);
}

// ---------------------------------------------------------------------------------------------
// The pull-back in one pass gives what stepping back one run at a time gives
// ---------------------------------------------------------------------------------------------

namespace {

struct LayoutInputs {
    int Width, Count, MaxTabWidth, Overlap, AddWidth, AddX, First;
    bool AddButton;
};

// First and MaxTabWidth are inputs as well: the caller fills them in and the reference run
// corrects them in place.
struct LayoutOutputs {
    Ints Lefts, Widths;
    int First, End, ThumbLeft, ThumbWidth, MaxTabWidth;
    bool operator==(const LayoutOutputs&) const = default;
};

// The scroll layout exactly as written down step by step, re-running the whole layout once
// per step of the pull-back.
void ReferenceScrollRun(const LayoutInputs& In, LayoutOutputs& Out) {
    if (Out.MaxTabWidth < 1)
        Out.MaxTabWidth = 120;
    const int Count = In.Count;
    Out.End = -1;
    // A run of n tabs spans n steps plus one overlap, because the last tab is not covered by a
    // next one. Taking that overlap off first lets the loop count in whole steps.
    int Room = In.Width - In.Overlap;
    if (In.AddButton)
        Room = Room - In.AddWidth - In.AddX;
    const int Step = Out.MaxTabWidth - In.Overlap;
    int Left = 0;
    for (int I = 0; I < Count; ++I) {
        // This is tested for tabs before First too. If not even one step fits, End becomes 0
        // although First is larger, and the thumb width below turns negative.
        bool TooWide = Step > Room;
        if (I >= Out.First && !TooWide) {
            Out.Lefts[I] = Left;
            Room -= Step;
            Left += Step;
        } else {
            Out.Lefts[I] = -1;
            if (TooWide && Out.End < 0)
                Out.End = I;
        }
        Out.Widths[I] = Out.MaxTabWidth;
    }
    // This exit ends the pull-back at the latest when First reaches 0. A negative First would miss
    // it and could recurse without end.
    if (Out.First == 0 && Out.End < 0) {
        Out.ThumbLeft = Out.ThumbWidth = 0;
        Out.End = Count;
        return;
    }
    // Count must be at least 1 here.
    const int Slot = In.Width / Count;
    Out.ThumbLeft = Out.First * Slot;
    if (Out.End >= 0) {
        Out.ThumbWidth = (Out.End - Out.First) * Slot;
        return;
    }
    // No tab was too wide, so the run reaches the last tab. It stays unless strictly more than one
    // step of room is left over.
    if (Step >= Room) {
        Out.End = Count;
        Out.ThumbWidth = In.Width - Out.ThumbLeft;
        return;
    }
    Out.First -= 1;
    ReferenceScrollRun(In, Out);
}

// The values must stand in the order of the members of LayoutOutputs, since the braces fill them
// by position.
LayoutOutputs Observe(const TProbeTabs& S) {
    return {S.Lefts(),         S.Widths(),           S.State().FFirstTab,
            S.State().FEndTab, S.State().FThumbLeft, S.State().FThumbWidth,
            S.MaxTabWidth()};
}

} // namespace

TEST(LayoutScroll, OnePassPullBackMatchesSteppingBackRunByRun) {
    // The fixed seed repeats the same cases on each run with the same standard library.
    std::mt19937 Rng(20261215);
    auto Pick = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); };
    for (int Case = 0; Case < 20000; ++Case) {
        LayoutInputs In;
        In.Count = Pick(1, 30);
        In.Width = Pick(0, 1500);
        In.MaxTabWidth = Pick(-5, 300);
        int Effective = In.MaxTabWidth < 1 ? 120 : In.MaxTabWidth;
        // Overlaps from a gap through to at least a whole tab, where the step is zero or less.
        In.Overlap = Pick(-30, Effective + 20);
        In.AddButton = Pick(0, 1) == 1;
        In.AddWidth = Pick(0, 40);
        In.AddX = Pick(-10, 10);
        // The first tab may lie beyond the count but is never negative, which the reference could
        // not handle.
        In.First = Pick(0, In.Count + 5);

        TProbeTabs S(nullptr);
        S.SetBounds(0, 0, In.Width, 28);
        S.AddTabs(In.Count);
        auto Sheet = SheetOfSize(In.AddWidth, 3);
        S.SetAddButtonBitmap(Sheet.get());
        S.SetAddButtonX(In.AddX);
        S.SetShowAddButton(In.AddButton);
        S.SetTabsOverlapping(In.Overlap);
        S.SetMaxTabWidth(In.MaxTabWidth);
        S.SetPaintStyle(psScroll);
        // The field is written directly and last, past SetFirstTab and after the setters, so the
        // one run below starts from exactly this value.
        S.State().FFirstTab = In.First;
        S.ChangingTabWidth();

        // Only First and MaxTabWidth matter as starting values; the reference overwrites the rest.
        LayoutOutputs Want{Ints(In.Count), Ints(In.Count), In.First, 0, 0, 0, In.MaxTabWidth};
        ReferenceScrollRun(In, Want);
        ASSERT_EQ(Observe(S), Want)
            << "case " << Case << ": width " << In.Width << ", " << In.Count << " tabs, max "
            << In.MaxTabWidth << ", overlap " << In.Overlap << ", add " << In.AddButton << " "
            << In.AddWidth << "/" << In.AddX << ", first " << In.First;
    }
}
