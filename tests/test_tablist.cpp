// The tab list: a button at the strip's right end, drawn from its sheet in three looks, whose
// room the layout leaves; a click or Ctrl+Shift+A opens a menu of every tab, and choosing one
// selects it through the usual path and scrolls it into view. Off by default.
#include "FormStrip.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nimb;

namespace {

using TLog = std::vector<std::string>;

// The tab-list sheet of the default skin: 21 columns, three frames of 20 rows.
constexpr int ListW = 21, ListH = 20;

// The demo strip (492 x 28, the band from row 23) on a 492 x 300 form, with the tab list on.
class TabList : public TFormStrip {
  protected:
    void SetUp() override {
        TFormStrip::SetUp();
        Strip->SetShowTabList(true);
        Application->ProcessMessages();
    }
    TPopupMenu* Menu() const { return Strip->TabListMenu(); }
    bool MenuShowing() const { return Menu() && Menu()->Showing(); }
    // The button's middle, in the strip's (and the form's) client coordinates.
    TPoint Button() const { return {492 - ListW / 2, 12}; }
    uint32_t StripPixel(int X, int Y) {
        Application->PaintDirtyForms();
        return static_cast<THeadlessWindow*>(Form->Window())->Pixel(X, Y);
    }
};

} // namespace

TEST(TabListOption, IsOffByDefaultAndLeavesTheLayoutAlone) {
    auto Plain = MakeDemoStrip();
    EXPECT_FALSE(Plain->ShowTabList());
    auto On = MakeDemoStrip();
    On->SetShowTabList(true);
    On->SetShowTabList(false);
    EXPECT_EQ(On->Lefts(), Plain->Lefts());
    EXPECT_EQ(On->Widths(), Plain->Widths());
}

TEST(TabListOption, TheLayoutLeavesTheButtonsRoomInEveryStyle) {
    struct {
        const char* Name;
        EPaintStyle Style;
        int Tabs;
    } Rows[] = {{"Stretch", psStretch, 12},
                {"Scroll", psScroll, 12},
                {"Fit", psFit, 12},
                {"FitScrolling", psFit, 40}};
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        auto S = MakeDemoStrip();
        S->AddTabs(R.Tabs - 4);
        S->SetPaintStyle(R.Style);
        S->ChangingTabWidth();
        auto Room = [&S] {
            int Right = 0;
            for (int I = S->State().FFirstTab; I < S->State().FEndTab; ++I)
                Right = std::max(Right, S->TabLeft(I) + S->TabWidth(I));
            return Right;
        };
        const int Without = Room();
        const int LastWithout = S->State().FEndTab;
        S->SetShowTabList(true);
        EXPECT_EQ(S->TabListBitmap()->Width(), ListW);
        // The add button follows the last tab (AddButtonX -5 lets it overlap the tab), and both
        // stand clear of the tab list.
        EXPECT_LE(Room() + (-5) + S->State().FAddButtonWidth, 492 - ListW);
        EXPECT_TRUE(Room() < Without || S->State().FEndTab < LastWithout);
    }
}

TEST_F(TabList, TheButtonShowsItsThreeLooksAndRepaintsOnlyItself) {
    // The button's middle column over the chevron's top row.
    const int X = 492 - ListW + 10, Y = 23 - ListH + 7;
    const uint32_t Normal = StripPixel(X, Y);
    MoveTo(Button().X, Button().Y);
    const uint32_t Hot = StripPixel(X, Y);
    Screen->Press(TPointerButton::Left);
    Application->ProcessMessages();
    const uint32_t Pressed = StripPixel(X, Y);
    EXPECT_NE(Normal, Hot);
    EXPECT_NE(Hot, Pressed);
    Screen->Release(TPointerButton::Left);
    Application->ProcessMessages();
    ASSERT_TRUE(MenuShowing());
    Menu()->Close();
    Application->ProcessMessages();

    // A hover change asks for the button's rectangle only (the selected tab has no hover look).
    MoveTo(60, 10);
    Application->PaintDirtyForms();
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    W->ClearPresented();
    MoveTo(Button().X, Button().Y);
    ASSERT_FALSE(W->Presented().empty());
    for (const TRect& R : W->Presented())
        EXPECT_TRUE(R.Left >= 492 - ListW && R.Top >= 23 - ListH && R.Bottom <= 23)
            << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom;
}

