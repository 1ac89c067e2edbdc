// The strip's options on the pointer path: a lifted tab dragged to and fro across its
// neighbour's middle (each move relays the strip out and moves the item), and the hint
// question asked on every pointer move over a tab whose caption is cut short.
#include "BenchStrip.h"
#include <nimbtabs/platform/User.h>

#include <benchmark/benchmark.h>

namespace {

class TBenchTabs : public TNimbTabs {
  public:
    using TNimbTabs::TNimbTabs;
};

// One pointer move of a drag on the demo strip, through Perform as the loop sends it: the
// tab lifted from x 60 crosses tab 1's middle (175) every move, so every move swaps.
void BM_ReorderDragMove(benchmark::State& State) {
    auto S = DemoStrip<TBenchTabs>();
    S->SetAllowReorder(true);
    S->Perform(WM_NCHITTEST, 0, MakeLParam(60, 10));
    S->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(60, 10));
    S->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(100, 10));
    bool Right = true;
    for (auto _ : State) {
        S->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(Right ? 180 : 60, 10));
        Right = !Right;
    }
    if (!S->Dragging())
        State.SkipWithError("the drag did not start");
}
BENCHMARK(BM_ReorderDragMove);

// The hint over a tab whose caption is cut (measured each time) and over one that fits.
void BM_StripHintAt(benchmark::State& State) {
    auto S = DemoStrip<TBenchTabs>();
    S->Tabs()->GetItem(1)->SetCaption("A caption far too long for any tab");
    const TPoint At{State.range(0) ? 170 : 290, 10};
    for (auto _ : State)
        benchmark::DoNotOptimize(S->HintAt(At));
}
BENCHMARK(BM_StripHintAt)->Arg(1)->Arg(0);

} // namespace
