// What presses and releases over the client area do, the selection writer, and adding and
// deleting tabs with the three events.
#include "StripPrivate.h"

#include "TabAnimation.h"

#include <algorithm>
#include <cstdint>

namespace nimb {

void TNimbTabsPrivate::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Another button pressed during a band drag comes through the capture from wherever the
    // pointer is: it means nothing to the tabs.
    if (FScrolling || FResizing)
        return;
    if (MiddleDown(Button, int(Along(X, Y))))
        return;
    // The press's place across the run: its row along the top, its column down a side.
    FDragStartY = Side() ? X : Y;
    // The second press of a double click on a button is one more press of it (two quick
    // clicks on close buttons close two tabs); elsewhere it is a double click as well.
    const bool Double = Button == mbLeft && Shift.Contains(ssDouble) && FHotCloseButton < 0 &&
                        FAddButtonState == tsNormal && FTabListState == tsNormal;
    ReorderDown(Button, int(Along(X, Y)));
    // A row of a column's pinned grid holds several tabs: the one pressed is the cell's.
    if (Side() && FDragCandidate >= 0)
        FDragCandidate = TabAt({X, Y});
    // With a context menu a right press only points: the menu opens on the release and names
    // the tab as PopupTab, while the selection, the close buttons and the add button stay.
    if (Button == mbRight && PopupMenu())
        return;
    const THoverLook Before = HoverLook();
    if (FHotCloseButton >= 0) {
        FPressedCloseButton = FHotCloseButton;
        FHotCloseButton = -1;
        InvalidateHover(Before);
    } else if (FHotTab >= 0 && (Button == mbLeft || !FOnlyLeftPressSelects)) {
        FSelectedTab = FHotTab + 1;
        FHotTab = -1;
        Invalidate();
        AccSync();
        if (OnTabChange)
            OnTabChange(&Q);
    } else if (FHotTab >= 0) {
        // A right or middle press that selects nothing only points at the tab.
    } else if (FAddButtonState == tsHot) {
        FAddButtonState = tsSelected;
        InvalidateHover(Before);
    } else if (FTabListState == tsHot) {
        FTabListState = tsSelected;
        InvalidateHover(Before);
    }
    if (Double)
        DoubleClick(X, Y);
}

void TNimbTabsPrivate::MouseUp(TMouseButton Button, TShiftState, int X, int Y) {
    // The band drag's release, come through the capture from wherever the pointer is.
    if (FScrolling || FResizing) {
        if (Button == mbLeft) {
            EndScrolling();
            EndColumnResize();
        }
        return;
    }
    if (DragOutUp(Button, X, Y) || MiddleUp(Button, int(Along(X, Y))) || ReorderUp(Button))
        return;
    if (FPressedCloseButton >= 0) {
        const THoverLook Before = HoverLook();
        int K = FPressedCloseButton;
        FPressedCloseButton = -1;
        InvalidateHover(Before);
        // The host may have taken tabs out of the collection while the button was held; a
        // press whose tab is gone deletes nothing.
        if (K < FTabs->Count())
            CloseTab(K);
    } else if (FAddButtonState == tsSelected) {
        const THoverLook Before = HoverLook();
        FAddButtonState = tsNormal;
        InvalidateHover(Before);
        AddTab();
    } else if (FTabListState == tsSelected) {
        const THoverLook Before = HoverLook();
        FTabListState = tsHot;
        InvalidateHover(Before);
        OpenTabList();
    }
}

void TNimbTabsPrivate::MouseMove(TShiftState Shift, int X, int Y) {
    Q.TCustomControl::MouseMove(Shift, X, Y);
    if (ColumnResizeMove(Shift, X, Y) || ScrollMove(Shift, X, Y) || DragOutMove(X, Y))
        return;
    ReorderMove(int(Along(X, Y)));
}

void TNimbTabsPrivate::ContextPopup(TPoint At, bool FromKeyboard) {
    if (FromKeyboard) {
        const int Count = FTabs->Count();
        const bool Shown = FSelectedTab >= 1 && FSelectedTab <= Count &&
                           FTabs->GetItem(FSelectedTab - 1)->FTabLeft >= 0;
        FPopupTab = Shown ? FSelectedTab - 1 : -1;
        // Below the tab's left end: in a column, below its row.
        const int32_t Place = Shown ? std::max(FTabs->GetItem(FPopupTab)->FTabLeft, 0) : 0;
        if (Shown)
            At = Side() ? TPoint{SideLeft(), Place + FTabHeight} : TPoint{Place, FTabHeight};
    } else {
        FPopupTab = Side() ? TabAt(At) : TabAtX(At.X);
    }
    Q.TCustomControl::ContextPopup(At, FromKeyboard);
}

