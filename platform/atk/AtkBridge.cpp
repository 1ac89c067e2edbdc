// The screen-reader module (nimbtabs-atk.so): the framework's descriptions (Accessibility.h)
// as ATK objects, which the at-spi2-atk bridge serves on the accessibility bus. A program
// loads it only when an assistive technology is present.
//
// Sections:
//   1. Wrappers: one ATK object per description, made when a client first asks
//   2. The interfaces: component, action, selection, value, text, window
//   3. Reports: the notifier's events as ATK signals
//   4. The loop: GLib's main context inside the application's loop, and queued actions
//   5. The entry point
#include "AtkModule.h"

#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Forms.h>

#include <atk-bridge.h>
#include <atk/atk.h>
#include <glib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace nimb;

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Wrappers
// ---------------------------------------------------------------------------------------------

// The instance: an AtkObject and the description it stands for, none once that has gone.
struct TNimbAtk {
    // The AtkObject must stay the first member: GObject hands out pointers to it, and the casts in
    // this file between AtkObject and TNimbAtk count on both having the same address.
    AtkObject Parent;
    TAccessible* Acc;
    gchar* Name;        // the strings ATK's const answers point into, kept until the next
    gchar* Description; // question or the end
    // One slot for each action index from 0 to 3, so asking for one action's name leaves the
    // string given for another intact.
    gchar* ActionNames[4];
};
struct TNimbAtkClass {
    AtkObjectClass Parent;
};

// Works for the interface pointers (AtkAction, AtkText and so on) as well, since a GObject
// interface pointer is the instance itself. The answer is none once the description has gone, so
// callers test it before use.
TAccessible* AccOf(gpointer Object) {
    return reinterpret_cast<TNimbAtk*>(Object)->Acc;
}

// The interfaces a wrapper type implements beside AtkComponent.
enum : unsigned { ifAction = 1, ifSelection = 2, ifValue = 4, ifText = 8, ifWindow = 16 };

AtkObject* WrapperFor(TAccessible* A);

// A role added to TAccRole needs a case here, or clients hear of it as unknown.
AtkRole RoleOf(TAccRole Role) {
    switch (Role) {
    case TAccRole::Application:
        return ATK_ROLE_APPLICATION;
    case TAccRole::Frame:
        return ATK_ROLE_FRAME;
    case TAccRole::Panel:
        return ATK_ROLE_PANEL;
    case TAccRole::Label:
        return ATK_ROLE_LABEL;
    case TAccRole::CheckBox:
        return ATK_ROLE_CHECK_BOX;
    case TAccRole::Text:
        return ATK_ROLE_ENTRY; // a one-line edit
    case TAccRole::SpinButton:
        return ATK_ROLE_SPIN_BUTTON;
    case TAccRole::ComboBox:
        return ATK_ROLE_COMBO_BOX;
    case TAccRole::List:
        return ATK_ROLE_LIST;
    case TAccRole::ListItem:
        return ATK_ROLE_LIST_ITEM;
    case TAccRole::PageTabList:
        return ATK_ROLE_PAGE_TAB_LIST;
    case TAccRole::PageTab:
        return ATK_ROLE_PAGE_TAB;
    case TAccRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case TAccRole::PopupMenu:
        return ATK_ROLE_POPUP_MENU;
    case TAccRole::MenuItem:
        return ATK_ROLE_MENU_ITEM;
    case TAccRole::Separator:
        return ATK_ROLE_SEPARATOR;
    case TAccRole::ToolTip:
        return ATK_ROLE_TOOL_TIP;
    case TAccRole::Filler:
        return ATK_ROLE_FILLER;
    case TAccRole::Unknown:
        break;
    }
    return ATK_ROLE_UNKNOWN;
}

