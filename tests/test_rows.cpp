// psRows: tabs wrapping into rows of the strip's width. Tables of layouts (rows with and without
// a cap, the pinned tabs' own row, scrolled rows, along the bottom edge), the hit test agreeing
// with the tabs' parts at every point of each, the strip taking its rows' height, and the rows
// through the pointer and the keyboard: selecting keeps the rows, Left and Right run through
// them, the wheel and the band scroll them, a drag reorders a tab into another row, and a tab
// dropped in from another strip lands on the row it is dropped on.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "TabGeometry.h"

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace nimb;

namespace {

intptr_t MoveTo(TNimbTabs& S, int X, int Y) {
    return S.Perform(WM_NCHITTEST, 0, MakeLParam(X, Y));
}
void Press(TNimbTabs& S, int X, int Y) {
    MoveTo(S, X, Y);
    S.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(X, Y));
}
void Drag(TNimbTabs& S, int X, int Y) {
    MoveTo(S, X, Y);
    S.Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(X, Y));
}
void Release(TNimbTabs& S, int X, int Y) {
    MoveTo(S, X, Y);
    S.Perform(WM_LBUTTONUP, 0, MakeLParam(X, Y));
}

// The demo strip (492 wide, tabs 120 wide overlapping by 5, the add button 22 wide 5 columns
// into the last tab) with ten tabs, in rows: four tabs to a row.
std::unique_ptr<TProbeTabs> RowsStrip(int Tabs = 10) {
    auto S = MakeDemoStrip();
    S->AddTabs(Tabs - S->Tabs()->Count());
    S->SetPaintStyle(psRows);
    return S;
}

// A tab's rectangle as the table writes it: {left, row}, every one 120 wide unless pinned
// (36) and one tab-height tall; {-1, -1} for a tab not in view.
struct TAt {
    int Left, Row;
    bool operator==(const TAt&) const = default;
};
std::ostream& operator<<(std::ostream& O, const TAt& A) {
    return O << "{" << A.Left << ", " << A.Row << "}";
}

struct TLayoutRow {
    const char* Name;
    std::function<void(TProbeTabs&)> Prepare;
    std::vector<TAt> Tabs;
    int RowCount, Shown, FirstRow;
    TAt Add; // the add button's left column and row
};

void PrintTo(const TLayoutRow& Row, std::ostream* O) {
    *O << Row.Name;
}

class RowsLayout : public testing::TestWithParam<TLayoutRow> {};

TEST_P(RowsLayout, PlacesTabsAndTakesTheRowsHeight) {
    const TLayoutRow& R = GetParam();
    auto S = RowsStrip();
    R.Prepare(*S);
    const TNimbTabsPrivate& P = S->State();
    const int TH = P.FTabHeight;
    std::vector<TAt> Got;
    for (int I = 0; I < S->Tabs()->Count(); ++I) {
        const TRect T = S->TabRect(I);
        if (T.IsEmpty()) {
            Got.push_back({-1, -1});
            continue;
        }
        EXPECT_EQ(T.Height(), TH) << "tab " << I;
        EXPECT_EQ(T.Width(), S->Tabs()->GetItem(I)->Pinned() ? 36 : 120) << "tab " << I;
        const int Row =
            S->GetTabPosition() == tpBottom ? (S->Height() - T.Bottom) / TH : T.Top / TH;
        Got.push_back({T.Left, Row});
    }
    EXPECT_EQ(Got, R.Tabs);
    EXPECT_EQ(S->RowCount(), R.RowCount);
    EXPECT_EQ(S->FirstRow(), R.FirstRow);
    // The first row keeps the strip's own height, the band overlapping it as in a single row.
    EXPECT_EQ(S->Height(), 28 + (R.Shown - 1) * TH) << "the strip takes its rows' height";
    const TRect A = P.AddButtonPaintRect();
    const int AddRow =
        S->GetTabPosition() == tpBottom ? (S->Height() - A.Bottom) / TH : (A.Bottom - 1) / TH;
    EXPECT_EQ((TAt{A.Left, AddRow}), R.Add);
}

const TAt Out{-1, -1};

