/// \file
/// What a control tells assistive technologies (screen readers) about itself: a description
/// every control gives on request, and one notifier through which controls report changes.
///
/// A control answers through a TAccessible made the first time someone asks
/// (TControl::Accessible): its role, name, description, states, screen bounds, children (the
/// parts it draws itself among them, such as a tab strip's tabs and buttons), actions and, for
/// a list of choices, its one selected child. A bridge to a platform's accessibility protocol
/// reads these answers and installs itself as the AccessibleListener to hear of changes. With
/// no listener, a report costs one pointer test and nothing is made.
//
// Sections:
//   1. Roles, states and events
//   2. TAccessible
//   3. The notifier
#pragma once

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Types.h>

#include <memory>
#include <string>
#include <vector>

namespace nimb {

class TControl;

// ---------------------------------------------------------------------------------------------
// 1. Roles, states and events
// ---------------------------------------------------------------------------------------------

/// What an accessible thing is, in the words screen readers use.
enum class TAccRole : uint8_t {
    Unknown,
    Application, ///< the program itself: its windows are its children
    Frame,       ///< a top-level window, named by its caption
    Panel,
    Label,
    CheckBox,
    Text,        ///< an edit: its text is its contents
    SpinButton,  ///< an up-down, with a value between a minimum and a maximum
    ComboBox,    ///< a drop-down choice: its items are its children
    List,        ///< an open drop-down list
    ListItem,    ///< one choice of a combo box or list
    PageTabList, ///< a tab strip: its tabs are its children, one of them selected
    PageTab,     ///< one tab of a strip
    PushButton,
    PopupMenu,
    MenuItem,
    Separator, ///< a line between menu items
    ToolTip,   ///< a hint
    Filler,    ///< a control that describes nothing more
};

/// One state an accessible thing may be in.
enum TAccState : uint8_t {
    asEnabled,    ///< it reacts to the user
    asVisible,    ///< it is not hidden
    asShowing,    ///< it is on the screen now (visible, in a shown window, not scrolled out)
    asFocusable,  ///< it can take the keyboard focus
    asFocused,    ///< it has the keyboard focus
    asSelectable, ///< it is a choice in a list of choices
    asSelected,   ///< it is the chosen one
    asCheckable,  ///< it can be ticked
    asChecked,    ///< it is ticked
    asEditable,   ///< its text can be changed
    asSingleLine, ///< its text is one line
    asActive,     ///< a window that has the keyboard focus
    asExpandable, ///< it can open a list of choices
    asExpanded,   ///< its list of choices is open
    asDefunct,    ///< what it described has gone
    asBusy,       ///< it is working and its contents may change (a tab whose page loads)
    asVertical,   ///< its children run top to bottom (a column of tabs)
};
/// The states an accessible thing is in.
using TAccStates = TSet<TAccState>;

/// A number an accessible thing shows, with its range (an up-down's position).
struct NIMB_API TAccValue {
    double Current = 0; ///< the value now
    double Minimum = 0; ///< the smallest it takes
    double Maximum = 0; ///< the largest it takes
    double Step = 1;    ///< how far one step moves it
};

/// One fact about an accessible thing that no state says, as a name and a value: what ATK
/// calls an object attribute ("posinset" = "3").
struct TAccAttribute {
    std::string Name;  ///< what the fact is about
    std::string Value; ///< the fact
    /// Same name, same value.
    bool operator==(const TAccAttribute&) const = default;
};
/// The facts an accessible thing gives beside its states, in a fixed order.
using TAccAttributes = std::vector<TAccAttribute>;

class TAccessible;

/// What changed, as a report through the notifier tells it.
enum class TAccEventKind : uint8_t {
    NameChanged,        ///< Object's name changed
    DescriptionChanged, ///< Object's description changed
    StateChanged,       ///< Object's State changed to On
    ChildAdded,         ///< Child joined Object at position Index
    ChildRemoved,       ///< Child left Object from position Index; it is defunct from now on
    SelectionChanged,   ///< Object's selected child changed
    ValueChanged,       ///< Object's value changed
    TextChanged,        ///< Object's text contents changed
    FocusChanged,       ///< Object took the keyboard focus (after Child, the old one, lost it)
    WindowActivated,    ///< Object, a window, got the keyboard focus
    WindowDeactivated,  ///< Object, a window, lost the keyboard focus
    Destroyed,          ///< Object is being destroyed: forget it
};

/// One report through the notifier.
struct NIMB_API TAccEvent {
    TAccEventKind Kind = TAccEventKind::NameChanged; ///< what changed
    TAccessible* Object = nullptr;                   ///< what it changed on
    TAccState State = asEnabled;                     ///< StateChanged: the state
    bool On = false;                                 ///< StateChanged: whether it holds now
    int Index = -1;               ///< ChildAdded, ChildRemoved: the child's position
    TAccessible* Child = nullptr; ///< ChildAdded, ChildRemoved, FocusChanged: the child
};

// ---------------------------------------------------------------------------------------------
// 2. TAccessible
// ---------------------------------------------------------------------------------------------

/// The description of one thing a screen reader can ask about: a control, or a part a control
/// draws itself. Its owner (the control, or the description of the control that draws the
/// part) makes it on request and keeps it until the thing goes; its destructor reports
/// Destroyed. Positions count from 0.
class NIMB_API TAccessible {
  public:
    TAccessible() = default;
    TAccessible(const TAccessible&) = delete;
    TAccessible& operator=(const TAccessible&) = delete;
    /// Reports Destroyed to the listener, if one listens.
    virtual ~TAccessible();

