// Geometry that painting and the hit test share: the close button's rectangle, and which tabs
// the two look at when tabs stand where the last layout did not put them.
#include "DemoStrip.h"

#include <gtest/gtest.h>

#include <string>

using namespace nimb;

namespace {

TPoint ScreenOf(const TNimbTabs& S, int X, int Y) {
    return S.ClientToScreen({X, Y});
}

int HitTest(TProbeTabs& S, int X, int Y) {
    const TPoint P = ScreenOf(S, X, Y);
    return S.Perform(WM_NCHITTEST, 0, MakeLParam(P.X, P.Y));
}

std::unique_ptr<TOffscreen> Render(TNimbTabs& S) {
    auto Image = std::make_unique<TOffscreen>(S.Width(), S.Height());
    S.PaintTo(Image->DC());
    return Image;
}

// A close-button sheet of three opaque frames in one colour, so that the drawn button is
// told from everything else by its colour alone.
constexpr uint32_t ButtonColour = 0xFF10E020;
std::unique_ptr<TBitmap> SolidButtons(int W, int FrameH) {
    auto B = SheetOfSize(W, 3 * FrameH);
    for (int Y = 0; Y < 3 * FrameH; ++Y)
        for (int X = 0; X < W; ++X)
            B->SetPixel(X, Y, ButtonColour);
    return B;
}

struct TButtonCase {
    const char* Name;
    int SheetW, FrameH, CloseButtonX, CloseButtonY;
    bool FromPrototype; // the sheet comes from a prototype, the metrics stay the strip's own
};

class CloseButtonGeometry : public ::testing::TestWithParam<TButtonCase> {};

} // namespace

// The hit test takes exactly the drawn button less its left column and top row, for the
// strip's own sheet and for a prototype's of another width. The selected tab is drawn last,
// so its whole button shows.
TEST_P(CloseButtonGeometry, HitIsTheDrawnButtonLessItsLeftColumnAndTopRow) {
    const TButtonCase& C = GetParam();
    auto S = MakeDemoStrip();
    auto Proto = MakeDemoStrip();
    const int Width = C.FromPrototype ? C.SheetW + 9 : C.SheetW;
    S->SetButtonsBitmap(SolidButtons(C.SheetW, C.FrameH).get());
    if (C.FromPrototype) {
        Proto->SetButtonsBitmap(SolidButtons(Width, C.FrameH).get());
        S->SetPrototype(Proto.get());
    }
    S->SetCloseButtonX(C.CloseButtonX);
    S->SetCloseButtonY(C.CloseButtonY);
    S->SetShowCloseButtons(true);
    S->Tabs()->GetItem(0)->SetCaption("");
    S->Tabs()->GetItem(0)->SetPicture(nullptr);

    // The drawn button of tab 0 (0 to 119): the bounding box of its colour.
    auto Image = Render(*S);
    int L = 1 << 20, T = 1 << 20, R = -1, B = -1;
    for (int Y = 0; Y < 28; ++Y)
        for (int X = 0; X < 120; ++X)
            if (Image->Pixel(X, Y) == ButtonColour) {
                L = std::min(L, X), T = std::min(T, Y);
                R = std::max(R, X), B = std::max(B, Y);
            }
    ASSERT_GE(R, 0) << "no button drawn";
    EXPECT_EQ(R - L + 1, Width);
    EXPECT_EQ(R, 120 - C.CloseButtonX - 1);
    EXPECT_EQ(T, C.CloseButtonY);
    EXPECT_EQ(B, C.CloseButtonY + C.FrameH - 1);

    for (int Y = T - 1; Y <= B + 1; ++Y)
        for (int X = L - 1; X <= R + 1; ++X) {
            HitTest(*S, 300, 26); // the band: every hover field cleared
            HitTest(*S, X, Y);
            const bool Inside = X > L && X <= R && Y > T && Y <= B;
            ASSERT_EQ(S->State().FHotCloseButton, Inside ? 0 : -1) << "x " << X << ", y " << Y;
        }
}

