// The tabs' own states on the demo strip with the built-in skin, on a form on the headless
// screen: the colour band, the unsaved-changes dot and the spinner read back as pixels at 1x and
// 2x; pinned tabs kept first through pinning, drags, adds and moves from code, and never closed
// by a middle click or Delete; the spinner's timer only while a busy tab can be seen; each
// state's repaint kept to its tab; the states' files of a skin folder, checked; and the
// showcase with its states on.
#include "Assets.h"
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "Showcase.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/Skin.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace nimb;

namespace {

using Ints = std::vector<int>;

// The caption colour of the built-in skin, which its dot and spinner are drawn in.
constexpr uint32_t MarkRgb = 0x445059;

// The demo strip, given the built-in skin (which carries the states' sheets), on a form on the
// headless screen; at 1x tabs stand at 0, 115, 230 and 345, 120 wide, the first one selected.
class TabStates : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Application->SetClock([this] { return Now; });
        Form = new TForm(Application);
        Form->SetClientSize(1000, 120);
        Strip = AddDemoStrip(Form);
        ApplyDefaultSkin(Strip);
        Form->Show();
        Settle();
        for (int I = 0; I < Strip->Tabs()->Count(); ++I)
            Items.push_back(Strip->Tabs()->GetItem(I));
    }
    void TearDown() override {
        delete Form;
        Application->SetClock(nullptr);
    }
    void Settle() { Application->ProcessMessages(); }
    // Client pixel of the strip, as RRGGBB.
    uint32_t Px(int32_t X, int32_t Y) const {
        TPoint P = Form->ScreenToClient(Strip->ClientToScreen({X, Y}));
        return static_cast<THeadlessWindow*>(Form->Window())->Pixel(P.X, P.Y) & 0xFFFFFF;
    }
    void MoveTo(int X, int Y = 10) {
        TPoint P = Strip->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Settle();
    }
    void Click(TPointerButton B) {
        Screen->Press(B);
        Settle();
        Screen->Release(B);
        Settle();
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
    // Steps the injected clock by one spinner period and serves the timers.
    void Tick() {
        Now += TNimbTabs::BusyInterval;
        Application->ProcessTimers();
        Settle();
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TProbeTabs* Strip = nullptr;
    std::vector<TTNimbItem*> Items;
    uint64_t Now = 1000;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------------------------

// Each state drawn at 1x and at 2x from the skin's own sheets for the density: the band's rows,
// the dot's middle, the spinner's brightest dot in its first frame and the pinned tab's width.
TEST_F(TabStates, EachStateDrawsAtOneAndTwoTimes) {
    for (int S : {1, 2}) {
        SCOPED_TRACE(S == 1 ? "1x" : "2x");
        if (S == 2) {
            Strip->ChangeScale(2, 1);
            Settle();
        }
        const TRect Second = Strip->TabRect(1), Third = Strip->TabRect(2);
        const int32_t Middle = (Second.Left + Second.Right) / 2;

        // The band: GroupBandHeight (3) rows along the top edge, nothing below them.
        EXPECT_NE(Px(Middle, 0), 0x0000FFu) << "no band before a colour is set";
        Tab(1)->SetColor(clRed);
        Settle();
        EXPECT_EQ(Px(Middle, 0), 0xFF0000u) << "band, top row";
        EXPECT_EQ(Px(Middle, 3 * S - 1), 0xFF0000u) << "band, last row";
        EXPECT_NE(Px(Middle, 3 * S), 0xFF0000u) << "below the band";

        // The dot: centred where the close button would stand (CloseButtonX 4 in from the
        // tab's right edge, the button from CloseButtonY 1 down).
        const TRect Button{Third.Right - 4 * S - Strip->ButtonsBitmap()->Width(), S,
                           Third.Right - 4 * S, S + Strip->State().FCloseButtonHeight};
        const TPoint Dot{(Button.Left + Button.Right) / 2, (Button.Top + Button.Bottom) / 2};
        const uint32_t Plain = Px(Dot.X, Dot.Y);
        Tab(2)->SetModified(true);
        Settle();
        EXPECT_EQ(Px(Dot.X, Dot.Y), MarkRgb) << "the dot's middle";
        EXPECT_NE(Plain, MarkRgb);

        // The spinner in the icon's place (IconX 3, IconY 4, the icon 16 design pixels square):
        // in frame 0 its brightest dot stands at the top of the ring, design pixel (7, 2).
        const TPoint Head{Third.Left + 3 * S + 7 * S, 4 * S + 2 * S};
        Tab(2)->SetBusy(true);
        Settle();
        EXPECT_EQ(Strip->BusyFrame(), 0);
        EXPECT_EQ(Px(Head.X, Head.Y), MarkRgb) << "the spinner's head in frame 0";
        Tick();
        EXPECT_EQ(Strip->BusyFrame(), 1);
        EXPECT_NE(Px(Head.X, Head.Y), MarkRgb) << "the head has moved on in frame 1";

        // Pinned: PinnedTabWidth (36) wide and first.
        Tab(3)->SetPinned(true);
        Settle();
        EXPECT_EQ(Strip->TabRect(0).Width(), 36 * S);
        EXPECT_EQ(Strip->Tabs()->GetItem(0), Tab(3));

        for (TTNimbItem* T : Items) {
            T->SetColor(clNone);
            T->SetModified(false);
            T->SetBusy(false);
            T->SetPinned(false);
        }
        // Unpinned, the last tab leads the unpinned ones: it goes back to its place.
        Tab(3)->SetIndex(3);
        Settle();
    }
}

// The dot gives way to the close button wherever the button shows: under the pointer with
// HideCloseButton on, and on every tab with it off.
TEST_F(TabStates, TheCloseButtonReplacesTheDot) {
    Strip->SetShowCloseButtons(true);
    Tab(2)->SetModified(true);
    Settle();
    const int32_t ButtonW = Strip->ButtonsBitmap()->Width();
    const TPoint Dot{230 + 120 - 4 - ButtonW + ButtonW / 2,
                     1 + Strip->State().FCloseButtonHeight / 2};
    EXPECT_EQ(Px(Dot.X, Dot.Y), MarkRgb) << "with the pointer away";
    MoveTo(260);
    EXPECT_NE(Px(Dot.X, Dot.Y), MarkRgb) << "with the pointer over the tab";
    MoveTo(600, 60);
    EXPECT_EQ(Px(Dot.X, Dot.Y), MarkRgb) << "once the pointer left";
    Strip->SetHideCloseButton(false);
    Settle();
    EXPECT_NE(Px(Dot.X, Dot.Y), MarkRgb) << "every tab shows its close button";
}

// A state change asks to repaint its own tab and nothing more.
TEST_F(TabStates, AStateChangeRepaintsOnlyItsTab) {
    struct {
        const char* Name;
        void (*Set)(TTNimbItem*);
    } Rows[] = {
        {"Modified", [](TTNimbItem* T) { T->SetModified(true); }},
        {"Busy", [](TTNimbItem* T) { T->SetBusy(true); }},
        {"Color", [](TTNimbItem* T) { T->SetColor(clBlue); }},
        {"TextColor", [](TTNimbItem* T) { T->SetTextColor(clRed); }},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Settle();
        Strip->Invalidations = 0;
        R.Set(Tab(2));
        EXPECT_EQ(Strip->Invalidations, 1);
        const TRect Dirty = Form->UpdateRegion().BoundsRect();
        const TRect Own = Strip->TabRect(2);
        EXPECT_GE(Dirty.Left, Own.Left - 5) << "no further left than the tab's overlap";
        EXPECT_LE(Dirty.Right, Own.Right + 5) << "no further right than the tab's overlap";
    }
}

// A tab's own caption colour draws its caption, and only its caption, in that colour; clNone
// brings back the strip's font colour, pixel for pixel.
TEST_F(TabStates, ATabsTextColorDrawsItsCaption) {
    // Pixels of a tab's caption rows that are mostly red.
    auto Reddish = [this](int TabIndex) {
        const TRect R = Strip->TabRect(TabIndex);
        int N = 0;
        for (int Y = 4; Y < 20; ++Y)
            for (int X = R.Left + 20; X < R.Right - 10; ++X) {
                const uint32_t P = Px(X, Y);
                N += (P >> 16) > 150 && ((P >> 8) & 0xFF) < 80 && (P & 0xFF) < 80;
            }
        return N;
    };
    auto Caption = [this] {
        std::vector<uint32_t> V;
        for (int Y = 4; Y < 20; ++Y)
            for (int X = 135; X < 230; ++X)
                V.push_back(Px(X, Y));
        return V;
    };
    const std::vector<uint32_t> Plain = Caption();
    ASSERT_EQ(Reddish(1), 0);
    Tab(1)->SetTextColor(clRed);
    Settle();
    EXPECT_EQ(Tab(1)->TextColor(), clRed);
    EXPECT_GT(Reddish(1), 20) << "the caption is drawn in the tab's colour";
    EXPECT_EQ(Reddish(2), 0) << "the other tabs keep the font's colour";
    // The tab's kept image follows: hovering it and back draws it red still.
    MoveTo(160);
    MoveTo(600, 60);
    EXPECT_GT(Reddish(1), 20);
    Tab(1)->SetTextColor(clNone);
    Settle();
    EXPECT_EQ(Caption(), Plain);
}

// ---------------------------------------------------------------------------------------------
// Pinned tabs
// ---------------------------------------------------------------------------------------------

// Pinned tabs stand first, whatever moves the others: pinning, unpinning, a drag, an add and a
// move from code.
TEST_F(TabStates, PinnedTabsStayFirst) {
    Strip->SetAllowReorder(true);
    Tab(2)->SetPinned(true);
    EXPECT_EQ(Order(), (Ints{2, 0, 1, 3})) << "pinning moves a tab to the end of the pinned";
    Tab(3)->SetPinned(true);
    EXPECT_EQ(Order(), (Ints{2, 3, 0, 1}));
    EXPECT_EQ(Strip->SelectedTab(), 3) << "the selection stays on its tab";
    Settle();
    EXPECT_EQ(Strip->Lefts(), (Ints{0, 31, 62, 177}));

    // A drag of an unpinned tab to the strip's start stops after the pinned ones.
    MoveTo(120);
    Screen->Press(TPointerButton::Left);
    Settle();
    for (int X : {110, 80, 40, 5})
        MoveTo(X);
    Screen->Release(TPointerButton::Left);
    Settle();
    EXPECT_EQ(Order(), (Ints{2, 3, 0, 1})) << "an unpinned tab dragged before the pinned";
    // A pinned tab dragged to the end stops at the last pinned place.
    MoveTo(10);
    Screen->Press(TPointerButton::Left);
    Settle();
    for (int X : {20, 60, 200, 300})
        MoveTo(X);
    Screen->Release(TPointerButton::Left);
    Settle();
    EXPECT_EQ(Order(), (Ints{3, 2, 0, 1})) << "a pinned tab dragged past the unpinned";

    Strip->AddTab();
    EXPECT_EQ(Strip->Tabs()->Count(), 5);
    EXPECT_EQ(Order(), (Ints{3, 2, 0, 1})) << "a new tab comes after the pinned ones";
    Strip->Tabs()->GetItem(4)->SetIndex(0);
    EXPECT_EQ(Strip->Tabs()->GetItem(2)->Caption(), "NimbTab 5") << "moved from code, clamped";
    Strip->Tabs()->GetItem(0)->SetIndex(4);
    EXPECT_EQ(Strip->Tabs()->GetItem(1), Tab(3)) << "a pinned tab moved from code, clamped";

    Tab(3)->SetPinned(false);
    EXPECT_EQ(Strip->Tabs()->GetItem(1), Tab(3)) << "unpinned, it leads the unpinned ones";
}

// A pinned tab without an icon shows its caption's first character in the caption's font and
// colour, centred in the tab; a blank caption shows nothing.
TEST_F(TabStates, APinnedTabWithoutAnIconShowsItsInitial) {
    Tab(3)->SetPicture(nullptr);
    Tab(3)->SetPinned(true);
    // The columns of the first tab whose pixels are in the caption's colour, or near it where
    // the glyph's edges are smoothed.
    auto Ink = [&] {
        std::vector<int32_t> Columns;
        const TRect R = Strip->TabRect(0);
        for (int32_t X = R.Left; X < R.Right; ++X)
            for (int32_t Y = 0; Y < R.Bottom; ++Y) {
                const uint32_t P = Px(X, Y);
                auto Near = [&](int Shift) {
                    return std::abs(int((P >> Shift) & 0xFF) - int((MarkRgb >> Shift) & 0xFF)) <
                           0x20;
                };
                if (Near(0) && Near(8) && Near(16)) {
                    Columns.push_back(X);
                    break;
                }
            }
        return Columns;
    };
    struct {
        const char* Caption;
        bool Shown;
    } Rows[] = {{"Wiki", true}, {"  mail", true}, {"\xc3\x89t\xc3\xa9", true}, {" ", false}};
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Caption);
        Tab(3)->SetCaption(R.Caption);
        Settle();
        const std::vector<int32_t> Columns = Ink();
        if (!R.Shown) {
            EXPECT_TRUE(Columns.empty()) << "a blank caption shows nothing";
            continue;
        }
        ASSERT_FALSE(Columns.empty()) << "the initial is drawn";
        const TRect Tab0 = Strip->TabRect(0);
        const int32_t Middle = (Tab0.Left + Tab0.Right) / 2;
        EXPECT_LE(std::abs((Columns.front() + Columns.back() + 1) / 2 - Middle), 2)
            << "centred: ink from " << Columns.front() << " to " << Columns.back();
        EXPECT_LT(Columns.back() - Columns.front(), 14) << "one character, not the caption";
    }
}

