// The strip's pixels, painted headless and read back: the layers, the three slices, the
// buttons, the band and the thumb, and (loosely) the captions.
#include "Blend.h"
#include "DemoStrip.h"
#include "StripPrivate.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nimb;

namespace {

// A painted strip, 0xAARRGGBB per pixel.
struct TPicturePixels {
    std::unique_ptr<TOffscreen> Image;
    uint32_t At(int X, int Y) const { return Image->Pixel(X, Y); }
};

TPicturePixels Render(TNimbTabs& S) {
    TPicturePixels P{std::make_unique<TOffscreen>(S.Width(), S.Height())};
    S.PaintTo(P.Image->DC());
    return P;
}

constexpr uint32_t White = 0xFFFFFFFF; // the strip's own background without a parent
// The band's rows 1 to 4 are opaque: exactly these colours on screen.
constexpr uint32_t BandRow[5] = {0, 0xFFCDE9F8, 0xFFAEDEF5, 0xFF9ED6F2, 0xFF8FC9E5};

uint32_t SelectedSheet(const TNimbTabs& S, int Col, int Row) {
    return S.TabsBitmap()->Pixel(Col, 50 + Row);
}

} // namespace

TEST(Paint, BandRowsCarryTheBandColoursAcrossTheStrip) {
    auto S = MakeDemoStrip();
    auto P = Render(*S);
    for (int X = 0; X < 492; ++X) {
        for (int Y = 25; Y <= 27; ++Y)
            ASSERT_EQ(P.At(X, Y), BandRow[Y - 23]) << "x " << X << ", row " << Y;
        if (X >= 120) { // the selected tab covers the band from 0 to 119
            ASSERT_EQ(P.At(X, 24), BandRow[1]) << "x " << X;
        }
    }
    // The band sheet's top row is translucent: it shows what lies beneath.
    EXPECT_EQ(P.At(488, 23), Over(S->BottomBitmap()->Pixel(0, 0), White));
}

TEST(Paint, SelectedTabCoversTheBandInThreeSlices) {
    auto S = MakeDemoStrip();
    auto P = Render(*S);
    // Left slice: sheet columns 0 to 6 unscaled; right slice: 18 to 24 at 113 to 119; the
    // middle stretches columns 7 to 17 over 106 pixels (nearest neighbour).
    struct Probe {
        int X, SheetCol;
    } Probes[] = {{3, 3},    {6, 6},    {7, 7},    {60, 7 + (2 * 53 + 1) * 11 / (2 * 106)},
                  {112, 17}, {113, 18}, {116, 21}, {119, 24}};
    for (Probe Pr : Probes) {
        for (int Y : {10, 20, 23, 24}) {
            uint32_t Want =
                Over(SelectedSheet(*S, Pr.SheetCol, Y), Y >= 23 ? BandRow[Y - 23] : White);
            // Captions and the icon sit in rows 2 to 21 between columns 3 and 114.
            if (Y < 22 && Pr.X > 2 && Pr.X < 114)
                continue;
            EXPECT_EQ(P.At(Pr.X, Y), Want) << "x " << Pr.X << ", row " << Y;
        }
    }
}

TEST(Paint, CloseButtonOnTheSelectedTab) {
    auto S = MakeDemoStrip();
    S->Tabs()->GetItem(0)->SetCaption("");
    auto Without = Render(*S);
    S->SetShowCloseButtons(true);
    auto With = Render(*S);
    int Changed = 0;
    for (int Y = 0; Y < 28; ++Y)
        for (int X = 0; X < 492; ++X) {
            bool Inside = X >= 85 && X <= 115 && Y >= 1 && Y <= 16;
            if (!Inside) {
                ASSERT_EQ(With.At(X, Y), Without.At(X, Y))
                    << "outside the button at " << X << ", " << Y;
                continue;
            }
            uint32_t Sheet = S->ButtonsBitmap()->Pixel(X - 85, Y - 1); // the normal frame
            ASSERT_EQ(With.At(X, Y), Over(Sheet, Without.At(X, Y))) << X << ", " << Y;
            Changed += With.At(X, Y) != Without.At(X, Y);
        }
    EXPECT_GT(Changed, 200);
}

