// The keyboard and the wheel: a key's way from the backend through the shortcut offer to the
// focused strip and back out, the wheel scrolling a long psScroll strip, a keyboard jump
// across a long strip, and drawing a focus frame.
#include "Allocations.h"
#include "BenchStrip.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/StdCtrls.h>
#include <nimbtabs/platform/User.h>

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

// Left and Right in turn to the focused demo strip on a form that also holds a dozen check
// boxes, each key offered to every control as a shortcut first: time per key press (down
// and up) without painting.
void KeyRoundTrip(benchmark::State& State) {
    auto Backend = CreateHeadlessBackend();
    THeadlessBackend* Screen = Backend.get();
    Application->SetBackend(std::move(Backend));
    Application->Initialize();
    auto* Form = new TForm(Application);
    Form->SetClientSize(492, 400);
    TNimbTabs* Strip = DemoStrip().release();
    Strip->SetParent(Form);
    for (int I = 0; I < 12; ++I) {
        auto* Box = new TCheckBox(Form);
        Box->SetParent(Form);
        Box->SetBounds(5, 40 + 20 * I, 100, 17);
    }
    Form->Show();
    Strip->SetFocus();
    TBackendEvent E;
    bool Right = true;
    long Allocs = AllocationCount();
    for (auto _ : State) {
        Screen->PressKey(Right ? VK_RIGHT : VK_LEFT);
        while (Screen->NextEvent(E, false))
            Application->HandleEvent(E);
        Right = !Right;
    }
    State.counters["allocs_per_key"] =
        double(AllocationCount() - Allocs) / double(std::max<int64_t>(State.iterations(), 1));
    delete Form;
}
BENCHMARK(KeyRoundTrip);

std::unique_ptr<TNimbTabs> LongScrollStrip(int Tabs) {
    auto S = DemoStrip();
    S->Tabs()->BeginUpdate();
    for (int I = 4; I < Tabs; ++I)
        S->Tabs()->Add();
    S->Tabs()->EndUpdate();
    S->SetPaintStyle(psScroll);
    return S;
}

// A wheel notch down and one up in turn over a psScroll strip of N tabs: each re-runs the
// layout once.
void WheelScroll(benchmark::State& State) {
    auto S = LongScrollStrip(int(State.range(0)));
    S->SetFirstTab(int(State.range(0) / 2));
    bool Down = true;
    for (auto _ : State) {
        benchmark::DoNotOptimize(S->Perform(WM_MOUSEWHEEL,
                                            MakeWheelWParam(Down ? -WHEEL_DELTA : WHEEL_DELTA, 0),
                                            MakeLParam(100, 10)));
        Down = !Down;
    }
}
BENCHMARK(WheelScroll)->Arg(10)->Arg(10000)->Arg(1000000);

// End and Home in turn on a focused psScroll strip of N tabs: the selection jumps across the
// whole strip and the run follows it.
void KeyboardJump(benchmark::State& State) {
    auto S = LongScrollStrip(int(State.range(0)));
    bool End = true;
    for (auto _ : State) {
        benchmark::DoNotOptimize(S->Perform(WM_KEYDOWN, End ? VK_END : VK_HOME, 1));
        End = !End;
    }
}
BENCHMARK(KeyboardJump)->Arg(10)->Arg(10000)->Arg(1000000);

// The dotted frame inside a selected tab of the demo strip.
void FocusFrame(benchmark::State& State) {
    TOffscreen Surface(492, 28);
    for (auto _ : State)
        DrawFocusRect(Surface.DC(), {4, 3, 116, 22});
}
BENCHMARK(FocusFrame);

} // namespace
