// What controls tell screen readers: the description base, the notifier and the focus as
// screen readers see it, the description every control gets, and those of the framework's own
// windows. The standard controls describe themselves beside their own code
// (formkit/StdCtrlsAccessible.cpp).
//
// Sections:
//   1. TAccessible and the notifier
//   2. TControlAccessible
//   3. The application, forms and pop-ups
//   4. Which description a control gets
#include <nimbtabs/platform/Accessibility.h>

#include "AccessibilityPrivate.h"
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. TAccessible and the notifier
// ---------------------------------------------------------------------------------------------

TAccessibleListener* AccessibleListener = nullptr;

namespace {
// Not owned. The destructor of the description it points to clears it, so it never outlives that
// object.
TAccessible* GFocused = nullptr; // what has the focus as screen readers were told
} // namespace

// The derived parts are gone by the time this runs, so a listener may use the pointer only to
// recognise the object; virtual calls on it no longer reach the derived class. The focus is
// cleared before the event goes out, so that AccFocused() cannot hand out the dying object
// meanwhile.
TAccessible::~TAccessible() {
    if (GFocused == this)
        GFocused = nullptr;
    if (AccessibleListener)
        AccReport({TAccEventKind::Destroyed, this});
}

// Searches the parent's children by pointer, which works only because Child() gives the same
// object each time. For an ordinary control the search also makes the description of each sibling
// before this one. The answer is -1 without a parent, or when the parent does not list this
// object.
int TAccessible::IndexInParent() const {
    TAccessible* P = Parent();
    if (!P)
        return -1;
    for (int I = 0, N = P->ChildCount(); I < N; ++I)
        if (P->Child(I) == this)
            return I;
    return -1;
}

// The defaults from here on describe a thing with no actions, no selection and no value; a
// description that has them overrides the matching methods.
std::string TAccessible::ActionName(int) const {
    return {};
}

bool TAccessible::DoAction(int) {
    return false;
}

// The single action has index 0; any other index gets an empty name rather than an error.
std::string TClickAccessible::ActionName(int Index) const {
    return Index == 0 ? "click" : std::string();
}

bool TAccessible::SelectChild(int) {
    return false;
}

bool TAccessible::Value(TAccValue&) const {
    return false;
}

bool TAccessible::SetValue(double) {
    return false;
}

// The common gate for events: without a listener, or without an object to speak of, the event is
// dropped, so callers need not check for either.
void AccReport(const TAccEvent& Event) {
    if (AccessibleListener && Event.Object)
        AccessibleListener->AccessibleEvent(Event);
}

// Activation goes out as two events, the state change first. For WindowActivated that is
// StateChanged with asActive and On true, then WindowActivated itself; for WindowDeactivated the
// first has On false. Any other kind is sent once, as it is, and only if the control's description
// has already been made.
void AccReportControl(TControl* Control, TAccEventKind Kind) {
    // A window's activation is announced even to a client that never asked about the window;
    // other changes only matter to clients that have seen the control.
    const bool Announce =
        Kind == TAccEventKind::WindowActivated || Kind == TAccEventKind::WindowDeactivated;
    TAccessible* A = Announce ? Control->Accessible() : Control->AccessibleIfMade();
    if (A) {
        TAccEvent E;
        E.Kind = Kind;
        E.Object = A;
        if (Announce) {
            E.Kind = TAccEventKind::StateChanged;
            E.State = asActive;
            E.On = Kind == TAccEventKind::WindowActivated;
            AccReport(E);
            E.Kind = Kind;
        }
        AccReport(E);
    }
}

// Never makes a description: a control that nobody has asked about changes state silently, and a
// later client reads the current state from States().
void AccReportState(TControl* Control, TAccState State, bool On) {
    if (TAccessible* A = Control->AccessibleIfMade()) {
        TAccEvent E;
        E.Kind = TAccEventKind::StateChanged;
        E.Object = A;
        E.State = State;
        E.On = On;
        AccReport(E);
    }
}

