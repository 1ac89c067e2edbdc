// Hints on the headless screen with an injected clock: when they show and go, which text the
// strip offers (a tab's caption only when it is cut short), and that they follow the pointer.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/StdCtrls.h>

#include <gtest/gtest.h>

using namespace nimb;

namespace {

const std::string Long = "A caption far too long for any tab";
const std::string Longer = "Another caption that does not fit";

// The demo strip on a 492 x 120 form that shows hints, tab 1 and tab 3 with captions cut
// short, and a panel with a hint of its own below.
class Hints : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Application->SetClock([this] { return Now; });
        Form = new TForm(Application);
        Form->SetClientSize(492, 120);
        Form->SetShowHint(true);
        Strip = AddDemoStrip(Form);
        Strip->Tabs()->GetItem(1)->SetCaption(Long);
        Strip->Tabs()->GetItem(3)->SetCaption(Longer);
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(0, 60, 200, 40);
        Panel->SetHint("The panel");
        Form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        delete Form;
        Application->SetClock(nullptr);
    }
    void MoveTo(int X, int Y) {
        TPoint P = Form->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    }
    void Wait(uint64_t Ms) {
        Now += Ms;
        Application->ProcessTimers();
        Application->ProcessMessages();
    }
    std::string Shown() const { return Application->HintText(); }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TProbeTabs* Strip = nullptr;
    TPanel* Panel = nullptr;
    uint64_t Now = 1000;
};

} // namespace

TEST_F(Hints, WhichTextShows) {
    struct {
        const char* Name;
        int X, Y;
        std::string Hint;
    } Rows[] = {
        {"CutCaption", 170, 10, Long},
        {"CaptionThatFits", 290, 10, ""},
        {"SelectedTabThatFits", 60, 10, ""},
        {"AnotherCutCaption", 400, 10, Longer},
        {"AddButton", 470, 10, ""},
        {"PastTheStrip", 488, 10, ""},
        {"Band", 170, 26, ""},
        {"PanelHint", 50, 80, "The panel"},
        {"FormWithoutHint", 300, 80, ""},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        MoveTo(R.X, R.Y);
        Wait(Application->HintPause());
        EXPECT_EQ(Shown(), R.Hint);
        EXPECT_EQ(Application->HintWindow() != nullptr, !R.Hint.empty());
        MoveTo(300, 110); // off to the form, and a fresh pause
        Wait(10);
    }
}

TEST_F(Hints, ShowsAfterThePauseAndGoesAfterTheHidePause) {
    MoveTo(170, 10);
    Wait(Application->HintPause() - 1);
    EXPECT_EQ(Shown(), "");
    MoveTo(175, 12); // moving within the same tab keeps the pause running
    Wait(1);
    EXPECT_EQ(Shown(), Long);
    Wait(Application->HintHidePause() - 1);
    EXPECT_EQ(Shown(), Long);
    Wait(1);
    EXPECT_EQ(Shown(), "");
    // Resting on, or moving within the tab, brings it back no more.
    MoveTo(180, 12);
    Wait(5000);
    EXPECT_EQ(Shown(), "");
}

TEST_F(Hints, FollowsThePointerFromTabToTab) {
    MoveTo(170, 10);
    Wait(Application->HintPause());
    ASSERT_EQ(Shown(), Long);
    const THintWindow* First = Application->HintWindow();
    const int32_t Left = First->Left();
    MoveTo(400, 10);
    EXPECT_EQ(Shown(), Longer) << "at once, with no new pause";
    EXPECT_EQ(Application->HintWindow(), First) << "the same window, moved";
    EXPECT_GT(Application->HintWindow()->Left(), Left);
    EXPECT_EQ(Application->HintWindow()->Top(), Form->ClientToScreen({0, 30}).Y);
    MoveTo(290, 10); // a caption that fits
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Application->HintWindow(), nullptr);
}

