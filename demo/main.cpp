// The demo program's entry: start the application, create the window from its form resource
// and run the loop until the window closes.
//
//   nimbtabs-demo                     a window on the desktop
//   nimbtabs-demo --screenshot F.png  the same window on an in-memory screen, written to F.png
//       [--script "STEPS"]            after the pointer steps of STEPS (see Script.h)
//   --scale S                         draw at scale S (1.5, 2 ...) whatever the display reports
#include "Script.h"
#include "SdlLoader.h"
#include "Unit1.h"

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Scaling.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage(const char* Program) {
    std::fprintf(stderr, "usage: %s [--scale S] [--screenshot FILE.png [--script \"STEPS\"]]\n",
                 Program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const char* Screenshot = nullptr;
    const char* ScriptText = nullptr;
    for (int I = 1; I < argc; ++I) {
        if (std::strcmp(argv[I], "--screenshot") == 0 && I + 1 < argc)
            Screenshot = argv[++I];
        else if (std::strcmp(argv[I], "--script") == 0 && I + 1 < argc)
            ScriptText = argv[++I];
        else if (std::strcmp(argv[I], "--scale") == 0 && I + 1 < argc) {
            try {
                SetScreenScale(ParseScreenScale(argv[++I]));
            } catch (const Exception& E) {
                std::fprintf(stderr, "nimbtabs-demo: %s\n", E.Message().c_str());
                return 2;
            }
        } else
            return Usage(argv[0]);
    }
    // A script drives the in-memory screen, so it goes with a screenshot.
    if (ScriptText && !Screenshot)
        return Usage(argv[0]);
    std::vector<TScriptStep> Script;
    if (ScriptText) {
        try {
            Script = ParsePointerScript(ScriptText);
        } catch (const Exception& E) {
            std::fprintf(stderr, "nimbtabs-demo: %s\n", E.Message().c_str());
            return 2;
        }
    }

    THeadlessBackend* Headless = nullptr;
    if (Screenshot) {
        auto Backend = CreateHeadlessBackend();
        Headless = Backend.get();
        Application->SetBackend(std::move(Backend));
        Application->SetScreenshotPath(Screenshot);
    } else {
        const char* X11 = std::getenv("DISPLAY");
        const char* Wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!X11 || !*X11) && (!Wayland || !*Wayland)) {
            std::fprintf(stderr,
                         "nimbtabs-demo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                         "run 'nimbtabs-demo --screenshot FILE.png' to render the window to a "
                         "PNG file instead.\n");
            return 1;
        }
        try {
            Application->SetBackend(LoadSdlBackend());
        } catch (const Exception& E) {
            std::fprintf(stderr, "nimbtabs-demo: %s\n", E.Message().c_str());
            return 1;
        }
    }

    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        if (Headless && !Script.empty()) {
            Form1->Show();
            PlayPointerScript(Script, *Headless, *Form1);
        }
        Application->Run();
    } catch (const Exception& E) {
        Application->ShowException(E);
    } catch (...) {
        // Whatever else was thrown is shown as an exception without a message.
        try {
            throw Exception("");
        } catch (const Exception& E) {
            Application->ShowException(E);
        }
    }
    return 0;
}