void TNimbTabsPrivate::DoubleClick(int X, int Y) {
    const int I = TabAt({X, Y});
    if (I >= 0) {
        if (OnTabDblClick)
            OnTabDblClick(&Q, I);
        return;
    }
    // The empty part: past the tabs or below them, above the band (whose presses are the
    // scroll drag's).
    const bool Empty = Side() ? X >= SideLeft() && X < int64_t(SideLeft()) + SideWidth()
                              : Y >= 0 && Y <= Height() - FBottomHeight;
    if (FAddOnDoubleClick && FAddButtonEnabled && Empty)
        AddTab();
}

void TNimbTabsPrivate::SetSelectedTab(int Value) {
    const int Count = FTabs->Count();
    FSelectedTab = Value < 0 ? 0 : Value > Count ? Count : Value;
    if (!Reading())
        KeepSelectionShown();
    InvalidateUnlessCreating();
    AccSync();
    if (OnTabChange)
        OnTabChange(&Q);
}

void TNimbTabsPrivate::SetSelectedIndex(int Index) {
    // -1 and below select nothing, as 0 does for SetSelectedTab; a large index must not wrap.
    SetSelectedTab(Index < 0 ? 0 : Index == INT32_MAX ? Index : Index + 1);
}

void TNimbTabsPrivate::AddTab() {
    bool CanAdd = true;
    if (OnCanAddTab)
        OnCanAddTab(&Q, FTabs->Count(), CanAdd);
    if (!CanAdd)
        return;
    const TTabMotion Motion(*this);
    FTabs->BeginUpdate();
    try {
        FTabs->Add();
        SetSelectedTab(FTabs->Count());
        // A first tab set far past the tabs (SetFirstTab takes any value) stays there
        // instead of wrapping round.
        if (FSelectedTab > FEndTab)
            FFirstTab = int32_t(
                std::min<int64_t>(int64_t(FFirstTab) + (FSelectedTab - FEndTab), INT32_MAX));
        ChangingTabWidth();
    } catch (...) {
        FTabs->EndUpdate();
        throw;
    }
    FTabs->EndUpdate();
}

void TNimbTabsPrivate::DeleteTab(int i) {
    const int Count = FTabs->Count();
    // A position that names no tab fails before any event fires or any field changes.
    if (i < 0 || i >= Count)
        throw EListError(Format("List index out of bounds (%d)", i));
    // The tab narrows away as it was drawn before the events changed anything.
    const TTabMotion Motion(*this);
    if (FAnimation)
        FAnimation->Close(i);
    if (FKeepSelectedTab) {
        DeleteKeepingSelection(i);
        return;
    }
    int NewSelection = FSelectedTab == Count ? FSelectedTab - 1 : FSelectedTab;
    if (i + 1 == FSelectedTab)
        NewSelection = ShownAfterDelete(i, NewSelection);
    if (OnDeleteTab)
        OnDeleteTab(&Q, i + 1);
    if (i + 1 <= FSelectedTab) {
        FSelectedTab = NewSelection;
        if (OnTabChange)
            OnTabChange(&Q);
    } else {
        FSelectedTab = NewSelection;
    }
    if (FHotTab == i)
        FHotTab = -1;
    // A handler may have changed the tabs; the position is checked again where it is used.
    FTabs->Delete(i);
    ChangingTabWidth();
    InvalidateUnlessCreating();
}

void TNimbTabsPrivate::DeleteKeepingSelection(int i) {
    if (OnDeleteTab)
        OnDeleteTab(&Q, i + 1);
    // What the handler left: it may have selected another tab or taken tabs away.
    TTNimbItem* Going = i < FTabs->Count() ? FTabs->GetItem(i) : nullptr;
    const int Before = FSelectedTab;
    TTNimbItem* Selected =
        Before >= 1 && Before <= FTabs->Count() ? FTabs->GetItem(Before - 1) : nullptr;
    if (FHotTab == i)
        FHotTab = -1;
    FTabs->Delete(i);
    const int Count = FTabs->Count();
    // The selected tab keeps the selection under its new number; when it went itself, the
    // tab that took its place (or the new last one) is selected, as a browser does, passing
    // over hidden tabs.
    if (Selected && Selected != Going)
        FSelectedTab = Selected->Index() + 1;
    else if (Selected)
        FSelectedTab = ShownFrom(std::min(Before, Count) - 1) >= 0
                           ? ShownFrom(std::min(Before, Count) - 1) + 1
                           : std::min(Before, Count);
    else
        FSelectedTab = std::clamp(Before, 0, Count);
    ChangingTabWidth();
    InvalidateUnlessCreating();
    if (FSelectedTab != Before || Selected == Going) {
        AccSync();
        if (OnTabChange)
            OnTabChange(&Q);
    }
}

} // namespace nimb
