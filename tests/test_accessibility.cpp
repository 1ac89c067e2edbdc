// What the demo window tells screen readers: the tree of descriptions and what the notifier
// reports while the window is used through the same pointer and key path a user takes.
#include "HeadlessScreen.h"
#include "Unit1.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Menus.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nimb;

namespace {

// Records every report as a line of text, with the name the object had at that moment.
class TSpyListener : public TAccessibleListener {
  public:
    void AccessibleEvent(const TAccEvent& E) override {
        static const char* Kinds[] = {"name",   "description", "state",      "add",
                                      "remove", "selection",   "value",      "text",
                                      "focus",  "activate",    "deactivate", "destroyed"};
        static const char* States[] = {"enabled",    "visible",    "showing",     "focusable",
                                       "focused",    "selectable", "selected",    "checkable",
                                       "checked",    "editable",   "single-line", "active",
                                       "expandable", "expanded",   "defunct",     "busy"};
        std::string Line = Kinds[int(E.Kind)];
        if (E.Kind == TAccEventKind::Destroyed) {
            Log.push_back(Line);
            return;
        }
        Line += " " + E.Object->Name();
        if (E.Kind == TAccEventKind::StateChanged)
            Line += std::string(" ") + States[E.State] + (E.On ? " 1" : " 0");
        if (E.Kind == TAccEventKind::ChildAdded || E.Kind == TAccEventKind::ChildRemoved)
            Line += " " + std::to_string(E.Index) + " " + (E.Child ? E.Child->Name() : "?");
        Log.push_back(Line);
    }
    bool Has(const std::string& Line) const {
        return std::find(Log.begin(), Log.end(), Line) != Log.end();
    }
    std::vector<std::string> Log;
};

class Accessibility : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Form = new TForm1(Application);
        Form->Show();
        Application->ProcessMessages();
        // Set after the window is up, so that the log starts without the reports of its opening.
        AccessibleListener = &Spy;
    }
    void TearDown() override {
        // Cleared before the form goes, so its destruction is not recorded and the global pointer
        // does not outlive Spy, a member of this fixture.
        AccessibleListener = nullptr;
        delete Form;
    }
    // At is in the control's client coordinates, while the screen's pointer wants screen
    // coordinates. The messages are processed before returning, so the caller can check the
    // outcome at once.
    void Click(TControl* Control, TPoint At) {
        const TPoint P = Control->ClientToScreen(At);
        Screen->MovePointer(P.X, P.Y);
        Screen->Press();
        Screen->Release();
        Application->ProcessMessages();
    }
    // Accessible makes the description if there is none yet, so a test that wants none made must
    // not call this.
    TAccessible* Strip() { return Form->NimbTabs1->Accessible(); }

    THeadlessBackend* Screen = nullptr;
    TForm1* Form = nullptr;
    TSpyListener Spy;
};

// The state set as the letters of the states it holds, in a fixed order, for short rows.
std::string StateLetters(TAccStates S) {
    std::string Out;
    const std::pair<TAccState, char> Letters[] = {
        {asEnabled, 'e'}, {asVisible, 'v'},    {asShowing, 's'},  {asFocusable, 'f'},
        {asFocused, 'F'}, {asSelectable, 'l'}, {asSelected, 'L'}, {asCheckable, 'c'},
        {asChecked, 'C'}, {asEditable, 't'},   {asActive, 'a'},   {asDefunct, 'x'},
        {asBusy, 'b'}};
    for (auto [State, Letter] : Letters)
        if (S.Contains(State))
            Out += Letter;
    return Out;
}

} // namespace

