// A tab dragged out of its strip, over another form's strip: one pointer move as the loop
// delivers it, which moves the image's window, finds the strip under the pointer, moves the
// insertion marker, and the paint that follows, which repaints where the marker was and is.
#include "BenchStrip.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

// Two forms side by side on the headless screen, each with the demo strip.
struct TDragOutBench {
    TDragOutBench() {
        auto Backend = CreateHeadlessBackend();
        Screen = Backend.get();
        Application->SetBackend(std::move(Backend));
        Application->Initialize();
        Target = MakeForm(600, TargetStrip);
        Source = MakeForm(0, SourceStrip);
        Application->ProcessMessages();
    }
    ~TDragOutBench() {
        delete Source;
        delete Target;
    }
    TForm* MakeForm(int32_t Left, TNimbTabs*& Strip) {
        auto* F = new TForm(Application);
        F->SetLeft(Left);
        F->SetClientSize(492, 120);
        Strip = DemoStrip().release();
        Strip->SetParent(F);
        Strip->SetAllowDragOut(true);
        F->Show();
        return F;
    }
    void MoveTo(TNimbTabs* Over, int32_t X, int32_t Y) {
        const TPoint P = Over->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        TBackendEvent E;
        while (Screen->NextEvent(E, false))
            Application->HandleEvent(E);
    }

    THeadlessBackend* Screen;
    TForm *Source, *Target;
    TNimbTabs *SourceStrip, *TargetStrip;
};

// The pointer going to and fro over the target strip between two landing places (before tab 1
// and before tab 3), so every move shifts the marker.
void BM_DragOutMove(benchmark::State& State) {
    TDragOutBench B;
    B.MoveTo(B.SourceStrip, 60, 10);
    B.Screen->Press();
    B.MoveTo(B.SourceStrip, 60, 100);
    B.MoveTo(B.TargetStrip, 100, 10);
    Application->PaintDirtyForms();
    bool Right = true;
    for (auto _ : State) {
        B.MoveTo(B.TargetStrip, Right ? 300 : 100, 10);
        Application->PaintDirtyForms();
        Right = !Right;
    }
    if (!B.SourceStrip->DraggingOut() || B.TargetStrip->DropIndex() < 0)
        State.SkipWithError("the drag out did not start");
    B.Screen->PressKey(VK_ESCAPE);
    B.Screen->Release();
    Application->ProcessMessages();
}
BENCHMARK(BM_DragOutMove)->Unit(benchmark::kMicrosecond);

} // namespace
