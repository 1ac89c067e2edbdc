// Tabs that leave their strip, on the headless screen: MoveTabTo with the selection rules of
// DeleteTab and AddTab, and the drag out driven as a user's mouse drives it, through the
// application's event path: into another strip of the same form or of another form, torn off
// over no strip, and cancelled.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "Showcase.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using TLog = std::vector<std::string>;
using Ints = std::vector<int>;

// The strips a step may name: A and A2 share a form, B and the refusing Refuse share another;
// Desk is the bare desktop.
enum EWhere { wA, wA2, wB, wRefuse, wDesk };

// One step of a pointer script, which Run plays. Only a Move reads Where, X and Y; the other kinds
// act wherever the pointer already is. For a strip, X and Y are its client coordinates, and for
// wDesk they are screen coordinates.
struct TStep {
    enum { Move, Press, Release, Escape, LoseFocus } Kind;
    EWhere Where = wA;
    int X = 0, Y = 10;
};

// Row 10 lies inside the tabs of a demo strip, so a move that names only a column stays on the tab
// row.
TStep At(EWhere W, int X, int Y = 10) {
    return {TStep::Move, W, X, Y};
}
const TStep Down{TStep::Press};
const TStep Up{TStep::Release};
const TStep Escape{TStep::Escape};
const TStep LoseFocus{TStep::LoseFocus};

// Pressing tab 0 of A in its middle and pulling it 40 rows below the strip: a drag out.
const std::vector<TStep> PullTab0{At(wA, 60), Down, At(wA, 60, 68)};