TEST_F(Accessibility, TheDemoWindowDescribesItsControls) {
    TAccessible* App = ApplicationAccessible();
    // The form is the one window here; an open menu or a shown hint would add a child.
    ASSERT_EQ(App->ChildCount(), 1);
    TAccessible* Frame = App->Child(0);
    EXPECT_EQ(Frame->Role(), TAccRole::Frame);
    EXPECT_EQ(Frame->Name(), "TNimbTabs Example");
    EXPECT_EQ(Frame->Parent(), App);

    struct Row {
        TControl* Control;
        TAccRole Role;
        const char* Name;
    };
    // Several controls share a name, such as Label1, Edit1 and UpDown1, so the rows go by pointer.
    // The strip has no name until it is given one.
    const Row Rows[] = {
        {Form->NimbTabs1, TAccRole::PageTabList, ""},
        {Form->Panel1, TAccRole::Panel, "Tab1"},
        {Form->Label1, TAccRole::Label, "MaxTabWidth"},
        {Form->CheckBox1, TAccRole::CheckBox, "ShowCloseButtons"},
        {Form->Edit1, TAccRole::Text, "MaxTabWidth"},
        {Form->UpDown1, TAccRole::SpinButton, "MaxTabWidth"},
        {Form->ComboBox1, TAccRole::ComboBox, "Paint style"},
        {Form->Edit2, TAccRole::Text, "TabsOverlapping"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Control->Name());
        TAccessible* A = R.Control->Accessible();
        EXPECT_EQ(A->Role(), R.Role);
        EXPECT_EQ(A->Name(), R.Name);
        EXPECT_EQ(A->Parent(), Frame);
        EXPECT_GE(A->IndexInParent(), 0);
        // The index and the child must lead back to each other.
        EXPECT_EQ(Frame->Child(A->IndexInParent()), A);
        const TPoint O = R.Control->ClientOrigin();
        EXPECT_EQ(A->ScreenBounds(), Bounds(O.X, O.Y, R.Control->Width(), R.Control->Height()));
    }

    // The strip's tabs and its add button, the first tab selected.
    TAccessible* S = Strip();
    // Four tabs and the add button, which comes last, at index 4.
    ASSERT_EQ(S->ChildCount(), 5);
    for (int I = 0; I < 4; ++I) {
        TAccessible* Tab = S->Child(I);
        EXPECT_EQ(Tab->Role(), TAccRole::PageTab);
        EXPECT_EQ(Tab->Name(), "NimbTab" + std::to_string(I + 1));
        EXPECT_EQ(Tab->IndexInParent(), I);
        // The first tab differs by L alone. No tab has F, as the strip does not hold the focus
        // here.
        EXPECT_EQ(StateLetters(Tab->States()), I == 0 ? "evslL" : "evsl");
        EXPECT_EQ(Tab->ActionName(0), "click");
        EXPECT_EQ(Tab->ChildCount(), 0); // close buttons are off in the demo
        TRect R = Form->NimbTabs1->TabRect(I);
        const TPoint O = Form->NimbTabs1->ClientOrigin();
        // TabRect answers in the strip's client coordinates, so the strip's origin on the screen
        // is added.
        EXPECT_EQ(Tab->ScreenBounds(),
                  (TRect{R.Left + O.X, R.Top + O.Y, R.Right + O.X, R.Bottom + O.Y}));
    }
    EXPECT_EQ(S->SelectedChild(), 0);
    EXPECT_EQ(S->Child(4)->Role(), TAccRole::PushButton);
    EXPECT_EQ(S->Child(4)->Name(), "New tab");

    // The others' states and values.
    EXPECT_EQ(StateLetters(Form->CheckBox3->Accessible()->States()), "evsfc" + std::string("C"));
    EXPECT_EQ(Form->Edit1->Accessible()->Text(), Form->Edit1->Text());
    TAccValue V;
    // V is read only after Value has answered true.
    ASSERT_TRUE(Form->UpDown1->Accessible()->Value(V));
    EXPECT_EQ(V.Current, Form->UpDown1->Position());
    EXPECT_EQ(V.Minimum, Form->UpDown1->Min());
    EXPECT_EQ(V.Maximum, Form->UpDown1->Max());
    TAccessible* Combo = Form->ComboBox1->Accessible();
    ASSERT_EQ(Combo->ChildCount(), int(Form->ComboBox1->Items().Strings.size()));
    EXPECT_EQ(Combo->SelectedChild(), Form->ComboBox1->ItemIndex());
    // The combo's children are its items, so the selected child carries the text that the combo
    // shows.
    EXPECT_EQ(Combo->Child(Combo->SelectedChild())->Name(), Form->ComboBox1->Text());
}

