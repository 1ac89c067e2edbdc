// A column of tabs (TabPosition tpLeft): a hover change, the hit test and a full paint with 20
// tabs and with 10,000 (scrolled to the middle), which should cost alike, as only the rows in
// view are visited; the layout of up to 1,000,000 tabs, which should grow linearly; and a
// scroll by one tab on the headless screen, from the wheel to the pixels presented.
#include "BenchStrip.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Gdi.h>

#include <benchmark/benchmark.h>

using namespace nimb;

namespace {

// The demo strip as a column 200 x 600 with close buttons and the add button, grown to Tabs
// tabs and scrolled to the middle.
std::unique_ptr<TNimbTabs> Column(int Tabs) {
    auto S = DemoStrip();
    S->SetTabPosition(tpLeft);
    S->SetShowCloseButtons(true);
    S->Tabs()->BeginUpdate();
    while (S->Tabs()->Count() < Tabs)
        S->Tabs()->Add();
    S->Tabs()->EndUpdate();
    S->SetBounds(0, 0, 200, 600);
    S->SetFirstTab(Tabs / 2);
    return S;
}

// The pointer to and fro between the middles of two rows: each message changes the hot tab.
void BM_SideHoverChange(benchmark::State& State) {
    auto S = Column(int(State.range(0)));
    bool Flip = false;
    for (auto _ : State) {
        benchmark::DoNotOptimize(S->Perform(WM_NCHITTEST, 0, MakeLParam(60, Flip ? 37 : 62)));
        Flip = !Flip;
    }
}
BENCHMARK(BM_SideHoverChange)->ArgName("tabs")->Arg(20)->Arg(10000);

// The hit test alone, a row per question down the column's tabs.
void BM_SideTabAt(benchmark::State& State) {
    auto S = Column(int(State.range(0)));
    int Y = 0;
    for (auto _ : State) {
        benchmark::DoNotOptimize(S->TabAt({60, Y}));
        Y = (Y + 1) % 500;
    }
}
BENCHMARK(BM_SideTabAt)->ArgName("tabs")->Arg(20)->Arg(10000);

// The whole column painted off-screen.
void BM_SideFullPaint(benchmark::State& State) {
    auto S = Column(int(State.range(0)));
    TOffscreen Image(S->Width(), S->Height());
    for (auto _ : State)
        S->PaintTo(Image.DC());
}
BENCHMARK(BM_SideFullPaint)->ArgName("tabs")->Arg(20)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Laying out the column again: per tab, the figure should stay flat as the count grows.
void BM_SideLayout(benchmark::State& State) {
    auto S = Column(int(State.range(0)));
    for (auto _ : State)
        S->ChangingTabWidth();
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_SideLayout)
    ->ArgName("tabs")
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// One notch of the wheel on a column in a window on the headless screen, then the loop paints
// and presents what moved: a tab down and back up, one scroll per iteration.
void BM_SideScrollOneTabToPixels(benchmark::State& State) {
    auto Backend = CreateHeadlessBackend();
    THeadlessBackend* Screen = Backend.get();
    Application->SetBackend(std::move(Backend));
    Application->Initialize();
    auto* Form = new TForm(Application);
    Form->SetClientSize(200, 600);
    auto* S = new TNimbTabs(Form);
    ReadDemoStrip(S);
    S->SetTabPosition(tpLeft);
    S->Tabs()->BeginUpdate();
    while (S->Tabs()->Count() < int(State.range(0)))
        S->Tabs()->Add();
    S->Tabs()->EndUpdate();
    S->SetBounds(0, 0, 200, 600);
    S->SetParent(Form);
    S->SetFirstTab(1);
    Form->Show();
    Application->ProcessMessages();
    const TPoint P = S->ClientToScreen({60, 100});
    Screen->MovePointer(P.X, P.Y);
    Application->ProcessMessages();
    bool Down = true;
    for (auto _ : State) {
        Screen->Wheel(0, Down ? -1 : 1);
        Application->ProcessMessages();
        Down = !Down;
    }
    delete Form;
}
// 40 tabs is the fewest that scroll in 600 rows.
BENCHMARK(BM_SideScrollOneTabToPixels)
    ->ArgName("tabs")
    ->Arg(40)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
