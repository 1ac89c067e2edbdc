// The hot paths allocate nothing: the hit test that precedes every pointer message, and a
// repaint of the demo strip with plain captions once their layouts are kept. (Shadowed
// captions are drawn through a scratch surface and may allocate; nothing claims otherwise.)
#include "Allocations.h"
#include "DemoStrip.h"

#include <nimbtabs/platform/Gdi.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace nimb;

namespace {

// The strip sits at the screen origin, so screen and client coordinates agree.
intptr_t HitTest(TNimbTabs& S, int X, int Y) {
    return S.Perform(WM_NCHITTEST, 0, MakeLParam(X, Y));
}

} // namespace

struct StateRow {
    const char* Name;
    std::function<void(TProbeTabs&)> Prepare;
};

void PrintTo(const StateRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

const StateRow StripStates[] = {
    {"Demo", [](TProbeTabs&) {}},
    {"CloseButtons",
     [](TProbeTabs& S) {
         S.SetShowCloseButtons(true);
         S.SetHideCloseButton(false);
     }},
    {"ClosePressed",
     [](TProbeTabs& S) {
         S.SetShowCloseButtons(true);
         HitTest(S, 115 + 90, 5);
         S.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(205, 5));
     }},
    {"ScrolledAmongForty",
     [](TProbeTabs& S) {
         S.AddTabs(36);
         S.SetPaintStyle(psScroll);
         S.SetShowCloseButtons(true);
         S.SetFirstTab(17);
     }},
};

class HotPaths : public testing::TestWithParam<StateRow> {};

// Every pixel of the strip and a margin around it, to and fro, row by row: the pointer enters
// and leaves each tab, close button, the add button and the band.
TEST_P(HotPaths, HitTestSweepAllocatesNothing) {
    auto S = MakeDemoStrip();
    GetParam().Prepare(*S);
    S->Perform(CM_MOUSEENTER, 0, 0);
    int Messages = 0;
    long Allocations = AllocationsDuring([&] {
        for (int Y = -3; Y < S->Height() + 3; ++Y) {
            for (int X = -5; X < S->Width() + 5; ++X, ++Messages)
                HitTest(*S, X, Y);
            for (int X = S->Width() + 5; X-- > -5; ++Messages)
                HitTest(*S, X, Y);
        }
    });
    EXPECT_EQ(Allocations, 0) << "over " << Messages << " hit tests";
    EXPECT_GT(S->Invalidations, 0) << "the sweep changed what is hot";
}

// A repaint after the first, with every state the sweep above passes through: the hot tab,
// a hot close button and the hot add button each get their own paint.
TEST_P(HotPaths, PaintWithPlainCaptionsAllocatesNothing) {
    auto S = MakeDemoStrip();
    S->SetTextShadow(false);
    GetParam().Prepare(*S);
    TOffscreen Target(S->Width(), S->Height());
    const int HotSpots[][2] = {{-1, -1}, {60, 10}, {205, 5}, {320, 5}, {470, 10}};
    for (auto [X, Y] : HotSpots) {
        HitTest(*S, X, Y);
        S->PaintTo(Target.DC()); // the first paint keeps the caption layouts
        long Allocations = AllocationsDuring([&] {
            for (int I = 0; I < 3; ++I)
                S->PaintTo(Target.DC());
        });
        EXPECT_EQ(Allocations, 0) << "hot spot " << X << ", " << Y;
    }
}

INSTANTIATE_TEST_SUITE_P(DemoStrip, HotPaths, testing::ValuesIn(StripStates),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The counter itself: a broken one would make every check above pass.
TEST(AllocationCounter, CountsOnlyWhileArmed) {
    static std::unique_ptr<int> Kept; // escapes, so the compiler cannot drop the allocations
    Kept = std::make_unique<int>(0);
    EXPECT_EQ(AllocationsDuring([] {
                  Kept = std::make_unique<int>(1);
                  Kept = std::make_unique<int>(2);
              }),
              2);
    Kept = std::make_unique<int>(3);
    EXPECT_EQ(AllocationsDuring([] {}), 0);
}