// Two forms side by side, each with demo strips (492 x 28: tabs at 0, 115, 230 and 345, 120
// wide, middles at 60, 175, 290 and 405; the first selected). A holds strips A (row 0) and A2
// (row 60); B holds strips B (row 0) and Refuse (row 60), which does not take tabs. A opens
// last and has the keyboard focus, on strip A.
class DragOut : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        FormB = MakeForm(600, Strips[wB], Strips[wRefuse]);
        FormA = MakeForm(0, Strips[wA], Strips[wA2]);
        // Refuse keeps its default setting, which IsOffByDefaultAndItsDistanceScalesWithTheStrip
        // reads.
        for (int W : {wA, wA2, wB})
            Strips[W]->SetAllowDragOut(true);
        Application->ProcessMessages();
        // The handlers go in only after the forms have opened and their messages have run, so
        // nothing raised by the setup reaches Log. The loop counts on wA to wRefuse being 0 to 3,
        // the indexes of Strips.
        for (int W = wA; W <= wRefuse; ++W)
            Watch(EWhere(W));
        // Items holds the tabs' addresses in their first order. Comparing All(wA) with it later
        // checks that the very same objects stand in the same places, not just equal captions.
        Items = All(wA);
        // The address serves only as a recognisable value to compare with; no test reads through
        // it.
        Items[0]->SetData(&Items);
        Items[0]->SetTag(42);
    }
    // A test that deletes a form itself must set the pointer to nullptr, which makes the delete
    // here do nothing.
    void TearDown() override {
        delete FormA;
        delete FormB;
    }

    // Top and Bottom are references to slots of Strips, so the call fills the array. Left is 600
    // for form B, past the 492 columns of A's client area, so the two do not cover each other.
    TForm* MakeForm(int Left, TProbeTabs*& Top, TProbeTabs*& Bottom) {
        auto* F = new TForm(Application);
        F->SetLeft(Left);
        F->SetClientSize(492, 120);
        Top = AddDemoStrip(F);
        Bottom = AddDemoStrip(F);
        Bottom->SetTop(60);
        F->Show();
        return F;
    }

    // Hooks every event the tests compare, each as one line of Log that starts with the strip's
    // name. The handlers copy S and Name, since both are locals that are gone when an event comes.
    void Watch(EWhere W) {
        static const char* const Names[] = {"A", "A2", "B", "Refuse"};
        TProbeTabs* S = Strips[W];
        const std::string Name = Names[W];
        S->OnTabChange = [=, this](TObject*) { Log.push_back(Name + " TabChange" + State(S)); };
        // None of the expected logs holds a DeleteTab line, so a move or a drop that reported
        // itself as a deletion would fail the comparison.
        S->OnDeleteTab = [=, this](TObject*, int I) {
            Log.push_back(Name + " DeleteTab " + std::to_string(I));
        };
        S->OnTabMoved = [=, this](TObject*, int From, int To) {
            Log.push_back(Name + " TabMoved " + std::to_string(From) + " " + std::to_string(To) +
                          State(S));
        };
        // Raised by the strip that receives the tab, with the strip it came from as Source. "A2
        // TabDropped from A 0 1" means that A's tab 0 landed at index 1 of A2.
        S->OnTabDropped = [=, this](TObject* Sender, TNimbTabs* Source, int From, int To) {
            EXPECT_EQ(Sender, S);
            Log.push_back(Name + " TabDropped from " + NameOf(Source) + " " + std::to_string(From) +
                          " " + std::to_string(To) + State(S));
        };
        S->OnTabTearOff = [=, this](TObject*, int I, TPoint P, bool& Accept) {
            // Accept arrives false, so a tear-off counts as refused unless the handler sets it.
            EXPECT_FALSE(Accept);
            std::ostringstream O;
            O << Name << " TearOff " << I << " at " << P.X << "," << P.Y << State(S);
            Log.push_back(O.str());
            // The line is logged before the test's own handler runs, so its state shows the strip
            // as it was before that handler moved any tab.
            if (TearOffHandler)
                TearOffHandler(S, I, P, Accept);
        };
    }
    std::string NameOf(TNimbTabs* S) const {
        static const char* const Names[] = {"A", "A2", "B", "Refuse"};
        for (int W = wA; W <= wRefuse; ++W)
            if (Strips[W] == S)
                return Names[W];
        // Reached for a strip outside the fixture, such as the one a test's tear-off handler
        // creates.
        return "?";
    }
    // SelectedTab counts from 1, unlike the tab indexes in the log lines: "[selected 1 of 3]" is
    // the tab at index 0.
    static std::string State(const TNimbTabs* S) {
        return " [selected " + std::to_string(S->SelectedTab()) + " of " +
               std::to_string(S->Tabs()->Count()) + "]";
    }

    // Plays the steps in order and returns the events of this call alone, since Log is cleared
    // first. The messages are processed after each step, so a step sees the full effect of the one
    // before. The pointer, the button and a drag in progress carry over to the next Run, and
    // several tests split one drag across calls that way.
    TLog Run(const std::vector<TStep>& Steps) {
        Log.clear();
        for (const TStep& S : Steps) {
            switch (S.Kind) {
            case TStep::Move: {
                // wDesk is 4, one past the end of Strips, so it has to be told apart before the
                // array is indexed. A strip's position is looked up when the step is played, not
                // when the script is written.
                const TPoint P = S.Where == wDesk ? TPoint{S.X, S.Y}
                                                  : Strips[S.Where]->ClientToScreen({S.X, S.Y});
                Screen->MovePointer(P.X, P.Y);
                break;
            }
            case TStep::Press:
                Screen->Press();
                break;
            case TStep::Release:
                Screen->Release();
                break;
            case TStep::Escape:
                Screen->PressKey(VK_ESCAPE);
                break;
            case TStep::LoseFocus:
                Screen->LoseFocus();
                break;
            }
            Application->ProcessMessages();
        }
        return Log;
    }
    std::vector<TTNimbItem*> All(EWhere W) const {
        std::vector<TTNimbItem*> V;
        for (int I = 0; I < Strips[W]->Tabs()->Count(); ++I)
            V.push_back(Strips[W]->Tabs()->GetItem(I));
        return V;
    }
    // Takes A by value and extends the copy, so a shared script such as PullTab0 stays as it is.
    static std::vector<TStep> Then(std::vector<TStep> A, const std::vector<TStep>& B) {
        A.insert(A.end(), B.begin(), B.end());
        return A;
    }

    THeadlessBackend* Screen = nullptr;
    TForm *FormA = nullptr, *FormB = nullptr;
    // Indexed by EWhere. An entry is not reset when its form is deleted, so after that no step may
    // name the strip.
    TProbeTabs* Strips[4] = {};
    std::vector<TTNimbItem*> Items; // A's tabs as they were
    TLog Log;
    // Empty by default, which leaves every tear-off refused.
    std::function<void(TNimbTabs*, int, TPoint, bool&)> TearOffHandler;
};

} // namespace

