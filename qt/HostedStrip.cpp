// THostedStrip: QTabBar's ways with presses (HostedStrip.h).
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

} // namespace nimb