// Moves the reported focus. Going from A to B sends three events: A loses asFocused, B gains it,
// then FocusChanged for B, carrying A along. Going from A to none sends only the first, and
// repeating the present focus sends nothing.
void AccFocusTo(TAccessible* Object) {
    if (Object == GFocused)
        return;
    TAccessible* Old = GFocused;
    // Set before any event, so that a listener asking for States() while it handles one already
    // sees the new focus. It is also kept up without a listener, so that one attached later can
    // ask AccFocused().
    GFocused = Object;
    if (!AccessibleListener)
        return;
    TAccEvent E;
    E.Kind = TAccEventKind::StateChanged;
    E.State = asFocused;
    if (Old) {
        E.Object = Old;
        E.On = false;
        AccReport(E);
    }
    if (Object) {
        E.Object = Object;
        E.On = true;
        AccReport(E);
        AccReport({TAccEventKind::FocusChanged, Object, asFocused, true, -1, Old});
    }
}

TAccessible* AccFocused() {
    return GFocused;
}

// Makes the control's description if there is none yet, unlike the state reports. The description
// then names the object that takes the focus through FocusTarget(), which need not be itself.
void AccReportFocus(TControl* Control) {
    AccFocusTo(Control ? Control->Accessible()->FocusTarget() : nullptr);
}

namespace {

// Where Child stands among the children of Parent's description (the application's for
// none); -1 when it is not there.
int ChildPosition(TControl* Parent, TControl* Child) {
    // Counts in the order of the parent's Controls(), the same order TControlAccessible::Child()
    // uses, so an index in an event can be passed back to Child().
    if (Parent) {
        auto* W = dynamic_cast<TWinControl*>(Parent);
        for (int I = 0, N = W ? W->ControlCount() : 0; I < N; ++I)
            if (W->Controls(I) == Child)
                return I;
        return -1;
    }
    if (!Application)
        return -1;
    const auto& Forms = Application->ShownForms();
    const auto& Pops = Application->PopupWindows();
    if (auto F = std::find(Forms.begin(), Forms.end(), Child); F != Forms.end())
        return int(F - Forms.begin());
    // Pop-ups are numbered after the forms: with two forms shown, the second pop-up is 2 + 1 = 3.
    // TApplicationAccessible::Child() splits the index the same way, and the two must change
    // together.
    if (auto P = std::find(Pops.begin(), Pops.end(), Child); P != Pops.end())
        return int(Forms.size()) + int(P - Pops.begin());
    return -1;
}

// While it is null, AccReportChild() stays silent about top-level windows. ApplicationAccessible()
// sets it, which also happens when a parentless control is asked for its parent.
TAccessible* GApplication = nullptr; // made on the first request

} // namespace

// A null Parent stands for the application. Removal has to be reported while Child is still in the
// parent's list; afterwards the index can only be -1.
void AccReportChild(TControl* Parent, TControl* Child, bool Added) {
    TAccessible* P = Parent ? Parent->AccessibleIfMade() : GApplication;
    if (!P)
        return; // nobody has seen the parent, so nobody counts its children
    TAccEvent E;
    E.Kind = Added ? TAccEventKind::ChildAdded : TAccEventKind::ChildRemoved;
    E.Object = P;
    E.Index = ChildPosition(Parent, Child);
    // An added child gets a description, so that the client has something to look at. A removed
    // one is not given one just to be dropped, so the event's child may be null.
    E.Child = Added ? Child->Accessible() : Child->AccessibleIfMade();
    AccReport(E);
}

// Ends a control's description in a fixed order: detach it, tell the parent's clients, then
// destroy it. The removal event must come before the reset because it still carries the pointer.
void AccControlGone(TControl* Control, std::unique_ptr<TAccessible>& Accessible) {
    // The control's own parts are gone already: its description answers as for a thing that
    // has gone before anyone hears of it.
    if (auto* A = dynamic_cast<TControlAccessible*>(Accessible.get()))
        A->Detach();
    TWinControl* Parent = Control->Parent();
    // A parent that is itself being destroyed sends no removal for its children. A control without
    // a parent sends none here either; for those, only the Destroyed event of the description
    // remains.
    if (AccessibleListener && Parent && !Parent->ComponentState().Contains(csDestroying))
        if (TAccessible* P = Parent->AccessibleIfMade()) {
            TAccEvent E;
            E.Kind = TAccEventKind::ChildRemoved;
            E.Object = P;
            E.Index = ChildPosition(Parent, Control);
            E.Child = Accessible.get();
            AccReport(E);
        }
    // Runs the TAccessible destructor, which clears the focus if it was here and reports
    // Destroyed.
    Accessible.reset();
}

