// The layout at growing tab counts: the cost per tab should stay flat, and the scroll
// pull-back should cost no more than a plain run.
#include "BenchStrip.h"
#include "StripPrivate.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace nimb;

namespace {

class TBenchTabs : public TNimbTabs {
  public:
    using TNimbTabs::TNimbTabs;
    int32_t& FFirstTab = TNimbTabsPrivate::Of(*this).FFirstTab;
};

// The demo strip with Count blank tabs in place of its own: four of them fit in psScroll.
std::unique_ptr<TBenchTabs> Strip(int64_t Count, EPaintStyle Style) {
    auto S = DemoStrip<TBenchTabs>();
    S->Tabs()->BeginUpdate();
    S->Tabs()->Clear();
    for (int64_t I = 0; I < Count; ++I)
        S->Tabs()->Add();
    S->Tabs()->EndUpdate();
    S->SetPaintStyle(Style);
    return S;
}

void Run(benchmark::State& State, EPaintStyle Style, bool WorstPullBack) {
    const int64_t Count = State.range(0);
    auto S = Strip(Count, Style);
    for (auto _ : State) {
        if (WorstPullBack)
            S->FFirstTab = static_cast<int32_t>(Count - 1);
        S->ChangingTabWidth();
        benchmark::DoNotOptimize(S->FFirstTab);
    }
    State.SetItemsProcessed(State.iterations() * Count);
    State.counters["ns_per_tab"] =
        benchmark::Counter(static_cast<double>(State.iterations() * Count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LayoutStretch(benchmark::State& State) {
    Run(State, psStretch, false);
}
void BM_LayoutScroll(benchmark::State& State) {
    Run(State, psScroll, false);
}
void BM_LayoutScrollWorstPullBack(benchmark::State& State) {
    Run(State, psScroll, true);
}
// Ten tabs share the width; from fourteen on the run scrolls at MinTabWidth.
void BM_LayoutFit(benchmark::State& State) {
    Run(State, psFit, false);
}

// KeepSelectedInView with the last tab selected while the strip's width swings between 492
// and 250 pixels: every layout brings the tab back into the run, which should cost a few
// plain runs, not one per tab.
void BM_LayoutScrollKeepingSelection(benchmark::State& State) {
    const int64_t Count = State.range(0);
    auto S = Strip(Count, psScroll);
    S->SetKeepSelectedInView(true);
    S->SetSelectedTab(static_cast<int>(Count));
    bool Narrow = false;
    for (auto _ : State) {
        Narrow = !Narrow;
        S->SetBounds(0, 0, Narrow ? 250 : 492, S->Height());
        benchmark::DoNotOptimize(S->FFirstTab);
    }
    State.SetItemsProcessed(State.iterations() * Count);
    State.counters["ns_per_tab"] =
        benchmark::Counter(static_cast<double>(State.iterations() * Count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_LayoutScrollKeepingSelection)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_LayoutStretch)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_LayoutScroll)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_LayoutScrollWorstPullBack)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_LayoutFit)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);
