// The showcase program: a browser-like window with the strip's extras (see Showcase.h).
//
//   nimbtabs-showcase                     the window on the desktop
//   nimbtabs-showcase --screenshot F.png  the same window on an in-memory screen, written to F.png
//       [--script "STEPS"]                after the steps of STEPS (the demo's script steps)
//   nimbtabs-showcase --tab-states ...    with the tabs' states on: pinned, busy, modified, groups,
//                                         and tabs that slide into their places
//   nimbtabs-showcase --scale S ...       at scale S whatever the display says (as NIMB_SCALE)
//
// The window comes from the same module the demo loads, so a screenshot run never maps SDL and
// one installed module serves both programs.
#include "AtkLoader.h"
#include "Script.h"
#include "SdlLoader.h"
#include "Showcase.h"

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Png.h>
#include <nimbtabs/platform/Scaling.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace nimb;

namespace {

constexpr const char* Program = "nimbtabs-showcase";

constexpr int ExitFailure = 1; // the program could not do what was asked
constexpr int ExitUsage = 2;   // the command line is not understood

void PrintUsage(std::FILE* To) {
    std::fprintf(
        To,
        "Usage: %s [--tab-states] [--scale S] [--max-tabs N] [--screenshot FILE.png [--script "
        "\"STEPS\"]]\n",
        Program);
}

void PrintHelp() {
    PrintUsage(stdout);
    std::printf(
        "\n"
        "Shows a browser-like window: the tab strip along the top with close buttons, the add\n"
        "button, tabs that move when dragged, a context menu and hints, and a page below it.\n"
        "\n"
        "Options:\n"
        "  (none)                  open the window on the desktop. The display comes from\n"
        "                          DISPLAY or WAYLAND_DISPLAY (X11 or Wayland); with neither,\n"
        "                          or when no server answers there, the program says so and\n"
        "                          exits with status 1.\n"
        "  --screenshot FILE.png   draw the window on an in-memory screen, write its client\n"
        "                          area (900 x 600 pixels at scale 1) to FILE.png and exit.\n"
        "                          Needs no display.\n"
        "  --script \"STEPS\"        with --screenshot: play pointer and key steps on the\n"
        "                          window before the picture is taken (the steps of\n"
        "                          'nimbtabs-demo --help').\n"
        "  --scale S               draw at scale S (1, 1.25, 1.5, 2 ...; 0.5 to 4) whatever\n"
        "                          the display reports (NIMB_SCALE does the same); at 2 the\n"
        "                          window is 1800 x 1200 pixels.\n"
        "  --tab-states            turn on the tabs' states: Home pinned, News busy for its\n"
        "                          first 10 s, Mail modified, Docs and Calendar in the\n"
        "                          colour group Work, Photos and Music in Leisure; tabs slide\n"
        "                          into their places (unless NIMB_REDUCE_MOTION=1 or the\n"
        "                          desktop asks for reduced motion).\n"
        "  --max-tabs N            refuse more than N tabs (1 to 10000): the add button is\n"
        "                          drawn disabled while the window holds N.\n"
        "  -h, --help              show this help and exit.\n"
        "\n"
        "%s"
        "\n"
        "Example:\n"
        "  %s --screenshot shot.png --script \"move 470 14; wait 600\"\n"
        "\n"
        "Exit status:\n"
        "  0  the window was closed, or the screenshot was written\n"
        "  1  no display could be opened, or the window or the screenshot could not be made\n"
        "  2  the command line is not understood\n",
        ScriptStepsHelp, Program);
}

int UsageError(const std::string& Problem) {
    std::fprintf(stderr, "%s: %s\n", Program, Problem.c_str());
    PrintUsage(stderr);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", Program);
    return ExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    const char* Screenshot = nullptr;
    const char* ScriptText = nullptr;
    const char* Scale = nullptr;
    const char* MaxTabsText = nullptr;
    for (int I = 1; I < argc; ++I) {
        if (std::strcmp(argv[I], "-h") == 0 || std::strcmp(argv[I], "--help") == 0) {
            PrintHelp();
            return 0;
        }
    }
    bool TabStates = false;
    for (int I = 1; I < argc; ++I) {
        const char* A = argv[I];
        if (std::strcmp(A, "--tab-states") == 0) {
            if (TabStates)
                return UsageError("option '--tab-states' is given twice");
            TabStates = true;
            continue;
        }
        const char** Target = std::strcmp(A, "--screenshot") == 0 ? &Screenshot
                              : std::strcmp(A, "--script") == 0   ? &ScriptText
                              : std::strcmp(A, "--scale") == 0    ? &Scale
                              : std::strcmp(A, "--max-tabs") == 0 ? &MaxTabsText
                                                                  : nullptr;
        if (!Target)
            return UsageError((A[0] == '-' ? "unknown option '" : "unexpected argument '") +
                              std::string(A) + "'");
        if (I + 1 >= argc)
            return UsageError("option '" + std::string(A) + "' needs a value");
        if (*Target)
            return UsageError("option '" + std::string(A) + "' is given twice");
        *Target = argv[++I];
    }
    if (Scale) {
        try {
            SetScreenScale(ParseScreenScale(Scale));
        } catch (const Exception& E) {
            return UsageError(E.Message());
        }
    }
    if (ScriptText && !Screenshot)
        return UsageError("--script needs --screenshot");
    if (Screenshot && !HasPngName(Screenshot))
        return UsageError(std::string("the screenshot is written as PNG: its name must end in "
                                      ".png (got '") +
                          Screenshot + "')");
    int MaxTabs = 0;
    if (MaxTabsText) {
        char* End = nullptr;
        errno = 0;
        const long N = std::strtol(MaxTabsText, &End, 10);
        if (End == MaxTabsText || *End || errno || N < 1 || N > TShowcaseForm::MaxTabLimit)
            return UsageError("--max-tabs needs a whole number from 1 to " +
                              std::to_string(TShowcaseForm::MaxTabLimit) + ", not '" + MaxTabsText +
                              "'");
        MaxTabs = int(N);
    }
    std::vector<TScriptStep> Script;
    if (ScriptText) {
        try {
            Script = ParsePointerScript(ScriptText);
        } catch (const Exception& E) {
            return UsageError(E.Message());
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
                         "%s: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                         "run '%s --screenshot FILE.png' to render the window to a PNG "
                         "file instead.\n",
                         Program, Program);
            return ExitFailure;
        }
        try {
            Application->SetBackend(LoadSdlBackend());
        } catch (const Exception& E) {
            std::fprintf(stderr, "%s: %s\n", Program, E.Message().c_str());
            return ExitFailure;
        }
    }

    try {
        Application->Initialize();
        // Hover follows what moves under a still pointer: a moved or resized window, a
        // scrolled strip, the tab that takes a closed one's place.
        Application->SetRetestStillPointer(true);
        if (!Headless)
            StartScreenReaderBridge();
        TShowcaseForm* Form = nullptr;
        Application->CreateForm(Form);
        if (TabStates)
            Form->ShowTabStates();
        if (MaxTabs > 0)
            Form->SetTabLimit(MaxTabs);
        if (Headless && !Script.empty()) {
            Form->Show();
            PlayPointerScript(Script, *Headless, *Form);
        }
        Application->Run();
        StopScreenReaderWatch();
    } catch (const Exception& E) {
        Application->ShowException(E);
        return ExitFailure;
    }
    return 0;
}