// ---------------------------------------------------------------------------------------------
// 2. TControlAccessible
// ---------------------------------------------------------------------------------------------

TControlAccessible::TControlAccessible(TControl* AControl, TAccRole ARole)
    : FControl(AControl), FRole(ARole) {}

bool TControl::LabelFor(const TControl*, std::string&) const {
    return false;
}

// Asks every control below the form whether it labels Control and takes the first that says yes.
// The result is empty for a null control, for one outside a form and for one without a label.
std::string AccLabelFor(const TControl* Control) {
    TForm* Form = Control ? GetParentForm(Control) : nullptr;
    if (!Form)
        return {};
    // The labels of a form are few; a search on each question keeps nothing to go stale.
    std::vector<TWinControl*> Parents{Form};
    // A stack instead of recursion: the children of one parent are all asked before any of their
    // own children, and the windowed child pushed last is opened first. With two matching labels,
    // this order decides which one wins.
    while (!Parents.empty()) {
        TWinControl* W = Parents.back();
        Parents.pop_back();
        for (int I = 0; I < W->ControlCount(); ++I) {
            TControl* C = W->Controls(I);
            if (std::string Caption; C->LabelFor(Control, Caption))
                return Caption;
            if (auto* CW = dynamic_cast<TWinControl*>(C))
                Parents.push_back(CW);
        }
    }
    return {};
}

std::string TControlAccessible::Name() const {
    return AccLabelFor(FControl);
}

std::string TControlAccessible::Description() const {
    return FControl ? FControl->Hint() : std::string();
}

namespace {

// Whether the control is on the screen now: it and its parents are visible and its window is
// shown.
bool ControlShowing(const TControl* C) {
    // Climbs to the nearest form or pop-up and lets its Showing() decide. A control whose chain
    // ends without reaching either is not on the screen, even if each link is visible.
    for (; C; C = C->Parent()) {
        if (!C->Visible())
            return false;
        if (auto* F = dynamic_cast<const TForm*>(C))
            return F->Showing();
        if (auto* P = dynamic_cast<const TPopupWindow*>(C))
            return P->Showing();
    }
    return false;
}

} // namespace

// asVisible is the control's own flag, while asShowing needs the whole chain: a visible button on
// a hidden panel has the first without the second.
TAccStates TControlAccessible::States() const {
    if (!FControl)
        return {asDefunct};
    TAccStates S;
    if (FControl->Enabled())
        S.Include(asEnabled);
    if (FControl->Visible())
        S.Include(asVisible);
    if (ControlShowing(FControl))
        S.Include(asShowing);
    if (auto* W = dynamic_cast<TWinControl*>(FControl); W && W->TabStop())
        S.Include(asFocusable);
    // Follows the focus as it was last reported, so it agrees with the events a client has
    // received.
    if (GFocused == this)
        S.Include(asFocused);
    return S;
}

TRect TControlAccessible::ScreenBounds() const {
    if (!FControl)
        return {};
    const TPoint O = FControl->ClientOrigin();
    return Bounds(O.X, O.Y, FControl->Width(), FControl->Height());
}

TAccessible* TControlAccessible::Parent() const {
    if (!FControl)
        return nullptr;
    if (TWinControl* P = FControl->Parent())
        return P->Accessible();
    // A control without a parent hangs directly under the application, so that a client climbing
    // from anywhere reaches the root.
    return ApplicationAccessible();
}

int TControlAccessible::ChildCount() const {
    auto* W = dynamic_cast<TWinControl*>(FControl);
    return W ? W->ControlCount() : 0;
}

// Makes the child's description on demand. From then on that child counts as seen, and its state
// changes are reported.
TAccessible* TControlAccessible::Child(int Index) {
    auto* W = dynamic_cast<TWinControl*>(FControl);
    if (!W || Index < 0 || Index >= W->ControlCount())
        return nullptr;
    return W->Controls(Index)->Accessible();
}

// ---------------------------------------------------------------------------------------------
// 3. The application, forms and pop-ups
// ---------------------------------------------------------------------------------------------

