// A window with a tab strip in the default skin and a panel that names the selected tab, all
// built in code: no form resource, no files beside the program. Its sizes are 96-dpi pixels:
// the form scales to the screen when it opens (960 x 400 with NIMB_SCALE=2 or on a 2x display).
//
//   window                       the window on the desktop, through SDL
//   window --screenshot F.png    the same window on the in-memory screen, written to F.png
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/backend/Sdl.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/StdCtrls.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace nimb;

namespace {

void BuildWindow() {
    TForm* Form = nullptr;
    Application->CreateForm(Form);
    Form->SetCaption("NimbTabs window");
    Form->SetClientSize(480, 200);
    Form->SetPosition(poDesktopCenter);

    auto* Strip = new TNimbTabs(Form); // the form owns and frees its controls
    Strip->SetParent(Form);
    Strip->SetBounds(0, 6, 480, DefaultSkinStripHeight);
    Strip->SetAnchors({akLeft, akTop, akRight});
    ApplyDefaultSkin(Strip);

    auto* Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(0, 6 + DefaultSkinStripHeight, 480, 200 - 6 - DefaultSkinStripHeight);
    Panel->SetAnchors({akLeft, akTop, akRight, akBottom});
    Panel->SetBevelOuter(bvLowered);

    // The strip's events are std::function members: any callable will do.
    Strip->OnTabChange = [Strip, Panel](TObject*) {
        int N = Strip->SelectedTab(); // 1-based, 0 for none
        Panel->SetCaption(N > 0 ? Strip->Tabs()->GetItem(N - 1)->Caption() : "no tab");
    };
    Strip->OnCanAddTab = [](TObject*, int TabsCount, bool& CanAdd) { CanAdd = TabsCount < 8; };

    for (int I = 0; I < DefaultTabIconCount; ++I) {
        TTNimbItem* Tab = Strip->Tabs()->Add();
        Tab->SetCaption("Tab " + std::to_string(I + 1));
        Tab->Picture()->SetGraphic(&DefaultTabIcon(I));
    }
    Strip->SetSelectedTab(1);
    Strip->ChangingTabWidth();
}

} // namespace

int main(int argc, char** argv) {
    const char* Screenshot = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        Screenshot = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--screenshot FILE.png]\n", argv[0]);
        return 2;
    }

    try {
        if (Screenshot) {
            Application->SetBackend(CreateHeadlessBackend());
            Application->SetScreenshotPath(Screenshot);
        } else {
            const char* X11 = std::getenv("DISPLAY");
            const char* Wayland = std::getenv("WAYLAND_DISPLAY");
            if ((!X11 || !*X11) && (!Wayland || !*Wayland)) {
                std::fprintf(stderr, "window: no display; try --screenshot FILE.png\n");
                return 1;
            }
            Application->SetBackend(CreateSdlBackend());
        }
        Application->Initialize();
        BuildWindow();
        Application->Run();
    } catch (const Exception& E) {
        std::fprintf(stderr, "window: %s\n", E.Message().c_str());
        return 1;
    }
    return 0;
}
