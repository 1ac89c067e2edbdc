// Dragging the bottom band in psScroll (and psFit once it scrolls): the pointer's x picks the first
// tab, and the pointer stays inside the band from the press to the release. The strip holds the
// pointer capture for the drag, so the release ends it wherever it comes: a confinement holds
// only relative motion, and a tablet or a warp can put the pointer on the page.
#include "StripPrivate.h"

#include <nimbtabs/platform/User.h>

#include <algorithm>

namespace nimb {

void TNimbTabsPrivate::NCMouseDown(TMessage& Message) {
    // The outer columns of a column's band are the grip of its inner edge, where they are one.
    if (const TPoint At = LParamPoint(Message.LParam); OnColumnGrip(ScreenToClient(At))) {
        StartColumnResize(At);
        return;
    }
    if (!Scrolls())
        return;
    // Confine first, then map: the confinement holds the pointer from this moment on.
    // Down a column the band is its inner edge's columns, every one of them.
    const TPoint S = Side() ? ClientToScreen({SideBandLeft(), 0})
                            : ClientToScreen({0, Height() - FBottomHeight + 1});
    const TRect Band = Side() ? TRect{S.X, S.Y, S.X + BandAcross(), S.Y + Height()}
                              : TRect{S.X, S.Y, S.X + Width(), S.Y + FBottomHeight - 1};
    ClipCursor(&Band);
    SetFirstTab(PointToFirstTab(ScreenToClient(LParamPoint(Message.LParam))));
    FScrolling = true;
    SetCapture(&Q);
}

bool TNimbTabsPrivate::ScrollMove(TShiftState Shift, int X, int Y) {
    if (!FScrolling)
        return false;
    // A move with the button up means its release went elsewhere: the drag is over.
    if (!Shift.Contains(ssLeft))
        EndScrolling();
    else if (Scrolls())
        SetFirstTab(PointToFirstTab({X, Y}));
    return true;
}

void TNimbTabsPrivate::NCMouseMove(TMessage& Message) {
    if (!FScrolling || !Scrolls())
        return;
    SetFirstTab(PointToFirstTab(ScreenToClient(LParamPoint(Message.LParam))));
}

void TNimbTabsPrivate::NCMouseUp(TMessage&) {
    if (FPaintStyle == psScroll || FScrolling)
        EndScrolling();
}

void TNimbTabsPrivate::EndScrolling() {
    FScrolling = false;
    ClipCursor(nullptr);
    if (GetCapture() == &Q)
        ReleaseCapture();
}

int TNimbTabsPrivate::PointToFirstTab(TPoint P) const {
    const int64_t Count = FTabs->Count();
    // Without tabs there is no slot grid; the strip stays at its first tab.
    if (Count == 0)
        return 0;
    // A column's band runs down it: the pointer's y picks the first tab there.
    const int64_t Slot = (Side() ? Height() : Width()) / Count;
    const int64_t Span = int64_t(FEndTab) - FFirstTab;
    P.X = int32_t(Along(P.X, P.Y));
    int64_t Result = 0;
    // Slot i covers i * Slot <= x < (i + 1) * Slot; only a positive slot width covers
    // anything.
    if (Slot > 0 && P.X >= 0 && P.X / Slot < Count) {
        Result = P.X / Slot - Span / 2;
        if (Result < 0)
            Result = 0;
    }
    if (Result == 0 && P.X > (Count - 1) * Slot)
        Result = Count - Span;
    // Where no tab fits the span is negative and the mapping would run past the tabs with
    // every move; no first tab beyond the count means anything different.
    return static_cast<int>(std::clamp<int64_t>(Result, 0, Count));
}

} // namespace nimb
