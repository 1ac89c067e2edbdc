// Options for a program whose tabs hold documents, each off by default: closes the program may
// refuse (OnCanCloseTab), the selection kept on its tab when others go (KeepSelectedTab) and in
// view (KeepSelectedInView), close buttons that narrow background tabs do not show
// (CloseButtonMinWidth), and a close button centred on its tab (CenterCloseButton).
//
// Every close the user asks for, whichever gesture, comes through CloseTab; DeleteTab stays
// the unconditional removal a program calls. The deletion itself, with KeepSelectedTab's
// selection, lives with the other actions in Actions.cpp.
#include "StripPrivate.h"

#include <algorithm>

namespace nimb {

bool TNimbTabsPrivate::CloseTab(int Index) {
    if (Index < 0 || Index >= FTabs->Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    bool CanClose = true;
    if (OnCanCloseTab)
        OnCanCloseTab(&Q, Index, CanClose);
    // The handler may have asked the user, and taken tabs away meanwhile.
    if (!CanClose || Index >= FTabs->Count())
        return false;
    DeleteTab(Index);
    return true;
}

void TNimbTabsPrivate::SetKeepSelectedInView(bool Value) {
    if (Value == FKeepSelectedInView)
        return;
    FKeepSelectedInView = Value;
    if (!Reading())
        KeepSelectionShown();
}

void TNimbTabsPrivate::KeepSelectionShown() {
    // A tab being dragged holds the run where the drag needs it; a tab that joined since the
    // last layout is placed, and kept in view, by the next one.
    if (!FKeepSelectedInView || FScrollAsked || FTabsMoved || Reading() || Dragging() || !Scrolls())
        return;
    const int Index = FSelectedTab - 1;
    if (Index < 0 || Index >= FTabs->Count() || FTabs->GetItem(Index)->FHidden)
        return;
    if (Index >= FFirstTab && Index < FEndTab && FTabs->GetItem(Index)->FTabLeft >= 0)
        return;
    // A tab wider than the room is never laid out: first in the run is as near as it gets.
    if (Index == FFirstTab)
        return;
    ScrollIntoView(Index);
}

void TNimbTabsPrivate::SetCloseButtonMinWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == FCloseButtonMinWidth)
        return;
    FCloseButtonMinWidth = Value;
    InvalidateUnlessReading();
    AccSync();
}

void TNimbTabsPrivate::SetCenterCloseButton(bool Value) {
    if (Value == FCenterCloseButton)
        return;
    FCenterCloseButton = Value;
    InvalidateUnlessReading();
    AccSync();
}

int64_t TNimbTabsPrivate::CloseButtonTop() const {
    if (!FCenterCloseButton)
        return FCloseButtonY;
    // The tab's rows above the band; the band's top row is the tabs' as well in the hit test,
    // but the band draws over it.
    const int64_t Rows = std::min<int64_t>(FTabHeight, int64_t(Height()) - FBottomHeight);
    if (FCloseInkRows <= 0 || FCloseInkRows > Rows)
        return FCloseButtonY;
    return std::clamp<int64_t>((Rows - FCloseGlyphRows) / 2 - FCloseGlyphTop, -FCloseInkTop,
                               Rows - FCloseInkRows - FCloseInkTop);
}

} // namespace nimb
