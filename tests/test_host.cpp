// The screen inside another toolkit's loop, with a view that records what the host is asked to
// do: events delivered through the same routing as the framework's own loop, paints asked for
// and done by the host, the pointer held by the host, timers on the host's timer.
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/backend/Host.h>
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include "StripPrivate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace nimb;

namespace {

struct TRecordingView : THostView {
    TPoint Origin{100, 50};
    int PaintRequests = 0;
    int Presents = 0;
    const uint32_t* Pixels = nullptr;
    int32_t Width = 0, Height = 0;
    std::optional<TRect> Held;
    bool Refuse = false;

    TPoint ViewOrigin() const override { return Origin; }
    void RequestPaint() override { ++PaintRequests; }
    void Present(const uint32_t* P, int32_t W, int32_t H, int32_t) override {
        ++Presents;
        Pixels = P;
        Width = W;
        Height = H;
    }
    bool ConfinePointer(const TRect* Rect) override {
        if (Refuse && Rect)
            return false;
        Held = Rect ? std::optional<TRect>(*Rect) : std::nullopt;
        return true;
    }
};

class Host : public testing::Test {
  protected:
    void SetUp() override {
        auto Backend = std::make_unique<THostBackend>();
        Screen = Backend.get();
        Screen->OnTimersChanged = [this](int Delay) { Armed.push_back(Delay); };
        Application->SetBackend(std::move(Backend));
        Application->Initialize();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetClientSize(492, 28);
        Strip = new TNimbTabs(Form.get());
        Strip->SetParent(Form.get());
        Strip->SetBounds(0, 0, 492, 28);
        Strip->SetAnchors({akLeft, akTop, akRight, akBottom});
        ApplyDefaultSkin(Strip);
        for (int I = 0; I < 4; ++I)
            Strip->AddTab();
        Window = Screen->Embed(Form.get(), &View, 492, 28);
    }
    void TearDown() override {
        Form.reset();
        // Later tests get the in-memory screen they expect.
        Application->SetBackend(CreateHeadlessBackend());
    }
    void Send(TBackendEventKind Kind, int32_t X = 0, int32_t Y = 0) {
        TBackendEvent E;
        E.Kind = Kind;
        E.Window = Window;
        E.Screen = {View.Origin.X + X, View.Origin.Y + Y};
        Screen->Deliver(E);
    }
    int32_t TabCentre(int I) const {
        const TTNimbItem* Tab = Strip->Tabs()->GetItem(I);
        return TTabItemProbe::Left(Tab) + TTabItemProbe::Width(Tab) / 2;
    }

