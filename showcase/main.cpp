// The showcase program: a browser-like window with the strip's extras (see Showcase.h).
//
//   nimbtabs-showcase                     the window on the desktop
//   nimbtabs-showcase --screenshot F.png  the same window on an in-memory screen, written to F.png
//       [--script "STEPS"]                after the steps of STEPS (the demo's script steps)
//
// The window comes from the same module the demo loads, so a screenshot run never maps SDL and
// one installed module serves both programs.
#include "Script.h"
#include "SdlLoader.h"
#include "Showcase.h"

#include <nimbtabs/backend/Headless.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace nimb;

namespace {

int Usage(const char* Program) {
    std::fprintf(stderr, "usage: %s [--screenshot FILE.png [--script \"STEPS\"]]\n", Program);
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
        else
            return Usage(argv[0]);
    }
    if (ScriptText && !Screenshot)
        return Usage(argv[0]);
    std::vector<TScriptStep> Script;
    if (ScriptText) {
        try {
            Script = ParsePointerScript(ScriptText);
        } catch (const Exception& E) {
            std::fprintf(stderr, "nimbtabs-showcase: %s\n", E.Message().c_str());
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
            std::fprintf(stderr, "nimbtabs-showcase: no display (neither DISPLAY nor "
                                 "WAYLAND_DISPLAY is set); run 'nimbtabs-showcase --screenshot "
                                 "FILE.png' to render the window to a PNG file instead.\n");
            return 1;
        }
        try {
            Application->SetBackend(LoadSdlBackend());
        } catch (const Exception& E) {
            std::fprintf(stderr, "nimbtabs-showcase: %s\n", E.Message().c_str());
            return 1;
        }
    }

    try {
        Application->Initialize();
        TShowcaseForm* Form = nullptr;
        Application->CreateForm(Form);
        if (Headless && !Script.empty()) {
            Form->Show();
            PlayPointerScript(Script, *Headless, *Form);
        }
        Application->Run();
    } catch (const Exception& E) {
        Application->ShowException(E);
        return 1;
    }
    return 0;
}
