// The hover tracking: which tab, close button or add button lies under the pointer, kept in the
// hover fields that painting and the tab actions read; and the hint over a cut caption.
#include "TabAnimation.h"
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
    return WasSet;
}

void TNimbTabsPrivate::NCHitTest(TMessage& Message) {
    // In the designer, and while a lifted tab follows the pointer wherever it goes (the band
    // included), or a pressed one may still be pulled out of the strip, the hover stands.
    if (ComponentState().Contains(csDesigning) || Dragging() ||
        (FAllowDragOut && FDragCandidate >= 0)) {
        Message.Result = HTCLIENT;
        return;
    }
    const TPoint P = ScreenToClient(LParamPoint(Message.LParam));
    if (Side()) {
        SideHitTest(P, Message);
        return;
    }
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

    // The pointer passes over a tab or a button nearly every time it moves: the new look is
    // worked out whole, then compared once with the last. A disabled tab is not pointed at:
    // neither it nor its close button turns hot.
    const THitGeometry& G = Hits();
    const THitTab* Hit = G.At(P.X);
    if (Hit && Hit->Disabled)
        Hit = nullptr;
    const int32_t Selected = FSelectedTab - 1;
    if (Hit) {
        const int32_t I = Hit->Index;
        FHotTab = I != Selected ? I : -1;
        // The tab under the pointer is now the hot or the selected one, which shows its close
        // button where it may; only the button's inside counts.
        const int64_t Right = Hit->Right - FCloseButtonX;
        const bool CloseHit = Hit->ShowsClose(Selected) &&
                              ButtonHolds(Right - ButtonsSheet()->Width(), P.X, Right) &&
                              ButtonHolds(G.CloseTop, P.Y, G.CloseBottom);
        if (CloseHit) {
            if (I != FHotCloseButton && I != FPressedCloseButton)
                FHotCloseButton = I;
        } else if (FShowCloseButtons) {
            FHotCloseButton = -1;
            FPressedCloseButton = -1;
        }
        FAddButtonState = tsNormal;
    } else {
        FHotTab = -1;
        if (FShowCloseButtons) {
            FHotCloseButton = -1;
            FPressedCloseButton = -1;
        }
        const int64_t A = G.AddLeft;
        if (FShowAddButton && FAddButtonEnabled && ButtonHolds(A, P.X, A + FAddButtonWidth)) {
            if (FAddButtonState == tsNormal)
                FAddButtonState = tsHot;
        } else {
            FAddButtonState = tsNormal;
        }
    }
    if (FShowTabList || FTabListState != tsNormal)
        TabListHitTest(P);
    if (HoverLook() != Before)
        InvalidateHover(Before);
}

TNimbTabsPrivate::THoverColumns TNimbTabsPrivate::HoverColumns(int Index) const {
    if (Index < 0)
        return {};
    // Only a tab that stands still has its rectangle kept: one on its way is measured anew.
    if (FAnimation && FAnimation->Running())
        return THoverColumns::Of(TabPaintRect(Index));
    const THitTab* T = Hits().Find(Index);
    if (!T)
        return THoverColumns::Of(TabPaintRect(Index));
    // Whether its close button shows, as CloseButtonShown answers, from the entry.
    const bool Selected = Index == FSelectedTab - 1;
    const bool Shown =
        T->Closable && (!FHideCloseButton || Selected || Index == FHotTab) && (T->Wide || Selected);
    if (!T->PaintKnown[Shown]) {
        T->Paint[Shown] = THoverColumns::Of(TabPaintRect(Index));
        T->PaintKnown[Shown] = true;
    }
    return T->Paint[Shown];
}

void TNimbTabsPrivate::InvalidateHover(const THoverLook& Before) {
    const THoverLook Now = HoverLook();
    // A hover change repaints only the tabs whose look changed; the neighbours' columns they
    // overlap are painted again with them, in the strip's layer order. The pointer moves to
    // a neighbour nearly always, so one rectangle holding every change is all but exact.
    // Each tab whose look changed is measured once, however many of its parts changed: the
    // pointer leaving a tab's close button for the next tab's changes three fields of two tabs.
    TRect R;
    if (Side()) {
        // A column's tabs are rows of it, each with its own rectangle.
        auto Tab = [&](int32_t A, int32_t B) {
            if (A != B)
                for (const int32_t I : {A, B})
                    if (I >= 0)
                        R = UnionRect(R, TabPaintRect(I));
        };
        Tab(Before.HotTab, Now.HotTab);
        Tab(Before.HotCloseButton, Now.HotCloseButton);
        Tab(Before.PressedCloseButton, Now.PressedCloseButton);
    } else {
        THoverColumns Columns;
        auto Tab = [&](int32_t A, int32_t B) {
            if (A != B) {
                Columns.Take(HoverColumns(A));
                Columns.Take(HoverColumns(B));
            }
        };
        Tab(Before.HotTab, Now.HotTab);
        Tab(Before.HotCloseButton, Now.HotCloseButton);
        Tab(Before.PressedCloseButton, Now.PressedCloseButton);
        if (!Columns.Empty() && Height() > 0)
            R = {Columns.Left, 0, Columns.Right, Height()};
    }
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
    // A tab's card shows its caption and hint in full.
    if (Dragging() || FShowTabCards)
        return {};
    const int I = TabAt(At);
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
