// Keyboard focus, keys, typed text and the wheel in the framework, driven through the headless
// screen exactly as the loop delivers them: tab order, focus moves and their messages, keys
// that bubble, window-wide shortcuts, wheel units and their bubbling, focus cues.
#include "HeadlessScreen.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/StdCtrls.h>
#include <nimbtabs/platform/User.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using TLog = std::vector<std::string>;

// Shift, Ctrl and Alt as the logs spell them: "S", "C", "A".
std::string Mods(TShiftState Shift) {
    return std::string(Shift.Contains(ssShift) ? "S" : "") + (Shift.Contains(ssCtrl) ? "C" : "") +
           (Shift.Contains(ssAlt) ? "A" : "");
}

// A windowed control that logs the focus, key and wheel messages it gets and takes the keys
// and shortcut it is told to.
class TSpyControl : public TCustomControl {
  public:
    TSpyControl(TComponent* Owner, TWinControl* Parent, TLog& Log, const char* AName, int Order,
                TRect Bounds)
        : TCustomControl(Owner), FLog(Log) {
        SetName(AName);
        SetTabStop(true);
        SetTabOrder(Order);
        SetParent(Parent);
        SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
        OnEnter = [this](TObject*) { FLog.push_back(Name() + " Enter"); };
        OnExit = [this](TObject*) { FLog.push_back(Name() + " Exit"); };
    }
    WORD TakesKey = 0;      // a key this control handles
    WORD TakesShortcut = 0; // a key it takes as a window-wide shortcut
    bool TakesWheel = false;
    intptr_t WheelKeys = 0; // the key state of the last wheel message

  protected:
    void Dispatch(TMessage& M) override {
        switch (M.Msg) {
        case WM_SETFOCUS:
            FLog.push_back(Name() + " SetFocus");
            break;
        case WM_KILLFOCUS:
            FLog.push_back(Name() + " KillFocus");
            break;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            FLog.push_back(Name() + (M.Msg == WM_MOUSEWHEEL ? " Wheel " : " HWheel ") +
                           std::to_string(WheelDelta(M.WParam)));
            WheelKeys = M.WParam & 0xFFFF;
            M.Result = TakesWheel ? 1 : 0;
            return;
        case CM_SHORTCUT:
            if (M.WParam == TakesShortcut) {
                FLog.push_back(Name() + " Shortcut");
                M.Result = 1;
            }
            return;
        default:
            break;
        }
        TCustomControl::Dispatch(M);
    }
    void KeyDown(WORD& Key, TShiftState Shift) override {
        FLog.push_back(Name() + " KeyDown " + std::to_string(Key) + Mods(Shift));
        TCustomControl::KeyDown(Key, Shift);
        if (Key == TakesKey)
            Key = 0;
    }
    void KeyUp(WORD& Key, TShiftState Shift) override {
        FLog.push_back(Name() + " KeyUp " + std::to_string(Key));
        TCustomControl::KeyUp(Key, Shift);
    }
    void KeyPress(char32_t& Key) override {
        FLog.push_back(Name() + " Char " + std::to_string(uint32_t(Key)));
    }

  private:
    TLog& FLog;
};

