// The programs' shared start-up (see Shell.h). Sections:
//   1. Messages: the usage, the help, usage errors and failures
//   2. The command line
//   3. A screenshot run
//   4. A window run
#include "Shell.h"

#include "AtkLoader.h"
#include "SdlLoader.h"

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Png.h>
#include <nimbtabs/platform/Scaling.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

using namespace nimb;

// ---------------------------------------------------------------------------------------------
// 1. Messages
// ---------------------------------------------------------------------------------------------

void TProgramShell::PrintUsage(std::FILE* To) const {
    std::fprintf(To, "Usage: %s %s\n", FInfo.Name, FInfo.Usage);
}

void TProgramShell::PrintHelp() const {
    PrintUsage(stdout);
    std::printf("%s%s%s", FInfo.HelpIntro, ScriptStepsHelp, FInfo.HelpOutro);
}

// Reports a command-line error and the usage; the program then exits with ExitUsage.
int TProgramShell::UsageError(const std::string& Problem) const {
    std::fprintf(stderr, "%s: %s\n", FInfo.Name, Problem.c_str());
    PrintUsage(stderr);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", FInfo.Name);
    return ExitUsage;
}

int TProgramShell::Failure(const std::string& Problem) const {
    std::fprintf(stderr, "%s: %s\n", FInfo.Name, Problem.c_str());
    return ExitFailure;
}

// ---------------------------------------------------------------------------------------------
// 2. The command line
// ---------------------------------------------------------------------------------------------

void TProgramShell::AddFlag(const char* Name, bool& Target) {
    FFlags.push_back({Name, &Target});
}

void TProgramShell::AddOption(const char* Name, std::optional<std::string>& Target) {
    FOptions.push_back({Name, &Target});
}

// Reads the command line into the options; a non-empty answer is the problem with it.
std::string TProgramShell::ParseOptions(int argc, char** argv, bool& Help) {
    if (FInfo.Rules.Help == hrFirst)
        for (int I = 1; I < argc; ++I)
            if (std::strcmp(argv[I], "-h") == 0 || std::strcmp(argv[I], "--help") == 0) {
                Help = true;
                return "";
            }
    const TOption Shared[] = {
        {"--screenshot", &FScreenshot}, {"--script", &FScript}, {"--scale", &FScale}};
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (Arg == "-h" || Arg == "--help") {
            Help = true;
            continue;
        }
        bool IsFlag = false;
        for (const TFlag& F : FFlags)
            if (Arg == F.Name) {
                if (*F.Target)
                    return "option '" + Arg + "' is given twice";
                *F.Target = IsFlag = true;
            }
        if (IsFlag)
            continue;
        std::string Name = Arg, Value;
        bool HasValue = false;
        if (size_t Eq = Arg.find('='); FInfo.Rules.Values == vrSeparateOrJoined &&
                                       Arg.rfind("--", 0) == 0 && Eq != std::string::npos) {
            Name = Arg.substr(0, Eq);
            Value = Arg.substr(Eq + 1);
            HasValue = true;
        }
        std::optional<std::string>* Target = nullptr;
        for (const TOption& O : Shared)
            if (Name == O.Name)
                Target = O.Target;
        for (const TOption& O : FOptions)
            if (Name == O.Name)
                Target = O.Target;
        if (!Target)
            return (Arg.rfind("-", 0) == 0 ? "unknown option '" : "unexpected argument '") + Arg +
                   "'";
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

int TProgramShell::Run(int argc, char** argv) {
    bool Help = false;
    if (std::string Problem = ParseOptions(argc, argv, Help); !Problem.empty())
        return UsageError(Problem);
    if (Help) {
        PrintHelp();
        return ExitSuccess;
    }
    if (FScale) {
        try {
            SetScreenScale(ParseScreenScale(*FScale));
        } catch (const Exception& E) {
            return UsageError(E.Message());
        }
    }
    // A script drives the in-memory screen, so it goes with a screenshot.
    if (FScript && !FScreenshot)
        return UsageError("--script needs --screenshot");
    if (FScreenshot && !HasPngName(*FScreenshot))
        return UsageError("the screenshot is written as PNG: its name must end in .png (got '" +
                          *FScreenshot + "')");
    if (std::string Problem = CheckOptions(); !Problem.empty())
        return UsageError(Problem);
    std::vector<TScriptStep> Script;
    if (FScript) {
        try {
            Script = ParsePointerScript(*FScript);
        } catch (const Exception& E) {
            return UsageError(E.Message());
        }
    }
    return FScreenshot ? RunScreenshot(Script) : RunWindow();
}

// ---------------------------------------------------------------------------------------------
// 3. A screenshot run
// ---------------------------------------------------------------------------------------------

namespace {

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

void TProgramShell::PlayScript(TForm& Form, const std::vector<TScriptStep>& Script) {
    if (Script.empty())
        return;
    Form.Show();
    PlayPointerScript(Script, static_cast<THeadlessBackend&>(*Application->Backend()), Form);
}

int TProgramShell::RunScreenshot(const std::vector<TScriptStep>& Script) {
    const std::string& Path = *FScreenshot;
    auto Start = [&] {
        Application->SetBackend(CreateHeadlessBackend());
        Application->SetScreenshotPath(Path);
        Application->Initialize();
        Initialized();
        PlayScript(CreateMainForm(), Script);
        Application->Run();
    };
    if (FInfo.Rules.Screenshot == srWrittenLast) {
        try {
            Start();
            StopScreenReaderWatch();
        } catch (const std::exception& E) {
            Application->ShowException(E);
            return ExitFailure;
        }
        return ExitSuccess;
    }
    bool Created = false;
    if (std::string Problem = CheckWritable(Path, Created); !Problem.empty())
        return Failure(Problem);
    // A failure leaves no empty file behind that the check made.
    auto Fail = [&](const std::string& Problem) {
        if (Created)
            std::remove(Path.c_str());
        return Failure(Problem);
    };
    try {
        Start();
    } catch (const Exception& E) {
        return Fail(E.Message());
    } catch (const std::exception& E) {
        return Fail(E.what());
    }
    return ExitSuccess;
}

// ---------------------------------------------------------------------------------------------
// 4. A window run
// ---------------------------------------------------------------------------------------------

int TProgramShell::RunWindow() {
    const char* X11 = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!X11 || !*X11) && (!Wayland || !*Wayland))
        return Failure(Format("no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run '%s "
                              "--screenshot FILE.png' to render the window to a PNG file instead.",
                              FInfo.Name));
    try {
        Application->SetBackend(LoadSdlBackend());
    } catch (const Exception& E) {
        return Failure(E.Message());
    }

    int Status = ExitSuccess;
    auto Show = [&](const Exception& E) {
        Application->ShowException(E);
        if (FInfo.Rules.WindowError == weExitFailure)
            Status = ExitFailure;
    };
    try {
        Application->Initialize();
        Initialized();
        StartScreenReaderBridge();
        CreateMainForm();
        Application->Run();
        StopScreenReaderWatch();
    } catch (const Exception& E) {
        Show(E);
    } catch (...) {
        // Whatever else was thrown is shown as an exception without a message.
        Show(Exception(""));
    }
    // The windows go, then the display connection, while the program is still in main: the
    // application object itself lives until the program's static objects are destroyed.
    Application->SetBackend(nullptr);
    return Status;
}
