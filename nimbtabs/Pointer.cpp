// The message map and the hover tracking: which tab, close button or add button lies under
// the pointer, kept in the hover fields that painting and the tab actions read.
#include <nimbtabs/NimbTabs.h>

#include <nimbtabs/platform/User.h>

namespace nimb {

void TNimbTabs::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE:
        TCustomControl::Dispatch(Message);
        TabsResize();
        break;
    case WM_ERASEBKGND:
        break; // the paint fills the whole background itself
    case WM_NCHITTEST:
        TCustomControl::Dispatch(Message);
        NCHitTest(Message);
        break;
    case WM_NCMOUSEMOVE:
        NCMouseMove(Message);
        break;
    case WM_NCLBUTTONDOWN:
        NCMouseDown(Message);
        break;
    case WM_NCLBUTTONUP:
        NCMouseUp(Message);
        break;
    case CM_MOUSEENTER:
        MouseEnter();
        break;
    case CM_MOUSELEAVE:
        MouseLeave();
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        MouseWheel(Message);
        break;
    case CM_SHORTCUT:
        Shortcut(Message);
        break;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        // The window lost the pointer mid-drag: the release will never come here.
        if (FScrolling)
            EndScrolling();
        CancelReorder();
        TCustomControl::Dispatch(Message);
        break;
    default:
        TCustomControl::Dispatch(Message);
    }
}

bool TNimbTabs::ClearHover() {
    bool WasSet = FHotTab >= 0 || FHotCloseButton >= 0 || FPressedCloseButton >= 0 ||
                  FAddButtonState != tsNormal;
    FHotTab = -1;
    FHotCloseButton = -1;
    FPressedCloseButton = -1;
    FAddButtonState = tsNormal;
    return WasSet;
}

void TNimbTabs::NCHitTest(TMessage& Message) {
    if (ComponentState().Contains(csDesigning)) {
        Message.Result = HTCLIENT;
        return;
    }
    // A lifted tab follows the pointer wherever it goes, the band included.
    if (Dragging()) {
        Message.Result = HTCLIENT;
        return;
    }
    bool Changed = false;
    const TPoint P = ScreenToClient(LParamPoint(Message.LParam));

    // The band is non-client area, so presses there go to the scroll drag. Its top row still
    // counts as client area.
    if (P.Y > Height() - FBottomHeight) {
        if (ClearHover())
            Invalidate();
        Message.Result = HTBORDER;
        return;
    }
    if (FMouseOutside)
        return;

    bool TabHit = false, CloseHit = false, Found = false;
    for (int I = std::max(FFirstTab, 0), End = ScanEnd(); I < End; ++I) {
        const TTNimbItem* Tab = FTabs->GetItem(I);
        const int32_t L = Tab->FTabLeft, W = Tab->FTabWidth;
        if (L < 0)
            continue;
        // Overlapped columns belong to the left-hand tab.
        if (!(int64_t(L) + FTabsOverlapping < P.X && P.X <= int64_t(L) + W))
            continue;
        Found = true;
        if (I != FSelectedTab - 1) {
            TabHit = true;
            if (FHotTab != I) {
                FHotTab = I;
                Changed = true;
            }
        }
        if (FShowCloseButtons) {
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
        break;
    }

    if (!Found) {
        const int64_t A = AddButtonLeft();
        if (FShowAddButton && A < P.X && P.X < A + FAddButtonWidth) {
            if (FAddButtonState == tsNormal) {
                FAddButtonState = tsHot;
                Changed = true;
            }
        } else if (FAddButtonState != tsNormal) {
            FAddButtonState = tsNormal;
            Changed = true;
        }
    }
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
        Invalidate();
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
    if (ClearHover())
        Invalidate();
    FMouseOutside = true;
}

std::string TNimbTabs::HintAt(TPoint At) const {
    if (At.Y < 0 || At.Y >= FTabHeight || Dragging())
        return {};
    const int I = TabAtX(At.X);
    if (I < 0)
        return {};
    const std::string& Caption = FTabs->GetItem(I)->Caption();
    int64_t Left, Right;
    CaptionSpan(I, Left, Right);
    // Measured as painting draws it: the same font, on a scratch surface.
    TBitmap Scratch;
    Scratch.SetSize(1, 1);
    Scratch.Canvas().SetFont(*FFont);
    return Scratch.Canvas().TextExtent(Caption).X > Right - Left ? Caption : std::string();
}

} // namespace nimb