// asEnabled gives only ATK_STATE_ENABLED. ATK has a separate sensitive state, which RefStateSet
// and the listener add beside it.
AtkStateType StateOf(TAccState State) {
    switch (State) {
    case asEnabled:
        return ATK_STATE_ENABLED;
    case asVisible:
        return ATK_STATE_VISIBLE;
    case asShowing:
        return ATK_STATE_SHOWING;
    case asFocusable:
        return ATK_STATE_FOCUSABLE;
    case asFocused:
        return ATK_STATE_FOCUSED;
    case asSelectable:
        return ATK_STATE_SELECTABLE;
    case asSelected:
        return ATK_STATE_SELECTED;
    case asCheckable:
        return ATK_STATE_CHECKABLE;
    case asChecked:
        return ATK_STATE_CHECKED;
    case asEditable:
        return ATK_STATE_EDITABLE;
    case asSingleLine:
        return ATK_STATE_SINGLE_LINE;
    case asActive:
        return ATK_STATE_ACTIVE;
    case asExpandable:
        return ATK_STATE_EXPANDABLE;
    case asExpanded:
        return ATK_STATE_EXPANDED;
    case asDefunct:
        return ATK_STATE_DEFUNCT;
    case asBusy:
        return ATK_STATE_BUSY;
    case asVertical:
        return ATK_STATE_VERTICAL;
    }
    return ATK_STATE_INVALID;
}

// Replaces a kept answer and hands it out.
const gchar* Keep(gchar*& Slot, const std::string& Value) {
    // The copy is needed because Value is often a temporary that dies with the calling expression.
    // Freeing the old string ends the life of the pointer handed out for the same slot before.
    g_free(Slot);
    Slot = g_strdup(Value.c_str());
    return Slot;
}

// A wrapper whose description has gone answers an empty string, not null.
const gchar* GetName(AtkObject* O) {
    TAccessible* A = AccOf(O);
    return Keep(reinterpret_cast<TNimbAtk*>(O)->Name, A ? A->SpokenName() : std::string());
}

const gchar* GetDescription(AtkObject* O) {
    TAccessible* A = AccOf(O);
    return Keep(reinterpret_cast<TNimbAtk*>(O)->Description, A ? A->Description() : std::string());
}

// The parent's wrapper is made on the way if there is none yet, and is returned without a new
// reference, as ATK expects of get_parent. At the root WrapperFor gets no description and answers
// null.
AtkObject* GetParent(AtkObject* O) {
    TAccessible* A = AccOf(O);
    return A ? WrapperFor(A->Parent()) : nullptr;
}

gint GetNChildren(AtkObject* O) {
    TAccessible* A = AccOf(O);
    return A ? A->ChildCount() : 0;
}

// Unlike GetParent, this gives the caller a reference of its own to release, which is ATK's rule
// for ref_child.
AtkObject* RefChild(AtkObject* O, gint Index) {
    TAccessible* A = AccOf(O);
    AtkObject* C = A ? WrapperFor(A->Child(Index)) : nullptr;
    return C ? ATK_OBJECT(g_object_ref(C)) : nullptr;
}

gint GetIndexInParent(AtkObject* O) {
    TAccessible* A = AccOf(O);
    return A ? A->IndexInParent() : -1;
}

// Once the description has gone, the role that WrapperFor stored in the object still answers.
AtkRole GetRole(AtkObject* O) {
    TAccessible* A = AccOf(O);
    return A ? RoleOf(A->Role()) : O->role;
}

AtkStateSet* RefStateSet(AtkObject* O) {
    AtkStateSet* Set = atk_state_set_new();
    TAccessible* A = AccOf(O);
    const TAccStates S = A ? A->States() : TAccStates{asDefunct};
    // The loop counts on the states being numbered without gaps and on asEnabled and asVertical
    // being the first and the last. A state added after asVertical would not be reported until
    // this bound moves.
    for (int I = asEnabled; I <= asVertical; ++I)
        if (S.Contains(TAccState(I)))
            atk_state_set_add_state(Set, StateOf(TAccState(I)));
    // Clients look at both enabled and sensitive to tell whether a control can be used, so the two
    // go together here as in the listener's state reports.
    if (S.Contains(asEnabled))
        atk_state_set_add_state(Set, ATK_STATE_SENSITIVE);
    return Set;
}

// The structure and both strings come from GLib's allocator because whoever receives the set
// releases it with atk_attribute_set_free. The list's head may change in the append, so callers
// must keep the returned pointer.
AtkAttributeSet* AddAttribute(AtkAttributeSet* Set, const char* Name, const char* Value) {
    auto* Attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    Attribute->name = g_strdup(Name);
    Attribute->value = g_strdup(Value);
    return g_slist_append(Set, Attribute);
}

