// Scaling and skin folders: reading a skin folder's PNG sheets, scaling a sheet frame by frame,
// a strip's ChangeScale to 2x and to 1.5x, and painting the strip at 2x against 1x.
#include "BenchStrip.h"
#include <nimbtabs/Skin.h>
#include <nimbtabs/platform/ImageCodecs.h>
#include <nimbtabs/platform/Png.h>

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

std::string Asset(const std::string& Name) {
    return std::string(NIMB_ASSETS_DIR) + "/" + Name;
}

void BM_ReadSkinFolder(benchmark::State& State) {
    std::string Folder = Asset("skin/default");
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadSkin(Folder));
}

void BM_ReadPngTabSheet2x(benchmark::State& State) {
    std::vector<uint8_t> File = ReadFileBytes(Asset("skin/default/tabs@2x.png"));
    TBitmap Sheet;
    for (auto _ : State) {
        ReadPng(File.data(), File.size(), Sheet);
        benchmark::DoNotOptimize(Sheet.Pixel(0, 0));
    }
}

void BM_ScaleTabSheetFrames1_5(benchmark::State& State) {
    TBitmap Sheet;
    LoadGraphicFromFile(Sheet, Asset("tabs.bmp"));
    for (auto _ : State)
        benchmark::DoNotOptimize(ScaleSheetFrames(Sheet, 3, 3, 2));
}

// ChangeScale from 1x: the built-in skin's drawn set (2x) or its 1x sheets scaled (1.5x).
void BM_StripChangeScale(benchmark::State& State) {
    int32_t M = int32_t(State.range(0)), D = int32_t(State.range(1));
    for (auto _ : State) {
        State.PauseTiming();
        auto S = DemoStrip();
        State.ResumeTiming();
        S->ChangeScale(M, D);
        benchmark::DoNotOptimize(S->TabsBitmap()->Height());
    }
}

void BM_PaintAtScale(benchmark::State& State) {
    auto S = DemoStrip();
    if (State.range(0) != 1)
        S->ChangeScale(int32_t(State.range(0)), 1);
    TOffscreen Target(S->Width(), S->Height());
    S->PaintTo(Target.DC());
    for (auto _ : State) {
        S->PaintTo(Target.DC());
        benchmark::DoNotOptimize(Target.Pixel(10, 10));
    }
}

} // namespace

BENCHMARK(BM_ReadSkinFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPngTabSheet2x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleTabSheetFrames1_5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StripChangeScale)->Args({2, 1})->Args({3, 2})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAtScale)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
