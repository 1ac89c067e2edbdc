// THostedStrip: QTabBar's ways with presses (HostedStrip.h).
#include "HostedStrip.h"

namespace nimb {

THostedStrip::THostedStrip(TComponent* AOwner) : TNimbTabs(AOwner) {
    // A right or middle press over a tab points at it without selecting it, as in QTabBar; a
    // middle press that closes tabs is the strip's to take.
    SetOnlyLeftPressSelects(true);
}

void THostedStrip::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnPress)
        OnPress(TabAt({X, Y}), DraggingBand() || OverButton());
    TNimbTabs::MouseDown(Button, Shift, X, Y);
}

} // namespace nimb