TEST_F(TabList, AClickListsEveryTabWithItsIconAndTheSelectedOneChecked) {
    Strip->SetSelectedTab(3);
    Spy.Log.clear();
    Click(Button().X, Button().Y);
    ASSERT_TRUE(MenuShowing());
    ASSERT_EQ(Menu()->Count(), 4);
    for (int I = 0; I < 4; ++I) {
        SCOPED_TRACE(I);
        const TMenuItem* Item = Menu()->Items(I);
        EXPECT_EQ(Item->Caption(), Strip->Tabs()->GetItem(I)->Caption());
        EXPECT_EQ(Item->Image(), Strip->Tabs()->GetItem(I)->Picture()->Graphic());
        EXPECT_TRUE(Item->RadioItem());
        EXPECT_EQ(Item->Checked(), I == 2);
    }
    // Below the button, moved left to stay on the desktop.
    const TPoint At = Form->ScreenToClient(Menu()->Window()->ClientOrigin());
    EXPECT_EQ(At.Y, 28);
    EXPECT_EQ(Spy.Log, TLog{}) << "opening selects nothing";
}

TEST_F(TabList, ChoosingATabSelectsItAndScrollsItIntoView) {
    Strip->AddTabs(26);
    Strip->SetPaintStyle(psScroll);
    Strip->ChangingTabWidth();
    ASSERT_LT(Strip->State().FEndTab, 25);
    Spy.Log.clear();
    struct {
        const char* Name;
        int Choose;
        TLog Events;
    } Rows[] = {
        {"ALaterTab", 25, {"TabChange [selected 26 of 30, first 23 end 26]"}},
        {"AnEarlierTab", 2, {"TabChange [selected 3 of 30, first 2 end 5]"}},
        {"TheSelectedOneChangesNothing", 2, {}},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Spy.Log.clear();
        Click(Button().X, Button().Y);
        ASSERT_TRUE(MenuShowing());
        TMenuWindow* W = Menu()->Window();
        // The item's row, through the pointer: the list shows the selected tab.
        W->ScrollToItem(R.Choose);
        Application->ProcessMessages();
        const int RowY = 2 + R.Choose * TPopupMenu::ItemHeight - W->ScrollTop() + 10;
        const TPoint P = Form->ScreenToClient(W->ClientToScreen({40, RowY}));
        Click(P.X, P.Y);
        EXPECT_FALSE(MenuShowing());
        EXPECT_EQ(Spy.Log, R.Events);
        EXPECT_EQ(Strip->SelectedIndex(), R.Choose);
        EXPECT_GE(R.Choose, Strip->State().FFirstTab);
        EXPECT_LT(R.Choose, Strip->State().FEndTab);
    }
}

TEST_F(TabList, CtrlShiftAOpensTheListWithTheSelectedTabLit) {
    Strip->SetSelectedTab(2);
    struct {
        const char* Name;
        bool ShowTabList, TabShortcuts;
        uint8_t Mods;
        bool Opens;
    } Rows[] = {
        {"CtrlShiftA", true, true, kmCtrl | kmShift, true},
        {"CtrlAIsNotIt", true, true, kmCtrl, false},
        {"NotWithoutTheButton", false, true, kmCtrl | kmShift, false},
        {"NotWithoutTabShortcuts", true, false, kmCtrl | kmShift, false},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Strip->SetShowTabList(R.ShowTabList);
        Strip->SetTabShortcuts(R.TabShortcuts);
        Key('A', R.Mods);
        ASSERT_EQ(MenuShowing(), R.Opens);
        if (!R.Opens)
            continue;
        EXPECT_EQ(Menu()->Window()->HotIndex(), 1);
        Key(VK_DOWN);
        Key(VK_RETURN);
        EXPECT_EQ(Strip->SelectedTab(), 3);
        Strip->SetSelectedTab(2);
    }
}

TEST_F(TabList, AChangeOfTheTabsClosesTheOpenList) {
    Click(Button().X, Button().Y);
    ASSERT_TRUE(MenuShowing());
    Strip->DeleteTab(3);
    EXPECT_FALSE(MenuShowing());
    Click(Button().X, Button().Y);
    ASSERT_EQ(Menu()->Count(), 3) << "the list is made anew from the tabs";
}