// A pinned tab shows no close button and stays on a middle click and on Delete; other tabs
// close as before.
TEST_F(TabStates, PinnedTabsAreNotClosedByGestures) {
    Strip->SetShowCloseButtons(true);
    Strip->SetCloseOnMiddleClick(true);
    Tab(0)->SetPinned(true);
    Settle();
    MoveTo(10);
    Click(TPointerButton::Middle);
    EXPECT_EQ(Strip->Tabs()->Count(), 4) << "a middle click on the pinned tab";
    Strip->SetFocus();
    Screen->PressKey(VK_DELETE);
    Settle();
    EXPECT_EQ(Strip->Tabs()->Count(), 4) << "Delete on the selected, pinned tab";
    // The pinned tab's corner where a close button would stand takes a click as the tab's.
    MoveTo(36 - 4 - 5, 8);
    EXPECT_EQ(Strip->State().FHotCloseButton, -1);
    MoveTo(100);
    Click(TPointerButton::Middle);
    EXPECT_EQ(Strip->Tabs()->Count(), 3) << "a middle click on an unpinned tab";
    Strip->DeleteTab(0);
    EXPECT_EQ(Strip->Tabs()->Count(), 2) << "a program still closes a pinned tab";
}

// ---------------------------------------------------------------------------------------------
// The spinner's timer
// ---------------------------------------------------------------------------------------------

