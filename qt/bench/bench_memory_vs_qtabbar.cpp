// What a tab costs in memory beside Qt's: 100,000 tabs captioned "Tab 0" to "Tab 99999" added
// to a QTabBar with addTab and to the demo strip through Tabs()->Add() (inside BeginUpdate /
// EndUpdate, as a program fills a strip in code), each laid out once, in one run. Each
// reports bytes_per_tab, the heap it holds per tab; TNimbTabsMemory also reports ratio_to_qt,
// its figure as a share of QtTabBarMemory's. The pair runs in the order listed, Qt first.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
// The figure is the heap in use from malloc's own count (mallinfo2: the chunks handed out,
// with their headers, plus the blocks mapped on their own, such as the tab lists), taken
// before the tabs are added and again once they are laid out. That count is exact and the
// same whichever side runs first: memory the other side freed is no longer counted, while
// the resident size would keep showing whatever malloc holds on to for reuse, and it would
// also count code and font pages touched on first use. resident_bytes_per_tab gives the
// resident size's growth (/proc/self/statm, after malloc_trim returned the free pages) as a
// check: it is a little higher for Qt, whose layouts leave freed scratch memory in pages
// that are still partly in use.
//
// Qt's side takes minutes (see TQuickAddTabBar); --benchmark_filter=TNimbTabs runs the
// strip's alone.
//
//   build/qt/bench/nimbtabs_qt_memory_bench
#include "BenchStrip.h"

#include "QtBenchMain.h"

#include <QTabBar>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace nimb;

namespace {

constexpr int TabCount = 100000;

struct TMemory {
    double Heap = 0;     // bytes malloc has handed out and not had back
    double Resident = 0; // bytes of the process in memory
};

TMemory MemoryNow() {
    // Free pages go back first, so that the resident size shows what is held.
    malloc_trim(0);
    TMemory M;
    const struct mallinfo2 Info = mallinfo2();
    M.Heap = double(Info.uordblks + Info.hblkhd);
    if (FILE* F = std::fopen("/proc/self/statm", "r")) {
        long Size = 0, Pages = 0;
        if (std::fscanf(F, "%ld %ld", &Size, &Pages) == 2)
            M.Resident = double(Pages) * double(sysconf(_SC_PAGESIZE));
        std::fclose(F);
    }
    return M;
}

void Report(benchmark::State& State, const TMemory& Before, const TMemory& After) {
    State.counters["bytes_per_tab"] = (After.Heap - Before.Heap) / TabCount;
    State.counters["resident_bytes_per_tab"] = (After.Resident - Before.Resident) / TabCount;
}

// Qt's bytes per tab in the last QtTabBarMemory run, for the ratio.
double QtBytesPerTab = 0;

// Qt 6's addTab lays the whole bar out again to find the tab under the pointer, even while the
// bar is hidden, so 100,000 of them cost 100,000 layouts. This bar answers its size hints
// with a fixed size while the tabs go in, which takes the text measuring out of those
// layouts; the last addTab then lays every tab out once with the style's own hints. A size
// hint is asked for and used, never kept, so the tabs hold what a plain QTabBar's hold.
class TQuickAddTabBar : public QTabBar {
  public:
    bool Measure = false;

  protected:
    QSize tabSizeHint(int Index) const override {
        return Measure ? QTabBar::tabSizeHint(Index) : QSize(120, 28);
    }
    QSize minimumTabSizeHint(int Index) const override {
        return Measure ? QTabBar::minimumTabSizeHint(Index) : QSize(120, 28);
    }
};

void QtTabBarMemory(benchmark::State& State) {
    for (auto _ : State) {
        auto Bar = std::make_unique<TQuickAddTabBar>();
        Bar->resize(492, 28);
        const TMemory Before = MemoryNow();
        for (int I = 0; I < TabCount - 1; ++I)
            Bar->addTab(QStringLiteral("Tab %1").arg(I));
        Bar->Measure = true;
        Bar->addTab(QStringLiteral("Tab %1").arg(TabCount - 1));
        benchmark::DoNotOptimize(Bar->tabRect(TabCount - 1));
        const TMemory After = MemoryNow();
        Report(State, Before, After);
        QtBytesPerTab = State.counters["bytes_per_tab"];
    }
}

void TNimbTabsMemory(benchmark::State& State) {
    for (auto _ : State) {
        auto Strip = DemoStrip();
        Strip->Tabs()->BeginUpdate();
        Strip->Tabs()->Clear();
        Strip->Tabs()->EndUpdate();
        Strip->ChangingTabWidth();
        const TMemory Before = MemoryNow();
        Strip->Tabs()->BeginUpdate();
        for (int I = 0; I < TabCount; ++I)
            Strip->Tabs()->Add()->SetCaption("Tab " + std::to_string(I));
        Strip->Tabs()->EndUpdate();
        Strip->ChangingTabWidth();
        benchmark::DoNotOptimize(Strip->TabRect(TabCount - 1));
        const TMemory After = MemoryNow();
        Report(State, Before, After);
        if (QtBytesPerTab > 0)
            State.counters["ratio_to_qt"] = State.counters["bytes_per_tab"] / QtBytesPerTab;
    }
}

} // namespace

BENCHMARK(QtTabBarMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TNimbTabsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