AtkAttributeSet* GetAttributes(AtkObject* O) {
    // The description's own facts (a tab's posinset and setsize, as browsers give them) follow
    // the toolkit's name.
    AtkAttributeSet* Set = AddAttribute(nullptr, "toolkit", "NimbTabs");
    if (TAccessible* A = AccOf(O))
        for (const TAccAttribute& Attribute : A->Attributes())
            Set = AddAttribute(Set, Attribute.Name.c_str(), Attribute.Value.c_str());
    return Set;
}

GObjectClass* GBaseParentClass = nullptr;

void Finalize(GObject* Object) {
    auto* W = reinterpret_cast<TNimbAtk*>(Object);
    // A description that is still there must forget the wrapper, or its next event would reach
    // freed memory. After a Destroyed event Acc is already none and nothing is left to undo.
    if (W->Acc)
        W->Acc->SetPeer(nullptr);
    g_free(W->Name);
    g_free(W->Description);
    for (gchar* N : W->ActionNames)
        g_free(N);
    GBaseParentClass->finalize(Object);
}

void ClassInit(gpointer Class, gpointer) {
    // This must run for the base type alone. Run for a type made by TypeFor, it would store the
    // base wrapper class as the parent, and Finalize would then call itself without end. The
    // derived types inherit the slots filled here, since GObject copies the parent's class
    // structure.
    GBaseParentClass = G_OBJECT_CLASS(g_type_class_peek_parent(Class));
    G_OBJECT_CLASS(Class)->finalize = Finalize;
    auto* A = ATK_OBJECT_CLASS(Class);
    A->get_name = GetName;
    A->get_description = GetDescription;
    A->get_parent = GetParent;
    A->get_n_children = GetNChildren;
    A->ref_child = RefChild;
    A->get_index_in_parent = GetIndexInParent;
    A->get_role = GetRole;
    A->ref_state_set = RefStateSet;
    A->get_attributes = GetAttributes;
}

// GObject runs this for the derived types too, before WrapperFor sets Acc, so they are registered
// without an initialiser of their own.
void InstanceInit(GTypeInstance* Instance, gpointer) {
    auto* W = reinterpret_cast<TNimbAtk*>(Instance);
    W->Acc = nullptr;
    W->Name = W->Description = nullptr;
    for (gchar*& N : W->ActionNames)
        N = nullptr;
}

// ---------------------------------------------------------------------------------------------
// 2. The interfaces
// ---------------------------------------------------------------------------------------------

// The window a description stands in: its top-level ancestor's screen rectangle.
TRect WindowBounds(TAccessible* A) {
    // The climb stops below the application, whose own rectangle is no window. A description
    // directly under it, or one without a parent, counts as its own window.
    TAccessible* Top = A;
    while (Top && Top->Parent() && Top->Parent()->Role() != TAccRole::Application)
        Top = Top->Parent();
    return Top ? Top->ScreenBounds() : TRect{};
}

void GetExtents(AtkComponent* C, gint* X, gint* Y, gint* W, gint* H, AtkCoordType Coords) {
    TAccessible* A = AccOf(C);
    TRect R = A ? A->ScreenBounds() : TRect{};
    // ATK asks for positions relative to the screen, the window or the parent. A thing at 150,90
    // to 250,120 in a window whose corner is at 100,50 answers 50,40 for the window, and stays 100
    // wide and 30 high because both edges move by the same amount.
    if (A && Coords != ATK_XY_SCREEN) {
        const TRect Origin = Coords == ATK_XY_WINDOW ? WindowBounds(A)
                             : A->Parent()           ? A->Parent()->ScreenBounds()
                                                     : TRect{};
        R = {R.Left - Origin.Left, R.Top - Origin.Top, R.Right - Origin.Left,
             R.Bottom - Origin.Top};
    }
    // A client may want only some of the four numbers and pass null for the others.
    if (X)
        *X = R.Left;
    if (Y)
        *Y = R.Top;
    if (W)
        *W = R.Width();
    if (H)
        *H = R.Height();
}

void ComponentInit(gpointer Iface, gpointer) {
    static_cast<AtkComponentIface*>(Iface)->get_extents = GetExtents;
}

// Requests from clients wait for the next turn of the loop, so that the client has its reply
// before anything changes (section 4).
struct TPending {
    // The kind decides which field counts: Action reads Index as an action's number, Select reads
    // it as a child's number, and Value reads only Number.
    enum TKind { Action, Select, Value } Kind;
    AtkObject* Object; // a reference held until the request runs
    int Index;
    double Number;
};
// Filled by Queue and emptied by RunPending. No lock guards it, so both must stay on the thread
// that runs the loop.
std::vector<TPending> GPending;