TEST_F(TabList, ALongListShowsSixteenRowsAndScrolls) {
    Strip->AddTabs(996);
    Strip->SetPaintStyle(psScroll);
    Strip->ChangingTabWidth();
    Strip->SetSelectedTab(900);
    Click(Button().X, Button().Y);
    ASSERT_TRUE(MenuShowing());
    TMenuWindow* W = Menu()->Window();
    EXPECT_EQ(W->Height(), 16 * TPopupMenu::ItemHeight + 4);
    // The selected tab's row shows whole.
    const int Top = 2 + 899 * TPopupMenu::ItemHeight - W->ScrollTop();
    EXPECT_GE(Top, 0);
    EXPECT_LE(Top + TPopupMenu::ItemHeight, W->Height());
    EXPECT_EQ(W->ItemAt(Top + 5), 899);
    // The wheel scrolls three rows a notch.
    const int32_t Before = W->ScrollTop();
    const TPoint P = Form->ScreenToClient(W->ClientToScreen({40, 40}));
    MoveTo(P.X, P.Y);
    Screen->Wheel(0, 1);
    Application->ProcessMessages();
    ASSERT_TRUE(MenuShowing());
    EXPECT_EQ(W->ScrollTop(), Before - 3 * TPopupMenu::ItemHeight);
}

TEST_F(TabList, AHostMayShowAListOfItsOwn) {
    std::vector<TPoint> Asked;
    Strip->OnTabListPopup = [&](TObject*, TPoint At, bool& Handled) {
        Asked.push_back(At);
        Handled = true;
    };
    Click(Button().X, Button().Y);
    EXPECT_FALSE(MenuShowing());
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], Form->ClientToScreen({492 - ListW, 28}));
    // Choosing in the host's list goes the same way as in the strip's.
    Strip->ShowTab(3);
    EXPECT_EQ(Spy.Log, TLog{"TabChange [selected 4 of 4, first 0 end 4]"});
    Strip->ShowTab(7); // no such tab
    EXPECT_EQ(Spy.Log.size(), 1u);
}

TEST_F(TabList, ScreenReadersSeeAPushButtonThatOpensTheList) {
    TAccessible* S = Strip->Accessible();
    ASSERT_EQ(S->ChildCount(), 6); // four tabs, the add button, the tab list
    TAccessible* List = S->Child(5);
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->Role(), TAccRole::PushButton);
    EXPECT_EQ(List->Name(), "Tab list");
    EXPECT_EQ(List->IndexInParent(), 5);
    const TPoint O = Strip->ClientToScreen({0, 0});
    EXPECT_EQ(List->ScreenBounds(),
              (TRect{O.X + 492 - ListW, O.Y + 23 - ListH, O.X + 492, O.Y + 23}));
    EXPECT_TRUE(List->DoAction(0));
    EXPECT_TRUE(MenuShowing());
    Menu()->Close();
    Strip->SetShowAddButton(false);
    EXPECT_EQ(S->Child(4)->Name(), "Tab list");
    Strip->SetShowTabList(false);
    EXPECT_EQ(S->ChildCount(), 4);
}

namespace {

// A list of forty tabs, opened with tab Selected checked: sixteen rows show, the checked one
// among them. Rows are 22 pixels from y 2; the window is 356 pixels tall, its list 884, so it
// scrolls at most 528 pixels.
class LongTabList : public TabList {
  protected:
    TMenuWindow* OpenWith(int Selected) {
        Strip->AddTabs(36);
        Strip->SetPaintStyle(psScroll);
        Strip->ChangingTabWidth();
        Strip->SetSelectedTab(Selected);
        Click(Button().X, Button().Y);
        EXPECT_TRUE(MenuShowing());
        return MenuShowing() ? Menu()->Window() : nullptr;
    }
    // Point Y of the list's window at x 40, in the form's client coordinates.
    TPoint InList(TMenuWindow* W, int Y) const {
        return Form->ScreenToClient(W->ClientToScreen({40, Y}));
    }
};

} // namespace

