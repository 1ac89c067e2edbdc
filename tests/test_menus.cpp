// Context menus on the headless screen: a right click or the menu key opens a control's
// PopupMenu, the pointer and the keys work it, a press elsewhere closes it; the strip tells
// which tab the menu was opened on. Items and menus freed in either order leave nothing
// dangling.
#include "FormStrip.h"
#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/StdCtrls.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nimb;

namespace {

using TLog = std::vector<std::string>;

// The demo strip on a 492 x 200 form, with a menu of "One", a line, "Two" (disabled) and
// "Three". Rows: One from y 2, the line from 24, Two from 33, Three from 55 to 77.
class Menus : public TFormStrip {
  protected:
    Menus() : TFormStrip(200) {}

    void Populate() override {
        Menu = new TPopupMenu(Form);
        for (const char* Caption : {"One", "-", "Two", "Three"})
            Menu->Add(Caption, [this, Caption](TObject*) { Log.push_back(Caption); });
        Menu->Items(2)->SetEnabled(false);
        Menu->OnPopup = [this](TObject*) { Log.push_back("popup"); };
        Strip->SetPopupMenu(Menu);
    }

    // Opens the menu with a right click on the strip at x X; answers where the menu's top-left
    // corner lies in the form's client area.
    TPoint OpenAt(int X) {
        Click(X, 10, TPointerButton::Right);
        EXPECT_TRUE(Menu->Showing());
        Log.clear();
        Spy.Log.clear();
        return Menu->Showing() ? Form->ScreenToClient(Menu->Window()->ClientOrigin())
                               : TPoint{0, 0};
    }
    TPoint MenuAt() const { return Form->ScreenToClient(Menu->Window()->ClientOrigin()); }
    int Hot() const { return Menu->Showing() ? Menu->Window()->HotIndex() : -2; }

    TPopupMenu* Menu = nullptr;
    TLog Log;
};

} // namespace

TEST_F(Menus, ARightClickOpensTheMenuWhereThePointerIsAndNamesTheTab) {
    struct {
        const char* Name;
        int X, PopupTab;
    } Rows[] = {{"PlainTab", 170, 1}, {"SelectedTab", 60, 0}, {"PastTheTabs", 488, -1}};
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Click(R.X, 10, TPointerButton::Right);
        ASSERT_TRUE(Menu->Showing());
        EXPECT_EQ(Strip->PopupTab(), R.PopupTab);
        EXPECT_EQ(Menu->PopupComponent(), Strip);
        EXPECT_EQ(Log.back(), "popup");
        // A window of its own: it may reach past the form's right edge.
        EXPECT_EQ(MenuAt(), (TPoint{R.X, 10}));
        Key(VK_ESCAPE);
        EXPECT_FALSE(Menu->Showing());
    }
}

TEST_F(Menus, KeysMoveBetweenEnabledItemsAndRunOne) {
    struct {
        const char* Name;
        std::vector<WORD> Keys;
        int Hot;
        TLog Ran;
    } Rows[] = {
        {"DownLightsTheFirst", {VK_DOWN}, 0, {}},
        {"DownSkipsTheLineAndTheDisabled", {VK_DOWN, VK_DOWN}, 3, {}},
        {"DownWraps", {VK_DOWN, VK_DOWN, VK_DOWN}, 0, {}},
        {"UpFromNothingLightsTheLast", {VK_UP}, 3, {}},
        {"ReturnRunsTheLitItem", {VK_DOWN, VK_DOWN, VK_RETURN}, -2, {"Three"}},
        {"ReturnWithNothingLitDoesNothing", {VK_RETURN}, -1, {}},
        {"EscapeClosesAndRunsNothing", {VK_DOWN, VK_ESCAPE}, -2, {}},
        // Other keys stop at the menu: the strip under it does not hear Right.
        {"OtherKeysStopAtTheMenu", {VK_RIGHT, 'A'}, -1, {}},
    };
    Strip->SetFocus();
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        OpenAt(170);
        for (WORD K : R.Keys)
            Key(K);
        EXPECT_EQ(Hot(), R.Hot);
        EXPECT_EQ(Log, R.Ran);
        EXPECT_EQ(Spy.Log, TLog{});
        Menu->Close();
    }
}