void Queue(gpointer Object, TPending::TKind Kind, int Index, double Number = 0) {
    // The reference keeps the wrapper valid even if the client lets go of it before its turn
    // comes. RunPending releases it.
    GPending.push_back({Kind, ATK_OBJECT(g_object_ref(Object)), Index, Number});
}

// TRUE means that the request was accepted, not that the action has been done; a failure during
// the action is shown by the application and does not reach the client.
gboolean DoAction(AtkAction* O, gint Index) {
    TAccessible* A = AccOf(O);
    if (!A || Index < 0 || Index >= A->ActionCount())
        return FALSE;
    Queue(O, TPending::Action, Index);
    return TRUE;
}

gint GetNActions(AtkAction* O) {
    TAccessible* A = AccOf(O);
    return A ? A->ActionCount() : 0;
}

const gchar* GetActionName(AtkAction* O, gint Index) {
    TAccessible* A = AccOf(O);
    auto* W = reinterpret_cast<TNimbAtk*>(O);
    // The bound is the length of ActionNames, because the index also picks the slot that keeps the
    // string.
    if (!A || Index < 0 || Index >= 4)
        return nullptr;
    return Keep(W->ActionNames[Index], A->ActionName(Index));
}

const gchar* GetActionDescription(AtkAction*, gint) {
    return "";
}

void ActionInit(gpointer Iface, gpointer) {
    auto* I = static_cast<AtkActionIface*>(Iface);
    I->do_action = DoAction;
    I->get_n_actions = GetNActions;
    I->get_name = GetActionName;
    // Both questions share one function and one slot, so asking for the localized name replaces
    // the string given for the plain one.
    I->get_localized_name = GetActionName;
    I->get_description = GetActionDescription;
}

gboolean AddSelection(AtkSelection* O, gint Index) {
    TAccessible* A = AccOf(O);
    if (!A || Index < 0 || Index >= A->ChildCount())
        return FALSE;
    Queue(O, TPending::Select, Index);
    return TRUE;
}

gboolean ClearSelection(AtkSelection*) {
    return FALSE; // a tab strip and a drop-down always keep their choice
}

// Index counts among the selected children, not among all of them, and there is at most one. With
// the third child selected, SelectedChild() is 2: index 0 answers child 2 and index 1 answers
// null.
AtkObject* RefSelection(AtkSelection* O, gint Index) {
    TAccessible* A = AccOf(O);
    if (!A || Index != 0 || A->SelectedChild() < 0)
        return nullptr;
    AtkObject* C = WrapperFor(A->Child(A->SelectedChild()));
    return C ? ATK_OBJECT(g_object_ref(C)) : nullptr;
}

gint GetSelectionCount(AtkSelection* O) {
    TAccessible* A = AccOf(O);
    return A && A->SelectedChild() >= 0 ? 1 : 0;
}

gboolean IsChildSelected(AtkSelection* O, gint Index) {
    TAccessible* A = AccOf(O);
    // Index is a child's number here. Without the test for negatives, a client asking about -1
    // could match a SelectedChild() that means no selection.
    return A && Index >= 0 && A->SelectedChild() == Index;
}

gboolean RemoveSelection(AtkSelection*, gint) {
    return FALSE;
}

gboolean SelectAll(AtkSelection*) {
    return FALSE;
}

void SelectionInit(gpointer Iface, gpointer) {
    auto* I = static_cast<AtkSelectionIface*>(Iface);
    I->add_selection = AddSelection;
    I->clear_selection = ClearSelection;
    I->ref_selection = RefSelection;
    I->get_selection_count = GetSelectionCount;
    I->is_child_selected = IsChildSelected;
    I->remove_selection = RemoveSelection;
    I->select_all_selection = SelectAll;
}

// Without a description, or when the description has no value, the answer is a TAccValue as its
// constructor leaves it.
TAccValue ValueOf(gpointer O) {
    TAccValue V;
    if (TAccessible* A = AccOf(O))
        A->Value(V);
    return V;
}

void SetDouble(GValue* To, double Value) {
    // The caller's GValue may hold anything, and g_value_init accepts only one filled with zeros.
    memset(To, 0, sizeof(GValue));
    g_value_init(To, G_TYPE_DOUBLE);
    g_value_set_double(To, Value);
}