// The rows of the tables below print, and name their cases, by their Name.
template <typename TRow, typename = decltype(TRow::Name)>
std::ostream& operator<<(std::ostream& Out, const TRow& Row) {
    // The decltype in the template head drops this overload for types without a member called
    // Name; otherwise it would compete for everything that is streamed.
    return Out << Row.Name;
}
// GoogleTest accepts only letters, digits and underscores in these names and wants them unique in
// a suite, so the rows' names are written without spaces.
const auto RowName = [](const auto& Info) { return std::string(Info.param.Name); };

// ---------------------------------------------------------------------------------------------
// MoveTabTo
// ---------------------------------------------------------------------------------------------

struct MoveRow {
    const char* Name;
    int Selected;    // A's selection before, 1-based
    int Index;       // the tab moved
    int TargetIndex; // asked for
    // Counted from 0, as Index and TargetIndex are, while both selections count from 1.
    int Landed;      // where it stands in A2
    int SelectedAfter;
    TLog Log;
};

class MoveTab : public DragOut, public testing::WithParamInterface<MoveRow> {};

// A keeps the number of its selection, cut down to the tabs left, and raises OnTabChange only if
// the moved tab stood at or before the selected one. With tab 3 selected and index 1 moved, 3
// stays selected but is now the former fourth tab. The target always selects the tab it receives.
TEST_P(MoveTab, KeepsTheSelectionRulesOfDeleteAndAdd) {
    const MoveRow& R = GetParam();
    Strips[wA]->SetSelectedTab(R.Selected);
    TTNimbItem* Moved = Items[R.Index];
    // Selecting the row's starting tab may have logged a change of its own.
    Log.clear();
    Strips[wA]->MoveTabTo(Strips[wA2], R.Index, R.TargetIndex);
    EXPECT_EQ(Log, R.Log);
    EXPECT_EQ(Strips[wA]->SelectedTab(), R.SelectedAfter);
    ASSERT_EQ(Strips[wA2]->Tabs()->Count(), 5);
    EXPECT_EQ(Strips[wA2]->Tabs()->GetItem(R.Landed), Moved);
    EXPECT_EQ(Strips[wA2]->SelectedTab(), R.Landed + 1);
    // The strip that lost the tab is laid out again: its three tabs close up.
    EXPECT_EQ(Strips[wA]->Lefts(), (Ints{0, 115, 230}));
}

// Index 4 is the highest place in the target, after its four tabs, so 99 becomes 4 and -5 becomes
// 0. No row expects a TabDropped line: that event belongs to drops made with the pointer.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveTab,
    testing::Values(
        MoveRow{"TheSelectedTabToTheFront",
                1,
                0,
                0,
                0,
                1,
                {"A TabChange [selected 1 of 3]", "A2 TabChange [selected 1 of 5]"}},
        MoveRow{"ATabBeforeTheSelectedOne",
                3,
                1,
                2,
                2,
                3,
                {"A TabChange [selected 3 of 3]", "A2 TabChange [selected 3 of 5]"}},
        MoveRow{"ATabAfterTheSelectedOneChangesNothingThere",
                2,
                3,
                4,
                4,
                2,
                {"A2 TabChange [selected 5 of 5]"}},
        MoveRow{"TheSelectedLastTab",
                4,
                3,
                1,
                1,
                3,
                {"A TabChange [selected 3 of 3]", "A2 TabChange [selected 2 of 5]"}},
        MoveRow{"PastTheEndIsClamped", 1, 2, 99, 4, 1, {"A2 TabChange [selected 5 of 5]"}},
        MoveRow{"BeforeTheStartIsClamped", 1, 2, -5, 0, 1, {"A2 TabChange [selected 1 of 5]"}}),
    RowName);