    THostBackend* Screen = nullptr;
    TRecordingView View;
    std::unique_ptr<TForm> Form;
    TNimbTabs* Strip = nullptr;
    THostWindow* Window = nullptr;
    std::vector<int> Armed;
};

TEST_F(Host, PointerEventsTakeTheLoopsRouteAndChangesAskTheHostToPaint) {
    Window->Paint(true);
    const int Requests = View.PaintRequests;
    EXPECT_FALSE(Window->PaintPending());
    // A press with no move before it still finds the tab hot: the hit test comes first.
    Send(TBackendEventKind::ButtonDown, TabCentre(1), 10);
    Send(TBackendEventKind::ButtonUp, TabCentre(1), 10);
    EXPECT_EQ(Strip->SelectedTab(), 2);
    EXPECT_GT(View.PaintRequests, Requests);
    EXPECT_TRUE(Window->PaintPending());
    // The host paints when it gets round to it, and only then.
    const int Presents = View.Presents;
    Window->Paint();
    EXPECT_EQ(View.Presents, Presents + 1);
    EXPECT_EQ(View.Width, 492);
    EXPECT_EQ(View.Height, 28);
    EXPECT_EQ(View.Pixels[0] >> 24, 0xFFu) << "the pixels are opaque";
    Window->Paint();
    EXPECT_EQ(View.Presents, Presents + 1) << "nothing changed: nothing painted";
}

TEST_F(Host, ALateLeaveOfOneViewLeavesThePointerOverTheNext) {
    // A second view right of the first, with a strip of its own.
    TRecordingView Right;
    Right.Origin = {View.Origin.X + 492, View.Origin.Y};
    TForm Other(nullptr);
    Other.SetClientSize(492, 28);
    auto* Second = new TNimbTabs(&Other);
    Second->SetParent(&Other);
    Second->SetBounds(0, 0, 492, 28);
    ApplyDefaultSkin(Second);
    for (int I = 0; I < 4; ++I)
        Second->AddTab();
    THostWindow* RightWindow = Screen->Embed(&Other, &Right, 492, 28);

    Send(TBackendEventKind::PointerMove, TabCentre(0), 10);
    TBackendEvent E;
    E.Kind = TBackendEventKind::PointerMove;
    E.Window = RightWindow;
    E.Screen = {Right.Origin.X + TabCentre(0), Right.Origin.Y + 10};
    Screen->Deliver(E);
    EXPECT_EQ(Application->MouseControl(), Second);
    Send(TBackendEventKind::PointerLeft);
    EXPECT_EQ(Application->MouseControl(), Second) << "the first view's leave came late";
    // The leave of the view the pointer is over does take it.
    E.Kind = TBackendEventKind::PointerLeft;
    Screen->Deliver(E);
    EXPECT_EQ(Application->MouseControl(), nullptr);
}

TEST_F(Host, AResizeFromTheHostSizesTheFormAndItsAnchoredStrip) {
    TBackendEvent E;
    E.Kind = TBackendEventKind::Resized;
    E.Window = Window;
    E.Width = 300;
    E.Height = 28;
    Screen->Deliver(E);
    EXPECT_EQ(Form->ClientWidth(), 300);
    EXPECT_EQ(Strip->Width(), 300);
    EXPECT_TRUE(Window->PaintPending());
    Window->Paint();
    EXPECT_EQ(View.Width, 300);
}

TEST_F(Host, ABandDragHoldsThePointerThroughTheHostUntilRelease) {
    Strip->SetPaintStyle(psScroll);
    Send(TBackendEventKind::ButtonDown, 5, 26);
    ASSERT_TRUE(View.Held.has_value());
    EXPECT_EQ(View.Held->Top, View.Origin.Y + 28 - Strip->BottomBitmap()->Height() + 1);
    EXPECT_EQ(View.Held->Left, View.Origin.X);
    EXPECT_EQ(View.Held->Right, View.Origin.X + 492);
    EXPECT_EQ(Screen->Confined(), Window);
    Send(TBackendEventKind::ButtonUp, 5, 26);
    EXPECT_FALSE(View.Held.has_value());
    EXPECT_EQ(Screen->Confined(), nullptr);
}

TEST_F(Host, FocusLossAndTheFormsEndFreeThePointer) {
    Strip->SetPaintStyle(psScroll);
    Send(TBackendEventKind::ButtonDown, 5, 26);
    ASSERT_TRUE(View.Held.has_value());
    Send(TBackendEventKind::FocusLost);
    EXPECT_FALSE(View.Held.has_value());
    Send(TBackendEventKind::FocusGained);
    Send(TBackendEventKind::ButtonDown, 5, 26);
    ASSERT_TRUE(View.Held.has_value());
    Form.reset();
    EXPECT_FALSE(View.Held.has_value());
    EXPECT_EQ(Screen->Confined(), nullptr);
}

TEST_F(Host, AConfinementOutsideEveryViewOrRefusedIsNotHeld) {
    const TRect Far{5000, 5000, 5010, 5010};
    EXPECT_FALSE(Application->Backend()->ConfinePointer(&Far));
    View.Refuse = true;
    const TRect Inside{View.Origin.X, View.Origin.Y, View.Origin.X + 10, View.Origin.Y + 10};
    EXPECT_FALSE(Application->Backend()->ConfinePointer(&Inside));
    EXPECT_EQ(Screen->Confined(), nullptr);
}

TEST_F(Host, TimersRunOnTheHostsTimer) {
    uint64_t Now = 1000;
    Application->SetClock([&] { return Now; });
    TTimer T(nullptr);
    int Fired = 0;
    T.OnTimer = [&](TObject*) { ++Fired; };
    T.SetInterval(40);
    ASSERT_FALSE(Armed.empty());
    EXPECT_EQ(Armed.back(), 40);
    // A host timer that runs out early fires nothing and is armed for the rest.
    Now = 1030;
    Screen->FireTimers();
    EXPECT_EQ(Fired, 0);
    EXPECT_EQ(Armed.back(), 10);
    Now = 1040;
    Screen->FireTimers();
    EXPECT_EQ(Fired, 1);
    EXPECT_EQ(Armed.back(), 40);
    T.SetEnabled(false);
    EXPECT_EQ(Armed.back(), -1);
    Application->SetClock(nullptr);
}

TEST_F(Host, EmbeddingWhatCannotBeShownFailsClearly) {
    TForm Other(nullptr);
    EXPECT_THROW(Screen->Embed(nullptr, &View, 10, 10), EInvalidOperation);
    EXPECT_THROW(Screen->Embed(&Other, nullptr, 10, 10), EInvalidOperation);
    EXPECT_THROW(Screen->Embed(Form.get(), &View, 10, 10), EInvalidOperation) << "showing already";
    // A form shown the usual way has no view to live in.
    EXPECT_THROW(Other.Show(), EInvalidOperation);
    EXPECT_FALSE(Other.Showing());
    THostBackend Stray;
    EXPECT_THROW(Stray.Embed(&Other, &View, 10, 10), EInvalidOperation);
    // A view of no size still gets a window of one pixel.
    THostWindow* Tiny = Screen->Embed(&Other, &View, 0, -5);
    EXPECT_EQ(Tiny->ClientWidth(), 1);
    EXPECT_EQ(Tiny->ClientHeight(), 1);
}

} // namespace