TEST_F(Menus, ThePointerLightsAndRunsItems) {
    const TPoint M = OpenAt(170);
    MoveTo(M.X + 50, M.Y + 60);
    EXPECT_EQ(Hot(), 3);
    MoveTo(M.X + 50, M.Y + 120); // off the list, over the form
    EXPECT_EQ(Hot(), -1) << "leaving the list puts the row out";
    ASSERT_TRUE(Menu->Showing());
    MoveTo(M.X + 50, M.Y + 40); // Two is disabled: nothing lights
    EXPECT_EQ(Hot(), -1);
    Click(M.X + 50, M.Y + 40);
    EXPECT_TRUE(Menu->Showing()) << "a disabled item does not close the menu";
    Click(M.X + 50, M.Y + 27); // the line
    EXPECT_TRUE(Menu->Showing());
    EXPECT_EQ(Log, TLog{});
    Click(M.X + 50, M.Y + 10);
    EXPECT_FALSE(Menu->Showing());
    EXPECT_EQ(Log, TLog{"One"});
}

TEST_F(Menus, APressElsewhereClosesTheMenuAndGoesNoFurther) {
    OpenAt(60);
    Click(400, 10); // on tab 3
    EXPECT_FALSE(Menu->Showing());
    EXPECT_EQ(Spy.Log, TLog{}) << "the press that closed the menu did not select";
    Click(400, 10);
    EXPECT_EQ(Spy.Log, TLog{"TabChange [selected 4 of 4, first 0 end 4]"});
    // So does the wheel, which scrolls nothing then.
    Strip->SetPaintStyle(psScroll);
    Strip->SetMaxTabWidth(200);
    OpenAt(60);
    MoveTo(400, 10); // past the list, over the strip
    Screen->Wheel(0, -1);
    Application->ProcessMessages();
    EXPECT_FALSE(Menu->Showing());
    EXPECT_EQ(Strip->State().FFirstTab, 0);
    // Losing the focus closes it too.
    OpenAt(60);
    Screen->LoseFocus();
    Application->ProcessMessages();
    EXPECT_FALSE(Menu->Showing());
}

TEST_F(Menus, TheMenuKeyAndShiftF10OpenItBelowTheSelectedTab) {
    Strip->SetFocus();
    Strip->SetSelectedTab(3);
    for (auto [Key_, Mods] : {std::pair<WORD, uint8_t>{VK_APPS, 0}, {VK_F10, kmShift}}) {
        SCOPED_TRACE(Key_);
        Key(Key_, Mods);
        ASSERT_TRUE(Menu->Showing());
        EXPECT_EQ(Strip->PopupTab(), 2);
        EXPECT_EQ(MenuAt(), (TPoint{230, Strip->State().FTabHeight}));
        Key(VK_ESCAPE);
    }
    Key(VK_F10); // plain F10 is not the menu's
    EXPECT_FALSE(Menu->Showing());
}

