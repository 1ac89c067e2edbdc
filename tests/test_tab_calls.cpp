// Tabs that call for the user, on the demo strip with the built-in skin, on a form on the
// headless screen, through the pointer and key paths a user takes: the selected tab moved with
// Ctrl+Shift+PgUp / PgDn at both ends; attention raised, pulsed, cycled with its shortcut and
// cleared; the indicator's hot and pressed looks and its clicks; progress drawn as a ring at 0,
// 50 and 100 per cent, as the spinner when indeterminate, and as a bar, at 1x and 2x; the tab
// list's mark; what screen readers hear of each; the skin's attention look and progress style,
// checked; and the showcase's calls.
#include "Assets.h"
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "Showcase.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/Skin.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/Png.h>
#include <nimbtabs/platform/StdCtrls.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace nimb;
namespace fs = std::filesystem;

namespace {

using Ints = std::vector<int>;
using TLog = std::vector<std::string>;

// The caption colour of the built-in skin, which its spinner is drawn in.
constexpr uint32_t MarkRgb = 0x445059;

uint32_t Rgb(TColor C) {
    const uint32_t V = uint32_t(ColorToRGB(C));
    return (V & 0xFF) << 16 | (V & 0xFF00) | (V >> 16 & 0xFF);
}

// Records what screen readers are told, as "kind name".
class TCallListener : public TAccessibleListener {
  public:
    void AccessibleEvent(const TAccEvent& E) override {
        static const char* Kinds[] = {"name",   "description", "state",      "add",
                                      "remove", "selection",   "value",      "text",
                                      "focus",  "activate",    "deactivate", "destroyed"};
        if (E.Kind != TAccEventKind::Destroyed && E.Object)
            Log.push_back(std::string(Kinds[int(E.Kind)]) + " " + E.Object->Name());
    }
    bool Has(const std::string& Line) const {
        return std::find(Log.begin(), Log.end(), Line) != Log.end();
    }
    TLog Log;
};

// The demo strip with the built-in skin and a check box beside it, on a form on the headless
// screen; at 1x tabs stand at 0, 115, 230 and 345, 120 wide, the first one selected.
class TabCalls : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Screen->SetMotionPreference(mpNoPreference);
        Application->SetClock([this] { return Now; });
        Form = new TForm(Application);
        Form->SetClientSize(1000, 120);
        Strip = AddDemoStrip(Form);
        ApplyDefaultSkin(Strip);
        Strip->SetTabOrder(0);
        Box = new TCheckBox(Form);
        Box->SetParent(Form);
        Box->SetBounds(5, 90, 100, 17);
        Box->SetTabOrder(1);
        Form->Show();
        Settle();
        for (int I = 0; I < Strip->Tabs()->Count(); ++I)
            Items.push_back(Strip->Tabs()->GetItem(I));
        Strip->OnTabMoved = [this](TObject*, int From, int To) {
            Log.push_back("TabMoved " + std::to_string(From) + " " + std::to_string(To));
        };
        Strip->OnIndicatorClick = [this](TObject*, int Index) {
            Log.push_back("IndicatorClick " + std::to_string(Index));
        };
    }
    void TearDown() override {
        AccessibleListener = nullptr;
        delete Form;
        Screen->SetMotionPreference(mpNoPreference);
        Application->SetClock(nullptr);
    }
    void Settle() { Application->ProcessMessages(); }
    THeadlessWindow* Window() const { return static_cast<THeadlessWindow*>(Form->Window()); }
    // Client pixel of the strip, as RRGGBB.
    uint32_t Px(int32_t X, int32_t Y) const {
        TPoint P = Form->ScreenToClient(Strip->ClientToScreen({X, Y}));
        return Window()->Pixel(P.X, P.Y) & 0xFFFFFF;
    }
    void MoveTo(int X, int Y = 10) {
        TPoint P = Strip->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Settle();
    }
    TLog Key(WORD K, uint8_t Mods) {
        Log.clear();
        Screen->PressKey(K, Mods);
        Settle();
        return Log;
    }
    // The original position of each tab, in the order the strip holds them now.
    Ints Order() const {
        Ints V;
        for (int I = 0; I < Strip->Tabs()->Count(); ++I)
            for (size_t J = 0; J < Items.size(); ++J)
                if (Strip->Tabs()->GetItem(I) == Items[J])
                    V.push_back(int(J));
        return V;
    }
    TTNimbItem* Tab(int Original) const { return Items[Original]; }
    // Steps the injected clock by Ms and serves the timers.
    void Tick(unsigned Ms) {
        Now += Ms;
        Application->ProcessTimers();
        Settle();
    }
    // A Size x Size picture of one colour.
    static std::unique_ptr<TPicture> Square(int32_t Size, uint32_t Premultiplied) {
        TBitmap B;
        B.SetSize(Size, Size);
        for (int Y = 0; Y < Size; ++Y)
            for (int X = 0; X < Size; ++X)
                B.SetPixel(X, Y, Premultiplied);
        auto P = std::make_unique<TPicture>();
        P->SetGraphic(&B);
        return P;
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TProbeTabs* Strip = nullptr;
    TCheckBox* Box = nullptr;
    std::vector<TTNimbItem*> Items;
    TLog Log;
    uint64_t Now = 1000;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Moving the selected tab from the keyboard
// ---------------------------------------------------------------------------------------------

TEST_F(TabCalls, CtrlShiftPageKeysMoveTheSelectedTabAndStopAtBothEnds) {
    ASSERT_TRUE(Strip->Focused());
    EXPECT_EQ(Key(VK_NEXT, kmCtrl | kmShift), TLog{}) << "off by default";
    EXPECT_EQ(Order(), (Ints{0, 1, 2, 3}));
    Strip->SetKeyboardReorder(true);
    Strip->SetSelectedTab(2);
    struct {
        const char* Name;
        WORD Key;
        bool FromBox; // pressed while the check box has the focus
        Ints Order;
        TLog Events;
    } Rows[] = {
        {"PgDn moves it right", VK_NEXT, false, {0, 2, 1, 3}, {"TabMoved 1 2"}},
        {"PgDn again", VK_NEXT, false, {0, 2, 3, 1}, {"TabMoved 2 3"}},
        {"PgDn at the right end moves nothing", VK_NEXT, false, {0, 2, 3, 1}, {}},
        {"PgUp moves it left", VK_PRIOR, false, {0, 2, 1, 3}, {"TabMoved 3 2"}},
        {"PgUp from elsewhere in the window", VK_PRIOR, true, {0, 1, 2, 3}, {"TabMoved 2 1"}},
        {"PgUp to the start", VK_PRIOR, false, {1, 0, 2, 3}, {"TabMoved 1 0"}},
        {"PgUp at the left end moves nothing", VK_PRIOR, false, {1, 0, 2, 3}, {}},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        if (R.FromBox)
            Box->SetFocus();
        EXPECT_EQ(Key(R.Key, kmCtrl | kmShift), R.Events);
        EXPECT_EQ(Order(), R.Order);
        EXPECT_EQ(Strip->Tabs()->GetItem(Strip->SelectedIndex()), Tab(1)) << "it stays selected";
        EXPECT_EQ(Strip->TabRect(Strip->SelectedIndex()).Left, 115 * Strip->SelectedIndex());
        if (R.FromBox) {
            EXPECT_EQ(Form->ActiveControl(), Box) << "the focus stays where it was";
            Strip->SetFocus();
        }
    }
    // A pinned tab's neighbour does not pass it.
    Tab(2)->SetPinned(true);
    Strip->SetSelectedIndex(Tab(1)->Index());
    ASSERT_EQ(Order(), (Ints{2, 1, 0, 3}));
    EXPECT_EQ(Key(VK_PRIOR, kmCtrl | kmShift), TLog{});
    EXPECT_EQ(Order(), (Ints{2, 1, 0, 3}));
}

// ---------------------------------------------------------------------------------------------
// Attention
// ---------------------------------------------------------------------------------------------

TEST_F(TabCalls, AttentionShowsOnATabUntilItIsSelected) {
    const TRect Third = Strip->TabRect(2);
    // A column of the frame right of the caption, below the close button's rows.
    const TPoint At{Third.Right - 20, Third.Bottom - 5};
    const uint32_t Plain = Px(At.X, At.Y);
    Tab(0)->SetNeedsAttention(true);
    EXPECT_FALSE(Tab(0)->NeedsAttention()) << "the selected tab has nothing to call for";
    EXPECT_FALSE(Strip->AttentionTimerRunning());

    Tab(2)->SetNeedsAttention(true);
    Settle();
    ASSERT_TRUE(Strip->AttentionTimerRunning());
    const uint32_t Faint = Px(At.X, At.Y);
    EXPECT_NE(Faint, Plain) << "the look shows from the pulse's first step";
    // Half a pulse later it stands at full, and the repaints covered the tab's frame alone.
    Window()->ClearPresented();
    for (int S = 0; S < TNimbTabs::AttentionSteps / 2; ++S)
        Tick(TNimbTabs::AttentionInterval);
    EXPECT_EQ(Strip->AttentionLevel(), 255);
    EXPECT_NE(Px(At.X, At.Y), Faint) << "pulsed";
    ASSERT_FALSE(Window()->Presented().empty());
    for (const TRect& R : Window()->Presented()) {
        const TPoint TL = Strip->ScreenToClient(Form->ClientToScreen({R.Left, R.Top}));
        const TPoint BR = Strip->ScreenToClient(Form->ClientToScreen({R.Right, R.Bottom}));
        EXPECT_GE(TL.X, Third.Left);
        EXPECT_LE(BR.X, Third.Right);
        EXPECT_LE(BR.Y, Third.Bottom);
    }

    // A click on it shows it: the call is answered and the pulse stops.
    MoveTo((Third.Left + Third.Right) / 2);
    Screen->Press();
    Screen->Release();
    Settle();
    EXPECT_EQ(Strip->SelectedIndex(), 2);
    EXPECT_FALSE(Tab(2)->NeedsAttention());
    EXPECT_FALSE(Strip->AttentionTimerRunning());
}

// The built-in skin's look, an amber glow inside the tab's outline, at 1x and 2x: held at full
// (reduced motion), the row below the tab's top edge turns warmer.
TEST_F(TabCalls, TheAttentionLookDrawsAtOneAndTwoTimes) {
    Screen->SetMotionPreference(mpReduce);
    for (int S : {1, 2}) {
        SCOPED_TRACE(S == 1 ? "1x" : "2x");
        if (S == 2) {
            Tab(2)->SetNeedsAttention(false);
            Strip->ChangeScale(2, 1);
            Settle();
        }
        const TRect T = Strip->TabRect(2);
        const TPoint At{(T.Left + T.Right) / 2, 2 * S};
        const uint32_t Plain = Px(At.X, At.Y);
        Tab(2)->SetNeedsAttention(true);
        Settle();
        const uint32_t Called = Px(At.X, At.Y);
        EXPECT_GT(Called >> 16 & 0xFF, Plain >> 16 & 0xFF) << "more red";
        EXPECT_LT(Called & 0xFF, Plain & 0xFF) << "less blue";
    }
}

TEST_F(TabCalls, ReducedMotionHoldsTheAttentionLookStill) {
    Screen->SetMotionPreference(mpReduce);
    Tab(3)->SetNeedsAttention(true);
    Settle();
    EXPECT_FALSE(Strip->AttentionTimerRunning());
    EXPECT_EQ(Strip->AttentionLevel(), 255) << "at full, without a pulse";
    EXPECT_EQ(Application->NextTimerDelay(), -1) << "nothing wakes the loop";
}

TEST_F(TabCalls, ThePulseSettlesAfterAFewSecondsAndANewCallStartsItAgain) {
    Tab(3)->SetNeedsAttention(true);
    Settle();
    ASSERT_TRUE(Strip->AttentionTimerRunning());
    Tick(TNimbTabs::AttentionPulseTime - TNimbTabs::AttentionInterval);
    EXPECT_TRUE(Strip->AttentionTimerRunning());
    Tick(TNimbTabs::AttentionInterval);
    EXPECT_FALSE(Strip->AttentionTimerRunning()) << "still after three pulses";
    EXPECT_EQ(Strip->AttentionLevel(), 255);
    EXPECT_TRUE(Tab(3)->NeedsAttention()) << "the call stands";
    EXPECT_EQ(Application->NextTimerDelay(), -1);
    Tab(2)->SetNeedsAttention(true);
    EXPECT_TRUE(Strip->AttentionTimerRunning()) << "another tab calls";
}

TEST_F(TabCalls, TheAttentionShortcutCyclesThroughTheTabsThatCall) {
    Tab(1)->SetNeedsAttention(true);
    Tab(3)->SetNeedsAttention(true);
    EXPECT_EQ(Key(VK_F12, kmCtrl | kmShift), TLog{});
    EXPECT_EQ(Strip->SelectedIndex(), 0) << "off by default";
    Strip->SetAttentionShortcut(true);
    Box->SetFocus();
    struct {
        const char* Name;
        int Raise; // a tab to raise before the key, or -1
        int Selected;
    } Rows[] = {
        {"the next one that calls", -1, 1},
        {"then the one after it", -1, 3},
        {"wrapping around to one raised since", 0, 0},
        {"none left: the selection stays", -1, 0},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        if (R.Raise >= 0)
            Tab(R.Raise)->SetNeedsAttention(true);
        Key(VK_F12, kmCtrl | kmShift);
        EXPECT_EQ(Strip->SelectedIndex(), R.Selected);
        EXPECT_FALSE(Strip->Tabs()->GetItem(R.Selected)->NeedsAttention()) << "answered";
        EXPECT_EQ(Form->ActiveControl(), Box);
    }
}

// ---------------------------------------------------------------------------------------------
// The indicator
// ---------------------------------------------------------------------------------------------

TEST_F(TabCalls, AClickableIndicatorLightsIsPressedAndClicks) {
    const auto Red = Square(10, 0xFFFF0000);
    const int32_t L = Strip->TabRect(2).Left;
    // The caption's start (IconX after the 16-pixel icon) takes the box, the picture 2 pixels
    // inside it, centred on the icon's rows.
    const TPoint Mid{L + 19 + 7, 4 + 8}, Pad{L + 20, 6};
    const uint32_t Before = Px(Pad.X, Pad.Y);
    Tab(2)->SetIndicator(Red.get());
    Settle();
    EXPECT_EQ(Px(Mid.X, Mid.Y), 0xFF0000u) << "the picture before the caption";
    EXPECT_EQ(Px(Pad.X, Pad.Y), Before) << "plain while the indicators are pictures";

    // A plain picture is part of the tab: a click selects it.
    MoveTo(Mid.X, Mid.Y);
    EXPECT_EQ(Strip->HotIndicator(), -1);
    Screen->Press();
    Screen->Release();
    Settle();
    EXPECT_EQ(Strip->SelectedIndex(), 2);
    Strip->SetSelectedIndex(0);

    Strip->SetIndicatorsClickable(true);
    struct {
        const char* Name;
        int Step; // 0 move over it, 1 press, 2 release, 3 move off
        int Hot, Pressed;
        TLog Events;
    } Rows[] = {
        {"over it: lit", 0, 2, -1, {}},
        {"pressed", 1, -1, 2, {}},
        {"released on it: a click, the tab not selected", 2, 2, -1, {"IndicatorClick 2"}},
        {"moved off: unlit", 3, -1, -1, {}},
        {"back over it", 0, 2, -1, {}},
        {"pressed again", 1, -1, 2, {}},
        {"moved off while held: let go", 3, -1, -1, {}},
        {"released off it: no click", 2, -1, -1, {}},
    };
    uint32_t Lit = 0;
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Log.clear();
        if (R.Step == 0)
            MoveTo(Mid.X, Mid.Y);
        else if (R.Step == 1)
            Screen->Press();
        else if (R.Step == 2)
            Screen->Release();
        else
            MoveTo(L + 180, Mid.Y); // over the next tab
        Settle();
        EXPECT_EQ(Strip->HotIndicator(), R.Hot);
        EXPECT_EQ(Strip->PressedIndicator(), R.Pressed);
        EXPECT_EQ(Log, R.Events);
        EXPECT_EQ(Strip->SelectedIndex(), 0);
        const uint32_t Now = Px(Pad.X, Pad.Y);
        if (R.Hot >= 0) {
            EXPECT_NE(Now, Before) << "lit";
            Lit = Now;
        } else if (R.Pressed >= 0) {
            EXPECT_NE(Now, Before);
            EXPECT_NE(Now, Lit) << "darker than lit";
        } else {
            EXPECT_EQ(Now, Before);
        }
    }
}

