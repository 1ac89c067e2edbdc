/*
 * Turns a line of text into a list of pointer, key, wheel and wait steps, and plays such a list on
 * a headless screen. Parsing splits the text at semicolons, then each step at blanks, and picks
 * the step's form by its first word and word count; it finishes before anything plays, so a step
 * it rejects throws before any input is sent. Playing sends one step at a time to the screen and
 * lets the application handle it before the next.
 */
#include "Script.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

using namespace nimb;

namespace {

// Button is left as it was when Word names none.
bool ParseButton(const std::string& Word, TPointerButton& Button) {
    if (Word == "left")
        Button = TPointerButton::Left;
    else if (Word == "right")
        Button = TPointerButton::Right;
    else if (Word == "middle")
        Button = TPointerButton::Middle;
    else
        return false;
    return true;
}

// A key spelled [MOD+]NAME, as a virtual key and its modifiers.
bool ParseKey(const std::string& Spelling, uint16_t& Key, uint8_t& Modifiers) {
    std::string Rest = Spelling;
    Modifiers = 0;
    // Takes one modifier off the front per turn: ctrl+shift+tab leaves shift+tab, then tab, with
    // kmCtrl and kmShift set. A plus sign at the very end is not split off, so the loop stops
    // there instead of leaving an empty name.
    for (size_t Plus; (Plus = Rest.find('+')) != std::string::npos && Plus + 1 < Rest.size();) {
        const std::string Mod = Rest.substr(0, Plus);
        if (Mod == "ctrl")
            Modifiers |= kmCtrl;
        else if (Mod == "shift")
            Modifiers |= kmShift;
        else if (Mod == "alt")
            Modifiers |= kmAlt;
        else
            return false;
        Rest = Rest.substr(Plus + 1);
    }
    static const std::pair<const char*, uint16_t> Names[] = {
        {"tab", VK_TAB},       {"space", VK_SPACE}, {"return", VK_RETURN}, {"escape", VK_ESCAPE},
        {"left", VK_LEFT},     {"right", VK_RIGHT}, {"up", VK_UP},         {"down", VK_DOWN},
        {"home", VK_HOME},     {"end", VK_END},     {"pgup", VK_PRIOR},    {"pgdn", VK_NEXT},
        {"delete", VK_DELETE}, {"alt", VK_MENU},    {"ctrl", VK_CONTROL},  {"shift", VK_SHIFT},
    };
    // The modifier names are keys of their own when they come last: ctrl+shift is VK_SHIFT with
    // kmCtrl.
    for (auto [Name, Code] : Names)
        if (Rest == Name) {
            Key = Code;
            return true;
        }
    // The virtual key of a letter or digit is its upper-case ASCII code, so a and A give the same
    // key and neither adds kmShift.
    if (Rest.size() == 1 && std::isalnum(static_cast<unsigned char>(Rest[0]))) {
        Key = uint16_t(std::toupper(static_cast<unsigned char>(Rest[0])));
        return true;
    }
    // A lone f was taken as a letter above. At most two digits reach stoi, so it cannot overflow;
    // f12 gives VK_F1 + 11, while f0 and f13 fall through to false.
    if (Rest.size() >= 2 && Rest[0] == 'f' &&
        Rest.find_first_not_of("0123456789", 1) == std::string::npos && Rest.size() <= 3) {
        const int N = std::stoi(Rest.substr(1));
        if (N >= 1 && N <= 12) {
            Key = uint16_t(VK_F1 + N - 1);
            return true;
        }
    }
    return false;
}

// The words of one step, split at blanks.
std::vector<std::string> Words(const std::string& Step) {
    std::istringstream In(Step);
    std::vector<std::string> W;
    for (std::string Word; In >> Word;)
        W.push_back(Word);
    return W;
}

} // namespace

