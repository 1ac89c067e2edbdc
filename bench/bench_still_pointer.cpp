// The showcase window moved one tab sideways under a still pointer, on the headless screen, and
// back, one move per iteration: with Application->RetestStillPointer the hover follows (the hit
// test, the hover change, its paint and present); without it the move costs only the screen's
// event. The difference is what the re-test adds to a window move.
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include "Showcase.h"

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

void BM_ShowcaseWindowMovedUnderStillPointer(benchmark::State& State) {
    auto Backend = CreateHeadlessBackend();
    THeadlessBackend* Screen = Backend.get();
    Application->SetBackend(std::move(Backend));
    Application->Initialize();
    Application->SetRetestStillPointer(State.range(0) != 0);
    auto* Form = new TShowcaseForm(Application);
    Form->Show();
    Application->ProcessMessages();
    TNimbTabs* Strip = Form->Strip();
    const TRect Tab = Strip->TabRect(5);
    const int32_t Stride = Strip->TabRect(6).Left - Tab.Left;
    const TPoint P = Strip->ClientToScreen({(Tab.Left + Tab.Right) / 2, 10});
    Screen->MovePointer(P.X, P.Y);
    Application->ProcessMessages();
    const TPoint Home = Form->Window()->ClientOrigin();
    bool Away = false;
    for (auto _ : State) {
        Away = !Away;
        Screen->MoveWindow(Form->Window(), Home.X - (Away ? Stride : 0), Home.Y);
        Application->ProcessMessages();
    }
    State.SetItemsProcessed(State.iterations());
    Application->SetRetestStillPointer(false);
    delete Form;
}
BENCHMARK(BM_ShowcaseWindowMovedUnderStillPointer)->ArgName("retest")->Arg(0)->Arg(1);

} // namespace