void GetCurrentValue(AtkValue* O, GValue* V) {
    SetDouble(V, ValueOf(O).Current);
}
void GetMaximumValue(AtkValue* O, GValue* V) {
    SetDouble(V, ValueOf(O).Maximum);
}
void GetMinimumValue(AtkValue* O, GValue* V) {
    SetDouble(V, ValueOf(O).Minimum);
}
void GetMinimumIncrement(AtkValue* O, GValue* V) {
    SetDouble(V, ValueOf(O).Step);
}
gboolean SetCurrentValue(AtkValue* O, const GValue* V) {
    // Only a double is taken; a GValue holding an integer is refused, not converted. The number is
    // read at once, as the GValue belongs to the caller and may be gone when the request runs.
    if (!AccOf(O) || !G_VALUE_HOLDS_DOUBLE(V))
        return FALSE;
    Queue(O, TPending::Value, 0, g_value_get_double(V));
    return TRUE;
}
void GetValueAndText(AtkValue* O, gdouble* Value, gchar** Text) {
    if (Value)
        *Value = ValueOf(O).Current;
    // Null tells the client that there is no wording for the value, only the number.
    if (Text)
        *Text = nullptr;
}
// The range is new on each call and belongs to the caller.
AtkRange* GetRange(AtkValue* O) {
    const TAccValue V = ValueOf(O);
    return atk_range_new(V.Minimum, V.Maximum, nullptr);
}
gdouble GetIncrement(AtkValue* O) {
    return ValueOf(O).Step;
}
// The newer counterpart of SetCurrentValue. It has no way to report a refusal, so a request for a
// description that has gone is dropped.
void SetValue(AtkValue* O, gdouble Value) {
    if (AccOf(O))
        Queue(O, TPending::Value, 0, Value);
}

void ValueInit(gpointer Iface, gpointer) {
    auto* I = static_cast<AtkValueIface*>(Iface);
    I->get_current_value = GetCurrentValue;
    I->get_maximum_value = GetMaximumValue;
    I->get_minimum_value = GetMinimumValue;
    I->get_minimum_increment = GetMinimumIncrement;
    I->set_current_value = SetCurrentValue;
    I->get_value_and_text = GetValueAndText;
    I->get_range = GetRange;
    I->get_increment = GetIncrement;
    I->set_value = SetValue;
}

std::string TextOf(gpointer O) {
    TAccessible* A = AccOf(O);
    return A ? A->Text() : std::string();
}

gchar* GetText(AtkText* O, gint Start, gint End) {
    const std::string T = TextOf(O);
    const glong Length = g_utf8_strlen(T.c_str(), -1);
    // Offsets count characters, not bytes, and a negative End means the end of the text. End is
    // settled first because Start is then held to it. With five characters, 2 to -1 gives the last
    // three, while 8 to -1 becomes 5 to 5 and gives an empty string.
    if (End < 0 || End > Length)
        End = gint(Length);
    if (Start < 0)
        Start = 0;
    if (Start > End)
        Start = End;
    // g_utf8_substring does not check its offsets against the text, so they must be in range by
    // now. The caller frees the result.
    return g_utf8_substring(T.c_str(), Start, End);
}

gint GetCharacterCount(AtkText* O) {
    return gint(g_utf8_strlen(TextOf(O).c_str(), -1));
}

gint GetCaretOffset(AtkText* O) {
    return GetCharacterCount(O); // the edits keep their caret at the end
}

gunichar GetCharacterAtOffset(AtkText* O, gint Offset) {
    const std::string T = TextOf(O);
    // The check has to come first, since g_utf8_offset_to_pointer walks on without looking for the
    // end of the string.
    if (Offset < 0 || Offset >= g_utf8_strlen(T.c_str(), -1))
        return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(T.c_str(), Offset));
}

void TextInit(gpointer Iface, gpointer) {
    auto* I = static_cast<AtkTextIface*>(Iface);
    I->get_text = GetText;
    I->get_character_count = GetCharacterCount;
    I->get_caret_offset = GetCaretOffset;
    I->get_character_at_offset = GetCharacterAtOffset;
}

void WindowInit(gpointer, gpointer) {
    // AtkWindow brings its signals (activate, deactivate) and asks for no methods.
}

