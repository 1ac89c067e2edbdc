// The strip as screen readers see it: a page tab list whose children are its tabs (page
// tabs, each with its close button while close buttons are on and the tab is not pinned) and,
// after them, the add button and the tab-list button while they show. The buttons stay in the
// list, where the strip draws them and where a client finds them beside the tabs; each tab
// gives its place among the tabs alone (posinset, setsize), so a reader that counts says
// "3 of 20" for the third of twenty tabs, buttons or not. The descriptions of the tabs and buttons
// are made when a client asks for them, so a strip of a thousand tabs that nobody asks about holds
// none.
//
// What screen readers were last told (the tabs in order, the buttons, the selected tab) is
// kept beside the descriptions; AccSyncNow compares it with the strip and reports the
// difference, so every path that changes the tabs (the pointer, the keys, the program through
// the collection) is heard through the one hook in the collection's update.
//
// Sections:
//   1. The parts: tab, close button, add button
//   2. The strip
//   3. Keeping screen readers up to date
#include "StripPrivate.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nimb {

class TNimbTabsAccessible;

namespace {

// ---------------------------------------------------------------------------------------------
// 1. The parts
// ---------------------------------------------------------------------------------------------

// A rectangle of strip client coordinates on the screen.
TRect StripToScreen(const TNimbTabsPrivate* Strip, const TRect& R) {
    const TPoint O = Strip->ClientOrigin();
    return {R.Left + O.X, R.Top + O.Y, R.Right + O.X, R.Bottom + O.Y};
}

class TTabAccessible;

class TCloseButtonAccessible : public TClickAccessible {
  public:
    explicit TCloseButtonAccessible(TTabAccessible* Tab) : FTab(Tab) {}
    TAccRole Role() const override { return TAccRole::PushButton; }
    std::string Name() const override;
    TAccStates States() const override;
    TRect ScreenBounds() const override;
    TAccessible* Parent() const override;
    int IndexInParent() const override { return 0; }
    TControl* Control() const override;

  private:
    bool Click() override;
    TTabAccessible* FTab;
};

} // namespace

class TNimbTabsAccessible : public TControlAccessible {
  public:
    explicit TNimbTabsAccessible(TNimbTabs* Strip);
    ~TNimbTabsAccessible() override;
    TNimbTabs* Strip() const { return static_cast<TNimbTabs*>(FControl); }

    std::string Name() const override {
        if (!Strip())
            return {};
        return Strip()->AccessibleName().empty() ? TControlAccessible::Name()
                                                 : Strip()->AccessibleName();
    }
    // A list with no name of its own or from a label is still called something a listener
    // understands.
    std::string DefaultName() const override { return Strip() ? "Tabs" : std::string(); }
    // A column of tabs says that its tabs run top to bottom.
    TAccStates States() const override {
        TAccStates S = TControlAccessible::States();
        if (Strip() && TNimbTabsPrivate::Of(Strip())->Side())
            S.Include(asVertical);
        return S;
    }
    int ChildCount() const override {
        return Strip() ? Strip()->Tabs()->Count() + (Strip()->ShowAddButton() ? 1 : 0) +
                             (Strip()->ShowTabList() ? 1 : 0)
                       : 0;
    }
    TAccessible* Child(int Index) override;
    int SelectedChild() const override { return Strip() ? Strip()->SelectedIndex() : -1; }
    bool SelectChild(int Index) override {
        // A disabled or hidden tab is not for the user to select.
        if (!Strip() || !Strip()->Enabled() || !TNimbTabsPrivate::Of(Strip())->Selectable(Index))
            return false;
        TNimbTabsPrivate::Of(Strip())->SelectFromKeyboard(Index + 1);
        return true;
    }
    TAccessible* FocusTarget() override {
        TAccessible* Tab =
            Strip() && Strip()->SelectedIndex() >= 0 ? Child(Strip()->SelectedIndex()) : nullptr;
        return Tab ? Tab : this;
    }
    void Detach() override;
    void Sync(const TTNimbItem* Changed);
    // Reports that Item's State is On now (or off), where a client has seen the tab.
    void TabStateChanged(const TTNimbItem* Item, TAccState State, bool On);

