// A hover change end to end, side by side in one run: the pointer moves onto the next tab and
// stays until the changed pixels are presented.
//   - QtTabBarHover: Qt's QTabBar in a QWidget window the size of the demo's, four tabs with
//     the demo's icons and captions in the demo's font, on Qt's offscreen platform; the move
//     goes in through the window system interface, and the events it posts (hover, update
//     request, paint, flush to the backing store) are handled.
//   - NimbDemoHover: the demo window on the headless screen; the move goes in through the
//     screen, and the loop paints and presents the update region.
//   - QtTabBarHover20 and NimbShowcaseHover: the same with twenty tabs in a 900 x 600 window,
//     Qt's bar beside the showcase's fitted strip.
//   - NimbDemoHoverSdl and NimbDemoHoverSdlSurface: the demo in a real SDL window on the X
//     server in DISPLAY, presenting through shared memory and through SDL's window surface;
//     SdlBareChange: the least a change shown on that server costs, with nothing painted.
// Counters: px_per_change, the pixels repainted (Qt: the paint events' regions) or presented
// (ours) per change.
//
//   build/qt/bench/nimbtabs_qt_hover_bench
#include "QtBenchMain.h"
#include "SdlLoader.h"
#include "Showcase.h"
#include "Unit1.h"

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTabBar>

#include <SDL.h>
#include <SDL_syswm.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace nimb;

namespace {

// Adds up the area of the paint events a widget receives.
class TPaintCounter : public QObject {
  public:
    int64_t Pixels = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint)
            for (const QRect& R : static_cast<QPaintEvent*>(Event)->region())
                Pixels += int64_t(R.width()) * R.height();
        return false;
    }
};