TEST(Paint, CloseButtonFramesHotBeforePressed) {
    auto S = MakeDemoStrip();
    S->SetShowCloseButtons(true);
    auto FrameAt = [&](int Hot, int Pressed) {
        // The fields as the hover tracking leaves them, set through the pointer path.
        S->Perform(WM_NCHITTEST, 0, MakeLParam(300, 26)); // the band clears everything
        if (Pressed >= 0) {
            S->Perform(WM_NCHITTEST, 0, MakeLParam(Pressed * 115 + 100, 5));
            S->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(Pressed * 115 + 100, 5));
        }
        if (Hot >= 0)
            S->Perform(WM_NCHITTEST, 0, MakeLParam(Hot * 115 + 100, 5));
        auto P = Render(*S);
        return P.At(100, 8);
    };
    uint32_t Normal = FrameAt(-1, -1), Pressed = FrameAt(-1, 0), Hot = FrameAt(0, -1);
    EXPECT_NE(Normal, Pressed);
    EXPECT_NE(Normal, Hot);
    EXPECT_NE(Hot, Pressed);
    // A tab both hot and pressed cannot come about through the pointer (a held button never
    // becomes hot), so the hot frame is checked where it does: on another tab's button while
    // this one is held.
    S->SetHideCloseButton(false);
    FrameAt(1, 0);
    auto P = Render(*S);
    uint32_t HotOnTab1 = P.At(115 + 100, 8);
    EXPECT_EQ(P.At(100, 8), Pressed);
    EXPECT_NE(HotOnTab1, P.At(230 + 100, 8));
}

TEST(Paint, AddButtonAfterTheLastTab) {
    auto S = MakeDemoStrip();
    S->SetShowAddButton(false);
    auto Without = Render(*S);
    S->SetShowAddButton(true);
    auto With = Render(*S);
    int Changed = 0;
    for (int Y = 0; Y < 28; ++Y)
        for (int X = 0; X < 492; ++X)
            if (With.At(X, Y) != Without.At(X, Y)) {
                ++Changed;
                ASSERT_TRUE(X >= 460 && X <= 481 && Y >= 3 && Y <= 22) << X << ", " << Y;
            }
    EXPECT_GT(Changed, 100);
    // Where nothing covers it, the button is its sheet's top frame over the background.
    EXPECT_EQ(With.At(470, 10), Over(S->AddButtonBitmap()->Pixel(10, 7), White));
}

TEST(Paint, AddButtonWithoutLaidOutTabsStandsAtItsOffset) {
    auto S = MakeDemoStrip();
    S->SetPaintStyle(psScroll);
    S->SetMaxTabWidth(500); // no tab fits
    S->SetAddButtonX(30);
    auto P = Render(*S);
    EXPECT_EQ(P.At(40, 10), Over(S->AddButtonBitmap()->Pixel(10, 7), White));
    EXPECT_EQ(P.At(200, 10), White) << "no tab is drawn";
}

TEST(Paint, WideMarginDrawsOnlyTheEdgeSlices) {
    auto S = MakeDemoStrip();
    S->SetTabMargin(13);
    S->Tabs()->GetItem(0)->SetCaption("");
    S->Tabs()->GetItem(0)->SetPicture(nullptr);
    auto P = Render(*S);
    EXPECT_EQ(P.At(5, 12), Over(SelectedSheet(*S, 5, 12), White));
    EXPECT_EQ(P.At(110, 12), Over(SelectedSheet(*S, 15, 12), White));
    EXPECT_EQ(P.At(60, 12), White) << "no middle slice";
}

TEST(Paint, ThumbAndBandRules) {
    auto S = MakeDemoStrip();
    for (int I = 0; I < 4; ++I)
        S->Tabs()->Add();
    S->SetPaintStyle(psScroll);
    auto P = Render(*S);
    // The thumb over slots 0 to 3 (244 pixels), from the thumb sheet.
    EXPECT_EQ(P.At(100, 26), S->ScrollBottomBitmap()->Pixel(0, 3));
    EXPECT_EQ(P.At(243, 26), S->ScrollBottomBitmap()->Pixel(0, 3));
    EXPECT_EQ(P.At(244, 26), BandRow[3]);

    S->SetMaxTabWidth(500);
    S->SetFirstTab(2); // the thumb width goes negative
    P = Render(*S);
    for (int X = 0; X < 492; X += 7)
        ASSERT_EQ(P.At(X, 26), BandRow[3]) << "no thumb at " << X;

    S->SetBottomBitmap(nullptr);
    P = Render(*S);
    EXPECT_EQ(P.At(100, 26), White) << "no band, no thumb";
}