TEST_F(LongTabList, AfterWheelTurnsUnderAStillPointerTheLitRowIsTheOneAClickPicks) {
    struct {
        const char* Name;
        int Selected; // the list opens scrolled to show this tab
        int PointY;   // in the list's window
        std::vector<int> Notches;
        int Row; // the row under the pointer after the turns
    } Rows[] = {
        {"TwoDownFromTheLastRow", 1, 330, {-1, -1}, 20},
        {"TwoUpFromTheEnd", 40, 30, {1, 1}, 19},
        {"PastTheEndStopsThere", 1, 100, {-1, -1, -1, -1, -1, -1, -1, -1}, 28},
        {"BackAndForth", 1, 200, {-1, 1}, 9},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        TMenuWindow* W = OpenWith(R.Selected);
        ASSERT_NE(W, nullptr);
        const TPoint P = InList(W, R.PointY);
        MoveTo(P.X, P.Y);
        for (int N : R.Notches) {
            Screen->Wheel(0, N);
            Application->ProcessMessages();
        }
        ASSERT_TRUE(MenuShowing());
        EXPECT_EQ(W->ItemAt(R.PointY), R.Row);
        EXPECT_EQ(W->HotIndex(), R.Row) << "the lit row";
        // The light is drawn on the row under the pointer.
        Application->PaintDirtyForms();
        EXPECT_EQ(Screen->ScreenPixel(Form->ClientToScreen({P.X + 200, P.Y})), 0x91CCE8u);
        Screen->Press(TPointerButton::Left);
        Screen->Release(TPointerButton::Left);
        Application->ProcessMessages();
        EXPECT_FALSE(MenuShowing());
        EXPECT_EQ(Strip->SelectedIndex(), R.Row) << "the row a click picks";
        Strip->SetTabs(MakeDemoStrip()->Tabs());
    }
}

TEST_F(LongTabList, ACutListShowsAnArrowAtEachEndBeyondWhichRowsLie) {
    struct {
        const char* Name;
        int PixelsPerInch;
        int Selected;
        bool Above, Below;
    } Rows[] = {
        {"AtTheTop", 96, 1, false, true},
        {"InTheMiddle", 96, 20, true, true},
        {"AtTheEnd", 96, 40, true, false},
        {"AtTheTopTwiceTheDensity", 192, 1, false, true},
        {"AtTheEndTwiceTheDensity", 192, 40, true, false},
    };
    constexpr uint32_t Arrow = 0x606060, Face = 0xF2F2F2;
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Form->SetPixelsPerInch(R.PixelsPerInch);
        TMenuWindow* W = OpenWith(R.Selected);
        ASSERT_NE(W, nullptr);
        Application->PaintDirtyForms();
        const int K = R.PixelsPerInch / 96, Frame = 2 * K, Band = 12 * K, Rows = 4 * K;
        const int Middle = W->Width() / 2;
        auto At = [&](int X, int Y) { return Screen->ScreenPixel(W->ClientToScreen({X, Y})); };
        // Each arrow is a triangle in the middle of its band, its point toward the rows it
        // stands for: narrow at the point, as wide as it is tall times two at the base.
        const int TopFirst = Frame + (Band - Rows) / 2;
        const int BottomFirst = W->Height() - Frame - Band + (Band - Rows) / 2;
        EXPECT_EQ(At(Middle, Frame + Band / 2) == Arrow, R.Above) << "the top arrow";
        EXPECT_EQ(At(Middle, W->Height() - Frame - Band / 2) == Arrow, R.Below)
            << "the bottom arrow";
        if (R.Above) {
            EXPECT_EQ(At(Middle + Rows / 2, TopFirst), Face) << "the point, up";
            EXPECT_EQ(At(Middle + Rows / 2, TopFirst + Rows - 1), Arrow) << "the base";
            EXPECT_EQ(W->ItemAt(Frame + Band / 2), -1) << "the band is no row";
        }
        if (R.Below) {
            EXPECT_EQ(At(Middle + Rows / 2, BottomFirst + Rows - 1), Face) << "the point, down";
            EXPECT_EQ(At(Middle + Rows / 2, BottomFirst), Arrow) << "the base";
            // A click on the arrow scrolls a row down and runs nothing.
            const int32_t Before = W->ScrollTop();
            const TPoint P = InList(W, W->Height() - Frame - Band / 2);
            Spy.Log.clear();
            Click(P.X, P.Y);
            ASSERT_TRUE(MenuShowing());
            EXPECT_EQ(W->ScrollTop(), Before + 22 * K);
            EXPECT_EQ(Spy.Log, TLog{});
        }
        Menu()->Close();
        Strip->SetTabs(MakeDemoStrip()->Tabs());
    }
}
