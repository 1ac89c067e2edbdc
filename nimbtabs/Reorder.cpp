// Two pointer options, both off unless the host turns them on: closing a tab with a middle
// click, and dragging a tab to another place in the strip.
//
// A drag moves the collection item itself each time the lifted tab's middle reaches a
// neighbour's middle, so the neighbours take their new places at once and the layout stays the
// only code that places tabs. The lifted tab is then put where the pointer holds it, inside the
// laid-out run. A cancelled drag moves the item back.
#include "StripPrivate.h"

#include "TabAnimation.h"

#include <algorithm>
#include <cstdlib>

namespace nimb {

namespace {

// Milliseconds between two steps of the run while a lifted tab is held at one of its ends.
constexpr unsigned DragScrollInterval = 150;

} // namespace

// ---------------------------------------------------------------------------------------------
// Middle-click close
// ---------------------------------------------------------------------------------------------

bool TNimbTabsPrivate::MiddleDown(TMouseButton Button, int X) {
    if (!FCloseOnMiddleClick || Button != mbMiddle)
        return false;
    FMiddlePressedTab = TabAtX(X);
    return true;
}

bool TNimbTabsPrivate::MiddleUp(TMouseButton Button, int X) {
    if (!FCloseOnMiddleClick || Button != mbMiddle)
        return false;
    const int Pressed = FMiddlePressedTab;
    FMiddlePressedTab = -1;
    // The host may have taken tabs out while the button was held.
    if (Pressed >= 0 && Pressed < FTabs->Count() && TabAtX(X) == Pressed &&
        ClosesByGesture(Pressed))
        CloseTab(Pressed);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reordering
// ---------------------------------------------------------------------------------------------

bool TNimbTabsPrivate::ReorderDown(TMouseButton Button, int X) {
    FDragCandidate = -1;
    if (!(FAllowReorder || FAllowDragOut) || Button != mbLeft || Dragging())
        return false;
    // A press on a close button or the add button never lifts a tab.
    if (FHotCloseButton >= 0 || FAddButtonState == tsHot)
        return false;
    FDragCandidate = TabAtX(X);
    // A disabled tab is not lifted: the press does not reach it.
    if (FDragCandidate >= 0 && FTabs->GetItem(FDragCandidate)->FDisabled)
        FDragCandidate = -1;
    FDragStartX = X;
    return false; // the press still selects as usual
}

int64_t TNimbTabsPrivate::TabMiddle(const TTNimbItem* Tab) {
    return int64_t(Tab->FTabLeft) + Tab->FTabWidth / 2;
}

bool TNimbTabsPrivate::ReorderMove(int X) {
    const int Count = FTabs->Count();
    if (!Dragging()) {
        // Without reordering a pressed tab only leaves the strip (DragOut.cpp).
        if (!FAllowReorder || FDragCandidate < 0 ||
            std::abs(int64_t(X) - FDragStartX) <= DragThreshold)
            return false;
        if (FDragCandidate >= Count || FTabs->GetItem(FDragCandidate)->FTabLeft < 0) {
            FDragCandidate = -1;
            return false;
        }
        FDragTab = FDragFrom = FDragCandidate;
        FDragCandidate = -1;
        FDragOffset = FDragStartX - FTabs->GetItem(FDragTab)->FTabLeft;
        ClearHover();
    }
    // The neighbours the lifted tab passes slide to their new places.
    const TTabMotion Motion(*this);
    if (FDragTab >= Count) {
        // The host took the lifted tab away.
        FDragTab = FDragFrom = -1;
        if (FDragScroll)
            FDragScroll->SetEnabled(false);
        ChangingTabWidth();
        Invalidate();
        return true;
    }
    FDragX = X;

    // Lays the strip out with the lifted tab in its slot, then moves it to where the pointer
    // holds it: answers whether the tab is held against an end of the run that can scroll on.
    auto Place = [this]() {
        ChangingTabWidth();
        TTNimbItem* Tab = FTabs->GetItem(FDragTab);
        const int First = std::max(FFirstTab, 0), End = std::clamp<int>(FEndTab, 0, FTabs->Count());
        if (First >= End)
            return false;
        const TTNimbItem* A = FTabs->GetItem(First);
        const TTNimbItem* B = FTabs->GetItem(End - 1);
        const int64_t RunLeft = A->FTabLeft, RunRight = int64_t(B->FTabLeft) + B->FTabWidth;
        const int64_t Wanted = int64_t(FDragX) - FDragOffset;
        const int64_t Left =
            std::clamp(Wanted, RunLeft, std::max(RunLeft, RunRight - Tab->FTabWidth));
        if (Tab->FTabLeft >= 0)
            Tab->FTabLeft = int32_t(Left);
        return Scrolls() && ((Wanted <= RunLeft && First > 0) ||
                             (Wanted >= RunRight - Tab->FTabWidth && End < FTabs->Count()));
    };

    // Moves the item one slot at a time while the lifted tab's middle is at or past a
    // neighbour's.
    TTNimbItem* Selected =
        FSelectedTab >= 1 && FSelectedTab <= Count ? FTabs->GetItem(FSelectedTab - 1) : nullptr;
    bool AtEnd = Place();
    for (int Guard = 0; Guard < Count; ++Guard) {
        const int First = std::max(FFirstTab, 0), End = std::clamp<int>(FEndTab, 0, Count);
        const TTNimbItem* Tab = FTabs->GetItem(FDragTab);
        const int64_t Centre = TabMiddle(Tab);
        int To = FDragTab;
        if (FDragTab < First)
            To = First;
        else if (FDragTab >= End)
            To = End - 1;
        // Reaching a neighbour's middle is enough: a tab held against an end of the run lies
        // exactly on the last slot there.
        else if (FDragTab > First && Centre <= TabMiddle(FTabs->GetItem(FDragTab - 1)))
            To = FDragTab - 1;
        else if (FDragTab + 1 < End && Centre >= TabMiddle(FTabs->GetItem(FDragTab + 1)))
            To = FDragTab + 1;
        // A pinned tab moves among the pinned ones only, any other tab after them.
        To = ClampToGroup(FDragTab, To);
        if (To == FDragTab || To < 0)
            break;
        FTabs->GetItem(FDragTab)->SetIndex(To);
        FDragTab = To;
        if (Selected)
            FSelectedTab = Selected->Index() + 1;
        AtEnd = Place();
    }

    if (AtEnd) {
        if (!FDragScroll) {
            FDragScroll = std::make_unique<TTimer>(nullptr);
            FDragScroll->SetInterval(DragScrollInterval);
            FDragScroll->OnTimer = [this](TObject* Sender) { DragScrollTimer(Sender); };
        }
        FDragScroll->SetEnabled(true);
    } else if (FDragScroll) {
        FDragScroll->SetEnabled(false);
    }
    Invalidate();
    return true;
}

void TNimbTabsPrivate::DragScrollTimer(TObject*) {
    if (!Dragging() || !Scrolls()) {
        FDragScroll->SetEnabled(false);
        return;
    }
    // The end the tab is held at: the left one when the pointer holds it at the run's start.
    const int First = std::clamp<int>(FFirstTab, 0, FTabs->Count() - 1);
    const bool Left = int64_t(FDragX) - FDragOffset <= FTabs->GetItem(First)->FTabLeft;
    SetFirstTab(Left ? FFirstTab - 1 : FFirstTab + 1);
    ReorderMove(FDragX);
}

bool TNimbTabsPrivate::ReorderUp(TMouseButton Button) {
    if (Button != mbLeft)
        return false;
    FDragCandidate = -1;
    if (!Dragging())
        return false;
    // The dropped tab slides from where the pointer left it into its place.
    const TTabMotion Motion(*this);
    const int From = FDragFrom, To = FDragTab;
    FDragTab = FDragFrom = -1;
    if (FDragScroll)
        FDragScroll->SetEnabled(false);
    ChangingTabWidth();
    Invalidate();
    if (From != To && OnTabMoved)
        OnTabMoved(&Q, From, To);
    return true;
}

void TNimbTabsPrivate::CancelReorder() {
    CancelDragOut();
    FDragCandidate = -1;
    if (!Dragging())
        return;
    const TTabMotion Motion(*this);
    const int Count = FTabs->Count();
    if (FDragTab < Count && FDragFrom < Count && FDragTab != FDragFrom) {
        TTNimbItem* Selected =
            FSelectedTab >= 1 && FSelectedTab <= Count ? FTabs->GetItem(FSelectedTab - 1) : nullptr;
        FTabs->GetItem(FDragTab)->SetIndex(FDragFrom);
        if (Selected)
            FSelectedTab = Selected->Index() + 1;
    }
    FDragTab = FDragFrom = -1;
    if (FDragScroll)
        FDragScroll->SetEnabled(false);
    ChangingTabWidth();
    Invalidate();
}

} // namespace nimb