// A form with, in tab order: B, A, then a panel holding D; C has no tab stop, and a label
// sits at the bottom.
class Focus : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Build();
    }
    void Build() {
        Form = new TForm(Application);
        Form->SetClientSize(300, 200);
        A = new TSpyControl(Form, Form, Log, "A", 1, Bounds(10, 10, 50, 20));
        B = new TSpyControl(Form, Form, Log, "B", 0, Bounds(10, 40, 50, 20));
        C = new TSpyControl(Form, Form, Log, "C", 2, Bounds(10, 70, 50, 20));
        C->SetTabStop(false);
        Panel = new TPanel(Form);
        Panel->SetName("Panel");
        Panel->SetTabOrder(3);
        Panel->SetParent(Form);
        Panel->SetBounds(100, 10, 150, 100);
        D = new TSpyControl(Form, Panel, Log, "D", 0, Bounds(10, 10, 60, 30));
        Label = new TLabel(Form);
        Label->SetParent(Form);
        Label->SetBounds(10, 150, 80, 20);
        Form->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
            Log.push_back("Form KeyDown " + std::to_string(Key));
        };
        Form->Show();
        Application->ProcessMessages();
        Log.clear();
    }
    void TearDown() override { delete Form; }

    void Press(WORD Key, uint8_t Mods = 0) {
        Screen->PressKey(Key, Mods);
        Application->ProcessMessages();
    }
    void PointAt(TControl* C, int X, int Y) {
        TPoint P = C->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    }
    void ClickAt(TControl* C, int X, int Y) {
        PointAt(C, X, Y);
        Screen->Press();
        Screen->Release();
        Application->ProcessMessages();
    }
    std::string ActiveName() {
        return Form->ActiveControl() ? Form->ActiveControl()->Name() : "none";
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TSpyControl *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr;
    TPanel* Panel = nullptr;
    TLabel* Label = nullptr;
    TLog Log;
};

TEST_F(Focus, TheFirstControlInTabOrderHasTheFocusWhenShown) {
    EXPECT_EQ(ActiveName(), "B");
    EXPECT_TRUE(B->Focused());
    EXPECT_FALSE(A->Focused());
    EXPECT_FALSE(Form->FocusCues());
}

TEST_F(Focus, TabAndShiftTabWalkTheTabOrderAndWrap) {
    struct {
        const char* Name;
        uint8_t Mods;
        std::vector<std::string> Visits;
    } Rows[] = {
        {"forward, into the panel and round", 0, {"A", "D", "B", "A"}},
        {"backward", kmShift, {"D", "A", "B", "D"}},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        B->SetFocus();
        std::vector<std::string> Seen;
        for (size_t I = 0; I < R.Visits.size(); ++I) {
            Press(VK_TAB, R.Mods);
            Seen.push_back(ActiveName());
        }
        EXPECT_EQ(Seen, R.Visits);
    }
    // Disabled and hidden controls, and those inside a hidden parent, are passed over.
    B->SetFocus();
    A->SetEnabled(false);
    Panel->SetVisible(false);
    Press(VK_TAB);
    EXPECT_EQ(ActiveName(), "B");
}

TEST_F(Focus, MovingTheFocusSendsExitKillEnterSetInOrder) {
    Press(VK_TAB);
    EXPECT_EQ(Log, (TLog{"B KeyDown 9", "Form KeyDown 9", "B KillFocus", "B Exit", "A Enter",
                         "A SetFocus", "A KeyUp 9"}));

    // The window losing the focus keeps the active control and gives it back on return,
    // without OnExit or OnEnter.
    Log.clear();
    Screen->LoseFocus();
    Application->ProcessMessages();
    EXPECT_EQ(ActiveName(), "A");
    EXPECT_FALSE(A->Focused());
    Screen->PressKey('X'); // no window has the keyboard: nothing arrives
    Application->ProcessMessages();
    Screen->GainFocus();
    Application->ProcessMessages();
    EXPECT_TRUE(A->Focused());
    EXPECT_EQ(Log, (TLog{"A KillFocus", "A SetFocus"}));
}

TEST_F(Focus, AClickFocusesOnlyControlsThatTabVisits) {
    struct {
        const char* Name;
        TControl* Target;
        std::string Active;
    } Rows[] = {
        {"a tab stop", A, "A"},  {"a control without tab stop", C, "A"}, {"a panel", Panel, "A"},
        {"a label", Label, "A"}, {"a tab stop inside a panel", D, "D"},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        ClickAt(R.Target, 2, 2);
        EXPECT_EQ(ActiveName(), R.Active);
    }
    EXPECT_FALSE(Form->FocusCues()) << "the pointer alone never shows focus cues";
}

