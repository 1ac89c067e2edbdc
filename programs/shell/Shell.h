// The start-up the programs share (the demo, the showcase): the command line with the options
// every program takes (--screenshot, --script, --scale, -h / --help) beside its own, the
// in-memory screen and the script player for a screenshot, the window module and the
// screen-reader bridge for a window, and the exit statuses. A program derives from
// TProgramShell, names its own options, makes its main form, and its main() is
//
//   int main(int argc, char** argv) { return TMyProgram().Run(argc, argv); }
//
// Two ways to run, with different exit codes on failure:
//   - the window (no --screenshot): a GUI program. The display comes from DISPLAY or
//     WAYLAND_DISPLAY; with neither, or when no server answers, it ends with ExitFailure before
//     any window exists. An error that reaches the entry later is shown in a message box.
//   - --screenshot: a command-line tool. Any failure is printed on stderr and ends it with
//     ExitFailure, so that scripts see it; a command line that is not understood ends it with
//     ExitUsage.
#pragma once

#include "Script.h"

#include <nimbtabs/platform/Forms.h>

#include <optional>
#include <string>
#include <vector>

using namespace nimb;

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1; // the program could not do what was asked
constexpr int ExitUsage = 2;   // the command line is not understood

// Where the programs have always differed in reading their command line and in failing. Each
// program keeps its own, so that its messages and statuses stay what its users know.
enum THelpRule {
    hrInOrder, // -h is taken in its place: an error before it wins, an option's value may be -h
    hrFirst,   // -h anywhere prints the help, whatever else the command line holds
};
enum TValueRule {
    vrSeparateOrJoined, // --name VALUE or --name=VALUE
    vrSeparate,         // --name VALUE only
};
enum TScreenshotRule {
    // The file is made sure to be writable before any work, so that the system's reason
    // reaches the user; a failure is printed with the program's name and leaves no file behind
    // that the check made.
    srCheckedFirst,
    // The picture is written once the window is drawn; a failure is shown as the application
    // shows an exception.
    srWrittenLast,
};
enum TWindowErrorRule {
    weExitSuccess, // an error shown in a message box still ends with 0, as a desktop program's
    weExitFailure, // it ends with ExitFailure
};

struct TShellRules {
    THelpRule Help = hrInOrder;
    TValueRule Values = vrSeparateOrJoined;
    TScreenshotRule Screenshot = srCheckedFirst;
    TWindowErrorRule WindowError = weExitSuccess;
};

// What a program says about itself.
struct TProgramInfo {
    const char* Name;      // the program's name, which starts its messages (never its path)
    const char* Usage;     // what follows the name on the usage line
    const char* HelpIntro; // --help between the usage line and the script steps
    const char* HelpOutro; // --help after the script steps (the example, the exit statuses)
    TShellRules Rules;
};

class TProgramShell {
  public:
    explicit TProgramShell(const TProgramInfo& Info) : FInfo(Info) {}
    virtual ~TProgramShell() = default;
    TProgramShell(const TProgramShell&) = delete;
    TProgramShell& operator=(const TProgramShell&) = delete;

    // The whole run, from the command line to the exit status main() returns.
    int Run(int argc, char** argv);

  protected:
    // A program's own options, read beside the shell's into the program's fields: a flag given
    // twice and an option without its value are usage errors.
    void AddFlag(const char* Name, bool& Target);
    void AddOption(const char* Name, std::optional<std::string>& Target);

    // Checks the program's own options once the shell has checked its own; a non-empty answer
    // is the problem, reported as a usage error.
    virtual std::string CheckOptions() { return {}; }
    // The application has its screen and is initialised; no form exists yet.
    virtual void Initialized() {}
    // Creates the main form with the program's own options applied.
    virtual TForm& CreateMainForm() = 0;

    // Whether this run draws on the in-memory screen and writes a picture.
    bool Screenshot() const { return FScreenshot.has_value(); }

  private:
    struct TFlag {
        const char* Name;
        bool* Target;
    };
    struct TOption {
        const char* Name;
        std::optional<std::string>* Target;
    };

    void PrintUsage(std::FILE* To) const;
    void PrintHelp() const;
    int UsageError(const std::string& Problem) const;
    int Failure(const std::string& Problem) const;
    std::string ParseOptions(int argc, char** argv, bool& Help);
    int RunScreenshot(const std::vector<TScriptStep>& Script);
    int RunWindow();
    // Shows the form and plays the script on the in-memory screen.
    void PlayScript(TForm& Form, const std::vector<TScriptStep>& Script);

    TProgramInfo FInfo;
    std::vector<TFlag> FFlags;
    std::vector<TOption> FOptions;
    std::optional<std::string> FScreenshot, FScript, FScale;
};