// The spinner's timer is on the application's timer list only while a busy tab is laid out on a
// showing strip: not for a busy tab scrolled out of the run, nor on a hidden strip, nor once no
// tab is busy.
TEST_F(TabStates, TheSpinnersTimerRunsOnlyWhileABusyTabShows) {
    EXPECT_EQ(Application->NextTimerDelay(), -1) << "nothing runs at first";
    Tab(3)->SetBusy(true);
    EXPECT_EQ(Application->NextTimerDelay(), int(TNimbTabs::BusyInterval));
    Tick();
    EXPECT_TRUE(Strip->BusyTimerRunning());

    // psScroll at 120 a tab leaves room for four; from the second on, the fourth shows still,
    // so make the strip narrow enough that it does not.
    Strip->SetPaintStyle(psScroll);
    Strip->SetWidth(300);
    Settle();
    EXPECT_LT(Strip->TabRect(3).Width(), 1) << "the busy tab is out of the run";
    EXPECT_EQ(Application->NextTimerDelay(), -1) << "scrolled out";
    Strip->SetFirstTab(2);
    Settle();
    EXPECT_EQ(Application->NextTimerDelay(), int(TNimbTabs::BusyInterval)) << "scrolled back in";

    Strip->SetVisible(false);
    Tick();
    EXPECT_EQ(Application->NextTimerDelay(), -1) << "on a hidden strip, after its next turn";
    Strip->SetVisible(true);
    Strip->ChangingTabWidth();
    EXPECT_EQ(Application->NextTimerDelay(), int(TNimbTabs::BusyInterval)) << "shown again";

    Tab(3)->SetBusy(false);
    EXPECT_EQ(Application->NextTimerDelay(), -1) << "no tab busy";
}