TEST_F(Focus, KeysGoToTheFocusedControlAndBubbleWhenUnhandled) {
    D->SetFocus();
    Log.clear();
    Panel->OnKeyDown = [this](TObject*, WORD& Key, TShiftState) {
        Log.push_back("Panel KeyDown " + std::to_string(Key));
    };
    Press('K', kmCtrl | kmShift);
    EXPECT_EQ(Log, (TLog{"D KeyDown 75SC", "Panel KeyDown 75", "Form KeyDown 75", "D KeyUp 75"}));

    Log.clear();
    D->TakesKey = 'K';
    Press('K');
    EXPECT_EQ(Log, (TLog{"D KeyDown 75", "D KeyUp 75"}));

    // Typed text arrives as code points; a malformed byte as U+FFFD.
    Log.clear();
    Screen->TypeText("a\xC3\xA9\xFF");
    Application->ProcessMessages();
    EXPECT_EQ(Log, (TLog{"D Char 97", "D Char 233", "D Char 65533"}));
}

// Typed text reaches the focused control one code point at a time, decoded strictly: an
// overlong form, an encoded surrogate or a value past U+10FFFF is no character, and each
// maximal ill-formed part of it arrives as one U+FFFD.
TEST_F(Focus, TypedTextArrivesAsCodePoints) {
    struct {
        const char* Name;
        std::string Text;
        TLog Expected;
    } Rows[] = {
        {"two-byte", "\xC3\xA9", {"D Char 233"}},
        {"three-byte", "\xE2\x82\xAC", {"D Char 8364"}},
        {"four-byte", "\xF0\x9F\x98\x80", {"D Char 128512"}},
        {"cut short before the end", "a\xF0\x9F\x98z", {"D Char 97", "D Char 65533", "D Char 122"}},
        {"overlong slash", "\xC0\xAF", {"D Char 65533", "D Char 65533"}},
        {"overlong zero", "\xE0\x80\x80", {"D Char 65533", "D Char 65533", "D Char 65533"}},
        {"encoded surrogate", "\xED\xA0\x80", {"D Char 65533", "D Char 65533", "D Char 65533"}},
        {"past U+10FFFF",
         "\xF4\x90\x80\x80",
         {"D Char 65533", "D Char 65533", "D Char 65533", "D Char 65533"}},
        {"lead byte F8", "\xF8\x88", {"D Char 65533", "D Char 65533"}},
    };
    D->SetFocus();
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Log.clear();
        Screen->TypeText(R.Text);
        Application->ProcessMessages();
        EXPECT_EQ(Log, R.Expected);
    }
}

// The modifiers travel with the event that reported them to the control that handles it: a
// key's to KeyDown, those held with a press to MouseDown, those held with a wheel turn to the
// wheel message. Nothing is kept for a message sent later.
TEST_F(Focus, TheShiftStateTravelsWithItsEvent) {
    D->SetFocus();
    D->OnMouseDown = [this](TObject*, TMouseButton, TShiftState Shift, int, int) {
        Log.push_back("D MouseDown " + Mods(Shift));
    };
    Screen->KeyDown(VK_SHIFT, kmShift);
    Application->ProcessMessages();
    Log.clear();
    ClickAt(D, 2, 2);
    EXPECT_EQ(Log, (TLog{"D MouseDown S"}));

    Screen->KeyUp(VK_SHIFT);
    Screen->KeyDown(VK_CONTROL, kmCtrl);
    Screen->Wheel(0, 1);
    Application->ProcessMessages();
    EXPECT_EQ(D->WheelKeys, MK_CONTROL);
    Screen->KeyUp(VK_CONTROL);
    Screen->Wheel(0, 1);
    Application->ProcessMessages();
    EXPECT_EQ(D->WheelKeys, 0);

    // A key message sent without a shift state has none, whatever keys came before it; one
    // that carries a shift state gives that one.
    Press('K', kmCtrl | kmShift);
    Log.clear();
    D->Perform(WM_KEYDOWN, 'K', 1);
    D->Perform(WM_KEYDOWN, 'K', 1 | ShiftStateToBits({ssAlt}) << KF_SHIFTSTATE_POS);
    EXPECT_EQ(Log, (TLog{"D KeyDown 75", "D KeyDown 75A"}));
}