TEST_F(DragOut, MoveTabToCarriesTheTabsDataAndRefusesBadArguments) {
    const std::string Caption = Items[0]->Caption();
    Strips[wA]->MoveTabTo(Strips[wB], 0, 1);
    TTNimbItem* Moved = Strips[wB]->Tabs()->GetItem(1);
    // The same object changes strips rather than a copy, so pointers a program holds to the tab
    // stay valid.
    EXPECT_EQ(Moved, Items[0]);
    EXPECT_EQ(Moved->Data(), &Items);
    EXPECT_EQ(Moved->Tag(), 42);
    EXPECT_EQ(Moved->Caption(), Caption);
    EXPECT_FALSE(Moved->Picture()->Graphic() == nullptr) << "the demo's first icon";

    Log.clear();
    // Tab 0 has left, so A's valid indexes are 0 to 2 and 3 is the first one too high.
    EXPECT_THROW(Strips[wA]->MoveTabTo(Strips[wB], 3, 0), EListError);
    EXPECT_THROW(Strips[wA]->MoveTabTo(Strips[wB], -1, 0), EListError);
    EXPECT_THROW(Strips[wA]->MoveTabTo(nullptr, 0, 0), EInvalidOperation);
    // A refused call raises no event and leaves both strips with the tabs they had.
    EXPECT_EQ(Log, TLog{});
    EXPECT_EQ(Strips[wA]->Tabs()->Count(), 3);
    EXPECT_EQ(Strips[wB]->Tabs()->Count(), 5);

    // Within one strip the tab moves and the selection stays on its tab.
    Strips[wB]->MoveTabTo(Strips[wB], 1, 3);
    // The target index is the place the tab has after the move. It was selected at index 1, number
    // 2, and at index 3 it is number 4.
    EXPECT_EQ(Strips[wB]->Tabs()->GetItem(3), Items[0]);
    EXPECT_EQ(Strips[wB]->SelectedTab(), 4);
}

TEST_F(DragOut, AssigningATabCopiesTheProgramsData) {
    // Unlike MoveTabTo, Assign leaves both tabs in place and gives the second the same pointer and
    // tag.
    Items[1]->Assign(Items[0]);
    EXPECT_EQ(Items[1]->Data(), &Items);
    EXPECT_EQ(Items[1]->Tag(), 42);
}

// ---------------------------------------------------------------------------------------------
// Dropping into another strip
// ---------------------------------------------------------------------------------------------

struct DropRow {
    const char* Name;
    EWhere Target;
    int X;      // where the release comes, in the target's columns
    int Landed; // where the tab lands
    TLog Log;
};

class Drop : public DragOut, public testing::WithParamInterface<DropRow> {};

// With middles at 60, 175, 290 and 405, column 174 is still left of the second and lands at 1,
// while 175 is no longer left of it and lands at 2. Column 470 is past them all and appends at 4.
TEST_P(Drop, LandsBeforeTheFirstTabWhoseMiddleIsRightOfThePointer) {
    const DropRow& R = GetParam();
    EXPECT_EQ(Run(Then(PullTab0, {At(R.Target, R.X), Up})), R.Log);
    EXPECT_FALSE(Strips[wA]->Dragging());
    EXPECT_EQ(Strips[R.Target]->Tabs()->GetItem(R.Landed), Items[0]);
    EXPECT_EQ(Strips[R.Target]->Tabs()->GetItem(R.Landed)->Data(), &Items);
    // A drop back on A keeps its four tabs; any other target takes one away.
    EXPECT_EQ(Strips[wA]->Tabs()->Count(), R.Target == wA ? 4 : 3);
    EXPECT_EQ(Strips[R.Target]->DropIndex(), -1) << "the marker is gone";
    EXPECT_EQ(Strips[wA]->DragImage(), nullptr);
}

// The source reports its new selection first, then the target its own, and TabDropped comes last,
// when both strips are settled. Back home there is only a TabMoved. A's gap has closed there, so
// column 200 is measured against three tabs with middles at 60, 175 and 290, and gives index 2.
INSTANTIATE_TEST_SUITE_P(
    Table, Drop,
    testing::Values(
        DropRow{"SameFormFront",
                wA2,
                10,
                0,
                {"A TabChange [selected 1 of 3]", "A2 TabChange [selected 1 of 5]",
                 "A2 TabDropped from A 0 0 [selected 1 of 5]"}},
        DropRow{"SameFormLeftOfTheSecondMiddle",
                wA2,
                174,
                1,
                {"A TabChange [selected 1 of 3]", "A2 TabChange [selected 2 of 5]",
                 "A2 TabDropped from A 0 1 [selected 2 of 5]"}},
        DropRow{"SameFormAtTheSecondMiddle",
                wA2,
                175,
                2,
                {"A TabChange [selected 1 of 3]", "A2 TabChange [selected 3 of 5]",
                 "A2 TabDropped from A 0 2 [selected 3 of 5]"}},
        DropRow{"OtherFormOnTheAddButton",
                wB,
                470,
                4,
                {"A TabChange [selected 1 of 3]", "B TabChange [selected 5 of 5]",
                 "B TabDropped from A 0 4 [selected 5 of 5]"}},
        DropRow{"OtherFormPastTheThirdMiddle",
                wB,
                300,
                3,
                {"A TabChange [selected 1 of 3]", "B TabChange [selected 4 of 5]",
                 "B TabDropped from A 0 3 [selected 4 of 5]"}},
        DropRow{"BackHomeInAnotherPlace", wA, 200, 2, {"A TabMoved 0 2 [selected 3 of 4]"}}),
    RowName);

