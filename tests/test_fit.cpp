// psFit: the tabs share the width as in psStretch down to MinTabWidth, then scroll as in
// psScroll at that width. Worked on the demo strip's numbers (tabs overlapping by 5, a
// 22-pixel add button drawn 5 pixels into the last tab).
#include "DemoStrip.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/platform/Gdi.h>

#include <gtest/gtest.h>

#include <memory>

using namespace nimb;

namespace {

using Ints = std::vector<int>;

std::unique_ptr<TProbeTabs> FitStrip(int Width, int Tabs, int MinTabWidth) {
    auto S = MakeDemoStrip();
    S->SetBounds(0, 0, Width, S->Height());
    S->Tabs()->Clear();
    S->AddTabs(Tabs);
    S->SetMinTabWidth(MinTabWidth);
    S->SetPaintStyle(psFit);
    return S;
}

} // namespace

struct FitRow {
    const char* Name;
    int Width, Tabs, MinTabWidth, FirstTab;
    Ints Widths, Lefts;
    int First, End, ThumbLeft, ThumbWidth;
};

void PrintTo(const FitRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class LayoutFit : public testing::TestWithParam<FitRow> {};

// On a 200-pixel strip the tabs share 178 + 5n pixels (n tabs) while that gives each at least
// MinTabWidth; scrolling, a run has 178 pixels and each tab takes MinTabWidth - 5 of them.
TEST_P(LayoutFit, SharesThenScrolls) {
    const FitRow& R = GetParam();
    auto S = FitStrip(R.Width, R.Tabs, R.MinTabWidth);
    S->SetFirstTab(R.FirstTab);
    EXPECT_EQ(S->Widths(), R.Widths);
    EXPECT_EQ(S->Lefts(), R.Lefts);
    EXPECT_EQ(S->State().FFirstTab, R.First);
    EXPECT_EQ(S->State().FEndTab, R.End);
    EXPECT_EQ(S->State().FThumbLeft, R.ThumbLeft);
    EXPECT_EQ(S->State().FThumbWidth, R.ThumbWidth);
}

INSTANTIATE_TEST_SUITE_P(
    DemoSkin, LayoutFit,
    testing::Values(
        FitRow{"OneTabCappedAtMaxTabWidth", 200, 1, 40, 0, {120}, {0}, 0, 1, 0, 0},
        FitRow{"FourShare", 200, 4, 40, 0, {49, 49, 50, 50}, {0, 44, 88, 133}, 0, 4, 0, 0},
        // 203 / 5 = 40: the narrowest tab is exactly MinTabWidth, so they still share.
        FitRow{
            "FiveJustFit", 200, 5, 40, 0, {40, 40, 41, 41, 41}, {0, 35, 70, 106, 142}, 0, 5, 0, 0},
        FitRow{"SixScroll",
               200,
               6,
               40,
               0,
               {40, 40, 40, 40, 40, 40},
               {0, 35, 70, 105, 140, -1},
               0,
               5,
               0,
               165},
        FitRow{"SixAtANarrowerMinimumShare",
               200,
               6,
               30,
               0,
               {34, 34, 35, 35, 35, 35},
               {0, 29, 58, 88, 118, 148},
               0,
               6,
               0,
               0},
        FitRow{"ScrolledToTheEnd",
               200,
               8,
               40,
               3,
               {40, 40, 40, 40, 40, 40, 40, 40},
               {-1, -1, -1, 0, 35, 70, 105, 140},
               3,
               8,
               75,
               125},
        FitRow{"ScrolledPastTheEndPullsBack",
               200,
               8,
               40,
               7,
               {40, 40, 40, 40, 40, 40, 40, 40},
               {-1, -1, -1, 0, 35, 70, 105, 140},
               3,
               8,
               75,
               125},
        // The demo strip's own width: thirteen tabs share 535 pixels, fourteen scroll.
        FitRow{"DemoWidthThirteen",
               492,
               13,
               40,
               0,
               {41, 41, 41, 41, 41, 41, 41, 41, 41, 41, 41, 42, 42},
               {0, 36, 72, 108, 144, 180, 216, 252, 288, 324, 360, 396, 433},
               0,
               13,
               0,
               0},
        FitRow{"DemoWidthFourteen",
               492,
               14,
               40,
               0,
               Ints(14, 40),
               {0, 35, 70, 105, 140, 175, 210, 245, 280, 315, 350, 385, 420, -1},
               0,
               13,
               0,
               455},
        // Below 1 counts as 1; above MaxTabWidth (120) as MaxTabWidth.
        FitRow{"MinimumAboveMaxTabWidth", 200, 2, 500, 0, {120, 120}, {0, -1}, 0, 1, 0, 100},
        FitRow{"MinimumBelowOne", 10, 3, -7, 0, {1, 1, 1}, {0, -4, -8}, 0, 3, 0, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LayoutFit, SharingAgainForgetsTheScroll) {
    auto S = FitStrip(200, 8, 40);
    S->SetFirstTab(3);
    ASSERT_EQ(S->State().FFirstTab, 3);
    S->DeleteTab(7);
    S->DeleteTab(6);
    S->DeleteTab(5);
    EXPECT_EQ(S->State().FFirstTab, 0);
    EXPECT_EQ(S->Widths(), (Ints{40, 40, 41, 41, 41}));
    EXPECT_EQ(S->State().FThumbWidth, 0);
    // SetFirstTab has nothing to scroll while the tabs fit.
    S->SetFirstTab(2);
    EXPECT_EQ(S->State().FFirstTab, 0);
    EXPECT_EQ(S->TabLeft(0), 0);
}

TEST(LayoutFit, MinTabWidthReLaysOutOnlyInFit) {
    auto S = FitStrip(200, 6, 40);
    ASSERT_EQ(S->State().FEndTab, 5);
    S->Invalidations = 0;
    S->SetMinTabWidth(30);
    EXPECT_EQ(S->State().FEndTab, 6);
    EXPECT_EQ(S->State().FThumbWidth, 0);
    EXPECT_GE(S->Invalidations, 1);

    S->SetPaintStyle(psStretch);
    const Ints Stretched = S->Widths();
    S->Invalidations = 0;
    S->SetMinTabWidth(100);
    EXPECT_EQ(S->Widths(), Stretched);
    EXPECT_EQ(S->Invalidations, 0);
}

// Once it scrolls, psFit takes the band drag and the wheel as psScroll does; while the tabs
// fit, neither moves anything.
TEST(LayoutFit, ScrollsWithTheBandAndTheWheelOnlyWhenItOverflows) {
    for (int Tabs : {5, 8}) {
        SCOPED_TRACE(Tabs);
        auto S = FitStrip(200, Tabs, 40);
        const bool Overflows = Tabs == 8;
        // A notch toward later tabs.
        S->Perform(WM_MOUSEWHEEL, MakeWheelWParam(-WHEEL_DELTA, 0), MakeLParam(100, 10));
        EXPECT_EQ(S->State().FFirstTab, Overflows ? 1 : 0);
        // A press at the band's right end drags the run to its end.
        S->Perform(WM_NCLBUTTONDOWN, HTBORDER, MakeLParam(199, 26));
        EXPECT_EQ(S->State().FScrolling, Overflows);
        EXPECT_EQ(S->State().FFirstTab, Overflows ? 3 : 0);
        S->Perform(WM_NCLBUTTONUP, HTBORDER, MakeLParam(199, 26));
        EXPECT_FALSE(S->State().FScrolling);
    }
}

// At its minimum width a psFit tab's caption fills its whole span: it keeps the icon's own gap
// (IconX, 3 in the demo skin) after the icon, and the icon stands clear of the slanted edge
// (TabMargin - 1 = 6 columns in, 3 more than elsewhere). Wider psFit tabs and psStretch place
// both as ever.
TEST(FitLooks, SqueezedTabsKeepTheIconClearOfTheEdgeAndTheCaption) {
    struct Row {
        const char* Name;
        EPaintStyle Style;
        int Tabs;
        int Shift, Gap;
    };
    // The first column where the icon's pixels differ from the bare tab's, from the tab's left.
    auto FirstIconColumn = [](TProbeTabs& S, int I) {
        TOffscreen Shot(S.Width(), S.Height()), Bare(S.Width(), S.Height());
        S.PaintTo(Shot.DC());
        S.Tabs()->GetItem(I)->Picture()->SetGraphic(nullptr);
        S.PaintTo(Bare.DC());
        S.Tabs()->GetItem(I)->Picture()->SetGraphic(&DefaultTabIcon(0));
        for (int X = S.TabLeft(I); X < S.TabLeft(I) + 24; ++X)
            for (int Y = 0; Y < S.Height(); ++Y)
                if (Shot.Pixel(X, Y) != Bare.Pixel(X, Y))
                    return X - S.TabLeft(I);
        return -1;
    };
    int Plain = -1;
    for (const Row& R :
         {Row{"psStretch", psStretch, 12, 0, 0}, Row{"psFit sharing", psFit, 4, 0, 0},
          Row{"psFit at the minimum width", psFit, 12, 3, 3}}) {
        auto S = FitStrip(200, R.Tabs, 40);
        S->SetPaintStyle(R.Style);
        // No captions, so that only the icon differs between the two pictures.
        for (int I = 0; I < R.Tabs; ++I) {
            S->Tabs()->GetItem(I)->Picture()->SetGraphic(&DefaultTabIcon(0));
            S->Tabs()->GetItem(I)->SetCaption("");
        }
        const int I = S->State().FFirstTab + 1;
        const int At = FirstIconColumn(*S, I);
        if (Plain < 0)
            Plain = At;
        EXPECT_EQ(At - Plain, R.Shift) << R.Name;
        int64_t Left = 0, Right = 0;
        S->CaptionSpan(I, Left, Right);
        EXPECT_EQ(Left - (S->TabLeft(I) + S->IconX() + R.Shift + 16), R.Gap) << R.Name;
    }
}