namespace {

// The root of the tree. It stores nothing and reads the lists of Application at each call, so its
// children are always the windows shown now; before Application exists it has none.
class TApplicationAccessible : public TAccessible {
  public:
    TAccRole Role() const override { return TAccRole::Application; }
    std::string Name() const override {
        // The program's own name, as the process table shows it.
        char Path[4096];
        // readlink() does not end the text with a zero, so the length comes from N.
        const ssize_t N = readlink("/proc/self/exe", Path, sizeof Path - 1);
        if (N <= 0)
            return "nimbtabs";
        std::string Full(Path, size_t(N));
        // Keeps what follows the last slash: "/usr/bin/demo" gives "demo". Without a slash,
        // rfind() gives npos, npos + 1 wraps to 0 and the whole text stays.
        return Full.substr(Full.rfind('/') + 1);
    }
    TAccessible* Parent() const override { return nullptr; }
    int ChildCount() const override {
        return Application
                   ? int(Application->ShownForms().size() + Application->PopupWindows().size())
                   : 0;
    }
    TAccessible* Child(int Index) override {
        if (!Application || Index < 0)
            return nullptr;
        const auto& Forms = Application->ShownForms();
        const auto& Pops = Application->PopupWindows();
        if (size_t(Index) < Forms.size())
            return Forms[size_t(Index)]->Accessible();
        if (size_t(Index) < Forms.size() + Pops.size())
            return Pops[size_t(Index) - Forms.size()]->Accessible();
        return nullptr;
    }
};

// A form is named by its caption instead of a label, and its parent is the application whatever
// its control's Parent() is. The casts to TForm hold because the constructor accepts nothing else.
class TFormAccessible : public TControlAccessible {
  public:
    explicit TFormAccessible(TForm* Form) : TControlAccessible(Form, TAccRole::Frame) {}
    TForm* Form() const { return static_cast<TForm*>(FControl); }
    std::string Name() const override { return Form() ? Form()->Caption() : std::string(); }
    TAccStates States() const override {
        TAccStates S = TControlAccessible::States();
        if (Form() && Form()->WindowActive())
            S.Include(asActive);
        // The base class adds this for a control with TabStop; a window frame is not offered as a
        // place for the focus.
        S.Exclude(asFocusable);
        return S;
    }
    TAccessible* Parent() const override { return FControl ? ApplicationAccessible() : nullptr; }
};

class THintAccessible : public TControlAccessible {
  public:
    explicit THintAccessible(THintWindow* W) : TControlAccessible(W, TAccRole::ToolTip) {}
    std::string Name() const override {
        return FControl ? static_cast<THintWindow*>(FControl)->Text() : std::string();
    }
    TAccessible* Parent() const override { return FControl ? ApplicationAccessible() : nullptr; }
};

} // namespace

// A menu's item, a part its open list draws.
class TMenuItemAccessible : public TAccessible {
  public:
    TMenuItemAccessible(TAccessible* List, TMenuWindow* Window, int Index)
        : FList(List), FWindow(Window), FIndex(Index) {}
    // The index is checked against the menu at each call, so an item beyond the end of a menu that
    // has become shorter is treated as gone, like one whose window has closed. The other methods
    // rely on this null.
    TMenuItem* Item() const {
        return FWindow && FIndex < FWindow->Menu()->Count() ? FWindow->Menu()->Items(FIndex)
                                                            : nullptr;
    }
    TAccRole Role() const override {
        TMenuItem* I = Item();
        return I && I->IsLine() ? TAccRole::Separator : TAccRole::MenuItem;
    }
    std::string Name() const override {
        TMenuItem* I = Item();
        return I && !I->IsLine() ? I->Caption() : std::string();
    }
    TAccStates States() const override {
        TMenuItem* I = Item();
        if (!I)
            return {asDefunct};
        TAccStates S{asVisible, asShowing, asSelectable};
        if (I->Enabled())
            S.Include(asEnabled);
        if (FWindow->HotIndex() == FIndex)
            S.Include(asSelected);
        return S;
    }
    // Rows may differ in height, so the top is the sum of the rows above. With rows of 22, 22 and
    // 6, the item at index 3 starts 50 below the window's client origin.
    TRect ScreenBounds() const override {
        if (!Item())
            return {};
        int32_t Top = 0;
        for (int I = 0; I < FIndex; ++I)
            Top += FWindow->RowHeight(I);
        const TPoint O = FWindow->ClientOrigin();
        return Bounds(O.X, O.Y + Top, FWindow->Width(), FWindow->RowHeight(FIndex));
    }
    TAccessible* Parent() const override { return FList; }
    // Known from construction, which spares the base class's search through the list.
    int IndexInParent() const override { return FIndex; }
    int ActionCount() const override { return Role() == TAccRole::MenuItem ? 1 : 0; }
    std::string ActionName(int Index) const override {
        return Index == 0 && ActionCount() ? "click" : std::string();
    }
    // ActionCount() only tells separators from other items, so a click that is offered can still
    // be refused here when the row is not selectable. After Run() no member may be touched, as
    // this object may be gone.
    bool DoAction(int Index) override {
        TMenuItem* I = Item();
        if (Index != 0 || !I || !FWindow->Selectable(FIndex))
            return false;
        FWindow->Run(FIndex); // closes the menu, and with it this description
        return true;
    }
    TControl* Control() const override { return FWindow; }
    void Detach() { FWindow = nullptr; }