TEST_F(DragOut, TheImageFollowsTheGapClosesAndTheMarkerShows) {
    auto* WB = static_cast<THeadlessWindow*>(FormB->Window());
    // Paints first, so that Before is the colour of a finished window without a marker.
    Application->PaintDirtyForms();
    // Strip B's tab 1 starts at 115 and shares columns 115 to 119 with tab 0.
    const uint32_t Before = WB->Pixel(116, 10);

    // The script ends without a release, so the drag is still on while the checks run. Column 150
    // is left of tab 1's middle at 175, which puts the marker at index 1, by column 115.
    Run(Then(PullTab0, {At(wB, 150)}));
    ASSERT_TRUE(Strips[wA]->DraggingOut());
    EXPECT_EQ(Strips[wA]->Lefts(), (Ints{0, 115, 230})) << "the gap closed";
    EXPECT_EQ(Strips[wA]->SelectedTab(), 1) << "the next tab stands in the place meanwhile";
    EXPECT_EQ(Strips[wB]->DropIndex(), 1);
    // The pull to row 68 of A passed over A2, which begins at row 60 of the form, so this also
    // checks that a strip the pointer has left drops its marker.
    EXPECT_EQ(Strips[wA2]->DropIndex(), -1);

    TPopupWindow* Image = Strips[wA]->DragImage();
    ASSERT_NE(Image, nullptr);
    ASSERT_TRUE(Image->Showing());
    EXPECT_FALSE(Image->TakesPointer());
    // Held where it was pressed: 60 columns and 10 rows into the tab.
    const TPoint P = Strips[wB]->ClientToScreen({150, 10});
    EXPECT_EQ(Image->ClientOrigin(), (TPoint{P.X - 60, P.Y - 10}));
    // The image is the topmost window at the pointer, yet B shows its marker: the target is found
    // beneath the image.
    EXPECT_EQ(Screen->WindowAt(P), Image->Window()) << "the image lies over strip B";
    Application->PaintDirtyForms();
    EXPECT_NE(WB->Pixel(116, 10), Before) << "the marker";

    // Over A2 the marker moves there.
    Run({At(wA2, 400)});
    EXPECT_EQ(Strips[wB]->DropIndex(), -1);
    EXPECT_EQ(Strips[wA2]->DropIndex(), 3);
    Application->PaintDirtyForms();
    // The pixel has its first colour again, so B was repainted when its marker went.
    EXPECT_EQ(WB->Pixel(116, 10), Before);

    Run({Escape});
    EXPECT_EQ(Strips[wA2]->DropIndex(), -1);
    EXPECT_EQ(Strips[wA]->DragImage(), nullptr);
}

struct ImageRow {
    const char* Name;
    int Tab;     // the tab pulled out of A, by its middle
    bool Blends; // whether the screen blends translucent windows
    uint8_t Opacity;
};

class Image : public DragOut, public testing::WithParamInterface<ImageRow> {};

TEST_P(Image, ShowsTheTabAsTheStripDrewItTranslucentOnlyWhereTheScreenBlends) {
    const ImageRow& R = GetParam();
    Screen->SetBlendsWindows(R.Blends);
    const int Left = 115 * R.Tab;
    Run({At(wA, Left + 60), Down});
    Application->PaintDirtyForms();
    auto* WA = static_cast<THeadlessWindow*>(FormA->Window());
    std::vector<uint32_t> Before;
    for (int Y = 0; Y < 25; ++Y)
        for (int X = 0; X < 120; ++X)
            Before.push_back(WA->Pixel(Left + X, Y));
    Run({At(wA, Left + 60, 68)});
    TPopupWindow* Out = Strips[wA]->DragImage();
    ASSERT_NE(Out, nullptr);
    Application->PaintDirtyForms();
    auto* W = static_cast<THeadlessWindow*>(Out->Window());
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->Spec().Opacity, R.Opacity);
    // The pressed tab was drawn selected, above its neighbours; its image shows it so, every
    // pixel, and nothing of the strip's background where the tab has its frame.
    ASSERT_EQ(W->ClientWidth(), 120);
    int Differ = 0;
    for (int Y = 0; Y < W->ClientHeight(); ++Y)
        for (int X = 0; X < W->ClientWidth(); ++X)
            Differ += W->Pixel(X, Y) != Before[size_t(Y) * 120 + X];
    EXPECT_EQ(Differ, 0);
    EXPECT_NE(W->Pixel(60, 10), uint32_t(ColorToRGB(Strips[wA]->Color()) & 0xFFFFFF))
        << "the tab's face";
    Run({Escape, Up});
}

