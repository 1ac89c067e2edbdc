// A column's width: collapsing it to icons (Collapsed), widening a collapsed column over the page
// while the pointer rests on it (ExpandOnHover), and dragging its inner edge between
// MinColumnWidth and MaxColumnWidth (OnColumnResize). The strip sets its own bounds for each,
// its outer edge (the one away from the page) staying put.
//
// Sections:
//   1. The writers and the width
//   2. Widening under the pointer
//   3. The grip
#include "StripPrivate.h"

#include <nimbtabs/platform/User.h>

#include <algorithm>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. The writers and the width
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetColumnWidth(int32_t W) {
    W = std::max(W, 1);
    if (W == Width())
        return;
    // A right-hand column keeps its right edge: it grows and shrinks to the left.
    const int32_t Left = FTabPosition == tpRight ? Q.Left() + Width() - W : Q.Left();
    Q.SetBounds(Left, Q.Top(), W, Height());
}

void TNimbTabsPrivate::SetCollapsed(bool Value) {
    if (Value == FCollapsed)
        return;
    FCollapsed = Value;
    if (FExpandTimer)
        FExpandTimer->SetEnabled(false);
    if (Side() && !Reading()) {
        if (Value) {
            if (!FExpandedOver)
                FExpandedWidth = Width();
            FExpandedOver = false;
            SetColumnWidth(CollapsedWidth());
        } else if (FExpandedWidth > 0) {
            FExpandedOver = false;
            SetColumnWidth(FExpandedWidth);
        }
    }
    FExpandedOver = false;
    ChangingTabWidth();
    InvalidateUnlessReading();
    AccSync();
}

void TNimbTabsPrivate::SetExpandOnHover(bool Value) {
    FExpandOnHover = Value;
    if (!Value && FExpandTimer)
        FExpandTimer->SetEnabled(false);
}

void TNimbTabsPrivate::SetMinColumnWidth(int Value) {
    FMinColumnWidth = std::max(Value, 0);
}

void TNimbTabsPrivate::SetMaxColumnWidth(int Value) {
    FMaxColumnWidth = std::max(Value, 0);
}

// ---------------------------------------------------------------------------------------------
// 2. Widening under the pointer
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::ColumnEnter() {
    if (!FExpandOnHover || !Compact())
        return;
    if (!FExpandTimer) {
        FExpandTimer = std::make_unique<TTimer>(nullptr);
        FExpandTimer->SetEnabled(false);
        FExpandTimer->SetInterval(TNimbTabs::ExpandDelay);
        FExpandTimer->OnTimer = [this](TObject* Sender) { ExpandTimer(Sender); };
    }
    FExpandTimer->SetEnabled(false);
    FExpandTimer->SetEnabled(true);
}

void TNimbTabsPrivate::ExpandTimer(TObject*) {
    FExpandTimer->SetEnabled(false);
    if (!FExpandOnHover || !Compact() || FMouseOutside || FExpandedWidth <= Width())
        return;
    FExpandedOver = true;
    // Over the page: the strip is drawn last among its parent's controls while it is wide.
    if (TWinControl* Parent = Q.Parent()) {
        Parent->RemoveControl(&Q);
        Parent->InsertControl(&Q);
    }
    SetColumnWidth(FExpandedWidth);
    ChangingTabWidth();
    Invalidate();
    AccSync();
}

void TNimbTabsPrivate::ColumnLeave() {
    if (FExpandTimer)
        FExpandTimer->SetEnabled(false);
    if (!FExpandedOver)
        return;
    FExpandedOver = false;
    SetColumnWidth(CollapsedWidth());
    ChangingTabWidth();
    Invalidate();
    AccSync();
}

// ---------------------------------------------------------------------------------------------
// 3. The grip
// ---------------------------------------------------------------------------------------------

bool TNimbTabsPrivate::OnColumnGrip(TPoint P) const {
    if (!Side() || FMaxColumnWidth <= 0 || FCollapsed || P.Y < 0 || P.Y >= Height())
        return false;
    // The band's outer columns: the strip's last ones for tpLeft, its first ones for tpRight.
    const int32_t Grip = std::clamp(ScaleValue(TNimbTabs::ColumnGripWidth), 1, BandAcross());
    return FTabPosition == tpLeft ? P.X >= Width() - Grip && P.X < Width() : P.X >= 0 && P.X < Grip;
}

void TNimbTabsPrivate::StartColumnResize(TPoint Screen) {
    FResizing = true;
    FResizeStartX = Screen.X;
    FResizeStartW = Width();
    SetCapture(&Q);
}

bool TNimbTabsPrivate::ColumnResizeMove(TShiftState Shift, int X, int Y) {
    if (!FResizing)
        return false;
    if (!Shift.Contains(ssLeft)) {
        EndColumnResize();
        return true;
    }
    const int32_t Dx = ClientToScreen({X, Y}).X - FResizeStartX;
    const int64_t Wanted = int64_t(FResizeStartW) + (FTabPosition == tpRight ? -Dx : Dx);
    // The band and one column of tabs at the least, whatever MinColumnWidth says.
    const int32_t Min = std::max(FMinColumnWidth, BandAcross() + 1);
    const int32_t W = int32_t(std::clamp<int64_t>(Wanted, Min, std::max(FMaxColumnWidth, Min)));
    if (W != Width()) {
        SetColumnWidth(W);
        if (OnColumnResize)
            OnColumnResize(&Q, W);
    }
    return true;
}

void TNimbTabsPrivate::EndColumnResize() {
    FResizing = false;
    if (GetCapture() == &Q)
        ReleaseCapture();
}

} // namespace nimb
