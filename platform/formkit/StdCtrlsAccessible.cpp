// What the standard controls tell screen readers: each control's description, made by its own
// CreateAccessible, and a label's naming of the control it stands for.
#include <nimbtabs/platform/StdCtrls.h>

#include <nimbtabs/platform/Accessibility.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace nimb {

namespace {

// Each class here answers a screen reader's questions about one kind of control by reading the
// control at the moment of the call, so no copied state can go stale. Requests that change
// something go through the control's own setters and are refused while it is disabled or the
// pointer to it is null. The combo box alone also has children: it makes an object for each choice
// on demand, and these objects call back into it for their text, state, place and selection. The
// CreateAccessible functions at the end pair each control with its class.
class TLabelAccessible : public TControlAccessible {
  public:
    explicit TLabelAccessible(TLabel* L) : TControlAccessible(L, TAccRole::Label) {}
    std::string Name() const override {
        return FControl ? static_cast<TLabel*>(FControl)->Caption() : std::string();
    }
};

class TPanelAccessible : public TControlAccessible {
  public:
    explicit TPanelAccessible(TPanel* P) : TControlAccessible(P, TAccRole::Panel) {}
    std::string Name() const override {
        if (!FControl)
            return {};
        // The caption is the panel's name when there is one; a panel without text falls back to
        // the name the base class finds.
        const std::string& C = static_cast<TPanel*>(FControl)->Caption();
        return C.empty() ? TControlAccessible::Name() : C;
    }
};

class TCheckBoxAccessible : public TControlAccessible {
  public:
    explicit TCheckBoxAccessible(TCheckBox* C) : TControlAccessible(C, TAccRole::CheckBox) {}
    TCheckBox* Box() const { return static_cast<TCheckBox*>(FControl); }
    std::string Name() const override { return Box() ? Box()->Caption() : std::string(); }
    TAccStates States() const override {
        TAccStates S = TControlAccessible::States();
        // Being checkable belongs to the kind of control, so it is reported even without a box;
        // only the checked state has to read the control.
        S.Include(asCheckable);
        if (Box() && Box()->Checked())
            S.Include(asChecked);
        return S;
    }
    int ActionCount() const override { return 1; }
    std::string ActionName(int Index) const override {
        return Index == 0 ? "toggle" : std::string();
    }
    bool DoAction(int Index) override {
        if (Index != 0 || !Box() || !Box()->Enabled())
            return false;
        // This is the same SetChecked call that releasing Space makes, so both ways of toggling
        // have the same effects.
        Box()->SetChecked(!Box()->Checked());
        return true;
    }
};

class TEditAccessible : public TControlAccessible {
  public:
    explicit TEditAccessible(TEdit* E) : TControlAccessible(E, TAccRole::Text) {}
    TEdit* Edit() const { return static_cast<TEdit*>(FControl); }
    TAccStates States() const override {
        TAccStates S = TControlAccessible::States();
        S.Include(asSingleLine);
        // A read-only edit still reports its text and a single line, but not that it can be
        // edited.
        if (Edit() && !Edit()->ReadOnly())
            S.Include(asEditable);
        return S;
    }
    // What the edit shows, also while a number is being typed into an up-down's edit.
    std::string Text() const override { return Edit() ? Edit()->ShownText() : std::string(); }
};

} // namespace

