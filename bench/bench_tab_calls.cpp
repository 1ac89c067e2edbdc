// A tab that calls for the user, end to end on the headless screen, in the showcase (twenty
// fitted tabs) on an injected clock:
//   BM_AttentionPulseFrame  one step of the attention pulse on Mail: the timer fires, and the
//                           loop paints and presents what changed;
//   BM_ProgressStep         Maps's progress one per cent on, painted and presented.
//
// Counters: px_per_frame, the pixels presented per step (the calling tab's box alone).
#include "BenchShowcase.h"

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

TTNimbItem* Captioned(TShowcaseForm& Form, const char* Caption) {
    for (int I = 0; I < Form.Strip()->Tabs()->Count(); ++I)
        if (Form.Strip()->Tabs()->GetItem(I)->Caption() == Caption)
            return Form.Strip()->Tabs()->GetItem(I);
    return nullptr;
}

void BM_AttentionPulseFrame(benchmark::State& State) {
    TBenchShowcase B;
    TTNimbItem* Mail = Captioned(*B.Form, "Mail");
    Mail->SetNeedsAttention(true);
    THeadlessWindow* W = B.Show();
    // The pulse settles after AttentionPulseTime: it is raised again, untimed, before then.
    const unsigned Steps = TNimbTabs::AttentionPulseTime / TNimbTabs::AttentionInterval - 1;
    unsigned Step = 0;
    for (auto _ : State) {
        if (++Step == Steps) {
            State.PauseTiming();
            Mail->SetNeedsAttention(false);
            Mail->SetNeedsAttention(true);
            nimb::Application->ProcessMessages();
            Step = 0;
            State.ResumeTiming();
        }
        B.Step(TNimbTabs::AttentionInterval);
    }
    Mail->SetNeedsAttention(false);
    Mail->SetNeedsAttention(true);
    nimb::Application->ProcessMessages();
    W->ClearPresented();
    B.Step(TNimbTabs::AttentionInterval);
    State.counters["px_per_frame"] = double(W->PresentedPixels());
    W->ClearPresented();
}
BENCHMARK(BM_AttentionPulseFrame);

void BM_ProgressStep(benchmark::State& State) {
    TBenchShowcase B;
    TTNimbItem* Maps = Captioned(*B.Form, "Maps");
    Maps->SetProgress(0);
    THeadlessWindow* W = B.Show();
    int Percent = 0;
    for (auto _ : State) {
        Percent = (Percent + 1) % 101;
        Maps->SetProgress(Percent);
        nimb::Application->ProcessMessages();
    }
    W->ClearPresented();
    Maps->SetProgress((Percent + 1) % 101);
    nimb::Application->ProcessMessages();
    State.counters["px_per_frame"] = double(W->PresentedPixels());
    W->ClearPresented();
}
BENCHMARK(BM_ProgressStep);

} // namespace
