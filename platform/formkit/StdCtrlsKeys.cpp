// The standard controls from the keyboard and the wheel: the check box's Space, typing into an
// edit, the up-down's arrows, wheel and auto-repeat (also through its edit), the drop-down
// list's keys, and where each control draws its focus rectangle.
//
// Sections:
//   1. TCheckBox
//   2. TEdit, TUpDown
//   3. TComboBox
#include <nimbtabs/platform/StdCtrls.h>

#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Gdi.h>

#include "Utf8.h"

#include <algorithm>
#include <charconv>

namespace nimb {

namespace {

// A plain key: arrows and Space mean nothing to these controls with Ctrl or Alt held.
bool Plain(TShiftState Shift) {
    return !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. TCheckBox
// ---------------------------------------------------------------------------------------------

void TCheckBox::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key != VK_SPACE || !Plain(Shift))
        return;
    // Held down, the box looks pressed; an auto-repeat changes nothing.
    if (!FPressed) {
        FPressed = true;
        Invalidate();
    }
    Key = 0;
}

void TCheckBox::KeyUp(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    if (Key != VK_SPACE)
        return;
    Key = 0;
    if (!FPressed)
        return;
    FPressed = false;
    Invalidate();
    SetChecked(!FChecked);
}

bool TCheckBox::FocusRectangle(TRect& Rect) const {
    // Around the caption, right of the box.
    Rect = {ScaleValue(CaptionLeft - 2), 0, Width(), Height()};
    return true;
}

// ---------------------------------------------------------------------------------------------
// 2. TEdit, TUpDown
// ---------------------------------------------------------------------------------------------

void TEdit::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key != 0 && FUpDown && FUpDown->Enabled() && Plain(Shift) && FUpDown->StepKey(Key))
        Key = 0;
    if (Key == 0 || FReadOnly || !Plain(Shift))
        return;
    if (Key == VK_BACK) {
        Key = 0;
        // The last character goes: back over UTF-8 continuation bytes to where it starts.
        std::string Value = ShownText();
        size_t End = Value.size();
        while (End > 0 && (static_cast<unsigned char>(Value[End - 1]) & 0xC0) == 0x80)
            --End;
        Value.resize(End > 0 ? End - 1 : 0);
        Type(Value);
    } else if (FTyping && (Key == VK_ESCAPE || Key == VK_RETURN)) {
        Key = 0;
        EndTyping();
    }
}

void TEdit::KeyPress(char32_t& Key) {
    TCustomControl::KeyPress(Key);
    // Control characters (Backspace, Tab, Return as characters) and DEL type nothing.
    if (Key == 0 || FReadOnly || Key < 0x20 || Key == 0x7F)
        return;
    const std::string& Shown = ShownText();
    if (FUpDown) {
        const bool Minus =
            Key == '-' && Shown.empty() && std::min(FUpDown->Min(), FUpDown->Max()) < 0;
        if ((Key < '0' || Key > '9') && !Minus)
            return; // an up-down's edit takes a number only; the key stays unhandled
        if (Shown.size() >= MaxNumberLength) {
            Key = 0;
            return;
        }
    }
    std::string Value = Shown;
    AppendUtf8(Value, Key);
    Key = 0;
    Type(Value);
}

void TEdit::Type(const std::string& Value) {
    if (!FUpDown) {
        SetText(Value);
        return;
    }
    FTyped = Value;
    FTyping = true;
    Invalidate();
    AccNotify(this, TAccEventKind::TextChanged);
    // A whole number within the range goes to the up-down, which shows it here and so raises
    // OnChange; anything else (empty, a lone minus sign, too small or too large so far) waits.
    const int Low = std::min(FUpDown->Min(), FUpDown->Max()),
              High = std::max(FUpDown->Min(), FUpDown->Max());
    int Number = 0;
    const char* First = Value.data();
    const char* Last = First + Value.size();
    const auto [End, Error] = std::from_chars(First, Last, Number);
    if (Value.empty() || Error != std::errc() || End != Last || Number < Low || Number > High)
        return;
    const bool Changed = Number != FUpDown->Position();
    FUpDown->SetPosition(Number); // SetText ends the typing
    if (IntToStr(Number) != Value) {
        // "050" stands for 50 and stays as typed until the typing ends.
        FTyped = Value;
        FTyping = true;
        Invalidate();
    }
    if (Changed && FUpDown->OnChanging)
        FUpDown->OnChanging(FUpDown);
}

void TEdit::EndTyping() {
    if (!FTyping)
        return;
    FTyping = false;
    Invalidate();
    AccNotify(this, TAccEventKind::TextChanged);
}

void TEdit::DoEnter() {
    TCustomControl::DoEnter();
    if (!FReadOnly)
        Invalidate();
}

void TEdit::DoExit() {
    EndTyping();
    TCustomControl::DoExit();
    if (!FReadOnly)
        Invalidate();
}

void TEdit::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_MOUSEWHEEL && FUpDown && FUpDown->Enabled()) {
        FUpDown->Wheel(WheelDelta(Message.WParam));
        Message.Result = 1;
        return;
    }
    TCustomControl::Dispatch(Message);
}

bool TEdit::FocusRectangle(TRect& Rect) const {
    const int32_t Inset = ScaleValue(2);
    Rect = {Inset, Inset, Width() - Inset, Height() - Inset};
    return true;
}

bool TUpDown::StepKey(WORD Key) {
    if (Key != VK_UP && Key != VK_DOWN)
        return false;
    Step(Key == VK_UP ? 1 : -1);
    return true;
}

void TUpDown::Wheel(int Delta) {
    // Finer wheels send parts of a notch; a step is taken for every whole notch they add up to.
    FWheelRest += Delta;
    const int Notches = FWheelRest / WHEEL_DELTA;
    FWheelRest -= Notches * WHEEL_DELTA;
    for (int I = 0; I < std::abs(Notches); ++I)
        Step(Notches > 0 ? 1 : -1);
}

void TUpDown::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key != 0 && Plain(Shift) && StepKey(Key))
        Key = 0;
}

bool TUpDown::FocusRectangle(TRect& Rect) const {
    const int32_t Inset = ScaleValue(2);
    Rect = {Inset, Inset, Width() - Inset, Height() - Inset};
    return true;
}

void TUpDown::StartRepeat() {
    if (!FRepeatTimer) {
        FRepeatTimer = new TTimer(this);
        FRepeatTimer->SetEnabled(false);
        FRepeatTimer->OnTimer = [this](TObject* Sender) { RepeatTick(Sender); };
    }
    FPointerOnPressed = true;
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(RepeatDelay);
    FRepeatTimer->SetEnabled(true);
}

void TUpDown::StopRepeat() {
    if (FRepeatTimer)
        FRepeatTimer->SetEnabled(false);
}

void TUpDown::RepeatTick(TObject*) {
    if (FPressedHalf == 0) {
        StopRepeat();
        return;
    }
    if (FRepeatTimer->Interval() != RepeatInterval)
        FRepeatTimer->SetInterval(RepeatInterval);
    // As with a held button anywhere, the repeat pauses while the pointer is off the arrow.
    if (FPointerOnPressed)
        Step(FPressedHalf);
}

void TUpDown::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FPressedHalf == 0)
        return;
    const int Half = Height() / 2;
    const bool InUpper = Y >= 0 && Y < Half, InLower = Y >= Half && Y < Height();
    FPointerOnPressed = X >= 0 && X < Width() && (FPressedHalf > 0 ? InUpper : InLower);
}

// ---------------------------------------------------------------------------------------------
// 3. TComboBox
// ---------------------------------------------------------------------------------------------

void TComboBox::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0 || Shift.Contains(ssCtrl))
        return;
    const bool Alt = Shift.Contains(ssAlt);
    const bool Toggle = Key == VK_F4 ? !Alt : Alt && (Key == VK_UP || Key == VK_DOWN);
    if (FList) {
        const int Hot = FList->HotIndex() >= 0 ? FList->HotIndex() : FItemIndex;
        if ((Key == VK_UP || Key == VK_DOWN) && !Alt) {
            const int Next = Hot < 0 ? 0 : Hot + (Key == VK_UP ? -1 : 1);
            FList->SetHotIndex(std::clamp(Next, 0, Count() - 1));
            Key = 0;
        } else if (Key == VK_RETURN || Toggle) {
            Key = 0;
            if (Hot >= 0)
                Choose(Hot); // closes the list
            else
                SetDroppedDown(false);
        } else if (Key == VK_ESCAPE) {
            Key = 0;
            SetDroppedDown(false);
        }
        return;
    }
    if (Toggle) {
        Key = 0;
        SetDroppedDown(true);
        return;
    }
    if ((Key == VK_UP || Key == VK_DOWN) && !Alt) {
        const int Delta = Key == VK_UP ? -1 : 1;
        Key = 0;
        if (Count() == 0)
            return;
        const int Next = FItemIndex < 0 ? 0 : std::clamp(FItemIndex + Delta, 0, Count() - 1);
        if (Next == FItemIndex)
            return;
        FItemIndex = Next;
        Invalidate();
        if (OnChange)
            OnChange(this);
    }
}

void TComboBox::DoExit() {
    SetDroppedDown(false);
    TCustomControl::DoExit();
}

bool TComboBox::FocusRectangle(TRect& Rect) const {
    // Around the text, left of the arrow button.
    const int32_t Inset = ScaleValue(2);
    Rect = {Inset, Inset, Width() - ScaleValue(18), Height() - Inset};
    return true;
}

void TComboList::SetHotIndex(int Value) {
    if (Value == FHot)
        return;
    FHot = Value;
    Invalidate();
}

} // namespace nimb
