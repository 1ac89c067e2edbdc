/*
 * Carries the framework's object model: text conversion, assignment between objects, component
 * ownership, class registries and ordered collections. An owner deletes its components, and a
 * component that goes first takes itself off its owner's list; links made by FreeNotification tell
 * unrelated components of the loss. Collections work alike: items enter and leave through
 * InsertItem and RemoveItem, also from their own constructor and destructor, so deleting an item
 * is enough to unlist it. Changes to a collection reach its Update hook only while no BeginUpdate
 * is open. The registries are shared by the whole process and take no lock.
 */
#include <nimbtabs/platform/Classes.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// Exceptions and string helpers
// ---------------------------------------------------------------------------------------------

std::string Format(const char* Fmt, ...) {
    va_list Args;
    va_start(Args, Fmt);
    // Measuring uses up an argument list, so the first pass works on a copy and leaves Args for
    // the second.
    va_list Copy;
    va_copy(Copy, Args);
    int Needed = std::vsnprintf(nullptr, 0, Fmt, Copy);
    va_end(Copy);
    std::string Result(Needed > 0 ? static_cast<size_t>(Needed) : 0, '\0');
    // The extra byte is the terminator, which lands on the string's own closing null. An empty
    // result or a formatting error skips this and gives an empty string.
    if (Needed > 0)
        std::vsnprintf(Result.data(), Result.size() + 1, Fmt, Args);
    va_end(Args);
    return Result;
}

// Accepts leading spaces, one sign and decimal digits up to the end of the string: "  +7" gives 7,
// while "", "- 5" and "7 " throw EConvertError.
int StrToInt(const std::string& S) {
    auto Fail = [&]() -> int {
        throw EConvertError(Format("'%s' is not a valid integer value", S.c_str()));
    };
    size_t I = 0, N = S.size();
    while (I < N && S[I] == ' ')
        ++I;
    bool Negative = false;
    if (I < N && (S[I] == '-' || S[I] == '+'))
        Negative = S[I++] == '-';
    if (I == N || !std::isdigit(static_cast<unsigned char>(S[I])))
        return Fail();
    int64_t Value = 0;
    for (; I < N && std::isdigit(static_cast<unsigned char>(S[I])); ++I) {
        Value = Value * 10 + (S[I] - '0');
        // One past the maximum is let through because the sign is applied later: "-2147483648"
        // needs 2147483648 here. Stopping at once also keeps a long run of digits from overflowing
        // Value.
        if (Value > int64_t(std::numeric_limits<int>::max()) + 1)
            return Fail();
    }
    if (I != N)
        return Fail();
    if (Negative)
        Value = -Value;
    // Catches the one value the loop let through without a minus sign, 2147483648.
    if (Value > std::numeric_limits<int>::max() || Value < std::numeric_limits<int>::min())
        return Fail();
    return static_cast<int>(Value);
}

std::string IntToStr(int64_t Value) {
    return std::to_string(Value);
}

// ---------------------------------------------------------------------------------------------
// TPersistent
// ---------------------------------------------------------------------------------------------

const char* ClassNameOf(const TObject* Object) {
    return Object ? Object->ClassName() : "nil";
}

// The target hands the work to the source's AssignTo, so either side can supply a conversion: the
// target by its own Assign, the source by its AssignTo. A null source ends in an error.
void TPersistent::Assign(const TPersistent* Source) {
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

// Reached when neither side knows the conversion. Dest raises the error, so the message names both
// classes the right way round.
void TPersistent::AssignTo(TPersistent* Dest) const {
    Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
    throw EConvertError(Format("Cannot assign a %s to a %s", ClassNameOf(Source), ClassName()));
}

// ---------------------------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Set before the owned components go, because RemoveComponent tests it to keep quiet during
    // this teardown.
    FComponentState.Include(csDestroying);
    // Everyone who refers to this component drops the reference now. Their Notification
    // runs on whole objects; this one is already reduced to its component part, so they
    // may only compare the pointer.
    while (!FFreeNotifies.empty()) {
        // The link is cut on both sides before the call, so the loop advances even if Other's
        // Notification leaves the lists alone.
        TComponent* Other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        auto& Back = Other->FFreeNotifies;
        Back.erase(std::remove(Back.begin(), Back.end(), this), Back.end());
        Other->Notification(this, opRemove);
    }
    while (!FComponents.empty())
        delete FComponents.back(); // each one removes itself from FComponents
    if (FOwner)
        FOwner->RemoveComponent(this);
}

