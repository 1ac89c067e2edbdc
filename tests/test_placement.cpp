// Where new windows open: the rule that keeps a rectangle inside a monitor's work area, and the
// showcase's window for a torn-off tab, which opens at the drop point and moves in, whole, on
// the monitor the tab was dropped on.
#include "HeadlessScreen.h"
#include "Showcase.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

using namespace nimb;

namespace {

std::string Text(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + " - " + std::to_string(R.Right) +
           "," + std::to_string(R.Bottom);
}

template <typename TRow, typename = decltype(TRow::Name)>
std::ostream& operator<<(std::ostream& Out, const TRow& Row) {
    return Out << Row.Name;
}
const auto RowName = [](const auto& Info) { return std::string(Info.param.Name); };

// ---------------------------------------------------------------------------------------------
// The rule
// ---------------------------------------------------------------------------------------------

struct KeepRow {
    const char* Name;
    TRect Window, Area, Placed;
};

class KeepInsideRule : public testing::TestWithParam<KeepRow> {};

TEST_P(KeepInsideRule, MovesTheLeastDistanceKeepingTheSize) {
    const KeepRow& R = GetParam();
    EXPECT_EQ(Text(KeepInside(R.Window, R.Area)), Text(R.Placed));
}

// An area of 1000 x 700 at (100, 50), work area of a monitor whose panel takes its top rows.
constexpr TRect Area{100, 50, 1100, 750};

INSTANTIATE_TEST_SUITE_P(
    Table, KeepInsideRule,
    testing::Values(
        KeepRow{"InsideStays", {200, 100, 500, 300}, Area, {200, 100, 500, 300}},
        KeepRow{"OnTheEdgesStays", {100, 50, 1100, 750}, Area, {100, 50, 1100, 750}},
        KeepRow{"PastTheRightEdge", {900, 100, 1200, 300}, Area, {800, 100, 1100, 300}},
        KeepRow{"PastTheBottomEdge", {200, 600, 500, 800}, Area, {200, 550, 500, 750}},
        KeepRow{"PastTheLeftEdge", {-50, 100, 250, 300}, Area, {100, 100, 400, 300}},
        KeepRow{"PastTheTopEdge", {200, 0, 500, 200}, Area, {200, 50, 500, 250}},
        KeepRow{"PastTheBottomRightCorner", {1000, 700, 1300, 900}, Area, {800, 550, 1100, 750}},
        KeepRow{"PastTheTopLeftCorner", {0, 0, 300, 200}, Area, {100, 50, 400, 250}},
        KeepRow{
            "WiderThanTheAreaLinesUpOnItsLeft", {500, 100, 1700, 300}, Area, {100, 100, 1300, 300}},
        KeepRow{
            "TallerThanTheAreaLinesUpOnItsTop", {200, 300, 500, 1300}, Area, {200, 50, 500, 1050}},
        KeepRow{"NoAreaLeavesItBe", {-500, -500, -200, -300}, TRect{}, {-500, -500, -200, -300}},
        KeepRow{"FarOutsideNeitherWrapsNorOverflows",
                {INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MIN + 20},
                Area,
                {1090, 50, 1100, 70}}),
    RowName);

// ---------------------------------------------------------------------------------------------
// The showcase's torn-off tab
// ---------------------------------------------------------------------------------------------

// Two monitors side by side: the left one 1920 x 1080 with a 40-row panel along its bottom, the
// right one 1280 x 1024 with a 30-row panel along its top.
const std::vector<THeadlessMonitor> TwoMonitors{
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
    {{1920, 0, 3200, 1024}, {1920, 30, 3200, 1024}},
};

struct TearOffRow {
    const char* Name;
    TPoint Drop;   // the release, on the screen
    TPoint Corner; // where the new window's frame opens
};

class TornOffWindow : public testing::TestWithParam<TearOffRow> {};

// The torn-off window's frame is TornOffWidth + 8 by TornOffHeight + 34 (648 x 434); its
// client area opens at the drop point unless that would take the frame off the monitor.
TEST_P(TornOffWindow, OpensWhollyOnTheMonitorOfTheDrop) {
    const TearOffRow& R = GetParam();
    THeadlessBackend* Screen = UseHeadlessScreen();
    Screen->SetMonitors(TwoMonitors);
    auto* Main = new TShowcaseForm(Application);
    Main->Show();
    auto MoveTo = [&](TPoint P) {
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    };
    // Tab 2 pressed in its middle, pulled down out of the strip, and dropped.
    MoveTo(Main->Strip()->ClientToScreen({215, 14}));
    Screen->Press();
    Application->ProcessMessages();
    MoveTo(Main->Strip()->ClientToScreen({215, 120}));
    MoveTo(R.Drop);
    Screen->Release();
    Application->ProcessMessages();

    TForm* Torn = nullptr;
    for (TForm* F : Application->ShownForms())
        if (F != Main && dynamic_cast<TShowcaseForm*>(F))
            Torn = F;
    ASSERT_NE(Torn, nullptr) << "a window for the torn-off tab";
    const TPoint Client = Torn->Window()->ClientOrigin();
    const TRect Frame =
        Bounds(Client.X - TForm::BorderWidth, Client.Y - TForm::CaptionHeight - TForm::BorderWidth,
               Torn->Width(), Torn->Height());
    EXPECT_EQ(Text(Frame), Text(Bounds(R.Corner.X, R.Corner.Y, 648, 434)));
    EXPECT_EQ(Text(Torn->BoundsRect()), Text(Frame)) << "the form knows where it is";
    delete Torn;
    delete Main;
    Screen->SetMonitors({});
}

INSTANTIATE_TEST_SUITE_P(
    Table, TornOffWindow,
    testing::Values(
        // In the open the client area's corner is the drop point.
        TearOffRow{"InTheOpen", {600, 500}, {596, 470}},
        TearOffRow{"NearTheRightEdge", {1900, 500}, {1272, 470}},
        TearOffRow{"NearTheBottomEdgeAboveThePanel", {600, 1030}, {596, 606}},
        TearOffRow{"NearTheBottomRightCorner", {1915, 1075}, {1272, 606}},
        TearOffRow{"NearTheTopLeftCorner", {5, 5}, {1, 0}},
        // The right monitor's panel is at its top: the frame goes below it.
        TearOffRow{"NearTheSecondMonitorsTopBelowItsPanel", {2500, 20}, {2496, 30}},
        TearOffRow{"NearTheSecondMonitorsLeftEdgeStaysThere", {1925, 500}, {1921, 470}},
        TearOffRow{"NearTheSecondMonitorsBottomRightCorner", {3190, 1020}, {2552, 590}},
        // Released past every monitor, the window opens on the nearest one.
        TearOffRow{"BelowTheSecondMonitor", {2500, 1060}, {2496, 590}}),
    RowName);

TEST(MakeFullyVisible, MovesAnOpenWindowOntoItsMonitor) {
    THeadlessBackend* Screen = UseHeadlessScreen();
    Screen->SetMonitors(TwoMonitors);
    auto* F = new TForm(Application);
    F->SetClientSize(400, 300);
    F->SetBounds(1700, 900, F->Width(), F->Height());
    F->Show();
    F->MakeFullyVisible();
    EXPECT_EQ(Text(F->BoundsRect()), Text(Bounds(1512, 706, 408, 334)));
    EXPECT_EQ(F->Window()->ClientOrigin(), (TPoint{1516, 736}));
    // Already wholly on it: nothing moves.
    F->MakeFullyVisible();
    EXPECT_EQ(F->Window()->ClientOrigin(), (TPoint{1516, 736}));
    delete F;
    Screen->SetMonitors({});
}

// A window whose frame the screen may know: MoveInside counts that frame, else the one reckoned.
class TFramedWindow : public TScreenWindow {
  public:
    TFramedWindow(TPoint Origin, TRect Extents) : FOrigin(Origin), FExtents(Extents) {}
    TPoint ClientOrigin() const override { return FOrigin; }
    int32_t ClientWidth() const override { return 400; }
    int32_t ClientHeight() const override { return 300; }
    void SetClientSize(int32_t, int32_t) override {}
    void MoveTo(TPoint Origin) override { FOrigin = Origin; }
    TRect FrameExtents() const override { return FExtents; }
    void SetCaption(const std::string&) override {}
    std::string Caption() const override { return {}; }
    void Present(const uint32_t*, int32_t, int32_t, int32_t) override {}

