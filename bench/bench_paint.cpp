// Painting the demo strip: the whole paint, and its two parts (skin blends, captions), with
// the allocations each paint makes.
#include "nimbtabs/Nimbtabs.h"
#include "platform/Codecs.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

// Counting allocations replaces the global operator new; the compiler cannot see that the
// matching delete below frees with the same allocator.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> Allocations{0};
}

void* operator new(std::size_t Size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* P = std::malloc(Size ? Size : 1))
        return P;
    throw std::bad_alloc();
}
void operator delete(void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }

namespace {

std::string Asset(const std::string& Name) { return std::string(NIMB_ASSETS_DIR) + "/" + Name; }

// The demo strip: 492 x 28, the default skin, four tabs with icons, shadowed captions.
std::unique_ptr<TNimbTabs> DemoStrip() {
    auto S = std::make_unique<TNimbTabs>(nullptr);
    S->SetBounds(0, 0, 492, 28);
    for (int I = 1; I <= 4; ++I) {
        TTNimbItem* Tab = S->Tabs()->Add();
        Tab->SetCaption("NimbTab" + std::to_string(I));
        TIcon Icon;
        LoadGraphicFromFile(Icon, Asset("tab" + std::to_string(I) + ".ico"));
        Tab->Picture()->SetGraphic(&Icon);
    }
    S->SetTextShadow(true);
    S->SetShowAddButton(true);
    S->Font()->SetName("Segoe UI");
    S->Font()->SetHeight(-12);
    S->Font()->SetColor(5853252);
    S->SetSelectedTab(1);
    S->SetTabMargin(7);
    S->SetTextY(2);
    S->SetCloseButtonX(4);
    S->SetCloseButtonY(1);
    S->SetIconX(3);
    S->SetIconY(4);
    S->SetAddButtonX(-5);
    S->SetTabsOverlapping(5);
    const char* Sheets[] = {"tabs.bmp", "buttons.bmp", "bottom.bmp", "scrollbottom.bmp",
                            "addbutton.bmp"};
    TBitmap* Into[] = {S->TabsBitmap(), S->ButtonsBitmap(), S->BottomBitmap(),
                       S->ScrollBottomBitmap(), S->AddButtonBitmap()};
    for (int I = 0; I < 5; ++I)
        LoadGraphicFromFile(*Into[I], Asset(Sheets[I]));
    S->Loaded();
    return S;
}

void PaintLoop(benchmark::State& State, TNimbTabs& S) {
    TOffscreen Target(S.Width(), S.Height());
    S.PaintTo(Target.DC()); // warm: buffers made, caption layouts kept
    long Before = Allocations.load();
    for (auto _ : State) {
        S.PaintTo(Target.DC());
        benchmark::DoNotOptimize(Target.Pixel(10, 10));
    }
    State.counters["allocs_per_paint"] =
        double(Allocations.load() - Before) / double(std::max<int64_t>(State.iterations(), 1));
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

} // namespace

BENCHMARK(BM_PaintFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFullPlainCaptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintBlendsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintCaptionsOnly)->Unit(benchmark::kMicrosecond);
