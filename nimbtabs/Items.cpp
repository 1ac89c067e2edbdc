// The tab item and the collection of a strip's tabs.
#include "StripPrivate.h"

#include "TabAnimation.h"

namespace nimb {

// ---------------------------------------------------------------------------------------------
// TTNimbItem
// ---------------------------------------------------------------------------------------------

TTNimbItem::TTNimbItem(TCollection* Collection)
    : TCollectionItem(nullptr), FPicture(std::make_unique<TPicture>()) {
    // The number is the position right after insertion, at the end, and is never renumbered
    // later.
    FCaption = "NimbTab " + IntToStr((Collection ? Collection->Count() : -1) + 1);
    FTabLeft = 0;
    FTabWidth = 0;
    // The tab joins its collection only now that it is whole: the strip repaints as it joins,
    // and whatever looks at the tabs then (a program's repaint, a screen reader) reads its
    // caption and picture.
    if (Collection)
        SetCollection(Collection);
    Moved();
}

TTNimbItem::~TTNimbItem() = default;

void TTNimbItem::SetCollection(TCollection* Value) {
    TCollectionItem::SetCollection(Value);
    Moved();
}

void TTNimbItem::SetIndex(int Value) {
    // Pinned tabs stay before the others, wherever a program or a drag moves a tab.
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        Value = TNimbTabsPrivate::Of(Items->OwnerTabs())->ClampToGroup(Index(), Value);
    TCollectionItem::SetIndex(Value);
    Moved();
}

void TTNimbItem::Moved() {
    // This tab's place was not written by its strip's last layout (it is new, or it came
    // from elsewhere in the list or from another strip), so the strip can no longer take
    // the tabs past its laid-out run for unplaced ones.
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        if (TNimbTabsPrivate* Strip = TNimbTabsPrivate::Of(Items->OwnerTabs()))
            Strip->TabMoved();
}

void TTNimbItem::SetPicture(const TPicture* Value) {
    FPicture->Assign(Value);
    Changed(true);
}

void TTNimbItem::SetCaption(const std::string& Value) {
    FCaption = Value;
    Changed(true);
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        TNimbTabsPrivate::Of(Items->OwnerTabs())->AccSync(this);
}

TRect TTNimbItem::StatePaintRect() const {
    auto* Items = dynamic_cast<TTNimbItems*>(Collection());
    return Items ? TNimbTabsPrivate::Of(Items->OwnerTabs())->TabPaintRect(Index()) : TRect{};
}

void TTNimbItem::StateChanged(const TRect& Before) {
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        TNimbTabsPrivate::Of(Items->OwnerTabs())->InvalidateTab(Index(), Before);
}

void TTNimbItem::SetModified(bool Value) {
    if (Value == FModified)
        return;
    const TRect Before = StatePaintRect();
    FModified = Value;
    StateChanged(Before);
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        TNimbTabsPrivate::Of(Items->OwnerTabs())->AccSync(this);
}

void TTNimbItem::SetBusy(bool Value) {
    if (Value == FBusy)
        return;
    const TRect Before = StatePaintRect();
    FBusy = Value;
    StateChanged(Before);
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection())) {
        TNimbTabsPrivate::Of(Items->OwnerTabs())->UpdateBusyTimer();
        TNimbTabsPrivate::Of(Items->OwnerTabs())->AccTabState(this, asBusy, Value);
    }
}

void TTNimbItem::SetColor(TColor Value) {
    if (Value == FColor)
        return;
    const TRect Before = StatePaintRect();
    FColor = Value;
    StateChanged(Before);
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        TNimbTabsPrivate::Of(Items->OwnerTabs())->AccSync(this);
}

void TTNimbItem::SetGroup(const std::string& Value) {
    // The name is not drawn; screen readers hear of the new description.
    if (Value == FGroup)
        return;
    FGroup = Value;
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        TNimbTabsPrivate::Of(Items->OwnerTabs())->AccSync(this);
}

void TTNimbItem::SetHint(const std::string& Value) {
    // The hint is not drawn; screen readers hear of the new description.
    FHint = Value;
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        TNimbTabsPrivate::Of(Items->OwnerTabs())->AccSync(this);
}

void TTNimbItem::SetPinned(bool Value) {
    if (Value == FPinned)
        return;
    FPinned = Value;
    auto* Items = dynamic_cast<TTNimbItems*>(Collection());
    if (!Items)
        return;
    // A newly pinned tab goes to the end of the pinned ones, an unpinned one to the start of
    // the others: both are the position after the other pinned tabs. The selection stays on
    // the same tab.
    TNimbTabsPrivate* Strip = TNimbTabsPrivate::Of(Items->OwnerTabs());
    const TTabMotion Motion(*Strip);
    const int Count = Items->Count();
    TTNimbItem* Selected = Strip->FSelectedTab >= 1 && Strip->FSelectedTab <= Count
                               ? Items->GetItem(Strip->FSelectedTab - 1)
                               : nullptr;
    int Others = 0;
    for (int I = 0; I < Count; ++I)
        Others += Items->GetItem(I) != this && Items->GetItem(I)->FPinned;
    TCollectionItem::SetIndex(Others);
    Moved();
    if (Selected)
        Strip->FSelectedTab = Selected->Index() + 1;
    // A form being read lays its strip out once it is whole.
    if (Strip->Reading())
        return;
    Strip->ChangingTabWidth();
    Strip->Invalidate();
    Strip->AccSync(this);
}

void TTNimbItem::Assign(const TPersistent* Source) {
    // A tab copies another tab, so that a whole collection of tabs can be assigned.
    if (auto* Other = dynamic_cast<const TTNimbItem*>(Source)) {
        if (Other == this)
            return;
        FPicture->Assign(Other->FPicture.get());
        FCaption = Other->FCaption;
        FData = Other->FData;
        FTag = Other->FTag;
        FHint = Other->FHint;
        FColor = Other->FColor;
        FGroup = Other->FGroup;
        FModified = Other->FModified;
        FBusy = Other->FBusy;
        // Pinning also moves the tab, so a copy takes it through its writer.
        SetPinned(Other->FPinned);
        Changed(true);
        return;
    }
    TCollectionItem::Assign(Source);
}

// ---------------------------------------------------------------------------------------------
// TTNimbItems
// ---------------------------------------------------------------------------------------------

TTNimbItems::TTNimbItems(TNimbTabs* OwnerTabs)
    : TCollection(CollectionItemClassOf<TTNimbItem>("TTNimbItem")), FOwnerTabs(OwnerTabs) {}

TTNimbItems::~TTNimbItems() = default;

TPersistent* TTNimbItems::GetOwner() const {
    return FOwnerTabs;
}

TTNimbItem* TTNimbItems::Add() {
    auto* Item = static_cast<TTNimbItem*>(TCollection::Add());
    Update(Item);
    return Item;
}

void TTNimbItems::ItemChange(TCollectionItem* Item) {
    if (OnItemChange)
        OnItemChange(Item);
}

void TTNimbItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    TNimbTabsPrivate::Of(FOwnerTabs)->CloseTabList();
    TNimbTabsPrivate::Of(FOwnerTabs)->Invalidate();
    TNimbTabsPrivate::Of(FOwnerTabs)->AccSync(static_cast<TTNimbItem*>(Item));
}

} // namespace nimb
