// One turn of a busy tab's spinner end to end on the headless screen: the spinner's timer fires,
// and the loop paints and presents what changed. In the showcase (twenty fitted tabs) with News
// busy, on an injected clock stepped by one spinner period per turn.
//
// Counters: px_per_frame, the pixels presented per turn (the spinner's box, 16 x 16 at 1x).
#include "BenchShowcase.h"

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

void BM_SpinnerFrame(benchmark::State& State) {
    TBenchShowcase B;
    // News busy for good: the showcase's own ten-second spell would end within the run.
    B.Form->Strip()->Tabs()->GetItem(1)->SetBusy(true);
    THeadlessWindow* W = B.Show();
    for (auto _ : State)
        B.Step(TNimbTabs::BusyInterval);
    // The window keeps a bounded record of what it presented, so one more turn is counted
    // on its own.
    W->ClearPresented();
    B.Step(TNimbTabs::BusyInterval);
    State.counters["px_per_frame"] = double(W->PresentedPixels());
    W->ClearPresented();
}
BENCHMARK(BM_SpinnerFrame);

} // namespace
