// Tabs in rows (psRows): the layout at growing tab counts, whose cost per tab should stay flat,
// and the hover change that a pointer sweeping through capped rows asks for, which should cost
// the same with 10,000 tabs as with 20 (the hit test walks only the rows in view).
#include "BenchStrip.h"
#include "StripPrivate.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace nimb;

namespace {

// The demo strip with Count blank tabs in place of its own, in rows: four to a row.
template <typename T> std::unique_ptr<T> RowsStrip(int64_t Count) {
    auto S = DemoStrip<T>();
    S->Tabs()->BeginUpdate();
    S->Tabs()->Clear();
    for (int64_t I = 0; I < Count; ++I)
        S->Tabs()->Add();
    S->Tabs()->EndUpdate();
    S->SetPaintStyle(psRows);
    return S;
}

void BM_LayoutRows(benchmark::State& State) {
    const int64_t Count = State.range(0);
    auto S = RowsStrip<TNimbTabs>(Count);
    S->SetMaxRows(3);
    for (auto _ : State) {
        S->ChangingTabWidth();
        benchmark::DoNotOptimize(S->RowCount());
    }
    State.SetItemsProcessed(State.iterations() * Count);
    State.counters["ns_per_tab"] =
        benchmark::Counter(static_cast<double>(State.iterations() * Count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Three rows shown from the middle of the rows; the pointer moves across the second row in view,
// from tab to tab, and every message changes the hot tab.
void BM_RowsHoverChange(benchmark::State& State) {
    const int64_t Count = State.range(0);
    auto S = RowsStrip<TNimbTabs>(Count);
    S->SetShowCloseButtons(true);
    S->SetMaxRows(3);
    S->SetFirstRow(S->RowCount() / 2);
    S->Perform(CM_MOUSEENTER, 0, 0);
    const int Y = TNimbTabsPrivate::Of(*S).FTabHeight + 10;
    const int Xs[] = {60, 175, 290, 405};
    int K = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(S->Perform(WM_NCHITTEST, 0, MakeLParam(Xs[K], Y)));
        K = (K + 1) % 4;
    }
}

} // namespace

BENCHMARK(BM_LayoutRows)->Arg(10)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RowsHoverChange)->Arg(20)->Arg(10000);
