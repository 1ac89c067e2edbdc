// Painting only what changed: the update region's rectangles, idle windows that stay idle, the
// rectangles single changes put on the screen, and the screen built from those partial updates
// checked against a full repaint after every step of seeded random walks over the demo and the
// showcase.
//
//   NIMB_WALK_STEPS  how many steps each walk takes (default 400)
//   NIMB_WALK_SEED   the first seed (default 1); a failure names its seed and step
//
// Sections:
//   1. The region's rectangles
//   2. Helpers: a full repaint beside the screen
//   3. Idle stays idle
//   4. Single changes present only their rectangles
//   5. The equality walks
#include "HeadlessScreen.h"
#include "Showcase.h"
#include "Unit1.h"

#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/UpdateRegion.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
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

// ---------------------------------------------------------------------------------------------
// 4. Single changes present only their rectangles
// ---------------------------------------------------------------------------------------------

// The demo strip: tabs at 0, 115, 230 and 345, 120 wide; tab 0 selected; the add button from
// 460 to 482 above the band, which starts at row 23 of 28.
struct ChangeRow {
    const char* Name;
    // Brings the window to the state before the change.
    std::function<void(TDemoSession&)> Before;
    // Makes the one change.
    std::function<void(TDemoSession&)> Change;
    // The rectangles (form client coordinates) the change may present.
    std::function<std::vector<TRect>(TDemoSession&)> Allowed;
    // The most pixels it may present.
    int64_t MaxPixels;
};

