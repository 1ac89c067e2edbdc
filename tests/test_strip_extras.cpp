// The strip's pointer options on a form on the headless screen, driven as a user's mouse
// drives them: middle-click close and dragging tabs to new places, with the events the spy
// records. Both are off by default, and then the strip does what it always did.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "Spy.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include "StripPrivate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using TLog = std::vector<std::string>;
using Ints = std::vector<int>;

// One step of a scripted mouse or keyboard session, played by StripExtras::Run. X and Y count only
// for Move, and Button only for Press and Release; the other kinds carry the defaults along
// unread. The default Y of 10 lies in the tab rows, above the band at row 24.
struct TStep {
    enum { Move, Press, Release, Escape, LoseFocus, Tick } Kind;
    int X = 0, Y = 10;
    TPointerButton Button = TPointerButton::Left;
};

// Takes the strip's own client coordinates; Run turns them into screen coordinates when the step
// is played, so a row can be written from the tab positions alone.
TStep MoveTo(int X, int Y = 10) {
    return {TStep::Move, X, Y};
}
// A press has no place of its own: it lands wherever the last Move left the pointer, and the two
// zeros only fill X and Y. A row therefore needs a MoveTo before its first Down.
TStep Down(TPointerButton B = TPointerButton::Left) {
    return {TStep::Press, 0, 0, B};
}
TStep Up(TPointerButton B = TPointerButton::Left) {
    return {TStep::Release, 0, 0, B};
}
// The constant may share its name with the enumerator because the enumerator is scoped inside
// TStep; Run's switch still has to spell out TStep::Escape.
const TStep Escape{TStep::Escape};
const TStep LoseFocus{TStep::LoseFocus};
// The drag-scroll period.
const TStep Tick{TStep::Tick};

// The demo strip on a 492 x 80 form: tabs at 0, 115, 230 and 345, 120 wide, the first one
// selected, the add button from 460, the band from row 24.
class StripExtras : public testing::Test {
  protected:
    // The order matters: the clock is replaced before the form exists, so time stands still from
    // the start, and the spy is attached after the form is shown and its messages are handled, so
    // nothing fired while building or showing gets into the log.
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Application->SetClock([this] { return Now; });
        Form = new TForm(Application);
        Form->SetClientSize(492, 80);
        Strip = AddDemoStrip(Form);
        Form->Show();
        Application->ProcessMessages();
        Spy.Attach(*Strip);
        // Moves go into the same log as the spy's own events, so a row can check their order
        // against TabChange. From and To are 0-based, unlike the tab number in a DeleteTab entry:
        // dragging the first tab one place right logs "TabMoved 0 1", while closing the second
        // logs "DeleteTab 2".
        Strip->OnTabMoved = [this](TObject* Sender, int From, int To) {
            Spy.Log.push_back("TabMoved " + std::to_string(From) + " " + std::to_string(To) +
                              TEventSpy::State(*Strip, Sender));
        };
        // Remembers the tabs as they stood before any step; Order() numbers them by their place in
        // this list.
        for (int I = 0; I < Strip->Tabs()->Count(); ++I)
            Items.push_back(Strip->Tabs()->GetItem(I));
    }
    // The clock lambda captures this fixture, and Application outlives it, so the lambda has to be
    // dropped here or a later clock reading would go through a destroyed object.
    void TearDown() override {
        delete Form;
        Application->SetClock(nullptr);
    }

    // Plays the steps in turn and answers only the events they caused, since the log is cleared
    // first. Pointer, button and drag state carry over from one call to the next, so a test can
    // stop in mid-drag, look at the strip and release in a later call.
    TLog Run(const std::vector<TStep>& Steps) {
        Spy.Log.clear();
        for (const TStep& S : Steps) {
            switch (S.Kind) {
            case TStep::Move: {
                TPoint P = Strip->ClientToScreen({S.X, S.Y});
                Screen->MovePointer(P.X, P.Y);
                break;
            }
            case TStep::Press:
                Screen->Press(S.Button);
                break;
            case TStep::Release:
                Screen->Release(S.Button);
                break;
            case TStep::Escape:
                Screen->PressKey(VK_ESCAPE);
                break;
            case TStep::LoseFocus:
                Screen->LoseFocus();
                break;
            case TStep::Tick:
                Application->ProcessMessages();
                // Time moves before the timers are run, so a timer with a period of up to 150 is
                // due in this same step. Nothing else advances Now, which keeps the scroll tests
                // independent of the machine's speed.
                Now += 150;
                Application->ProcessTimers();
                break;
            }
            // Handling the messages after each step lets the strip react to it before the next one
            // is played.
            Application->ProcessMessages();
        }
        return Spy.Log;
    }
    // The original position of each tab, in the order the strip holds them now.
    Ints Order() const {
        // Compares pointers, so a tab is recognised wherever it has gone. With the first tab
        // dragged one place right the answer is {1, 0, 2, 3}.
        Ints V;
        for (int I = 0; I < Strip->Tabs()->Count(); ++I)
            for (size_t J = 0; J < Items.size(); ++J)
                if (Strip->Tabs()->GetItem(I) == Items[J])
                    V.push_back(int(J));
        return V;
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TProbeTabs* Strip = nullptr;
    TEventSpy Spy;
    std::vector<TTNimbItem*> Items;
    // The time the application's clock reports, advanced by Tick steps alone.
    uint64_t Now = 1000;
};

