// One turn of a busy tab's spinner end to end on the headless screen: the spinner's timer fires,
// and the loop paints and presents what changed. In the showcase (twenty fitted tabs) with News
// busy, on an injected clock stepped by one spinner period per turn.
//
// Counters: px_per_frame, the pixels presented per turn (the spinner's box, 16 x 16 at 1x).
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include "Showcase.h"

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

void BM_SpinnerFrame(benchmark::State& State) {
    auto Backend = CreateHeadlessBackend();
    Application->SetBackend(std::move(Backend));
    Application->Initialize();
    uint64_t Now = 1000;
    Application->SetClock([&Now] { return Now; });
    auto* Form = new TShowcaseForm(Application);
    // News busy for good: the showcase's own ten-second spell would end within the run.
    Form->Strip()->Tabs()->GetItem(1)->SetBusy(true);
    Form->Show();
    Application->ProcessMessages();
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    for (auto _ : State) {
        Now += TNimbTabs::BusyInterval;
        Application->ProcessTimers();
        Application->ProcessMessages();
    }
    // The window keeps a bounded record of what it presented, so one more turn is counted
    // on its own.
    W->ClearPresented();
    Now += TNimbTabs::BusyInterval;
    Application->ProcessTimers();
    Application->ProcessMessages();
    State.counters["px_per_frame"] = double(W->PresentedPixels());
    W->ClearPresented();
    delete Form;
    Application->SetClock(nullptr);
}
BENCHMARK(BM_SpinnerFrame);

} // namespace