// Searches only the directly owned components, ignoring case, and answers the first match. An
// empty name finds nothing, so unnamed components are not matched.
TComponent* TComponent::FindComponent(const std::string& AName) const {
    for (TComponent* C : FComponents)
        if (!AName.empty() && C->FName.size() == AName.size() &&
            std::equal(AName.begin(), AName.end(), C->FName.begin(),
                       [](char A, char B) { return std::tolower(A) == std::tolower(B); }))
            return C;
    return nullptr;
}

void TComponent::SetComponentStateFlag(TComponentStateFlag Flag, bool On) {
    if (On)
        FComponentState.Include(Flag);
    else
        FComponentState.Exclude(Flag);
}

// The link is recorded on both sides, so whichever component is destroyed first tells the other.
// Repeating the call adds no second entry.
void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    auto& Back = AComponent->FFreeNotifies;
    if (std::find(Back.begin(), Back.end(), this) == Back.end())
        Back.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent)
        return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent),
                        FFreeNotifies.end());
    auto& Back = AComponent->FFreeNotifies;
    Back.erase(std::remove(Back.begin(), Back.end(), this), Back.end());
}

void TComponent::Loaded() {
    FComponentState.Exclude(csLoading);
}

void TComponent::SetParentComponent(TComponent*) {}

// Passes the notice down through the owned components, each of which passes it to its own. On
// removal the free-notification link goes first, so no pointer to the lost component stays in
// FFreeNotifies.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    for (TComponent* C : FComponents)
        C->Notification(AComponent, Operation);
}

// New components go to the back, and the destructor deletes from the back, so the newest goes
// first.
void TComponent::InsertComponent(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent),
                      FComponents.end());
    AComponent->FOwner = nullptr;
    // An owner being destroyed sends no notices: its remaining components are about to go as well.
    if (!FComponentState.Contains(csDestroying))
        Notification(AComponent, opRemove);
}

namespace {
struct TPalettePage {
    std::string Name;
    std::vector<TComponentClass> Classes;
};
std::vector<TPalettePage>& Palette() {
    // Built on the first call, so registration during static initialization works in whatever
    // order the files are initialized.
    static std::vector<TPalettePage> Pages;
    return Pages;
}
} // namespace

void RegisterComponents(const std::string& Page, std::initializer_list<TComponentClass> Classes) {
    auto& Pages = Palette();
    auto It = std::find_if(Pages.begin(), Pages.end(), [&](auto& P) { return P.Name == Page; });
    if (It == Pages.end())
        It = Pages.insert(Pages.end(), TPalettePage{Page, {}});
    // Names are compared exactly and within this page only: the first registration stays, and a
    // class may appear on several pages.
    for (const TComponentClass& C : Classes)
        if (std::none_of(It->Classes.begin(), It->Classes.end(),
                         [&](auto& Known) { return std::string(Known.Name) == C.Name; }))
            It->Classes.push_back(C);
}

std::vector<TComponentClass> PaletteClasses(const std::string& Page) {
    for (auto& P : Palette())
        if (P.Name == Page)
            return P.Classes;
    return {};
}

namespace {
std::vector<TComponentClass>& ClassRegistry() {
    static std::vector<TComponentClass> Classes;
    return Classes;
}
bool SameClassName(const std::string& A, const char* B) {
    size_t N = std::char_traits<char>::length(B);
    return A.size() == N && std::equal(A.begin(), A.end(), B, [](char X, char Y) {
               return std::tolower(static_cast<unsigned char>(X)) ==
                      std::tolower(static_cast<unsigned char>(Y));
           });
}
} // namespace

// Unlike the palette, a repeated name replaces the earlier entry, and case is ignored.
void RegisterClasses(std::initializer_list<TComponentClass> Classes) {
    auto& Known = ClassRegistry();
    for (const TComponentClass& C : Classes) {
        auto It = std::find_if(Known.begin(), Known.end(), [&](const TComponentClass& K) {
            return SameClassName(C.Name, K.Name);
        });
        if (It != Known.end())
            *It = C;
        else
            Known.push_back(C);
    }
}

