// The demo's pointer scripts: what each step spells, and the steps that are refused.
#include "Script.h"

#include <gtest/gtest.h>

using namespace nimb;

namespace {

using TSteps = std::vector<TScriptStep>;

// The braces fill TScriptStep by position (action, point, button, key, modifiers, count), so
// reordering its members breaks these builders. Left merely fills the button's place in steps that
// press none.
TScriptStep Move(int X, int Y) {
    return {saMove, {X, Y}, TPointerButton::Left};
}
TScriptStep Press(TPointerButton B = TPointerButton::Left) {
    return {saPress, {}, B};
}
TScriptStep Release(TPointerButton B = TPointerButton::Left) {
    return {saRelease, {}, B};
}
// K is a virtual-key code, which for letters and digits is the upper-case character: "key q" is
// expected as 'Q'. Mods holds kmCtrl, kmShift and kmAlt or-ed together.
TScriptStep Key(uint16_t K, uint8_t Mods = 0) {
    return {saKey, {}, TPointerButton::Left, K, Mods};
}
TScriptStep Wheel(TScriptAction A, int N) {
    return {A, {}, TPointerButton::Left, 0, 0, N};
}

// Assigned by name, so this builder doesn't depend on where Ms stands among the members.
TScriptStep Wait(int Ms) {
    TScriptStep S;
    S.Action = saWait;
    S.Ms = Ms;
    return S;
}

} // namespace

// Blank steps between semicolons yield nothing, and one click yields three steps. A modifier's
// name standing alone is a key itself: "key alt" gives VK_MENU with no modifiers, while "key
// alt+down" gives VK_DOWN with kmAlt.
TEST(PointerScript, ParsesEveryKindOfStep) {
    struct {
        const char* Name;
        const char* Text;
        TSteps Steps;
    } Cases[] = {
        {"Empty", "", {}},
        {"OnlySeparators", " ; ;", {}},
        {"MoveAndClickWithTheLeftButton",
         "move 200 17; press; release",
         {Move(200, 17), Press(), Release()}},
        {"NamedButtons",
         "press right;release middle; press left",
         {Press(TPointerButton::Right), Release(TPointerButton::Middle), Press()}},
        {"ClickIsMovePressRelease", "click 5 -3", {Move(5, -3), Press(), Release()}},
        {"BlanksAroundWords", "  move   1  2  ;", {Move(1, 2)}},
        {"Keys",
         "key tab; key ctrl+shift+tab; key space; key alt+down; key f4; key ctrl+9; key q; key alt",
         {Key(VK_TAB), Key(VK_TAB, kmCtrl | kmShift), Key(VK_SPACE), Key(VK_DOWN, kmAlt),
          Key(VK_F4), Key('9', kmCtrl), Key('Q'), Key(VK_MENU)}},
        {"Wheels", "wheel -2; hwheel 1", {Wheel(saWheel, -2), Wheel(saHWheel, 1)}},
        {"Wait", "wait 600; wait 0", {Wait(600), Wait(0)}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(ParsePointerScript(C.Text), C.Steps);
    }
}

// Step includes the quotes, which pin both ends of the quoted text: "move 1 2; jump 3 4" must be
// reported as ' jump 3 4', with the blank after the semicolon kept and the valid first step left
// out.
TEST(PointerScript, RefusesWhatItDoesNotUnderstandNamingTheStep) {
    struct {
        const char* Name;
        const char* Text;
        const char* Step;
    } Cases[] = {
        {"UnknownWord", "move 1 2; jump 3 4", "' jump 3 4'"},
        {"MissingCoordinate", "move 1", "'move 1'"},
        {"ExtraCoordinate", "click 1 2 3", "'click 1 2 3'"},
        {"NotANumber", "move 1 x", "'move 1 x'"},
        {"UnknownButton", "press thumb", "'press thumb'"},
        {"ButtonWithExtraWord", "release left now", "'release left now'"},
        {"UnknownKey", "key banana", "'key banana'"},
        {"UnknownModifier", "key meta+tab", "'key meta+tab'"},
        {"NoFunctionKey13", "key f13", "'key f13'"},
        {"KeyWithoutName", "key ctrl+", "'key ctrl+'"},
        {"WheelWithoutNotches", "wheel", "'wheel'"},
        {"WaitBackwards", "wait -5", "'wait -5'"},
        {"WaitWithoutTime", "wait", "'wait'"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        try {
            ParsePointerScript(C.Text);
            // Reached only if nothing was thrown; the failure isn't fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& E) {
            // A substring search leaves the rest of the message's wording free to change.
            EXPECT_NE(E.Message().find(C.Step), std::string::npos) << E.Message();
        }
    }
}
