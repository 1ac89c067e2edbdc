// The demo's pointer scripts: what each step spells, and the steps that are refused.
#include "Script.h"

#include <gtest/gtest.h>

namespace {

using TSteps = std::vector<TScriptStep>;

TScriptStep Move(int X, int Y) {
    return {saMove, {X, Y}, TPointerButton::Left};
}
TScriptStep Press(TPointerButton B = TPointerButton::Left) {
    return {saPress, {}, B};
}
TScriptStep Release(TPointerButton B = TPointerButton::Left) {
    return {saRelease, {}, B};
}

} // namespace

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
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(ParsePointerScript(C.Text), C.Steps);
    }
}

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
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        try {
            ParsePointerScript(C.Text);
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& E) {
            EXPECT_NE(E.Message().find(C.Step), std::string::npos) << E.Message();
        }
    }
}
