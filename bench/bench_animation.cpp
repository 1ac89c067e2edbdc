// One frame of a slide (Animate) end to end on the headless screen: the slides' timer fires, and
// the loop paints and presents what moved. In the showcase (twenty fitted tabs, nine of them in
// view) on an injected clock stepped by one frame's interval, through the first eight frames of
// each slide, which are all on the way: a new change starts the next slide while the clock
// stands.
//
// Arguments: 0, a tab moved from second to seventh place and back (MoveTabTo), so that five
// tabs slide one place and one slides five; 1, the second tab closed (it narrows away and the
// tabs after it slide one place), then put back outside the timing.
//
// Counters: px_per_frame, the pixels presented per frame.
#include "BenchShowcase.h"

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

enum ESlide { slReorder = 0, slClose = 1 };

constexpr int FramesPerSlide = 8;

void BM_AnimationFrame(benchmark::State& State) {
    TBenchShowcase B;
    TNimbTabs* Strip = B.Form->Strip();
    Strip->SetAnimate(true);
    THeadlessWindow* W = B.Show();
    const ESlide Kind = ESlide(State.range(0));

    bool Back = false;
    // Lets a slide under way end, and starts the next with its change painted.
    auto NextSlide = [&] {
        B.Step(2 * TNimbTabs::AnimationDuration);
        if (Kind == slReorder) {
            Strip->MoveTabTo(Strip, Back ? 6 : 1, Back ? 1 : 6);
            Back = !Back;
        } else {
            // The closed tab comes back without a slide, so that each run closes the same.
            if (Back) {
                Strip->SetAnimate(false);
                Strip->Tabs()->Add()->SetIndex(1);
                Strip->ChangingTabWidth();
                Strip->Invalidate();
                Strip->SetAnimate(true);
                Application->ProcessMessages();
            }
            Strip->DeleteTab(1);
            Back = true;
        }
        Application->ProcessMessages();
    };
    auto OneFrame = [&] { B.Step(TNimbTabs::AnimationInterval); };

    int Frame = FramesPerSlide;
    for (auto _ : State) {
        if (Frame == FramesPerSlide) {
            State.PauseTiming();
            NextSlide();
            Frame = 0;
            State.ResumeTiming();
        }
        OneFrame();
        ++Frame;
    }

    // The window keeps a bounded record of what it presented, so one slide is counted on its
    // own.
    NextSlide();
    W->ClearPresented();
    for (int I = 0; I < FramesPerSlide; ++I)
        OneFrame();
    if (!Strip->Animating())
        State.SkipWithError("the slide ended before its eighth frame: not every frame was one on "
                            "the way");
    State.counters["px_per_frame"] = double(W->PresentedPixels()) / FramesPerSlide;
    W->ClearPresented();
}
BENCHMARK(BM_AnimationFrame)->ArgName("close")->Arg(slReorder)->Arg(slClose);

} // namespace

namespace {

// A tab added and closed again on a scrolling strip of N tabs with Animate on: the change's
// slides take the laid-out run only, whatever the number of tabs.
void BM_AnimatedAddAndClose(benchmark::State& State) {
    Application->SetBackend(CreateHeadlessBackend());
    Application->Initialize();
    TNimbTabs S(nullptr);
    S.SetBounds(0, 0, 492, 28);
    for (int64_t I = 0; I < State.range(0); ++I)
        S.Tabs()->Add();
    S.SetPaintStyle(psScroll);
    S.ChangingTabWidth();
    S.SetAnimate(true);
    for (auto _ : State) {
        S.AddTab();
        S.DeleteTab(S.Tabs()->Count() - 1);
    }
    if (!S.Animating())
        State.SkipWithError("nothing slid");
}
BENCHMARK(BM_AnimatedAddAndClose)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
