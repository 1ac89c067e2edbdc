// The demo program's entry: start the application, create the window from its form resource
// and run the loop until the window closes. `nimbtabs-demo --help` lists the options.
//
// Two ways to run, with different exit codes on failure:
//   - the window (no option): a GUI program. An error that reaches the entry is shown in a
//     message box and the program still ends with 0, as the desktop program it imitates does;
//     only a missing or unreachable display ends it with 1, before any window exists.
//   - --screenshot: a command-line tool. Any failure is printed on stderr and ends it with 1,
//     so that scripts see it; a command line that is not understood ends it with 2.
#include "AtkLoader.h"
#include "Script.h"
#include "SdlLoader.h"
#include "Unit1.h"

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Png.h>
#include <nimbtabs/platform/Scaling.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>

using namespace nimb;

namespace {

constexpr const char* Program = "nimbtabs-demo";

constexpr int ExitFailure = 1; // the program could not do what was asked
constexpr int ExitUsage = 2;   // the command line is not understood

void PrintUsage(std::FILE* To) {
    std::fprintf(To,
                 "Usage: %s [--scale S] [--editable] [--screenshot FILE.png [--script "
                 "\"STEPS\"]]\n",
                 Program);
}

void PrintHelp() {
    PrintUsage(stdout);
    std::printf(
        "\n"
        "Shows the TNimbTabs example window: a skinnable tab strip and the controls that\n"
        "change its options while it runs.\n"
        "\n"
        "Options:\n"
        "  (none)                  open the window on the desktop. The display comes from\n"
        "                          DISPLAY or WAYLAND_DISPLAY (X11 first, then Wayland);\n"
        "                          with neither, or when no server answers there, the\n"
        "                          program says so and exits with status 1.\n"
        "  --screenshot FILE.png   draw the window on an in-memory screen, write its client\n"
        "                          area (492 x 249 pixels) to FILE.png and exit. Needs no\n"
        "                          display. The name must end in .png.\n"
        "  --script \"STEPS\"        with --screenshot: play pointer steps on the window before\n"
        "                          the picture is taken.\n"
        "  --scale S               draw at scale S (1, 1.25, 1.5, 2 ...) whatever the display\n"
        "                          reports (NIMB_SCALE does the same); at 2 the window is\n"
        "                          984 x 498 pixels.\n"
        "  --editable              let the MaxTabWidth and TabsOverlapping edits take typed\n"
        "                          digits and Backspace (the form makes them read-only, so\n"
        "                          that only their arrows change them).\n"
        "  -h, --help              show this help and exit.\n"
        "\n"
        "%s"
        "\n"
        "Example:\n"
        "  %s --screenshot shot.png --script \"click 478 19; key ctrl+tab; wheel -1\"\n"
        "\n"
        "Exit status:\n"
        "  0  the window was closed (also after an error was shown in a message box), or the\n"
        "     screenshot was written\n"
        "  1  no display could be opened, or the screenshot could not be made or written\n"
        "  2  the command line is not understood\n",
        ScriptStepsHelp, Program);
}

// Reports a command-line error and the usage; the program then exits with ExitUsage.
int UsageError(const std::string& Problem) {
    std::fprintf(stderr, "%s: %s\n", Program, Problem.c_str());
    PrintUsage(stderr);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", Program);
    return ExitUsage;
}

int Failure(const std::string& Problem) {
    std::fprintf(stderr, "%s: %s\n", Program, Problem.c_str());
    return ExitFailure;
}

struct TOptions {
    std::optional<std::string> Screenshot;
    std::optional<std::string> Script;
    std::optional<std::string> Scale;
    bool Editable = false;
    bool Help = false;
};

// Reads the command line into Options; a non-empty answer is the problem with it.
std::string ParseOptions(int argc, char** argv, TOptions& Options) {
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (Arg == "-h" || Arg == "--help") {
            Options.Help = true;
            continue;
        }
        if (Arg == "--editable") {
            if (Options.Editable)
                return "option '--editable' is given twice";
            Options.Editable = true;
            continue;
        }
        std::optional<std::string>* Target = nullptr;
        std::string Name = Arg, Value;
        bool HasValue = false;
        if (size_t Eq = Arg.find('='); Arg.rfind("--", 0) == 0 && Eq != std::string::npos) {
            Name = Arg.substr(0, Eq);
            Value = Arg.substr(Eq + 1);
            HasValue = true;
        }
        if (Name == "--screenshot")
            Target = &Options.Screenshot;
        else if (Name == "--script")
            Target = &Options.Script;
        else if (Name == "--scale")
            Target = &Options.Scale;
        else if (Arg.rfind("-", 0) == 0)
            return "unknown option '" + Arg + "'";
        else
            return "unexpected argument '" + Arg + "'";
        if (!HasValue) {
            if (I + 1 >= argc)
                return "option '" + Name + "' needs a value";
            Value = argv[++I];
        }
        if (*Target)
            return "option '" + Name + "' is given twice";
        *Target = Value;
    }
    return "";
}

