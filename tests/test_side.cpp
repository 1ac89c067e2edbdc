// Tabs down the side (TabPosition tpLeft and tpRight): where a column puts its tabs, its add
// button, its band and thumb; the hit test against the tabs' parts at every pixel; the pointer,
// the wheel, the band and the keyboard on the headless screen; a tab dragged from a top strip
// into a column and back; and the column's pixels.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "Spy.h"
#include "TabGeometry.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using Ints = std::vector<int>;

// The demo strip (tab frames 25 rows high, a band 5 wide, an add button 22 x 20) as a column
// W x H with Tabs tabs (at least its own four), laid out.
std::unique_ptr<TProbeTabs> Column(TTabPosition Position, int W, int H, int Tabs) {
    auto S = MakeDemoStrip();
    S->SetTabPosition(Position);
    while (S->Tabs()->Count() < Tabs)
        S->Tabs()->Add();
    S->SetBounds(0, 0, W, H);
    S->ChangingTabWidth();
    return S;
}

struct LayoutRow {
    const char* Name;
    TTabPosition Position;
    int W, H, Tabs, FirstTab; // FirstTab is asked for before the layout is read
    bool AddButton;
    Ints Tops;      // each tab's first row, -1 where it is not laid out
    int First, End; // the run
    TRect Tab0;     // TabRect(0)
    TRect Add;      // where the add button is drawn
    int ThumbTop, ThumbRows;
};

std::ostream& operator<<(std::ostream& O, const LayoutRow& R) {
    return O << R.Name;
}

class SideLayout : public testing::TestWithParam<LayoutRow> {};

