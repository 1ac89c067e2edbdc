// The hover tracking: which tab, close button or add button lies under the pointer, kept in the
// hover fields that painting and the tab actions read; and the hint over a cut caption.
#include "TabGeometry.h"

#include <nimbtabs/platform/User.h>

#include <algorithm>

namespace nimb {

bool TNimbTabsPrivate::ClearHover() {
    bool WasSet = FHotTab >= 0 || FHotCloseButton >= 0 || FPressedCloseButton >= 0 ||
                  FAddButtonState != tsNormal || FTabListState != tsNormal;
    FHotTab = -1;
    FHotCloseButton = -1;
    FPressedCloseButton = -1;
    FAddButtonState = tsNormal;
    FTabListState = tsNormal;
    ClearIndicatorHover();
    return WasSet;
}

void TNimbTabsPrivate::NCHitTest(TMessage& Message) {
    if (ComponentState().Contains(csDesigning)) {
        Message.Result = HTCLIENT;
        return;
    }
    // A lifted tab follows the pointer wherever it goes, the band included; so does a pressed
    // one that may still be pulled out of the strip.
    if (Dragging() || (FAllowDragOut && FDragCandidate >= 0)) {
        Message.Result = HTCLIENT;
        return;
    }
    bool Changed = false;
    const TPoint P = ScreenToClient(LParamPoint(Message.LParam));
    const THoverLook Before = HoverLook();

    // The band is non-client area, so presses there go to the scroll drag. Its top row still
    // counts as client area.
    if (P.Y > Height() - FBottomHeight) {
        if (ClearHover())
            InvalidateHover(Before);
        Message.Result = HTBORDER;
        return;
    }
    if (FMouseOutside)
        return;

    bool TabHit = false, CloseHit = false;
    const THitTab* Hit = HitTabAtX(P.X);
    const bool Found = Hit;
    if (Found) {
        const int I = Hit->Index;
        if (I != FSelectedTab - 1) {
            TabHit = true;
            if (FHotTab != I) {
                FHotTab = I;
                Changed = true;
            }
        }
        // The tab under the pointer is now the hot or the selected one, which shows its close
        // button where it may; only the button's inside counts.
        if (Hit->ShowsClose(FSelectedTab - 1)) {
            const int64_t Right = Hit->Right - FCloseButtonX, Top = CloseButtonTop();
            if (ButtonHolds(Right - ButtonsSheet()->Width(), P.X, Right) &&
                ButtonHolds(Top, P.Y, Top + FCloseButtonHeight)) {
                CloseHit = true;
                if (I != FHotCloseButton && I != FPressedCloseButton) {
                    FHotCloseButton = I;
                    Changed = true;
                }
            }
        }
        if (FAddButtonState != tsNormal) {
            FAddButtonState = tsNormal;
            Changed = true;
        }
    }

    if (!Found) {
        const int64_t A = FHitGeometry->AddLeft;
        if (FShowAddButton && FAddButtonEnabled && ButtonHolds(A, P.X, A + FAddButtonWidth)) {
            if (FAddButtonState == tsNormal) {
                FAddButtonState = tsHot;
                Changed = true;
            }
        } else if (FAddButtonState != tsNormal) {
            FAddButtonState = tsNormal;
            Changed = true;
        }
    }
    if ((FShowTabList || FTabListState != tsNormal) && TabListHitTest(P))
        Changed = true;
    if (!TabHit && FHotTab >= 0) {
        FHotTab = -1;
        Changed = true;
    }
    if (FIndicatorsClickable || FHotIndicator >= 0 || FPressedIndicator >= 0)
        IndicatorHitTest(Found ? Hit : nullptr, P);
    if (FShowCloseButtons && !CloseHit && (FHotCloseButton >= 0 || FPressedCloseButton >= 0)) {
        FHotCloseButton = -1;
        FPressedCloseButton = -1;
        Changed = true;
    }
    if (Changed)
        InvalidateHover(Before);
}

void TNimbTabsPrivate::InvalidateHover(const THoverLook& Before) {
    const THoverLook Now = HoverLook();
    // A hover change repaints only the tabs whose look changed; the neighbours' columns they
    // overlap are painted again with them, in the strip's layer order. The pointer moves to
    // a neighbour nearly always, so one rectangle holding every change is all but exact.
    // Each tab whose look changed is measured once, however many of its parts changed: the
    // pointer leaving a tab's close button for the next tab's changes three fields of two tabs.
    TRect R;
    int32_t Done[6];
    int N = 0;
    auto Tab = [&](int32_t A, int32_t B) {
        if (A == B)
            return;
        for (const int32_t I : {A, B}) {
            if (I < 0 || std::find(Done, Done + N, I) != Done + N)
                continue;
            Done[N++] = I;
            R = UnionRect(R, HoverPaintRect(I));
        }
    };
    Tab(Before.HotTab, Now.HotTab);
    Tab(Before.HotCloseButton, Now.HotCloseButton);
    Tab(Before.PressedCloseButton, Now.PressedCloseButton);
    if (Now.AddButtonState != Before.AddButtonState)
        R = UnionRect(R, AddButtonPaintRect());
    if (Now.TabListState != Before.TabListState)
        R = UnionRect(R, TabListPaintRect());
    // The tabs' kept images stay, and so does the geometry: only which look is drawn changed.
    if (!R.IsEmpty()) {
        FKeepGeometry = true;
        InvalidateKeepingImages(R);
        FKeepGeometry = false;
    }
}

void TNimbTabsPrivate::MouseEnter() {
    FMouseOutside = false;
    TRACKMOUSEEVENT Track;
    Track.cbSize = TRACKMOUSEEVENT_SIZE;
    Track.dwFlags = TME_LEAVE;
    Track.hwndTrack = Handle();
    _TrackMouseEvent(&Track);
}

void TNimbTabsPrivate::MouseLeave() {
    const THoverLook Before = HoverLook();
    if (ClearHover())
        InvalidateHover(Before);
    FMouseOutside = true;
}

std::string TNimbTabsPrivate::HintAt(TPoint At) const {
    if (At.Y < 0 || At.Y >= FTabHeight || Dragging())
        return {};
    const int I = TabAtX(At.X);
    if (I < 0)
        return {};
    // The indicator's hint is its own, as a button's is.
    const TTNimbItem* Tab = FTabs->GetItem(I);
    if (Tab->Indicator() && !Tab->IndicatorHint().empty()) {
        const TStripRect B = LaidOutParts(I).Indicator;
        if (B.Left <= At.X && At.X < B.Right && B.Top <= At.Y && At.Y < B.Bottom)
            return Tab->IndicatorHint();
    }
    // A tab's own hint wins over its cut caption.
    if (!FTabs->GetItem(I)->Hint().empty())
        return FTabs->GetItem(I)->Hint();
    const std::string& Caption = FTabs->GetItem(I)->Caption();
    int64_t Left, Right;
    CaptionSpan(I, Left, Right);
    // Measured in the font painting draws it in.
    return CaptionExtent(*FFont, Caption).X > Right - Left ? Caption : std::string();
}

} // namespace nimb