  private:
    TAccessible* FList;
    TMenuWindow* FWindow; // none once the list has closed
    int FIndex;
};

namespace {

// Owns the descriptions of its items, which are not controls and so have nowhere else to live.
// They are made one by one as they are asked for and kept until the menu closes.
class TMenuAccessible : public TControlAccessible {
  public:
    explicit TMenuAccessible(TMenuWindow* W) : TControlAccessible(W, TAccRole::PopupMenu) {}
    // Drops the items while this object is still whole, since each of them holds a plain pointer
    // to it as its parent.
    ~TMenuAccessible() override { Detach(); }
    TMenuWindow* Window() const { return static_cast<TMenuWindow*>(FControl); }
    TAccessible* Parent() const override { return FControl ? ApplicationAccessible() : nullptr; }
    int ChildCount() const override { return Window() ? Window()->Menu()->Count() : 0; }
    TAccessible* Child(int Index) override {
        if (Index < 0 || Index >= ChildCount())
            return nullptr;
        // Only ever grows, so an item already handed out is kept when the menu gets shorter.
        // Growing may move the slots but not the items, as each is held by its own pointer.
        if (FItems.size() < size_t(ChildCount()))
            FItems.resize(size_t(ChildCount()));
        auto& Slot = FItems[size_t(Index)];
        if (!Slot)
            Slot = std::make_unique<TMenuItemAccessible>(this, Window(), Index);
        return Slot.get();
    }
    // Every item loses its window before any is destroyed, so a listener told of one item's end
    // finds the others already defunct. Calling this again is harmless: by then the list is empty.
    void Detach() override {
        for (auto& I : FItems)
            if (I)
                I->Detach();
        TControlAccessible::Detach();
        FItems.clear();
    }

  private:
    std::vector<std::unique_ptr<TMenuItemAccessible>> FItems;
};

} // namespace

// The root is made on the first call and lives until the program exits. Its destructor reports
// Destroyed as well, so a listener still set at that time must still be alive.
TAccessible* ApplicationAccessible() {
    static TApplicationAccessible Root;
    GApplication = &Root;
    return &Root;
}

// ---------------------------------------------------------------------------------------------
// 4. Which description a control gets
// ---------------------------------------------------------------------------------------------

TAccessible* TControl::Accessible() {
    if (!FAccessible)
        FAccessible = CreateAccessible();
    return FAccessible.get();
}

std::unique_ptr<TAccessible> TControl::CreateAccessible() {
    // A control with more to say (a form, a standard control, the strip) gives its own
    // description by overriding this.
    return std::make_unique<TControlAccessible>(this, TAccRole::Filler);
}

std::unique_ptr<TAccessible> TForm::CreateAccessible() {
    return std::make_unique<TFormAccessible>(this);
}

std::unique_ptr<TAccessible> TMenuWindow::CreateAccessible() {
    return std::make_unique<TMenuAccessible>(this);
}

std::unique_ptr<TAccessible> THintWindow::CreateAccessible() {
    return std::make_unique<THintAccessible>(this);
}

} // namespace nimb
