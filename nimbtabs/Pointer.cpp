// The hover tracking: which tab, close button or add button lies under the pointer, kept in the
// hover fields that painting and the tab actions read; and the hint over a cut caption.
#include <nimbtabs/NimbTabs.h>

#include <nimbtabs/platform/User.h>

#include <algorithm>

namespace nimb {

bool TNimbTabs::ClearHover() {
    bool WasSet = FHotTab >= 0 || FHotCloseButton >= 0 || FPressedCloseButton >= 0 ||
                  FAddButtonState != tsNormal || FTabListState != tsNormal;
    FHotTab = -1;
    FHotCloseButton = -1;
    FPressedCloseButton = -1;
    FAddButtonState = tsNormal;
    FTabListState = tsNormal;
    return WasSet;
}

void TNimbTabs::NCHitTest(TMessage& Message) {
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
    const int I = TabAtX(P.X);
    const bool Found = I >= 0;
    if (Found) {
        const TTNimbItem* Tab = FTabs->GetItem(I);
        if (I != FSelectedTab - 1) {
            TabHit = true;
            if (FHotTab != I) {
                FHotTab = I;
                Changed = true;
            }
        }
        // The tab under the pointer is now the hot or the selected one.
        if (CloseButtonShown(I)) {
            // Only the button's inside counts: its left column and top row do not.
            const TStripRect B = CloseButtonRect(*Tab);
            if (B.Left < P.X && P.X < B.Right && B.Top < P.Y && P.Y < B.Bottom) {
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
        const int64_t A = AddButtonLeft();
        if (FShowAddButton && FAddButtonEnabled && A < P.X && P.X < A + FAddButtonWidth) {
            if (FAddButtonState == tsNormal) {
                FAddButtonState = tsHot;
                Changed = true;
            }
        } else if (FAddButtonState != tsNormal) {
            FAddButtonState = tsNormal;
            Changed = true;
        }
    }
    if (TabListHitTest(P))
        Changed = true;
    if (!TabHit && FHotTab >= 0) {
        FHotTab = -1;
        Changed = true;
    }
    if (FShowCloseButtons && !CloseHit && (FHotCloseButton >= 0 || FPressedCloseButton >= 0)) {
        FHotCloseButton = -1;
        FPressedCloseButton = -1;
        Changed = true;
    }
    if (Changed)
        InvalidateHover(Before);
}

void TNimbTabs::InvalidateHover(const THoverLook& Before) {
    const THoverLook Now = HoverLook();
    // A hover change repaints only the tabs whose look changed; the neighbours' columns they
    // overlap are painted again with them, in the strip's layer order. The pointer moves to
    // a neighbour nearly always, so one rectangle holding every change is all but exact.
    // Each tab whose look changed is measured once, however many of its parts changed: the
    // pointer leaving a tab's close button for the next tab's changes three fields of two tabs.
    int32_t Changed[6];
    int N = 0;
    auto Tab = [&](int32_t A, int32_t B) {
        if (A == B)
            return;
        for (const int32_t I : {A, B})
            if (I >= 0 && std::find(Changed, Changed + N, I) == Changed + N)
                Changed[N++] = I;
    };
    Tab(Before.HotTab, Now.HotTab);
    Tab(Before.HotCloseButton, Now.HotCloseButton);
    Tab(Before.PressedCloseButton, Now.PressedCloseButton);
    TRect R;
    for (int K = 0; K < N; ++K)
        R = UnionRect(R, TabPaintRect(Changed[K]));
    if (Now.AddButtonState != Before.AddButtonState)
        R = UnionRect(R, AddButtonPaintRect());
    if (Now.TabListState != Before.TabListState)
        R = UnionRect(R, TabListPaintRect());
    // The tabs' kept images stay: only which of them is drawn changed.
    if (!R.IsEmpty())
        InvalidateKeepingImages(R);
}

void TNimbTabs::MouseEnter() {
    FMouseOutside = false;
    TRACKMOUSEEVENT Track;
    Track.cbSize = TRACKMOUSEEVENT_SIZE;
    Track.dwFlags = TME_LEAVE;
    Track.hwndTrack = Handle();
    _TrackMouseEvent(&Track);
}

void TNimbTabs::MouseLeave() {
    const THoverLook Before = HoverLook();
    if (ClearHover())
        InvalidateHover(Before);
    FMouseOutside = true;
}

std::string TNimbTabs::HintAt(TPoint At) const {
    if (At.Y < 0 || At.Y >= FTabHeight || Dragging())
        return {};
    const int I = TabAtX(At.X);
    if (I < 0)
        return {};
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