TEST_F(Menus, TheOpenMenuIsAPopupWindowAboveTheForm) {
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    Application->PaintDirtyForms();
    const uint32_t Before = W->Pixel(200, 80);
    const TPoint M = OpenAt(450);
    ASSERT_EQ(M, (TPoint{450, 10}));
    ASSERT_EQ(Screen->Windows().size(), 2u);
    auto* Popup = static_cast<THeadlessWindow*>(Menu->Window()->Window());
    EXPECT_EQ(Popup->Spec().Role, TWindowRole::PopupMenu);
    // As wide as its widest caption needs, never narrower than the minimum; it reaches past
    // the form's right edge.
    EXPECT_EQ(Popup->ClientWidth(), TPopupMenu::MinWidth);
    EXPECT_EQ(Popup->ClientHeight(), 4 + 3 * TPopupMenu::ItemHeight + TPopupMenu::LineHeight);
    EXPECT_EQ(Screen->ScreenPixel(Form->ClientToScreen({450, 10})), 0xCCCCCCu) << "its frame";
    EXPECT_EQ(Screen->ScreenPixel(Form->ClientToScreen({492 + 20, 40})), 0xF2F2F2u)
        << "its face, past the form";
    EXPECT_EQ(W->Pixel(200, 80), Before) << "the form's own pixels are untouched";
    // A wider caption widens the list.
    Menu->Close();
    Menu->Items(0)->SetCaption("A caption much wider than the narrowest list");
    OpenAt(100);
    EXPECT_GT(Menu->Window()->Width(), TPopupMenu::MinWidth + 100);
    Menu->Close();
    EXPECT_EQ(Screen->Windows().size(), 1u) << "closing closes its window";
}

// On a form at twice the density the menu's frame and its separator are two pixels thick, as its
// rows are twice as high.
TEST_F(Menus, AtTwiceTheDensityTheFrameAndTheSeparatorAreTwoPixels) {
    Form->SetPixelsPerInch(192);
    const TPoint M = OpenAt(450);
    auto At = [&](int32_t X, int32_t Y) {
        return Screen->ScreenPixel(Form->ClientToScreen({M.X + X, M.Y + Y}));
    };
    constexpr uint32_t Border = 0xCCCCCC, Face = 0xF2F2F2;
    for (int32_t I : {0, 1})
        EXPECT_EQ(At(I, 20), Border) << "frame column " << I;
    EXPECT_EQ(At(2, 20), Face) << "inside the frame";
    // The separator lies in the middle of its row, under the first item's.
    const int32_t Row = 4 + 2 * TPopupMenu::ItemHeight, Middle = Row + TPopupMenu::LineHeight;
    EXPECT_EQ(At(40, Middle - 2), Face);
    EXPECT_EQ(At(40, Middle - 1), Border);
    EXPECT_EQ(At(40, Middle), Border);
    EXPECT_EQ(At(40, Middle + 1), Face);
}

TEST_F(Menus, AtTheDesktopsEdgesTheMenuMovesInAndOpensUpwards) {
    const int32_t DW = THeadlessBackend::DesktopWidth, DH = THeadlessBackend::DesktopHeight;
    const int32_t W = TPopupMenu::MinWidth;
    const int32_t H = 4 + 3 * TPopupMenu::ItemHeight + TPopupMenu::LineHeight;
    struct {
        const char* Name;
        TPoint At, Menu;
    } Rows[] = {
        {"RoomEnough", {500, 300}, {500, 300}},
        {"RightEdge", {DW - 10, 300}, {DW - W, 300}},
        {"BottomEdge", {500, DH - 10}, {500, DH - 10 - H}},
        {"Corner", {DW - 1, DH - 1}, {DW - W, DH - 1 - H}},
        {"PastTheLeftAndTop", {-50, -50}, {0, 0}},
    };
    Menu->SetPopupComponent(Strip);
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Menu->Popup(R.At.X, R.At.Y);
        ASSERT_TRUE(Menu->Showing());
        EXPECT_EQ(Menu->Window()->ClientOrigin(), R.Menu);
        Menu->Close();
    }
}

TEST_F(Menus, TheMenuGoesWithItsForm) {
    OpenAt(100);
    Form->Close();
    EXPECT_FALSE(Menu->Showing());
    Form->Show();
    // The menu belongs to another owner here and outlives the form.
    auto* Free = new TPopupMenu(nullptr);
    Free->Add("Alone");
    Strip->SetPopupMenu(Free);
    Click(100, 10, TPointerButton::Right);
    ASSERT_TRUE(Free->Showing());
    delete Form;
    Form = nullptr;
    EXPECT_FALSE(Free->Showing());
    EXPECT_EQ(Screen->Windows().size(), 0u);
    delete Free;
}

