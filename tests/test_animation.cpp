// Smooth movement (Animate) on the headless screen, with the slides' timer fired through the
// loop on an injected clock: two demo strips on one form take the same change, one animating
// and one not. The layout stands at once in both; the animated one slides on the way and ends
// on the very pixels of the other; a change in mid-slide starts from where the tabs stand; the
// timer runs only while something moves; each frame repaints only what moves; and a desktop
// that asks for reduced motion keeps the tabs still.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/Forms.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace nimb;

namespace {

// The strip's drawn places, for the tests that follow a slide.
class TSlideProbe : public TProbeTabs {
  public:
    using TProbeTabs::TProbeTabs;
    using TTabPlace = TNimbTabsPrivate::TTabPlace;
    TTabPlace DrawnPlace(int Index) const { return State().DrawnPlace(Index); }
};

// Where the strips stand on the form: the animated one on top, the still one below it, and a
// strip each to drop tabs from.
constexpr int32_t StillTop = 40, DonorTop = 80, StillDonorTop = 120;

class Animation : public testing::Test {
  public:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Application->SetClock([this] { return Now; });
        Form = new TForm(Application);
        Form->SetClientSize(700, 160);
        Moving = Add(0);
        Still = Add(StillTop);
        Moving->SetAnimate(true);
        Form->Show();
        Settle();
    }
    void TearDown() override {
        delete Form;
        Application->SetClock(nullptr);
        unsetenv("NIMB_REDUCE_MOTION");
    }
    TSlideProbe* Add(int32_t Top) {
        auto* S = new TSlideProbe(Form);
        ReadDemoStrip(S);
        S->SetBounds(0, Top, S->Width(), S->Height());
        S->SetParent(Form);
        return S;
    }
    void Settle() { Application->ProcessMessages(); }
    // Moves the clock on by Ms and lets the loop fire the timers and paint.
    void Wait(uint64_t Ms) {
        for (uint64_t End = Now + Ms; Now < End;) {
            Now = std::min(End, Now + 4);
            Application->ProcessTimers();
            Settle();
        }
    }
    THeadlessWindow* Window() const { return static_cast<THeadlessWindow*>(Form->Window()); }
    // The first pixel where the two strips' rows on the screen differ, or an empty string.
    std::string Difference() const {
        for (int32_t Y = 0; Y < Moving->Height(); ++Y)
            for (int32_t X = 0; X < Moving->Width(); ++X)
                if (Window()->Pixel(X, Y) != Window()->Pixel(X, StillTop + Y))
                    return "at " + std::to_string(X) + ", " + std::to_string(Y);
        return "";
    }
    void Drag(TNimbTabs* S, std::initializer_list<int32_t> Xs) {
        auto To = [&](int32_t X) {
            const TPoint P = S->ClientToScreen({X, 10});
            Screen->MovePointer(P.X, P.Y);
            Settle();
        };
        auto X = Xs.begin();
        To(*X);
        Screen->Press();
        Settle();
        for (++X; X != Xs.end(); ++X)
            To(*X);
        Screen->Release();
        Settle();
        // The pointer leaves, so that no tab stays hot in one strip only.
        const TPoint Away = Form->ClientToScreen({650, 150});
        Screen->MovePointer(Away.X, Away.Y);
        Settle();
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TSlideProbe* Moving = nullptr;
    TSlideProbe* Still = nullptr;
    uint64_t Now = 1000;
};

struct TSlideCase {
    const char* Name;
    // Puts a strip in the state the change starts from (Form, for strips to drop from).
    std::function<void(TSlideProbe&)> Prepare;
    // The change, as a program or the user makes it.
    std::function<void(Animation&, TSlideProbe&)> Change;
};

void EightTabs(TSlideProbe& S) {
    S.AddTabs(4);
    S.ChangingTabWidth();
}

const TSlideCase SlideCases[] = {
    {"Add", [](TSlideProbe&) {}, [](Animation&, TSlideProbe& S) { S.AddTab(); }},
    {"CloseInTheMiddle", [](TSlideProbe&) {}, [](Animation&, TSlideProbe& S) { S.DeleteTab(1); }},
    {"CloseTheSelected", [](TSlideProbe&) {}, [](Animation&, TSlideProbe& S) { S.DeleteTab(0); }},
    {"CloseTheLast", [](TSlideProbe&) {}, [](Animation&, TSlideProbe& S) { S.DeleteTab(3); }},
    {"ReorderByDrag", [](TSlideProbe& S) { S.SetAllowReorder(true); },
     [](Animation& T, TSlideProbe& S) {
         T.Drag(&S, {40, 60, 120, 200, 260, 300});
     }},
    {"MoveTabTo", [](TSlideProbe&) {}, [](Animation&, TSlideProbe& S) { S.MoveTabTo(&S, 0, 3); }},
    {"DropFromAnotherStrip", [](TSlideProbe&) {},
     [](Animation& T, TSlideProbe& S) {
         // Each strip takes a tab from a strip of its own, as a drop ends in MoveTabTo.
         TSlideProbe* Donor = T.Add(&S == T.Moving ? DonorTop : StillDonorTop);
         Donor->MoveTabTo(&S, 2, 1);
         Donor->SetVisible(false);
     }},
    {"Pinned", [](TSlideProbe&) {},
     [](Animation&, TSlideProbe& S) { S.Tabs()->GetItem(2)->SetPinned(true); }},
    {"ScrolledClose",
     [](TSlideProbe& S) {
         EightTabs(S);
         S.SetPaintStyle(psScroll);
         S.SetFirstTab(3);
     },
     [](Animation&, TSlideProbe& S) { S.DeleteTab(4); }},
    {"ScrolledAdd",
     [](TSlideProbe& S) {
         EightTabs(S);
         S.SetPaintStyle(psScroll);
     },
     [](Animation&, TSlideProbe& S) { S.AddTab(); }},
    {"StretchAdd",
     [](TSlideProbe& S) {
         S.AddTabs(2);
         S.ChangingTabWidth();
     },
     [](Animation&, TSlideProbe& S) { S.AddTab(); }},
    {"StretchClose",
     [](TSlideProbe& S) {
         S.AddTabs(3);
         S.ChangingTabWidth();
     },
     [](Animation&, TSlideProbe& S) { S.DeleteTab(2); }},
    {"FitClose",
     [](TSlideProbe& S) {
         S.AddTabs(10);
         S.SetPaintStyle(psFit);
         S.SetShowCloseButtons(true);
     },
     [](Animation&, TSlideProbe& S) { S.DeleteTab(0); }},
    {"TabsTooWideToKeep",
     [](TSlideProbe& S) {
         S.SetPaintStyle(psScroll);
         S.SetMaxTabWidth(100000);
     },
     [](Animation&, TSlideProbe& S) { S.DeleteTab(0); }},
};

void PrintTo(const TSlideCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Slides : public Animation, public testing::WithParamInterface<TSlideCase> {};

// The layout stands at once, the drawing slides, and the last frame is the still strip's.
TEST_P(Slides, EndOnTheUnanimatedPixels) {
    for (TSlideProbe* S : {Moving, Still})
        GetParam().Prepare(*S);
    Settle();
    ASSERT_EQ(Difference(), "") << "before the change";
    for (TSlideProbe* S : {Moving, Still})
        GetParam().Change(*this, *S);
    Settle();
    EXPECT_EQ(Moving->Lefts(), Still->Lefts()) << "the layout stands at once";
    EXPECT_EQ(Moving->Widths(), Still->Widths());
    for (int I = 0; I < Moving->Tabs()->Count(); ++I)
        EXPECT_EQ(Moving->TabAt({Moving->TabLeft(I) + 10, 10}),
                  Still->TabAt({Still->TabLeft(I) + 10, 10}))
            << "hit tests read the layout, tab " << I;
    const bool Slid = Moving->Animating();
    Wait(TNimbTabs::AnimationDuration / 3);
    if (Slid) {
        EXPECT_NE(Difference(), "") << "a third of the way, the tabs are on their way";
    }
    Wait(TNimbTabs::AnimationDuration);
    EXPECT_FALSE(Moving->Animating());
    EXPECT_EQ(Difference(), "") << "the last frame";
}

INSTANTIATE_TEST_SUITE_P(Changes, Slides, testing::ValuesIn(SlideCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Every change that moves a tab visibly makes it slide.
TEST_F(Animation, EveryKindOfChangeSlides) {
    for (const TSlideCase& Case : SlideCases) {
        if (std::string(Case.Name) == "TabsTooWideToKeep")
            continue; // nothing of it is on the screen
        SCOPED_TRACE(Case.Name);
        TSlideProbe* S = Add(DonorTop);
        S->SetAnimate(true);
        Settle();
        Case.Prepare(*S);
        Settle();
        Case.Change(*this, *S);
        EXPECT_TRUE(S->Animating());
        Wait(2 * TNimbTabs::AnimationDuration);
        EXPECT_FALSE(S->Animating());
        delete S;
        Settle();
    }
}

// A second change in mid-slide starts every tab from where it is drawn at that moment.
TEST_F(Animation, AChangeInMidSlideStartsFromWhereTheTabsStand) {
    for (TSlideProbe* S : {Moving, Still})
        S->MoveTabTo(S, 0, 3);
    Wait(TNimbTabs::AnimationDuration / 2);
    // The tab that went to the end is half way; the one now first is on its way to 0.
    const TTNimbItem* Travelling = Moving->Tabs()->GetItem(3);
    const TSlideProbe::TTabPlace Halfway = Moving->DrawnPlace(3);
    ASSERT_NE(Halfway.Left, Moving->TabLeft(3)) << "still on its way";
    ASSERT_NE(Halfway.Left, 0) << "no longer where it started";
    for (TSlideProbe* S : {Moving, Still})
        S->MoveTabTo(S, 3, 1);
    ASSERT_EQ(Moving->Tabs()->GetItem(1), Travelling);
    EXPECT_EQ(Moving->DrawnPlace(1), Halfway) << "it starts from where it stood";
    EXPECT_EQ(Moving->Lefts(), Still->Lefts());
    Wait(TNimbTabs::AnimationDuration / 3);
    const int32_t Later = Moving->DrawnPlace(1).Left;
    EXPECT_LT(Later, Halfway.Left) << "and heads for its new place";
    EXPECT_GT(Later, Moving->TabLeft(1));
    Wait(TNimbTabs::AnimationDuration);
    EXPECT_EQ(Difference(), "");
}

// The slides' timer runs while something moves, and not a moment longer: once every tab is in
// its place nothing wakes the loop and nothing is painted.
TEST_F(Animation, TheTimerRunsOnlyWhileSomethingMoves) {
    EXPECT_EQ(Application->NextTimerDelay(), -1) << "still before any change";
    Still->AddTab();
    Moving->AddTab();
    EXPECT_TRUE(Moving->Animating());
    EXPECT_GE(Application->NextTimerDelay(), 0);
    EXPECT_LE(Application->NextTimerDelay(), int(TNimbTabs::AnimationInterval));
    Wait(TNimbTabs::AnimationDuration + TNimbTabs::AnimationInterval);
    EXPECT_FALSE(Moving->Animating());
    EXPECT_EQ(Application->NextTimerDelay(), -1) << "still again";
    Window()->ClearPresented();
    Wait(1000);
    EXPECT_EQ(Window()->PresentedPixels(), 0) << "an idle second paints nothing";

    // A change that moves nothing starts no timer.
    Moving->MoveTabTo(Moving, 2, 2);
    EXPECT_FALSE(Moving->Animating());
    EXPECT_EQ(Application->NextTimerDelay(), -1);
    // Turning Animate off puts a slide in its place at once.
    Moving->DeleteTab(0);
    Still->DeleteTab(0);
    ASSERT_TRUE(Moving->Animating());
    Moving->SetAnimate(false);
    EXPECT_FALSE(Moving->Animating());
    EXPECT_EQ(Application->NextTimerDelay(), -1);
    Settle();
    EXPECT_EQ(Difference(), "");
    // So does a change of scale, whose pixels the slides were not measured in.
    Moving->SetAnimate(true);
    Moving->AddTab();
    ASSERT_TRUE(Moving->Animating());
    Moving->ChangeScale(2, 1);
    EXPECT_FALSE(Moving->Animating());
    EXPECT_EQ(Application->NextTimerDelay(), -1);
}

// A frame on the way repaints what moves, and nothing that stands: after two tabs change
// places, every rectangle presented lies within their columns; after the last tab closes, the
// closing tab's and the add button's.
TEST_F(Animation, AFrameRepaintsOnlyWhatMoves) {
    struct {
        const char* Name;
        std::function<void(TSlideProbe&)> Change;
        int32_t Left, Right; // the columns the moving things cover, overlap and shadow included
    } Rows[] = {
        {"two tabs change places", [](TSlideProbe& S) { S.MoveTabTo(&S, 1, 2); }, 110, 355},
        {"the last tab closes", [](TSlideProbe& S) { S.DeleteTab(3); }, 340, 492},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        R.Change(*Moving);
        Settle(); // the change's own repaint
        Window()->ClearPresented();
        Wait(TNimbTabs::AnimationInterval);
        ASSERT_FALSE(Window()->Presented().empty()) << "the frame is painted";
        for (const TRect& P : Window()->Presented()) {
            EXPECT_GE(P.Left, R.Left);
            EXPECT_LE(P.Right, R.Right);
            EXPECT_LE(P.Bottom, Moving->Height()) << "the other strips stand";
        }
        Wait(2 * TNimbTabs::AnimationDuration);
    }
}

// Reduced motion, asked for through the environment or by the desktop as the screen reports
// it, keeps every tab still: the change is drawn in its place at once and no timer starts.
TEST_F(Animation, ReducedMotionKeepsTheTabsStill) {
    struct {
        const char* Name;
        std::function<void(THeadlessBackend&)> Ask;
        bool Still;
    } Rows[] = {
        {"NIMB_REDUCE_MOTION=1", [](THeadlessBackend&) { setenv("NIMB_REDUCE_MOTION", "1", 1); },
         true},
        {"the desktop asks", [](THeadlessBackend& B) { B.SetMotionPreference(mpReduce); }, true},
        {"NIMB_REDUCE_MOTION=0", [](THeadlessBackend&) { setenv("NIMB_REDUCE_MOTION", "0", 1); },
         false},
        {"the desktop says nothing",
         [](THeadlessBackend& B) { B.SetMotionPreference(mpNoPreference); }, false},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        unsetenv("NIMB_REDUCE_MOTION");
        Screen->SetMotionPreference(mpNoPreference);
        R.Ask(*Screen);
        EXPECT_EQ(Application->ReducedMotion(), R.Still);
        for (TSlideProbe* S : {Moving, Still})
            S->AddTab();
        EXPECT_EQ(Moving->Animating(), !R.Still);
        if (R.Still) {
            EXPECT_EQ(Application->NextTimerDelay(), -1);
            Settle();
            EXPECT_EQ(Difference(), "") << "in its place at once";
        }
        Wait(2 * TNimbTabs::AnimationDuration);
        for (TSlideProbe* S : {Moving, Still})
            S->DeleteTab(S->Tabs()->Count() - 1);
        Wait(2 * TNimbTabs::AnimationDuration);
    }
}

// Animate is published: a form resource turns it on.
TEST(AnimationProperty, AFormResourceTurnsItOn) {
    RegisterNimbTabsClasses();
    TForm Root(nullptr);
    ReadComponentRes(&Root,
                     "object Root: TForm\n"
                     "  object S: TNimbTabs\n"
                     "    Animate = True\n"
                     "  end\n"
                     "end\n",
                     {});
    auto* S = dynamic_cast<TNimbTabs*>(Root.FindComponent("S"));
    ASSERT_NE(S, nullptr);
    EXPECT_TRUE(S->Animate());
    EXPECT_FALSE(TNimbTabs(nullptr).Animate()) << "off by default";
}

// The XSETTINGS the desktop publishes: GTK's gtk-enable-animations is Gtk/EnableAnimations, and
// 0 asks for reduced motion; malformed data says nothing.
TEST(DesktopSettings, XSettingsDataStatesTheMotionPreference) {
    // Builds XSETTINGS data in either byte order from (type, name, value bytes) settings.
    struct TSetting {
        uint8_t Type;
        std::string Name;
        std::vector<uint8_t> Value;
    };
    auto Data = [](bool MsbFirst, const std::vector<TSetting>& Settings) {
        std::vector<uint8_t> D;
        auto Card = [&](uint32_t V, int Bytes) {
            for (int I = 0; I < Bytes; ++I)
                D.push_back(uint8_t(V >> (8 * (MsbFirst ? Bytes - 1 - I : I))));
        };
        D.push_back(MsbFirst ? 1 : 0);
        D.insert(D.end(), 3, 0);
        Card(7, 4);
        Card(uint32_t(Settings.size()), 4);
        for (const TSetting& S : Settings) {
            D.push_back(S.Type);
            D.push_back(0);
            Card(uint32_t(S.Name.size()), 2);
            D.insert(D.end(), S.Name.begin(), S.Name.end());
            D.insert(D.end(), (4 - S.Name.size() % 4) % 4, 0);
            Card(3, 4);
            D.insert(D.end(), S.Value.begin(), S.Value.end());
        }
        return D;
    };
    auto Int = [](uint32_t V, bool MsbFirst) {
        std::vector<uint8_t> B;
        for (int I = 0; I < 4; ++I)
            B.push_back(uint8_t(V >> (8 * (MsbFirst ? 3 - I : I))));
        return B;
    };
    auto Str = [](const std::string& V) {
        std::vector<uint8_t> B{uint8_t(V.size()), 0, 0, 0};
        B.insert(B.end(), V.begin(), V.end());
        B.insert(B.end(), (4 - V.size() % 4) % 4, 0);
        return B;
    };
    const std::vector<uint8_t> Colour(8, 0x80);
    const std::string Name = "Gtk/EnableAnimations";
    struct {
        const char* Case;
        std::vector<uint8_t> Bytes;
        TMotionPreference Expected;
    } Rows[] = {
        {"animations off", Data(false, {{0, Name, Int(0, false)}}), mpReduce},
        {"animations on", Data(false, {{0, Name, Int(1, false)}}), mpNoPreference},
        {"off, most significant byte first", Data(true, {{0, Name, Int(0, true)}}), mpReduce},
        {"on, most significant byte first", Data(true, {{0, Name, Int(1, true)}}), mpNoPreference},
        {"after a string and a colour",
         Data(false, {{1, "Net/ThemeName", Str("Adwaita")},
                      {2, "Gtk/Colour", Colour},
                      {0, Name, Int(0, false)}}),
         mpReduce},
        {"no such setting", Data(false, {{0, "Net/DoubleClickTime", Int(400, false)}}),
         mpNoPreference},
        {"the name as a string", Data(false, {{1, Name, Str("0")}}), mpNoPreference},
        {"an unknown type first", Data(false, {{9, "X", Int(0, false)}, {0, Name, Int(0, false)}}),
         mpNoPreference},
        {"an unknown byte order", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, mpNoPreference},
        {"empty", {}, mpNoPreference},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Case);
        EXPECT_EQ(MotionPreferenceFromXSettings(R.Bytes.data(), R.Bytes.size()), R.Expected);
    }
    // Cut anywhere short, the data still answers without reading past its end.
    const std::vector<uint8_t> Whole =
        Data(false, {{1, "Net/ThemeName", Str("Adwaita")}, {0, Name, Int(0, false)}});
    for (size_t N = 0; N < Whole.size(); ++N) {
        std::vector<uint8_t> Cut(Whole.begin(), Whole.begin() + long(N));
        EXPECT_EQ(MotionPreferenceFromXSettings(Cut.data(), Cut.size()), mpNoPreference)
            << N << " bytes";
    }
    // A length past the end.
    std::vector<uint8_t> Long = Data(false, {{0, Name, Int(0, false)}});
    Long[14] = 0xFF;
    EXPECT_EQ(MotionPreferenceFromXSettings(Long.data(), Long.size()), mpNoPreference);
    EXPECT_EQ(MotionPreferenceFromXSettings(nullptr, 0), mpNoPreference);
}

} // namespace