    /// What the thing is.
    virtual TAccRole Role() const = 0;
    /// What it is called (a caption, a label's text); empty for nothing.
    virtual std::string Name() const { return {}; }
    /// What a listener hears it called when Name is empty: a word for what it is ("Tabs" for
    /// a tab strip), or empty where its role says enough.
    virtual std::string DefaultName() const { return {}; }
    /// The name a bridge gives the platform: Name, or DefaultName when Name is empty.
    std::string SpokenName() const {
        std::string N = Name();
        return N.empty() ? DefaultName() : N;
    }
    /// More about it (a hint); empty for nothing.
    virtual std::string Description() const { return {}; }
    /// The states it is in now.
    virtual TAccStates States() const { return {}; }
    /// What it tells beside its states, in the names browsers give these facts: a tab's place
    /// among its strip's tabs ("posinset", counted from 1, and "setsize"), and "pinned",
    /// "modified" ("true") and "group" (the group's name) for a tab in those states. Empty for
    /// a thing with nothing more to tell.
    virtual TAccAttributes Attributes() const { return {}; }
    /// Where it stands on the screen.
    virtual TRect ScreenBounds() const { return {}; }
    /// What it belongs to: the application for a window; none for the application.
    virtual TAccessible* Parent() const = 0;
    /// How many children it has.
    virtual int ChildCount() const { return 0; }
    /// Child Index, made on request; none when Index names no child.
    virtual TAccessible* Child(int Index) {
        (void)Index;
        return nullptr;
    }
    /// Its position among its parent's children; -1 without a parent.
    virtual int IndexInParent() const;
    /// How many actions it offers.
    virtual int ActionCount() const { return 0; }
    /// The name of action Index ("click", "toggle", ...); empty when it names none.
    virtual std::string ActionName(int Index) const;
    /// Does action Index; false when it names none. A bridge that serves a client's request
    /// calls this outside of the request, on a later turn of the loop.
    virtual bool DoAction(int Index);
    /// For a list of choices: the position of its one selected child, -1 for none.
    virtual int SelectedChild() const { return -1; }
    /// For a list of choices: selects child Index; false when it cannot.
    virtual bool SelectChild(int Index);
    /// Its text contents (an edit's text); empty for a thing without.
    virtual std::string Text() const { return {}; }
    /// Its number and range, for a thing that shows one; false for a thing without.
    virtual bool Value(TAccValue& Value) const;
    /// Sets its number; false when it takes none.
    virtual bool SetValue(double Value);
    /// The control it belongs to (the one that draws it, for a part); none for the
    /// application.
    virtual TControl* Control() const { return nullptr; }
    /// What has the focus when this thing's control has it: the thing itself, or a part (a
    /// strip's selected tab).
    virtual TAccessible* FocusTarget() { return this; }

    /// A slot for the bridge that serves this thing to a platform: its own object for it. The
    /// framework never reads it.
    void* Peer() const { return FPeer; }
    /// Stores the bridge's object for this thing.
    void SetPeer(void* Value) { FPeer = Value; }

