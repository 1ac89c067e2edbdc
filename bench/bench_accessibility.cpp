// What describing the strip to screen readers costs: the start-up check for an assistive
// technology when none is there, a tab selected through its description until the selected
// report, and what a strip of a thousand tabs holds for screen readers while no client asks
// about its tabs.
#include "Allocations.h"
#include "AtkLoader.h"

#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Forms.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace nimb;

namespace {

// The check every window start makes, without a session bus (nothing is asked): this is all
// that start-up spends on accessibility when no assistive technology is there.
void BM_AtCheckWithoutBus(benchmark::State& State) {
    const char* Saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string Keep = Saved ? Saved : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("AT_SPI_BUS_ADDRESS");
    for (auto _ : State)
        benchmark::DoNotOptimize(AssistiveTechnologyPresent());
    if (Saved)
        setenv("DBUS_SESSION_BUS_ADDRESS", Keep.c_str(), 1);
}
BENCHMARK(BM_AtCheckWithoutBus);

// The same check on a desktop whose session bus runs no screen reader: two questions to the
// bus. Skipped where no session bus is set.
void BM_AtCheckWithBus(benchmark::State& State) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        State.SkipWithError("no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
        return;
    }
    for (auto _ : State)
        benchmark::DoNotOptimize(AssistiveTechnologyPresent());
}
BENCHMARK(BM_AtCheckWithBus)->Unit(benchmark::kMillisecond);

// Where the screen sleeps on the bus's descriptor itself (X), start-up only arms the watch;
// the loop's first turn connects, sends the status question without waiting for its answer
// and sets up the watch for later changes. Both measured here, the turn after the window is
// on the screen. Skipped where no session bus is set.
void BM_AtWatchStartWithBus(benchmark::State& State) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        State.SkipWithError("no session bus (DBUS_SESSION_BUS_ADDRESS is not set)");
        return;
    }
    struct TSleepingScreen : THeadlessBackend {
        bool WaitsOnDescriptors() const override { return true; }
    };
    Application->SetBackend(std::make_unique<TSleepingScreen>());
    Application->Initialize();
    const bool FirstTurn = State.range(0) != 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(StartScreenReaderBridge());
        if (FirstTurn) {
            // The loop's first sleep, cut short.
            std::vector<TWaitDescriptor> Fds;
            int Wait = -1;
            if (TLoopSource* Watch = Application->LoopSource())
                Watch->Prepare(Fds, Wait);
        }
        State.PauseTiming();
        StopScreenReaderWatch();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_AtWatchStartWithBus)
    ->ArgName("first_turn")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

class TCountingListener : public TAccessibleListener {
  public:
    void AccessibleEvent(const TAccEvent& E) override {
        if (E.Kind == TAccEventKind::StateChanged && E.State == asSelected && E.On)
            ++Selected;
    }
    long Selected = 0;
};

// A client's "click" on a tab, from the description's action to the selected report, in
// the program (the bus adds its own hops: the checker prints that figure).
void BM_TabActionToSelectedReport(benchmark::State& State) {
    TNimbTabs Strip(nullptr);
    Strip.SetBounds(0, 0, 492, 28);
    for (int I = 0; I < 4; ++I)
        Strip.Tabs()->Add();
    TCountingListener Listener;
    AccessibleListener = &Listener;
    TAccessible* A = Strip.Accessible();
    int Next = 1;
    for (auto _ : State) {
        A->Child(Next)->DoAction(0);
        Next = (Next + 1) % 4;
    }
    AccessibleListener = nullptr;
    State.counters["reports"] = double(Listener.Selected) / double(State.iterations());
}
BENCHMARK(BM_TabActionToSelectedReport);

// A thousand tabs while a client watches the strip but has asked about none of its tabs:
// selecting walks through them all, and the allocations show that it makes no description
// of a tab (the list's notice sends a client to look).
void BM_ThousandTabsUnasked(benchmark::State& State) {
    TNimbTabs Strip(nullptr);
    Strip.SetBounds(0, 0, 492, 28);
    Strip.SetPaintStyle(psScroll);
    for (int I = 0; I < 1000; ++I)
        Strip.Tabs()->Add();
    TCountingListener Listener;
    AccessibleListener = &Listener;
    const long Before = AllocationCount();
    Strip.Accessible();
    const long MakeStrip = AllocationCount() - Before;
    long Selections = 0;
    const long Start = AllocationCount();
    for (auto _ : State) {
        Strip.SetSelectedIndex(int(Selections++ % 1000));
    }
    State.counters["allocs_strip_description"] = double(MakeStrip);
    State.counters["allocs_per_selection"] =
        double(AllocationCount() - Start) / double(State.iterations());
    AccessibleListener = nullptr;
}
BENCHMARK(BM_ThousandTabsUnasked);

} // namespace
