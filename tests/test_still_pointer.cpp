// Hover under a still pointer: the window moves or is resized, or the strip scrolls, while the
// pointer stays where it is. With Application->RetestStillPointer the hover follows at once;
// without it the hover waits for the pointer to move, and a press acts on what lies under the
// pointer now either way.
#include "FormStrip.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

class StillPointer : public TFormStrip {
  protected:
    void SetUp() override {
        TFormStrip::SetUp();
        Strip->SetShowCloseButtons(true);
        Strip->SetHideCloseButton(false);
        Application->ProcessMessages();
    }
    void TearDown() override {
        Application->SetRetestStillPointer(false);
        TFormStrip::TearDown();
    }
    // The middle of tab I's close button, in the form's client coordinates.
    TPoint CloseButtonOf(int I) const {
        const TRect Tab = Strip->TabRect(I);
        const int32_t Right = Tab.Right - Strip->CloseButtonX();
        return {Right - Strip->ButtonsBitmap()->Width() / 2,
                Strip->CloseButtonY() + Strip->State().FCloseButtonHeight / 2};
    }
    // Moves the window by (DX, DY) under the pointer.
    void MoveWindowBy(int32_t DX, int32_t DY) {
        const TPoint O = Form->Window()->ClientOrigin();
        Screen->MoveWindow(Form->Window(), O.X + DX, O.Y + DY);
        Application->ProcessMessages();
    }
    // A click where the pointer rests, without moving it.
    void ClickHere() {
        Screen->Press(TPointerButton::Left);
        Screen->Release(TPointerButton::Left);
        Application->ProcessMessages();
    }
};

class StillPointerTable;

struct StillRow {
    std::string Name;
    bool Retest;                                    // Application->RetestStillPointer
    std::function<void(StillPointerTable&)> Change; // what moves under the still pointer
    int HotTab, HotCloseButton;                     // the hover right after the change
    std::string Deleted;                            // what a click there then deletes, or ""
};

