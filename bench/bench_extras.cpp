// The strip's options on the pointer path: a lifted tab dragged to and fro across its
// neighbour's middle (each move relays the strip out and moves the item), the hint question
// asked on every pointer move over a tab whose caption is cut short, and the pop-up windows
// of a context menu and of a hint that follows the pointer.
#include "BenchStrip.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/User.h>

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

class TBenchTabs : public TNimbTabs {
  public:
    using TNimbTabs::TNimbTabs;
};

// One pointer move of a drag on the demo strip, through Perform as the loop sends it: the
// tab lifted from x 60 crosses tab 1's middle (175) every move, so every move swaps.
void BM_ReorderDragMove(benchmark::State& State) {
    auto S = DemoStrip<TBenchTabs>();
    S->SetAllowReorder(true);
    S->Perform(WM_NCHITTEST, 0, MakeLParam(60, 10));
    S->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(60, 10));
    S->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(100, 10));
    bool Right = true;
    for (auto _ : State) {
        S->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(Right ? 180 : 60, 10));
        Right = !Right;
    }
    if (!S->Dragging())
        State.SkipWithError("the drag did not start");
}
BENCHMARK(BM_ReorderDragMove);

// The hint over a tab whose caption is cut (measured each time) and over one that fits.
void BM_StripHintAt(benchmark::State& State) {
    auto S = DemoStrip<TBenchTabs>();
    S->Tabs()->GetItem(1)->SetCaption("A caption far too long for any tab");
    const TPoint At{State.range(0) ? 170 : 290, 10};
    for (auto _ : State)
        benchmark::DoNotOptimize(S->HintAt(At));
}
BENCHMARK(BM_StripHintAt)->Arg(1)->Arg(0);

} // namespace

namespace {

// A form on the headless screen with the demo strip, a menu like the showcase's tab menu and
// two tabs whose captions are cut.
struct TPopupBench {
    TPopupBench() {
        auto Backend = CreateHeadlessBackend();
        Screen = Backend.get();
        Application->SetBackend(std::move(Backend));
        Application->Initialize();
        Form = new TForm(Application);
        Form->SetClientSize(492, 200);
        Form->SetShowHint(true);
        Strip = DemoStrip().release();
        Strip->SetParent(Form);
        Strip->Tabs()->GetItem(1)->SetCaption("A caption far too long for any tab");
        Strip->Tabs()->GetItem(3)->SetCaption("Another caption that does not fit");
        Menu = new TPopupMenu(Form);
        for (const char* Caption :
             {"New tab", "Close tab", "-", "Close other tabs", "Close tabs to the right"})
            Menu->Add(Caption);
        Menu->SetPopupComponent(Strip);
        Form->Show();
        Application->ProcessMessages();
    }
    ~TPopupBench() { delete Form; }
    THeadlessBackend* Screen;
    TForm* Form;
    TNimbTabs* Strip;
    TPopupMenu* Menu;
};

// A context menu opened in a window of its own, painted and presented, then closed: the
// time from the right click's answer to a menu on the screen and back.
void BM_MenuOpenPaintClose(benchmark::State& State) {
    TPopupBench B;
    const TPoint At = B.Form->ClientToScreen({170, 10});
    for (auto _ : State) {
        B.Menu->Popup(At.X, At.Y);
        Application->PaintDirtyForms();
        B.Menu->Close();
    }
    if (B.Screen->Windows().size() != 1)
        State.SkipWithError("the menu's window stayed open");
}
BENCHMARK(BM_MenuOpenPaintClose)->Unit(benchmark::kMicrosecond);

// The pointer going to and fro between two cut tabs while a hint shows: each move asks the
// strip for the hint, moves and resizes the hint window and repaints it.
void BM_HintFollowsThePointer(benchmark::State& State) {
    TPopupBench B;
    uint64_t Now = 0;
    Application->SetClock([&] { return Now; });
    TBackendEvent E;
    auto Move = [&](int X) {
        const TPoint P = B.Form->ClientToScreen({X, 10});
        B.Screen->MovePointer(P.X, P.Y);
        while (B.Screen->NextEvent(E, false))
            Application->HandleEvent(E);
    };
    Move(170);
    Now += Application->HintPause();
    Application->ProcessTimers();
    bool Right = true;
    for (auto _ : State) {
        Move(Right ? 400 : 170);
        Application->PaintDirtyForms();
        Right = !Right;
    }
    if (!Application->HintWindow())
        State.SkipWithError("no hint showed");
    Application->SetClock(nullptr);
}
BENCHMARK(BM_HintFollowsThePointer)->Unit(benchmark::kMicrosecond);

} // namespace