TEST_F(TabCalls, TheIndicatorHasAHintOfItsOwnAScreenReaderActionAndItsScale) {
    const auto Red = Square(10, 0xFFFF0000);
    Tab(1)->SetIndicator(Red.get());
    Tab(1)->SetIndicatorHint("Mute tab");
    TAccessible* T = Strip->Accessible()->Child(1);
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->ActionCount(), 1) << "a picture offers nothing";
    Strip->SetIndicatorsClickable(true);
    ASSERT_EQ(T->ActionCount(), 2);
    EXPECT_EQ(T->ActionName(1), "Mute tab");
    EXPECT_TRUE(T->DoAction(1));
    EXPECT_EQ(Log, TLog{"IndicatorClick 1"});
    EXPECT_EQ(Strip->SelectedIndex(), 0);
    // The hint over the indicator is its own; over the rest of the tab the tab's.
    const int32_t L = Strip->TabRect(1).Left;
    EXPECT_EQ(Strip->HintAt({L + 26, 12}), "Mute tab");
    EXPECT_EQ(Strip->HintAt({L + 80, 12}), "");
    // A strip scaled to 2x draws it twice the size.
    Strip->ChangeScale(2, 1);
    ASSERT_NE(Tab(1)->Indicator(), nullptr);
    EXPECT_EQ(Tab(1)->Indicator()->Width(), 20);
}

