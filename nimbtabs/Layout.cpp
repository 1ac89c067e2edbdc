// Where every tab stands: ChangingTabWidth in every style, and its two thin entries. What
// stands where within the tabs, read from the layout's results, is Geometry.cpp's.
#include "StripPrivate.h"

#include <nimbtabs/platform/User.h>

#include <algorithm>

namespace nimb {

namespace {

// The layout's arithmetic is that of 32-bit integers. It is carried out in 64 bits and
// saturated where it is stored, so that extreme property values give extreme places instead
// of overflowing; within 32 bits the results are the same.
int32_t Sat32(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

// The scroll layout steps back one tab at a time while a run from the first tab leaves
// strictly more room than one more tab needs. Instead of re-running the whole layout once
// per step, this answers in O(1) whether a run starting at First would step back, from the
// same integer arithmetic a run performs.
struct TScrollFit {
    int64_t Count, Room, Step;

    // Whether every tab from First on fits. Tab First + k fits while
    // Room - k * Step >= Step, so all n of them fit when n * Step <= Room (for a step of
    // zero or less that holds as soon as the first one fits).
    bool AllFit(int64_t First) const {
        int64_t N = std::max<int64_t>(0, Count - First);
        return N == 0 || __int128(N) * Step <= Room;
    }
    // Whether a run starting at First steps back to First - 1.
    bool StepsBack(int64_t First) const {
        if (First <= 0 || !AllFit(First))
            return false;
        int64_t N = std::max<int64_t>(0, Count - First);
        return Room - __int128(N) * Step > Step;
    }
};

} // namespace

void TNimbTabsPrivate::ChangingTabWidth() {
    // Whatever the layout leaves shown, the spinner's timer follows it; and tabs that moved
    // under a still pointer (a scroll, a close, a resize) may leave it over another part, which
    // the application finds again where the program asked it to (RetestStillPointer).
    struct TAfterLayout {
        TNimbTabsPrivate* Strip;
        ~TAfterLayout() {
            Strip->UpdateBusyTimer();
            if (Strip->FTabCards)
                Strip->TabCardsLaidOut();
            RetestPointer();
        }
    } AfterLayout{this};
    GeometryChanged();
    if (FMaxTabWidth < 1)
        FMaxTabWidth = 120;
    const int Count = FTabs->Count();
    // A column without tabs still has its band and its buttons' row.
    if (Count == 0 && Side())
        SideLayout();
    if (Count == 0)
        return; // the strip-level results of the previous run stay
    // Both styles below give every tab its place.
    FTabsMoved = false;
    // With KeepSelectedInView the selected tab comes back into the run once this layout is done
    // (Closing.cpp); the scroll it may take runs a layout of its own.
    struct TKeepShown {
        TNimbTabsPrivate* Strip;
        ~TKeepShown() { Strip->KeepSelectionShown(); }
    } KeepShown{this};
    // Pinned tabs come first, each PinnedTabWidth wide; the others share what they leave.
    const int Pinned = PinnedCount();
    if (Side()) {
        SideLayout();
        return;
    }
    // Hidden tabs take no room: the layout places the shown ones alone, and leaves the hidden
    // ones unplaced (FTabLeft -1, no width).
    const int Hidden = HiddenCount();
    const int Shown = Count - Hidden;
    int PinnedShown = Pinned;
    for (int I = 0; I < Pinned && Hidden > 0; ++I)
        PinnedShown -= FTabs->GetItem(I)->FHidden;
    auto IsHidden = [&](int I) { return Hidden > 0 && FTabs->GetItem(I)->FHidden; };

    int64_t StretchRoom = Width() + int64_t(std::max(Shown, 1) - 1) * FTabsOverlapping;
    if (FShowAddButton)
        StretchRoom = StretchRoom - FAddButtonWidth - FAddButtonX;
    StretchRoom -= TabListRoom();
    // psFit stretches while every tab gets at least its narrowest width, which the stretch
    // gives the first tab (Room / Count, truncated); past that it scrolls at that width. The
    // scroll run below holds n tabs exactly when n * MinWidth <= StretchRoom, so the switch
    // comes where the scroll run would first leave a tab out.
    const int32_t MinWidth = std::clamp(FMinTabWidth, 1, FMaxTabWidth);
    const int32_t FitPinned = PinnedWidthFor(MinWidth);
    FFitScrolls =
        FPaintStyle == psFit && Shown > 0 &&
        (PinnedShown == Shown
             ? StretchRoom / Shown < FitPinned
             : (StretchRoom - int64_t(PinnedShown) * FitPinned) / (Shown - PinnedShown) < MinWidth);
    if (FPaintStyle == psFit && !FFitScrolls)
        FFirstTab = 0;

    if (FPaintStyle == psStretch || (FPaintStyle == psFit && !FFitScrolls)) {
        const int32_t PinnedWidth = PinnedWidthFor(FMaxTabWidth);
        int64_t Room = StretchRoom - int64_t(PinnedShown) * PinnedWidth;
        int64_t Left = 0;
        int Remaining = Shown; // the shown tabs from I on
        for (int I = 0; I < Count; ++I) {
            if (IsHidden(I)) {
                FTabs->GetItem(I)->FTabLeft = -1;
                FTabs->GetItem(I)->FTabWidth = 0;
                continue;
            }
            // The truncation leaves its remainder to the later tabs.
            int64_t W = I < Pinned ? PinnedWidth : Room / Remaining;
            --Remaining;
            if (I < Pinned)
                Room = Room + W;
            else if (W > FMaxTabWidth)
                W = FMaxTabWidth;
            TTNimbItem* Tab = FTabs->GetItem(I);
            Tab->FTabLeft = Sat32(Left);
            Tab->FTabWidth = Sat32(W);
            Left = Left + W - FTabsOverlapping;
            Room = Room - W;
        }
        FThumbLeft = 0;
        FThumbWidth = 0;
        FFirstTab = 0;
        FEndTab = Count;
        return;
    }

    const int32_t TabWidth = FPaintStyle == psFit ? MinWidth : FMaxTabWidth;
    int64_t Room = int64_t(Width()) - FTabsOverlapping;
    if (FShowAddButton)
        Room = Room - FAddButtonWidth - FAddButtonX;
    Room -= TabListRoom();
    const int64_t Step = int64_t(TabWidth) - FTabsOverlapping;
    const int32_t PinnedWidth = PinnedWidthFor(TabWidth);
    auto WidthOf = [&](int I) { return I < Pinned ? PinnedWidth : TabWidth; };
    auto StepOf = [&](int I) { return int64_t(WidthOf(I)) - FTabsOverlapping; };
    // What a tab takes of the room in the walk back: nothing for a hidden one.
    auto TakenBy = [&](int I) {
        return IsHidden(I) ? int64_t(0) : std::max<int64_t>(StepOf(I), 1);
    };

    // Where the pull-back ends. It only ever happens when the first tab fits at all; every
    // first tab at or beyond the count lays out nothing, so those all behave alike and the
    // walk can start at the count.
    int32_t First = std::max(FFirstTab, 0);
    if (Pinned > 0 || Hidden > 0) {
        // Narrower pinned tabs and hidden ones make the steps uneven: the same rule, walked with
        // the room the tabs from First on take (each shown tab's step at least one pixel, and a
        // hidden one's none, so the walk ends).
        if (First > Count)
            First = Count;
        int64_t Taken = 0;
        for (int I = First; I < Count; ++I)
            Taken += TakenBy(I);
        while (First > 0 && Taken <= Room &&
               Room - Taken > (IsHidden(First - 1) ? -1 : StepOf(First - 1))) {
            --First;
            Taken += TakenBy(First);
        }
    } else if (Step <= Room) {
        TScrollFit Fit{Count, Room, Step};
        if (First > Count && Fit.StepsBack(First))
            First = Count;
        while (Fit.StepsBack(First))
            --First;
    }
    FFirstTab = First;

    // One run from there, which by construction does not step back.
    FEndTab = -1;
    int64_t Left = 0;
    for (int I = 0; I < Count; ++I) {
        TTNimbItem* Tab = FTabs->GetItem(I);
        if (IsHidden(I)) {
            Tab->FTabLeft = -1;
            Tab->FTabWidth = 0;
            continue;
        }
        bool TooWide = StepOf(I) > Room;
        if (I >= FFirstTab && !TooWide) {
            Tab->FTabLeft = Sat32(Left);
            Room = Room - StepOf(I);
            Left = Left + StepOf(I);
        } else {
            Tab->FTabLeft = -1;
            if (TooWide && FEndTab < 0)
                FEndTab = I;
        }
        Tab->FTabWidth = WidthOf(I);
    }
    if (FPaintStyle == psFit && FFitFillsRoom && Room > 0) {
        // The room the run leaves (less than one more tab needs) goes to the unpinned tabs in
        // view, shared as psStretch shares: the truncation leaves its remainder to the later
        // tabs. Only the widths and places of the run change, not which tabs it holds.
        int64_t Shown = 0;
        for (int I = std::max(FFirstTab, Pinned); I < Count; ++I)
            if (FTabs->GetItem(I)->FTabLeft >= 0)
                ++Shown;
        int64_t Extra = Room, At = -1;
        for (int I = std::max(FFirstTab, 0); I < Count && Shown > 0; ++I) {
            TTNimbItem* Tab = FTabs->GetItem(I);
            if (Tab->FTabLeft < 0)
                continue;
            if (At < 0)
                At = Tab->FTabLeft;
            Tab->FTabLeft = Sat32(At);
            if (I >= Pinned) {
                const int64_t W = std::min<int64_t>(TabWidth + Extra / Shown, FMaxTabWidth);
                Extra -= W - TabWidth;
                --Shown;
                Tab->FTabWidth = Sat32(W);
            }
            At += int64_t(Tab->FTabWidth) - FTabsOverlapping;
        }
    }
    if (FFirstTab == 0 && FEndTab < 0) {
        FThumbLeft = 0;
        FThumbWidth = 0;
        FEndTab = Count;
        return;
    }
    const int32_t Slot = Width() / Count;
    FThumbLeft = Sat32(int64_t(FFirstTab) * Slot);
    if (FEndTab >= 0) {
        FThumbWidth = Sat32((int64_t(FEndTab) - FFirstTab) * Slot);
        return;
    }
    // Every tab from the first one on fits, with no room for one more: the thumb runs to the
    // strip's right edge.
    FEndTab = Count;
    FThumbWidth = Sat32(int64_t(Width()) - FThumbLeft);
}

void TNimbTabsPrivate::TabsResize() {
    if (!Creating())
        ChangingTabWidth();
}

void TNimbTabsPrivate::SetFirstTab(int Value) {
    // A negative first tab would make the pull-back endless; the strip starts at tab 0.
    if (Value < 0)
        Value = 0;
    if (Value == FFirstTab)
        return;
    int32_t Before = FFirstTab;
    FFirstTab = Value;
    // The run goes where it was asked to, even away from the selected tab.
    const bool Asked = FScrollAsked;
    FScrollAsked = true;
    ChangingTabWidth();
    FScrollAsked = Asked;
    // A column's tabs keep their looks while they scroll: their images stay.
    if (FFirstTab != Before && !Reading()) {
        if (Side())
            InvalidateKeepingImages({0, 0, Width(), Height()});
        else
            Invalidate();
    }
}

} // namespace nimb