TEST(Paint, HotTabIsDrawnOverThePlainOnes) {
    auto S = MakeDemoStrip();
    S->Perform(WM_NCHITTEST, 0, MakeLParam(170, 10));
    ASSERT_EQ(S->State().FHotTab, 1);
    auto P = Render(*S);
    // At x 232 tab 1 (right slice, sheet column 22) overlaps tab 2 (column 2): the hot tab
    // comes last.
    const TBitmap& Sheet = *S->TabsBitmap();
    uint32_t Tab2 = Over(Sheet.Pixel(2, 12), White);
    EXPECT_EQ(P.At(232, 12), Over(Sheet.Pixel(22, 25 + 12), Tab2));
}

TEST(Paint, EmptyTabSheetStillDrawsIconsAndCaptions) {
    auto S = MakeDemoStrip();
    S->SetTextShadow(false);
    S->TabsBitmap()->Assign(nullptr); // emptied in place: the metrics stay
    auto P = Render(*S);
    int Dark = 0;
    for (int X = 19; X < 114; ++X)
        for (int Y = 2; Y < 22; ++Y)
            Dark += (P.At(X, Y) & 0xFF) < 0x90;
    EXPECT_GT(Dark, 10);
    EXPECT_NE(P.At(3 + 8, 4 + 8), White) << "the icon";
}

// ---------------------------------------------------------------------------------------------
// Captions
// ---------------------------------------------------------------------------------------------

namespace {

// The pixels that a caption changes: a render with it against one without.
std::vector<TPoint> CaptionPixels(TNimbTabs& S, int Tab) {
    std::string Caption = S.Tabs()->GetItem(Tab)->Caption();
    S.Tabs()->GetItem(Tab)->SetCaption("");
    auto Blank = Render(S);
    S.Tabs()->GetItem(Tab)->SetCaption(Caption);
    auto Shown = Render(S);
    std::vector<TPoint> Out;
    for (int Y = 0; Y < S.Height(); ++Y)
        for (int X = 0; X < S.Width(); ++X)
            if (Blank.At(X, Y) != Shown.At(X, Y))
                Out.push_back({X, Y});
    return Out;
}

bool Inside(const std::vector<TPoint>& Pixels, TRect R) {
    for (TPoint P : Pixels)
        if (!R.Contains(P)) {
            ADD_FAILURE() << "drawn at " << P.X << ", " << P.Y;
            return false;
        }
    return true;
}

} // namespace

TEST(PaintCaption, DrawnOnlyInsideTheCaptionRectangle) {
    auto S = MakeDemoStrip();
    // Selected tab 0: left 19, top 2, right 114, bottom 25.
    auto Shadowed = CaptionPixels(*S, 0);
    EXPECT_GT(Shadowed.size(), 30u);
    EXPECT_TRUE(Inside(Shadowed, {19, 2, 114, 25}));

    S->SetTextShadow(false);
    auto Plain = CaptionPixels(*S, 0);
    EXPECT_GT(Plain.size(), 30u);
    EXPECT_TRUE(Inside(Plain, {19, 2, 114, 25}));

    // With the close button shown the rectangle ends at 83.
    S->SetShowCloseButtons(true);
    EXPECT_TRUE(Inside(CaptionPixels(*S, 0), {19, 2, 83, 25}));
}

TEST(PaintCaption, PlainTextInTheFontColour) {
    auto S = MakeDemoStrip();
    S->SetTextShadow(false);
    S->Font()->SetColor(clRed);
    auto P = Render(*S);
    int Red = 0;
    for (int X = 19; X < 114; ++X)
        for (int Y = 2; Y < 25; ++Y) {
            uint32_t C = P.At(X, Y);
            Red += ((C >> 16) & 0xFF) > 0xC0 && (C & 0xFF) < 0x60 && ((C >> 8) & 0xFF) < 0x60;
        }
    EXPECT_GT(Red, 10);
}