// The pointer leads into the registry's vector, so it holds only until RegisterClasses adds a
// class; copy the entry to keep it longer.
const TComponentClass* GetClass(const std::string& Name) {
    for (const TComponentClass& C : ClassRegistry())
        if (SameClassName(Name, C.Name))
            return &C;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TCollectionItem
// ---------------------------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) {
    // The class test of SetCollection cannot run here (the derived part does not exist yet);
    // a collection creates its items from its own item class.
    if (Collection)
        Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (FCollection == Value)
        return;
    // Tested before the item leaves its old collection, so a refused move changes nothing. A null
    // Value skips the test and just detaches the item.
    if (Value && !Value->FItemClass.Is(this))
        throw EInvalidOperation(Format("A %s cannot be added to a collection of %s", ClassName(),
                                       Value->FItemClass.Name));
    if (FCollection)
        FCollection->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

int TCollectionItem::Index() const {
    if (!FCollection)
        return -1;
    const auto& Items = FCollection->FItems;
    // Items are most often asked for near the end (a new item numbering itself).
    for (size_t I = Items.size(); I-- > 0;)
        if (Items[I] == this)
            return static_cast<int>(I);
    return -1;
}

void TCollectionItem::SetIndex(int Value) {
    int Current = Index();
    if (Current < 0 || Value == Current)
        return;
    FCollection->CheckIndex(Value);
    auto& Items = FCollection->FItems;
    Items.erase(Items.begin() + Current);
    // Value is the final position, counted after the erase: moving A from 0 to 2 in A B C D leaves
    // B C D, then B C A D.
    Items.insert(Items.begin() + Value, this);
    Changed(true);
}

TPersistent* TCollectionItem::GetOwner() const {
    return FCollection;
}

// A null argument to Update means the whole list may have changed. During an update the call is
// dropped, and EndUpdate later reports the whole list instead of this item.
void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->Update(AllItems ? nullptr : this);
}

// ---------------------------------------------------------------------------------------------
// TCollection
// ---------------------------------------------------------------------------------------------

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
    // An update count that never closes keeps the hook quiet while the items go.
    FUpdateCount = 1;
    while (!FItems.empty())
        delete FItems.back();
}

TCollectionItem* TCollection::Add() {
    return FItemClass.Create(this);
}

TCollectionItem* TCollection::Insert(int Index) {
    // Count() itself is allowed and appends. The test comes before Add, so a bad index leaves no
    // stray item behind.
    if (Index < 0 || Index > Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    TCollectionItem* Item = Add();
    Item->SetIndex(Index);
    return Item;
}

void TCollection::Delete(int Index) {
    CheckIndex(Index);
    delete FItems[Index];
}

void TCollection::Clear() {
    // Clearing an empty collection does not call Update; otherwise the deletions below share one
    // call.
    if (FItems.empty())
        return;
    BeginUpdate();
    try {
        while (!FItems.empty())
            delete FItems.back();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::IndexError(int Index) const {
    throw EListError(Format("List index out of bounds (%d)", Index));
}

void TCollection::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        IndexError(Index);
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

// Calls nest: going from 2 to 1 stays silent, and from 1 to 0 calls Update once, even if nothing
// changed. Each BeginUpdate needs its EndUpdate, also when an exception passes.
void TCollection::EndUpdate() {
    --FUpdateCount;
    Changed();
}

void TCollection::Assign(const TPersistent* Source) {
    auto* From = dynamic_cast<const TCollection*>(Source);
    if (!From) {
        TPersistent::Assign(Source);
        return;
    }
    // Clear would otherwise delete the very items to be copied.
    if (From == this)
        return;
    BeginUpdate();
    try {
        Clear();
        // Copies are new items with new IDs. If one throws, the old items are already gone and
        // those copied so far stay.
        for (TCollectionItem* Item : From->FItems)
            Add()->Assign(Item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    // IDs count up and are not reused after a removal; moving an item by SetIndex keeps its ID.
    Item->FID = FNextID++;
    // This can run inside the item's constructor, so an Update hook must not count on the item's
    // derived part yet.
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    auto It = std::find(FItems.rbegin(), FItems.rend(), Item);
    // A reverse iterator's base lies one element further on, hence the step: for the last of three
    // items, next(It).base() points at index 2.
    if (It != FItems.rend())
        FItems.erase(std::next(It).base());
    Item->FCollection = nullptr;
    Changed();
}

} // namespace nimb