TEST_F(Hints, PressWheelAndLeaveHideIt) {
    struct {
        const char* Name;
        std::function<void(THeadlessBackend&)> Do;
    } Rows[] = {
        {"Press", [](THeadlessBackend& S) { S.Press(TPointerButton::Right); }},
        {"Wheel", [](THeadlessBackend& S) { S.Wheel(0, -1); }},
        {"LeaveTheWindow", [](THeadlessBackend& S) { S.MovePointer(1900, 1000); }},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        MoveTo(170, 10);
        Wait(Application->HintPause());
        ASSERT_EQ(Shown(), Long);
        R.Do(*Screen);
        Application->ProcessMessages();
        EXPECT_EQ(Shown(), "");
        Screen->Release(TPointerButton::Right);
        MoveTo(300, 110);
        Wait(10);
    }
}

TEST_F(Hints, ShowHintFollowsTheParentUnlessSet) {
    Form->SetShowHint(false);
    MoveTo(170, 10);
    Wait(Application->HintPause());
    EXPECT_EQ(Shown(), "");
    Strip->SetShowHint(true);
    EXPECT_FALSE(Strip->ParentShowHint());
    MoveTo(172, 10);
    MoveTo(171, 10);
    MoveTo(400, 10);
    Wait(Application->HintPause());
    EXPECT_EQ(Shown(), Longer);
}

TEST_F(Hints, TheHintIsAPopupWindowOnTheScreen) {
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    const uint32_t Beneath = W->Pixel(172, 32);
    MoveTo(170, 10);
    Wait(Application->HintPause());
    ASSERT_NE(Application->HintWindow(), nullptr);
    const THintWindow* H = Application->HintWindow();
    // A window of its own, 20 pixels below the pointer, that leaves the keyboard with the form.
    ASSERT_EQ(Screen->Windows().size(), 2u);
    auto* Popup = static_cast<THeadlessWindow*>(H->Window());
    EXPECT_EQ(Popup->Spec().Role, TWindowRole::Tooltip);
    EXPECT_EQ(Popup->ClientOrigin(), Form->ClientToScreen({170, 30}));
    EXPECT_EQ(Screen->ScreenPixel(Form->ClientToScreen({172, 32})), 0xFFFFE1u) << "its face";
    EXPECT_EQ(Screen->ScreenPixel(Popup->ClientOrigin()), 0x767676u) << "its frame";
    EXPECT_EQ(W->Pixel(172, 32), Beneath) << "the form's own pixels are untouched";
    // The pointer goes through it to what lies beneath; leaving the tab takes the hint away
    // and closes its window.
    MoveTo(172, 32);
    EXPECT_EQ(Application->MouseControl(), Form->ControlAtPos({172, 32}));
    EXPECT_EQ(Application->HintWindow(), nullptr);
    EXPECT_EQ(Screen->Windows().size(), 1u);
}

TEST_F(Hints, TheHintStaysOnTheDesktop) {
    // Near the desktop's bottom right corner the hint moves left and opens above the pointer.
    TForm* Corner = new TForm(Application);
    Corner->SetBounds(THeadlessBackend::DesktopWidth - 300, THeadlessBackend::DesktopHeight - 100,
                      300, 100);
    Corner->SetShowHint(true);
    Corner->SetHint("A hint wider than the little room left on the right of the desktop");
    Corner->Show();
    const TPoint P{THeadlessBackend::DesktopWidth - 5, THeadlessBackend::DesktopHeight - 5};
    Screen->MovePointer(P.X, P.Y);
    Application->ProcessMessages();
    Wait(Application->HintPause());
    const THintWindow* H = Application->HintWindow();
    ASSERT_NE(H, nullptr);
    EXPECT_EQ(H->Left() + H->Width(), THeadlessBackend::DesktopWidth);
    EXPECT_EQ(H->Top() + H->Height(), P.Y - 2);
    delete Corner;
    EXPECT_EQ(Application->HintWindow(), nullptr) << "it goes with its form";
}