INSTANTIATE_TEST_SUITE_P(Table, Image,
                         testing::Values(ImageRow{"FirstTabNoCompositor", 0, false, 255},
                                         ImageRow{"ThirdTabNoCompositor", 2, false, 255},
                                         ImageRow{"ThirdTabComposited", 2, true, 200}),
                         RowName);

// ---------------------------------------------------------------------------------------------
// Cancelling, tearing off
// ---------------------------------------------------------------------------------------------

struct CancelRow {
    const char* Name;
    // Played after the tab has been lifted and pulled out of A.
    std::vector<TStep> Steps;
    TLog Log;
};

class Cancel : public DragOut, public testing::WithParamInterface<CancelRow> {};

// The tab goes from index 0 to 1 within A before it leaves the strip. A cancelled drag has to undo
// both, so it returns to index 0 and not to the place it was pulled out from.
TEST_P(Cancel, PutsTheTabBackWithItsSelection) {
    const CancelRow& R = GetParam();
    Strips[wA]->SetAllowReorder(true);
    // A tab lifted sideways first, one place to the right, then pulled out.
    EXPECT_EQ(Run(Then({At(wA, 60), Down, At(wA, 100), At(wA, 180), At(wA, 180, 70)}, R.Steps)),
              R.Log);
    EXPECT_FALSE(Strips[wA]->Dragging());
    EXPECT_EQ(All(wA), Items);
    EXPECT_EQ(Strips[wA]->SelectedTab(), 1);
    EXPECT_EQ(Strips[wA]->Lefts(), (Ints{0, 115, 230, 345}));
    for (int W : {wA2, wB, wRefuse}) {
        EXPECT_EQ(Strips[W]->Tabs()->Count(), 4);
        EXPECT_EQ(Strips[W]->DropIndex(), -1);
    }
    EXPECT_EQ(Strips[wA]->DragImage(), nullptr);
    // A capture left behind would keep sending the mouse to strip A after the drag had ended.
    EXPECT_EQ(GetCapture(), nullptr);
}

// Steps after Escape or the lost focus check that the rest of the gesture does nothing: the later
// release over B drops no tab. The TearOff line reads "1 of 4" because the tab counts as A's again
// when the event comes, at the index the event passes.
INSTANTIATE_TEST_SUITE_P(
    Table, Cancel,
    testing::Values(CancelRow{"Escape", {At(wB, 100), Escape, At(wB, 200), Up}, {}},
                    CancelRow{"LostFocus", {At(wB, 100), LoseFocus, Up}, {}},
                    CancelRow{"ReleaseOverAStripThatRefuses", {At(wRefuse, 100), Up}, {}},
                    CancelRow{"TearOffRefused",
                              {At(wDesk, 1500, 700), Up},
                              {"A TearOff 0 at 1500,700 [selected 1 of 4]"}}),
    RowName);