void PrintTo(const StillRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class StillPointerTable : public StillPointer, public testing::WithParamInterface<StillRow> {
  public:
    using StillPointer::CloseButtonOf;
    using StillPointer::MoveWindowBy;
    TProbeTabs* Tabs() { return Strip; }
    THeadlessBackend* Display() { return Screen; }
};

TEST_P(StillPointerTable, HoverAndPressFollowWhatLiesUnderThePointer) {
    const StillRow& Row = GetParam();
    Application->SetRetestStillPointer(Row.Retest);
    const TPoint P = CloseButtonOf(1);
    MoveTo(P.X, P.Y);
    ASSERT_EQ(Strip->State().FHotTab, 1);
    ASSERT_EQ(Strip->State().FHotCloseButton, 1);
    const TPoint Before = Screen->Pointer();
    Row.Change(*this);
    ASSERT_EQ(Screen->Pointer(), Before) << "the pointer must stay still";
    EXPECT_EQ(Strip->State().FHotTab, Row.HotTab) << "hot tab";
    EXPECT_EQ(Strip->State().FHotCloseButton, Row.HotCloseButton) << "hot close button";
    ClickHere();
    std::string Deleted;
    for (const std::string& Entry : Spy.Log)
        if (Entry.rfind("DeleteTab ", 0) == 0)
            Deleted += Entry.substr(0, Entry.find(' ', 10));
    EXPECT_EQ(Deleted, Row.Deleted);
}

// The demo strip's tabs stand one tab width apart; the pointer rests on tab 1's close button.
int32_t Stride(StillPointerTable& T) {
    return T.Tabs()->TabRect(2).Left - T.Tabs()->TabRect(1).Left;
}

INSTANTIATE_TEST_SUITE_P(
    Still, StillPointerTable,
    testing::Values(
        // The window goes up under the pointer, which now lies over the form below the strip.
        StillRow{"WindowMovedOffTheStrip", true,
                 [](StillPointerTable& T) { T.MoveWindowBy(0, -60); }, -1, -1, ""},
        // Off by default: the light stays until the pointer moves, and the press still goes to
        // the form under the pointer, not to the close button that was there.
        StillRow{"WindowMovedOffTheStripWithoutRetest", false,
                 [](StillPointerTable& T) { T.MoveWindowBy(0, -60); }, 1, 1, ""},
        // The window goes one tab to the left: the pointer is over the next tab's close button.
        StillRow{"WindowMovedOntoTheNextCloseButton", true,
                 [](StillPointerTable& T) { T.MoveWindowBy(-Stride(T), 0); }, 2, 2, "DeleteTab 3"},
        StillRow{"WindowMovedOntoTheNextCloseButtonWithoutRetest", false,
                 [](StillPointerTable& T) { T.MoveWindowBy(-Stride(T), 0); }, 1, 1, "DeleteTab 3"},
        // The strip, anchored to both sides, narrows with the window: its tabs shrink from
        // under the pointer, which now lies on tab 3, off its close button.
        StillRow{"WindowResizedUnderThePointer", true,
                 [](StillPointerTable& T) {
                     T.Tabs()->SetAnchors({akLeft, akTop, akRight});
                     T.Display()->ResizeClient(300, 300);
                     Application->ProcessMessages();
                 },
                 3, -1, ""},
        // The program scrolls the strip: the pointer is over tab 3's close button now.
        StillRow{"StripScrolledUnderThePointer", true,
                 [](StillPointerTable& T) {
                     TProbeTabs* S = T.Tabs();
                     S->SetPaintStyle(psScroll);
                     S->AddTabs(4);
                     S->SetFirstTab(2);
                     Application->ProcessMessages();
                 },
                 3, 3, "DeleteTab 4"}),
    [](const testing::TestParamInfo<StillRow>& I) { return I.param.Name; });

// The hover follows where the pointer is now: a re-test that finds the pointer gone from every
// window of the program (the window went from beneath it) clears the strip's light.
TEST_F(StillPointer, AWindowMovedFromBeneathThePointerLetsGo) {
    Application->SetRetestStillPointer(true);
    const TPoint P = CloseButtonOf(1);
    MoveTo(P.X, P.Y);
    ASSERT_EQ(Strip->State().FHotCloseButton, 1);
    MoveWindowBy(0, 400);
    EXPECT_EQ(Strip->State().FHotTab, -1);
    EXPECT_EQ(Strip->State().FHotCloseButton, -1);
    EXPECT_EQ(Application->MouseControl(), nullptr);
}

// Closing a tab by its close button moves the next tab under the pointer: its close button
// lights, as in a browser, so that clicks in one place close tab after tab.
TEST_F(StillPointer, ClosingATabLightsTheCloseButtonThatMovesUnderThePointer) {
    Application->SetRetestStillPointer(true);
    const TPoint P = CloseButtonOf(1);
    Click(P.X, P.Y);
    ASSERT_EQ(Strip->Tabs()->Count(), 3);
    EXPECT_EQ(Strip->State().FHotTab, 1);
    EXPECT_EQ(Strip->State().FHotCloseButton, 1);
    ClickHere();
    EXPECT_EQ(Strip->Tabs()->Count(), 2);
}

// While a button is held the pointer belongs to the press: a scroll meanwhile is not re-tested
// until the button comes up.
TEST_F(StillPointer, ARetestWaitsForTheRelease) {
    Application->SetRetestStillPointer(true);
    Strip->SetPaintStyle(psScroll);
    Strip->AddTabs(4);
    Application->ProcessMessages();
    const TRect Tab = Strip->TabRect(1);
    MoveTo(Tab.Left + 20, 10);
    Screen->Press(TPointerButton::Left);
    Application->ProcessMessages();
    ASSERT_EQ(Strip->SelectedTab(), 2);
    ASSERT_EQ(Strip->State().FHotTab, -1);
    Strip->SetFirstTab(2);
    Application->ProcessMessages();
    EXPECT_EQ(Strip->State().FHotTab, -1) << "no re-test while the button is held";
    Screen->Release(TPointerButton::Left);
    Application->ProcessMessages();
    EXPECT_EQ(Strip->State().FHotTab, 3);
}

// Moving no window of this screen changes nothing.
TEST_F(StillPointer, MovingAWindowThatIsNotTheScreensIsIgnored) {
    Application->SetRetestStillPointer(true);
    const TPoint Origin = Form->Window()->ClientOrigin();
    Screen->MoveWindow(nullptr, 10, 10);
    Application->ProcessMessages();
    EXPECT_EQ(Form->Window()->ClientOrigin(), Origin);
}

} // namespace

namespace {

// X reports a release to the window the press went down in, wherever the pointer is: after a
// drag from one window onto another, the pointer's last place lies over the other window, and
// a re-test there reaches that window's controls.
TEST(StillPointerWindows, ARetestAfterADragReachesTheWindowThePointerIsOver) {
    UseHeadlessScreen();
    Application->SetRetestStillPointer(true);
    std::unique_ptr<TForm> From(new TForm(Application)), To(new TForm(Application));
    From->SetClientSize(492, 100);
    To->SetClientSize(492, 100);
    To->SetBounds(600, 0, To->Width(), To->Height());
    TProbeTabs* Target = AddDemoStrip(To.get());
    From->Show();
    To->Show();
    Application->ProcessMessages();
    auto Send = [&](TBackendEventKind Kind, TPoint Screen) {
        TBackendEvent E;
        E.Kind = Kind;
        E.Window = From->Window();
        E.Screen = Screen;
        Application->HandleEvent(E);
    };
    const TRect Tab = Target->TabRect(2);
    const TPoint Over = To->ClientToScreen({Tab.Left + 20, 10});
    Send(TBackendEventKind::ButtonDown, From->ClientToScreen({100, 50}));
    Send(TBackendEventKind::PointerMove, Over);
    Send(TBackendEventKind::ButtonUp, Over);
    // The drop changes the target's tabs under the pointer.
    Target->SetMaxTabWidth(110);
    Application->ProcessMessages();
    EXPECT_EQ(Application->MouseControl(), Target);
    EXPECT_EQ(Target->State().FHotTab, Target->TabAt({Tab.Left + 20, 10}));
    EXPECT_GE(Target->State().FHotTab, 1);
    Application->SetRetestStillPointer(false);
}

} // namespace
