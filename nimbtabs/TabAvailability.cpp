// Tabs the user may not select, tabs that do not show and tabs without a close button, each an
// option of its tab that is off until a program sets it: which tab may be selected, where the
// selection goes when its tab stops being selectable, and the writers.
//
// The selection follows QTabBar's rules, which programs written for Qt expect: a selected tab
// that is disabled or hidden hands the selection to the first selectable tab after it, else the
// last one before it, and with none the selection stays where it is; enabling a tab while the
// selected one is hidden selects the first selectable tab from it; showing a tab moves nothing.
// Deleting the selected tab passes over hidden tabs only: a disabled tab may take the
// selection then, as in QTabBar.
#include "StripPrivate.h"

#include <algorithm>

namespace nimb {

bool TNimbTabsPrivate::Selectable(int Index) const {
    if (Index < 0 || Index >= FTabs->Count())
        return false;
    const TTNimbItem* Tab = FTabs->GetItem(Index);
    return !Tab->FDisabled && !Tab->FHidden;
}

int TNimbTabsPrivate::SelectableFrom(int From) const {
    const int Count = FTabs->Count();
    for (int I = std::max(From, 0); I < Count; ++I)
        if (Selectable(I))
            return I;
    for (int I = std::min(From, Count) - 1; I >= 0; --I)
        if (Selectable(I))
            return I;
    return -1;
}

int TNimbTabsPrivate::SelectableStep(int From, int Step) const {
    for (int I = From + Step; I >= 0 && I < FTabs->Count(); I += Step)
        if (Selectable(I))
            return I;
    return -1;
}

int TNimbTabsPrivate::HiddenCount() const {
    int N = 0;
    for (int I = 0; I < FTabs->Count(); ++I)
        N += FTabs->GetItem(I)->FHidden;
    return N;
}

int TNimbTabsPrivate::ShownFrom(int From) const {
    const int Count = FTabs->Count();
    for (int I = std::max(From, 0); I < Count; ++I)
        if (!FTabs->GetItem(I)->FHidden)
            return I;
    for (int I = std::min(From, Count) - 1; I >= 0; --I)
        if (!FTabs->GetItem(I)->FHidden)
            return I;
    return -1;
}

int TNimbTabsPrivate::ShownAfterDelete(int Index, int Selection) const {
    if (Selection < 1)
        return Selection;
    // Positions after the delete: those from Index on are the tabs after it now.
    const int Left = FTabs->Count() - 1;
    auto Shown = [&](int P) { return !FTabs->GetItem(P < Index ? P : P + 1)->FHidden; };
    for (int P = Selection - 1; P < Left; ++P)
        if (Shown(P))
            return P + 1;
    for (int P = Selection - 2; P >= 0; --P)
        if (Shown(P))
            return P + 1;
    return Selection;
}

void TNimbTabsPrivate::SelectFrom(int From) {
    const int To = SelectableFrom(From);
    if (To < 0 || To == FSelectedTab - 1)
        return;
    ScrollIntoView(To);
    SetSelectedTab(To + 1);
}

void TTNimbItem::SetEnabled(bool Value) {
    if (Value == !FDisabled)
        return;
    const TRect Before = StatePaintRect();
    FDisabled = !Value;
    auto* Items = dynamic_cast<TTNimbItems*>(Collection());
    if (!Items)
        return;
    TNimbTabsPrivate* Strip = TNimbTabsPrivate::Of(Items->OwnerTabs());
    // A disabled tab is never the hot one, nor its close button the pressed one.
    if (!Value && (Strip->FHotTab == Index() || Strip->FHotCloseButton == Index() ||
                   Strip->FPressedCloseButton == Index()))
        Strip->ClearHover();
    StateChanged(Before);
    Strip->AccTabState(this, asEnabled, Value);
    if (Strip->Reading())
        return;
    // Disabling the selected tab hands the selection on; enabling a tab while the selected
    // one is hidden brings the selection to the first selectable tab from it.
    const int Selected = Strip->FSelectedTab - 1;
    if (!Value && Index() == Selected)
        Strip->SelectFrom(Index() + 1);
    else if (Value && Selected >= 0 && Selected < Items->Count() &&
             Items->GetItem(Selected)->FHidden)
        Strip->SelectFrom(Index());
}

void TTNimbItem::SetVisible(bool Value) {
    if (Value == !FHidden)
        return;
    FHidden = !Value;
    auto* Items = dynamic_cast<TTNimbItems*>(Collection());
    if (!Items)
        return;
    TNimbTabsPrivate* Strip = TNimbTabsPrivate::Of(Items->OwnerTabs());
    if (Strip->Reading())
        return;
    if (!Value)
        Strip->ClearHover();
    // The others close up over a hidden tab's room, or make room for one shown again.
    Strip->ChangingTabWidth();
    Strip->Invalidate();
    Strip->AccTabState(this, asVisible, Value);
    // Hiding the selected tab hands the selection on; showing one leaves it where it is.
    if (!Value && Index() == Strip->FSelectedTab - 1)
        Strip->SelectFrom(Index() + 1);
}

void TTNimbItem::SetClosable(bool Value) {
    if (Value == !FNoClose)
        return;
    const TRect Before = StatePaintRect();
    FNoClose = !Value;
    auto* Items = dynamic_cast<TTNimbItems*>(Collection());
    if (!Items)
        return;
    TNimbTabsPrivate* Strip = TNimbTabsPrivate::Of(Items->OwnerTabs());
    if (!Value && (Strip->FHotCloseButton == Index() || Strip->FPressedCloseButton == Index()))
        Strip->ClearHover();
    StateChanged(Before);
    Strip->AccSync(this);
}

} // namespace nimb