TEST_F(DragOut, ATearOffTheProgramAcceptsMovesTheTabIntoItsNewWindow) {
    TForm* New = nullptr;
    TProbeTabs* NewStrip = nullptr;
    // Plays the host program: it opens a window at the release point, moves the tab there itself
    // with MoveTabTo, and sets Accept to say that the tab has been taken.
    TearOffHandler = [&](TNimbTabs* Source, int Index, TPoint P, bool& Accept) {
        New = new TForm(Application);
        New->SetBounds(P.X, P.Y, 500, 100);
        NewStrip = AddDemoStrip(New);
        // Removes the demo tabs, so the torn-off tab stands alone in its window.
        NewStrip->Tabs()->Clear();
        NewStrip->SetAllowDragOut(true);
        New->Show();
        Source->MoveTabTo(NewStrip, Index, 0);
        Accept = true;
    };
    // The new strip is not watched, so the log holds only A's side of the move.
    EXPECT_EQ(Run(Then(PullTab0, {At(wDesk, 1500, 700), Up})),
              (TLog{"A TearOff 0 at 1500,700 [selected 1 of 4]", "A TabChange [selected 1 of 3]"}));
    ASSERT_NE(NewStrip, nullptr);
    ASSERT_EQ(NewStrip->Tabs()->Count(), 1);
    EXPECT_EQ(NewStrip->Tabs()->GetItem(0), Items[0]);
    EXPECT_EQ(NewStrip->SelectedTab(), 1);

    // And back home: dropped on A at the front.
    Log.clear();
    // The press comes 60 columns and 40 rows into the new window's bounds, on its only tab, and
    // the pull goes 60 rows down. Column 10 of A is left of the first middle, so the tab lands at
    // index 0 and the old order is restored.
    Run({At(wDesk, 1560, 740), Down, At(wDesk, 1560, 800), At(wA, 10), Up});
    EXPECT_EQ(NewStrip->Tabs()->Count(), 0);
    EXPECT_EQ(All(wA), Items);
    // The fixture does not know this window, so the test deletes it.
    delete New;
}

TEST_F(DragOut, ADriftWithinTheDistanceStaysAReorder) {
    Strips[wA]->SetAllowReorder(true);
    EXPECT_EQ(Strips[wA]->DragOutDistance(), 24);
    // The strip is 28 rows high: row 51 is 24 rows below it, row 52 the 25th.
    Run({At(wA, 60), Down, At(wA, 100), At(wA, 100, 51)});
    EXPECT_TRUE(Strips[wA]->Dragging());
    EXPECT_FALSE(Strips[wA]->DraggingOut());
    // Above the strip, row -1 is the first row outside, so row -24 is the 24th and still within
    // the distance.
    Run({At(wA, 100, -24)});
    EXPECT_FALSE(Strips[wA]->DraggingOut());
    Run({At(wA, 100, 52)});
    EXPECT_TRUE(Strips[wA]->DraggingOut());
    // Escape ends the drag and the release lets go of the button, so the next script can begin
    // with a fresh press.
    Run({Escape, Up});

    // Without reordering, a sideways pull lifts nothing; a pull out still does.
    Strips[wA]->SetAllowReorder(false);
    Run({At(wA, 60), Down, At(wA, 300)});
    EXPECT_FALSE(Strips[wA]->Dragging());
    // One row further than the -24 above, and so the first row that counts as a pull out on this
    // side.
    Run({At(wA, 300, -25)});
    EXPECT_TRUE(Strips[wA]->DraggingOut());
    Run({Escape, Up});
}

TEST_F(DragOut, IsOffByDefaultAndItsDistanceScalesWithTheStrip) {
    TProbeTabs* S = Strips[wRefuse];
    EXPECT_FALSE(S->AllowDragOut());
    S->SetAllowReorder(true);
    // Row 200 is far beyond the distance, but without AllowDragOut the tab is only reordered.
    Run({At(wRefuse, 60), Down, At(wRefuse, 100), At(wRefuse, 100, 200)});
    EXPECT_TRUE(S->Dragging());
    EXPECT_FALSE(S->DraggingOut());
    Run({Up});
    // A scale of 192 to 96 doubles the distance from 24 to 48.
    S->ChangeScale(192, 96);
    EXPECT_EQ(S->DragOutDistance(), 48);
    // A negative distance is stored as 0.
    S->SetDragOutDistance(-3);
    EXPECT_EQ(S->DragOutDistance(), 0);
}

TEST_F(DragOut, AStripThatGoesMidDragTakesItsDragAlong) {
    Run(Then(PullTab0, {At(wB, 100)}));
    ASSERT_EQ(Strips[wB]->DropIndex(), 1);
    // Form B goes while its strip is the current target and shows the marker. Strip A has to
    // forget it, or the next move would reach a deleted strip.
    delete FormB;
    FormB = nullptr;
    Run({At(wA2, 100)});
    EXPECT_EQ(Strips[wA2]->DropIndex(), 1);
    // Now the strip that owns the drag goes, and the mouse capture must go with it.
    delete FormA;
    FormA = nullptr;
    EXPECT_EQ(GetCapture(), nullptr);
    // The release finds no drag and no strip. Only steps that name no strip may be played here.
    Run({Up});
}

