// The hit test that precedes every pointer message, on the demo strip and on a strip of
// 10,000 tabs scrolled to the middle (over its tabs, and past them where nothing is hit): time
// per message, repaints asked for and allocations.
#include "Allocations.h"
#include "BenchStrip.h"

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

class TCountingTabs : public TNimbTabs {
  public:
    using TNimbTabs::TNimbTabs;
    void Invalidate() override { ++Invalidations; }
    void InvalidateRect(const TRect&) override { ++Invalidations; }
    long Invalidations = 0;
};

// Sweeps the pointer to and fro along row Y between X0 and X1, a pixel per message.
void Sweep(benchmark::State& State, TCountingTabs& S, int X0, int X1, int Y) {
    int X = X0, Dir = 1;
    long Allocs = AllocationCount();
    S.Invalidations = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(S.Perform(WM_NCHITTEST, 0, MakeLParam(X, Y)));
        X += Dir;
        if (X == X1 || X == X0)
            Dir = -Dir;
    }
    const double N = double(std::max<int64_t>(State.iterations(), 1));
    State.counters["allocs_per_msg"] = double(AllocationCount() - Allocs) / N;
    State.counters["repaints_per_msg"] = double(S.Invalidations) / N;
}

// The demo strip with close buttons shown, so the hit test looks for them too, grown to Tabs
// tabs and scrolled to the middle.
std::unique_ptr<TCountingTabs> Loaded(int Tabs, EPaintStyle Style) {
    auto S = DemoStrip<TCountingTabs>();
    S->SetShowCloseButtons(true);
    S->Tabs()->BeginUpdate();
    while (S->Tabs()->Count() < Tabs)
        S->Tabs()->Add();
    S->Tabs()->EndUpdate();
    S->SetPaintStyle(Style);
    S->SetFirstTab(Tabs / 2);
    return S;
}

void BM_HitTestDemoStrip(benchmark::State& State) {
    auto S = Loaded(4, psStretch);
    Sweep(State, *S, 0, 491, 10);
}

void BM_HitTestScrolledTo5000Of10000(benchmark::State& State) {
    auto S = Loaded(10000, psScroll);
    // Over the four laid-out tabs, from the first to the last.
    Sweep(State, *S, 0, 464, 10);
}

void BM_HitTestMissScrolledTo5000Of10000(benchmark::State& State) {
    auto S = Loaded(10000, psScroll);
    // Past the add button, right of the laid-out run: over no tab and no button.
    Sweep(State, *S, 482, 491, 10);
}

void BM_HitTestBand(benchmark::State& State) {
    auto S = Loaded(10000, psScroll);
    Sweep(State, *S, 0, 491, 26);
}

} // namespace

BENCHMARK(BM_HitTestDemoStrip);
BENCHMARK(BM_HitTestScrolledTo5000Of10000);
BENCHMARK(BM_HitTestMissScrolledTo5000Of10000);
BENCHMARK(BM_HitTestBand);
