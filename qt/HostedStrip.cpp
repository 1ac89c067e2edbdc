// THostedStrip: QTabBar's ways with presses and close gestures (HostedStrip.h).
#include "HostedStrip.h"

namespace nimb {

void THostedStrip::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnPress)
        OnPress(TabAt({X, Y}), FScrolling || OverButton());
    // A right or middle press over a tab points at it without selecting it; a middle press
    // that closes tabs is the strip's to take.
    const bool Points = Button != mbLeft && FHotTab >= 0 && !FScrolling &&
                        !(Button == mbMiddle && CloseOnMiddleClick());
    if (!Points)
        return TNimbTabs::MouseDown(Button, Shift, X, Y);
    const int32_t Hot = FHotTab;
    FHotTab = -1;
    TNimbTabs::MouseDown(Button, Shift, X, Y);
    if (FHotTab < 0 && Hot < Tabs()->Count())
        FHotTab = Hot;
}

void THostedStrip::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A middle click that would close a tab (CloseOnMiddleClick) asks as well.
    if (OnCloseRequest && !FScrolling && Button == mbMiddle && CloseOnMiddleClick()) {
        const int Pressed = FMiddlePressedTab;
        FMiddlePressedTab = -1;
        if (Pressed >= 0 && Pressed < Tabs()->Count() && TabAtX(X) == Pressed &&
            ClosesByGesture(Pressed))
            OnCloseRequest(Pressed);
        return;
    }
    if (!OnCloseRequest || FScrolling || FPressedCloseButton < 0 || Button != mbLeft)
        return TNimbTabs::MouseUp(Button, Shift, X, Y);
    // The press lets go as the strip lets go of it, the release ends whatever else it ends,
    // and the program is asked instead of the tab being deleted.
    const int Tab = FPressedCloseButton;
    const THoverLook Before = HoverLook();
    FPressedCloseButton = -1;
    InvalidateHover(Before);
    TNimbTabs::MouseUp(Button, Shift, X, Y);
    if (Tab < Tabs()->Count())
        OnCloseRequest(Tab);
}

void THostedStrip::KeyDown(WORD& Key, TShiftState Shift) {
    // Delete closes the selected tab where the strip would, through the same request.
    const int Selected = SelectedIndex();
    if (Key == VK_DELETE && OnCloseRequest && ShowCloseButtons() && Selected >= 0 &&
        Selected < Tabs()->Count() && ClosesByGesture(Selected)) {
        Key = 0;
        OnCloseRequest(Selected);
        return;
    }
    TNimbTabs::KeyDown(Key, Shift);
}

} // namespace nimb
