// Presses and releases over the client area, the selection, adding and deleting tabs, and
// the order and arguments of the three events.
#include "DemoStrip.h"
#include "Spy.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace nimb;

namespace {

using Log = std::vector<std::string>;
using Ints = std::vector<int>;

// The strip acts on what its last hit test made hot, so the pointer moves by WM_NCHITTEST and not
// WM_MOUSEMOVE. That message carries screen coordinates; the strip sits at the screen origin, so
// client numbers serve for both.
void MoveTo(TNimbTabs& S, int X, int Y) {
    S.Perform(WM_NCHITTEST, 0, MakeLParam(X, Y));
}
// The hit test has to come before the button message: a press works on the hot tab or button, and
// with nothing hot it does nothing. Msg lets the same steps send other buttons or a double click.
void Press(TNimbTabs& S, int X, int Y, UINT Msg = WM_LBUTTONDOWN) {
    MoveTo(S, X, Y);
    S.Perform(Msg, MK_LBUTTON, MakeLParam(X, Y));
}
// Hit-tests again because the release may come at another place than the press. The key flags are
// 0, as the button is no longer down.
void Release(TNimbTabs& S, int X, int Y, UINT Msg = WM_LBUTTONUP) {
    MoveTo(S, X, Y);
    S.Perform(Msg, 0, MakeLParam(X, Y));
}

// Reads the tab collection itself, not the layout, so the order is right even when the layout has
// not been run since a change.
std::vector<std::string> Captions(const TNimbTabs& S) {
    std::vector<std::string> C;
    for (int I = 0; I < S.Tabs()->Count(); ++I)
        C.push_back(S.Tabs()->GetItem(I)->Caption());
    return C;
}

} // namespace

// One deletion and its outcome. The two numbers count differently: Selected is 1-based with 0 for
// none, Delete is 0-based, so 2 and 1 mean the same tab.
struct DeleteRow {
    const char* Name;
    int Selected, Delete;
    // The whole log in firing order. The brackets hold the strip's state at the moment of the
    // event, not after the deletion.
    Log Events;
    std::vector<std::string> After;
    int SelectedAfter;
};