TEST_P(SideLayout, PlacesTabsButtonAndThumb) {
    const LayoutRow& R = GetParam();
    auto S = Column(R.Position, R.W, R.H, R.Tabs);
    S->SetShowAddButton(R.AddButton);
    S->SetFirstTab(R.FirstTab);
    Ints Tops;
    for (int I = 0; I < R.Tabs; ++I)
        Tops.push_back(S->TabLeft(I));
    EXPECT_EQ(Tops, R.Tops);
    EXPECT_EQ(S->State().FFirstTab, R.First);
    EXPECT_EQ(S->State().FEndTab, R.End);
    EXPECT_EQ(S->TabRect(0), R.Tab0);
    EXPECT_EQ(S->State().AddButtonPaintRect(), R.Add);
    EXPECT_EQ(S->State().FThumbLeft, R.ThumbTop);
    EXPECT_EQ(S->State().FThumbWidth, R.ThumbRows);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SideLayout,
    testing::Values(
        // Four tabs, rows of 25 from the top, the add button below the last one; the band
        // takes the column's right five columns.
        LayoutRow{"LeftFourFit",
                  tpLeft,
                  160,
                  200,
                  4,
                  0,
                  true,
                  {0, 25, 50, 75},
                  0,
                  4,
                  {0, 0, 155, 25},
                  {3, 100, 25, 120},
                  0,
                  0},
        // The band stands at the inner edge: the left one of a right-hand column.
        LayoutRow{"RightFourFit",
                  tpRight,
                  160,
                  200,
                  4,
                  0,
                  true,
                  {0, 25, 50, 75},
                  0,
                  4,
                  {5, 0, 160, 25},
                  {8, 100, 30, 120},
                  0,
                  0},
        // 120 rows hold four whole tabs above the add button's 20: the rest scroll, and the
        // thumb takes four of the eight 15-row slots.
        LayoutRow{"EightScroll",
                  tpLeft,
                  160,
                  120,
                  8,
                  0,
                  true,
                  {0, 25, 50, 75, -1, -1, -1, -1},
                  0,
                  4,
                  {0, 0, 155, 25},
                  {3, 100, 25, 120},
                  0,
                  60},
        LayoutRow{"EightScrolledByTwo",
                  tpLeft,
                  160,
                  120,
                  8,
                  2,
                  true,
                  {-1, -1, 0, 25, 50, 75, -1, -1},
                  2,
                  6,
                  {},
                  {3, 100, 25, 120},
                  30,
                  60},
        // A run asked to start past where it can leaves no room unused: it steps back.
        LayoutRow{"EightPulledBack",
                  tpLeft,
                  160,
                  120,
                  8,
                  7,
                  true,
                  {-1, -1, -1, -1, 0, 25, 50, 75},
                  4,
                  8,
                  {},
                  {3, 100, 25, 120},
                  60,
                  60},
        // Without the add button its rows go to one more tab.
        LayoutRow{"EightNoAddButton",
                  tpLeft,
                  160,
                  120,
                  8,
                  0,
                  false,
                  {0, 25, 50, 75, -1, -1, -1, -1},
                  0,
                  4,
                  {0, 0, 155, 25},
                  {},
                  0,
                  60},
        // A column lower than one tab lays out none, and nothing divides by zero.
        LayoutRow{"TooLow",
                  tpLeft,
                  160,
                  30,
                  4,
                  0,
                  true,
                  {-1, -1, -1, -1},
                  0,
                  0,
                  {},
                  {3, 0, 25, 20},
                  0,
                  0},
        // Narrower than its band: the tabs get no columns, yet stand in their rows.
        LayoutRow{"NarrowerThanTheBand",
                  tpLeft,
                  3,
                  100,
                  4,
                  0,
                  false,
                  {0, 25, 50, 75},
                  0,
                  4,
                  {0, 0, 0, 25},
                  {},
                  0,
                  0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Pinned tabs form a grid of icons at the top, as many a row as fit across (four cells of 36
// in 155 columns), the other tabs a row each below it; a scroll moves the grid with the rest.
TEST(SideGrid, PinnedTabsShareRowsAtTheTop) {
    auto S = Column(tpLeft, 160, 200, 8);
    for (int I = 0; I < 5; ++I)
        S->Tabs()->GetItem(I)->SetPinned(true);
    S->ChangingTabWidth();
    EXPECT_EQ(S->Lefts(), (Ints{0, 0, 0, 0, 25, 50, 75, 100}));
    EXPECT_EQ(S->TabRect(1), Bounds(36, 0, 36, 25));
    EXPECT_EQ(S->TabRect(4), Bounds(0, 25, 36, 25));
    EXPECT_EQ(S->TabRect(5), Bounds(0, 50, 155, 25));
    EXPECT_EQ(S->TabAt({40, 10}), 1);
    EXPECT_EQ(S->TabAt({40, 30}), -1) << "past the grid's last cell";
    EXPECT_EQ(S->TabAt({150, 10}), -1) << "past the row's four cells";
    EXPECT_EQ(S->State().LaidOutParts(3).IconBox.Left, 3 * 36 + 10);
    // The focus frame stands inside the selected cell.
    S->SetSelectedTab(2);
    TRect Focus;
    ASSERT_TRUE(S->State().FocusRectangle(Focus));
    EXPECT_EQ(Focus, (TRect{36 + 4, 3, 72 - 4, 25 - 3}));
    // 80 rows hold three rows: scrolled to its end the column shows the last three tabs.
    S->SetBounds(0, 0, 160, 100);
    S->SetFirstTab(8);
    EXPECT_EQ(S->State().FFirstTab, 5);
    EXPECT_EQ(S->Lefts(), (Ints{-1, -1, -1, -1, -1, 0, 25, 50}));
}

// Hidden tabs take no row of a column, nor a cell of its grid: the shown ones close up, and the
// add button follows the last one shown.
TEST(SideGrid, HiddenTabsTakeNoRowNorCell) {
    auto S = Column(tpLeft, 160, 200, 8);
    for (int I = 0; I < 3; ++I)
        S->Tabs()->GetItem(I)->SetPinned(true);
    S->Tabs()->GetItem(1)->SetVisible(false);
    S->Tabs()->GetItem(4)->SetVisible(false);
    S->Tabs()->GetItem(7)->SetVisible(false);
    S->ChangingTabWidth();
    EXPECT_EQ(S->Lefts(), (Ints{0, -1, 0, 25, -1, 50, 75, -1}));
    EXPECT_EQ(S->TabRect(2), Bounds(36, 0, 36, 25)) << "the second cell, not the third";
    EXPECT_EQ(S->TabAt({40, 10}), 2);
    EXPECT_EQ(S->TabAt({10, 60}), 5);
    EXPECT_EQ(S->State().AddButtonPaintRect().Top, 100);
    // Scrolled to its end, two rows high, the column ends with the last two tabs shown.
    S->SetBounds(0, 0, 160, 80);
    S->SetFirstTab(8);
    EXPECT_EQ(S->Lefts(), (Ints{-1, -1, -1, -1, -1, 0, 25, -1}));
    EXPECT_EQ(S->State().FFirstTab, 5);
}

// The hover every pixel of a column gives, through the message the event loop sends, against
// the tabs' parts: the tab whose rows and columns hold it, its close button's inside, the add
// button's inside, the band.
TEST(SideHitTest, AgreesWithTheGeometryAtEveryPixel) {
    for (auto [Position, Pinned] : {std::pair{tpLeft, 0}, {tpRight, 0}, {tpLeft, 5}}) {
        auto S = Column(Position, 160, 120, 8);
        for (int I = 0; I < Pinned; ++I)
            S->Tabs()->GetItem(I)->SetPinned(true);
        S->SetShowCloseButtons(true);
        S->SetHideCloseButton(false);
        S->SetShowAddButton(true);
        S->SetFirstTab(1);
        const TNimbTabsPrivate& P = S->State();
        for (int Y = 0; Y < S->Height(); ++Y) {
            for (int X = 0; X < S->Width(); ++X) {
                const intptr_t Result = S->Perform(WM_NCHITTEST, 0, MakeLParam(X, Y));
                int Tab = -1, Close = -1;
                for (int I = P.FFirstTab; I < P.FEndTab; ++I) {
                    const TNimbTabsPrivate::TTabParts T = P.LaidOutParts(I);
                    if (X >= T.Frame.Left && X < T.Frame.Right && Y >= T.Frame.Top &&
                        Y < T.Frame.Bottom) {
                        Tab = I;
                        if (T.CloseShown && ButtonHolds(T.Close.Left, X, T.Close.Right) &&
                            ButtonHolds(T.Close.Top, Y, T.Close.Bottom))
                            Close = I;
                    }
                }
                const TRect A = P.AddButtonPaintRect();
                const bool Add = Tab < 0 && A.Left < X && X < A.Right && A.Top < Y && Y < A.Bottom;
                const bool Band = X >= P.SideBandLeft() && X < P.SideBandLeft() + 5;
                SCOPED_TRACE(testing::Message() << (Position == tpLeft ? "left" : "right") << ", "
                                                << Pinned << " pinned, at " << X << "," << Y);
                ASSERT_EQ(Result == HTBORDER, Band);
                ASSERT_EQ(S->TabAt({X, Y}), Band ? -1 : Tab);
                if (Band)
                    continue;
                ASSERT_EQ(P.FHotTab, Tab == S->SelectedTab() - 1 ? -1 : Tab);
                ASSERT_EQ(P.FHotCloseButton, Close);
                ASSERT_EQ(P.FAddButtonState, Add ? tsHot : tsNormal);
            }
        }
    }
}

// A form on the headless screen with a left-hand column C (160 x 200, eight tabs, close
// buttons, the add button) and the demo's top strip T beside it at x 200, both letting tabs
// out; C has the focus.
class SideColumn : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Form = new TForm(Application);
        Form->SetClientSize(700, 240);
        C = AddDemoStrip(Form);
        C->SetTabPosition(tpLeft);
        C->SetBounds(0, 0, 160, 200);
        while (C->Tabs()->Count() < 8)
            C->Tabs()->Add();
        C->SetShowCloseButtons(true);
        C->ChangingTabWidth();
        T = AddDemoStrip(Form);
        T->SetLeft(200);
        for (TProbeTabs* S : {C, T})
            S->SetAllowDragOut(true);
        C->SetTabOrder(0);
        Form->Show();
        Application->ProcessMessages();
        Spy.Attach(*C);
    }
    void TearDown() override { delete Form; }

    void MoveTo(TProbeTabs* S, int X, int Y) {
        const TPoint P = S->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    }
    void Click(TProbeTabs* S, int X, int Y) {
        MoveTo(S, X, Y);
        Screen->Press();
        Application->ProcessMessages();
        Screen->Release();
        Application->ProcessMessages();
    }
    void Drag(TProbeTabs* From, int X, int Y,
              const std::vector<std::pair<TProbeTabs*, TPoint>>& Path) {
        MoveTo(From, X, Y);
        Screen->Press();
        Application->ProcessMessages();
        for (const auto& [S, P] : Path)
            MoveTo(S, P.X, P.Y);
        Screen->Release();
        Application->ProcessMessages();
    }
    std::vector<TTNimbItem*> Items(TProbeTabs* S) const {
        std::vector<TTNimbItem*> V;
        for (int I = 0; I < S->Tabs()->Count(); ++I)
            V.push_back(S->Tabs()->GetItem(I));
        return V;
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TProbeTabs* C = nullptr;
    TProbeTabs* T = nullptr;
    TEventSpy Spy;
};

TEST_F(SideColumn, PressesSelectCloseAndAdd) {
    // The third tab's row is 50 to 74; its close button stands from column 120, rows 51 to 66.
    Click(C, 60, 60);
    EXPECT_EQ(C->SelectedTab(), 3);
    const int Before = C->Tabs()->Count();
    TTNimbItem* Fourth = C->Tabs()->GetItem(3);
    Click(C, 135, 58);
    EXPECT_EQ(C->Tabs()->Count(), Before - 1);
    EXPECT_EQ(C->Tabs()->GetItem(2), Fourth);
    // Seven tabs in 200 rows: all fit, the add button stands below the last one at row 175.
    ASSERT_EQ(C->State().FEndTab, 7);
    Click(C, 12, 185);
    EXPECT_EQ(C->Tabs()->Count(), Before);
    EXPECT_EQ(C->SelectedTab(), Before);
}

// The tab-list button ends the add button's row: a click on it opens the list below it, and a
// choice there selects the tab, scrolled into view.
// A hover moving down the column repaints the two tabs' rows, not the column.
TEST_F(SideColumn, AHoverChangeRepaintsTheTwoRows) {
    MoveTo(C, 60, 35);
    Application->PaintDirtyForms();
    ASSERT_TRUE(Form->UpdateRegion().IsEmpty());
    // The hit test that comes before the pointer's next move, as the loop sends it.
    const TPoint P = C->ClientToScreen({60, 60});
    C->Perform(WM_NCHITTEST, 0, MakeLParam(P.X, P.Y));
    const TRect Dirty = Form->UpdateRegion().BoundsRect();
    EXPECT_EQ(Dirty, UnionRect(C->State().TabPaintRect(1), C->State().TabPaintRect(2)));
    EXPECT_EQ(Dirty.Top, C->TabRect(1).Top);
}

TEST_F(SideColumn, TheTabListOpensFromItsButtonBelowTheTabs) {
    C->SetShowTabList(true);
    TPoint At{-1, -1};
    C->OnTabListPopup = [&](TObject*, TPoint P, bool&) { At = P; };
    const TRect Button = C->State().TabListPaintRect();
    ASSERT_EQ(Button, Bounds(134, 175, 21, 20));
    Click(C, 144, 185);
    EXPECT_EQ(At, C->ClientToScreen({134, 195}));
    ASSERT_NE(C->TabListMenu(), nullptr);
    C->TabListMenu()->Items(7)->Click();
    Application->ProcessMessages();
    EXPECT_EQ(C->SelectedTab(), 8);
    EXPECT_EQ(C->State().FFirstTab, 1);
}

TEST_F(SideColumn, UpAndDownMoveThroughTheColumnAndKeepTheSelectionInView) {
    ASSERT_TRUE(C->Focused());
    ASSERT_EQ(C->State().FEndTab, 7); // seven whole rows above the add button
    Screen->PressKey(VK_END);
    Application->ProcessMessages();
    EXPECT_EQ(C->SelectedTab(), 8);
    EXPECT_EQ(C->State().FFirstTab, 1);
    for (int I = 0; I < 7; ++I)
        Screen->PressKey(VK_UP);
    Application->ProcessMessages();
    EXPECT_EQ(C->SelectedTab(), 1);
    EXPECT_EQ(C->State().FFirstTab, 0);
    Screen->PressKey(VK_DOWN);
    Application->ProcessMessages();
    EXPECT_EQ(C->SelectedTab(), 2);
    // Left and Right are not the column's: they leave the selection alone.
    Screen->PressKey(VK_RIGHT);
    Screen->PressKey(VK_LEFT);
    Application->ProcessMessages();
    EXPECT_EQ(C->SelectedTab(), 2);
}

TEST_F(SideColumn, TheWheelAndTheBandScrollIt) {
    ASSERT_EQ(C->State().FFirstTab, 0);
    MoveTo(C, 60, 100);
    Screen->Wheel(0, -1); // one notch down: toward later tabs
    Application->ProcessMessages();
    EXPECT_EQ(C->State().FFirstTab, 1);
    Screen->Wheel(0, 3);
    Application->ProcessMessages();
    EXPECT_EQ(C->State().FFirstTab, 0);
    // The band's slots are 25 rows a tab: a press at its foot shows the last run, a press at
    // its head the first; a drag follows the pointer down the band.
    Drag(C, 157, 195, {{C, {157, 10}}});
    EXPECT_EQ(C->State().FFirstTab, 0);
    Drag(C, 157, 10, {{C, {157, 190}}});
    EXPECT_EQ(C->State().FFirstTab, 1);
    EXPECT_FALSE(C->DraggingBand());
}

TEST_F(SideColumn, ReorderDragsDownTheColumn) {
    C->SetAllowReorder(true);
    std::vector<TTNimbItem*> Was = Items(C);
    // Tab 0 held by row 10 and pulled 50 rows down passes the middles of tabs 1 and 2.
    Drag(C, 60, 10, {{C, {60, 30}}, {C, {60, 60}}});
    std::vector<TTNimbItem*> Now = Items(C);
    EXPECT_EQ(Now[2], Was[0]);
    EXPECT_EQ(Now[0], Was[1]);
    EXPECT_EQ(C->Tabs()->Count(), 8);
}

// A pinned cell pulled out by the column's side is the cell pressed, not its row's first.
TEST_F(SideColumn, APinnedCellLeavesTheGridAsItself) {
    for (int I = 0; I < 3; ++I)
        C->Tabs()->GetItem(I)->SetPinned(true);
    C->ChangingTabWidth();
    TTNimbItem* Second = C->Tabs()->GetItem(1);
    ASSERT_EQ(C->TabAt({50, 10}), 1);
    Drag(C, 50, 10, {{C, {50 + 160, 10}}, {T, {20, 10}}});
    ASSERT_EQ(T->Tabs()->Count(), 5);
    EXPECT_EQ(T->Tabs()->GetItem(0), Second);
}

TEST_F(SideColumn, ATabGoesFromTheTopStripIntoTheColumnAndBack) {
    TTNimbItem* Moved = T->Tabs()->GetItem(0);
    // Out of the top strip downwards, then over the second tab's upper half in the column.
    Drag(T, 60, 10, {{T, {60, 70}}, {C, {60, 30}}});
    ASSERT_EQ(T->Tabs()->Count(), 3);
    ASSERT_EQ(C->Tabs()->Count(), 9);
    EXPECT_EQ(C->Tabs()->GetItem(1), Moved);
    // Out of the column by its side, and over the top strip's first tab's left half.
    Drag(C, 60, 35, {{C, {60 + 160, 35}}, {T, {20, 10}}});
    ASSERT_EQ(C->Tabs()->Count(), 8);
    ASSERT_EQ(T->Tabs()->Count(), 4);
    EXPECT_EQ(T->Tabs()->GetItem(0), Moved);
}

TEST_F(SideColumn, ScreenReadersReadAVerticalListOfRows) {
    TAccessible* List = C->Accessible();
    EXPECT_EQ(List->Role(), TAccRole::PageTabList);
    EXPECT_TRUE(List->States().Contains(asVertical));
    EXPECT_FALSE(T->Accessible()->States().Contains(asVertical));
    // Eight tabs, the add button and the tab list; the seven tabs in view are showing, each at
    // its row, and the two buttons in the row below them.
    C->SetShowTabList(true);
    ASSERT_EQ(List->ChildCount(), 10);
    EXPECT_TRUE(List->Child(9)->States().Contains(asShowing));
    const TPoint L = C->ClientToScreen({155 - 21, 175});
    EXPECT_EQ(List->Child(9)->ScreenBounds(), Bounds(L.X, L.Y, 21, 20));
    for (int I = 0; I < 8; ++I) {
        SCOPED_TRACE(I);
        TAccessible* Tab = List->Child(I);
        EXPECT_EQ(Tab->Role(), TAccRole::PageTab);
        EXPECT_EQ(Tab->States().Contains(asShowing), I < 7);
        const TAccAttributes A = Tab->Attributes();
        EXPECT_NE(std::find(A.begin(), A.end(), TAccAttribute{"posinset", std::to_string(I + 1)}),
                  A.end());
        EXPECT_NE(std::find(A.begin(), A.end(), TAccAttribute{"setsize", "8"}), A.end());
        if (I < 7) {
            const TPoint O = C->ClientToScreen({0, 25 * I});
            EXPECT_EQ(Tab->ScreenBounds(), Bounds(O.X, O.Y, 155, 25));
        }
    }
    const TPoint O = C->ClientToScreen({3, 175});
    EXPECT_EQ(List->Child(8)->ScreenBounds(), Bounds(O.X, O.Y, 22, 20));
}

// Collapsed: the column narrows to a pinned tab's width and the band, its tabs icons alone with
// no close button, a modified tab's dot on its icon's corner, and every caption its hint; it
// widens again to the width it had, a right-hand column keeping its right edge.
TEST_F(SideColumn, CollapsedShowsIconsAndWidensAgain) {
    TBitmap Dot;
    Dot.SetSize(8, 8);
    C->SetModifiedBitmap(&Dot);
    C->Tabs()->GetItem(2)->SetModified(true);
    C->SetCollapsed(true);
    EXPECT_EQ(C->Width(), 36 + 5);
    const TNimbTabsPrivate& P = C->State();
    for (int I : {0, 2}) {
        SCOPED_TRACE(I);
        const TNimbTabsPrivate::TTabParts T = P.LaidOutParts(I);
        EXPECT_FALSE(T.CloseShown);
        EXPECT_EQ(T.IconBox.Left, (36 - 16) / 2);
        EXPECT_EQ(T.TextLeft, T.TextRight);
        EXPECT_EQ(C->HintAt({18, 25 * I + 12}), C->Tabs()->GetItem(I)->Caption());
    }
    const TNimbTabsPrivate::TTabParts Modified = P.LaidOutParts(2);
    EXPECT_TRUE(Modified.DotShown);
    EXPECT_EQ(Modified.Dot.Right, Modified.IconBox.Right);
    EXPECT_EQ(Modified.Dot.Top, 50 + 4 - 4);
    // A press on a collapsed tab selects it, wherever its close button would stand.
    Click(C, 30, 60);
    EXPECT_EQ(C->SelectedTab(), 3);
    EXPECT_EQ(C->Tabs()->Count(), 8);
    C->SetCollapsed(false);
    EXPECT_EQ(C->Width(), 160);

    C->SetTabPosition(tpRight);
    C->SetBounds(300, 0, 160, 200);
    C->SetCollapsed(true);
    EXPECT_EQ(C->BoundsRect(), Bounds(460 - 41, 0, 41, 200));
    C->SetCollapsed(false);
    EXPECT_EQ(C->BoundsRect(), Bounds(300, 0, 160, 200));
}

// ExpandOnHover: a collapsed column widens over the page once the pointer has rested on it for
// ExpandDelay, drawn above its neighbours, and narrows when the pointer leaves.
TEST_F(SideColumn, ACollapsedColumnWidensWhileThePointerRests) {
    uint64_t Now = 1000;
    Application->SetClock([&] { return Now; });
    C->SetCollapsed(true);
    C->SetExpandOnHover(true);
    MoveTo(C, 20, 30);
    Now += TNimbTabs::ExpandDelay - 1;
    Application->ProcessMessages();
    EXPECT_EQ(C->Width(), 41) << "not before the rest";
    Now += 1;
    Application->ProcessMessages();
    EXPECT_EQ(C->Width(), 160);
    EXPECT_EQ(Form->Controls(Form->ControlCount() - 1), C) << "over the page";
    EXPECT_FALSE(C->State().LaidOutParts(0).TextLeft == C->State().LaidOutParts(0).TextRight);
    MoveTo(T, 60, 10);
    EXPECT_EQ(C->Width(), 41);
    EXPECT_TRUE(C->Collapsed());
    Application->SetClock(nullptr);
}

// MinColumnWidth and MaxColumnWidth: the band's outer columns are a grip that drags the
// column's width between the two, each new width reported; the scroll drag keeps the rest.
TEST_F(SideColumn, TheInnerEdgeResizesTheColumnWithinItsRange) {
    std::vector<int> Widths;
    C->OnColumnResize = [&](TObject* Sender, int W) {
        EXPECT_EQ(Sender, C);
        Widths.push_back(W);
    };
    C->SetMinColumnWidth(100);
    C->SetMaxColumnWidth(300);
    Drag(C, 159, 100, {{C, {209, 100}}, {C, {400, 100}}, {C, {0, 100}}, {C, {119, 100}}});
    EXPECT_EQ(Widths, (std::vector<int>{210, 300, 100, 120}));
    EXPECT_EQ(C->Width(), 120);
    EXPECT_EQ(C->TabRect(0), Bounds(0, 0, 115, 25));
    EXPECT_EQ(C->SelectedTab(), 1);
    EXPECT_FALSE(C->DraggingBand());
    // Off the grip the band still scrolls; without a range there is no grip.
    Drag(C, 116, 190, {});
    EXPECT_EQ(C->State().FFirstTab, 1);
    EXPECT_EQ(Widths.size(), 4u);
    C->SetMaxColumnWidth(0);
    Drag(C, 119, 10, {{C, {200, 10}}});
    EXPECT_EQ(C->Width(), 120);
    EXPECT_EQ(C->State().FFirstTab, 0);
}

// Animate: a closed tab's neighbours below slide up into its rows, and a new tab grows downward
// from nothing, each on its way between where it stood and where it stands.
TEST_F(SideColumn, TabsSlideUpAndDownTheColumn) {
    uint64_t Now = 1000;
    Application->SetClock([&] { return Now; });
    auto Wait = [&](uint64_t Ms) {
        for (uint64_t End = Now + Ms; Now < End;) {
            Now = std::min(End, Now + 4);
            Application->ProcessTimers();
            Application->ProcessMessages();
        }
    };
    C->SetAnimate(true);
    C->DeleteTab(1);
    const TNimbTabsPrivate& P = C->State();
    Wait(TNimbTabs::AnimationDuration / 2);
    const TNimbTabsPrivate::TTabPlace Midway = P.DrawnPlace(1);
    EXPECT_GT(Midway.Left, 25) << "below where it goes";
    EXPECT_LT(Midway.Left, 50) << "above where it was";
    EXPECT_EQ(Midway.Width, 25);
    Wait(TNimbTabs::AnimationDuration);
    EXPECT_EQ(P.DrawnPlace(1).Left, 25);
    C->AddTab();
    Wait(TNimbTabs::AnimationDuration / 2);
    const int Last = C->Tabs()->Count() - 1;
    EXPECT_GT(P.DrawnPlace(Last).Width, 0);
    EXPECT_LT(P.DrawnPlace(Last).Width, 25) << "a new row grows into its place";
    Wait(TNimbTabs::AnimationDuration);
    EXPECT_EQ(P.DrawnPlace(Last).Width, 25);
    Application->SetClock(nullptr);
}

// A painted strip, 0xAARRGGBB per pixel.
static std::unique_ptr<TOffscreen> Render(TNimbTabs& S) {
    auto Image = std::make_unique<TOffscreen>(S.Width(), S.Height());
    S.PaintTo(Image->DC());
    return Image;
}

// A column whose tabs are all gone still draws its band down the inner edge, its add button at
// the top, and lays out nothing.
TEST(SideEmpty, AColumnWithoutTabsKeepsItsBandAndButton) {
    auto S = MakeDemoStrip();
    while (S->Tabs()->Count() > 0)
        S->DeleteTab(0);
    S->SetTabPosition(tpLeft);
    S->SetBounds(0, 0, 160, 200);
    EXPECT_EQ(S->State().AddButtonPaintRect(), Bounds(3, 0, 22, 20));
    EXPECT_EQ(S->TabAt({60, 10}), -1);
    auto Picture = Render(*S);
    auto Band = MakeDemoStrip();
    auto Row = Render(*Band);
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(Picture->Pixel(155 + I, 100), Row->Pixel(491, 23 + I)) << I;
}

class SidePixels : public testing::TestWithParam<int> {};

// At 1x and 2x: each tab of a column is drawn as the same tab alone in a top strip as wide as
// the column's tabs, down to the row where a top strip's band begins, with the skin's side-tab
// faces in place of its tab faces; without side-tab faces, with the tab faces themselves. The
// band runs down the inner edge, its rows turned into columns, the row nearest the tabs nearest
// them.
TEST_P(SidePixels, TabsAreTopStripTabsInRowsAndTheBandTurnsOnItsSide) {
    const int Scale = GetParam();
    for (auto [Position, Faces] : {std::pair{tpLeft, true}, {tpRight, true}, {tpLeft, false}}) {
        SCOPED_TRACE(Faces ? "with side-tab faces" : "with the tab faces");
        auto S = Column(Position, 160, 200, 4);
        S->ChangeScale(Scale, 1);
        if (!Faces)
            S->SetSideTabsBitmap(nullptr);
        ASSERT_EQ(S->SideTabsBitmap()->Empty(), !Faces);
        S->SetBounds(0, 0, 160 * Scale, 200 * Scale);
        S->SetSelectedTab(1);
        const TNimbTabsPrivate& P = S->State();
        const int Band = P.FBottomHeight, Row = P.FTabHeight, Across = S->Width() - Band;
        ASSERT_EQ(Band, 5 * Scale);
        ASSERT_EQ(Row, 25 * Scale);
        auto Picture = Render(*S);
        const int Left = Position == tpLeft ? 0 : Band, BandLeft = Position == tpLeft ? Across : 0;
        for (int Tab : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "tab " << Tab << " at " << Scale << "x");
            auto Alone = MakeDemoStrip();
            Alone->ChangeScale(Scale, 1);
            for (int I = 3; I >= 0; --I)
                if (I != Tab)
                    Alone->DeleteTab(I);
            Alone->SetShowAddButton(false);
            if (Faces)
                Alone->SetTabsBitmap(S->SideTabsBitmap());
            Alone->SetMaxTabWidth(Across);
            Alone->SetBounds(0, 0, Across + 10, Alone->Height());
            Alone->SetSelectedTab(Tab == 0 ? 1 : 0);
            auto Top = Render(*Alone);
            const int Rows = Alone->Height() - Band;
            int Differ = 0;
            for (int Y = 0; Y < Rows; ++Y)
                for (int X = 0; X < Across; ++X)
                    Differ += Picture->Pixel(Left + X, Row * Tab + Y) != Top->Pixel(X, Y);
            EXPECT_EQ(Differ, 0);
            // The band's rows as the top strip draws them past its tab.
            if (Tab == 0)
                for (int Y : {0, Row, S->Height() - 1})
                    for (int I = 0; I < Band; ++I) {
                        const int X = Position == tpLeft ? BandLeft + I : BandLeft + Band - 1 - I;
                        EXPECT_EQ(Picture->Pixel(X, Y), Top->Pixel(Across + 5, Rows + I))
                            << X << "," << Y;
                    }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, SidePixels, testing::Values(1, 2));

} // namespace