// ---------------------------------------------------------------------------------------------
// Progress
// ---------------------------------------------------------------------------------------------

TEST_F(TabCalls, ProgressDrawsAsARingTheSpinnerOrABarAtOneAndTwoTimes) {
    for (int S : {1, 2}) {
        SCOPED_TRACE(S == 1 ? "1x" : "2x");
        if (S == 2) {
            Strip->ChangeScale(2, 1);
            Settle();
        }
        const uint32_t Ink = Rgb(Strip->Font()->Color());
        const int32_t L = Strip->TabRect(2).Left;
        // The ring stands on the icon's box (IconX 3, IconY 4, 16 design pixels square): its
        // right and left sides, on its middle row.
        const TPoint Right{L + 3 * S + 14 * S, 4 * S + 8 * S}, Left{L + 3 * S + S, 4 * S + 8 * S};
        struct {
            const char* Name;
            int Progress;
            bool RightFull, LeftFull;
        } Rows[] = {
            {"0 per cent: the track alone", 0, false, false},
            {"50: the right half", 50, true, false},
            {"100: all round", 100, true, true},
            {"above 100 counts as 100", 250, true, true},
        };
        for (auto& R : Rows) {
            SCOPED_TRACE(R.Name);
            Tab(2)->SetProgress(R.Progress);
            Settle();
            EXPECT_EQ(Px(Right.X, Right.Y) == Ink, R.RightFull);
            EXPECT_EQ(Px(Left.X, Left.Y) == Ink, R.LeftFull);
        }
        // Indeterminate: the spinner, its brightest dot at the top of its ring in frame 0.
        Tab(2)->SetProgress(TTNimbItem::IndeterminateProgress);
        Settle();
        EXPECT_TRUE(Strip->BusyTimerRunning());
        EXPECT_EQ(Px(L + 3 * S + 7 * S, 4 * S + 2 * S), MarkRgb) << "the spinner's head";
        EXPECT_NE(Px(Right.X, Right.Y), Ink) << "no ring";

        // The bar along the lower edge, inside the tab's margins: half of it filled.
        Strip->SetProgressStyle(pgBar);
        Tab(2)->SetProgress(50);
        Settle();
        const TRect T = Strip->TabRect(2);
        const int32_t Band = Strip->Height() - Strip->BottomBitmap()->Height();
        const int32_t Row = std::min(T.Bottom, Band) - 2, Inset = Strip->TabMargin();
        const int32_t Span = T.Width() - 2 * Inset;
        EXPECT_EQ(Px(T.Left + Inset + Span / 4, Row), Ink) << "filled";
        EXPECT_NE(Px(T.Left + Inset + 3 * Span / 4, Row), Ink) << "still to go";
        Tab(2)->SetProgress(TTNimbItem::NoProgress);
        Strip->SetProgressStyle(pgRing);
        Settle();
        EXPECT_FALSE(Strip->BusyTimerRunning());
    }
}