// Failures and test listings name the row rather than dump its bytes.
void PrintTo(const DeleteRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

// The parameterised cases are registered as FourTabs/DeleteTab, which leaves the plain name
// DeleteTab free for the TEST cases below.
class DeleteTab : public testing::TestWithParam<DeleteRow> {};

TEST_P(DeleteTab, EventsSelectionAndTabs) {
    const DeleteRow& R = GetParam();
    auto S = MakeDemoStrip();
    // Selected before the spy is attached; otherwise this call's own TabChange would head the log.
    S->SetSelectedTab(R.Selected);
    TEventSpy Spy;
    Spy.Attach(*S);
    S->DeleteTab(R.Delete);
    EXPECT_EQ(Spy.Log, R.Events);
    EXPECT_EQ(Captions(*S), R.After);
    EXPECT_EQ(S->SelectedTab(), R.SelectedAfter);
}

// The rows fix one rule: TabChange fires only if the deleted tab is at or before the selected one,
// and the new number is the old one capped at the remaining count. Selected 4 with three tabs left
// gives 3; selected 3 stays 3, which after deleting the first tab is NimbTab4. Both events still
// say "of 4", so the tab leaves the collection after they have fired.
INSTANTIATE_TEST_SUITE_P(FourTabs, DeleteTab,
                         testing::Values(DeleteRow{"SelectedMiddle",
                                                   2,
                                                   1,
                                                   {"DeleteTab 2 [selected 2 of 4, first 0 end 4]",
                                                    "TabChange [selected 2 of 4, first 0 end 4]"},
                                                   {"NimbTab1", "NimbTab3", "NimbTab4"},
                                                   2},
                                         DeleteRow{"SelectedLast",
                                                   4,
                                                   3,
                                                   {"DeleteTab 4 [selected 4 of 4, first 0 end 4]",
                                                    "TabChange [selected 3 of 4, first 0 end 4]"},
                                                   {"NimbTab1", "NimbTab2", "NimbTab3"},
                                                   3},
                                         DeleteRow{"BeforeTheSelected",
                                                   3,
                                                   0,
                                                   {"DeleteTab 1 [selected 3 of 4, first 0 end 4]",
                                                    "TabChange [selected 3 of 4, first 0 end 4]"},
                                                   {"NimbTab2", "NimbTab3", "NimbTab4"},
                                                   3},
                                         DeleteRow{"BeforeTheSelectedLast",
                                                   4,
                                                   1,
                                                   {"DeleteTab 2 [selected 4 of 4, first 0 end 4]",
                                                    "TabChange [selected 3 of 4, first 0 end 4]"},
                                                   {"NimbTab1", "NimbTab3", "NimbTab4"},
                                                   3},
                                         DeleteRow{"AfterTheSelected",
                                                   2,
                                                   3,
                                                   {"DeleteTab 4 [selected 2 of 4, first 0 end 4]"},
                                                   {"NimbTab1", "NimbTab2", "NimbTab3"},
                                                   2},
                                         DeleteRow{"NothingSelected",
                                                   0,
                                                   2,
                                                   {"DeleteTab 3 [selected 0 of 4, first 0 end 4]"},
                                                   {"NimbTab1", "NimbTab2", "NimbTab4"},
                                                   0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Deleting index 1 three times removes the tabs after the selected first one, so the selection
// stays 1. The last deletion then caps it at the zero tabs that remain, and 0 means none.
TEST(DeleteTab, OnlyTabSelectedLeavesNoSelection) {
    auto S = MakeDemoStrip();
    for (int I = 0; I < 3; ++I)
        S->DeleteTab(1);
    TEventSpy Spy;
    Spy.Attach(*S);
    S->DeleteTab(0);
    EXPECT_EQ(Spy.Log, (Log{"DeleteTab 1 [selected 1 of 1, first 0 end 1]",
                            "TabChange [selected 0 of 1, first 0 end 1]"}));
    EXPECT_EQ(S->Tabs()->Count(), 0);
}

TEST(DeleteTab, HostChangingTheSelectionInsideTheEvent) {
    auto S = MakeDemoStrip();
    S->SetSelectedTab(2);
    TEventSpy Spy;
    Spy.Attach(*S);
    // Replaces the spy's own handler, so the log holds no DeleteTab entry. Index 2 is the third
    // tab, after the selected second one; without the host's change no TabChange would be due.
    S->OnDeleteTab = [&](TObject*, int) { S->SetSelectedTab(4); };
    S->DeleteTab(2);
    // The host's own change fires at once; then the precomputed number is stored, and the
    // deletion at or before the host's selection fires again.
    EXPECT_EQ(Spy.Log, (Log{"TabChange [selected 4 of 4, first 0 end 4]",
                            "TabChange [selected 2 of 4, first 0 end 4]"}));
    EXPECT_EQ(S->SelectedTab(), 2);
}

TEST(DeleteTab, NoSuchTabFailsBeforeAnythingChanges) {
    auto S = MakeDemoStrip();
    S->SetSelectedTab(4);
    TEventSpy Spy;
    Spy.Attach(*S);
    // With four tabs, 4 is the first index past the end and also the selected tab's 1-based
    // number, so mixing up the two ways of counting would show here.
    for (int Bad : {4, -1, 100}) {
        EXPECT_THROW(S->DeleteTab(Bad), EListError) << Bad;
    }
    EXPECT_TRUE(Spy.Log.empty());
    EXPECT_EQ(S->SelectedTab(), 4);
    EXPECT_EQ(S->Tabs()->Count(), 4);
}

TEST(DeleteTab, ClearsTheHotTabItDeletes) {
    auto S = MakeDemoStrip();
    MoveTo(*S, 300, 10);
    EXPECT_EQ(S->State().FHotTab, 2);
    // Drops the repaint that the hover asked for, so the count below comes from the deletion
    // alone.
    S->Invalidations = 0;
    S->DeleteTab(2);
    EXPECT_EQ(S->State().FHotTab, -1);
    EXPECT_GE(S->Invalidations, 1);
    // Three tabs still fit at full width, so the others do not change size.
    EXPECT_EQ(S->TabWidth(0), 120);
}

TEST(Actions, PressOnATabSelectsItAndTheReleaseDoesNothing) {
    for (UINT Button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        auto S = MakeDemoStrip();
        TEventSpy Spy;
        Spy.Attach(*S);
        Press(*S, 200, 10, Button);
        EXPECT_EQ(Spy.Log, (Log{"TabChange [selected 2 of 4, first 0 end 4]"})) << Button;
        // The selected tab is never hot, so selecting the tab under the pointer clears its hot
        // state.
        EXPECT_EQ(S->State().FHotTab, -1);
        EXPECT_EQ(S->Invalidations, 2); // hot, then selected
        // In the Windows message numbers each button's up message directly follows its down
        // message.
        Release(*S, 200, 10, Button + 1);
        EXPECT_EQ(Spy.Log.size(), 1u);
    }
}

TEST(Actions, DoubleClickSelectsOnTheFirstPressOnly) {
    auto S = MakeDemoStrip();
    TEventSpy Spy;
    Spy.Attach(*S);
    Press(*S, 300, 10);
    Release(*S, 300, 10);
    // Windows sends this in place of the second down message. By now the tab is selected and so
    // not hot, and the press finds nothing to act on.
    Press(*S, 300, 10, WM_LBUTTONDBLCLK);
    Release(*S, 300, 10);
    EXPECT_EQ(Spy.Log.size(), 1u);
    EXPECT_EQ(S->SelectedTab(), 3);
}

TEST(Actions, CloseButtonDeletesOnReleaseWithoutSelecting) {
    auto S = MakeDemoStrip();
    S->SetShowCloseButtons(true);
    TEventSpy Spy;
    Spy.Attach(*S);
    // Tabs stand 115 apart, so 230 is the left edge of tab 2 and 90 more reaches its close button.
    Press(*S, 230 + 90, 5);
    EXPECT_EQ(S->State().FPressedCloseButton, 2);
    EXPECT_EQ(S->State().FHotCloseButton, -1);
    EXPECT_TRUE(Spy.Log.empty()) << "the press does not select";
    // Released over another tab's close button: the pressed one goes.
    MoveTo(*S, 345 + 90, 5);
    Release(*S, 345 + 90, 5);
    EXPECT_EQ(Spy.Log, (Log{"DeleteTab 3 [selected 1 of 4, first 0 end 4]"}));
    EXPECT_EQ(Captions(*S), (std::vector<std::string>{"NimbTab1", "NimbTab2", "NimbTab4"}));
    EXPECT_EQ(S->State().FPressedCloseButton, -1);
}

TEST(Actions, CloseButtonWhoseTabWentWhileHeldDeletesNothing) {
    auto S = MakeDemoStrip();
    S->SetShowCloseButtons(true);
    Press(*S, 345 + 90, 5);
    // The press keeps a 0-based index, not the tab. Once one of four tabs is gone, index 3 names
    // no tab, and the release has to notice that.
    ASSERT_EQ(S->State().FPressedCloseButton, 3);
    // The host removes a tab behind the strip's back; the layout is not run again.
    S->Tabs()->Delete(0);
    TEventSpy Spy;
    Spy.Attach(*S);
    Release(*S, 230 + 90, 5); // over another close button, so the press is kept until here
    EXPECT_TRUE(Spy.Log.empty());
    EXPECT_EQ(Captions(*S), (std::vector<std::string>{"NimbTab2", "NimbTab3", "NimbTab4"}));
    EXPECT_EQ(S->State().FPressedCloseButton, -1);
}

TEST(Actions, AddButtonAsksAddsSelectsAndLaysOut) {
    auto S = MakeDemoStrip();
    TEventSpy Spy;
    Spy.Attach(*S);
    Press(*S, 470, 10);
    EXPECT_EQ(S->State().FAddButtonState, tsSelected);
    Release(*S, 470, 10);
    // The question is asked while there are four tabs. TabChange already counts five but still
    // shows end 4: the selection is announced before the layout takes in the new tab.
    EXPECT_EQ(Spy.Log, (Log{"CanAddTab 4 [selected 1 of 4, first 0 end 4]",
                            "TabChange [selected 5 of 5, first 0 end 4]"}));
    EXPECT_EQ(S->State().FAddButtonState, tsNormal);
    EXPECT_EQ(Captions(*S).back(), "NimbTab 5");
    // Five tabs of 120 would not fit. Neighbours overlap by 5, so a width of 99 gives steps of 94,
    // and 4 * 94 + 99 = 475.
    EXPECT_EQ(S->Widths(), (Ints{99, 99, 99, 99, 99}));
    EXPECT_EQ(S->State().FEndTab, 5);
}

TEST(Actions, RefusedAddChangesNothing) {
    auto S = MakeDemoStrip();
    TEventSpy Spy;
    Spy.Attach(*S);
    Spy.Veto = true;
    Press(*S, 470, 10);
    Release(*S, 470, 10);
    EXPECT_EQ(Spy.Log, (Log{"CanAddTab 4 [selected 1 of 4, first 0 end 4]"}));
    EXPECT_EQ(S->Tabs()->Count(), 4);
    EXPECT_EQ(S->SelectedTab(), 1);
    // The button is let go even when the answer is no.
    EXPECT_EQ(S->State().FAddButtonState, tsNormal);
}

TEST(Actions, AddInScrollBringsTheNewTabIntoView) {
    auto S = MakeDemoStrip();
    S->SetPaintStyle(psScroll);
    for (int I = 0; I < 4; ++I)
        S->AddTab();
    // Eight tabs, four of which fit: the run ends with the newest one.
    EXPECT_EQ(S->SelectedTab(), 8);
    // The run is half-open, tabs 4 to 7. Tab 7 is the fourth shown, so it stands at 3 * 115 = 345.
    EXPECT_EQ(S->State().FFirstTab, 4);
    EXPECT_EQ(S->State().FEndTab, 8);
    EXPECT_EQ(S->TabLeft(7), 345);
}

TEST(Actions, AddKeepsAFirstTabSetFarPastTheTabs) {
    auto S = MakeDemoStrip();
    S->SetPaintStyle(psScroll);
    S->SetMaxTabWidth(475); // one step fills the room exactly, so nothing pulls back
    // The largest value shows that adding a tab does no arithmetic on the first tab that would
    // overflow.
    S->SetFirstTab(INT32_MAX);
    ASSERT_EQ(S->State().FFirstTab, INT32_MAX);
    S->AddTab();
    EXPECT_EQ(S->SelectedTab(), 5);
    EXPECT_EQ(S->State().FFirstTab, INT32_MAX);
    EXPECT_EQ(S->State().FEndTab, 5);
}

TEST(Actions, PressWhereNothingIsHotDoesNothing) {
    auto S = MakeDemoStrip();
    TEventSpy Spy;
    Spy.Attach(*S);
    Press(*S, 60, 10);  // the selected tab
    Press(*S, 3, 10);   // left of the first tab's hit interval
    Press(*S, 488, 10); // empty strip area
    Release(*S, 488, 10);
    EXPECT_TRUE(Spy.Log.empty());
    // MoveTo jumps from point to point, so the pointer does not cross the add button on its way
    // and nothing turns hot.
    EXPECT_EQ(S->Invalidations, 0);
}

// The 0-based selection is the 1-based one less one, both ways, with -1 for none; a program
// that deletes the selected tab by its 0-based number deletes that tab, not its neighbour.
struct IndexRow {
    const char* Name;
    int Set;        // given to SetSelectedIndex
    int Tab, Index; // SelectedTab and SelectedIndex after it
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// IndexRow.
void PrintTo(const IndexRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class SelectedIndex : public testing::TestWithParam<IndexRow> {};

TEST_P(SelectedIndex, IsTheOneBasedSelectionLessOne) {
    const IndexRow& R = GetParam();
    auto S = MakeDemoStrip();
    TEventSpy Spy;
    Spy.Attach(*S);
    // The demo strip starts with tab 1 selected, so the row that sets index 0 also shows that
    // selecting the same tab again still fires the event.
    S->SetSelectedIndex(R.Set);
    EXPECT_EQ(S->SelectedTab(), R.Tab);
    EXPECT_EQ(S->SelectedIndex(), R.Index);
    // It selects through SetSelectedTab, so OnTabChange fires once as there.
    EXPECT_EQ(Spy.Log.size(), 1u);
}

// Out-of-range values are clamped, not refused. INT32_MAX is the case where adding one before
// clamping would overflow.
INSTANTIATE_TEST_SUITE_P(FourTabs, SelectedIndex,
                         testing::Values(IndexRow{"First", 0, 1, 0}, IndexRow{"Last", 3, 4, 3},
                                         IndexRow{"None", -1, 0, -1},
                                         IndexRow{"FarBelowIsNone", INT32_MIN, 0, -1},
                                         IndexRow{"PastTheEndIsTheLast", 4, 4, 3},
                                         IndexRow{"FarPastTheEndIsTheLast", INT32_MAX, 4, 3}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SelectedIndex, DeletingItDeletesTheSelectedTab) {
    auto S = MakeDemoStrip();
    S->SetSelectedTab(2);
    TEventSpy Spy;
    Spy.Attach(*S);
    // DeleteTab takes a 0-based index. Passing SelectedTab, which is 2 here, would delete
    // NimbTab3.
    S->DeleteTab(S->SelectedIndex());
    EXPECT_EQ(Captions(*S), (std::vector<std::string>{"NimbTab1", "NimbTab3", "NimbTab4"}));
    // OnDeleteTab keeps counting from 1.
    ASSERT_FALSE(Spy.Log.empty());
    // Searching back from position 0 matches only at the start of the text.
    EXPECT_EQ(Spy.Log[0].rfind("DeleteTab 2 ", 0), 0u) << Spy.Log[0];
}

// A tab's place as a program asks for it: the columns the layout gave it over the tab rows,
// the same columns a click finds it in, and nothing for a tab the run leaves out.
TEST(TabRect, IsWhereTheLayoutPutTheTabAndWhereAClickFindsIt) {
    auto S = MakeDemoStrip();
    for (int I = 0; I < S->Tabs()->Count(); ++I) {
        const TRect R = S->TabRect(I);
        EXPECT_EQ(R, Rect(S->TabLeft(I), 0, S->TabLeft(I) + S->TabWidth(I), S->State().FTabHeight))
            << I;
        // Neighbouring rectangles share 5 columns, 0 to 120 and 115 to 235, so the middle is
        // probed, where just one tab can answer.
        EXPECT_EQ(S->TabAt({R.Left + R.Width() / 2, R.Height() / 2}), I) << I;
    }
    // A bad index gives an empty rectangle here, where DeleteTab throws.
    for (int Bad : {-1, 4, INT32_MAX, INT32_MIN})
        EXPECT_TRUE(S->TabRect(Bad).IsEmpty()) << Bad;

    S->SetPaintStyle(psScroll);
    S->AddTabs(6);
    S->ChangingTabWidth();
    S->SetFirstTab(2);
    ASSERT_EQ(S->FirstTab(), 2);
    EXPECT_TRUE(S->TabRect(0).IsEmpty());
    EXPECT_TRUE(S->TabRect(1).IsEmpty());
    EXPECT_EQ(S->TabRect(2).Left, 0);
    // The end is exclusive, so this is the first tab left out on the right.
    EXPECT_TRUE(S->TabRect(S->State().FEndTab).IsEmpty());
}