// Makes sure the screenshot can be written before any work is done, so that the reason the
// system gives (a missing folder, no permission) reaches the user. An existing file is kept
// as it is until the picture replaces it; Created tells whether the check made a new one.
// Only a regular file is replaced: opening a FIFO would wait for a reader, and a device is no
// place for a picture.
std::string CheckWritable(const std::string& Path, bool& Created) {
    struct stat Info;
    const bool Exists = ::stat(Path.c_str(), &Info) == 0;
    if (Exists && !S_ISREG(Info.st_mode))
        return Format("cannot write the screenshot '%s': not a regular file", Path.c_str());
    Created = !Exists;
    std::FILE* F = std::fopen(Path.c_str(), "ab");
    if (!F)
        return Format("cannot write the screenshot '%s': %s", Path.c_str(), std::strerror(errno));
    std::fclose(F);
    return "";
}

} // namespace

int main(int argc, char** argv) {
    TOptions Options;
    if (std::string Problem = ParseOptions(argc, argv, Options); !Problem.empty())
        return UsageError(Problem);
    if (Options.Help) {
        PrintHelp();
        return 0;
    }
    if (Options.Scale) {
        try {
            SetScreenScale(ParseScreenScale(*Options.Scale));
        } catch (const Exception& E) {
            return UsageError(E.Message());
        }
    }
    // A script drives the in-memory screen, so it goes with a screenshot.
    if (Options.Script && !Options.Screenshot)
        return UsageError("--script needs --screenshot");
    if (Options.Screenshot && !HasPngName(*Options.Screenshot))
        return UsageError("the screenshot is written as PNG: its name must end in .png (got '" +
                          *Options.Screenshot + "')");
    std::vector<TScriptStep> Script;
    if (Options.Script) {
        try {
            Script = ParsePointerScript(*Options.Script);
        } catch (const Exception& E) {
            return UsageError(E.Message());
        }
    }

    if (Options.Screenshot) {
        bool Created = false;
        if (std::string Problem = CheckWritable(*Options.Screenshot, Created); !Problem.empty())
            return Failure(Problem);
        // A failure leaves no empty file behind that the check made.
        auto Fail = [&](const std::string& Problem) {
            if (Created)
                std::remove(Options.Screenshot->c_str());
            return Failure(Problem);
        };
        try {
            auto Backend = CreateHeadlessBackend();
            THeadlessBackend* Headless = Backend.get();
            Application->SetBackend(std::move(Backend));
            Application->SetScreenshotPath(*Options.Screenshot);
            Application->Initialize();
            Application->CreateForm(Form1);
            if (Options.Editable)
                LetEditsTakeTyping(*Form1);
            if (!Script.empty()) {
                Form1->Show();
                PlayPointerScript(Script, *Headless, *Form1);
            }
            Application->Run();
        } catch (const Exception& E) {
            return Fail(E.Message());
        } catch (const std::exception& E) {
            return Fail(E.what());
        }
        return 0;
    }

    const char* X11 = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!X11 || !*X11) && (!Wayland || !*Wayland))
        return Failure("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run "
                       "'nimbtabs-demo --screenshot FILE.png' to render the window to a PNG "
                       "file instead.");
    try {
        Application->SetBackend(LoadSdlBackend());
    } catch (const Exception& E) {
        return Failure(E.Message());
    }

    try {
        Application->Initialize();
        StartScreenReaderBridge();
        Application->CreateForm(Form1);
        if (Options.Editable)
            LetEditsTakeTyping(*Form1);
        Application->Run();
        StopScreenReaderWatch();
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
    // The windows go, then the display connection, while the program is still in main: the
    // application object itself lives until the program's static objects are destroyed.
    Application->SetBackend(nullptr);
    return 0;
}