TEST_F(TabCalls, AProgressStepRepaintsTheRingAlone) {
    Tab(1)->SetProgress(10);
    Settle();
    Window()->ClearPresented();
    Tab(1)->SetProgress(20);
    Settle();
    ASSERT_FALSE(Window()->Presented().empty());
    // The icon's box: IconX 3, IconY 4, 16 pixels square.
    const int32_t L = Strip->TabRect(1).Left;
    const TRect Ring{L + 3, 4, L + 19, 20};
    for (const TRect& R : Window()->Presented()) {
        const TPoint TL = Strip->ScreenToClient(Form->ClientToScreen({R.Left, R.Top}));
        const TPoint BR = Strip->ScreenToClient(Form->ClientToScreen({R.Right, R.Bottom}));
        EXPECT_GE(TL.X, Ring.Left);
        EXPECT_GE(TL.Y, Ring.Top);
        EXPECT_LE(BR.X, Ring.Right);
        EXPECT_LE(BR.Y, Ring.Bottom);
    }
}

// ---------------------------------------------------------------------------------------------
// Screen readers
// ---------------------------------------------------------------------------------------------

TEST_F(TabCalls, ScreenReadersHearAttentionProgressAndMoves) {
    TCallListener Spy;
    TAccessible* List = Strip->Accessible();
    for (int I = 0; I < List->ChildCount(); ++I)
        List->Child(I);
    AccessibleListener = &Spy;
    TAccessible* Third = List->Child(2);
    const std::string Name = Third->Name();

    Tab(2)->SetNeedsAttention(true);
    EXPECT_TRUE(Spy.Has("description " + Name)) << "told when it starts to call";
    EXPECT_NE(Third->Description().find("Needs attention"), std::string::npos);
    auto Attr = [](TAccessible* A, const std::string& Key) {
        for (const TAccAttribute& At : A->Attributes())
            if (At.Name == Key)
                return At.Value;
        return std::string();
    };
    EXPECT_EQ(Attr(Third, "attention"), "true");

    Spy.Log.clear();
    Tab(2)->SetProgress(40);
    EXPECT_TRUE(Spy.Has("description " + Name));
    EXPECT_EQ(Attr(Third, "progress"), "40");
    EXPECT_NE(Third->Description().find("40% done"), std::string::npos);
    Tab(2)->SetProgress(TTNimbItem::IndeterminateProgress);
    EXPECT_TRUE(Third->States().Contains(asBusy));

    // The selected tab moved: the focus is told again, with its new place.
    Strip->SetKeyboardReorder(true);
    Box->SetFocus();
    Strip->SetFocus();
    Settle();
    TAccessible* First = List->Child(0);
    ASSERT_EQ(AccFocused(), First);
    Spy.Log.clear();
    Key(VK_NEXT, kmCtrl | kmShift);
    EXPECT_TRUE(Spy.Has("focus " + First->Name()));
    EXPECT_EQ(Attr(First, "posinset"), "2");
}