TEST(PaintCaption, LongCaptionStaysInItsRectangle) {
    auto S = MakeDemoStrip();
    S->Tabs()->GetItem(0)->SetCaption("A caption far too long for a tab of this width");
    // The shadow lies 2 pixels right of and 1 below the text, which fills the rectangle.
    EXPECT_TRUE(Inside(CaptionPixels(*S, 0), {19, 2, 116, 26}));
    S->SetTextShadow(false);
    EXPECT_TRUE(Inside(CaptionPixels(*S, 0), {19, 2, 114, 25}));
}

TEST(PaintCaption, UnboundShadowRoutineStillDrawsCaptions) {
    auto S = MakeDemoStrip();
    ASSERT_TRUE(S->TextShadow());
    // Another strip's lookup fails: the routine is unbound for every strip.
    BuiltinModules::SetExportHidden("comctl32.dll", "DrawShadowText", true);
    EXPECT_FALSE(LoadDrawShadowText());
    EXPECT_TRUE(S->TextShadow());
    auto Pixels = CaptionPixels(*S, 0);
    BuiltinModules::SetExportHidden("comctl32.dll", "DrawShadowText", false);
    LoadDrawShadowText();
    EXPECT_GT(Pixels.size(), 30u);
}

TEST(Paint, PaintChangesNoField) {
    auto S = MakeDemoStrip();
    S->Perform(WM_NCHITTEST, 0, MakeLParam(300, 10));
    auto Before = std::make_tuple(S->State().FHotTab, S->State().FFirstTab, S->State().FEndTab,
                                  S->SelectedTab(), S->Lefts(), S->Widths(), S->Invalidations);
    Render(*S);
    EXPECT_EQ(Before, std::make_tuple(S->State().FHotTab, S->State().FFirstTab, S->State().FEndTab,
                                      S->SelectedTab(), S->Lefts(), S->Widths(), S->Invalidations));
}

// Any 32-bit property value paints: positions far outside the strip draw nothing there, and
// no sum of them wraps on the way to the drawing services.
TEST(Paint, ExtremePropertyValuesPaintAndHitTest) {
    using TSet = std::function<void(TNimbTabs&)>;
    struct {
        const char* Name;
        TSet Set;
    } Cases[] = {
        {"TextYMin", [](TNimbTabs& S) { S.SetTextY(INT32_MIN + 1); }},
        {"TextYMax", [](TNimbTabs& S) { S.SetTextY(INT32_MAX); }},
        {"CloseButtonXMin", [](TNimbTabs& S) { S.SetCloseButtonX(INT32_MIN); }},
        {"CloseButtonXMax", [](TNimbTabs& S) { S.SetCloseButtonX(INT32_MAX); }},
        {"CloseButtonYMin", [](TNimbTabs& S) { S.SetCloseButtonY(INT32_MIN); }},
        {"IconXMax", [](TNimbTabs& S) { S.SetIconX(INT32_MAX); }},
        {"IconXMin", [](TNimbTabs& S) { S.SetIconX(INT32_MIN); }},
        {"TabMarginMax", [](TNimbTabs& S) { S.SetTabMargin(INT32_MAX); }},
        {"TabMarginMin", [](TNimbTabs& S) { S.SetTabMargin(INT32_MIN); }},
        {"AddButtonXMax", [](TNimbTabs& S) { S.SetAddButtonX(INT32_MAX); }},
        {"OverlapMin", [](TNimbTabs& S) { S.SetTabsOverlapping(INT32_MIN); }},
        {"WideScrollTabs",
         [](TNimbTabs& S) {
             S.SetPaintStyle(psScroll);
             S.SetTabsOverlapping(-1000);
             S.SetMaxTabWidth(INT32_MAX - 1);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto S = MakeDemoStrip();
        S->SetShowCloseButtons(true);
        S->SetHideCloseButton(false);
        C.Set(*S);
        auto P = Render(*S);
        for (int X : {0, 100, 250, 470, 491})
            S->Perform(WM_NCHITTEST, 0, MakeLParam(X, 5));
        Render(*S);
        EXPECT_EQ(P.At(300, 27), BandRow[4]) << "the band is drawn as ever";
    }
}
