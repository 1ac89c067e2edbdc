// The tabs' kept images: a strip that copies its tabs from them paints exactly what it paints
// drawing every tab anew, in every look, and after every kind of change.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "TabImages.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/platform/ExtCtrls.h>

#include <gtest/gtest.h>

#include <functional>

using namespace nimb;

namespace {

std::unique_ptr<TOffscreen> Render(TNimbTabs& S) {
    auto Image = std::make_unique<TOffscreen>(S.Width(), S.Height());
    S.PaintTo(Image->DC());
    return Image;
}

// The first pixel where A and B differ, or an empty string.
std::string FirstDifference(TOffscreen& A, TOffscreen& B) {
    for (int Y = 0; Y < A.Height(); ++Y)
        for (int X = 0; X < A.Width(); ++X)
            if (A.Pixel(X, Y) != B.Pixel(X, Y))
                return "at " + std::to_string(X) + ", " + std::to_string(Y);
    return "";
}

void Hover(TProbeTabs& S, int X, int Y) {
    S.Perform(WM_NCHITTEST, 0, MakeLParam(X, Y));
}

// The clock the spinners' timers run on in these tests.
uint64_t Now = 1000;

// Moves the clock one spinner period on and lets the timers that are due fire.
void TurnSpinners() {
    Now += TNimbTabs::BusyInterval;
    Application->ProcessTimers();
}

// The built-in skin, which draws the states, with one tab in each: the first tab in a colour
// group, the second modified, the third busy and the fourth pinned (it moves to the front).
void WithStates(TProbeTabs& S) {
    ApplyDefaultSkin(&S);
    S.Tabs()->GetItem(0)->SetColor(clRed);
    S.Tabs()->GetItem(1)->SetModified(true);
    S.Tabs()->GetItem(2)->SetBusy(true);
    S.Tabs()->GetItem(3)->SetPinned(true);
}

struct TImagesCase {
    const char* Name;
    // Puts the strip in the state painted.
    std::function<void(TProbeTabs&)> Prepare;
    // A change made after the images were made; the next paint must show it.
    std::function<void(TProbeTabs&)> Change;
};

const TImagesCase ImagesCases[] = {
    {"Demo", [](TProbeTabs&) {}, nullptr},
    {"HotTab", [](TProbeTabs& S) { Hover(S, 170, 10); }, nullptr},
    {"HotThenAnotherHot", [](TProbeTabs& S) { Hover(S, 170, 10); },
     [](TProbeTabs& S) { Hover(S, 290, 10); }},
    {"CloseButtons",
     [](TProbeTabs& S) {
         S.SetShowCloseButtons(true);
         S.SetHideCloseButton(false);
         S.State().FPressedCloseButton = 2;
         Hover(S, 170, 10);
     },
     nullptr},
    {"SelectedInTheMiddle", [](TProbeTabs& S) { S.SetSelectedTab(3); }, nullptr},
    {"ScrolledWithThumb",
     [](TProbeTabs& S) {
         for (int I = 0; I < 6; ++I)
             S.Tabs()->Add();
         S.SetPaintStyle(psScroll);
         S.SetSelectedTab(5);
         S.SetFirstTab(2);
         Hover(S, 300, 10);
     },
     nullptr},
    {"SqueezedFit",
     [](TProbeTabs& S) {
         for (int I = 0; I < 20; ++I)
             S.Tabs()->Add();
         S.SetPaintStyle(psFit);
         Hover(S, 100, 10);
     },
     nullptr},
    {"WideMargin", [](TProbeTabs& S) { S.SetTabMargin(70); }, nullptr},
    {"PlainCaptionsOnColour",
     [](TProbeTabs& S) {
         S.SetTextShadow(false);
         S.SetColor(clYellow);
     },
     nullptr},
    {"CaptionChanged", [](TProbeTabs& S) { Hover(S, 170, 10); },
     [](TProbeTabs& S) { S.Tabs()->GetItem(1)->SetCaption("Another caption"); }},
    {"ColourChanged", [](TProbeTabs&) {}, [](TProbeTabs& S) { S.SetColor(clAqua); }},
    {"PictureRedrawnInPlace", [](TProbeTabs&) {},
     [](TProbeTabs& S) {
         // A program that draws into a picture asks for a repaint to show it.
         TGraphic* G = S.Tabs()->GetItem(2)->Picture()->Graphic();
         TBitmap* Icon = dynamic_cast<TBitmap*>(G);
         if (auto* I = dynamic_cast<TIcon*>(G))
             Icon = &I->Image();
         ASSERT_NE(Icon, nullptr);
         for (int Y = 0; Y < Icon->Height(); ++Y)
             Icon->ScanLine(Y)[0] = 0xFF000080;
         S.Invalidate();
     }},
    {"States", WithStates, nullptr},
    {"StatesUnderThePointer",
     [](TProbeTabs& S) {
         WithStates(S);
         S.SetShowCloseButtons(true);
         // The modified tab, now third: its close button takes the dot's place.
         Hover(S, 270, 10);
     },
     nullptr},
    {"StatesChanged", WithStates,
     [](TProbeTabs& S) {
         // In their order now: pinned, coloured, modified, busy.
         S.Tabs()->GetItem(1)->SetColor(clBlue);
         S.Tabs()->GetItem(2)->SetModified(false);
         S.Tabs()->GetItem(3)->SetBusy(false);
     }},
    {"SpinnerTurned", WithStates, [](TProbeTabs&) { TurnSpinners(); }},
    {"PinnedWithoutAnIcon",
     [](TProbeTabs& S) {
         S.Tabs()->GetItem(2)->SetPicture(nullptr);
         S.Tabs()->GetItem(2)->SetPinned(true);
     },
     [](TProbeTabs& S) { S.Tabs()->GetItem(0)->SetCaption("Another caption"); }},
    {"SpinnerTurnedUnderThePointer",
     [](TProbeTabs& S) {
         WithStates(S);
         Hover(S, 400, 10);
     },
     [](TProbeTabs&) { TurnSpinners(); }},
};

void PrintTo(const TImagesCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class TabImages : public testing::TestWithParam<TImagesCase> {
  protected:
    void SetUp() override {
        Application->SetClock([] { return Now; });
    }
    void TearDown() override { Application->SetClock(nullptr); }
};

TEST_P(TabImages, PaintEqualsDrawingEveryTab) {
    auto Kept = MakeDemoStrip();
    auto Direct = MakeDemoStrip();
    Direct->State().FTabImages->SetEnabled(false);
    for (TProbeTabs* S : {Kept.get(), Direct.get()})
        GetParam().Prepare(*S);
    Render(*Kept); // makes the images
    auto A = Render(*Kept), B = Render(*Direct);
    EXPECT_EQ(FirstDifference(*A, *B), "") << "before any change";
    if (GetParam().Change) {
        for (TProbeTabs* S : {Kept.get(), Direct.get()})
            GetParam().Change(*S);
        A = Render(*Kept);
        B = Render(*Direct);
        EXPECT_EQ(FirstDifference(*A, *B), "") << "after the change";
    }
}

INSTANTIATE_TEST_SUITE_P(States, TabImages, testing::ValuesIn(ImagesCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A turn of the spinner repaints its box alone and keeps every tab's image: once the spinner
// has shown each of its frames, turning it draws no image anew.
TEST(TabImagesKept, ASpinnerTurnReusesTheImages) {
    UseHeadlessScreen();
    Application->SetClock([] { return Now; });
    auto* Form = new TForm(Application);
    Form->SetClientSize(492, 60);
    TProbeTabs* S = AddDemoStrip(Form);
    WithStates(*S);
    Form->Show();
    Application->ProcessMessages();
    auto* Window = static_cast<THeadlessWindow*>(Form->Window());
    const int Frames = S->BusyBitmap()->Height() / S->BusyBitmap()->Width();
    ASSERT_GT(Frames, 1);
    for (int I = 0; I < Frames; ++I) {
        TurnSpinners();
        Application->ProcessMessages();
    }
    const int64_t Made = S->State().FTabImages->Made();
    Window->ClearPresented();
    TurnSpinners();
    Application->ProcessMessages();
    EXPECT_EQ(S->State().FTabImages->Made(), Made) << "a turn after a whole round makes no image";
    const int Size = S->BusyBitmap()->Width();
    EXPECT_EQ(Window->PresentedPixels(), Size * Size) << "only the spinner's box is presented";
    delete Form;
    Application->SetClock(nullptr);
}

} // namespace