    // The parts' questions about the strip.
    TTabAccessible* TabFor(const TTNimbItem* Item);
    bool CloseButtonShown(int Index) const {
        return TNimbTabsPrivate::Of(Strip())->CloseButtonShown(Index);
    }
    TStripRect CloseButtonRect(int Index) const {
        return TNimbTabsPrivate::Of(Strip())->CloseButtonRect(Index);
    }
    TRect AddButtonRect() const {
        TNimbTabsPrivate* S = TNimbTabsPrivate::Of(Strip());
        if (S->Side())
            return S->AddButtonPaintRect();
        const int32_t H = S->AddButtonSheet() ? SheetFrameHeight(*S->AddButtonSheet()) : 0;
        const int32_t L = S->AddButtonLeft();
        return {L, S->Height() - S->FBottomHeight - H, L + S->FAddButtonWidth,
                S->Height() - S->FBottomHeight};
    }
    TRect TabListRect() const { return TNimbTabsPrivate::Of(Strip())->TabListPaintRect(); }

  private:
    // What screen readers were last told.
    void Snapshot();
    std::unordered_map<const TTNimbItem*, std::unique_ptr<TTabAccessible>> FTabs;
    std::unique_ptr<TAccessible> FAddButton;
    std::unique_ptr<TAccessible> FTabList; // the tab-list button, after the add button
    std::vector<const TTNimbItem*> FKnown; // the tabs, in order; never dereferenced
    const TTNimbItem* FKnownSelected = nullptr;
    bool FKnownAdd = false;
    bool FKnownList = false;
    bool FKnownClose = false;
};

namespace {

class TTabAccessible : public TClickAccessible {
  public:
    TTabAccessible(TNimbTabsAccessible* Strip, const TTNimbItem* Item)
        : FStrip(Strip), FItem(Item), FKnownClose(HasCloseButton()) {}
    const TTNimbItem* Item() const { return FItem; }
    TNimbTabs* Strip() const { return FItem ? FStrip->Strip() : nullptr; }
    int Index() const { return FItem ? FItem->Index() : -1; }

    TAccRole Role() const override { return TAccRole::PageTab; }
    std::string Name() const override { return FItem ? FItem->Caption() : std::string(); }
    std::string Description() const override {
        if (!Strip())
            return {};
        // What the eye reads off the tab beside its caption, in words: pinned, the unsaved
        // changes' dot and the group's band, after the tab's hint.
        std::string D = Hint();
        auto Add = [&D](const std::string& Part) { D += (D.empty() ? "" : ", ") + Part; };
        if (FItem->Pinned())
            Add("Pinned");
        if (FItem->Modified())
            Add("Unsaved changes");
        if (!FItem->Group().empty())
            Add("Group " + FItem->Group());
        else if (FItem->Color() != clNone)
            Add("In a group");
        return D;
    }
    TAccAttributes Attributes() const override {
        TNimbTabsPrivate* S = TNimbTabsPrivate::Of(Strip());
        if (!S)
            return {};
        TAccAttributes A{{"posinset", std::to_string(Index() + 1)},
                         {"setsize", std::to_string(S->Tabs()->Count())}};
        if (FItem->Pinned())
            A.push_back({"pinned", "true"});
        if (FItem->Modified())
            A.push_back({"modified", "true"});
        if (!FItem->Group().empty())
            A.push_back({"group", FItem->Group()});
        return A;
    }
    TAccStates States() const override {
        TNimbTabsPrivate* S = TNimbTabsPrivate::Of(Strip());
        if (!S)
            return {asDefunct};
        // A hidden tab is in the list but not visible; a disabled one is neither enabled nor
        // selectable, as toolkits describe a tab that cannot be chosen.
        TAccStates St;
        if (FItem->Visible())
            St.Include(asVisible);
        if (FItem->Enabled())
            St.Include(asSelectable);
        if (S->Enabled() && FItem->Enabled())
            St.Include(asEnabled);
        if (S->SelectedIndex() == Index())
            St.Include(asSelected);
        if (FItem->Busy())
            St.Include(asBusy);
        if (AccFocused() == this)
            St.Include(asFocused);
        if (!S->TabRect(Index()).IsEmpty() && S->AccessibleIfMade()->States().Contains(asShowing))
            St.Include(asShowing);
        return St;
    }
    TRect ScreenBounds() const override {
        TNimbTabsPrivate* S = TNimbTabsPrivate::Of(Strip());
        return S ? StripToScreen(S, S->TabRect(Index())) : TRect{};
    }
    TAccessible* Parent() const override { return FStrip; }
    int IndexInParent() const override { return Index(); }
    // The close button is there while the pointer and the keys may close the tab: close
    // buttons are on and the tab is not pinned.
    bool HasCloseButton() const {
        return Strip() && Strip()->ShowCloseButtons() && !FItem->Pinned() && FItem->Closable();
    }
    int ChildCount() const override { return HasCloseButton() ? 1 : 0; }
    TAccessible* Child(int Index) override {
        if (Index != 0 || !ChildCount())
            return nullptr;
        if (!FClose)
            FClose = std::make_unique<TCloseButtonAccessible>(this);
        return FClose.get();
    }
    TCloseButtonAccessible* CloseButtonIfMade() const { return FClose.get(); }
    void DropCloseButton() { FClose.reset(); }
    // Whether clients were last told the tab has a close button.
    bool KnownClose() const { return FKnownClose; }
    void SetKnownClose(bool Value) { FKnownClose = Value; }
    bool Click() override { return FItem && FStrip->SelectChild(Index()); }
    TControl* Control() const override { return Strip(); }
    // The tab has left the strip: answer as a thing that has gone.
    void Detach() {
        FItem = nullptr;
        FClose.reset();
    }
    TNimbTabsAccessible* StripAccessible() const { return FStrip; }

