// A scripted pointer session for the demo's headless screen, so that a screenshot (or a
// memory check) can show the window after the user has done something:
//
//   move 478 19; press; release; click 200 17; press right; release right
//
// Steps are separated by ';'. Positions are client coordinates of the main form.
//   move X Y           moves the pointer
//   press [BUTTON]     presses a button where the pointer is (left, right or middle; left
//   release [BUTTON]   when none is named) / releases it
//   click X Y          moves there, presses and releases the left button
#pragma once

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include <string>
#include <vector>

enum TScriptAction { saMove, saPress, saRelease };

struct TScriptStep {
    TScriptAction Action = saMove;
    TPoint At;                                    // saMove
    TPointerButton Button = TPointerButton::Left; // saPress, saRelease
    bool operator==(const TScriptStep&) const = default;
};

// The steps of a script; EConvertError naming the step that is not understood.
std::vector<TScriptStep> ParsePointerScript(const std::string& Text);

// Feeds the steps to the screen one at a time, letting the application handle each as it
// would a user's input. The form must be shown.
void PlayPointerScript(const std::vector<TScriptStep>& Steps, THeadlessBackend& Screen,
                       TForm& Form);
