// Tabs the user may not select and tabs that do not show, each an option of its tab that is off
// until a program sets it: which tab may be selected, where the selection goes when its tab stops
// being selectable, and the two writers.
//
// The selection follows QTabBar's rules, which programs written for Qt expect: a selected tab
// that is disabled or hidden hands the selection to the first selectable tab after it, else the
// last one before it; with none the selection stays where it is.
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

int TNimbTabsPrivate::SelectableAfterDelete(int Index, int Selection) const {
    if (Selection < 1)
        return Selection;
    // Positions after the delete: those from Index on are the tabs after it now.
    const int Left = FTabs->Count() - 1;
    auto Ok = [&](int P) { return Selectable(P < Index ? P : P + 1); };
    for (int P = Selection - 1; P < Left; ++P)
        if (Ok(P))
            return P + 1;
    for (int P = Selection - 2; P >= 0; --P)
        if (Ok(P))
            return P + 1;
    return Selection;
}

void TNimbTabsPrivate::AvailabilityChanged(int Index, bool Now) {
    if (Reading())
        return;
    const int Selected = FSelectedTab - 1;
    int To = -1;
    if (!Now && Index == Selected)
        To = SelectableFrom(Index + 1);
    else if (Now && Selected >= 0 && Selected < FTabs->Count() && FTabs->GetItem(Selected)->FHidden)
        To = SelectableFrom(Index);
    if (To >= 0 && To != Selected) {
        ScrollIntoView(To);
        SetSelectedTab(To + 1);
    }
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
    Strip->AvailabilityChanged(Index(), Value && !FHidden);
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
    Strip->AvailabilityChanged(Index(), Value && !FDisabled);
}

} // namespace nimb