// ---------------------------------------------------------------------------------------------
// The showcase: tabs torn off into windows of their own, and back
// ---------------------------------------------------------------------------------------------

TEST(ShowcaseDragOut, ATornOffTabGetsAWindowThatClosesWhenItGoesHome) {
    THeadlessBackend* Screen = UseHeadlessScreen();
    uint64_t Now = 1000;
    // The clock reads Now by reference, so it has to be taken out again before this test returns
    // and Now is gone.
    Application->SetClock([&] { return Now; });
    auto* Main = new TShowcaseForm(Application);
    Main->Show();
    // Kept so that the application gets its former main form back before Main is deleted.
    TForm* WasMain = Application->MainForm();
    Application->SetMainForm(Main);
    enum EButton { bNone, bPress, bRelease };
    // Moves to a point of S, then presses or releases there, and lets 10 units of the test's clock
    // pass so that timers which are due run too. Time moves only here, which makes the run
    // repeatable.
    auto Step = [&](TNimbTabs* S, TPoint P, EButton Button) {
        const TPoint At = S->ClientToScreen(P);
        Screen->MovePointer(At.X, At.Y);
        if (Button == bPress)
            Screen->Press();
        else if (Button == bRelease)
            Screen->Release();
        Application->ProcessMessages();
        Now += 10;
        Application->ProcessTimers();
    };
    // Lists the showcase windows on show, so a closed one drops out. The tests take the torn-off
    // window from index 1, after the first window.
    auto Showcases = [] {
        std::vector<TShowcaseForm*> V;
        for (TForm* F : Application->ShownForms())
            if (auto* S = dynamic_cast<TShowcaseForm*>(F))
                V.push_back(S);
        return V;
    };

    // Tab 2 ("Weather ...", its middle at 215) pulled down and dropped on the page.
    Step(Main->Strip(), {215, 14}, bPress);
    Step(Main->Strip(), {215, 120}, bNone);
    // The point is on the page and over no strip, so the release tears the tab off.
    Step(Main->Strip(), {400, 300}, bRelease);
    ASSERT_EQ(Showcases().size(), 2u);
    TShowcaseForm* Torn = Showcases()[1];
    EXPECT_EQ(Torn->Caption(), "Weather for the coming week in the mountains - NimbTabs showcase "
                               "(1 tab)");
    // The new window is placed so that its strip begins exactly at the release point.
    EXPECT_EQ(Torn->Strip()->ClientToScreen({0, 0}), Main->Strip()->ClientToScreen({400, 300}));
    // The selection keeps its number, as after a deletion: Mail moved up into it.
    EXPECT_EQ(Main->Caption(), "Mail - NimbTabs showcase (19 tabs)");

    // Back home between Home and News: the window it leaves closes.
    Step(Torn->Strip(), {40, 14}, bPress);
    Step(Torn->Strip(), {40, 120}, bNone);
    Step(Main->Strip(), {80, 14}, bRelease);
    // One more move after the drop, with its messages and timers, before the emptied window is
    // checked.
    Step(Main->Strip(), {80, 200}, bNone);
    EXPECT_FALSE(Torn->Showing());
    EXPECT_EQ(Showcases().size(), 1u);
    EXPECT_EQ(Main->Caption(),
              "Weather for the coming week in the mountains - NimbTabs showcase (20 tabs)");
    // Counted from 1: the tab is back in second place, and it is selected because it was dropped
    // there.
    EXPECT_EQ(Main->Strip()->SelectedTab(), 2);

    // A main window that closes while another is open hands its part on.
    Step(Main->Strip(), {130, 14}, bPress);
    Step(Main->Strip(), {130, 120}, bNone);
    Step(Main->Strip(), {600, 300}, bRelease);
    ASSERT_EQ(Showcases().size(), 2u);
    TShowcaseForm* Other = Showcases()[1];
    Main->Close();
    EXPECT_EQ(Application->MainForm(), Other);
    // Main is still alive at this point and Other has the part; the former main form is put back
    // before both are deleted.
    Application->SetMainForm(WasMain);
    delete Main;
    delete Other;
    Application->SetClock(nullptr);
}