// A tab's own hint wins over the cut caption's and is its description for screen readers.
TEST_F(TabStates, ATabsOwnHintShowsAndDescribesIt) {
    EXPECT_EQ(Strip->HintAt({170, 10}), "") << "a caption that fits has no hint";
    Tab(1)->SetHint("Unsaved notes");
    EXPECT_EQ(Strip->HintAt({170, 10}), "Unsaved notes");
    EXPECT_EQ(Strip->Accessible()->Child(1)->Description(), "Unsaved notes");
    Tab(1)->SetPinned(true);
    EXPECT_EQ(Strip->HintAt({10, 10}), "Unsaved notes") << "also on a pinned tab";
    Tab(1)->SetHint("");
    EXPECT_EQ(Strip->HintAt({10, 10}), Tab(1)->Caption()) << "a pinned tab's hint is its caption";
}

// ---------------------------------------------------------------------------------------------
// The states' files in a skin folder
// ---------------------------------------------------------------------------------------------

// A copy of the built-in skin folder, broken one way per row: each problem names its file.
TEST(TabStateSkinFiles, EachBrokenFileIsNamed) {
    namespace fs = std::filesystem;
    // Writes a transparent sheet W x H as the PNG file Name of folder D.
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
        {"spinner frames not square", [&](const fs::path& D) { Sheet(16, 20, D, "busy.png"); },
         "busy.png", "not a multiple of its square frames' 16"},
        {"a spinner of one frame", [&](const fs::path& D) { Sheet(16, 16, D, "busy.png"); },
         "busy.png", "1 frames are not 2 to 64"},
        {"a spinner too wide", [&](const fs::path& D) { Sheet(80, 160, D, "busy.png"); },
         "busy.png", "width 80 is more than 64"},
        {"a dot too large", [&](const fs::path& D) { Sheet(80, 80, D, "modified.png"); },
         "modified.png", "larger than 64 x 64"},
        {"a 2x dot not twice the 1x one",
         [&](const fs::path& D) { Sheet(10, 10, D, "modified@2x.png"); }, "modified@2x.png",
         "is not twice modified.png's 8 x 8"},
        {"a 2x spinner without its 1x partner",
         [](const fs::path& D) { fs::remove(D / "busy.png"); }, "busy@2x.png",
         "has no 1x partner busy.png"},
        {"a dot that is no PNG",
         [](const fs::path& D) { std::ofstream(D / "modified.png", std::ios::binary) << "dot"; },
         "modified.png", ""},
        {"PinnedTabWidth 0",
         [](const fs::path& D) { std::ofstream(D / "skin.ini") << "PinnedTabWidth = 0\n"; },
         "skin.ini", "PinnedTabWidth 0 is out of range (1 to 256)"},
        {"GroupBandHeight 17",
         [](const fs::path& D) { std::ofstream(D / "skin.ini") << "GroupBandHeight = 17\n"; },
         "skin.ini", "GroupBandHeight 17 is out of range (0 to 16)"},
        // Past the limit of every setting the range named is still this setting's own.
        {"PinnedTabWidth 300",
         [](const fs::path& D) { std::ofstream(D / "skin.ini") << "PinnedTabWidth = 300\n"; },
         "skin.ini", "PinnedTabWidth 300 is out of range (1 to 256)"},
        {"GroupBandHeight -300",
         [](const fs::path& D) { std::ofstream(D / "skin.ini") << "GroupBandHeight = -300\n"; },
         "skin.ini", "GroupBandHeight -300 is out of range (0 to 16)"},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        const fs::path Dir =
            fs::temp_directory_path() / ("nimb-states-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        for (const auto& E : fs::directory_iterator(AssetPath("skin/default")))
            fs::copy_file(E.path(), Dir / E.path().filename());
        R.Break(Dir);
        std::vector<TSkinProblem> Problems;
        EXPECT_EQ(ReadSkin(Dir.string(), Problems), nullptr);
        ASSERT_FALSE(Problems.empty());
        EXPECT_EQ(Problems.front().File, R.File);
        EXPECT_NE(Problems.front().Problem.find(R.Problem), std::string::npos)
            << Problems.front().Problem;
        fs::remove_all(Dir);
    }
}