GType BaseType() {
    // GObject allows a type name to be registered only once per process, so the type is kept after
    // the first call.
    static GType Type = 0;
    if (!Type) {
        Type =
            g_type_register_static_simple(ATK_TYPE_OBJECT, "NimbAtkObject", sizeof(TNimbAtkClass),
                                          ClassInit, sizeof(TNimbAtk), InstanceInit, GTypeFlags(0));
        const GInterfaceInfo Component{ComponentInit, nullptr, nullptr};
        // Set on the base type, the component interface is inherited by each type that TypeFor
        // derives.
        g_type_add_interface_static(Type, ATK_TYPE_COMPONENT, &Component);
    }
    return Type;
}

// A wrapper type per set of interfaces, so that the bus never claims more than a description
// answers.
GType TypeFor(unsigned Interfaces) {
    // Five interface bits give 32 combinations, each with a slot for its type. A sixth interface
    // needs 64 slots and a mask of 63.
    static GType Types[32] = {};
    GType& Type = Types[Interfaces & 31];
    if (Type)
        return Type;
    if (!Interfaces)
        return Type = BaseType();
    // The bits make the name unique: an action and a text interface together are 1 + 8, so the
    // type is NimbAtkObject9.
    const std::string Name = "NimbAtkObject" + std::to_string(Interfaces);
    // No class or instance initialiser is given: the base type's serve here too, and ClassInit
    // must not run a second time.
    Type = g_type_register_static_simple(BaseType(), Name.c_str(), sizeof(TNimbAtkClass), nullptr,
                                         sizeof(TNimbAtk), nullptr, GTypeFlags(0));
    const struct {
        unsigned Bit;
        GType Iface;
        GInterfaceInitFunc Init;
    } All[] = {{ifAction, ATK_TYPE_ACTION, ActionInit},
               {ifSelection, ATK_TYPE_SELECTION, SelectionInit},
               {ifValue, ATK_TYPE_VALUE, ValueInit},
               {ifText, ATK_TYPE_TEXT, TextInit},
               {ifWindow, ATK_TYPE_WINDOW, WindowInit}};
    // The interfaces must be in place before the first object of the type is made, because GObject
    // settles a type's interfaces when its class is set up.
    for (const auto& I : All)
        if (Interfaces & I.Bit) {
            const GInterfaceInfo Info{I.Init, nullptr, nullptr};
            g_type_add_interface_static(Type, I.Iface, &Info);
        }
    return Type;
}

// The wrapper of A, made now if no client has asked about A before; a borrowed reference
// (the description's link holds one until the description goes).
AtkObject* WrapperFor(TAccessible* A) {
    if (!A)
        return nullptr;
    // A description has one wrapper for as long as it lives, so clients that compare objects see
    // the same one on each question.
    if (A->Peer())
        return ATK_OBJECT(A->Peer());
    // The interfaces are read off the description as it is now, and a GObject cannot change its
    // type later. What a description can do should therefore be settled before a client or an
    // event first asks for its wrapper.
    unsigned Interfaces = 0;
    TAccValue V;
    if (A->ActionCount() > 0)
        Interfaces |= ifAction;
    if (A->Role() == TAccRole::PageTabList || A->Role() == TAccRole::ComboBox)
        Interfaces |= ifSelection;
    if (A->Value(V))
        Interfaces |= ifValue;
    if (A->Role() == TAccRole::Text)
        Interfaces |= ifText;
    if (A->Role() == TAccRole::Frame)
        Interfaces |= ifWindow;
    // The reference that g_object_new returns becomes the description's own; the Destroyed event
    // gives it back.
    auto* W = static_cast<TNimbAtk*>(g_object_new(TypeFor(Interfaces), nullptr));
    W->Acc = A;
    ATK_OBJECT(W)->role = RoleOf(A->Role());
    ATK_OBJECT(W)->layer = A->Role() == TAccRole::Frame ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
    A->SetPeer(W);
    return ATK_OBJECT(W);
}

// ---------------------------------------------------------------------------------------------
// 3. Reports
// ---------------------------------------------------------------------------------------------