  private:
    TPoint FOrigin;
    TRect FExtents;
};

struct FrameRow {
    const char* Name;
    TPoint Origin; // the client area's corner before
    TRect Extents; // what the screen knows of the frame
    TPoint Placed; // and after
};

class MoveInsideFrame : public testing::TestWithParam<FrameRow> {};

// In a 1000 x 800 area, with the frame reckoned 4 wide and 30 high above.
TEST_P(MoveInsideFrame, CountsTheRealFrameWhereTheScreenKnowsIt) {
    const FrameRow& R = GetParam();
    TFramedWindow W(R.Origin, R.Extents);
    W.MoveInside({0, 0, 1000, 800}, {4, 30, 4, 4});
    EXPECT_EQ(W.ClientOrigin(), R.Placed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MoveInsideFrame,
    testing::Values(FrameRow{"ReckonedWhereUnknown", {900, 700}, {}, {596, 496}},
                    FrameRow{"ATallerFrameBelow", {900, 700}, {1, 20, 1, 12}, {599, 488}},
                    FrameRow{"ATitleAboveTheTop", {100, 10}, {1, 40, 1, 1}, {100, 40}},
                    FrameRow{"InsideStaysPut", {100, 100}, {1, 20, 1, 5}, {100, 100}}),
    RowName);

} // namespace