// Qt's bar with Tabs tabs across a Width x Height window.
void QtHover(benchmark::State& State, int Tabs, int Width, int Height) {
    QWidget Top;
    Top.resize(Width, Height);
    auto* Bar = new QTabBar(&Top);
    // The face the framework draws "Segoe UI" in (its fonts.conf).
    QFont Font("Open Sans");
    Font.setPixelSize(12);
    Bar->setFont(Font);
    for (int I = 1; I <= Tabs; ++I)
        Bar->addTab(QIcon(QString(NIMB_ASSETS_DIR "/tab%1.ico").arg((I - 1) % 4 + 1)),
                    QString("NimbTab%1").arg(I));
    Bar->setGeometry(0, 7, Width, 28);
    // The look that lights the tab under the pointer (Fusion) and the hover tracking it needs.
    Bar->setAttribute(Qt::WA_Hover);
    Top.show();
    QApplication::processEvents();
    const QPoint A = Bar->tabRect(1).center(), B = Bar->tabRect(2).center();
    // The application turns a move over a widget that tracks hovering into a hover event,
    // which is what lights a tab.
    auto Move = [&](QPoint P) {
        QMouseEvent E(QEvent::MouseMove, P, Bar->mapToGlobal(P), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(Bar, &E);
        QApplication::processEvents();
    };
    Move(A);
    TPaintCounter Counter;
    Bar->installEventFilter(&Counter);
    bool Flip = false;
    for (auto _ : State) {
        Move(Flip ? A : B);
        Flip = !Flip;
    }
    State.counters["hover_tracked"] = Bar->testAttribute(Qt::WA_Hover);
    State.counters["px_per_change"] =
        double(Counter.Pixels) / double(std::max<int64_t>(State.iterations(), 1));
    Bar->removeEventFilter(&Counter);
}

void QtTabBarHover(benchmark::State& State) {
    QtHover(State, 4, 492, 249);
}
BENCHMARK(QtTabBarHover);

void QtTabBarHover20(benchmark::State& State) {
    QtHover(State, 20, TShowcaseForm::StartWidth, TShowcaseForm::StartHeight);
}
BENCHMARK(QtTabBarHover20);

// Our Form on a fresh headless screen, the pointer moving between tabs TabA and TabB of Strip.
void NimbHover(benchmark::State& State, TForm* Form, TNimbTabs* Strip, int TabA, int TabB) {
    Form->Show();
    Application->ProcessMessages();
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    THeadlessBackend* Screen = static_cast<THeadlessBackend*>(Application->Backend());
    auto Middle = [&](int I) {
        const TRect R = Strip->TabRect(I);
        return Strip->ClientToScreen({(R.Left + R.Right) / 2, 10});
    };
    const TPoint A = Middle(TabA), B = Middle(TabB);
    Screen->MovePointer(A.X, A.Y);
    Application->ProcessMessages();
    bool Flip = false;
    auto Step = [&] {
        const TPoint P = Flip ? A : B;
        Flip = !Flip;
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    };
    // The screen keeps a bounded record of what it presented: the pixels per change are
    // counted over a short run of their own.
    constexpr int Counted = 64;
    W->ClearPresented();
    for (int I = 0; I < Counted; ++I)
        Step();
    State.counters["px_per_change"] = double(W->PresentedPixels()) / Counted;
    for (auto _ : State)
        Step();
    delete Form;
}

void UseHeadlessScreen() {
    Application->SetBackend(CreateHeadlessBackend());
    Application->Initialize();
}

void NimbDemoHover(benchmark::State& State) {
    UseHeadlessScreen();
    auto* Form = new TForm1(Application);
    NimbHover(State, Form, Form->NimbTabs1, 1, 2);
}
BENCHMARK(NimbDemoHover);

void NimbShowcaseHover(benchmark::State& State) {
    UseHeadlessScreen();
    auto* Form = new TShowcaseForm(Application);
    NimbHover(State, Form, Form->Strip(), 5, 6);
}
BENCHMARK(NimbShowcaseHover);

// The SDL backend on the X server in DISPLAY (the bench script starts Xvfb), opened once for
// the process: SDL forgets its settings when its video subsystem closes, and a second backend
// would open it anew without them.
bool UseSdlScreen(benchmark::State& State) {
    static TBackend* Open = nullptr;
    if (Open && Application->Backend() == Open)
        return true;
    if (Open) {
        State.SkipWithError("a headless run replaced the SDL backend, which opens once a process: "
                            "run the SDL benchmarks without random interleaving");
        return false;
    }
    if (!getenv("DISPLAY")) {
        State.SkipWithError("no X display: run under xvfb-run");
        return false;
    }
    try {
        std::unique_ptr<TBackend> Backend = LoadSdlBackend(NIMB_QT_BENCH_SDL_DIR);
        Open = Backend.get();
        Application->SetBackend(std::move(Backend));
    } catch (const std::exception& E) {
        State.SkipWithError(E.what());
        return false;
    }
    Application->Initialize();
    return true;
}

// The demo in a real window, shown and settled, with the SDL id of its window.
struct TSdlDemo {
    TForm1* Form = nullptr;
    uint32_t Id = 0;
    explicit TSdlDemo(bool SharedMemory) {
        setenv("NIMB_X11_NO_MITSHM", SharedMemory ? "0" : "1", 1);
        Form = new TForm1(Application);
        Form->Show();
        for (int I = 0; I < 20; ++I) {
            Application->ProcessMessages();
            SDL_Delay(5);
        }
        for (uint32_t I = 1; I < 64 && !Id; ++I)
            if (SDL_Window* W = SDL_GetWindowFromID(I))
                if (Form->Caption() == SDL_GetWindowTitle(W))
                    Id = I;
    }
    ~TSdlDemo() {
        delete Form;
        Application->ProcessMessages();
    }
    TSdlDemo(const TSdlDemo&) = delete;
    TSdlDemo& operator=(const TSdlDemo&) = delete;
    // A move of the pointer pushed into SDL's queue as the server's motion event would arrive.
    void Push(TPoint P) const {
        SDL_Event E{};
        E.type = SDL_MOUSEMOTION;
        E.motion.windowID = Id;
        E.motion.x = P.X;
        E.motion.y = P.Y;
        SDL_PushEvent(&E);
    }
};

// The demo window in a real window, each move of the pointer pushed into SDL's queue and the
// change presented: through the memory the X server shares (SharedMemory), or through SDL's
// own window surface, which waits for a round trip to the server after every present.
void SdlHover(benchmark::State& State, bool SharedMemory) {
    if (!UseSdlScreen(State))
        return;
    TSdlDemo Demo(SharedMemory);
    TForm1* Form = Demo.Form;
    TNimbTabs* Strip = Form->NimbTabs1;
    auto Middle = [&](int I) {
        const TRect R = Strip->TabRect(I);
        return Form->ScreenToClient(Strip->ClientToScreen({(R.Left + R.Right) / 2, 10}));
    };
    const TPoint A = Middle(1), B = Middle(2);
    auto Move = [&](TPoint P) {
        Demo.Push(P);
        Application->ProcessMessages();
    };
    // The moves must reach the strip: the form's pixels differ with the other tab hot.
    auto Sum = [&] {
        const TOffscreen* S = Form->Surface();
        uint64_t H = 0;
        for (int Y = 0; S && Y < std::min(S->Height(), 30); ++Y)
            for (int X = 0; X < S->Width(); ++X)
                H = H * 31 + S->Pixel(X, Y);
        return H;
    };
    Move(A);
    const uint64_t AtA = Sum();
    Move(B);
    if (!Demo.Id || Sum() == AtA) {
        State.SkipWithError("the pointer's moves did not reach the strip");
        return;
    }
    bool Flip = false;
    for (auto _ : State) {
        Move(Flip ? B : A);
        Flip = !Flip;
    }
}

void NimbDemoHoverSdl(benchmark::State& State) {
    SdlHover(State, true);
}
// One run of a fixed length each: the window backend is opened once per process.
BENCHMARK(NimbDemoHoverSdl)->Iterations(20000);

void NimbDemoHoverSdlSurface(benchmark::State& State) {
    SdlHover(State, false);
}
BENCHMARK(NimbDemoHoverSdlSurface)->Iterations(20000);

// The least any change shown on the X server costs, whoever draws it: the same move taken
// from SDL's queue and one request sent to the server (a NoOperation), with nothing painted.
void SdlBareChange(benchmark::State& State) {
    if (!UseSdlScreen(State))
        return;
    TSdlDemo Demo(true);
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    SDL_Window* W = SDL_GetWindowFromID(Demo.Id);
    if (!W || !SDL_GetWindowWMInfo(W, &Info) || Info.subsystem != SDL_SYSWM_X11) {
        State.SkipWithError("no X11 window");
        return;
    }
    Display* D = Info.info.x11.display;
    for (auto _ : State) {
        Demo.Push({10, 10});
        SDL_Event E;
        while (SDL_PollEvent(&E)) {
        }
        XNoOp(D);
        XFlush(D);
    }
}
BENCHMARK(SdlBareChange)->Iterations(20000);

} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, "Fusion");
}