std::vector<TScriptStep> ParsePointerScript(const std::string& Text) {
    std::vector<TScriptStep> Steps;
    std::istringstream In(Text);
    for (std::string Step; std::getline(In, Step, ';');) {
        const std::vector<std::string> W = Words(Step);
        // A semicolon at the end, or two in a row, makes a blank step, which is skipped.
        if (W.empty())
            continue;
        // Builds the error without throwing it, so each caller throws it itself; it quotes the
        // whole step, not only the word that failed.
        auto Bad = [&]() -> EConvertError {
            return EConvertError(Format("Script step '%s' is not understood", Step.c_str()));
        };
        // Replaces the conversion's own error with the one that names the step.
        auto Number = [&](const std::string& S) {
            try {
                return StrToInt(S);
            } catch (const EConvertError&) {
                throw Bad();
            }
        };
        TScriptStep S;
        if ((W[0] == "move" || W[0] == "click") && W.size() == 3) {
            // S is a saMove step by default, so only the position is set. A click becomes three
            // steps: click 200 17 is a move to (200, 17), a press and a release of the left
            // button.
            S.At = {Number(W[1]), Number(W[2])};
            Steps.push_back(S);
            if (W[0] == "click") {
                Steps.push_back({saPress, {}, TPointerButton::Left});
                Steps.push_back({saRelease, {}, TPointerButton::Left});
            }
        } else if ((W[0] == "press" || W[0] == "release") && W.size() <= 2) {
            S.Action = W[0] == "press" ? saPress : saRelease;
            // Without a second word the step keeps its default, the left button.
            if (W.size() == 2 && !ParseButton(W[1], S.Button))
                throw Bad();
            Steps.push_back(S);
        } else if (W[0] == "key" && W.size() == 2) {
            S.Action = saKey;
            if (!ParseKey(W[1], S.Key, S.Modifiers))
                throw Bad();
            Steps.push_back(S);
        } else if (W[0] == "wait" && W.size() == 2) {
            S.Action = saWait;
            S.Ms = Number(W[1]);
            // Playing adds Ms to an unsigned clock, so a negative wait is refused here.
            if (S.Ms < 0)
                throw Bad();
            Steps.push_back(S);
        } else if ((W[0] == "wheel" || W[0] == "hwheel") && W.size() == 2) {
            S.Action = W[0] == "wheel" ? saWheel : saHWheel;
            S.Notches = Number(W[1]);
            Steps.push_back(S);
        } else {
            throw Bad();
        }
    }
    return Steps;
}

void PlayPointerScript(const std::vector<TScriptStep>& Steps, THeadlessBackend& Screen,
                       TForm& Form) {
    // The clock function holds its own share of the count, so the count outlives this call for as
    // long as the application keeps that clock.
    std::shared_ptr<uint64_t> Now;
    if (std::any_of(Steps.begin(), Steps.end(), [](auto& S) { return S.Action == saWait; })) {
        // Starting from the present tick count keeps time from jumping for timers already set.
        Now = std::make_shared<uint64_t>(Application->TickCount());
        Application->SetClock([Now] { return *Now; });
    }
    for (const TScriptStep& S : Steps) {
        switch (S.Action) {
        // Now is set here, since a saWait step among Steps is what creates it. A wait of 500 moves
        // the clock on by 500 at once, then fires the timers that this makes due.
        case saWait:
            *Now += uint64_t(S.Ms);
            Application->ProcessTimers();
            break;
        case saMove: {
            // Converted as the step plays, so the position follows the form if an earlier step
            // moved it.
            const TPoint P = Form.ClientToScreen(S.At);
            Screen.MovePointer(P.X, P.Y);
            break;
        }
        case saPress:
            Screen.Press(S.Button);
            break;
        case saRelease:
            Screen.Release(S.Button);
            break;
        case saKey:
            Screen.PressKey(S.Key, S.Modifiers);
            break;
        case saWheel:
            Screen.Wheel(0, S.Notches);
            break;
        case saHWheel:
            Screen.Wheel(S.Notches, 0);
            break;
        }
        // What this step set off is handled before the next step, which therefore meets its
        // results.
        Application->ProcessMessages();
    }
}

// One list for both programs, so their help cannot drift apart.
const char* const ScriptStepsHelp =
    "Script steps are separated by ';'; positions are the window's client coordinates:\n"
    "  move X Y                move the pointer to (X, Y)\n"
    "  press [BUTTON]          press BUTTON where the pointer is: left (the default),\n"
    "                          right or middle\n"
    "  release [BUTTON]        release BUTTON\n"
    "  click X Y               move to (X, Y), then press and release the left button\n"
    "  key [MOD+]NAME          press and release a key: a letter or digit, or tab, space,\n"
    "                          return, escape, left, right, up, down, home, end, pgup,\n"
    "                          pgdn, delete, alt, ctrl, shift, f1 to f12; MOD is ctrl,\n"
    "                          shift or alt, and may repeat (ctrl+shift+tab)\n"
    "  wheel N                 turn the wheel N notches where the pointer is (negative:\n"
    "                          toward the user)\n"
    "  hwheel N                turn the wheel sideways N notches (negative: to the left)\n"
    "  wait MS                 let MS milliseconds pass on the script's own clock (a hint\n"
    "                          shows after the pointer rests 500 ms on a cut caption)\n";