class TAtkListener : public TAccessibleListener {
  public:
    // The module's static objects go before the application object, which lives until the
    // program's own static objects are destroyed: the controls it frees then must not report
    // to a listener that is gone.
    ~TAtkListener() override {
        // The pointer is cleared only while it still names this listener, so another one installed
        // since is left alone.
        if (AccessibleListener == this)
            AccessibleListener = nullptr;
    }
    void AccessibleEvent(const TAccEvent& E) override {
        auto* W = static_cast<AtkObject*>(E.Object->Peer());
        // This first switch takes the events that need care when there is no wrapper; the second
        // one handles the rest and can rely on W.
        switch (E.Kind) {
        case TAccEventKind::Destroyed:
            // The client's references keep the wrapper; it answers as defunct from now on.
            if (W) {
                // Acc is cleared before the signal goes out, so a client that asks for the states
                // while handling it already gets defunct. The release comes last because it may
                // free the wrapper.
                reinterpret_cast<TNimbAtk*>(W)->Acc = nullptr;
                E.Object->SetPeer(nullptr);
                atk_object_notify_state_change(W, ATK_STATE_DEFUNCT, TRUE);
                g_object_unref(W);
            }
            return;
        case TAccEventKind::StateChanged:
            // The focus is announced even for a thing no client has seen yet.
            if (!W && E.State == asFocused && E.On)
                W = WrapperFor(E.Object);
            if (W) {
                atk_object_notify_state_change(W, StateOf(E.State), E.On);
                // Keeps the reports in step with RefStateSet, which gives both states for
                // asEnabled.
                if (E.State == asEnabled)
                    atk_object_notify_state_change(W, ATK_STATE_SENSITIVE, E.On);
            }
            return;
        default:
            break;
        }
        if (!W)
            return; // no client has seen it
        switch (E.Kind) {
        case TAccEventKind::NameChanged:
            g_object_notify(G_OBJECT(W), "accessible-name");
            break;
        case TAccEventKind::DescriptionChanged:
            g_object_notify(G_OBJECT(W), "accessible-description");
            break;
        case TAccEventKind::ChildAdded:
            // The signal has to carry the child, so its wrapper is made here even though no client
            // has asked about it.
            if (AtkObject* C = WrapperFor(E.Child))
                g_signal_emit_by_name(W, "children-changed::add", E.Index, C);
            break;
        case TAccEventKind::ChildRemoved:
            // A child no client has seen needs no word: nobody holds it.
            if (E.Child && E.Child->Peer())
                g_signal_emit_by_name(W, "children-changed::remove", E.Index,
                                      static_cast<AtkObject*>(E.Child->Peer()));
            break;
        case TAccEventKind::SelectionChanged:
            // The signal belongs to the AtkSelection interface, and GLib warns when it is emitted
            // on an object without it. The window signals below are guarded for the same reason.
            if (ATK_IS_SELECTION(W))
                g_signal_emit_by_name(W, "selection-changed");
            break;
        case TAccEventKind::ValueChanged:
            g_object_notify(G_OBJECT(W), "accessible-value");
            break;
        case TAccEventKind::TextChanged:
            // This is a signal of AtkObject itself and says only that the content changed, so it
            // needs neither the text interface nor the place of the change.
            g_signal_emit_by_name(W, "visible-data-changed");
            break;
        case TAccEventKind::WindowActivated:
            if (ATK_IS_WINDOW(W))
                g_signal_emit_by_name(W, "activate");
            break;
        case TAccEventKind::WindowDeactivated:
            if (ATK_IS_WINDOW(W))
                g_signal_emit_by_name(W, "deactivate");
            break;
        default:
            break;
        }
    }
};

TAtkListener GListener;

// ---------------------------------------------------------------------------------------------
// 4. The loop
// ---------------------------------------------------------------------------------------------

// Runs the requests clients made during the last turn.
void RunPending() {
    // A request may run code that queues more. Swapping the list out first keeps the inner loop's
    // iterators valid, and the outer loop then picks up what was added.
    while (!GPending.empty()) {
        std::vector<TPending> Now;
        Now.swap(GPending);
        for (const TPending& P : Now) {
            // Asked again at this point because an earlier request, such as one that closes a tab,
            // may have removed the description in the meantime. The request is then skipped, but
            // its reference is still released below.
            if (TAccessible* A = AccOf(P.Object)) {
                // An exception caught here leaves the remaining requests to run and this one's
                // reference to be released.
                try {
                    switch (P.Kind) {
                    case TPending::Action:
                        A->DoAction(P.Index);
                        break;
                    case TPending::Select:
                        A->SelectChild(P.Index);
                        break;
                    case TPending::Value:
                        A->SetValue(P.Number);
                        break;
                    }
                } catch (const std::exception& E) {
                    if (Application)
                        Application->ShowException(E);
                }
            }
            g_object_unref(P.Object);
        }
    }
}

