// A hover change end to end on the headless screen: the pointer moves onto the next tab, and
// the loop paints and presents what changed. In the demo window (four tabs) and in the
// showcase (twenty fitted tabs), each two ways: as the loop does it now, with the window's
// update region, and with the whole form invalidated first, which is what every change cost
// before windows kept an update region (the whole client area painted and presented).
//
// Counters: px_per_change, the pixels presented per change; present_share, the part of a
// change's time its present alone takes (the same presents timed again after the run).
#include "Unit1.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include "Showcase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace nimb;

namespace {

enum TRepaint { rpRegion, rpWholeForm };

using TClock = std::chrono::steady_clock;

// Moves the pointer between the middles of two tabs of Strip, one change per iteration.
void HoverEndToEnd(benchmark::State& State, TForm* Form, TNimbTabs* Strip, int TabA, int TabB,
                   TRepaint Repaint, THeadlessBackend* Screen) {
    Form->Show();
    Application->ProcessMessages();
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    auto Middle = [&](int I) {
        const TRect R = Strip->TabRect(I);
        return Strip->ClientToScreen({(R.Left + R.Right) / 2, 10});
    };
    const TPoint A = Middle(TabA), B = Middle(TabB);
    Screen->MovePointer(A.X, A.Y);
    Application->ProcessMessages();
    bool Flip = false;
    auto Step = [&] {
        const TPoint P = Flip ? A : B;
        Flip = !Flip;
        Screen->MovePointer(P.X, P.Y);
        if (Repaint == rpWholeForm)
            Form->Invalidate();
        Application->ProcessMessages();
    };
    // The screen keeps a bounded record of what it presented: the pixels per change are
    // counted over a short run of their own.
    constexpr int Counted = 64;
    W->ClearPresented();
    for (int I = 0; I < Counted; ++I)
        Step();
    State.counters["px_per_change"] = double(W->PresentedPixels()) / Counted;
    const auto Start = TClock::now();
    for (auto _ : State)
        Step();
    const double FrameNs = std::chrono::duration<double, std::nano>(TClock::now() - Start).count();
    const double N = double(std::max<int64_t>(State.iterations(), 1));

    // The presents again, alone: the same rectangles from the same surface.
    const std::vector<TRect> Rects(
        W->Presented().end() - std::min<size_t>(W->Presented().size(), 2), W->Presented().end());
    const TOffscreen* S = Form->Surface();
    auto* Bits = const_cast<TOffscreen*>(S)->Bits();
    const int Presents = 2000;
    const auto PresentStart = TClock::now();
    for (int I = 0; I < Presents; ++I)
        W->PresentRects(Bits, S->Width(), S->Height(), S->Width() * 4, &Rects[I % Rects.size()], 1);
    const double PresentNs =
        std::chrono::duration<double, std::nano>(TClock::now() - PresentStart).count() / Presents;
    State.counters["present_share"] = PresentNs / (FrameNs / N);
    W->ClearPresented();
}

void BM_DemoHoverEndToEnd(benchmark::State& State) {
    auto Backend = CreateHeadlessBackend();
    THeadlessBackend* Screen = Backend.get();
    Application->SetBackend(std::move(Backend));
    Application->Initialize();
    auto* Form = new TForm1(Application);
    HoverEndToEnd(State, Form, Form->NimbTabs1, 1, 2, TRepaint(State.range(0)), Screen);
    delete Form;
}
BENCHMARK(BM_DemoHoverEndToEnd)->ArgName("whole_form")->Arg(rpRegion)->Arg(rpWholeForm);

void BM_ShowcaseHoverEndToEnd(benchmark::State& State) {
    auto Backend = CreateHeadlessBackend();
    THeadlessBackend* Screen = Backend.get();
    Application->SetBackend(std::move(Backend));
    Application->Initialize();
    auto* Form = new TShowcaseForm(Application);
    HoverEndToEnd(State, Form, Form->Strip(), 5, 6, TRepaint(State.range(0)), Screen);
    delete Form;
}
BENCHMARK(BM_ShowcaseHoverEndToEnd)->ArgName("whole_form")->Arg(rpRegion)->Arg(rpWholeForm);

} // namespace