class TUpDownAccessible : public TControlAccessible {
  public:
    explicit TUpDownAccessible(TUpDown* U) : TControlAccessible(U, TAccRole::SpinButton) {}
    TUpDown* UpDown() const { return static_cast<TUpDown*>(FControl); }
    // An up-down usually stands beside the edit a label names.
    std::string Name() const override {
        // The up-down's own name wins. Only when that is empty is the label of the associated edit
        // borrowed, so the pair is announced under one caption.
        std::string N = TControlAccessible::Name();
        if (N.empty() && UpDown() && UpDown()->Associate())
            N = AccLabelFor(UpDown()->Associate());
        return N;
    }
    bool Value(TAccValue& V) const override {
        if (!UpDown())
            return false;
        V.Current = UpDown()->Position();
        // Min and Max may be set in either order. With Min 10 and Max 0 this reports a range from
        // 0 to 10, so the minimum never exceeds the maximum.
        V.Minimum = std::min(UpDown()->Min(), UpDown()->Max());
        V.Maximum = std::max(UpDown()->Min(), UpDown()->Max());
        // One matches the amount DoAction moves for a single increment or decrement.
        V.Step = 1;
        return true;
    }
    bool SetValue(double Value) override {
        if (!UpDown() || !UpDown()->Enabled())
            return false;
        // The conversion drops the fraction toward zero: 7.9 becomes 7 and -2.5 becomes -2.
        UpDown()->SetPosition(int(Value));
        return true;
    }
    int ActionCount() const override { return 2; }
    std::string ActionName(int Index) const override {
        // The order is fixed by DoAction, which steps up for index 0 and down for index 1; change
        // both together.
        return Index == 0 ? "increment" : Index == 1 ? "decrement" : std::string();
    }
    bool DoAction(int Index) override {
        if ((Index != 0 && Index != 1) || !UpDown() || !UpDown()->Enabled())
            return false;
        UpDown()->Step(Index == 0 ? 1 : -1);
        return true;
    }
};

// One choice of a combo box, a part the combo box's list draws.
class TComboItemAccessible : public TClickAccessible {
  public:
    TComboItemAccessible(class TComboBoxAccessible* Combo, int Index)
        : FCombo(Combo), FIndex(Index) {}
    TAccRole Role() const override { return TAccRole::ListItem; }
    // These methods are defined further down because they call into TComboBoxAccessible, which is
    // only declared at this point.
    std::string Name() const override;
    TAccStates States() const override;
    TRect ScreenBounds() const override;
    TAccessible* Parent() const override;
    int IndexInParent() const override { return FIndex; }
    TControl* Control() const override;

  private:
    bool Click() override;
    // Points back to the object whose FItems owns this one; it is not owned here, and it outlives
    // the item.
    class TComboBoxAccessible* FCombo;
    // A position, not a particular text: if the strings change, the same object describes whatever
    // now stands at this index.
    int FIndex;
};

class TComboBoxAccessible : public TControlAccessible {
  public:
    explicit TComboBoxAccessible(TComboBox* C) : TControlAccessible(C, TAccRole::ComboBox) {}
    TComboBox* Combo() const { return static_cast<TComboBox*>(FControl); }
    TAccStates States() const override {
        TAccStates S = TControlAccessible::States();
        S.Include(asExpandable);
        if (Combo() && Combo()->DroppedDown())
            S.Include(asExpanded);
        return S;
    }
    std::string Text() const override { return Combo() ? Combo()->Text() : std::string(); }
    int ChildCount() const override { return Combo() ? Combo()->Count() : 0; }
    // Makes the object for a choice the first time it is asked for and returns the same one
    // afterwards. The combo box accessible keeps ownership; callers only borrow the pointer.
    TAccessible* Child(int Index) override {
        if (Index < 0 || Index >= ChildCount())
            return nullptr;
        // The slots only grow. Growing moves the owning pointers, not the items, so pointers
        // handed out earlier stay valid. If the list shrinks from 5 choices to 3, slots 3 and 4
        // remain, but Child(4) returns null and an item already handed out reports itself defunct.
        if (FItems.size() < size_t(ChildCount()))
            FItems.resize(size_t(ChildCount()));
        auto& Slot = FItems[size_t(Index)];
        if (!Slot)
            Slot = std::make_unique<TComboItemAccessible>(this, Index);
        return Slot.get();
    }
    int SelectedChild() const override { return Combo() ? Combo()->ItemIndex() : -1; }
    bool SelectChild(int Index) override {
        // The index is checked against the current count, since a caller may hold an item whose
        // choice has since gone.
        if (!Combo() || !Combo()->Enabled() || Index < 0 || Index >= Combo()->Count())
            return false;
        Combo()->Choose(Index);
        return true;
    }
    int ActionCount() const override { return 1; }
    std::string ActionName(int Index) const override {
        return Index == 0 ? "press" : std::string();
    }
    bool DoAction(int Index) override {
        if (Index != 0 || !Combo() || !Combo()->Enabled())
            return false;
        // Pressing opens a closed list and closes an open one, without choosing anything.
        Combo()->SetDroppedDown(!Combo()->DroppedDown());
        return true;
    }
    // Destroys the item objects as well, so pointers obtained from Child must not be used after
    // this call.
    void Detach() override {
        TControlAccessible::Detach();
        FItems.clear();
    }