  private:
    void* FPeer = nullptr;
};

/// The description of a part whose one action is "click" (a tab, a button or a list item a
/// control draws itself): action 0 does what a click on the part does, and there is no other.
class NIMB_API TClickAccessible : public TAccessible {
  public:
    int ActionCount() const override { return 1; }
    std::string ActionName(int Index) const override;
    bool DoAction(int Index) override { return Index == 0 && Click(); }

  protected:
    /// Does what a click on the part does; false when the part cannot be clicked now.
    virtual bool Click() = 0;
};

/// The description of the whole program: its shown windows (forms, open menus, hints).
NIMB_API TAccessible* ApplicationAccessible();

/// The description of a control as the framework gives it: its child controls as children,
/// the usual states, and as name the caption of a label whose FocusControl it is. A control's
/// own description derives from it.
class NIMB_API TControlAccessible : public TAccessible {
  public:
    /// Describes Control as a thing of role ARole.
    TControlAccessible(TControl* AControl, TAccRole ARole);
    TAccRole Role() const override { return FRole; }
    /// The caption of the label that names the control, or empty.
    std::string Name() const override;
    /// The control's hint.
    std::string Description() const override;
    /// Enabled, visible and showing as the control is; focusable and focused for a windowed
    /// control that takes the focus.
    TAccStates States() const override;
    /// The control's rectangle on the screen.
    TRect ScreenBounds() const override;
    /// The parent control's description; the application's for a window.
    TAccessible* Parent() const override;
    /// The child controls.
    int ChildCount() const override;
    TAccessible* Child(int Index) override;
    TControl* Control() const override { return FControl; }
    /// The control is being destroyed: from now on the description answers as for a thing
    /// that has gone.
    virtual void Detach() { FControl = nullptr; }

  protected:
    TControl* FControl; ///< the control described; none once detached
    TAccRole FRole;     ///< what the control is
};

/// The caption of the label whose FocusControl is Control, or empty.
NIMB_API std::string AccLabelFor(const TControl* Control);
/// Moves the focus as screen readers see it to Object (none: off the program), reporting the
/// focused states of the old and the new holder. A control whose part takes the focus (a
/// strip's tab) reports the move with it.
NIMB_API void AccFocusTo(TAccessible* Object);
/// What has the focus as screen readers see it, or none.
NIMB_API TAccessible* AccFocused();

// ---------------------------------------------------------------------------------------------
// 3. The notifier
// ---------------------------------------------------------------------------------------------

/// Hears every report a control makes (a bridge to a platform, or a test).
class NIMB_API TAccessibleListener {
  public:
    virtual ~TAccessibleListener() = default;
    /// Something changed. The listener may ask questions of any description but must not
    /// change controls here.
    virtual void AccessibleEvent(const TAccEvent& Event) = 0;
};

/// The one listener, or none. Set by a bridge when an assistive technology is present.
extern NIMB_API TAccessibleListener* AccessibleListener;

/// Hands Event to the listener (callers test AccessibleListener first).
NIMB_API void AccReport(const TAccEvent& Event);

///@{
/// The out-of-line halves of the reports below, which test AccessibleListener first.
NIMB_API void AccReportControl(TControl* Control, TAccEventKind Kind);
NIMB_API void AccReportState(TControl* Control, TAccState State, bool On);
NIMB_API void AccReportFocus(TControl* Control);
NIMB_API void AccReportChild(TControl* Parent, TControl* Child, bool Added);
///@}

/// Control's name, description, value, text or selection changed (Kind). Nothing is reported
/// for a control nobody has asked about.
inline void AccNotify(TControl* Control, TAccEventKind Kind) {
    if (AccessibleListener)
        AccReportControl(Control, Kind);
}
/// Control's State changed to On.
inline void AccNotifyState(TControl* Control, TAccState State, bool On) {
    if (AccessibleListener)
        AccReportState(Control, State, On);
}
/// The keyboard focus moved to Control (none: off every control of the program).
inline void AccNotifyFocus(TControl* Control) {
    if (AccessibleListener)
        AccReportFocus(Control);
}
/// Child joined Parent (Added) or is about to leave it.
inline void AccNotifyChild(TControl* Parent, TControl* Child, bool Added) {
    if (AccessibleListener)
        AccReportChild(Parent, Child, Added);
}

} // namespace nimb
