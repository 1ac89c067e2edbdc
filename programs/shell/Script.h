// A scripted pointer and keyboard session for a program's headless screen, so that a
// screenshot (or a memory check) can show the window after the user has done something:
//
//   move 478 19; press; release; click 200 17; press right; release right; key ctrl+tab
//
// Steps are separated by ';'. Positions are client coordinates of the main form.
//   move X Y           moves the pointer
//   press [BUTTON]     presses a button where the pointer is (left, right or middle; left
//   release [BUTTON]   when none is named) / releases it
//   click X Y          moves there, presses and releases the left button
//   key [MOD+]NAME     presses and releases a key: a letter or digit, or tab, space, return,
//                      escape, left, right, up, down, home, end, pgup, pgdn, delete, alt,
//                      ctrl, shift, f1 to f12; MOD is ctrl, shift or alt (ctrl+shift+tab)
//   wheel N            turns the wheel N notches where the pointer is (negative: toward the
//   hwheel N           user, or to the left)
//   wait MS            lets MS milliseconds pass and fires the timers that fall due (a hint
//                      shows after the pointer rests); at once, on the script's own clock
#pragma once

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include <string>
#include <vector>

using namespace nimb;

// The script steps as the programs' --help lists them.
extern const char* const ScriptStepsHelp;

enum TScriptAction { saMove, saPress, saRelease, saKey, saWheel, saHWheel, saWait };

struct TScriptStep {
    TScriptAction Action = saMove;
    TPoint At;                                    // saMove
    TPointerButton Button = TPointerButton::Left; // saPress, saRelease
    uint16_t Key = 0;                             // saKey: a virtual key
    uint8_t Modifiers = 0;                        // saKey: kmShift, kmCtrl, kmAlt
    int Notches = 0;                              // saWheel, saHWheel
    int Ms = 0;                                   // saWait
    bool operator==(const TScriptStep&) const = default;
};

// The steps of a script; EConvertError naming the step that is not understood.
std::vector<TScriptStep> ParsePointerScript(const std::string& Text);

// Feeds the steps to the screen one at a time, letting the application handle each as it
// would a user's input. The form must be shown. A script that waits leaves the application
// on its own clock, which stands still but for the waits.
void PlayPointerScript(const std::vector<TScriptStep>& Steps, THeadlessBackend& Screen,
                       TForm& Form);
