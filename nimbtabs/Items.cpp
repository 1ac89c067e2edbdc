// The tab item and the collection of a strip's tabs.
#include <nimbtabs/NimbTabs.h>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// TTNimbItem
// ---------------------------------------------------------------------------------------------

TTNimbItem::TTNimbItem(TCollection* Collection)
    : TCollectionItem(Collection), FPicture(std::make_unique<TPicture>()) {
    // The number is the position right after insertion and is never renumbered later.
    FCaption = "NimbTab " + IntToStr(Index() + 1);
    FTabLeft = 0;
    FTabWidth = 0;
    Moved();
}

TTNimbItem::~TTNimbItem() = default;

void TTNimbItem::SetCollection(TCollection* Value) {
    TCollectionItem::SetCollection(Value);
    Moved();
}

void TTNimbItem::SetIndex(int Value) {
    TCollectionItem::SetIndex(Value);
    Moved();
}

void TTNimbItem::Moved() {
    // This tab's place was not written by its strip's last layout (it is new, or it came
    // from elsewhere in the list or from another strip), so the strip can no longer take
    // the tabs past its laid-out run for unplaced ones.
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        if (TNimbTabs* Strip = Items->OwnerTabs())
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
        Items->OwnerTabs()->AccSync(this);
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
    FOwnerTabs->CloseTabList();
    FOwnerTabs->Invalidate();
    FOwnerTabs->AccSync(static_cast<TTNimbItem*>(Item));
}

} // namespace nimb