TEST_F(Host, MenusAndHintsAreLeftToTheHost) {
    // A hosted screen opens no pop-up windows: a hint's pause and a right click pass without a
    // window or an error.
    std::vector<std::string> Shown;
    Screen->OnShowMessage = [&](const std::string&, const std::string& Text) {
        Shown.push_back(Text);
    };
    uint64_t Now = 1000;
    Application->SetClock([&] { return Now; });
    Strip->SetShowHint(true);
    Strip->Tabs()->GetItem(0)->SetCaption("A caption far too long for any tab to show");
    TPopupMenu Menu(nullptr);
    Menu.Add("One");
    Strip->SetPopupMenu(&Menu);
    Send(TBackendEventKind::PointerMove, TabCentre(0), 10);
    Now += Application->HintPause();
    Screen->FireTimers();
    EXPECT_EQ(Application->HintWindow(), nullptr);
    TBackendEvent E;
    E.Window = Window;
    E.Screen = {View.Origin.X + TabCentre(0), View.Origin.Y + 10};
    E.Button = TPointerButton::Right;
    E.Kind = TBackendEventKind::ButtonDown;
    Screen->Deliver(E);
    E.Kind = TBackendEventKind::ButtonUp;
    Screen->Deliver(E);
    EXPECT_FALSE(Menu.Showing());
    EXPECT_EQ(Shown, std::vector<std::string>{});
    Strip->SetPopupMenu(nullptr);
    Application->SetClock(nullptr);
}

TEST_F(Host, AContextMenuGoesToTheHostsWayOfShowingMenus) {
    TPopupMenu Menu(nullptr);
    Menu.Add("One");
    Strip->SetPopupMenu(&Menu);
    std::vector<TPoint> Asked;
    SetPopupMenuHost([&](TPopupMenu& M, TPoint At) {
        EXPECT_EQ(&M, &Menu);
        EXPECT_EQ(M.PopupComponent(), Strip);
        Asked.push_back(At);
        return true;
    });
    TBackendEvent E;
    E.Window = Window;
    E.Screen = {View.Origin.X + TabCentre(2), View.Origin.Y + 10};
    E.Button = TPointerButton::Right;
    E.Kind = TBackendEventKind::ButtonDown;
    Screen->Deliver(E);
    E.Kind = TBackendEventKind::ButtonUp;
    Screen->Deliver(E);
    // At the pointer, on the host's screen; the framework opens no window of its own.
    EXPECT_EQ(Asked, std::vector<TPoint>{E.Screen});
    EXPECT_EQ(Strip->PopupTab(), 2);
    EXPECT_FALSE(Menu.Showing());
    SetPopupMenuHost(nullptr);
    Screen->Deliver(E);
    EXPECT_EQ(Asked.size(), 1u);
    Strip->SetPopupMenu(nullptr);
}

// A form built in code and embedded stays at the size and density its host gives it, whatever
// the screen's scale: the host scales the strip itself (the Qt widget by its device pixel
// ratio), and a form that scaled itself as it opened would be scaled twice.
TEST_F(Host, AnEmbeddedFormIsLeftToItsHostsScale) {
    setenv("NIMB_SCALE", "2", 1);
    TRecordingView Other;
    TForm Hosted(nullptr);
    auto* Second = new TNimbTabs(&Hosted);
    Second->SetParent(&Hosted);
    Second->SetBounds(0, 0, 300, 28);
    ApplyDefaultSkin(Second);
    Screen->Embed(&Hosted, &Other, 300, 28);
    unsetenv("NIMB_SCALE");
    EXPECT_EQ(Hosted.ClientWidth(), 300);
    EXPECT_EQ(Hosted.ClientHeight(), 28);
    EXPECT_EQ(Hosted.PixelsPerInch(), 96);
    EXPECT_EQ(Second->SkinPixelsPerInch(), 96);
    EXPECT_EQ(Second->Height(), 28);
}

TEST(SharedHostScreen, IsMadeOnceFromTheFirstToolkitsSetup) {
    std::vector<int> First, Later;
    std::vector<std::string> Messages;
    THostScreenSetup Setup;
    Setup.OnTimersChanged = [&](int Delay) { First.push_back(Delay); };
    Setup.OnShowMessage = [&](const std::string& Title, const std::string& Text) {
        Messages.push_back(Title + ": " + Text);
    };
    Setup.Desktop = Bounds(0, 0, 2560, 1440);
    THostBackend* Screen = SharedHostScreen(Setup);
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Application->Backend(), Screen);
    EXPECT_EQ(CurrentHostScreen(), Screen);
    EXPECT_EQ(Screen->Desktop(), Bounds(0, 0, 2560, 1440));
    // A second toolkit's widget finds the same screen, whose callbacks stay the first's.
    THostScreenSetup Other;
    Other.OnTimersChanged = [&](int Delay) { Later.push_back(Delay); };
    EXPECT_EQ(SharedHostScreen(Other), Screen);
    TTimer T(nullptr);
    T.SetInterval(40);
    ASSERT_FALSE(First.empty());
    EXPECT_EQ(First.back(), 40);
    EXPECT_TRUE(Later.empty());
    T.SetEnabled(false);
    Screen->ShowMessage("Title", "Text");
    EXPECT_EQ(Messages, std::vector<std::string>{"Title: Text"});
    Application->SetBackend(CreateHeadlessBackend());
    EXPECT_EQ(CurrentHostScreen(), nullptr);
}