// GLib's main context, run step by step by the application's loop: its descriptors join the
// screen's in the loop's sleep, so nothing polls on a timer.
class TGlibSource : public TLoopSource {
  public:
    void Prepare(std::vector<TWaitDescriptor>& Fds, int& TimeoutMs) override {
        // GLib writes straight into the loop's descriptors, so beyond the equal size checked here
        // the fields must also lie in the same order as in GPollFD.
        static_assert(sizeof(TWaitDescriptor) == sizeof(GPollFD));
        GMainContext* Context = g_main_context_default();
        g_main_context_prepare(Context, &FPriority);
        // Marks where GLib's descriptors begin, after those already in the list; Dispatch finds
        // them again by it.
        FOffset = Fds.size();
        gint Timeout = -1;
        // The query answers how many descriptors GLib needs, which may be more than there is room
        // for. With room for 4 and a need of 6, the loop asks once more with 6; with a need of 2,
        // the list is cut back to two entries. Starting from the last count mostly saves the
        // second query.
        gint N = std::max(FLastCount, 4);
        for (;;) {
            Fds.resize(FOffset + size_t(N));
            const gint Need = g_main_context_query(
                Context, FPriority, &Timeout, reinterpret_cast<GPollFD*>(Fds.data() + FOffset), N);
            if (Need <= N) {
                Fds.resize(FOffset + size_t(Need));
                FLastCount = Need;
                break;
            }
            N = Need;
        }
        // Requests still waiting must not sit through the loop's sleep.
        if (!GPending.empty())
            Timeout = 0;
        // A negative number means no limit on either side, so GLib can only shorten the wait: 50
        // against -1 gives 50, 50 against 20 leaves 20, and -1 changes nothing.
        if (Timeout >= 0 && (TimeoutMs < 0 || Timeout < TimeoutMs))
            TimeoutMs = Timeout;
    }

    void Dispatch(std::vector<TWaitDescriptor>& Fds) override {
        GMainContext* Context = g_main_context_default();
        // Fds must be the list from the latest Prepare, with the results of the wait filled in.
        // Everything from FOffset to its end is taken for GLib's, so nothing may be appended after
        // Prepare.
        if (g_main_context_check(Context, FPriority,
                                 reinterpret_cast<GPollFD*>(Fds.data() + FOffset),
                                 gint(Fds.size() - FOffset)))
            g_main_context_dispatch(Context);
        // Called whether or not GLib had anything ready, and after its dispatch, in which clients'
        // calls arrive and are queued.
        RunPending();
    }

  private:
    // Set by Prepare and needed by the Dispatch that follows, so the two must be called in pairs.
    gint FPriority = 0;
    size_t FOffset = 0;
    gint FLastCount = 0;
};

TGlibSource GLoopSource;

AtkObject* GetRoot() {
    return WrapperFor(ApplicationAccessible());
}

const gchar* GetToolkitName() {
    return "NimbTabs";
}

const gchar* GetToolkitVersion() {
    return NIMB_VERSION;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 5. The entry point
// ---------------------------------------------------------------------------------------------

extern "C" __attribute__((visibility("default"))) int nimb_atk_start() {
    // Set only after a complete start, so a call that failed can be repeated, while a call after
    // success changes nothing and answers 1.
    static bool Started = false;
    if (Started)
        return 1;
    if (!Application)
        return 0;
    // The toolkit's answers: the application's root object and its name.
    auto* Util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    // These go in before the bridge starts, since it asks for the root object and the toolkit's
    // name. The class reference taken above is never given back, which keeps the class and these
    // answers in place.
    Util->get_root = GetRoot;
    Util->get_toolkit_name = GetToolkitName;
    Util->get_toolkit_version = GetToolkitVersion;
    // The program's thread owns GLib's main context from here on.
    g_main_context_acquire(g_main_context_default());
    // Installed before the bridge starts, and withdrawn again if the start fails, so that controls
    // do not report to a bridge that is not there.
    AccessibleListener = &GListener;
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) {
        AccessibleListener = nullptr;
        return 0;
    }
    // Joined to the loop only once the bridge is running; from then on each turn serves its
    // clients.
    Application->SetLoopSource(&GLoopSource);
    Started = true;
    return 1;
}