void PrintTo(const ChangeRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class SingleChange : public testing::TestWithParam<ChangeRow>, protected TDemoSession {
  protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

TEST_P(SingleChange, PresentsOnlyItsRectangles) {
    const ChangeRow& Row = GetParam();
    Row.Before(*this);
    Application->ProcessMessages();
    THeadlessWindow* W = ScreenOf(Form);
    W->ClearPresented();
    Row.Change(*this);
    Application->ProcessMessages();
    const std::vector<TRect> Allowed = Row.Allowed(*this);
    ASSERT_FALSE(W->Presented().empty()) << "the change never reached the screen";
    // Every presented pixel lies in one of the allowed rectangles (a presented rectangle may
    // span two neighbouring ones).
    for (const TRect& R : W->Presented()) {
        int Outside = 0;
        for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
            for (int32_t X = R.Left; X < R.Right; ++X) {
                bool In = false;
                for (const TRect& A : Allowed)
                    In |= A.Contains({X, Y});
                Outside += !In;
            }
        EXPECT_EQ(Outside, 0) << "presented " << Text(R) << ", outside what the change allows";
    }
    EXPECT_LE(W->PresentedPixels(), Row.MaxPixels);
    EXPECT_EQ(ScreensDiffer(Form), "");
}

INSTANTIATE_TEST_SUITE_P(
    DemoWindow, SingleChange,
    testing::Values(
        // Qt's tab bar repaints the two tabs, 2 x 120 x 28 pixels; the demo strip's two
        // neighbours overlap by five columns.
        ChangeRow{"HoverToTheNextTab",
                  [](TDemoSession& S) { S.MoveTo(S.Form->NimbTabs1, 150, 10); },
                  [](TDemoSession& S) { S.MoveTo(S.Form->NimbTabs1, 260, 10); },
                  [](TDemoSession& S) {
                      return std::vector<TRect>{S.InForm(S.Form->NimbTabs1, {115, 0, 350, 28})};
                  },
                  7280},
        ChangeRow{"CloseButtonHot",
                  [](TDemoSession& S) {
                      S.Form->NimbTabs1->SetShowCloseButtons(true);
                      S.MoveTo(S.Form->NimbTabs1, 150, 10);
                  },
                  [](TDemoSession& S) { S.MoveTo(S.Form->NimbTabs1, 115 + 90, 5); },
                  [](TDemoSession& S) {
                      return std::vector<TRect>{S.InForm(S.Form->NimbTabs1, {115, 0, 235, 28})};
                  },
                  120 * 28},
        ChangeRow{"AddButtonHot", [](TDemoSession& S) { S.MoveTo(S.Form, 480, 240); },
                  [](TDemoSession& S) { S.MoveTo(S.Form->NimbTabs1, 470, 10); },
                  [](TDemoSession& S) {
                      return std::vector<TRect>{S.InForm(S.Form->NimbTabs1, {460, 0, 482, 23})};
                  },
                  22 * 23},
        // A selection repaints the strip, and the demo names the tab on its panel.
        ChangeRow{
            "Selection", [](TDemoSession& S) { S.MoveTo(S.Form->NimbTabs1, 150, 10); },
            [](TDemoSession& S) {
                S.Screen->Press();
                S.Screen->Release();
            },
            [](TDemoSession& S) {
                return std::vector<TRect>{S.InForm(S.Form->NimbTabs1), S.InForm(S.Form->Panel1)};
            },
            492 * 28 + 492 * 110},
        ChangeRow{
            "CaptionChange", [](TDemoSession&) {},
            [](TDemoSession& S) { S.Form->NimbTabs1->Tabs()->GetItem(2)->SetCaption("Changed"); },
            [](TDemoSession& S) { return std::vector<TRect>{S.InForm(S.Form->NimbTabs1)}; },
            492 * 28}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------------------------
// 5. The equality walks
// ---------------------------------------------------------------------------------------------

long EnvNumber(const char* Name, long Default) {
    const char* S = std::getenv(Name);
    return S && *S ? std::strtol(S, nullptr, 10) : Default;
}

// Random steps a user takes over a window: pointer moves (half of them over the strip), clicks
// of every button, drags (band drags and reorders where they start on the band or a tab),
// keys, typed digits, the wheel, resizes, hints coming and going as the clock moves on, and
// the focus leaving and coming back.
class TWalker {
  public:
    TWalker(THeadlessBackend* Screen, TForm* Form, TControl* Strip, uint64_t& Now, unsigned Seed)
        : FScreen(Screen), FForm(Form), FStrip(Strip), FNow(Now), FRandom(Seed) {}

    // Takes one step and answers what it was.
    std::string Step() {
        std::ostringstream Out;
        const int Kind = Pick(100);
        if (Kind < 30) {
            const TPoint P = RandomPoint();
            FScreen->MovePointer(P.X, P.Y);
            Out << "move to " << P.X << ", " << P.Y;
        } else if (Kind < 42) {
            const int Clicks = Pick(4) == 0 ? 2 : 1;
            FScreen->Press(TPointerButton::Left, Clicks);
            FScreen->Release(TPointerButton::Left);
            Out << "left click" << (Clicks == 2 ? " (double)" : "");
        } else if (Kind < 46) {
            FScreen->Press(TPointerButton::Right);
            FScreen->Release(TPointerButton::Right);
            Out << "right click";
        } else if (Kind < 49) {
            FScreen->Press(TPointerButton::Middle);
            FScreen->Release(TPointerButton::Middle);
            Out << "middle click";
        } else if (Kind < 58) {
            FScreen->Press(TPointerButton::Left);
            Out << "drag";
            for (int I = 0, N = 1 + Pick(4); I < N; ++I) {
                const int DX = Pick(161) - 80, DY = Pick(9) - 4;
                FScreen->MovePointerBy(DX, DY);
                Out << " by " << DX << ", " << DY;
                Application->ProcessMessages();
            }
            FScreen->Release(TPointerButton::Left);
        } else if (Kind < 70) {
            static const struct {
                uint16_t Key;
                uint8_t Modifiers;
            } Keys[] = {{VK_TAB, 0},
                        {VK_TAB, kmShift},
                        {VK_TAB, kmCtrl},
                        {VK_LEFT, 0},
                        {VK_RIGHT, 0},
                        {VK_UP, 0},
                        {VK_DOWN, 0},
                        {VK_HOME, 0},
                        {VK_END, 0},
                        {VK_SPACE, 0},
                        {VK_RETURN, 0},
                        {VK_ESCAPE, 0},
                        {VK_DELETE, 0},
                        {VK_BACK, 0},
                        {VK_APPS, 0},
                        {VK_F10, kmShift},
                        {VK_NEXT, kmCtrl},
                        {VK_PRIOR, kmCtrl},
                        {'T', kmCtrl},
                        {'W', kmCtrl},
                        {'3', kmCtrl},
                        {VK_F4, kmCtrl},
                        {VK_TAB, kmCtrl | kmShift}};
            const auto& K = Keys[Pick(int(std::size(Keys)))];
            FScreen->PressKey(K.Key, K.Modifiers);
            Out << "key " << K.Key << " with " << int(K.Modifiers);
        } else if (Kind < 74) {
            const std::string Digit(1, char('0' + Pick(10)));
            FScreen->TypeText(Digit);
            Out << "type " << Digit;
        } else if (Kind < 82) {
            const double DX = Pick(4) == 0 ? Pick(3) - 1 : 0, DY = Pick(3) - 1;
            FScreen->Wheel(DX, DY);
            Out << "wheel " << DX << ", " << DY;
        } else if (Kind < 86) {
            const int W = 250 + Pick(700), H = 120 + Pick(500);
            FScreen->ResizeClient(W, H);
            Out << "resize to " << W << " x " << H;
        } else if (Kind < 96) {
            const unsigned Ms = Pick(2) ? 600 : 2600;
            FNow += Ms;
            Out << "wait " << Ms << " ms";
        } else {
            FScreen->LoseFocus();
            Application->ProcessMessages();
            FScreen->GainFocus();
            Out << "focus lost and back";
        }
        Application->ProcessMessages();
        return Out.str();
    }

  private:
    int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FRandom); }
    // A screen point: half the time over the strip, else anywhere over the window and a
    // little past its edges.
    TPoint RandomPoint() {
        TControl* Over = Pick(2) ? FStrip : FForm;
        const TPoint O = Over->ClientToScreen({0, 0});
        const int W = Over->ClientWidth(), H = Over->ClientHeight();
        return {O.X - 4 + Pick(W + 8), O.Y - 4 + Pick(H + 8)};
    }

    THeadlessBackend* FScreen;
    TForm* FForm;
    TControl* FStrip;
    uint64_t& FNow;
    std::mt19937 FRandom;
};

// Walks Form through NIMB_WALK_STEPS random steps and checks the screen after each one.
void WalkAndCompare(THeadlessBackend* Screen, TForm* Form, TControl* Strip, uint64_t& Now,
                    unsigned Seed) {
    ASSERT_EQ(ScreensDiffer(Form), "");
    TWalker Walker(Screen, Form, Strip, Now, Seed);
    const long Steps = EnvNumber("NIMB_WALK_STEPS", 400);
    for (long I = 0; I < Steps && Form->Showing(); ++I) {
        const std::string What = Walker.Step();
        const std::string D = ScreensDiffer(Form);
        ASSERT_EQ(D, "") << "seed " << Seed << ", step " << I << ": " << What;
    }
}

class EqualityWalk : public testing::TestWithParam<unsigned> {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Application->SetClock([this] { return Now; });
    }
    void TearDown() override { Application->SetClock(nullptr); }
    unsigned Seed() const { return unsigned(EnvNumber("NIMB_WALK_SEED", 1)) + GetParam(); }

    THeadlessBackend* Screen = nullptr;
    uint64_t Now = 1000;
};

TEST_P(EqualityWalk, DemoScreenEqualsAFullRepaint) {
    auto* Form = new TForm1(Application);
    Form->Show();
    Application->ProcessMessages();
    WalkAndCompare(Screen, Form, Form->NimbTabs1, Now, Seed());
    delete Form;
}

TEST_P(EqualityWalk, ShowcaseScreenEqualsAFullRepaint) {
    auto* Form = new TShowcaseForm(Application);
    Form->Show();
    Application->ProcessMessages();
    WalkAndCompare(Screen, Form, Form->Strip(), Now, Seed());
    delete Form;
}

// The same with the tabs' states on: a pinned tab, a spinner turning for the walk's first ten
// seconds, a dot that gives way to the close button, colour bands.
TEST_P(EqualityWalk, ShowcaseWithTabStatesScreenEqualsAFullRepaint) {
    auto* Form = new TShowcaseForm(Application);
    Form->ShowTabStates();
    Form->Show();
    Application->ProcessMessages();
    WalkAndCompare(Screen, Form, Form->Strip(), Now, Seed());
    delete Form;
}

INSTANTIATE_TEST_SUITE_P(Seeds, EqualityWalk, testing::Values(0u, 1u, 2u));

} // namespace