INSTANTIATE_TEST_SUITE_P(Rows, CloseButtonGeometry,
                         ::testing::Values(TButtonCase{"DemoOffsets", 31, 16, 4, 1, false},
                                           TButtonCase{"Narrow", 12, 8, 6, 3, false},
                                           TButtonCase{"InsetFarLeft", 20, 10, 60, 6, false},
                                           TButtonCase{"PrototypeSheetWider", 31, 16, 4, 1, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

namespace {

// A scrolled strip of ten tabs with neither captions nor icons, Width pixels wide; at the
// demo's width tabs 3 to 6 are laid out at 0, 115, 230 and 345.
std::unique_ptr<TProbeTabs> ScrolledStrip(int Width, bool AddButton) {
    auto S = MakeDemoStrip();
    S->SetBounds(0, 0, Width, 28);
    S->SetShowAddButton(AddButton);
    S->SetPaintStyle(psScroll);
    for (int I = 0; I < 6; ++I)
        S->Tabs()->Add();
    for (int I = 0; I < 10; ++I) {
        S->Tabs()->GetItem(I)->SetCaption("");
        S->Tabs()->GetItem(I)->SetPicture(nullptr);
    }
    S->ChangingTabWidth();
    S->SetFirstTab(3);
    return S;
}

// Tab Moved of S stands past the laid-out run, where the last layout did not put it. Until
// the next layout it is drawn where it stands (columns X0 to X1 above the band show what
// Reference shows there) and found there (at HitX); the layout then leaves it unplaced.
void ExpectKeptUntilTheNextLayout(TProbeTabs& S, int Moved, const TOffscreen& Reference, int X0,
                                  int X1, int HitX, int HotAfterLayout) {
    ASSERT_GE(Moved, S.State().FEndTab);
    ASSERT_GE(S.TabLeft(Moved), 0);
    auto After = Render(S);
    for (int Y = 0; Y < 23; ++Y)
        for (int X = X0; X <= X1; ++X)
            ASSERT_EQ(After->Pixel(X, Y), Reference.Pixel(X, Y)) << "x " << X << ", y " << Y;
    HitTest(S, HitX, 10);
    EXPECT_EQ(S.State().FHotTab, Moved);

    S.ChangingTabWidth();
    EXPECT_EQ(S.TabLeft(Moved), -1);
    HitTest(S, HitX, 10);
    EXPECT_EQ(S.State().FHotTab, HotAfterLayout);
}

} // namespace

TEST(TabsPastTheRun, OneMovedToTheEndKeepsItsPlace) {
    // Without the add button, which stands after whatever tab the run now ends with.
    auto S = ScrolledStrip(492, false);
    ASSERT_EQ(S->State().FEndTab, 7);
    auto Before = Render(*S);
    S->Tabs()->GetItem(4)->SetIndex(9); // the tab at 115
    // Columns 120 to 229 belong to the tab at 115 alone.
    ExpectKeptUntilTheNextLayout(*S, 9, *Before, 120, 229, 150, 4);
}

TEST(TabsPastTheRun, OneTakenFromAnotherStripKeepsItsPlace) {
    // This strip's run ends at 465; the wider one's tab 7 stands at 460.
    auto S = ScrolledStrip(492, false);
    auto Wide = ScrolledStrip(700, false);
    ASSERT_EQ(S->State().FEndTab, 7);
    ASSERT_EQ(Wide->TabLeft(7), 460);
    auto Reference = Render(*Wide);
    Wide->Tabs()->GetItem(7)->SetCollection(S->Tabs());
    // Columns 466 to 491 belong to the tab at 460 alone, here and in the wider strip.
    ExpectKeptUntilTheNextLayout(*S, 10, *Reference, 466, 491, 480, -1);
}
