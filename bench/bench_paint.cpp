// Painting the demo strip: the whole paint, and its two parts (skin blends, captions), with
// the allocations each paint makes; and a strip of 10,000 tabs scrolled to the middle.
#include "Allocations.h"
#include "BenchStrip.h"
#include <nimbtabs/NimbTabs.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace nimb;

namespace {

void PaintLoop(benchmark::State& State, TNimbTabs& S) {
    TOffscreen Target(S.Width(), S.Height());
    S.PaintTo(Target.DC()); // warm: buffers made, caption layouts kept
    long Before = AllocationCount();
    for (auto _ : State) {
        S.PaintTo(Target.DC());
        benchmark::DoNotOptimize(Target.Pixel(10, 10));
    }
    State.counters["allocs_per_paint"] =
        double(AllocationCount() - Before) / double(std::max<int64_t>(State.iterations(), 1));
}

void BM_PaintFull(benchmark::State& State) {
    auto S = DemoStrip();
    PaintLoop(State, *S);
}

void BM_PaintBlendsOnly(benchmark::State& State) {
    auto S = DemoStrip();
    for (int I = 0; I < 4; ++I) {
        S->Tabs()->GetItem(I)->SetCaption("");
        S->Tabs()->GetItem(I)->SetPicture(nullptr);
    }
    PaintLoop(State, *S);
}

void BM_PaintCaptionsOnly(benchmark::State& State) {
    auto S = DemoStrip();
    // Sheets emptied in place: the metrics stay, the blends draw nothing.
    for (TBitmap* B : {S->TabsBitmap(), S->ButtonsBitmap(), S->BottomBitmap(),
                       S->ScrollBottomBitmap(), S->AddButtonBitmap()})
        B->Assign(nullptr);
    for (int I = 0; I < 4; ++I)
        S->Tabs()->GetItem(I)->SetPicture(nullptr);
    PaintLoop(State, *S);
}

void BM_PaintFullPlainCaptions(benchmark::State& State) {
    auto S = DemoStrip();
    S->SetTextShadow(false);
    PaintLoop(State, *S);
}

void BM_PaintScrolledTo5000Of10000(benchmark::State& State) {
    auto S = DemoStrip();
    S->Tabs()->BeginUpdate();
    while (S->Tabs()->Count() < 10000)
        S->Tabs()->Add();
    S->Tabs()->EndUpdate();
    S->SetPaintStyle(psScroll);
    S->SetFirstTab(5000);
    PaintLoop(State, *S);
}

} // namespace

BENCHMARK(BM_PaintFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFullPlainCaptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintBlendsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintCaptionsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintScrolledTo5000Of10000)->Unit(benchmark::kMicrosecond);