TEST_F(TabCalls, TheTabListMarksTheTabsThatCall) {
    Strip->SetShowTabList(true);
    Tab(2)->SetNeedsAttention(true);
    Strip->OpenTabList();
    Settle();
    TPopupMenu* Menu = Strip->TabListMenu();
    ASSERT_NE(Menu, nullptr);
    ASSERT_EQ(Menu->Count(), 4);
    EXPECT_EQ(Menu->Items(2)->Caption(), "\u2022 " + Tab(2)->Caption());
    EXPECT_EQ(Menu->Items(1)->Caption(), Tab(1)->Caption());
    Menu->Close();
}

// ---------------------------------------------------------------------------------------------
// The skin's part
// ---------------------------------------------------------------------------------------------

// A copy of the built-in skin's folder, changed by Change, read back.
static std::shared_ptr<const TSkin>
ReadChangedSkin(const std::function<void(const fs::path&)>& Change,
                std::vector<TSkinProblem>& Problems) {
    const fs::path Dir = fs::temp_directory_path() / ("nimb-calls-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    for (const auto& E : fs::directory_iterator(AssetPath("skin/default")))
        fs::copy_file(E.path(), Dir / E.path().filename());
    Change(Dir);
    auto Skin = ReadSkin(Dir.string(), Problems);
    fs::remove_all(Dir);
    return Skin;
}

TEST(TabCallSkinFiles, TheAttentionLookAndTheProgressStyleComeFromTheSkin) {
    auto Sheet = [](int32_t W, int32_t H, const fs::path& D, const char* Name) {
        TBitmap B;
        B.SetSize(W, H);
        SavePngFile(B, (D / Name).string());
    };
    struct {
        const char* Name;
        std::function<void(const fs::path&)> Break;
        const char* File;
        const char* Problem; // a part of the problem's text
    } Rows[] = {
        {"an attention look not the tab frame's size",
         [&](const fs::path& D) { Sheet(20, 25, D, "attention.png"); }, "attention.png",
         "size 20 x 25 is not the tab frame's 25 x 25"},
        {"a 2x look not twice the 1x one",
         [&](const fs::path& D) { Sheet(25, 25, D, "attention@2x.png"); }, "attention@2x.png",
         "is not twice attention.png's 25 x 25"},
        {"a progress style of no kind",
         [](const fs::path& D) {
             std::ofstream(D / "skin.ini", std::ios::app) << "Progress = pie\n";
         },
         "skin.ini", "Progress 'pie' is not ring or bar"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        std::vector<TSkinProblem> Problems;
        EXPECT_EQ(ReadChangedSkin(R.Break, Problems), nullptr);
        ASSERT_FALSE(Problems.empty());
        EXPECT_EQ(Problems.front().File, R.File);
        EXPECT_NE(Problems.front().Problem.find(R.Problem), std::string::npos)
            << Problems.front().Problem;
    }

    // Without its file a skin is good, and the tab sheet's hot frame stands in; the built-in
    // skin carries the look at 1x and 2x, and a skin may ask for the bar.
    std::vector<TSkinProblem> Problems;
    auto Plain = ReadChangedSkin(
        [](const fs::path& D) {
            fs::remove(D / "attention.png");
            fs::remove(D / "attention@2x.png");
            std::ofstream(D / "skin.ini", std::ios::app) << "Progress = bar\n";
        },
        Problems);
    ASSERT_NE(Plain, nullptr) << (Problems.empty() ? "" : Problems.front().Problem);
    auto Strip = MakeDemoStrip();
    ApplyDefaultSkin(Strip.get());
    EXPECT_EQ(Strip->AttentionBitmap()->Height(), Strip->TabsBitmap()->Height() / 3);
    EXPECT_EQ(Strip->ProgressStyle(), pgRing);
    ApplySkin(Strip.get(), Plain);
    EXPECT_TRUE(Strip->AttentionBitmap()->Empty());
    EXPECT_EQ(Strip->ProgressStyle(), pgBar);
    const std::shared_ptr<const TSkin>& BuiltIn = BuiltInSkin();
    ASSERT_TRUE(BuiltIn->States1x.Attention && BuiltIn->States2x.Attention);
    EXPECT_EQ(BuiltIn->States2x.Attention->Width(), 2 * BuiltIn->States1x.Attention->Width());
}

// ---------------------------------------------------------------------------------------------
// The showcase
// ---------------------------------------------------------------------------------------------

// The showcase's calls: Mail and Chat at once, Calendar later; Music's speaker mutes it; Maps's
// ring runs to the end and goes; then nothing wakes the window.
TEST(ShowcaseTabCalls, TabsCallThenTheWindowRests) {
    UseHeadlessScreen();
    uint64_t Now = 1000;
    Application->SetClock([&Now] { return Now; });
    auto* Form = new TShowcaseForm(Application);
    Form->ShowTabCalls();
    Form->Show();
    Application->ProcessMessages();
    TNimbTabs& Strip = *Form->Strip();
    auto Find = [&](const std::string& Caption) -> TTNimbItem* {
        for (int I = 0; I < Strip.Tabs()->Count(); ++I)
            if (Strip.Tabs()->GetItem(I)->Caption() == Caption)
                return Strip.Tabs()->GetItem(I);
        return nullptr;
    };
    EXPECT_TRUE(Find("Mail")->NeedsAttention());
    EXPECT_TRUE(Find("Chat")->NeedsAttention());
    EXPECT_FALSE(Find("Calendar")->NeedsAttention());
    EXPECT_EQ(Find("Maps")->Progress(), 0);
    ASSERT_NE(Find("Music")->Indicator(), nullptr);
    EXPECT_EQ(Find("Music")->IndicatorHint(), "Mute tab");
    TAccessible* Music = Strip.Accessible()->Child(Find("Music")->Index());
    ASSERT_EQ(Music->ActionCount(), 2);
    EXPECT_TRUE(Music->DoAction(1));
    EXPECT_EQ(Find("Music")->IndicatorHint(), "Unmute tab") << "muted";

    // Time passes in steps of the download's: every timer gets its turns.
    for (unsigned T = 0; T < TShowcaseForm::DownloadMilliseconds + 2000; T += 20) {
        Now += 20;
        Application->ProcessTimers();
        Application->ProcessMessages();
        if (T == TShowcaseForm::DownloadMilliseconds / 2) {
            EXPECT_GT(Find("Maps")->Progress(), 0);
        }
    }
    EXPECT_TRUE(Find("Calendar")->NeedsAttention()) << "raised after a few seconds";
    EXPECT_EQ(Find("Maps")->Progress(), TTNimbItem::NoProgress) << "downloaded";
    Now += TNimbTabs::AttentionPulseTime;
    Application->ProcessTimers();
    Application->ProcessMessages();
    EXPECT_EQ(Application->NextTimerDelay(), -1) << "and then nothing wakes the window";
    delete Form;
    Application->SetClock(nullptr);
}
