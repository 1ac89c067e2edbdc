// Painting only what changed: the update region's rectangles, and idle windows that stay idle.
//
// Sections:
//   1. The region's rectangles
//   2. Helpers: a full repaint beside the screen
//   3. Idle stays idle
#include "HeadlessScreen.h"
#include "Unit1.h"

#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/UpdateRegion.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace nimb;

// Failures name a rectangle by its edges.
namespace nimb {
static void PrintTo(const TRect& R, std::ostream* O) {
    *O << "{" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << "}";
}
} // namespace nimb

namespace {

std::string Text(const TRect& R) {
    std::ostringstream O;
    PrintTo(R, &O);
    return O.str();
}

bool Inside(const TRect& Inner, const TRect& Outer) {
    return IntersectRect(Inner, Outer) == Inner;
}

// ---------------------------------------------------------------------------------------------
// 1. The region's rectangles
// ---------------------------------------------------------------------------------------------

struct RegionRow {
    const char* Name;
    std::vector<TRect> Added;
    std::vector<TRect> Expected;
};

void PrintTo(const RegionRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class UpdateRegionRects : public testing::TestWithParam<RegionRow> {};

TEST_P(UpdateRegionRects, MergeWhereCheaper) {
    TUpdateRegion Region;
    for (const TRect& R : GetParam().Added)
        Region.Include(R);
    EXPECT_EQ(Region.Rects(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UpdateRegionRects,
    testing::Values(
        RegionRow{"EmptyAddsNothing", {{5, 5, 5, 9}}, {}},
        // Two neighbouring tabs of the demo strip, overlapping by five columns.
        RegionRow{
            "OverlappingTabsBecomeOne", {{0, 7, 120, 35}, {115, 7, 235, 35}}, {{0, 7, 235, 35}}},
        RegionRow{"InsideIsAbsorbed", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
        RegionRow{"OutsideAbsorbs", {{10, 10, 20, 20}, {0, 0, 100, 100}}, {{0, 0, 100, 100}}},
        RegionRow{"FarApartStayApart",
                  {{0, 0, 40, 40}, {300, 200, 340, 240}},
                  {{0, 0, 40, 40}, {300, 200, 340, 240}}},
        // The bounding rectangle of the first and third now meets the second.
        RegionRow{"AMergeMayAllowAnother",
                  {{0, 0, 100, 20}, {0, 30, 100, 50}, {0, 15, 100, 35}},
                  {{0, 0, 100, 50}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(UpdateRegion, KeepsAtMostMaxRectsAndLosesNoPixel) {
    TUpdateRegion Region;
    std::vector<TRect> Added;
    for (int I = 0; I < 40; ++I) {
        Added.push_back(Bounds((I % 7) * 150, (I / 7) * 120, 10, 10));
        Region.Include(Added.back());
    }
    EXPECT_LE(Region.Rects().size(), TUpdateRegion::MaxRects);
    for (const TRect& A : Added) {
        bool Held = false;
        for (const TRect& R : Region.Rects())
            Held |= Inside(A, R);
        EXPECT_TRUE(Held) << Text(A);
    }
}

// ---------------------------------------------------------------------------------------------
// 2. Helpers: a full repaint beside the screen
// ---------------------------------------------------------------------------------------------

THeadlessWindow* ScreenOf(TForm* Form) {
    return static_cast<THeadlessWindow*>(Form->Window());
}

// Paints Top whole into a fresh image and compares it with what its window shows; answers a
// description of the first difference, empty when the two agree pixel for pixel.
std::string DifferenceFromFullRepaint(TWinControl& Top, TScreenWindow* Window) {
    auto* W = static_cast<THeadlessWindow*>(Window);
    std::ostringstream Out;
    const int32_t Width = std::max(Top.ClientWidth(), 1), Height = std::max(Top.ClientHeight(), 1);
    if (W->ClientWidth() != Width || W->ClientHeight() != Height) {
        Out << Top.ClassName() << ": window " << W->ClientWidth() << " x " << W->ClientHeight()
            << ", client area " << Width << " x " << Height;
        return Out.str();
    }
    TOffscreen Full(Width, Height);
    Top.PaintTo(Full.DC());
    int Differing = 0;
    for (int32_t Y = 0; Y < Height; ++Y)
        for (int32_t X = 0; X < Width; ++X)
            if ((Full.Pixel(X, Y) & 0xFFFFFF) != W->Pixel(X, Y)) {
                if (Differing++ == 0)
                    Out << Top.ClassName() << ": first difference at (" << X << ", " << Y
                        << "): screen " << std::hex << W->Pixel(X, Y) << ", full repaint "
                        << (Full.Pixel(X, Y) & 0xFFFFFF) << std::dec;
            }
    if (Differing)
        Out << "; " << Differing << " pixels differ";
    return Out.str();
}

// The form and every pop-up showing over it, each against a full repaint.
std::string ScreensDiffer(TForm* Form) {
    std::string D = DifferenceFromFullRepaint(*Form, Form->Window());
    for (TPopupWindow* P : Application->PopupWindows())
        if (D.empty() && P->Window())
            D = DifferenceFromFullRepaint(*P, P->Window());
    return D;
}

// The demo window on a fresh in-memory screen, with a clock the test steps.
struct TDemoSession {
    void Open() {
        Screen = UseHeadlessScreen();
        Application->SetClock([this] { return Now; });
        Form = new TForm1(Application);
        Form->Show();
        Application->ProcessMessages();
    }
    void Close() {
        delete Form;
        Application->SetClock(nullptr);
    }
    // Moves the pointer to client point (X, Y) of Control and handles what follows.
    void MoveTo(TControl* Control, int X, int Y) {
        const TPoint P = Control->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    }
    // Rectangle R of Control's client area in the form's client coordinates.
    TRect InForm(TControl* Control, TRect R) const {
        const TPoint O = Form->ScreenToClient(Control->ClientToScreen({0, 0}));
        return {R.Left + O.X, R.Top + O.Y, R.Right + O.X, R.Bottom + O.Y};
    }
    TRect InForm(TControl* Control) const { return InForm(Control, Control->ClientRect()); }

    THeadlessBackend* Screen = nullptr;
    TForm1* Form = nullptr;
    uint64_t Now = 1000;
};

class DemoWindow : public testing::Test, protected TDemoSession {
  protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

// ---------------------------------------------------------------------------------------------
// 3. Idle stays idle
// ---------------------------------------------------------------------------------------------

TEST_F(DemoWindow, NothingIsPaintedOrPresentedWhenNothingChanged) {
    THeadlessWindow* W = ScreenOf(Form);
    MoveTo(Form->NimbTabs1, 150, 10); // tab 1 hot
    const int Presents = W->Presents();
    for (int I = 0; I < 3; ++I)
        Application->ProcessMessages();
    EXPECT_EQ(W->Presents(), Presents);
    // Moves that change no look: within the hot tab, then over the form's bare background.
    W->ClearPresented();
    MoveTo(Form->NimbTabs1, 160, 12);
    MoveTo(Form->NimbTabs1, 170, 8);
    EXPECT_EQ(W->Presents(), Presents);
    MoveTo(Form, 400, 240); // leaving tab 1 repaints it
    const int AfterLeaving = W->Presents();
    EXPECT_EQ(AfterLeaving, Presents + 1);
    W->ClearPresented();
    MoveTo(Form, 420, 244);
    Application->ProcessMessages();
    EXPECT_EQ(W->Presents(), AfterLeaving);
    EXPECT_TRUE(W->Presented().empty());
    EXPECT_TRUE(Form->UpdateRegion().IsEmpty());
    EXPECT_EQ(ScreensDiffer(Form), "");
}

} // namespace
