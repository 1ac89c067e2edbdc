// The tab list of a strip with 1,000 tabs: the menu filled from the tabs, opened in its window
// below the button, painted and presented, then closed, as a click on the button and a choice
// would go.
#include "BenchStrip.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <benchmark/benchmark.h>

#include <string>

using namespace nimb;

namespace {

void BM_TabListOpen(benchmark::State& State) {
    auto Backend = CreateHeadlessBackend();
    THeadlessBackend* Screen = Backend.get();
    Application->SetBackend(std::move(Backend));
    Application->Initialize();
    auto* Form = new TForm(Application);
    Form->SetClientSize(492, 200);
    TNimbTabs* Strip = DemoStrip().release();
    Strip->SetParent(Form);
    Strip->SetPaintStyle(psScroll);
    Strip->SetShowTabList(true);
    // Every tab its own caption and one of the four icons.
    for (int I = Strip->Tabs()->Count(); I < State.range(0); ++I) {
        TTNimbItem* Tab = Strip->Tabs()->Add();
        Tab->SetCaption("Document " + std::to_string(I + 1));
        TPicture Picture;
        Picture.SetGraphic(&DefaultTabIcon(I % DefaultTabIconCount));
        Tab->SetPicture(&Picture);
    }
    Strip->ChangingTabWidth();
    Strip->SetSelectedTab(int(State.range(0)) / 2);
    Form->Show();
    Application->ProcessMessages();
    for (auto _ : State) {
        Strip->OpenTabList();
        Application->PaintDirtyForms();
        Strip->TabListMenu()->Close();
    }
    if (Screen->Windows().size() != 1)
        State.SkipWithError("the list's window stayed open");
    delete Form;
}
BENCHMARK(BM_TabListOpen)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