  private:
    // A tab's hint, where the strip gives one for it; the full caption of a cut tab is not
    // one, since the name already says it. A tab's own hint counts also while it is scrolled
    // out of view.
    std::string Hint() const {
        if (!FItem->Hint().empty())
            return FItem->Hint();
        const TRect R = Strip()->TabRect(Index());
        if (R.IsEmpty())
            return {};
        std::string H = Strip()->HintAt({(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
        return H == FItem->Caption() ? std::string() : H;
    }

    TNimbTabsAccessible* FStrip;
    const TTNimbItem* FItem; // none once the tab has gone
    std::unique_ptr<TCloseButtonAccessible> FClose;
    bool FKnownClose; // what clients were last told: whether the tab has a close button
};

std::string TCloseButtonAccessible::Name() const {
    return FTab->Item() ? "Close " + FTab->Item()->Caption() : std::string();
}

TAccStates TCloseButtonAccessible::States() const {
    TNimbTabsPrivate* S = TNimbTabsPrivate::Of(FTab->Strip());
    if (!S)
        return {asDefunct};
    TAccStates St{asVisible};
    // A disabled tab's button shows but closes nothing.
    if (FTab->Item() && FTab->Item()->Enabled())
        St.Include(asEnabled);
    // Where only the selected and the hot tab draw their button it is there all the same for
    // the keyboard's Delete and for this action; it shows only where it is drawn.
    if (FTab->States().Contains(asShowing) &&
        FTab->StripAccessible()->CloseButtonShown(FTab->Index()))
        St.Include(asShowing);
    return St;
}

TRect TCloseButtonAccessible::ScreenBounds() const {
    TNimbTabsPrivate* S = TNimbTabsPrivate::Of(FTab->Strip());
    if (!S)
        return {};
    if (S->TabRect(FTab->Index()).IsEmpty()) {
        // A tab scrolled out of the run has no place for its button: an empty rectangle where
        // its tab is said to be, so that no coordinates come out negative.
        const TRect Tab = FTab->ScreenBounds();
        return {Tab.Left, Tab.Top, Tab.Left, Tab.Top};
    }
    const TStripRect R = FTab->StripAccessible()->CloseButtonRect(FTab->Index());
    return StripToScreen(S, {int32_t(R.Left), int32_t(R.Top), int32_t(R.Right), int32_t(R.Bottom)});
}

TAccessible* TCloseButtonAccessible::Parent() const {
    return FTab;
}

bool TCloseButtonAccessible::Click() {
    TNimbTabsPrivate* S = TNimbTabsPrivate::Of(FTab->Strip());
    // The rules of the button's own click: close buttons on, and never on a pinned tab.
    if (!S || !S->Enabled() || !FTab->HasCloseButton() || !FTab->Item() || !FTab->Item()->Enabled())
        return false;
    // As the button's release does: asks OnCanCloseTab first, and a close the program refuses
    // keeps the tab; the action was carried out all the same. Frees this description when the
    // tab goes.
    S->CloseTab(FTab->Index());
    return true;
}

TControl* TCloseButtonAccessible::Control() const {
    return FTab->Strip();
}

// The add button, or the tab-list button after it: push buttons the strip draws itself.
class TAddButtonAccessible : public TClickAccessible {
  public:
    explicit TAddButtonAccessible(TNimbTabsAccessible* Strip, bool TabList = false)
        : FStrip(Strip), FTabList(TabList) {}
    TAccRole Role() const override { return TAccRole::PushButton; }
    std::string Name() const override { return FTabList ? "Tab list" : "New tab"; }
    TAccStates States() const override {
        TNimbTabsPrivate* S = TNimbTabsPrivate::Of(FStrip->Strip());
        if (!S || !Shown(S))
            return {asDefunct};
        TAccStates St{asVisible};
        // The add button says it is disabled while the program refuses more tabs.
        if (S->Enabled() && (FTabList || S->AddButtonEnabled()))
            St.Include(asEnabled);
        // A column too low for its buttons' row has them there to be clicked, not seen.
        if (FStrip->States().Contains(asShowing) && !(S->Side() && ScreenBounds().IsEmpty()))
            St.Include(asShowing);
        return St;
    }
    TRect ScreenBounds() const override {
        TNimbTabsPrivate* S = TNimbTabsPrivate::Of(FStrip->Strip());
        return S ? StripToScreen(S, FTabList ? FStrip->TabListRect() : FStrip->AddButtonRect())
                 : TRect{};
    }
    TAccessible* Parent() const override { return FStrip; }
    int IndexInParent() const override {
        TNimbTabsPrivate* S = TNimbTabsPrivate::Of(FStrip->Strip());
        return S ? S->Tabs()->Count() + (FTabList && S->ShowAddButton() ? 1 : 0) : -1;
    }
    bool Click() override {
        TNimbTabsPrivate* S = TNimbTabsPrivate::Of(FStrip->Strip());
        if (!S || !S->Enabled() || !Shown(S) || (!FTabList && !S->AddButtonEnabled()))
            return false;
        if (FTabList)
            S->OpenTabList();
        else
            S->AddTab(); // asks OnCanAddTab, as the button does
        return true;
    }
    TControl* Control() const override { return FStrip->Strip(); }

  private:
    bool Shown(const TNimbTabsPrivate* S) const {
        return FTabList ? S->ShowTabList() : S->ShowAddButton();
    }
    TNimbTabsAccessible* FStrip;
    bool FTabList;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// 2. The strip
// ---------------------------------------------------------------------------------------------

TNimbTabsAccessible::TNimbTabsAccessible(TNimbTabs* Strip)
    : TControlAccessible(Strip, TAccRole::PageTabList) {
    Snapshot();
}

TNimbTabsAccessible::~TNimbTabsAccessible() {
    Detach();
}

void TNimbTabsAccessible::Detach() {
    // The parts go first, while their strip description still stands.
    for (auto& [Item, Tab] : FTabs)
        Tab->Detach();
    FTabs.clear();
    FAddButton.reset();
    FTabList.reset();
    TControlAccessible::Detach();
}

TTabAccessible* TNimbTabsAccessible::TabFor(const TTNimbItem* Item) {
    auto& Slot = FTabs[Item];
    if (!Slot)
        Slot = std::make_unique<TTabAccessible>(this, Item);
    return Slot.get();
}

TAccessible* TNimbTabsAccessible::Child(int Index) {
    TNimbTabsPrivate* S = TNimbTabsPrivate::Of(Strip());
    if (!S || Index < 0)
        return nullptr;
    const int Count = S->Tabs()->Count();
    if (Index < Count)
        return TabFor(S->Tabs()->GetItem(Index));
    if (Index == Count && S->ShowAddButton()) {
        if (!FAddButton)
            FAddButton = std::make_unique<TAddButtonAccessible>(this);
        return FAddButton.get();
    }
    if (Index == Count + (S->ShowAddButton() ? 1 : 0) && S->ShowTabList()) {
        if (!FTabList)
            FTabList = std::make_unique<TAddButtonAccessible>(this, true);
        return FTabList.get();
    }
    return nullptr;
}

void TNimbTabsAccessible::Snapshot() {
    TNimbTabsPrivate* S = TNimbTabsPrivate::Of(Strip());
    FKnown.clear();
    for (int I = 0; I < S->Tabs()->Count(); ++I)
        FKnown.push_back(S->Tabs()->GetItem(I));
    FKnownSelected = S->SelectedIndex() >= 0 && S->SelectedIndex() < S->Tabs()->Count()
                         ? S->Tabs()->GetItem(S->SelectedIndex())
                         : nullptr;
    FKnownAdd = S->ShowAddButton();
    FKnownList = S->ShowTabList();
    FKnownClose = S->ShowCloseButtons();
}

// ---------------------------------------------------------------------------------------------
// 3. Keeping screen readers up to date
// ---------------------------------------------------------------------------------------------

void TNimbTabsAccessible::Sync(const TTNimbItem* Changed) {
    TNimbTabsPrivate* S = TNimbTabsPrivate::Of(Strip());
    if (!S)
        return;
    TAccEvent E;
    E.Object = this;
    const int Count = S->Tabs()->Count();
    // Most reports (a selection, a caption) leave the tabs as they were: that is seen without
    // allocating, however many tabs there are.
    bool SameTabs = int(FKnown.size()) == Count;
    for (int I = 0; SameTabs && I < Count; ++I)
        SameTabs = FKnown[size_t(I)] == S->Tabs()->GetItem(I);

    // The buttons stand after the tabs: they go before the tabs change and come after. The
    // tab list stands last of all.
    if (FKnownList && !S->ShowTabList()) {
        E.Kind = TAccEventKind::ChildRemoved;
        E.Index = int(FKnown.size()) + (FKnownAdd ? 1 : 0);
        E.Child = FTabList.get();
        AccReport(E);
        FTabList.reset();
        FKnownList = false;
    }
    if (FKnownAdd && !S->ShowAddButton()) {
        E.Kind = TAccEventKind::ChildRemoved;
        E.Index = int(FKnown.size());
        E.Child = FAddButton.get();
        AccReport(E);
        FAddButton.reset();
    }
    if (!SameTabs) {
        std::vector<const TTNimbItem*> Now;
        for (int I = 0; I < Count; ++I)
            Now.push_back(S->Tabs()->GetItem(I));
        const std::unordered_set<const TTNimbItem*> NowSet(Now.begin(), Now.end());
        // Tabs that left, from the last so that each position is still the one last told.
        for (int I = int(FKnown.size()) - 1; I >= 0; --I) {
            const TTNimbItem* Item = FKnown[size_t(I)];
            if (NowSet.count(Item))
                continue;
            std::unique_ptr<TTabAccessible> Gone;
            if (auto It = FTabs.find(Item); It != FTabs.end()) {
                Gone = std::move(It->second);
                FTabs.erase(It);
                Gone->Detach();
            }
            if (FKnownSelected == Item)
                FKnownSelected = nullptr;
            E.Kind = TAccEventKind::ChildRemoved;
            E.Index = I;
            E.Child = Gone.get();
            AccReport(E);
            FKnown.erase(FKnown.begin() + I);
        }
        // Tabs that came, in their new order.
        const std::unordered_set<const TTNimbItem*> KnownSet(FKnown.begin(), FKnown.end());
        for (int I = 0; I < Count; ++I) {
            if (KnownSet.count(Now[size_t(I)]))
                continue;
            E.Kind = TAccEventKind::ChildAdded;
            E.Index = I;
            E.Child = TabFor(Now[size_t(I)]);
            AccReport(E);
        }
        FKnown = std::move(Now);
    }
    if (!FKnownAdd && S->ShowAddButton()) {
        E.Kind = TAccEventKind::ChildAdded;
        E.Index = Count;
        E.Child = Child(E.Index);
        AccReport(E);
    }
    FKnownAdd = S->ShowAddButton();
    if (!FKnownList && S->ShowTabList()) {
        E.Kind = TAccEventKind::ChildAdded;
        E.Index = Count + (S->ShowAddButton() ? 1 : 0);
        E.Child = Child(E.Index);
        AccReport(E);
    }
    FKnownList = S->ShowTabList();

    // Close buttons, on the tabs clients have seen: all of them come or go with
    // ShowCloseButtons, a changed tab's with its pinning.
    auto SyncClose = [](TTabAccessible* Tab) {
        const bool Has = Tab->HasCloseButton();
        if (Has == Tab->KnownClose())
            return;
        Tab->SetKnownClose(Has);
        TAccEvent C;
        C.Object = Tab;
        C.Index = 0;
        if (Has) {
            C.Kind = TAccEventKind::ChildAdded;
            C.Child = Tab->Child(0);
            AccReport(C);
        } else {
            C.Kind = TAccEventKind::ChildRemoved;
            C.Child = Tab->CloseButtonIfMade();
            AccReport(C);
            Tab->DropCloseButton();
        }
    };
    if (FKnownClose != S->ShowCloseButtons()) {
        FKnownClose = S->ShowCloseButtons();
        for (auto& [Item, Tab] : FTabs)
            SyncClose(Tab.get());
    }

    // A caption names the tab and its close button, and a caption or a state describes the
    // tab (a tab that has left is no longer in the map).
    if (Changed)
        if (auto It = FTabs.find(Changed); It != FTabs.end()) {
            SyncClose(It->second.get());
            AccReport({TAccEventKind::NameChanged, It->second.get()});
            AccReport({TAccEventKind::NameChanged, It->second->CloseButtonIfMade()});
            AccReport({TAccEventKind::DescriptionChanged, It->second.get()});
        }

    // The selection: the old tab's selected state, the new one's, the list's notice and,
    // while the strip has the focus, the focus with it.
    const int Sel = S->SelectedIndex();
    const TTNimbItem* Selected = Sel >= 0 && Sel < Count ? S->Tabs()->GetItem(Sel) : nullptr;
    if (Selected != FKnownSelected) {
        TAccessible* Old = nullptr;
        if (FKnownSelected)
            if (auto It = FTabs.find(FKnownSelected); It != FTabs.end())
                Old = It->second.get();
        FKnownSelected = Selected;
        const bool HadFocus = AccFocused() && (AccFocused() == this || AccFocused() == Old);
        TAccEvent St;
        St.Kind = TAccEventKind::StateChanged;
        St.State = asSelected;
        if (Old) {
            St.Object = Old;
            St.On = false;
            AccReport(St);
        }
        // A tab no client has seen needs no word about its state: the list's notice sends
        // the client to look.
        if (Selected)
            if (auto It = FTabs.find(Selected); It != FTabs.end()) {
                St.Object = It->second.get();
                St.On = true;
                AccReport(St);
            }
        AccReport({TAccEventKind::SelectionChanged, this});
        if (HadFocus)
            AccFocusTo(FocusTarget());
    }
}

std::unique_ptr<TAccessible> TNimbTabsPrivate::CreateAccessible() {
    return std::make_unique<TNimbTabsAccessible>(&Q);
}

void TNimbTabsPrivate::AccSyncNow(const TTNimbItem* Changed) {
    // A derived strip may describe itself otherwise; then it keeps its own clients informed.
    if (auto* A = dynamic_cast<TNimbTabsAccessible*>(AccessibleIfMade()))
        A->Sync(Changed);
}

void TNimbTabsAccessible::TabStateChanged(const TTNimbItem* Item, TAccState State, bool On) {
    if (auto It = FTabs.find(Item); It != FTabs.end()) {
        TAccEvent E;
        E.Kind = TAccEventKind::StateChanged;
        E.Object = It->second.get();
        E.State = State;
        E.On = On;
        AccReport(E);
    }
}

void TNimbTabsPrivate::AccTabStateNow(const TTNimbItem* Tab, TAccState State, bool On) {
    if (auto* A = dynamic_cast<TNimbTabsAccessible*>(AccessibleIfMade()))
        A->TabStateChanged(Tab, State, On);
}

void TNimbTabsPrivate::SetAccessibleName(const std::string& Value) {
    if (Value == FAccessibleName)
        return;
    FAccessibleName = Value;
    AccNotify(&Q, TAccEventKind::NameChanged);
}

} // namespace nimb
