/*
 * Turns a script of pointer steps into a list, then plays that list on a headless screen. The
 * whole text is parsed first, so a step that is not understood throws before any is played.
 * Playback knows just moves, presses and releases.
 */
#include "Script.h"

#include <sstream>

namespace {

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
        // An empty step, as between the semicolons of "press;;release", is passed over, not
        // refused.
        if (W.empty())
            continue;
        auto Bad = [&]() -> EConvertError {
            return EConvertError(Format("Script step '%s' is not understood", Step.c_str()));
        };
        auto Number = [&](const std::string& S) {
            try {
                return StrToInt(S);
            } catch (const EConvertError&) {
                throw Bad();
            }
        };
        TScriptStep S;
        if ((W[0] == "move" || W[0] == "click") && W.size() == 3) {
            S.At = {Number(W[1]), Number(W[2])};
            Steps.push_back(S);
            // "click 200 17" becomes three steps: the move to (200, 17) pushed above, then a left
            // press and release, which carry no position.
            if (W[0] == "click") {
                Steps.push_back({saPress, {}, TPointerButton::Left});
                Steps.push_back({saRelease, {}, TPointerButton::Left});
            }
        } else if ((W[0] == "press" || W[0] == "release") && W.size() <= 2) {
            S.Action = W[0] == "press" ? saPress : saRelease;
            // With no second word S.Button keeps its default, Left.
            if (W.size() == 2 && !ParseButton(W[1], S.Button))
                throw Bad();
            Steps.push_back(S);
        } else {
            throw Bad();
        }
    }
    return Steps;
}

void PlayPointerScript(const std::vector<TScriptStep>& Steps, THeadlessBackend& Screen,
                       TForm& Form) {
    for (const TScriptStep& S : Steps) {
        switch (S.Action) {
        case saMove: {
            // Converted as the step is played, so the form's position at that moment counts.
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
        }
        // Runs after each step, so a press meets the state its move left behind.
        Application->ProcessMessages();
    }
}