// Without the states' files a skin is still good, and a strip given it draws no dot and no
// spinner; the built-in skin carries both, at 1x and 2x, and its measures for pinned tabs and
// bands.
TEST(TabStateSkinFiles, TheFilesAreOptional) {
    namespace fs = std::filesystem;
    const fs::path Dir = fs::temp_directory_path() / ("nimb-plain-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    for (const auto& E : fs::directory_iterator(AssetPath("skin/default")))
        if (E.path().filename().string().rfind("modified", 0) != 0 &&
            E.path().filename().string().rfind("busy", 0) != 0)
            fs::copy_file(E.path(), Dir / E.path().filename());
    auto Strip = MakeDemoStrip();
    ApplyDefaultSkin(Strip.get());
    EXPECT_FALSE(Strip->ModifiedBitmap()->Empty());
    EXPECT_EQ(Strip->BusyBitmap()->Height(), 8 * Strip->BusyBitmap()->Width());
    LoadSkin(Strip.get(), Dir.string());
    EXPECT_TRUE(Strip->ModifiedBitmap()->Empty());
    EXPECT_TRUE(Strip->BusyBitmap()->Empty());
    Strip->Tabs()->GetItem(1)->SetBusy(true);
    EXPECT_FALSE(Strip->BusyTimerRunning()) << "no spinner to turn";
    fs::remove_all(Dir);

    std::shared_ptr<const TSkin> Skin = BuiltInSkin();
    ASSERT_TRUE(Skin->States1x.Modified && Skin->States1x.Busy);
    ASSERT_TRUE(Skin->States2x.Modified && Skin->States2x.Busy);
    EXPECT_EQ(Skin->States2x.Busy->Width(), 2 * Skin->States1x.Busy->Width());
    EXPECT_EQ(Skin->Settings.PinnedTabWidth, 36);
    EXPECT_EQ(Skin->Settings.GroupBandHeight, 3);
}

// ---------------------------------------------------------------------------------------------
// The showcase
// ---------------------------------------------------------------------------------------------

// The showcase with its tabs' states on: Home pinned, News busy for its first ten seconds and
// then no timer at all, Mail modified, two colour groups; "Close other tabs" keeps Home.
TEST(ShowcaseTabStates, TurnsTheStatesOnAndKeepsHomeThroughCloseOthers) {
    THeadlessBackend* Screen = UseHeadlessScreen();
    uint64_t Now = 1000;
    Application->SetClock([&Now] { return Now; });
    auto* Form = new TShowcaseForm(Application);
    Form->ShowTabStates();
    Form->Show();
    Application->ProcessMessages();
    TTNimbItems& Tabs = *Form->Strip()->Tabs();
    auto Find = [&](const std::string& Caption) -> TTNimbItem* {
        for (int I = 0; I < Tabs.Count(); ++I)
            if (Tabs[I]->Caption() == Caption)
                return Tabs[I];
        return nullptr;
    };
    EXPECT_EQ(Tabs[0]->Caption(), "Home");
    EXPECT_TRUE(Tabs[0]->Pinned());
    EXPECT_TRUE(Find("News")->Busy());
    EXPECT_TRUE(Find("Mail")->Modified());
    EXPECT_NE(Find("Docs")->Color(), clNone);
    EXPECT_EQ(Find("Docs")->Color(), Find("Calendar")->Color());
    EXPECT_NE(Find("Photos")->Color(), clNone);
    EXPECT_EQ(Find("Photos")->Color(), Find("Music")->Color());
    EXPECT_NE(Find("Docs")->Color(), Find("Photos")->Color());
    EXPECT_TRUE(Form->Strip()->BusyTimerRunning());

    Now += TShowcaseForm::BusyMilliseconds;
    Application->ProcessTimers();
    Application->ProcessMessages();
    EXPECT_FALSE(Find("News")->Busy()) << "loaded after ten seconds";
    EXPECT_EQ(Application->NextTimerDelay(), -1) << "and then nothing wakes the window";

    // The menu on Mail: "Close other tabs".
    const TRect Mail = Form->Strip()->TabRect(Find("Mail")->Index());
    const TPoint At =
        Form->Strip()->ClientToScreen({(Mail.Left + Mail.Right) / 2, (Mail.Top + Mail.Bottom) / 2});
    Screen->MovePointer(At.X, At.Y);
    Screen->Press(TPointerButton::Right);
    Screen->Release(TPointerButton::Right);
    Application->ProcessMessages();
    TPopupMenu* Menu = Form->Strip()->PopupMenu();
    ASSERT_NE(Menu, nullptr);
    for (int I = 0; I < Menu->Count(); ++I)
        if (Menu->Items(I)->Caption() == "Close other tabs")
            Menu->Items(I)->Click();
    Screen->PressKey(VK_ESCAPE);
    Application->ProcessMessages();
    ASSERT_EQ(Tabs.Count(), 2);
    EXPECT_EQ(Tabs[0]->Caption(), "Home");
    EXPECT_EQ(Tabs[1]->Caption(), "Mail");
    delete Form;
    Application->SetClock(nullptr);
}
