// Geometry that painting and the hit test share: the close button's rectangle.
#include "DemoStrip.h"

#include <gtest/gtest.h>

#include <string>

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
            ASSERT_EQ(S->FHotCloseButton, Inside ? 0 : -1) << "x " << X << ", y " << Y;
        }
}

INSTANTIATE_TEST_SUITE_P(Rows, CloseButtonGeometry,
                         ::testing::Values(TButtonCase{"DemoOffsets", 31, 16, 4, 1, false},
                                           TButtonCase{"Narrow", 12, 8, 6, 3, false},
                                           TButtonCase{"InsetFarLeft", 20, 10, 60, 6, false},
                                           TButtonCase{"PrototypeSheetWider", 31, 16, 4, 1, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });
