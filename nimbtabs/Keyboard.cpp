// The strip from the keyboard and the wheel: keys while it has the focus, the window-wide tab
// shortcuts it offers its form, wheel scrolling in psScroll (and psFit once it scrolls), and its
// focus rectangle. Every selection goes through SetSelectedTab and every close through DeleteTab,
// so the host hears the same events as for the pointer.
#include "StripPrivate.h"

#include <nimbtabs/platform/Forms.h>

#include <algorithm>

namespace nimb {

void TNimbTabsPrivate::ScrollIntoView(int Index) {
    if (!Scrolls() || Index < 0 || Index >= FTabs->Count())
        return;
    if (Index < FFirstTab) {
        SetFirstTab(Index);
        return;
    }
    if (Index < FEndTab)
        return;
    // Every tab takes the same room in psScroll, so a run holds as many tabs from any first
    // tab: move the run just far enough that it ends with Index.
    const int Span = std::max(FEndTab - FFirstTab, 1);
    SetFirstTab(std::max(Index - Span + 1, FFirstTab + 1));
    while (Index >= FEndTab && FFirstTab < Index)
        SetFirstTab(FFirstTab + 1);
}

void TNimbTabsPrivate::SelectFromKeyboard(int Value) {
    if (Value < 1 || Value > FTabs->Count() || Value == FSelectedTab || !Selectable(Value - 1))
        return;
    // The host hears of the change with the new tab already in view.
    ScrollIntoView(Value - 1);
    SetSelectedTab(Value);
}

void TNimbTabsPrivate::KeyDown(WORD& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE && Dragging()) {
        CancelReorder();
        Key = 0;
        return;
    }
    Q.TCustomControl::KeyDown(Key, Shift);
    if (Key == 0 || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt) || Shift.Contains(ssShift))
        return;
    const int Count = FTabs->Count();
    // A column moves by Up and Down, a row by Left and Right; the others go on to the parent.
    if (Side() ? Key == VK_LEFT || Key == VK_RIGHT : Key == VK_UP || Key == VK_DOWN)
        return;
    // The keys pass over the tabs the user may not select; with every tab selectable each
    // names its neighbour, the first or the last.
    switch (Key) {
    case VK_UP:
    case VK_LEFT:
        // With none selected, Left selects the first tab as Right does.
        SelectFromKeyboard((FSelectedTab < 1
                                ? SelectableStep(-1, 1)
                                : SelectableStep(std::min(FSelectedTab - 1, Count), -1)) +
                           1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        SelectFromKeyboard(SelectableStep(std::clamp(FSelectedTab - 1, -1, Count - 1), 1) + 1);
        break;
    case VK_HOME:
        SelectFromKeyboard(SelectableStep(-1, 1) + 1);
        break;
    case VK_END:
        SelectFromKeyboard(SelectableStep(Count, -1) + 1);
        break;
    case VK_DELETE:
        // A pinned tab shows no close button, so Delete does not close it either.
        if (!FShowCloseButtons || FSelectedTab < 1 || FSelectedTab > Count ||
            !ClosesByGesture(FSelectedTab - 1))
            return; // not ours: the key goes on to the parent
        if (CloseTab(FSelectedTab - 1))
            ScrollIntoView(FSelectedTab - 1);
        break;
    default:
        return;
    }
    Key = 0;
}

void TNimbTabsPrivate::Shortcut(TMessage& Message) {
    const int Count = FTabs->Count();
    const TShiftState Shift = BitsToShiftState(Message.LParam);
    if (!FTabShortcuts || Count == 0 || !CanFocus() || !Shift.Contains(ssCtrl) ||
        Shift.Contains(ssAlt))
        return;
    if (TabListShortcut(Message))
        return;
    // Next and previous wrap round, passing over the tabs the user may not select.
    int Next = SelectableStep(std::clamp(FSelectedTab - 1, -1, Count - 1), 1) + 1;
    if (Next == 0)
        Next = SelectableStep(-1, 1) + 1;
    int Previous = SelectableStep(std::clamp(FSelectedTab - 1, 0, Count), -1) + 1;
    if (Previous == 0)
        Previous = SelectableStep(Count, -1) + 1;
    const bool Shifted = Shift.Contains(ssShift);
    const WORD Key = WORD(Message.WParam);
    int Target = 0;
    if (Key == VK_TAB)
        Target = Shifted ? Previous : Next;
    else if (Shifted)
        return;
    else if (Key == VK_NEXT)
        Target = Next;
    else if (Key == VK_PRIOR)
        Target = Previous;
    else if (Key >= '1' && Key <= '8')
        Target = Key - '0';
    else if (Key == '9')
        Target = Count;
    if (Target < 1 || Target > Count)
        return;
    SelectFromKeyboard(Target);
    Message.Result = 1;
}

void TNimbTabsPrivate::MouseWheel(TMessage& Message) {
    if (!Scrolls() || FScrolling || FTabs->Count() == 0)
        return; // not handled: the parent may use it
    const int Delta = WheelDelta(Message.WParam);
    // Down (negative) and right (positive) move toward later tabs.
    FWheelRest += Message.Msg == WM_MOUSEWHEEL ? -Delta : Delta;
    const int Notches = FWheelRest / WHEEL_DELTA;
    FWheelRest -= Notches * WHEEL_DELTA;
    Message.Result = 1;
    if (Notches == 0)
        return;
    const int64_t First =
        std::clamp<int64_t>(int64_t(FFirstTab) + Notches, 0, int64_t(FTabs->Count()) - 1);
    const int32_t Before = FFirstTab;
    SetFirstTab(int(First));
    // The tabs moved under a pointer that stayed: what it is over is found again.
    if (FFirstTab != Before)
        Perform(WM_NCHITTEST, 0, Message.LParam);
}

bool TNimbTabsPrivate::FocusRectangle(TRect& Rect) const {
    if (FSelectedTab < 1 || FSelectedTab > FTabs->Count())
        return false;
    const TTNimbItem* Tab = FTabs->GetItem(FSelectedTab - 1);
    // Inside the selected tab, clear of its rounded edges (4 pixels across and 3 down at 1x).
    const int32_t InsetX = ScaleValue(4), InsetY = ScaleValue(3);
    if (Tab->FTabLeft < 0 || FTabHeight <= 2 * InsetY + 2)
        return false;
    if (Side()) {
        // Inside its row, or its cell of the pinned grid.
        const int64_t Top = Tab->FTabLeft;
        const TTabPlace Across = SideAcross(FSelectedTab - 1);
        Rect = {Across.Left + InsetX, int32_t(Top + InsetY),
                int32_t(std::max<int64_t>(int64_t(Across.Left) + Across.Width - InsetX, 0)),
                int32_t(Top + FTabHeight - InsetY)};
        return !Rect.IsEmpty();
    }
    const int64_t L = std::clamp<int64_t>(int64_t(Tab->FTabLeft) + InsetX, -1, Width() + 1);
    const int64_t R =
        std::clamp<int64_t>(int64_t(Tab->FTabLeft) + Tab->FTabWidth - InsetX, -1, Width() + 1);
    Rect = {int32_t(L), InsetY, int32_t(R), FTabHeight - InsetY};
    return !Rect.IsEmpty();
}

} // namespace nimb
