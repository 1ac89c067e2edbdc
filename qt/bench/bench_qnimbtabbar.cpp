// What hosting the strip in Qt costs on top of the strip's own work: a hover move from a Qt
// mouse event and straight through the hosted screen, a repaint of the widget after a change
// and with nothing changed (the blit of the strip's buffer alone), beside the form's own paint.
// Then the drop-in beside Qt's own bar in one run, each pair Qt first, in a shown window
// (Fusion): a hover change to the screen (HoverToScreen: a move onto the next tab, and the
// paint and flush it asks for), a thousand addTab calls (AddTabs) and tabAt (TabAt). Each
// QNimbTabBar row reports ratio_to_qt, its time as a share of the QTabBar row's before it (0.33
// or less: three times as fast). Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise; --benchmark_filter='<' runs the pairs alone.
//
//   build/qt/bench/nimbtabs_qt_bench
#include "QtBenchMain.h"

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Host.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/qt/QNimbTabBar.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

using namespace nimb;

namespace {

// The hosted screen the bars share, as the framework knows it.
THostBackend* HostScreen() {
    return dynamic_cast<THostBackend*>(Application->Backend());
}

struct TBench {
    QWidget Top;
    QNimbTabBar* Bar;
    TBench() {
        Bar = new QNimbTabBar(&Top);
        for (int I = 0; I < 4; ++I)
            Bar->strip()->AddTab();
        Bar->setGeometry(0, 0, 492, DefaultSkinStripHeight);
        Top.resize(492, 100);
        Top.show();
        QApplication::processEvents();
    }
    QPoint TabCentre(int I) const {
        const TRect Tab = Bar->strip()->TabRect(I);
        return {Tab.Left + Tab.Width() / 2, 10};
    }
};

// A Qt mouse move that moves the light from one tab to another, with the paint it asks for.
void QtHoverMove(benchmark::State& State) {
    TBench B;
    const QPoint A = B.TabCentre(0), C = B.TabCentre(1);
    bool Flip = false;
    for (auto _ : State) {
        const QPoint P = Flip ? A : C;
        Flip = !Flip;
        QMouseEvent E(QEvent::MouseMove, P, B.Bar->mapToGlobal(P), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(B.Bar, &E);
    }
}
BENCHMARK(QtHoverMove);

// The same move handed to the hosted screen directly: the framework's share of QtHoverMove.
void HostedHoverMove(benchmark::State& State) {
    TBench B;
    THostBackend* Screen = HostScreen();
    const QPoint A = B.Bar->mapToGlobal(B.TabCentre(0)), C = B.Bar->mapToGlobal(B.TabCentre(1));
    auto* Window = static_cast<THostWindow*>(GetParentForm(B.Bar->strip())->Window());
    bool Flip = false;
    for (auto _ : State) {
        const QPoint P = Flip ? A : C;
        Flip = !Flip;
        TBackendEvent E;
        E.Kind = TBackendEventKind::PointerMove;
        E.Window = Window;
        E.Screen = {P.x(), P.y()};
        Screen->Deliver(E);
    }
}
BENCHMARK(HostedHoverMove);

// A repaint after a change: the strip paints into its buffer, Qt draws it into the backing
// store.
void QtRepaintChanged(benchmark::State& State) {
    TBench B;
    for (auto _ : State) {
        B.Bar->strip()->Invalidate();
        B.Bar->repaint();
    }
}
BENCHMARK(QtRepaintChanged);

// A repaint with nothing changed: only the buffer is drawn, with no conversion.
void QtRepaintUnchanged(benchmark::State& State) {
    TBench B;
    for (auto _ : State)
        B.Bar->repaint();
}
BENCHMARK(QtRepaintUnchanged);

// QTabBar's members on Qt's bar and on ours, in a shown window. Each pair runs Qt's first:
// ours reports its time per operation as a share of that (ratio_to_qt).
template <class TBar> constexpr bool IsQt = std::is_same_v<TBar, QTabBar>;
std::map<std::string, double> QtNanos; // per operation, by pair

// Times the operations of one call of a benchmark by hand, around the parts it marks, and
// leaves the ratio counter on ours.
template <class TBar> struct TRatio {
    std::string Pair;
    std::chrono::steady_clock::duration Spent{};
    int64_t Operations = 0;
    std::chrono::steady_clock::time_point Start;
    explicit TRatio(std::string Of) : Pair(std::move(Of)) {}
    void Begin() { Start = std::chrono::steady_clock::now(); }
    void End(int64_t Count) {
        Spent += std::chrono::steady_clock::now() - Start;
        Operations += Count;
    }
    void Report(benchmark::State& State) {
        if (Operations == 0)
            return;
        const double Ns = std::chrono::duration<double, std::nano>(Spent).count() / Operations;
        if (IsQt<TBar>)
            QtNanos[Pair] = Ns;
        else if (QtNanos.count(Pair) && QtNanos[Pair] > 0)
            State.counters["ratio_to_qt"] = Ns / QtNanos[Pair];
    }
};

// A bar of Tabs tabs across a shown 492 x 100 window, lit where the pointer rests.
template <class TBar> struct TShownBar {
    QWidget Top;
    TBar* Bar = new TBar(&Top);
    explicit TShownBar(int Tabs) {
        for (int I = 0; I < Tabs; ++I)
            Bar->addTab(QString("NimbTab%1").arg(I + 1));
        Bar->setAttribute(Qt::WA_Hover);
        Bar->setGeometry(0, 0, 492, Bar->sizeHint().height());
        Top.resize(492, 100);
        Top.show();
        QApplication::processEvents();
    }
};

// The pointer moves onto the next tab and the window's changed pixels reach the screen: the
// move, the hover it becomes, the paint and the flush to the backing store.
template <class TBar> void HoverToScreen(benchmark::State& State) {
    TShownBar<TBar> B(4);
    const QPoint A = B.Bar->tabRect(1).center(), C = B.Bar->tabRect(2).center();
    TRatio<TBar> Ratio("HoverToScreen");
    bool Flip = false;
    for (auto _ : State) {
        Ratio.Begin();
        const QPoint P = Flip ? A : C;
        Flip = !Flip;
        QMouseEvent E(QEvent::MouseMove, P, B.Bar->mapToGlobal(P), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(B.Bar, &E);
        QApplication::processEvents();
        Ratio.End(1);
    }
    Ratio.Report(State);
}
BENCHMARK_TEMPLATE(HoverToScreen, QTabBar);
BENCHMARK_TEMPLATE(HoverToScreen, QNimbTabBar);

// N tabs added with addTab (each a layout of the bar) and shown.
template <class TBar> void AddTabs(benchmark::State& State) {
    const int N = int(State.range(0));
    TRatio<TBar> Ratio("AddTabs");
    for (auto _ : State) {
        State.PauseTiming();
        auto Top = std::make_unique<QWidget>();
        auto* Bar = new TBar(Top.get());
        Bar->setGeometry(0, 0, 492, Bar->sizeHint().height());
        Top->resize(492, 100);
        Top->show();
        QApplication::processEvents();
        State.ResumeTiming();
        Ratio.Begin();
        for (int I = 0; I < N; ++I)
            Bar->addTab(QStringLiteral("Document"));
        QApplication::processEvents();
        Ratio.End(1);
        State.PauseTiming();
        Top.reset();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * N);
    Ratio.Report(State);
}
BENCHMARK_TEMPLATE(AddTabs, QTabBar)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(AddTabs, QNimbTabBar)->Arg(1000)->Unit(benchmark::kMillisecond);

// tabAt over twenty tabs, at points spread across the bar.
template <class TBar> void TabAt(benchmark::State& State) {
    TShownBar<TBar> B(20);
    TRatio<TBar> Ratio("TabAt");
    int X = 0;
    Ratio.Begin();
    for (auto _ : State) {
        benchmark::DoNotOptimize(B.Bar->tabAt(QPoint(X, 10)));
        X = (X + 37) % 492;
    }
    Ratio.End(State.iterations());
    Ratio.Report(State);
}
BENCHMARK_TEMPLATE(TabAt, QTabBar);
BENCHMARK_TEMPLATE(TabAt, QNimbTabBar);

// The form's own paint of the same strip, with no Qt in the way.
void FormPaintAll(benchmark::State& State) {
    TForm Form(nullptr);
    Form.SetClientSize(492, DefaultSkinStripHeight);
    auto* Strip = new TNimbTabs(&Form);
    Strip->SetParent(&Form);
    Strip->SetBounds(0, 0, 492, DefaultSkinStripHeight);
    ApplyDefaultSkin(Strip);
    for (int I = 0; I < 4; ++I)
        Strip->AddTab();
    for (auto _ : State)
        Form.PaintAll();
}
BENCHMARK(FormPaintAll);

} // namespace

int main(int argc, char** argv) {
    // Fusion lights the tab under the pointer, as the strip does.
    return RunQtBenchmarks(argc, argv, "Fusion");
}
