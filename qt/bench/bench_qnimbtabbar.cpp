// What hosting the strip in Qt costs on top of the strip's own work: a hover move from a Qt
// mouse event and straight through the hosted screen, a repaint of the widget after a change
// and with nothing changed (the blit of the strip's buffer alone), beside the form's own paint.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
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

#include <cstdlib>
#include <memory>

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

// QTabBar's members on Qt's bar and on ours, in a shown window: N tabs added with addTab (each
// a layout of the bar), and tabAt over twenty tabs.
template <class TBar> void AddTabs(benchmark::State& State) {
    const int N = int(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        auto Top = std::make_unique<QWidget>();
        auto* Bar = new TBar(Top.get());
        Bar->setGeometry(0, 0, 492, Bar->sizeHint().height());
        Top->resize(492, 100);
        Top->show();
        QApplication::processEvents();
        State.ResumeTiming();
        for (int I = 0; I < N; ++I)
            Bar->addTab(QStringLiteral("Document"));
        QApplication::processEvents();
        State.PauseTiming();
        Top.reset();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * N);
}
BENCHMARK_TEMPLATE(AddTabs, QTabBar)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(AddTabs, QNimbTabBar)->Arg(1000)->Unit(benchmark::kMillisecond);

template <class TBar> void TabAt(benchmark::State& State) {
    QWidget Top;
    auto* Bar = new TBar(&Top);
    for (int I = 0; I < 20; ++I)
        Bar->addTab(QStringLiteral("Tab"));
    Bar->setGeometry(0, 0, 492, Bar->sizeHint().height());
    Top.resize(492, 100);
    Top.show();
    QApplication::processEvents();
    int X = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(Bar->tabAt(QPoint(X, 10)));
        X = (X + 37) % 492;
    }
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
    return RunQtBenchmarks(argc, argv);
}
