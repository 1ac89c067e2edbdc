// The pointer's hit test beside Qt's: the demo's four-tab strip answering WM_NCHITTEST and a
// shown QTabBar of four tabs the same size answering tabAt, over the same fixed sequence of
// random points inside the strip, in one run. TNimbTabsHitTest reports its time per point as
// a share of QtTabAt's (ratio_to_qt); the pair runs in the order listed, Qt first.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
//   build/qt/bench/nimbtabs_qt_hittest_bench
#include "BenchStrip.h"

#include "QtBenchMain.h"

#include <QApplication>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

using namespace nimb;

namespace {

constexpr int Points = 4096; // a power of two, so the walk wraps with a mask

// The same points for both: seeded, so every run asks the same questions.
const std::vector<TPoint>& RandomPoints(int Width, int Height) {
    static std::vector<TPoint> P = [&] {
        std::mt19937 Random(20270103);
        std::uniform_int_distribution<int> X(0, Width - 1), Y(0, Height - 1);
        std::vector<TPoint> V(Points);
        for (TPoint& Q : V)
            Q = {X(Random), Y(Random)};
        return V;
    }();
    return P;
}

// The strip's time per point in the last QtTabAt run, for the ratio.
double QtNanosPerPoint = 0;

// A QTabBar whose tabs take the places of the strip's.
class TSameSizeTabBar : public QTabBar {
  public:
    TSameSizeTabBar(const TNimbTabs& Strip, QWidget* Parent) : QTabBar(Parent), FStrip(Strip) {}

  protected:
    QSize tabSizeHint(int Index) const override {
        const TRect R = FStrip.TabRect(Index);
        return {R.Width(), R.Height()};
    }
    QSize minimumTabSizeHint(int Index) const override { return tabSizeHint(Index); }

  private:
    const TNimbTabs& FStrip;
};

double NanosPerPoint(std::chrono::steady_clock::duration D, int64_t Iterations) {
    return std::chrono::duration<double, std::nano>(D).count() /
           double(std::max<int64_t>(Iterations, 1));
}

void QtTabAt(benchmark::State& State) {
    auto Strip = DemoStrip();
    QWidget Top;
    Top.resize(Strip->Width(), 100);
    auto* Bar = new TSameSizeTabBar(*Strip, &Top);
    for (int I = 0; I < Strip->Tabs()->Count(); ++I)
        Bar->addTab(QString("NimbTab%1").arg(I + 1));
    Bar->setExpanding(false);
    Bar->setGeometry(0, 0, Strip->Width(), Strip->Height());
    Top.show();
    QApplication::processEvents();
    const std::vector<TPoint>& P = RandomPoints(Strip->Width(), Strip->Height());
    int N = 0;
    const auto Start = std::chrono::steady_clock::now();
    for (auto _ : State) {
        const TPoint& Q = P[N++ & (Points - 1)];
        benchmark::DoNotOptimize(Bar->tabAt(QPoint(Q.X, Q.Y)));
    }
    QtNanosPerPoint = NanosPerPoint(std::chrono::steady_clock::now() - Start, State.iterations());
}

void TNimbTabsHitTest(benchmark::State& State) {
    auto Strip = DemoStrip();
    const std::vector<TPoint>& P = RandomPoints(Strip->Width(), Strip->Height());
    int N = 0;
    const auto Start = std::chrono::steady_clock::now();
    for (auto _ : State) {
        const TPoint& Q = P[N++ & (Points - 1)];
        benchmark::DoNotOptimize(Strip->Perform(WM_NCHITTEST, 0, MakeLParam(Q.X, Q.Y)));
    }
    const double Ns = NanosPerPoint(std::chrono::steady_clock::now() - Start, State.iterations());
    if (QtNanosPerPoint > 0)
        State.counters["ratio_to_qt"] = Ns / QtNanosPerPoint;
}

} // namespace

BENCHMARK(QtTabAt);
BENCHMARK(TNimbTabsHitTest);

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