TEST_F(Accessibility, AClickOnATabReportsTheSelection) {
    TAccessible* S = Strip();
    // State changes are reported for tabs whose description exists, and asking for a child makes
    // it. Without this loop the click would report the list's selection and no tab's state.
    for (int I = 0; I < S->ChildCount(); ++I)
        S->Child(I); // a client has seen the tabs
    // Indexes count from 0, so this is NimbTab3; the click lands in the middle of it.
    TRect R = Form->NimbTabs1->TabRect(2);
    Click(Form->NimbTabs1, {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    ASSERT_EQ(Form->NimbTabs1->SelectedIndex(), 2);
    EXPECT_TRUE(Spy.Has("state NimbTab1 selected 0"));
    EXPECT_TRUE(Spy.Has("state NimbTab3 selected 1"));
    EXPECT_TRUE(Spy.Has("selection ")) << testing::PrintToString(Spy.Log);
    EXPECT_EQ(S->SelectedChild(), 2);

    // The action selects as the click does, and the caption shows in the panel.
    Spy.Log.clear();
    // The log was cleared first, so the lines of the click cannot satisfy the checks below.
    // Panel1's caption shows that the strip's change event ran as well.
    ASSERT_TRUE(S->Child(1)->DoAction(0));
    EXPECT_EQ(Form->NimbTabs1->SelectedIndex(), 1);
    EXPECT_EQ(Form->Panel1->Caption(), "Tab2");
    EXPECT_TRUE(Spy.Has("state NimbTab2 selected 1"));
}

// A busy tab says so in its states, and screen readers hear when it starts and stops; a tab no
// client has seen is not reported.
TEST_F(Accessibility, ABusyTabReportsItsStateAndItsChanges) {
    TAccessible* Tab = Strip()->Child(2);
    TTNimbItems* Items = Form->NimbTabs1->Tabs();
    Items->GetItem(2)->SetBusy(true);
    EXPECT_EQ(StateLetters(Tab->States()), "evslb");
    EXPECT_TRUE(Spy.Has("state NimbTab3 busy 1")) << testing::PrintToString(Spy.Log);
    Items->GetItem(2)->SetBusy(false);
    EXPECT_EQ(StateLetters(Tab->States()), "evsl");
    EXPECT_TRUE(Spy.Has("state NimbTab3 busy 0"));
    Spy.Log.clear();
    Items->GetItem(3)->SetBusy(true);
    EXPECT_TRUE(Spy.Log.empty()) << "a tab nobody asked about: " << testing::PrintToString(Spy.Log);
    EXPECT_EQ(StateLetters(Strip()->Child(3)->States()), "evslb") << "asked later, it is busy";
}

TEST_F(Accessibility, CloseButtonsComeWithTheCheckBoxAndCloseTheirTab) {
    TAccessible* S = Strip();
    // Makes the tabs' descriptions, so that the arrival of their close buttons is reported.
    for (int I = 0; I < S->ChildCount(); ++I)
        S->Child(I);
    // Five pixels in from the left at half height, which hits the box and ticks it.
    Click(Form->CheckBox1, {5, Form->CheckBox1->Height() / 2});
    ASSERT_TRUE(Form->NimbTabs1->ShowCloseButtons());
    for (int I = 0; I < 4; ++I) {
        const std::string Caption = "NimbTab" + std::to_string(I + 1);
        EXPECT_TRUE(Spy.Has("add " + Caption + " 0 Close " + Caption));
        ASSERT_EQ(S->Child(I)->ChildCount(), 1);
        EXPECT_EQ(S->Child(I)->Child(0)->Role(), TAccRole::PushButton);
    }
    // The selected tab draws its button; the others keep theirs for the action.
    EXPECT_TRUE(S->Child(0)->Child(0)->States().Contains(asShowing));
    // A button that is not drawn stays in the tree, and its action still closes the tab, as the
    // next step shows.
    EXPECT_FALSE(S->Child(2)->Child(0)->States().Contains(asShowing));

    Spy.Log.clear();
    ASSERT_TRUE(S->Child(2)->Child(0)->DoAction(0));
    EXPECT_EQ(Form->NimbTabs1->Tabs()->Count(), 3);
    // The first of the two spaces in a row ends the empty name of the strip; index 2 is the place
    // the tab had.
    EXPECT_TRUE(Spy.Has("remove  2 ")); // the child has gone: it has no name any more
    // Three tabs and the add button; NimbTab4 has moved from index 3 to 2.
    EXPECT_EQ(S->ChildCount(), 4);
    EXPECT_EQ(S->Child(2)->Name(), "NimbTab4");

    // A caption change names the tab and its close button again.
    Spy.Log.clear();
    // The button's name is made from the caption, so one change gives two reports.
    Form->NimbTabs1->Tabs()->GetItem(0)->SetCaption("Documents");
    EXPECT_TRUE(Spy.Has("name Documents"));
    EXPECT_TRUE(Spy.Has("name Close Documents"));

    // Unticked, the buttons leave every tab a client has seen.
    Spy.Log.clear();
    // The same click unticks the box. The tab lives on here, so its button still has its name when
    // the removal is reported.
    Click(Form->CheckBox1, {5, Form->CheckBox1->Height() / 2});
    EXPECT_TRUE(Spy.Has("remove Documents 0 Close Documents"));
    EXPECT_EQ(S->Child(0)->ChildCount(), 0);
}

TEST_F(Accessibility, TheAddButtonAsksTheVeto) {
    TAccessible* S = Strip();
    // The last child is the add button. The pointer is kept to check below that the same
    // description moves from index 4 to 8 as tabs come in before it.
    TAccessible* Add = S->Child(S->ChildCount() - 1);
    // The demo refuses a ninth tab.
    for (int I = 0; I < 6; ++I)
        Add->DoAction(0);
    EXPECT_EQ(Form->NimbTabs1->Tabs()->Count(), 8);
    EXPECT_TRUE(Spy.Has("add  4 NimbTab 5"));
    EXPECT_EQ(S->ChildCount(), 9);
    EXPECT_EQ(S->Child(8), Add);
    // A new tab is selected as it comes in, so the eighth, at index 7, ends up selected.
    EXPECT_EQ(S->SelectedChild(), 7);
}

TEST_F(Accessibility, TabMovesTheFocusAndTheStripHandsItToItsSelectedTab) {
    // The focus starts on another control, so that moving it gives a report of the loss as well as
    // of the gain.
    Form->SetActiveControl(Form->CheckBox1);
    Spy.Log.clear();
    // Shift+Tab from the first check box reaches the strip, which holds the tabs.
    Form->SetActiveControl(Form->NimbTabs1);
    EXPECT_TRUE(Spy.Has("state ShowCloseButtons focused 0"));
    // The strip passes the focus on to its selected tab, so the reports and AccFocused name the
    // tab and not the strip.
    EXPECT_TRUE(Spy.Has("state NimbTab1 focused 1"));
    EXPECT_TRUE(Spy.Has("focus NimbTab1"));
    EXPECT_EQ(AccFocused(), Strip()->Child(0));
    EXPECT_TRUE(Strip()->Child(0)->States().Contains(asFocused));

    // Right arrow: the selection and the focus move together.
    Spy.Log.clear();
    // The key goes through the screen and the message loop, and so reaches the strip as a user's
    // key would.
    Screen->PressKey(VK_RIGHT);
    Application->ProcessMessages();
    EXPECT_TRUE(Spy.Has("state NimbTab1 focused 0"));
    EXPECT_TRUE(Spy.Has("state NimbTab2 focused 1"));

    // Tab moves on to the next control.
    Spy.Log.clear();
    Screen->PressKey(VK_TAB);
    Application->ProcessMessages();
    // Which control comes next is left open; its name is read from the form for the last check.
    ASSERT_NE(Form->ActiveControl(), Form->NimbTabs1);
    EXPECT_TRUE(Spy.Has("state NimbTab2 focused 0"));
    EXPECT_TRUE(Spy.Has("focus " + Form->ActiveControl()->Accessible()->Name()));
}

TEST_F(Accessibility, StandardControlsReportTheirChangesAndActions) {
    struct Row {
        const char* Name;
        std::function<void(TForm1*)> Change;
        const char* Expected;
    };
    // The rows run in turn on one form and their effects add up, which the checks after the loop
    // rely on.
    const Row Rows[] = {
        {"check box", [](TForm1* F) { F->CheckBox2->Accessible()->DoAction(0); },
         "state TextShadow checked 0"},
        {"edit", [](TForm1* F) { F->Edit1->SetText("99"); }, "text MaxTabWidth"},
        {"up-down", [](TForm1* F) { F->UpDown2->Accessible()->DoAction(0); },
         "value TabsOverlapping"},
        {"combo", [](TForm1* F) { F->ComboBox1->Accessible()->SelectChild(1); },
         "selection Paint style"},
        {"caption", [](TForm1* F) { F->SetCaption("Tabs"); }, "name Tabs"},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        // Asks for the descriptions first, since a control without one reports nothing. The casts
        // give the list a single element type, which the loop needs.
        for (TControl* C : {(TControl*)Form, (TControl*)Form->CheckBox2, (TControl*)Form->Edit1,
                            (TControl*)Form->UpDown2, (TControl*)Form->ComboBox1})
            C->Accessible();
        Spy.Log.clear();
        R.Change(Form);
        EXPECT_TRUE(Spy.Has(R.Expected)) << testing::PrintToString(Spy.Log);
    }
    EXPECT_FALSE(Form->NimbTabs1->TextShadow()); // the demo starts with it on
    EXPECT_EQ(Form->ComboBox1->ItemIndex(), 1);
    EXPECT_EQ(int(Form->NimbTabs1->PaintStyle()), 1); // the combo's OnChange ran
}

TEST_F(Accessibility, StripNameAndLabelsName) {
    EXPECT_EQ(Strip()->Name(), "");
    Form->Label3->SetFocusControl(Form->NimbTabs1);
    // Without a name of its own, the strip takes the caption of the label whose focus control it
    // is. A name set on the strip itself wins over that, as the next check shows.
    EXPECT_EQ(Strip()->Name(), "TabsOverlapping");
    Form->NimbTabs1->SetAccessibleName("Documents");
    EXPECT_EQ(Strip()->Name(), "Documents");
    EXPECT_TRUE(Spy.Has("name Documents"));
    // A destroyed focus control is forgotten by its label.
    delete Form->Edit2;
    Form->Edit2 = nullptr;
    EXPECT_EQ(Form->Label3->FocusControl(), Form->NimbTabs1);
    // Now the linked control itself goes, and the label must let go of it.
    delete Form->NimbTabs1;
    Form->NimbTabs1 = nullptr;
    EXPECT_EQ(Form->Label3->FocusControl(), nullptr);
}

TEST_F(Accessibility, AGoneControlIsReportedAndItsDescriptionForgotten) {
    TAccessible* Frame = Form->Accessible();
    // Both descriptions must exist for the removal to be reported. The index and the count are
    // read before the delete, as Box may not be used after it.
    TAccessible* Box = Form->CheckBox4->Accessible();
    const int Index = Box->IndexInParent();
    const int Count = Frame->ChildCount();
    Spy.Log.clear();
    delete Form->CheckBox4;
    Form->CheckBox4 = nullptr;
    // The trailing space is the child's empty name: it has none left by the time of this report.
    EXPECT_TRUE(Spy.Has("remove TNimbTabs Example " + std::to_string(Index) + " "));
    EXPECT_TRUE(Spy.Has("destroyed"));
    EXPECT_EQ(Frame->ChildCount(), Count - 1);
}

TEST_F(Accessibility, NothingIsMadeWhileNobodyListens) {
    // The steps below would report if somebody listened. They go through the controls and not
    // through Strip(), which would itself make a description.
    AccessibleListener = nullptr;
    TRect R = Form->NimbTabs1->TabRect(1);
    Click(Form->NimbTabs1, {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    Click(Form->CheckBox1, {5, Form->CheckBox1->Height() / 2});
    Form->SetActiveControl(Form->NimbTabs1);
    Form->NimbTabs1->AddTab();
    // AccessibleIfMade answers what exists without making it, so asking does not spoil the result.
    EXPECT_EQ(Form->NimbTabs1->AccessibleIfMade(), nullptr);
    EXPECT_EQ(Form->CheckBox1->AccessibleIfMade(), nullptr);
    EXPECT_EQ(Form->AccessibleIfMade(), nullptr);
}

TEST(AccessibilityStrip, ThousandTabsMakeDescriptionsOnlyWhenAsked) {
    // A strip without owner, parent or screen; it has no add button, so the children are just the
    // tabs.
    TNimbTabs Strip(nullptr);
    for (int I = 0; I < 1000; ++I)
        Strip.Tabs()->Add();
    TSpyListener Spy;
    AccessibleListener = &Spy;
    TAccessible* S = Strip.Accessible();
    EXPECT_EQ(S->ChildCount(), 1000);
    // Selections among tabs nobody asked about only tell the list.
    for (int I = 0; I < 1000; I += 7)
        Strip.SetSelectedIndex(I);
    // The indexes run 0, 7, 14 up to 994, which makes 994 / 7 + 1 = 143 selections. The one at 0
    // counts too, as the first tab was not selected before. The size of the log then shows that no
    // other line was written.
    EXPECT_EQ(std::count(Spy.Log.begin(), Spy.Log.end(), "selection "), 143);
    EXPECT_EQ(Spy.Log.size(), 143u);
    TAccessible* Tab = S->Child(999);
    EXPECT_EQ(Tab->Name(), "NimbTab 1000");
    EXPECT_EQ(S->Child(999), Tab); // the same description on every question
    // The selection moves from 994 to 999, and this tab has a description now, so its state is
    // reported along with the list's selection.
    Strip.SetSelectedIndex(999);
    EXPECT_TRUE(Spy.Has("state NimbTab 1000 selected 1"));
    // Spy is declared after Strip and so destroyed before it; with the pointer still set, the
    // strip's end could report to a listener that is gone. No TearDown clears it here.
    AccessibleListener = nullptr;
}

// An open menu and a shown hint are windows of the program, beside its forms.
TEST_F(Accessibility, MenusAndHintsAreWindowsOfTheProgram) {
    TAccessible* App = ApplicationAccessible();
    ASSERT_EQ(App->ChildCount(), 1);
    std::string Clicked;
    auto* Menu = new TPopupMenu(Form);
    Menu->Add("Close tab", [&](TObject*) { Clicked = "Close tab"; });
    // A lone dash makes a separator, which counts as a child, so "New tab" sits at index 2.
    Menu->Add("-");
    Menu->Add("New tab", [&](TObject*) { Clicked = "New tab"; });
    Menu->SetPopupComponent(Form->NimbTabs1);
    // Takes screen coordinates and returns while the menu is still open, so its items can be
    // looked at.
    Menu->Popup(Form->ClientOrigin().X + 20, Form->ClientOrigin().Y + 20);
    ASSERT_TRUE(Menu->Showing());
    // The program's own object is the parent here, and the menu, which has no name, follows the
    // form at index 1.
    EXPECT_TRUE(Spy.Has("add nimbtabs_tests 1 "));
    ASSERT_EQ(App->ChildCount(), 2);
    TAccessible* List = App->Child(1);
    EXPECT_EQ(List->Role(), TAccRole::PopupMenu);
    ASSERT_EQ(List->ChildCount(), 3);
    EXPECT_EQ(List->Child(0)->Role(), TAccRole::MenuItem);
    EXPECT_EQ(List->Child(0)->Name(), "Close tab");
    EXPECT_EQ(List->Child(1)->Role(), TAccRole::Separator);
    EXPECT_EQ(List->Child(2)->IndexInParent(), 2);
    EXPECT_EQ(List->Child(2)->ActionName(0), "click");
    // The item's action runs it as a click does; the menu closes and is reported gone.
    Spy.Log.clear();
    ASSERT_TRUE(List->Child(2)->DoAction(0));
    EXPECT_EQ(Clicked, "New tab");
    EXPECT_FALSE(Menu->Showing());
    EXPECT_TRUE(Spy.Has("remove nimbtabs_tests 1 "));
    EXPECT_TRUE(Spy.Has("destroyed"));
    EXPECT_EQ(App->ChildCount(), 1);

    // A hint window is a tool tip named by its text.
    Form->CheckBox1->SetHint("Shows a close button on the tabs");
    Form->SetShowHint(true);
    uint64_t Now = 0;
    // The hints go by this clock, so the test moves Now on by hand and does not wait. The first
    // round of messages brings the pointer over the box; after the pause is added, the second
    // shows the hint.
    Application->SetClock([&] { return Now; });
    const TPoint P = Form->CheckBox1->ClientToScreen({5, 5});
    Screen->MovePointer(P.X, P.Y);
    Application->ProcessMessages();
    Now += Application->HintPause();
    Application->ProcessMessages();
    ASSERT_NE(Application->HintWindow(), nullptr);
    ASSERT_EQ(App->ChildCount(), 2);
    EXPECT_EQ(App->Child(1)->Role(), TAccRole::ToolTip);
    EXPECT_EQ(App->Child(1)->Name(), "Shows a close button on the tabs");
    EXPECT_EQ(Form->CheckBox1->Accessible()->Description(), "Shows a close button on the tabs");
    Application->CancelHint();
    EXPECT_EQ(App->ChildCount(), 1);
    // The clock's function refers to the local Now, and Application outlives this test, so it is
    // taken out again.
    Application->SetClock(nullptr);
}

// A pinned tab has no close button for the pointer or the keys, so none for screen readers:
// pinning takes a seen tab's button away and unpinning gives it back.
TEST_F(Accessibility, APinnedTabOffersNoCloseButton) {
    TNimbTabs* Tabs = Form->NimbTabs1;
    Tabs->SetShowCloseButtons(true);
    TAccessible* S = Strip();
    for (int I = 0; I < S->ChildCount(); ++I)
        S->Child(I)->Child(0);
    Spy.Log.clear();
    Tabs->Tabs()->GetItem(1)->SetPinned(true); // it moves first
    EXPECT_TRUE(Spy.Has("remove NimbTab2 0 Close NimbTab2")) << testing::PrintToString(Spy.Log);
    ASSERT_EQ(S->Child(0)->Name(), "NimbTab2");
    EXPECT_EQ(S->Child(0)->ChildCount(), 0);
    EXPECT_EQ(S->Child(0)->Child(0), nullptr);
    EXPECT_EQ(S->Child(1)->ChildCount(), 1) << "the others keep theirs";

    Spy.Log.clear();
    Tabs->Tabs()->GetItem(0)->SetPinned(false);
    EXPECT_TRUE(Spy.Has("add NimbTab2 0 Close NimbTab2")) << testing::PrintToString(Spy.Log);
    ASSERT_EQ(S->Child(0)->ChildCount(), 1);

    // A tab pinned while close buttons are off gets none when they come on; the others' buttons
    // close their tabs.
    Tabs->SetShowCloseButtons(false);
    Tabs->Tabs()->GetItem(2)->SetPinned(true);
    Tabs->SetShowCloseButtons(true);
    EXPECT_EQ(S->Child(0)->Name(), "NimbTab3");
    EXPECT_EQ(S->Child(0)->ChildCount(), 0);
    TAccessible* Close = S->Child(1)->Child(0);
    ASSERT_NE(Close, nullptr);
    EXPECT_EQ(Close->Name(), "Close NimbTab2");
    ASSERT_TRUE(Close->DoAction(0));
    EXPECT_EQ(Tabs->Tabs()->Count(), 3);
    EXPECT_EQ(S->Child(0)->Name(), "NimbTab3") << "the pinned tab stays";
}

// Each tab tells its place among the tabs alone: the add button that follows them in the list
// is not counted.
TEST_F(Accessibility, TabsTellTheirPlaceAmongTheTabs) {
    TAccessible* S = Strip();
    ASSERT_EQ(S->ChildCount(), 5) << "four tabs and the add button";
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(S->Child(I)->Attributes(),
                  (TAccAttributes{{"posinset", std::to_string(I + 1)}, {"setsize", "4"}}))
            << I;
    EXPECT_EQ(S->Child(4)->Attributes(), TAccAttributes{}) << "the add button is no tab";
    S->Child(4)->DoAction(0);
    EXPECT_EQ(S->Child(4)->Attributes(), (TAccAttributes{{"posinset", "5"}, {"setsize", "5"}}));
    EXPECT_EQ(S->Child(0)->Attributes()[1], (TAccAttribute{"setsize", "5"}));
}

// What the eye reads off a tab beyond its caption (the pin, the unsaved-changes dot, the
// group's band) a listener hears in its description and a client reads in its attributes; a
// change is reported as a new description.
TEST_F(Accessibility, ATabsStatesAreInItsDescriptionAndAttributes) {
    struct Row {
        const char* Name;
        std::function<void(TTNimbItem*)> Change;
        const char* Description;
        TAccAttributes Extra;
    };
    const Row Rows[] = {
        {"pinned", [](TTNimbItem* T) { T->SetPinned(true); }, "Pinned", {{"pinned", "true"}}},
        {"modified",
         [](TTNimbItem* T) { T->SetModified(true); },
         "Unsaved changes",
         {{"modified", "true"}}},
        {"named group",
         [](TTNimbItem* T) { T->SetGroup("Work"); },
         "Group Work",
         {{"group", "Work"}}},
        {"band only", [](TTNimbItem* T) { T->SetColor(clBlue); }, "In a group", {}},
        {"group and band",
         [](TTNimbItem* T) {
             T->SetColor(clBlue);
             T->SetGroup("Work");
         },
         "Group Work",
         {{"group", "Work"}}},
        {"hint and all",
         [](TTNimbItem* T) {
             T->SetHint("Notes");
             T->SetModified(true);
             T->SetGroup("Work");
             T->SetPinned(true);
         },
         "Notes, Pinned, Unsaved changes, Group Work",
         {{"pinned", "true"}, {"modified", "true"}, {"group", "Work"}}},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        delete Form;
        Form = new TForm1(Application);
        Form->Show();
        TTNimbItem* Item = Form->NimbTabs1->Tabs()->GetItem(0);
        TAccessible* Tab = Strip()->Child(0);
        EXPECT_EQ(Tab->Description(), "");
        Spy.Log.clear();
        R.Change(Item);
        EXPECT_EQ(Tab->Description(), R.Description);
        TAccAttributes Want{{"posinset", "1"}, {"setsize", "4"}};
        Want.insert(Want.end(), R.Extra.begin(), R.Extra.end());
        EXPECT_EQ(Tab->Attributes(), Want);
        EXPECT_TRUE(Spy.Has("description NimbTab1")) << testing::PrintToString(Spy.Log);
    }
}

// The strip is heard by its own name, else by its label, else as "Tabs"; what a program set
// stays its name.
TEST_F(Accessibility, TheStripIsHeardAsTabsWhenNothingNamesIt) {
    EXPECT_EQ(Strip()->SpokenName(), "Tabs");
    Form->Label3->SetFocusControl(Form->NimbTabs1);
    EXPECT_EQ(Strip()->SpokenName(), "TabsOverlapping");
    Form->NimbTabs1->SetAccessibleName("Documents");
    EXPECT_EQ(Strip()->SpokenName(), "Documents");
    EXPECT_EQ(Strip()->Child(0)->SpokenName(), "NimbTab1") << "a tab is its caption";
    EXPECT_EQ(Form->Panel1->Accessible()->SpokenName(), "Tab1");
}

// A part with no place on the screen (the close button of a tab scrolled out of the run, a
// closed combo box's items) is not showing and reports an empty place inside its window, never
// one left of or above it.
TEST_F(Accessibility, PartsWithNoPlaceAreNotShowingAndStayInTheirWindow) {
    TNimbTabs* Tabs = Form->NimbTabs1;
    Tabs->SetPaintStyle(psScroll);
    for (int I = 0; I < 4; ++I)
        Tabs->AddTab();
    Tabs->SetShowCloseButtons(true);
    Tabs->SetHideCloseButton(false);
    Tabs->SetFirstTab(3);
    ASSERT_TRUE(Tabs->TabRect(0).IsEmpty());
    const TRect Window = Form->Accessible()->ScreenBounds();
    auto Inside = [&](const TRect& R) {
        return R.Left >= Window.Left && R.Top >= Window.Top && R.Left <= Window.Right &&
               R.Top <= Window.Bottom;
    };
    struct Row {
        const char* Name;
        TAccessible* Part;
        bool Showing;
    };
    TAccessible* Combo = Form->ComboBox1->Accessible();
    const Row Closed[] = {
        {"close button of a scrolled-out tab", Strip()->Child(0)->Child(0), false},
        {"close button of a tab in the run", Strip()->Child(3)->Child(0), true},
        {"item of a closed combo box", Combo->Child(0), false},
    };
    for (const Row& R : Closed) {
        SCOPED_TRACE(R.Name);
        const TRect B = R.Part->ScreenBounds();
        EXPECT_EQ(R.Part->States().Contains(asShowing), R.Showing);
        EXPECT_EQ(B.IsEmpty(), !R.Showing) << B.Left << "," << B.Top;
        EXPECT_TRUE(Inside(B)) << B.Left << "," << B.Top;
    }
    EXPECT_FALSE(Combo->Child(0)->States().Contains(asVisible)) << "hidden with its list";
    Form->ComboBox1->SetDroppedDown(true);
    ASSERT_TRUE(Form->ComboBox1->DroppedDown());
    EXPECT_TRUE(Combo->Child(0)->States().Contains(asShowing));
    EXPECT_TRUE(Combo->Child(0)->States().Contains(asVisible));
    EXPECT_FALSE(Combo->Child(0)->ScreenBounds().IsEmpty());
    Form->ComboBox1->SetDroppedDown(false);
}

TEST_F(Accessibility, EachPartThatIsClickedOffersClickAndNoOtherAction) {
    TNimbTabs* Tabs = Form->NimbTabs1;
    Tabs->SetShowCloseButtons(true);
    Tabs->SetShowTabList(true);
    TAccessible* S = Strip();
    ASSERT_EQ(S->ChildCount(), 6);
    struct Row {
        const char* Name;
        TAccessible* Part;
    };
    const Row Rows[] = {
        {"tab", S->Child(1)},
        {"close button", S->Child(1)->Child(0)},
        {"add button", S->Child(4)},
        {"tab-list button", S->Child(5)},
        {"combo box item", Form->ComboBox1->Accessible()->Child(1)},
    };
    const int Combo = Form->ComboBox1->ItemIndex();
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        ASSERT_NE(R.Part, nullptr);
        EXPECT_EQ(R.Part->ActionCount(), 1);
        EXPECT_EQ(R.Part->ActionName(0), "click");
        for (int Index : {-1, 1}) {
            EXPECT_EQ(R.Part->ActionName(Index), "");
            EXPECT_FALSE(R.Part->DoAction(Index));
        }
        EXPECT_EQ(Tabs->Tabs()->Count(), 4);
        EXPECT_EQ(Tabs->SelectedIndex(), 0);
        EXPECT_FALSE(Tabs->TabListMenu() && Tabs->TabListMenu()->Showing());
        EXPECT_EQ(Form->ComboBox1->ItemIndex(), Combo);
    }
}
