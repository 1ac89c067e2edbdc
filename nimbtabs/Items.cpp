// The tab item and the collection of a strip's tabs.
#include "StripPrivate.h"

#include "TabAnimation.h"

#include <algorithm>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// TTNimbItem
// ---------------------------------------------------------------------------------------------

// What few tabs carry. A tab makes it the first time one of these takes a value other than its
// default, and keeps it; the picture inside is made only when it is asked for or set.
struct TTNimbItem::TExtras {
    std::unique_ptr<TPicture> Picture;
    void* Data = nullptr; // the program's, never read or freed by the strip
    intptr_t Tag = 0;
    std::string Hint;
    std::string Group;
    TColor Color = clNone;
    TColor TextColor = clNone;
    int32_t ReservedLeft = 0, ReservedRight = 0; // columns kept for a program's widgets
};

namespace {

// What a tab without its extra block answers.
const std::string NoText;

} // namespace

TTNimbItem::TTNimbItem(TCollection* Collection) : TCollectionItem(nullptr) {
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

TTNimbItem::TExtras& TTNimbItem::Extras() const {
    if (!FExtras)
        FExtras = std::make_unique<TExtras>();
    return *FExtras;
}

TPicture* TTNimbItem::Picture() const {
    // Callers draw or load into the picture they get, so each tab needs its own: a shared
    // empty one would carry one tab's icon to every tab. Made on the first call and kept, it
    // stays the same object however often a program asks.
    TExtras& E = Extras();
    if (!E.Picture)
        E.Picture = std::make_unique<TPicture>();
    return E.Picture.get();
}

const TGraphic* TTNimbItem::Graphic() const {
    return FExtras && FExtras->Picture ? FExtras->Picture->Graphic() : nullptr;
}

void* TTNimbItem::Data() const {
    return FExtras ? FExtras->Data : nullptr;
}

void TTNimbItem::SetData(void* Value) {
    if (FExtras || Value)
        Extras().Data = Value;
}

intptr_t TTNimbItem::Tag() const {
    return FExtras ? FExtras->Tag : 0;
}

void TTNimbItem::SetTag(intptr_t Value) {
    if (FExtras || Value)
        Extras().Tag = Value;
}

TColor TTNimbItem::Color() const {
    return FExtras ? FExtras->Color : clNone;
}

TColor TTNimbItem::TextColor() const {
    return FExtras ? FExtras->TextColor : clNone;
}

const std::string& TTNimbItem::Group() const {
    return FExtras ? FExtras->Group : NoText;
}

const std::string& TTNimbItem::Hint() const {
    return FExtras ? FExtras->Hint : NoText;
}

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
    // Emptying a tab that never had a picture leaves it without one.
    if (Value && Value->Graphic())
        Picture()->Assign(Value);
    else if (FExtras && FExtras->Picture)
        FExtras->Picture->Assign(Value);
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
    if (Value == Color())
        return;
    const TRect Before = StatePaintRect();
    Extras().Color = Value;
    StateChanged(Before);
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        TNimbTabsPrivate::Of(Items->OwnerTabs())->AccSync(this);
}

void TTNimbItem::SetTextColor(TColor Value) {
    if (Value == TextColor())
        return;
    const TRect Before = StatePaintRect();
    Extras().TextColor = Value;
    StateChanged(Before);
}

void TTNimbItem::SetGroup(const std::string& Value) {
    // The name is not drawn; screen readers hear of the new description.
    if (Value == Group())
        return;
    Extras().Group = Value;
    if (auto* Items = dynamic_cast<TTNimbItems*>(Collection()))
        TNimbTabsPrivate::Of(Items->OwnerTabs())->AccSync(this);
}

void TTNimbItem::SetHint(const std::string& Value) {
    // The hint is not drawn; screen readers hear of the new description.
    if (FExtras || !Value.empty())
        Extras().Hint = Value;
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

void TTNimbItem::SetReservedWidths(int Left, int Right) {
    Left = std::max(Left, 0);
    Right = std::max(Right, 0);
    if (Left == ReservedWidth(false) && Right == ReservedWidth(true))
        return;
    const TRect Before = StatePaintRect();
    Extras().ReservedLeft = Left;
    Extras().ReservedRight = Right;
    StateChanged(Before);
}

int TTNimbItem::ReservedWidth(bool Right) const {
    return !FExtras ? 0 : Right ? FExtras->ReservedRight : FExtras->ReservedLeft;
}

void TTNimbItem::Assign(const TPersistent* Source) {
    // A tab copies another tab, so that a whole collection of tabs can be assigned.
    if (auto* Other = dynamic_cast<const TTNimbItem*>(Source)) {
        if (Other == this)
            return;
        // A copy of a plain tab stays plain: the extra block comes only with what it holds.
        if (Other->FExtras) {
            TExtras& E = Extras();
            const TExtras& From = *Other->FExtras;
            if (From.Picture && From.Picture->Graphic())
                Picture()->Assign(From.Picture.get());
            else if (E.Picture)
                E.Picture->Assign(nullptr);
            E.Data = From.Data;
            E.Tag = From.Tag;
            E.Hint = From.Hint;
            E.Color = From.Color;
            E.TextColor = From.TextColor;
            E.Group = From.Group;
        } else if (FExtras) {
            if (FExtras->Picture)
                FExtras->Picture->Assign(nullptr);
            FExtras->Data = nullptr;
            FExtras->Tag = 0;
            FExtras->Hint.clear();
            FExtras->Color = clNone;
            FExtras->TextColor = clNone;
            FExtras->Group.clear();
        }
        FCaption = Other->FCaption;
        FModified = Other->FModified;
        FBusy = Other->FBusy;
        FDisabled = Other->FDisabled;
        FHidden = Other->FHidden;
        FNoClose = Other->FNoClose;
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