TEST_F(Menus, AChangeToTheListClosesTheOpenMenu) {
    OpenAt(100);
    delete Menu->Items(3);
    EXPECT_FALSE(Menu->Showing()) << "an item freed while the menu is open";
    EXPECT_EQ(Menu->Count(), 3);
    OpenAt(100);
    Menu->Add("Four");
    EXPECT_FALSE(Menu->Showing()) << "an item added";
    OpenAt(100);
    EXPECT_EQ(Menu->Window()->Height(), 4 + 3 * TPopupMenu::ItemHeight + TPopupMenu::LineHeight)
        << "reopened, it fits the list";
}

TEST_F(Menus, WithoutAMenuARightClickOpensNothing) {
    Strip->SetPopupMenu(nullptr);
    Click(170, 10, TPointerButton::Right);
    EXPECT_FALSE(Menu->Showing());
    EXPECT_EQ(Strip->PopupTab(), -1);
    // A menu that goes away is forgotten by the control that showed it.
    Strip->SetPopupMenu(Menu);
    delete Menu;
    Menu = nullptr;
    Click(170, 10, TPointerButton::Right);
    EXPECT_EQ(Strip->PopupMenu(), nullptr);
}

TEST_F(Menus, WithAMenuARightPressSelectsNothingAndTheReleaseNamesTheTab) {
    struct {
        const char* Name;
        int X, Y, PopupTab;
    } Rows[] = {
        {"PlainTab", 170, 10, 1},
        {"CloseButtonOfAPlainTab", 210, 8, 1}, // the release closes no tab
        {"AddButton", 475, 10, -1},            // nor adds one
    };
    Strip->SetShowCloseButtons(true);
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        MoveTo(R.X, R.Y);
        Spy.Log.clear();
        Screen->Press(TPointerButton::Right);
        Application->ProcessMessages();
        EXPECT_EQ(Spy.Log, TLog{});
        EXPECT_EQ(Strip->State().FPressedCloseButton, -1);
        EXPECT_NE(Strip->State().FAddButtonState, tsSelected);
        Screen->Release(TPointerButton::Right);
        Application->ProcessMessages();
        ASSERT_TRUE(Menu->Showing());
        EXPECT_EQ(Strip->PopupTab(), R.PopupTab);
        EXPECT_EQ(Strip->SelectedTab(), 1);
        EXPECT_EQ(Strip->Tabs()->Count(), 4);
        EXPECT_EQ(Spy.Log, TLog{});
        Key(VK_ESCAPE);
    }
    // Without a menu a right press selects, as it always did.
    Strip->SetPopupMenu(nullptr);
    Click(170, 10, TPointerButton::Right);
    EXPECT_EQ(Spy.Log, TLog{"TabChange [selected 2 of 4, first 0 end 4]"});
}

TEST_F(Menus, AMenuReadFromAFormOpensOnItsControlAndRunsTheHandlerNamed) {
    RegisterStandardControls();
    int NewTabs = 0;
    ReadComponentRes(Form,
                     "object Form1: TForm\n"
                     "  object Panel1: TPanel\n"
                     "    Top = 100\n"
                     "    Width = 300\n"
                     "    Height = 80\n"
                     "    PopupMenu = PopupMenu1\n"
                     "  end\n"
                     "  object PopupMenu1: TPopupMenu\n"
                     "    object NewTab1: TMenuItem\n"
                     "      Caption = 'New tab'\n"
                     "      OnClick = NewTab1Click\n"
                     "    end\n"
                     "  end\n"
                     "end\n",
                     {{"NewTab1Click", TNotifyEvent([&](TObject*) { ++NewTabs; })}});
    auto* Read = dynamic_cast<TPopupMenu*>(Form->FindComponent("PopupMenu1"));
    ASSERT_NE(Read, nullptr);
    Application->ProcessMessages();
    Click(20, 110, TPointerButton::Right);
    ASSERT_TRUE(Read->Showing());
    EXPECT_EQ(Read->PopupComponent(), Form->FindComponent("Panel1"));
    Click(20 + 50, 110 + 10);
    EXPECT_FALSE(Read->Showing());
    EXPECT_EQ(NewTabs, 1);
}

