// Options for programs whose tabs hold documents: the selection kept on its tab when another
// goes (KeepSelectedTab) and in view (KeepSelectedInView), closes the program refuses
// (OnCanCloseTab, through every close gesture), close buttons that narrow background tabs do
// not show (CloseButtonMinWidth), and the close button centred on its tab (CenterCloseButton).
#include "Blend.h"
#include "FormStrip.h"

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/platform/Accessibility.h>

#include <functional>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using Log = std::vector<std::string>;

// The caption of the selected tab, or "none".
std::string SelectedCaption(const TNimbTabs& S) {
    const int I = S.SelectedTab();
    return I >= 1 && I <= S.Tabs()->Count() ? S.Tabs()->GetItem(I - 1)->Caption() : "none";
}

// Where tab Index's close button stands, in client coordinates: its middle.
TPoint CloseButtonMiddle(const TNimbTabs& S, int Index) {
    const TRect Tab = S.TabRect(Index);
    const int Right = Tab.Right - S.CloseButtonX();
    return {Right - S.ButtonsBitmap()->Width() / 2, S.CloseButtonY() + 8};
}

// Whether tab Index (0-based) lies wholly inside the strip's laid-out run.
bool InView(const TProbeTabs& S, int Index) {
    const TRect R = S.TabRect(Index);
    return !R.IsEmpty() && R.Left >= 0 && R.Right <= S.Width() && Index >= S.State().FFirstTab &&
           Index < S.State().FEndTab;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// KeepSelectedTab
// ---------------------------------------------------------------------------------------------

struct KeepRow {
    const char* Name;
    int Selected, Delete;
    Log Events;
    std::string SelectedAfter;
};

void PrintTo(const KeepRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class KeepSelectedTab : public testing::TestWithParam<KeepRow> {};

// The change event comes once the tab has gone and the rest are laid out: three tabs, the
// run ending at 3.
TEST_P(KeepSelectedTab, TheSelectionStaysOnItsTab) {
    const KeepRow& R = GetParam();
    auto S = MakeDemoStrip();
    S->SetKeepSelectedTab(true);
    S->SetSelectedTab(R.Selected);
    TEventSpy Spy;
    Spy.Attach(*S);
    S->DeleteTab(R.Delete);
    EXPECT_EQ(Spy.Log, R.Events);
    EXPECT_EQ(SelectedCaption(*S), R.SelectedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    FourTabs, KeepSelectedTab,
    testing::Values(
        KeepRow{"BeforeTheSelected",
                3,
                0,
                {"DeleteTab 1 [selected 3 of 4, first 0 end 4]",
                 "TabChange [selected 2 of 3, first 0 end 3]"},
                "NimbTab3"},
        KeepRow{"BeforeTheSelectedLast",
                4,
                1,
                {"DeleteTab 2 [selected 4 of 4, first 0 end 4]",
                 "TabChange [selected 3 of 3, first 0 end 3]"},
                "NimbTab4"},
        KeepRow{"TheSelectedMiddle",
                2,
                1,
                {"DeleteTab 2 [selected 2 of 4, first 0 end 4]",
                 "TabChange [selected 2 of 3, first 0 end 3]"},
                "NimbTab3"},
        KeepRow{"TheSelectedLast",
                4,
                3,
                {"DeleteTab 4 [selected 4 of 4, first 0 end 4]",
                 "TabChange [selected 3 of 3, first 0 end 3]"},
                "NimbTab3"},
        KeepRow{
            "AfterTheSelected", 2, 3, {"DeleteTab 4 [selected 2 of 4, first 0 end 4]"}, "NimbTab2"},
        KeepRow{"NoSelection", 0, 1, {"DeleteTab 2 [selected 0 of 4, first 0 end 4]"}, "none"}),
    [](const testing::TestParamInfo<KeepRow>& I) { return std::string(I.param.Name); });

TEST(KeepSelectedTabAlone, TheOnlyTabGoesAndNothingIsSelected) {
    auto S = MakeDemoStrip();
    S->SetKeepSelectedTab(true);
    for (int I = 3; I >= 1; --I)
        S->DeleteTab(I);
    TEventSpy Spy;
    Spy.Attach(*S);
    S->DeleteTab(0);
    EXPECT_EQ(Spy.Log, (Log{"DeleteTab 1 [selected 1 of 1, first 0 end 1]",
                            "TabChange [selected 0 of 0, first 0 end 1]"}));
}

TEST(KeepSelectedTabAlone, AHandlerThatSelectsAnotherTabIsFollowed) {
    auto S = MakeDemoStrip();
    S->SetKeepSelectedTab(true);
    S->SetSelectedTab(2);
    Log Seen;
    S->OnDeleteTab = [&](TObject*, int) { S->SetSelectedTab(4); };
    S->OnTabChange = [&](TObject*) { Seen.push_back(SelectedCaption(*S)); };
    S->DeleteTab(0);
    // Its own change first, then the number of NimbTab4 dropping to 3 once tab 1 went.
    EXPECT_EQ(Seen, (Log{"NimbTab4", "NimbTab4"}));
    EXPECT_EQ(S->SelectedTab(), 3);
}

TEST(KeepSelectedTabAlone, ATabMovedToAnotherStripLeavesTheSelectionOnItsTab) {
    auto S = MakeDemoStrip(), Other = MakeDemoStrip();
    S->SetKeepSelectedTab(true);
    S->SetSelectedTab(3);
    TEventSpy Spy;
    Spy.Attach(*S);
    S->MoveTabTo(Other.get(), 0, 0);
    EXPECT_EQ(Spy.Log, (Log{"TabChange [selected 2 of 3, first 0 end 3]"}));
    EXPECT_EQ(SelectedCaption(*S), "NimbTab3");
    // A tab after the selected one changes nothing here.
    Spy.Log.clear();
    S->MoveTabTo(Other.get(), 2, 0);
    EXPECT_EQ(Spy.Log, Log{});
    EXPECT_EQ(SelectedCaption(*S), "NimbTab3");
}

struct GestureRow {
    const char* Name;
    int Selected;
    // Closes a tab the way a user does, on the headless screen.
    std::function<void(TFormStrip&, TProbeTabs&)> Close;
    Log Events;
    std::string SelectedAfter;
};

void PrintTo(const GestureRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class KeepSelectedTabByGesture : public TFormStrip, public testing::WithParamInterface<GestureRow> {
  public:
    using TFormStrip::Click;
    using TFormStrip::Key;
    using TFormStrip::MoveTo;
    using TFormStrip::Screen;
};

// The events as the loop delivers them: the change comes after the tab went.
TEST_P(KeepSelectedTabByGesture, TheChangeComesAfterTheTabWent) {
    const GestureRow& R = GetParam();
    Strip->SetShowCloseButtons(true);
    Strip->SetHideCloseButton(false);
    Strip->SetCloseOnMiddleClick(true);
    Strip->SetKeepSelectedTab(true);
    Strip->SetSelectedTab(R.Selected);
    Spy.Log.clear();
    R.Close(*this, *Strip);
    EXPECT_EQ(Spy.Log, R.Events);
    EXPECT_EQ(SelectedCaption(*Strip), R.SelectedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, KeepSelectedTabByGesture,
    testing::Values(GestureRow{"CloseButtonLeftOfTheSelected",
                               3,
                               [](TFormStrip& F, TProbeTabs& S) {
                                   const TPoint B = CloseButtonMiddle(S, 0);
                                   static_cast<KeepSelectedTabByGesture&>(F).Click(B.X, B.Y);
                               },
                               {"DeleteTab 1 [selected 3 of 4, first 0 end 4]",
                                "TabChange [selected 2 of 3, first 0 end 3]"},
                               "NimbTab3"},
                    GestureRow{"MiddleClickLeftOfTheSelected",
                               4,
                               [](TFormStrip& F, TProbeTabs& S) {
                                   auto& T = static_cast<KeepSelectedTabByGesture&>(F);
                                   T.MoveTo(S.TabRect(1).Left + 30, 10);
                                   T.Screen->Press(TPointerButton::Middle);
                                   T.Screen->Release(TPointerButton::Middle);
                                   Application->ProcessMessages();
                               },
                               {"DeleteTab 2 [selected 4 of 4, first 0 end 4]",
                                "TabChange [selected 3 of 3, first 0 end 3]"},
                               "NimbTab4"},
                    GestureRow{"DeleteKeyOnTheSelected",
                               2,
                               [](TFormStrip& F, TProbeTabs& S) {
                                   ASSERT_TRUE(S.Focused());
                                   static_cast<KeepSelectedTabByGesture&>(F).Key(VK_DELETE);
                               },
                               {"DeleteTab 2 [selected 2 of 4, first 0 end 4]",
                                "TabChange [selected 2 of 3, first 0 end 3]"},
                               "NimbTab3"},
                    GestureRow{"ScreenReaderLeftOfTheSelected",
                               3,
                               [](TFormStrip&, TProbeTabs& S) {
                                   EXPECT_TRUE(S.Accessible()->Child(1)->Child(0)->DoAction(0));
                               },
                               {"DeleteTab 2 [selected 3 of 4, first 0 end 4]",
                                "TabChange [selected 2 of 3, first 0 end 3]"},
                               "NimbTab3"},
                    GestureRow{"ScreenReaderRightOfTheSelected",
                               2,
                               [](TFormStrip&, TProbeTabs& S) {
                                   EXPECT_TRUE(S.Accessible()->Child(3)->Child(0)->DoAction(0));
                               },
                               {"DeleteTab 4 [selected 2 of 4, first 0 end 4]"},
                               "NimbTab2"}),
    [](const testing::TestParamInfo<GestureRow>& I) { return std::string(I.param.Name); });

TEST(KeepSelectedTabOff, TheSpecifiedOrderStays) {
    auto S = MakeDemoStrip();
    ASSERT_FALSE(S->KeepSelectedTab());
    S->SetSelectedTab(3);
    TEventSpy Spy;
    Spy.Attach(*S);
    S->DeleteTab(0);
    EXPECT_EQ(Spy.Log, (Log{"DeleteTab 1 [selected 3 of 4, first 0 end 4]",
                            "TabChange [selected 3 of 4, first 0 end 4]"}));
    EXPECT_EQ(SelectedCaption(*S), "NimbTab4");
}

// ---------------------------------------------------------------------------------------------
// OnCanCloseTab
// ---------------------------------------------------------------------------------------------

struct CloseRow {
    const char* Name;
    // Closes tab 1 (the second) the way a user does; tab 1 is selected first.
    std::function<void(TFormStrip&)> Close;
};

void PrintTo(const CloseRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class CanCloseTab : public TFormStrip, public testing::WithParamInterface<CloseRow> {
  protected:
    void SetUp() override {
        TFormStrip::SetUp();
        Strip->SetShowCloseButtons(true);
        Strip->SetCloseOnMiddleClick(true);
        Strip->SetSelectedTab(2);
        Strip->OnCanCloseTab = [this](TObject* Sender, int Index, bool& CanClose) {
            EXPECT_TRUE(CanClose) << "CanClose comes in true";
            Spy.Log.push_back("CanCloseTab " + std::to_string(Index) +
                              TEventSpy::State(*Strip, Sender));
            CanClose = Allow;
        };
        Spy.Log.clear();
    }
    bool Allow = false;

  public:
    // The fixture's helpers, for the rows.
    using TFormStrip::Click;
    using TFormStrip::Key;
    using TFormStrip::MoveTo;
    using TFormStrip::Screen;
    using TFormStrip::Strip;
};

TEST_P(CanCloseTab, ARefusalKeepsTheTab) {
    GetParam().Close(*this);
    EXPECT_EQ(Spy.Log, (Log{"CanCloseTab 1 [selected 2 of 4, first 0 end 4]"}));
    EXPECT_EQ(Strip->Tabs()->Count(), 4);
    EXPECT_EQ(SelectedCaption(*Strip), "NimbTab2");
}

TEST_P(CanCloseTab, AnAnswerOfYesCloses) {
    Allow = true;
    GetParam().Close(*this);
    EXPECT_EQ(Spy.Log, (Log{"CanCloseTab 1 [selected 2 of 4, first 0 end 4]",
                            "DeleteTab 2 [selected 2 of 4, first 0 end 4]",
                            "TabChange [selected 2 of 4, first 0 end 4]"}));
    EXPECT_EQ(Strip->Tabs()->Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, CanCloseTab,
    testing::Values(CloseRow{"CloseButton",
                             [](TFormStrip& F) {
                                 auto& T = static_cast<CanCloseTab&>(F);
                                 const TPoint B = CloseButtonMiddle(*T.Strip, 1);
                                 T.Click(B.X, B.Y);
                             }},
                    CloseRow{"MiddleClick",
                             [](TFormStrip& F) {
                                 auto& T = static_cast<CanCloseTab&>(F);
                                 T.MoveTo(T.Strip->TabRect(1).Left + 30, 10);
                                 T.Screen->Press(TPointerButton::Middle);
                                 T.Screen->Release(TPointerButton::Middle);
                                 Application->ProcessMessages();
                             }},
                    CloseRow{"DeleteKey",
                             [](TFormStrip& F) {
                                 auto& T = static_cast<CanCloseTab&>(F);
                                 ASSERT_TRUE(T.Strip->Focused());
                                 T.Key(VK_DELETE);
                             }},
                    CloseRow{"ScreenReaderAction",
                             [](TFormStrip& F) {
                                 auto& T = static_cast<CanCloseTab&>(F);
                                 TAccessible* Tab = T.Strip->Accessible()->Child(1);
                                 ASSERT_EQ(Tab->ChildCount(), 1);
                                 EXPECT_TRUE(Tab->Child(0)->DoAction(0));
                             }},
                    CloseRow{
                        "ProgramMenu",
                        [](TFormStrip& F) { static_cast<CanCloseTab&>(F).Strip->CloseTab(1); }}),
    [](const testing::TestParamInfo<CloseRow>& I) { return std::string(I.param.Name); });

TEST(CanCloseTabEdges, APositionThatNamesNoTabFailsBeforeAsking) {
    auto S = MakeDemoStrip();
    bool Asked = false;
    S->OnCanCloseTab = [&](TObject*, int, bool&) { Asked = true; };
    EXPECT_THROW(S->CloseTab(-1), EListError);
    EXPECT_THROW(S->CloseTab(4), EListError);
    EXPECT_FALSE(Asked);
    EXPECT_EQ(S->Tabs()->Count(), 4);
}

TEST(CanCloseTabEdges, AHandlerThatTakesTheTabAwayItselfClosesNothingMore) {
    auto S = MakeDemoStrip();
    S->OnCanCloseTab = [&](TObject*, int Index, bool&) { S->DeleteTab(Index); };
    EXPECT_FALSE(S->CloseTab(3));
    EXPECT_EQ(S->Tabs()->Count(), 3);
}

TEST(CanCloseTabEdges, DeleteTabFromCodeIsNeverAsked) {
    auto S = MakeDemoStrip();
    S->OnCanCloseTab = [](TObject*, int, bool& CanClose) { CanClose = false; };
    S->DeleteTab(0);
    EXPECT_EQ(S->Tabs()->Count(), 3);
}

// ---------------------------------------------------------------------------------------------
// KeepSelectedInView
// ---------------------------------------------------------------------------------------------

struct ViewRow {
    const char* Name;
    // Sets the strip up with tab 8 of 8 selected, then changes it.
    std::function<void(TProbeTabs&)> Before, Change;
};

void PrintTo(const ViewRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class KeepSelectedInView : public testing::TestWithParam<ViewRow> {
  protected:
    // The demo strip with eight tabs, tab 8 selected, after the row's change.
    std::unique_ptr<TProbeTabs> Run(bool On) {
        auto S = MakeDemoStrip();
        S->AddTabs(4);
        S->ChangingTabWidth();
        S->SetKeepSelectedInView(On);
        GetParam().Before(*S);
        S->SetSelectedTab(8);
        GetParam().Change(*S);
        return S;
    }
};

TEST_P(KeepSelectedInView, OffTheSelectedTabIsLeftOutOfSight) {
    auto S = Run(false);
    EXPECT_FALSE(InView(*S, 7)) << "first " << S->State().FFirstTab << " end "
                                << S->State().FEndTab;
}

TEST_P(KeepSelectedInView, OnItIsScrolledIntoView) {
    auto S = Run(true);
    EXPECT_TRUE(InView(*S, 7)) << "first " << S->State().FFirstTab << " end " << S->State().FEndTab;
    EXPECT_EQ(S->SelectedTab(), 8);
}

auto NoChange = [](TProbeTabs&) {};
// psScroll with four tabs of 100 pixels in the run.
auto Scroll = [](TProbeTabs& S) {
    S.SetPaintStyle(psScroll);
    S.SetMaxTabWidth(100);
};
// The same, scrolled to the last four tabs.
auto ScrolledToTheEnd = [](TProbeTabs& S) {
    Scroll(S);
    S.SetFirstTab(4);
};

INSTANTIATE_TEST_SUITE_P(
    EightTabs, KeepSelectedInView,
    testing::Values(ViewRow{"SwitchingToScroll", [](TProbeTabs& S) { S.SetMaxTabWidth(100); },
                            [](TProbeTabs& S) { S.SetPaintStyle(psScroll); }},
                    ViewRow{"SelectingFromCode", Scroll, NoChange},
                    ViewRow{"Narrowing", ScrolledToTheEnd,
                            [](TProbeTabs& S) { S.SetBounds(0, 0, 250, S.Height()); }},
                    ViewRow{"AGapBetweenTabs", ScrolledToTheEnd,
                            [](TProbeTabs& S) { S.SetTabsOverlapping(-30); }},
                    ViewRow{"FittingTabsThatStartToScroll",
                            [](TProbeTabs& S) {
                                S.SetPaintStyle(psFit);
                                S.SetMinTabWidth(50);
                            },
                            [](TProbeTabs& S) { S.SetBounds(0, 0, 300, S.Height()); }}),
    [](const testing::TestParamInfo<ViewRow>& I) { return std::string(I.param.Name); });

class KeepSelectedInViewInAWindow : public TFormStrip, public testing::WithParamInterface<bool> {};

// The user selects the last tab (End, or a screen reader) and narrows the window, which
// narrows the anchored strip through the loop's size message.
TEST_P(KeepSelectedInViewInAWindow, NarrowingTheWindow) {
    const bool On = GetParam();
    Strip->SetAnchors({akLeft, akTop, akRight});
    Strip->AddTabs(4);
    Strip->ChangingTabWidth();
    Scroll(*Strip);
    Strip->SetKeepSelectedInView(On);
    ASSERT_TRUE(Strip->Focused());
    Key(VK_END);
    ASSERT_EQ(Strip->SelectedTab(), 8);
    ASSERT_TRUE(InView(*Strip, 7));
    Form->SetClientSize(250, 300);
    Application->ProcessMessages();
    ASSERT_EQ(Strip->Width(), 250);
    EXPECT_EQ(InView(*Strip, 7), On)
        << "first " << Strip->State().FFirstTab << " end " << Strip->State().FEndTab;
    // A screen reader selects the first tab, and the window grows again: it stays in view.
    EXPECT_TRUE(Strip->Accessible()->SelectChild(0));
    Form->SetClientSize(400, 300);
    Application->ProcessMessages();
    EXPECT_TRUE(InView(*Strip, 0));
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, KeepSelectedInViewInAWindow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& I) {
                             return std::string(I.param ? "On" : "Off");
                         });

TEST(KeepSelectedInViewAlone, AScrollAskedForStaysWhereItWasPut) {
    auto S = MakeDemoStrip();
    S->AddTabs(4);
    Scroll(*S);
    S->SetKeepSelectedInView(true);
    S->SetSelectedTab(1);
    S->SetFirstTab(4); // the band, the wheel and the program scroll with SetFirstTab
    EXPECT_EQ(S->State().FFirstTab, 4);
    EXPECT_FALSE(InView(*S, 0));
    // The next change of the layout's measures brings the selected tab back.
    S->SetTabsOverlapping(4);
    EXPECT_TRUE(InView(*S, 0));
}

TEST(KeepSelectedInViewAlone, ATabTooWideForTheStripIsPutFirstAndStaysSo) {
    auto S = MakeDemoStrip();
    S->SetPaintStyle(psScroll);
    S->SetMaxTabWidth(1000);
    S->SetKeepSelectedInView(true);
    S->SetSelectedTab(3);
    EXPECT_EQ(S->State().FFirstTab, 2);
    S->SetTabsOverlapping(1);
    S->SetBounds(0, 0, 300, S->Height());
    EXPECT_EQ(S->State().FFirstTab, 2);
}

TEST(KeepSelectedInViewAlone, AnAddedTabScrollsAsItAlwaysHas) {
    for (bool On : {false, true}) {
        auto S = MakeDemoStrip();
        S->AddTabs(4);
        Scroll(*S);
        S->SetKeepSelectedInView(On);
        S->AddTab();
        EXPECT_EQ(S->SelectedTab(), 9) << On;
        EXPECT_TRUE(InView(*S, 8)) << On;
        EXPECT_EQ(S->State().FFirstTab, 5) << On << ": no further than it takes";
    }
}

TEST(KeepSelectedInViewAlone, TurningItOnBringsTheSelectedTabIntoView) {
    auto S = MakeDemoStrip();
    S->AddTabs(4);
    Scroll(*S);
    S->SetSelectedTab(8);
    ASSERT_FALSE(InView(*S, 7));
    S->SetKeepSelectedInView(true);
    EXPECT_TRUE(InView(*S, 7));
}

// ---------------------------------------------------------------------------------------------
// CloseButtonMinWidth
// ---------------------------------------------------------------------------------------------

struct NarrowRow {
    const char* Name;
    int MinWidth;   // CloseButtonMinWidth
    int Clicked;    // the tab whose close button's place is clicked, 0-based
    int CountAfter; // tabs left after the click
    std::string SelectedAfter;
};

void PrintTo(const NarrowRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class CloseButtonMinWidth : public TFormStrip, public testing::WithParamInterface<NarrowRow> {};

// Eight tabs of 65 pixels or so, close buttons on the selected and the hot tab: the place of
// a background tab's button is a third of it.
TEST_P(CloseButtonMinWidth, ANarrowBackgroundTabIsSelectedWhereItsButtonWouldBe) {
    const NarrowRow& R = GetParam();
    Strip->AddTabs(4);
    Strip->ChangingTabWidth();
    Strip->SetShowCloseButtons(true);
    Strip->SetCloseButtonMinWidth(R.MinWidth);
    ASSERT_LT(Strip->TabRect(2).Width(), 70);
    const TPoint B = CloseButtonMiddle(*Strip, R.Clicked);
    MoveTo(B.X, B.Y);
    Click(B.X, B.Y);
    EXPECT_EQ(Strip->Tabs()->Count(), R.CountAfter);
    EXPECT_EQ(SelectedCaption(*Strip), R.SelectedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    EightTabs, CloseButtonMinWidth,
    testing::Values(NarrowRow{"OffABackgroundTabCloses", 0, 2, 7, "NimbTab1"},
                    NarrowRow{"NarrowABackgroundTabIsSelected", 100, 2, 8, "NimbTab3"},
                    NarrowRow{"NarrowTheSelectedTabStillCloses", 100, 0, 7, "NimbTab2"},
                    NarrowRow{"WideEnoughABackgroundTabCloses", 60, 2, 7, "NimbTab1"}),
    [](const testing::TestParamInfo<NarrowRow>& I) { return std::string(I.param.Name); });

class NarrowCloseButtons : public TFormStrip {};

TEST(CloseButtonMinWidthAlone, ScalesWithTheStripAndClampsNegativeValues) {
    auto S = MakeDemoStrip();
    S->SetCloseButtonMinWidth(-5);
    EXPECT_EQ(S->CloseButtonMinWidth(), 0);
    S->SetCloseButtonMinWidth(105);
    S->ChangeScale(2, 1);
    EXPECT_EQ(S->CloseButtonMinWidth(), 210);
}

TEST_F(NarrowCloseButtons, ABackgroundTabsButtonIsNotShownToScreenReaders) {
    Strip->AddTabs(4);
    Strip->ChangingTabWidth();
    Strip->SetShowCloseButtons(true);
    Strip->SetHideCloseButton(false);
    Strip->SetCloseButtonMinWidth(100);
    TAccessible* Tabs = Strip->Accessible();
    EXPECT_TRUE(Tabs->Child(0)->Child(0)->States().Contains(asShowing)) << "the selected tab";
    EXPECT_FALSE(Tabs->Child(2)->Child(0)->States().Contains(asShowing)) << "a background tab";
    // The action is still there, as it is for the buttons HideCloseButton does not draw.
    EXPECT_TRUE(Tabs->Child(2)->Child(0)->DoAction(0));
    EXPECT_EQ(Strip->Tabs()->Count(), 7);
}

// ---------------------------------------------------------------------------------------------
// CenterCloseButton
// ---------------------------------------------------------------------------------------------

namespace {

// A painted strip, 0xAARRGGBB per pixel.
std::unique_ptr<TOffscreen> Render(TNimbTabs& S) {
    auto P = std::make_unique<TOffscreen>(S.Width(), S.Height());
    S.PaintTo(P->DC());
    return P;
}

} // namespace

struct CentreRow {
    const char* Name;
    bool Centre;
    int Height; // the strip's
    int Top;    // the close button's top row
};

void PrintTo(const CentreRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class CenterCloseButton : public testing::TestWithParam<CentreRow> {};

// The default skin's button shows on 14 of its 16 rows, its glyph on rows 1 to 9 of them, and
// the tab has 23 rows above the band: centred, the button stands from row 6 (CloseButtonY puts
// it at row 1).
TEST_P(CenterCloseButton, TheButtonIsDrawnAndHitWhereItStands) {
    const CentreRow& R = GetParam();
    auto S = MakeDemoStrip();
    S->SetBounds(0, 0, S->Width(), R.Height);
    S->Tabs()->GetItem(0)->SetCaption("");
    S->SetCenterCloseButton(R.Centre);
    auto Without = Render(*S);
    S->SetShowCloseButtons(true);
    auto With = Render(*S);
    // Tab 1's button: columns 85 to 115.
    for (int Y = 0; Y < S->State().FTabHeight && Y < R.Height - S->State().FBottomHeight; ++Y)
        for (int X : {86, 100, 110}) {
            const bool Inside = Y >= R.Top && Y < R.Top + 16;
            const uint32_t Expected =
                Inside ? Over(S->ButtonsBitmap()->Pixel(X - 85, Y - R.Top), Without->Pixel(X, Y))
                       : Without->Pixel(X, Y);
            ASSERT_EQ(With->Pixel(X, Y), Expected) << X << ", " << Y;
        }
    // The hit test takes the button's inside, edges excluded, where it is drawn.
    for (int Y : {R.Top, R.Top + 1, R.Top + 14, R.Top + 15}) {
        if (Y > R.Height - S->State().FBottomHeight)
            break; // the band's rows are the scroll drag's
        S->Perform(WM_NCHITTEST, 0, MakeLParam(100, Y));
        const bool Inside = Y > R.Top && Y < R.Top + 16;
        EXPECT_EQ(S->State().FHotCloseButton, Inside ? 0 : -1) << "row " << Y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    DemoStrip, CenterCloseButton,
    testing::Values(CentreRow{"Off", false, 28, 1}, CentreRow{"Centred", true, 28, 6},
                    // 19 rows: the glyph's middle on row 9.
                    CentreRow{"ShortStrip", true, 24, 4},
                    // 14 rows: centred from row 1, the plate would reach past them; it
                    // stands from row 0, its last drawn row on their last.
                    CentreRow{"Tight", true, 19, 0},
                    // 13 rows leave no room for the 14 drawn ones: CloseButtonY stays.
                    CentreRow{"NoRoom", true, 18, 1}),
    [](const testing::TestParamInfo<CentreRow>& I) { return std::string(I.param.Name); });

// A strip built in code gets its sheets through their writers, without Loaded.
TEST(CenterCloseButtonAlone, SheetsGivenInCodeAreMeasuredToo) {
    auto S = std::make_unique<TProbeTabs>(nullptr);
    S->SetBounds(0, 0, 492, 28);
    ApplyDefaultSkin(S.get());
    S->AddTabs(2);
    S->ChangingTabWidth();
    S->SetSelectedTab(1);
    S->SetShowCloseButtons(true);
    S->SetCenterCloseButton(true);
    // Rows 7 to 20 are the inside of a button from row 6.
    S->Perform(WM_NCHITTEST, 0, MakeLParam(S->TabRect(0).Right - 20, 20));
    EXPECT_EQ(S->State().FHotCloseButton, 0);
}
