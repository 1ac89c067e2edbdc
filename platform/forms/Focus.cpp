// Keyboard focus and keyboard input: which control has the focus, the tab order, the keys and
// typed text that go to the focused control, and the wheel that goes to the control under the
// pointer.
//
// Sections:
//   1. TWinControl: focus, keys and focus cues
//   2. TForm: the active control, tab order, focus cues, shortcuts
//   3. TApplication: routing keys, text and the wheel
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Gdi.h>

#include "Utf8.h"

#include <algorithm>

namespace nimb {

intptr_t ShiftStateToBits(TShiftState Shift) {
    intptr_t Bits = 0;
    for (TShiftStateFlag F : {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble})
        if (Shift.Contains(F))
            Bits |= intptr_t(1) << int(F);
    return Bits;
}

TShiftState BitsToShiftState(intptr_t Bits) {
    TShiftState Shift;
    for (TShiftStateFlag F : {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble})
        if (Bits & (intptr_t(1) << int(F)))
            Shift.Include(F);
    return Shift;
}

TShiftState KeyDataToShiftState(intptr_t KeyData) {
    return BitsToShiftState(KeyData >> KF_SHIFTSTATE_POS);
}

TForm* GetParentForm(const TControl* Control) {
    const TControl* C = Control;
    while (C && C->Parent())
        C = C->Parent();
    if (auto* Popup = dynamic_cast<const TPopupWindow*>(C))
        return Popup->Form();
    return dynamic_cast<TForm*>(const_cast<TControl*>(C));
}

// ---------------------------------------------------------------------------------------------
// 1. TWinControl: focus, keys and focus cues
// ---------------------------------------------------------------------------------------------

bool TWinControl::CanFocus() const {
    if (!GetParentForm(this))
        return false;
    for (const TControl* C = this; C; C = C->Parent())
        if (!C->Visible() || !C->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const {
    TForm* Form = GetParentForm(this);
    return Form && Form->WindowActive() && Form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    TForm* Form = GetParentForm(this);
    if (!Form || !CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    Form->SetActiveControl(this);
}

bool TWinControl::ShowsFocus() const {
    TForm* Form = GetParentForm(this);
    return Form && Form->FocusCues() && Focused();
}

bool TWinControl::FocusRectangle(TRect&) const {
    return false;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit)
        OnExit(this);
}

bool TWinControl::DispatchKeyboard(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
        WORD Key = WORD(Message.WParam);
        const TShiftState Shift = KeyDataToShiftState(Message.LParam);
        if (Message.Msg == WM_KEYDOWN)
            KeyDown(Key, Shift);
        else
            KeyUp(Key, Shift);
        // The menu key and Shift+F10 open the context menu of the first control on the way up
        // that has one. A control that handled the key may be gone (an open menu closes itself
        // on Escape), so the key is looked at before the control is.
        if (Message.Msg == WM_KEYDOWN &&
            ((Key == VK_APPS && Shift.Empty()) ||
             (Key == VK_F10 && Shift == TShiftState{ssShift})) &&
            PopupMenu()) {
            Key = 0;
            ContextPopup({0, Height()}, true);
        }
        Message.Result = Key == 0 ? 1 : 0;
        return true;
    }
    case WM_CHAR: {
        char32_t Key = char32_t(Message.WParam);
        KeyPress(Key);
        Message.Result = Key == 0 ? 1 : 0;
        return true;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Only a control that shows its focus looks different with it.
        if (TForm* Form = GetParentForm(this); Form && Form->FocusCues())
            Invalidate();
        return false; // the control's own map may want it too
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// 2. TForm: the active control, tab order, focus cues, shortcuts
// ---------------------------------------------------------------------------------------------

void TForm::SetActiveControl(TWinControl* Control) {
    if (Control == this)
        Control = nullptr;
    if (Control == FActiveControl)
        return;
    if (Control && GetParentForm(Control) != this)
        throw EInvalidOperation("A control can only be focused on its own form");
    TWinControl* Old = FActiveControl;
    FActiveControl = Control;
    // Each handler may destroy a control; a destroyed one is forgotten (ForgetControl), so
    // every step checks that the control is still the one it was.
    if (Old) {
        if (FWindowActive)
            Old->Perform(WM_KILLFOCUS, reinterpret_cast<intptr_t>(Control));
        if (FActiveControl == Control)
            Old->DoExit();
    }
    if (FActiveControl != Control || !Control) {
        if (FWindowActive && !FActiveControl)
            AccNotifyFocus(this);
        return;
    }
    Control->DoEnter();
    if (FActiveControl == Control && FWindowActive) {
        Control->Perform(WM_SETFOCUS, reinterpret_cast<intptr_t>(Old));
        if (FActiveControl == Control)
            AccNotifyFocus(Control);
    }
}

void TForm::SetWindowActive(bool Value) {
    if (FWindowActive == Value)
        return;
    FWindowActive = Value;
    if (Value && Application)
        FRaised = Application->NextRaise();
    if (FActiveControl)
        FActiveControl->Perform(Value ? WM_SETFOCUS : WM_KILLFOCUS);
    AccNotify(this, Value ? TAccEventKind::WindowActivated : TAccEventKind::WindowDeactivated);
    if (Value)
        AccNotifyFocus(FActiveControl ? static_cast<TControl*>(FActiveControl) : this);
    else
        AccNotifyFocus(nullptr);
}

namespace {

void CollectTabList(TWinControl* Parent, std::vector<TWinControl*>& List) {
    std::vector<TWinControl*> Children;
    for (int I = 0; I < Parent->ControlCount(); ++I)
        if (auto* W = dynamic_cast<TWinControl*>(Parent->Controls(I)))
            Children.push_back(W);
    // Children without a stored place come after those with one, in the order they came.
    std::stable_sort(Children.begin(), Children.end(), [](TWinControl* A, TWinControl* B) {
        auto Key = [](TWinControl* W) {
            return W->TabOrder() < 0 ? int64_t(INT32_MAX) + 1 : int64_t(W->TabOrder());
        };
        return Key(A) < Key(B);
    });
    for (TWinControl* W : Children) {
        if (!W->Visible() || !W->Enabled())
            continue;
        if (W->TabStop())
            List.push_back(W);
        CollectTabList(W, List);
    }
}

} // namespace

std::vector<TWinControl*> TForm::TabList() {
    std::vector<TWinControl*> List;
    CollectTabList(this, List);
    return List;
}

void TForm::SelectNext(TWinControl* Current, bool GoForward) {
    std::vector<TWinControl*> List = TabList();
    if (List.empty())
        return;
    auto It = std::find(List.begin(), List.end(), Current);
    size_t Next;
    if (It == List.end())
        Next = GoForward ? 0 : List.size() - 1;
    else if (GoForward)
        Next = (size_t(It - List.begin()) + 1) % List.size();
    else
        Next = (size_t(It - List.begin()) + List.size() - 1) % List.size();
    if (List[Next]->CanFocus())
        SetActiveControl(List[Next]);
}

void TForm::ShowFocusCues() {
    if (FFocusCues)
        return;
    FFocusCues = true;
    if (FActiveControl)
        FActiveControl->Invalidate();
}

bool TForm::IsShortCut(WORD Key, TShiftState Shift) {
    // Every windowed control, parents before children, may take the key.
    std::vector<TWinControl*> Windows{this};
    for (size_t I = 0; I < Windows.size(); ++I)
        for (int J = 0; J < Windows[I]->ControlCount(); ++J)
            if (auto* W = dynamic_cast<TWinControl*>(Windows[I]->Controls(J)))
                Windows.push_back(W);
    for (size_t I = 1; I < Windows.size(); ++I) {
        // A handler may have destroyed controls further down the list: stop after a taker.
        if (Windows[I]->Perform(CM_SHORTCUT, Key, ShiftStateToBits(Shift)) != 0)
            return true;
    }
    return false;
}

void TForm::KeyDown(WORD& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    // Tab and Shift+Tab, unhandled by the focused control, walk the tab order.
    if (Key == VK_TAB && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        SelectNext(FActiveControl, !Shift.Contains(ssShift));
        Key = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// 3. TApplication: routing keys, text and the wheel
// ---------------------------------------------------------------------------------------------

namespace {

// Sends a keyboard or wheel message to Control and, while nobody answers 1, on to each parent.
void Bubble(TControl* Control, UINT Msg, intptr_t WParam, intptr_t LParam) {
    while (Control) {
        // Keep the parent now: a handler may destroy the control it ran in.
        TWinControl* Parent = Control->Parent();
        if (Control->Perform(Msg, WParam, LParam) != 0)
            return;
        Control = Parent;
    }
}

// Keys after which the window shows its focus cues: the ones that move about a window.
bool IsNavigationKey(WORD Key) {
    switch (Key) {
    case VK_TAB:
    case VK_MENU:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        return true;
    default:
        return false;
    }
}

} // namespace

void TApplication::RouteKey(const TBackendEvent& Event, TForm* Form) {
    if (Event.Key == 0)
        return;
    const bool Down = Event.Kind == TBackendEventKind::KeyDown;
    const TShiftState Shift = Event.Shift;
    if (Down && IsNavigationKey(Event.Key))
        Form->ShowFocusCues();
    // An open pop-up belongs to the control that opened it: the keys go there.
    TControl* Target = FPopupOwner && GetParentForm(FPopupOwner) == Form ? FPopupOwner : nullptr;
    if (Down && !Target && Form->IsShortCut(Event.Key, Shift))
        return;
    // A focused control that was hidden, disabled or moved away since hears nothing: the
    // form does.
    TWinControl* Active = Form->ActiveControl();
    if (Active && (!Active->CanFocus() || GetParentForm(Active) != Form))
        Active = nullptr;
    if (!Target)
        Target = Active ? static_cast<TControl*>(Active) : Form;
    Bubble(Target, Down ? WM_KEYDOWN : WM_KEYUP, Event.Key,
           1 | (Down && Event.Repeat ? KF_REPEAT_BIT : 0) |
               ShiftStateToBits(Shift) << KF_SHIFTSTATE_POS);
}

void TApplication::RouteText(const TBackendEvent& Event, TForm* Form) {
    auto* P = reinterpret_cast<const unsigned char*>(Event.Text.data());
    auto* End = P + Event.Text.size();
    while (P != End) {
        char32_t C = DecodeUtf8(P, End);
        if (C == InvalidUtf8)
            C = ReplacementCharacter;
        TWinControl* Active = Form->ActiveControl();
        if (Active && (!Active->CanFocus() || GetParentForm(Active) != Form))
            Active = nullptr;
        TControl* Target = FPopupOwner && GetParentForm(FPopupOwner) == Form ? FPopupOwner
                           : Active                                          ? Active
                                                                             : Form;
        Bubble(Target, WM_CHAR, intptr_t(C), 1);
    }
}

void TApplication::RouteWheel(const TBackendEvent& Event, TForm* Form) {
    CancelHint();
    TControl* Over = Form->ControlAtPos(Form->ScreenToClient(Event.Screen));
    // The wheel elsewhere than on an open pop-up or its owner only closes the pop-up, as a
    // press there does.
    if (FPopup && Over != FPopup && Over != FPopupOwner) {
        TControl* Popup = FPopup;
        FPopup = FPopupOwner = nullptr;
        Popup->Perform(WM_CANCELMODE);
        return;
    }
    // Fine-grained devices report fractions of a notch: the parts of a unit that a message
    // cannot carry are kept for the next event.
    const double Notches[2] = {Event.WheelX, Event.WheelY};
    for (int Axis = 0; Axis < 2; ++Axis) {
        double Units = FWheelRest[Axis] + Notches[Axis] * WHEEL_DELTA;
        if (!(Units > -1e9 && Units < 1e9)) // NaN or absurd: drop it
            Units = 0;
        const int Whole = int(std::clamp(Units, -32767.0, 32767.0));
        FWheelRest[Axis] = std::clamp(Units - Whole, -1.0, 1.0);
        if (Whole == 0 || !Over)
            continue;
        Bubble(Over, Axis == 0 ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
               MakeWheelWParam(Whole, ShiftStateToKeys(Event.Shift)),
               MakeLParam(Event.Screen.X, Event.Screen.Y));
        // The wheel's handler may have closed the window.
        if (FormOf(Event.Window) != Form)
            return;
        Over = Form->ControlAtPos(Form->ScreenToClient(Event.Screen));
    }
}

} // namespace nimb