INSTANTIATE_TEST_SUITE_P(
    Table, RowsLayout,
    testing::Values(
        TLayoutRow{"ThreeRows",
                   [](TProbeTabs&) {},
                   {{0, 0},
                    {115, 0},
                    {230, 0},
                    {345, 0},
                    {0, 1},
                    {115, 1},
                    {230, 1},
                    {345, 1},
                    {0, 2},
                    {115, 2}},
                   3,
                   3,
                   0,
                   {230, 2}},
        // Hidden tabs take no room: the shown ones close up across the rows.
        TLayoutRow{
            "HiddenTabsTakeNoRoom",
            [](TProbeTabs& S) {
                S.Tabs()->GetItem(1)->SetVisible(false);
                S.Tabs()->GetItem(5)->SetVisible(false);
            },
            {{0, 0}, Out, {115, 0}, {230, 0}, {345, 0}, Out, {0, 1}, {115, 1}, {230, 1}, {345, 1}},
            2,
            2,
            0,
            {460, 1}},
        TLayoutRow{"SelectingKeepsTheRows",
                   [](TProbeTabs& S) { S.SetSelectedTab(10); },
                   {{0, 0},
                    {115, 0},
                    {230, 0},
                    {345, 0},
                    {0, 1},
                    {115, 1},
                    {230, 1},
                    {345, 1},
                    {0, 2},
                    {115, 2}},
                   3,
                   3,
                   0,
                   {230, 2}},
        TLayoutRow{"AddButtonWrapsToARowOfItsOwn",
                   [](TProbeTabs& S) {
                       S.AddTabs(2);
                       S.ChangingTabWidth();
                   },
                   {{0, 0},
                    {115, 0},
                    {230, 0},
                    {345, 0},
                    {0, 1},
                    {115, 1},
                    {230, 1},
                    {345, 1},
                    {0, 2},
                    {115, 2},
                    {230, 2},
                    {345, 2}},
                   3,
                   3,
                   0,
                   {460, 2}},
        TLayoutRow{
            "CappedAtTwoRows",
            [](TProbeTabs& S) { S.SetMaxRows(2); },
            {{0, 0}, {115, 0}, {230, 0}, {345, 0}, {0, 1}, {115, 1}, {230, 1}, {345, 1}, Out, Out},
            3,
            2,
            0,
            {230, 2}},
        TLayoutRow{"CappedAndScrolledAsFarAsTheRowsGo",
                   [](TProbeTabs& S) {
                       S.SetMaxRows(2);
                       S.SetFirstRow(5);
                   },
                   {Out, Out, Out, Out, {0, 0}, {115, 0}, {230, 0}, {345, 0}, {0, 1}, {115, 1}},
                   3,
                   2,
                   1,
                   {230, 1}},
        TLayoutRow{"PinnedTabsShareTheFirstRow",
                   [](TProbeTabs& S) {
                       S.Tabs()->GetItem(0)->SetPinned(true);
                       S.Tabs()->GetItem(1)->SetPinned(true);
                   },
                   {{0, 0},
                    {31, 0},
                    {62, 0},
                    {177, 0},
                    {292, 0},
                    {0, 1},
                    {115, 1},
                    {230, 1},
                    {345, 1},
                    {0, 2}},
                   3,
                   3,
                   0,
                   {115, 2}},
        TLayoutRow{"PinnedRow",
                   [](TProbeTabs& S) {
                       S.Tabs()->GetItem(0)->SetPinned(true);
                       S.Tabs()->GetItem(1)->SetPinned(true);
                       S.SetPinnedRow(true);
                   },
                   {{0, 0},
                    {31, 0},
                    {0, 1},
                    {115, 1},
                    {230, 1},
                    {345, 1},
                    {0, 2},
                    {115, 2},
                    {230, 2},
                    {345, 2}},
                   3,
                   3,
                   0,
                   {460, 2}},
        TLayoutRow{"AlongTheBottomTheFirstRowIsLowest",
                   [](TProbeTabs& S) {
                       S.SetTabPosition(tpBottom);
                       S.SetMaxRows(2);
                       S.SetFirstRow(1);
                   },
                   {Out, Out, Out, Out, {0, 0}, {115, 0}, {230, 0}, {345, 0}, {0, 1}, {115, 1}},
                   3,
                   2,
                   1,
                   {230, 1}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The psStretch strip's own layout is the one a single row of psRows gives, as long as the tabs
// fit: four demo tabs stand where they always stood, and the strip keeps its height.
TEST(Rows, OneRowStandsAsTheSingleRowStrip) {
    auto Plain = MakeDemoStrip(), Rows = MakeDemoStrip();
    Rows->SetPaintStyle(psRows);
    EXPECT_EQ(Rows->Lefts(), Plain->Lefts());
    EXPECT_EQ(Rows->Height(), Plain->Height());
    EXPECT_EQ(Rows->RowCount(), 1);
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(Rows->TabRect(I), Plain->TabRect(I));
}

struct TAgreeRow {
    const char* Name;
    std::function<void(TProbeTabs&)> Prepare;
};

void PrintTo(const TAgreeRow& Row, std::ostream* O) {
    *O << Row.Name;
}

class RowsHitTest : public testing::TestWithParam<TAgreeRow> {};

// At every point of the strip the hot tab is the one whose parts hold the point (the overlap
// belonging to the left-hand tab, as in a row), and its close button lights exactly where the
// parts put it; the add button lights in its own row only.
TEST_P(RowsHitTest, AgreesWithTheTabsPartsAtEveryPoint) {
    auto S = RowsStrip();
    S->SetShowCloseButtons(true);
    S->SetHideCloseButton(false);
    GetParam().Prepare(*S);
    S->Perform(CM_MOUSEENTER, 0, 0);
    const TNimbTabsPrivate& P = S->State();
    const bool Mirrored = S->GetTabPosition() == tpBottom;
    const int Selected = S->SelectedIndex();
    const TRect Add = P.AddButtonPaintRect();
    for (int Y = 0; Y < S->Height(); ++Y)
        for (int X = 0; X < S->Width(); ++X) {
            SCOPED_TRACE(testing::Message() << "at " << X << ", " << Y);
            MoveTo(*S, X, Y);
            int Holder = -1;
            for (int I = 0; I < S->Tabs()->Count() && Holder < 0; ++I) {
                const TRect T = S->TabRect(I);
                if (!T.IsEmpty() && TabHolds(T.Left, T.Width(), S->TabsOverlapping(), X) &&
                    T.Top <= Y && Y < T.Bottom)
                    Holder = I;
            }
            const bool InBand =
                Mirrored ? Y < P.FBottomHeight - 1 : Y > S->Height() - P.FBottomHeight;
            if (InBand)
                Holder = -1;
            ASSERT_EQ(S->TabAt({X, Y}), InBand ? S->TabAt({X, Y}) : Holder);
            ASSERT_EQ(P.FHotTab, Holder == Selected ? -1 : Holder);
            int CloseHolder = -1;
            if (Holder >= 0 && P.LaidOutParts(Holder).CloseShown) {
                const TStripRect C = S->CloseButtonRect(Holder);
                // The rows a button leaves out: its first and the one past its last, mirrored
                // along the bottom edge.
                const int64_t First = Mirrored ? C.Top - 1 : C.Top;
                if (ButtonHolds(C.Left, X, C.Right) && ButtonHolds(First, Y, First + C.Height()))
                    CloseHolder = Holder;
            }
            ASSERT_EQ(P.FHotCloseButton, CloseHolder);
            const bool OnAdd = Holder < 0 && !InBand && ButtonHolds(Add.Left, X, Add.Right) &&
                               Add.Top - (Mirrored ? 0 : 2 * P.FTabHeight) <= Y &&
                               Y < Add.Bottom + (Mirrored ? 2 * P.FTabHeight : 0);
            if (P.FAddButtonState == tsHot) {
                ASSERT_TRUE(OnAdd);
                const TRect Tab = S->TabRect(S->Tabs()->Count() - 1);
                ASSERT_TRUE(Y >= Tab.Top && Y < Tab.Bottom) << "in the last tab's row";
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Table, RowsHitTest,
                         testing::Values(TAgreeRow{"ThreeRows", [](TProbeTabs&) {}},
                                         TAgreeRow{"CappedAndScrolled",
                                                   [](TProbeTabs& S) {
                                                       S.SetMaxRows(2);
                                                       S.SetFirstRow(1);
                                                   }},
                                         TAgreeRow{"PinnedRow",
                                                   [](TProbeTabs& S) {
                                                       S.Tabs()->GetItem(0)->SetPinned(true);
                                                       S.SetPinnedRow(true);
                                                   }},
                                         TAgreeRow{"AlongTheBottom",
                                                   [](TProbeTabs& S) {
                                                       S.SetTabPosition(tpBottom);
                                                       S.SetSelectedTab(6);
                                                   }}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Left and Right run through the rows in the tabs' order, a capped strip bringing the selected
// tab's row into view; the wheel scrolls by a row, and so does the band dragged along.
TEST(RowsKeys, LeftAndRightRunThroughTheRowsAndTheWheelScrollsThem) {
    auto S = RowsStrip();
    S->SetMaxRows(1);
    S->SetSelectedTab(4);
    S->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(S->SelectedTab(), 5);
    EXPECT_EQ(S->FirstRow(), 1) << "the selected tab's row came into view";
    S->Perform(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(S->SelectedTab(), 4);
    EXPECT_EQ(S->FirstRow(), 0);
    S->Perform(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(S->FirstRow(), 2);

    S->Perform(WM_MOUSEWHEEL, MakeWheelWParam(WHEEL_DELTA, 0), MakeLParam(100, 10));
    EXPECT_EQ(S->FirstRow(), 1) << "up a row";
    S->Perform(WM_MOUSEWHEEL, MakeWheelWParam(-3 * WHEEL_DELTA, 0), MakeLParam(100, 10));
    EXPECT_EQ(S->FirstRow(), 2) << "as far as the rows go";
    // The band's thumb stands for the one row in view among three.
    EXPECT_EQ(S->State().FThumbWidth, 492 / 3);
    S->Perform(WM_NCLBUTTONDOWN, HTBORDER, MakeLParam(10, S->Height() - 2));
    EXPECT_EQ(S->FirstRow(), 0) << "the band's left end is the first row";
    S->Perform(WM_NCLBUTTONUP, HTBORDER, MakeLParam(10, S->Height() - 2));
}

// A tab dragged from the first row onto the second takes its place there, the others moving up
// a row, and the program hears of the move once.
TEST(RowsReorder, ADragCarriesATabIntoAnotherRow) {
    auto S = RowsStrip();
    S->SetAllowReorder(true);
    std::vector<std::string> Log;
    S->OnTabMoved = [&](TObject*, int From, int To) {
        Log.push_back(std::to_string(From) + " to " + std::to_string(To));
    };
    TTNimbItem* Moved = S->Tabs()->GetItem(1);
    const int TH = S->State().FTabHeight;
    S->Perform(CM_MOUSEENTER, 0, 0);
    Press(*S, 175, 10);
    for (int Y = 10; Y <= TH + 10; Y += 4)
        Drag(*S, 175, Y);
    Drag(*S, 300, TH + 10);
    Release(*S, 300, TH + 10);
    EXPECT_EQ(Log, (std::vector<std::string>{"1 to 6"}));
    EXPECT_EQ(Moved->Index(), 6);
    EXPECT_EQ(S->TabRect(6), (TRect{230, TH, 350, 2 * TH}));
    EXPECT_EQ(S->TabRect(3), (TRect{345, 0, 465, TH})) << "tab 4 moved up into the first row";
}

// A tab dropped on a strip in rows lands on the row it is dropped on, before the tab whose
// middle lies right of the pointer, and the marker stands in that row.
TEST(RowsDragOut, ATabDropsOnTheRowItIsDroppedOn) {
    THeadlessBackend* Screen = UseHeadlessScreen();
    auto* Form = new TForm(Application);
    Form->SetClientSize(492, 240);
    TProbeTabs* Source = AddDemoStrip(Form);
    TProbeTabs* Rows = AddDemoStrip(Form);
    Rows->SetTop(100);
    Rows->AddTabs(6);
    Rows->SetPaintStyle(psRows);
    for (TProbeTabs* S : {Source, Rows})
        S->SetAllowDragOut(true);
    Form->Show();
    Application->ProcessMessages();
    const int TH = Rows->State().FTabHeight;
    auto MoveOn = [&](TNimbTabs* S, int X, int Y) {
        const TPoint P = S->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    };
    int Dropped = -1;
    Rows->OnTabDropped = [&](TObject*, TNimbTabs*, int, int To) { Dropped = To; };
    MoveOn(Source, 60, 10);
    Screen->Press();
    Application->ProcessMessages();
    MoveOn(Source, 60, 70);
    MoveOn(Rows, 200, TH + 10);
    ASSERT_TRUE(Source->DraggingOut());
    EXPECT_EQ(Rows->DropIndex(), 6) << "before the second row's third tab";
    const TRect Marker = Rows->State().DropMarkerRect(6);
    EXPECT_EQ(Marker.Top, TH);
    EXPECT_EQ(Marker.Bottom, 2 * TH);
    Screen->Release();
    Application->ProcessMessages();
    EXPECT_EQ(Dropped, 6);
    EXPECT_EQ(Rows->Tabs()->Count(), 11);
    EXPECT_EQ(Rows->RowCount(), 3);
    delete Form;
}

// The rows' tabs are painted in their rows: the second row's pixels differ from a strip of one
// row's, at 1x and at 2x, and the tab in the second row looks as the tab above it does.
TEST(RowsPaint, EachRowDrawsItsTabs) {
    for (const int Scale : {1, 2}) {
        auto S = RowsStrip(8);
        if (Scale != 1)
            S->ChangeScale(Scale, 1);
        for (int I = 0; I < S->Tabs()->Count(); ++I)
            S->Tabs()->GetItem(I)->SetCaption("");
        S->SetShowAddButton(false);
        S->SetSelectedTab(0);
        const int TH = S->State().FTabHeight;
        ASSERT_EQ(S->Height(), 28 * Scale + TH);
        TOffscreen Shot(S->Width(), S->Height());
        S->PaintTo(Shot.DC());
        // Tab 5 stands under tab 1, with the same icon: the rows it covers look alike.
        S->Tabs()->GetItem(5)->SetPicture(S->Tabs()->GetItem(1)->Picture());
        S->PaintTo(Shot.DC());
        int Differ = 0;
        // The rows above the band, which overlaps the second row's last ones.
        for (int Y = 0; Y < S->Height() - S->State().FBottomHeight - TH; ++Y)
            for (int X = 115 * Scale + 6 * Scale; X < 230 * Scale; ++X)
                Differ += Shot.Pixel(X, Y) != Shot.Pixel(X, Y + TH);
        EXPECT_EQ(Differ, 0) << "at " << Scale << "x";
        EXPECT_NE(Shot.Pixel(175 * Scale, TH + TH / 2), Shot.Pixel(175 * Scale, 2 * TH + 1));
    }
}

} // namespace

namespace {

std::string Attribute(const TAccessible& A, const std::string& Key) {
    for (const auto& [K, V] : A.Attributes())
        if (K == Key)
            return V;
    return {};
}

// A screen reader finds each tab where its row puts it, its position among all the tabs, shown
// only while its row is in view, and the add button in its own row.
TEST(RowsAccessibility, TabsStandInTheirRowsWithTheirPositionsInTheSet) {
    UseHeadlessScreen();
    auto* Form = new TForm(Application);
    Form->SetClientSize(492, 120);
    TProbeTabs* S = AddDemoStrip(Form);
    S->AddTabs(6);
    S->SetPaintStyle(psRows);
    S->SetMaxRows(2);
    S->SetFirstRow(1);
    Form->Show();
    Application->ProcessMessages();
    TAccessible* A = S->Accessible();
    ASSERT_EQ(A->ChildCount(), 11);
    const TPoint O = S->ClientOrigin();
    for (int I = 0; I < 10; ++I) {
        SCOPED_TRACE(I);
        TAccessible* Tab = A->Child(I);
        EXPECT_EQ(Attribute(*Tab, "posinset"), std::to_string(I + 1));
        EXPECT_EQ(Attribute(*Tab, "setsize"), "10");
        const TRect R = S->TabRect(I);
        EXPECT_EQ(Tab->States().Contains(asShowing), !R.IsEmpty());
        if (!R.IsEmpty()) {
            EXPECT_EQ(Tab->ScreenBounds(),
                      (TRect{R.Left + O.X, R.Top + O.Y, R.Right + O.X, R.Bottom + O.Y}));
        }
    }
    const TRect Add = A->Child(10)->ScreenBounds();
    EXPECT_EQ(Add.Left, O.X + 230);
    EXPECT_EQ(Add.Bottom, O.Y + 2 * S->State().FTabHeight) << "at the foot of the second row";
    delete Form;
}

} // namespace

namespace {

// With Animate, tabs slide along their rows; a tab that changes rows takes its new place at once
// rather than crossing the strip.
TEST(RowsAnimation, ATabThatChangesRowsTakesItsPlaceAtOnce) {
    uint64_t Now = 1000;
    Application->SetClock([&] { return Now; });
    {
        auto S = RowsStrip();
        S->SetAnimate(true);
        S->DeleteTab(0);
        const TNimbTabsPrivate& P = S->State();
        EXPECT_EQ(P.DrawnPlace(3), P.LaidOutPlace(3)) << "up from the second row";
        EXPECT_NE(P.DrawnPlace(4), P.LaidOutPlace(4)) << "along the second row";
        EXPECT_EQ(P.RowOfLine(P.DrawnPlace(4).Left), P.RowOfLine(P.LaidOutPlace(4).Left));
    }
    {
        // Thirteen tabs put the add button in a fourth row; with twelve it goes up to the third.
        auto S = RowsStrip(13);
        S->SetShowAddButton(true);
        S->SetAnimate(true);
        S->DeleteTab(0);
        const TNimbTabsPrivate& P = S->State();
        EXPECT_EQ(P.AddButtonDrawnLeft(), P.AddButtonLeft()) << "the add button changed rows";
    }
    Application->SetClock(nullptr);
}

} // namespace

namespace {

// The tab-list button stands at the right end of the last row in view, and lights there only.
TEST(RowsTabList, TheButtonLightsInItsOwnRowOnly) {
    auto S = RowsStrip();
    S->SetShowTabList(true);
    S->Perform(CM_MOUSEENTER, 0, 0);
    const TRect R = S->State().TabListPaintRect();
    ASSERT_FALSE(R.IsEmpty());
    const int X = (R.Left + R.Right) / 2;
    EXPECT_EQ(R.Bottom, S->Height() - S->State().FBottomHeight);
    MoveTo(*S, X, R.Top + 2);
    EXPECT_EQ(S->State().FTabListState, tsHot);
    MoveTo(*S, X, 5);
    EXPECT_EQ(S->State().FTabListState, tsNormal) << "the first row's right end";
}

} // namespace

namespace {

// Up and Down select the tab above or below in rows, the nearest one where the row is shorter,
// bringing its row into view; at the first and the last row they change nothing, and outside
// psRows they are not the strip's.
TEST(RowsKeys, UpAndDownSelectTheTabAboveAndBelow) {
    struct Step {
        WORD Key;
        int Selected, FirstRow;
    };
    auto S = RowsStrip();
    S->SetMaxRows(2);
    S->SetSelectedTab(3);
    for (const Step& T : {Step{VK_DOWN, 7, 0}, Step{VK_DOWN, 10, 1}, Step{VK_DOWN, 10, 1},
                          Step{VK_UP, 6, 1}, Step{VK_UP, 2, 0}, Step{VK_UP, 2, 0}}) {
        S->Perform(WM_KEYDOWN, T.Key, 0);
        EXPECT_EQ(S->SelectedTab(), T.Selected) << (T.Key == VK_DOWN ? "Down" : "Up");
        EXPECT_EQ(S->FirstRow(), T.FirstRow);
    }
    S->SetPaintStyle(psStretch);
    S->Perform(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(S->SelectedTab(), 2);
}

} // namespace

namespace {

// Out-of-range values are clamped as documented: no cap below 0 rows, no first row before the
// first or past the last that can come first; outside psRows the rows' writers change nothing.
TEST(Rows, OutOfRangeValuesAreClamped) {
    auto S = RowsStrip();
    S->SetMaxRows(-3);
    EXPECT_EQ(S->MaxRows(), 0);
    EXPECT_EQ(S->RowCount(), 3);
    S->SetMaxRows(2);
    S->SetFirstRow(-5);
    EXPECT_EQ(S->FirstRow(), 0);
    S->SetFirstRow(INT32_MAX);
    EXPECT_EQ(S->FirstRow(), 1);
    S->SetPaintStyle(psScroll);
    EXPECT_EQ(S->RowCount(), 1);
    EXPECT_EQ(S->FirstRow(), 0);
    S->SetFirstRow(2);
    EXPECT_EQ(S->FirstRow(), 0);
}

} // namespace