// The tail of a log entry while all four tabs are there: "DeleteTab 2 [selected 1" + Four reads
// "DeleteTab 2 [selected 1 of 4, first 0 end 4]". A DeleteTab entry ends this way too, because the
// event comes before the tab is gone.
const std::string Four = " of 4, first 0 end 4]";
const std::string Three = " of 3, first 0 end 3]";

} // namespace

// ---------------------------------------------------------------------------------------------
// Middle-click close
// ---------------------------------------------------------------------------------------------

struct MiddleRow {
    const char* Name;
    std::vector<TStep> Steps;
    TLog Log;
    int Count, Selected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name; without
// it a failure would show the struct as raw bytes.
void PrintTo(const MiddleRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// beside the one StripExtras already has.
class MiddleClick : public StripExtras, public testing::WithParamInterface<MiddleRow> {};

TEST_P(MiddleClick, ClosesTheTabPressedAndReleasedOn) {
    const MiddleRow& R = GetParam();
    Strip->SetCloseOnMiddleClick(true);
    // Close buttons are shown so that the row pressing at 86 pixels into a tab really meets one.
    Strip->SetShowCloseButtons(true);
    EXPECT_EQ(Run(R.Steps), R.Log);
    EXPECT_EQ(Strip->Tabs()->Count(), R.Count);
    EXPECT_EQ(Strip->SelectedTab(), R.Selected);
}

constexpr TPointerButton Middle = TPointerButton::Middle;

// Press and release must fall on the same tab, whatever lies between: 170, 300, 130 closes the
// second tab, since 130 is within its 115 to 235. Closing an unselected tab logs DeleteTab alone.
// Closing the selected one adds a TabChange that still counts four tabs, so the selection moves
// before the tab goes; with the first tab closed its successor becomes number 1, with the last
// closed the selection falls back to 3. At x 120 the second tab has already begun at 115, yet the
// press counts for the first.
INSTANTIATE_TEST_SUITE_P(
    DemoStrip, MiddleClick,
    testing::Values(
        MiddleRow{"PlainTabNeverSelected",
                  {MoveTo(170), Down(Middle), Up(Middle)},
                  {"DeleteTab 2 [selected 1" + Four},
                  3,
                  1},
        MiddleRow{"SelectedTab",
                  {MoveTo(60), Down(Middle), Up(Middle)},
                  {"DeleteTab 1 [selected 1" + Four, "TabChange [selected 1" + Four},
                  3,
                  1},
        MiddleRow{"LastSelectedTab",
                  {MoveTo(400), Down(), Up(), MoveTo(401), Down(Middle), Up(Middle)},
                  {"TabChange [selected 4" + Four, "DeleteTab 4 [selected 4" + Four,
                   "TabChange [selected 3" + Four},
                  3,
                  3},
        MiddleRow{"OnACloseButton",
                  {MoveTo(115 + 86, 5), Down(Middle), Up(Middle)},
                  {"DeleteTab 2 [selected 1" + Four},
                  3,
                  1},
        MiddleRow{"BackOnTheSameTab",
                  {MoveTo(170), Down(Middle), MoveTo(300), MoveTo(130), Up(Middle)},
                  {"DeleteTab 2 [selected 1" + Four},
                  3,
                  1},
        MiddleRow{
            "ReleasedOnAnotherTab", {MoveTo(170), Down(Middle), MoveTo(300), Up(Middle)}, {}, 4, 1},
        MiddleRow{"ReleasedOffTheStrip",
                  {MoveTo(170), Down(Middle), MoveTo(170, 60), Up(Middle)},
                  {},
                  4,
                  1},
        MiddleRow{"OverlapBelongsToTheLeftTab",
                  {MoveTo(120), Down(Middle), Up(Middle)},
                  {"DeleteTab 1 [selected 1" + Four, "TabChange [selected 1" + Four},
                  3,
                  1},
        MiddleRow{"AddButtonAddsNothing", {MoveTo(470), Down(Middle), Up(Middle)}, {}, 4, 1},
        MiddleRow{"PastTheAddButton", {MoveTo(488), Down(Middle), Up(Middle)}, {}, 4, 1},
        MiddleRow{"Band", {MoveTo(170, 26), Down(Middle), Up(Middle)}, {}, 4, 1},
        // A left click still works as ever between middle clicks.
        MiddleRow{"LeftClickStillSelects",
                  {MoveTo(170), Down(Middle), Down(), Up(), Up(Middle)},
                  {"TabChange [selected 2" + Four, "DeleteTab 2 [selected 2" + Four,
                   "TabChange [selected 2" + Four},
                  3,
                  2}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(StripExtras, MiddleClickIsOffByDefaultAndThenSelectsAsAnyPress) {
    EXPECT_FALSE(Strip->CloseOnMiddleClick());
    Strip->SetShowCloseButtons(true);
    // With the option off the middle press selects the second tab and the count stays at four.
    EXPECT_EQ(Run({MoveTo(170), Down(Middle), Up(Middle)}), TLog{"TabChange [selected 2" + Four});
    EXPECT_EQ(Strip->Tabs()->Count(), 4);
    // A middle press on a close button presses it, and its release closes the tab.
    EXPECT_EQ(Run({MoveTo(230 + 86, 5), Down(Middle), Up(Middle)}),
              TLog{"DeleteTab 3 [selected 2" + Four});
}

// ---------------------------------------------------------------------------------------------
// Reordering
// ---------------------------------------------------------------------------------------------

struct ReorderRow {
    const char* Name;
    std::vector<TStep> Steps;
    Ints Order;
    int Selected;
    TLog Log;
};

void PrintTo(const ReorderRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class Reorder : public StripExtras, public testing::WithParamInterface<ReorderRow> {};

// Tab 1's middle is at 175: a tab lifted at x 60 from tab 0 (which starts at 0) reaches it
// when the pointer reaches 175.
TEST_P(Reorder, DragsAndDrops) {
    const ReorderRow& R = GetParam();
    Strip->SetAllowReorder(true);
    // Needed by the row that presses a close button: such a press must not lift the tab under it.
    Strip->SetShowCloseButtons(true);
    EXPECT_EQ(Run(R.Steps), R.Log);
    EXPECT_EQ(Order(), R.Order);
    EXPECT_EQ(Strip->SelectedTab(), R.Selected);
    // Drop and cancel alike must end the drag, and rows that never lifted a tab must not have
    // started one.
    EXPECT_FALSE(Strip->Dragging());
    // Every tab stands in its slot again.
    EXPECT_EQ(Strip->Lefts(), (Ints{0, 115, 230, 345}));
}

// Lifted at 60, the middle of its 120 pixels, the first tab has its own middle under the pointer:
// at 174 it is one short of the second tab's 175 and goes back, at 175 they change places. A drag
// over several tabs logs a single TabMoved from start to final place, such as "TabMoved 3 0", and
// one that returns to its start logs none, so the event waits for the drop. After Escape, further
// moves and the release change nothing.
INSTANTIATE_TEST_SUITE_P(
    DemoStrip, Reorder,
    testing::Values(
        ReorderRow{
            "WithinTheThreshold", {MoveTo(60), Down(), MoveTo(64), Up()}, {0, 1, 2, 3}, 1, {}},
        ReorderRow{"ShortOfTheMiddle",
                   {MoveTo(60), Down(), MoveTo(100), MoveTo(174), Up()},
                   {0, 1, 2, 3},
                   1,
                   {}},
        ReorderRow{"OnePlaceRight",
                   {MoveTo(60), Down(), MoveTo(100), MoveTo(175), Up()},
                   {1, 0, 2, 3},
                   2,
                   {"TabMoved 0 1 [selected 2" + Four}},
        ReorderRow{"PastTheEndStopsAtTheLast",
                   {MoveTo(60), Down(), MoveTo(480), MoveTo(491, 70), Up()},
                   {1, 2, 3, 0},
                   4,
                   {"TabMoved 0 3 [selected 4" + Four}},
        ReorderRow{"AnUnselectedTabIsSelectedThenMoved",
                   {MoveTo(400), Down(), MoveTo(300), MoveTo(10), Up()},
                   {3, 0, 1, 2},
                   1,
                   {"TabChange [selected 4" + Four, "TabMoved 3 0 [selected 1" + Four}},
        ReorderRow{"ThereAndBackFiresNothing",
                   {MoveTo(60), Down(), MoveTo(300), MoveTo(60), Up()},
                   {0, 1, 2, 3},
                   1,
                   {}},
        ReorderRow{"EscapeCancels",
                   {MoveTo(60), Down(), MoveTo(400), Escape, MoveTo(300), Up()},
                   {0, 1, 2, 3},
                   1,
                   {}},
        ReorderRow{"LosingTheFocusCancels",
                   {MoveTo(60), Down(), MoveTo(400), LoseFocus, Up()},
                   {0, 1, 2, 3},
                   1,
                   {}},
        ReorderRow{"CloseButtonPressLiftsNothing",
                   {MoveTo(86, 5), Down(), MoveTo(300), Up()},
                   {0, 1, 2, 3},
                   1,
                   {}},
        ReorderRow{"AddButtonPressLiftsNothing",
                   {MoveTo(470), Down(), MoveTo(100), Up()},
                   {0, 1, 2, 3},
                   1,
                   {}},
        ReorderRow{"BandPressLiftsNothing",
                   {MoveTo(60, 26), Down(), MoveTo(300, 26), MoveTo(300), Up()},
                   {0, 1, 2, 3},
                   1,
                   {}},
        ReorderRow{
            "RightButtonLiftsNothing",
            {MoveTo(60), Down(TPointerButton::Right), MoveTo(300), Up(TPointerButton::Right)},
            {0, 1, 2, 3},
            1,
            {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(StripExtras, ReorderIsOffByDefault) {
    EXPECT_FALSE(Strip->AllowReorder());
    // The button is left down on purpose, so the hover can be checked in mid-drag.
    EXPECT_EQ(Run({MoveTo(60), Down(), MoveTo(400)}), TLog{});
    EXPECT_FALSE(Strip->Dragging());
    // The drag went over tab 3 with the button held: it lights up as it always did.
    EXPECT_EQ(Strip->State().FHotTab, 3);
    // Releases the button still held from the first Run; the release must not move a tab either.
    Run({Up()});
    EXPECT_EQ(Order(), (Ints{0, 1, 2, 3}));
}

TEST_F(StripExtras, TheLiftedTabFollowsThePointerAndIsDrawnOnTop) {
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    // The pixels read below come from the last paint, so the form is painted again after each
    // change and before each reading.
    Application->PaintDirtyForms();
    // At rest: column 110 is inside the selected tab 0, column 160 inside tab 1.
    const uint32_t Selected = W->Pixel(110, 18), Plain = W->Pixel(160, 18);
    // The later checks tell the two tabs apart by colour alone, so they would prove nothing if
    // both had the same one here.
    ASSERT_NE(Selected, Plain);

    Strip->SetAllowReorder(true);
    // The 50 pixel move is enough to lift the tab but stops short of 175, so the other tabs keep
    // their slots.
    Run({MoveTo(60), Down(), MoveTo(110)});
    ASSERT_TRUE(Strip->Dragging());
    // Lifted at x 60 of its own columns, it now starts at 50, over tab 1 (115 to 235).
    EXPECT_EQ(Strip->Lefts(), (Ints{50, 115, 230, 345}));
    // While a tab is lifted no tab is lit as hovered, though the pointer is over the strip.
    EXPECT_EQ(Strip->State().FHotTab, -1);
    Application->PaintDirtyForms();
    EXPECT_EQ(W->Pixel(160, 18), Selected) << "the lifted tab's column 110 covers tab 1";
    // Escape puts the tab back while the button is still down; Up then lets go of it.
    Run({Escape, Up()});
    Application->PaintDirtyForms();
    EXPECT_EQ(W->Pixel(160, 18), Plain);
}

TEST_F(StripExtras, HoldingALiftedTabAtAnEndScrolls) {
    // 200-pixel tabs in psScroll: two fit beside the add button.
    Strip->SetPaintStyle(psScroll);
    Strip->SetMaxTabWidth(200);
    Strip->SetAllowReorder(true);
    // The run's end is exclusive: 2 means tabs 0 and 1 are shown. The scroll counts below rest on
    // this.
    ASSERT_EQ(Strip->State().FEndTab, 2);
    // At 480 the pointer is past the shown tabs, but without a tick the lifted tab gets no further
    // than the last shown place, 1.
    Run({MoveTo(100), Down(), MoveTo(300), MoveTo(480)});
    EXPECT_EQ(Order(), (Ints{1, 0, 2, 3}));
    EXPECT_EQ(Strip->State().FFirstTab, 0);
    // One period scrolls by one tab, and the lifted tab stays at the right end of the run by
    // passing the tab that came into view.
    Run({Tick});
    EXPECT_EQ(Strip->State().FFirstTab, 1);
    EXPECT_EQ(Order(), (Ints{1, 2, 0, 3}));
    Run({Tick, Tick});
    // Two ticks move the run by one tab only: with two of four tabs shown the last run starts at
    // 2, and scrolling stops there.
    EXPECT_EQ(Strip->State().FFirstTab, 2);
    EXPECT_EQ(Order(), (Ints{1, 2, 3, 0}));
    // And back to the left end.
    Run({MoveTo(5), Tick, Tick, Tick});
    // Three ticks for two places to go, so the left end has to hold as well.
    EXPECT_EQ(Strip->State().FFirstTab, 0);
    EXPECT_EQ(Order(), (Ints{0, 1, 2, 3}));
    // The lifted tab is back where it started, so the drop reports no move despite all the places
    // passed on the way.
    EXPECT_EQ(Run({Up()}), TLog{});
    // Away from the ends nothing scrolls.
    Run({MoveTo(100), Down(), MoveTo(150), Tick, Tick});
    EXPECT_EQ(Strip->State().FFirstTab, 0);
    Run({Up()});
}

// Asks TabAt directly, with no form or pointer. Answers are 0-based, and -1 means no tab. The
// edges are the point: x 0 belongs to no tab, y equal to the tab height is already below them, and
// two pixels into the second tab, at 117, the first tab still answers.
TEST(StripTabAt, NamesTheTabUnderAPointAsAClickWould) {
    auto S = MakeDemoStrip();
    struct {
        const char* Name;
        TPoint At;
        int Tab;
    } Rows[] = {
        {"SelectedTab", {60, 10}, 0},
        {"PlainTab", {170, 10}, 1},
        {"LastTab", {400, 10}, 3},
        {"TabsLeftEdge", {0, 10}, -1},
        {"OverlapIsTheLeftTabs", {TTabItemProbe::Left(S->Tabs()->GetItem(1)) + 2, 10}, 0},
        {"AddButton", {488, 10}, -1},
        {"BelowTheTabs", {170, S->State().FTabHeight}, -1},
        {"AboveTheStrip", {170, -1}, -1},
        {"PastTheRight", {S->Width(), 10}, -1},
    };
    for (const auto& R : Rows) {
        // Puts the row's name into a failure message, since the rows share one EXPECT_EQ and the
        // loop goes on after a failure.
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(S->TabAt(R.At), R.Tab);
    }
}