// ---------------------------------------------------------------------------------------------
// Items and their menus: whichever goes first, nothing is freed twice or left pointing at it
// ---------------------------------------------------------------------------------------------

namespace {

// Three items owned by Root (as a form read them) in Menu, also Root's.
struct TReadMenu {
    TReadMenu() {
        for (const char* Name : {"A", "B", "C"}) {
            auto* Item = new TMenuItem(&Root);
            Item->SetName(Name);
            Menu->Add(Item);
        }
    }
    std::string Names() const {
        std::string S;
        for (int I = 0; I < Menu->Count(); ++I)
            S += Menu->Items(I)->Name();
        return S;
    }
    TMenuItem* Item(const char* Name) const {
        return static_cast<TMenuItem*>(Root.FindComponent(Name));
    }
    TComponent Root{nullptr};
    TPopupMenu* Menu = new TPopupMenu(&Root);
};

} // namespace

TEST(MenuItems, AnItemFreedByItsOwnerLeavesTheMenu) {
    TReadMenu M;
    delete M.Item("B");
    EXPECT_EQ(M.Names(), "AC");
    delete M.Item("C");
    delete M.Item("A");
    EXPECT_EQ(M.Menu->Count(), 0);
    // Items the menu made itself go with it.
    M.Menu->Add("Own");
    EXPECT_EQ(M.Menu->Items(0)->Owner(), M.Menu);
    delete M.Menu->Items(0);
    EXPECT_EQ(M.Menu->Count(), 0);
}

TEST(MenuItems, AMenuFreedFirstLeavesItsItemsWithNoMenu) {
    TReadMenu M;
    M.Menu->Add("Own");
    delete M.Menu;
    for (const char* Name : {"A", "B", "C"}) {
        SCOPED_TRACE(Name);
        ASSERT_NE(M.Item(Name), nullptr);
        EXPECT_EQ(M.Item(Name)->Menu(), nullptr);
    }
    EXPECT_EQ(M.Root.ComponentCount(), 3) << "the menu's own item went with it";
}

TEST(MenuItems, AnItemListedByOneMenuAtATime) {
    TReadMenu M;
    auto* Other = new TPopupMenu(&M.Root);
    TMenuItem* Own = M.Menu->Add("Own");
    Other->Add(M.Item("A"));
    Other->Add(Own);
    Other->Add(Own); // already there: stays where it is
    EXPECT_EQ(M.Names(), "BC");
    ASSERT_EQ(Other->Count(), 2);
    EXPECT_EQ(Other->Items(0), M.Item("A"));
    EXPECT_EQ(Own->Menu(), Other);
    // The first menu still owns the item it made: freeing it takes the item out of the other.
    delete M.Menu;
    ASSERT_EQ(Other->Count(), 1);
    EXPECT_EQ(Other->Items(0), M.Item("A"));
    Other->Remove(M.Item("A"));
    Other->Remove(M.Item("A")); // no longer listed: left alone
    EXPECT_EQ(Other->Count(), 0);
    EXPECT_EQ(M.Item("A")->Menu(), nullptr);
}

TEST(MenuItems, FreeingTheOwnerFreesItemsAndMenuInEitherOrder) {
    // Items made before the menu go after it, and the other way round.
    for (bool ItemsFirst : {true, false}) {
        SCOPED_TRACE(ItemsFirst ? "ItemsFirst" : "MenuFirst");
        auto* Root = new TComponent(nullptr);
        TPopupMenu* Menu = ItemsFirst ? nullptr : new TPopupMenu(Root);
        TMenuItem* A = new TMenuItem(Root);
        TMenuItem* B = new TMenuItem(Root);
        if (!Menu)
            Menu = new TPopupMenu(Root);
        Menu->Add(A);
        Menu->Add("Own");
        Menu->Add(B);
        delete Root; // the sanitizer build catches a double free or a dangling list
    }
}