  private:
    std::vector<std::unique_ptr<TComboItemAccessible>> FItems;
};

std::string TComboItemAccessible::Name() const {
    TComboBox* C = FCombo->Combo();
    // Child creates items with indexes from 0 up only, so the cast cannot turn a negative index
    // into a huge one. An index past the end gives an empty name.
    return C && size_t(FIndex) < C->Items().Strings.size() ? C->Items().Strings[size_t(FIndex)]
                                                           : std::string();
}

TAccStates TComboItemAccessible::States() const {
    TComboBox* C = FCombo->Combo();
    if (!C || size_t(FIndex) >= C->Items().Strings.size())
        return {asDefunct};
    // The choices are on the screen only while their list is open; closed, they are hidden
    // as a closed menu's items are.
    TAccStates S{asEnabled, asSelectable};
    // Selection follows the combo box's ItemIndex, whether or not the list is open, and not the
    // row highlighted while moving through the open list.
    if (C->ItemIndex() == FIndex)
        S.Include(asSelected);
    if (C->DroppedDown()) {
        S.Include(asVisible);
        S.Include(asShowing);
    }
    return S;
}

TRect TComboItemAccessible::ScreenBounds() const {
    TComboBox* C = FCombo->Combo();
    if (!C)
        return {};
    if (!C->List()) {
        // No list, no place: an empty rectangle at the combo box's corner, so that no
        // coordinates (on the screen, in the window or in the combo box) come out negative.
        const TRect Box = FCombo->ScreenBounds();
        return {Box.Left, Box.Top, Box.Left, Box.Top};
    }
    const TPoint O = C->List()->ClientOrigin();
    // Rows are stacked from the top of the list, each ItemHeight tall. With the list's origin at Y
    // 100 and a height of 20, choice 3 starts at 160.
    return Bounds(O.X, O.Y + FIndex * C->ItemHeight(), C->List()->Width(), C->ItemHeight());
}

TAccessible* TComboItemAccessible::Parent() const {
    return FCombo;
}

bool TComboItemAccessible::Click() {
    // SelectChild repeats the enabled and range checks, so clicking an item whose choice is gone
    // returns false.
    return FCombo->SelectChild(FIndex);
}

TControl* TComboItemAccessible::Control() const {
    // A choice is no control of its own, so it answers with the combo box's.
    return FCombo->Control();
}

bool TLabel::LabelFor(const TControl* Control, std::string& Caption) const {
    // The null check matters: a label without a focus control would otherwise match a null
    // Control. Caption is written only on a match, so a caller can ask several labels in turn.
    if (!Control || FFocusControl != Control)
        return false;
    Caption = FCaption;
    return true;
}

// As with the functions below, the caller receives ownership of the new object, while the object
// merely points to the control.
std::unique_ptr<TAccessible> TLabel::CreateAccessible() {
    return std::make_unique<TLabelAccessible>(this);
}

std::unique_ptr<TAccessible> TPanel::CreateAccessible() {
    return std::make_unique<TPanelAccessible>(this);
}

std::unique_ptr<TAccessible> TCheckBox::CreateAccessible() {
    return std::make_unique<TCheckBoxAccessible>(this);
}

std::unique_ptr<TAccessible> TEdit::CreateAccessible() {
    return std::make_unique<TEditAccessible>(this);
}

std::unique_ptr<TAccessible> TUpDown::CreateAccessible() {
    return std::make_unique<TUpDownAccessible>(this);
}

std::unique_ptr<TAccessible> TComboBox::CreateAccessible() {
    return std::make_unique<TComboBoxAccessible>(this);
}

// The list gets only the general description with the List role; its choices are described as
// children of the combo box instead.
std::unique_ptr<TAccessible> TComboList::CreateAccessible() {
    return std::make_unique<TControlAccessible>(this, TAccRole::List);
}

} // namespace nimb