TEST_F(Focus, AWindowWideShortcutIsTakenBeforeTheFocusedControlSeesTheKey) {
    C->TakesShortcut = VK_F4;
    Press(VK_F4);
    EXPECT_EQ(Log, (TLog{"C Shortcut", "B KeyUp 115"}));
    Log.clear();
    Press(VK_F1);
    EXPECT_EQ(Log, (TLog{"B KeyDown 112", "Form KeyDown 112", "B KeyUp 112"}));
}

TEST_F(Focus, TheWheelGoesToTheControlUnderThePointerAndBubbles) {
    struct {
        const char* Name;
        double DX, DY;
        int Turns;
        TLog Expected;
    } Rows[] = {
        {"one notch away", 0, 1, 1, {"D Wheel 120"}},
        {"two notches toward the user", 0, -2, 1, {"D Wheel -240"}},
        {"right", 1, 0, 1, {"D HWheel 120"}},
        {"quarter notches", 0, 0.25, 4, {"D Wheel 30", "D Wheel 30", "D Wheel 30", "D Wheel 30"}},
        {"a hundredth of a notch is kept until it adds up", 0, 0.004, 3, {"D Wheel 1"}},
    };
    D->TakesWheel = true;
    PointAt(D, 5, 5);
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Log.clear();
        for (int I = 0; I < R.Turns; ++I)
            Screen->Wheel(R.DX, R.DY);
        Application->ProcessMessages();
        EXPECT_EQ(Log, R.Expected);
    }
    // Unhandled, it goes on to the parents.
    auto* Inner = new TSpyControl(Form, A, Log, "Inner", 0, Bounds(2, 2, 20, 10));
    A->TakesWheel = true;
    PointAt(Inner, 3, 3);
    Log.clear();
    Screen->Wheel(0, 1);
    Application->ProcessMessages();
    EXPECT_EQ(Log, (TLog{"Inner Wheel 120", "A Wheel 120"}));
    // Nonsense from a device is dropped.
    Log.clear();
    Screen->Wheel(0, std::numeric_limits<double>::quiet_NaN());
    Screen->Wheel(0, 1e300);
    Application->ProcessMessages();
    EXPECT_TRUE(Log.empty());
}

TEST_F(Focus, FocusCuesShowOnceTheKeyboardMovesAbout) {
    struct {
        const char* Name;
        WORD Key;
        bool Shows;
    } Rows[] = {
        {"a letter", 'Q', false},    {"Space", VK_SPACE, false}, {"Tab", VK_TAB, true},
        {"an arrow", VK_DOWN, true}, {"Alt", VK_MENU, true},
    };
    for (auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        delete Form;
        Build();
        Press(R.Key);
        EXPECT_EQ(Form->FocusCues(), R.Shows);
    }
}

TEST_F(Focus, FocusFollowsControlsThatGoAway) {
    // A focused control that is hidden hears no more keys; its form does.
    A->SetFocus();
    A->SetVisible(false);
    Log.clear();
    Press('K');
    EXPECT_EQ(Log, (TLog{"Form KeyDown 75"}));
    A->SetVisible(true);
    delete A;
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    Press(VK_TAB);
    EXPECT_EQ(ActiveName(), "B");
    // A control that cannot take the focus says so.
    C->SetVisible(false);
    EXPECT_THROW(C->SetFocus(), EInvalidOperation);
    auto Orphan = std::make_unique<TSpyControl>(nullptr, nullptr, Log, "O", 0, Bounds(0, 0, 1, 1));
    EXPECT_FALSE(Orphan->CanFocus());
    EXPECT_THROW(Orphan->SetFocus(), EInvalidOperation);
}

} // namespace
