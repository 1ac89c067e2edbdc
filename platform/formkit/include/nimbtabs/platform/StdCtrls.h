/// \file
/// The standard controls of a dialog: label, panel, check box, edit, up-down and drop-down
/// list. They are drawn with the graphics services in a plain look with the system colours,
/// and operated with the pointer and the keyboard (StdCtrlsKeys.cpp), and each describes itself
/// to screen readers (StdCtrlsAccessible.cpp). They are the form kit's (NimbTabs::formkit), which
/// a program that uses none of them does not link.
#pragma once

#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Export.h>

#include <memory>
#include <string>
#include <vector>

namespace nimb {

/// A line of text on its parent, drawn in the control's font; it grows to show its whole caption.
class NIMB_API TLabel : public TGraphicControl {
  public:
    /// Makes a 65 x 13 label with no caption, owned by AOwner.
    explicit TLabel(TComponent* AOwner);
    const char* ClassName() const override { return "TLabel"; }
    /// The text the label shows.
    const std::string& Caption() const { return FCaption; }
    /// Sets the text, growing the label where the text needs more room.
    void SetCaption(const std::string& Value);
    /// The control the label names for screen readers; none by default. Not owned: the label
    /// forgets it when it is destroyed.
    TWinControl* FocusControl() const { return FFocusControl; }
    /// Sets the control the label names.
    void SetFocusControl(TWinControl* Value);
    /// Scales the label, then grows it where its caption in the scaled font needs more room.
    void ChangeScale(int32_t M, int32_t D) override;
    /// Names FocusControl with the caption.
    bool LabelFor(const TControl* Control, std::string& Caption) const override;

  protected:
    /// Draws the caption on the parent's background.
    void Paint() override;
    /// A label named by its caption.
    std::unique_ptr<TAccessible> CreateAccessible() override;
    /// Grows the label to its caption once the form is read.
    void Loaded() override;
    /// Forgets FocusControl when it is destroyed.
    void Notification(TComponent* AComponent, TOperation Operation) override;

  private:
    void AdjustSize();
    void GrowToCaption();
    std::string FCaption;
    TWinControl* FFocusControl = nullptr; // not owned
};

/// How a panel's edge looks: none, sunk in, raised, or a blank space (drawn as none).
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TTimer;
class TUpDown;

/// A plain rectangle in clBtnFace with a one-pixel bevel and a centred caption, that holds other
/// controls.
class NIMB_API TPanel : public TCustomControl {
  public:
    /// Makes a 185 x 41 raised panel owned by AOwner.
    explicit TPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TPanel"; }
    /// The text centred on the panel.
    const std::string& Caption() const { return FCaption; }
    /// Sets the centred text.
    void SetCaption(const std::string& Value);
    /// How the panel's edge looks; bvRaised by default.
    TBevelCut BevelOuter() const { return FBevelOuter; }
    /// Sets how the panel's edge looks.
    void SetBevelOuter(TBevelCut Value);

  protected:
    /// Draws the face, the bevel and the caption.
    void Paint() override;
    /// A panel named by its caption, or else by the label that names it.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    std::string FCaption;
    TBevelCut FBevelOuter = bvRaised;
};

/// A box that the user ticks and clears, with a caption to its right.
class NIMB_API TCheckBox : public TCustomControl {
  public:
    /// Makes a 97 x 17 cleared check box owned by AOwner, in the Tab key's round.
    explicit TCheckBox(TComponent* AOwner);
    const char* ClassName() const override { return "TCheckBox"; }
    /// The text right of the box.
    const std::string& Caption() const { return FCaption; }
    /// Sets the text, widening the control where the text needs more room.
    void SetCaption(const std::string& Value);
    /// Whether the box is ticked.
    bool Checked() const { return FChecked; }
    /// A change raises OnClick, as a click does (not while the form is being read).
    void SetChecked(bool Value);

  protected:
    /// Draws the box (plain, hot or pressed), its tick and the caption.
    void Paint() override;
    /// A left press presses the box.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    /// Releasing a press over the control toggles the box.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    /// Lights the box while the pointer is over it; a cancelled mode or a lost focus lets a press
    /// go.
    void Dispatch(TMessage& Message) override;
    /// Widens the control to its caption once the form is read.
    void Loaded() override;
    /// Space presses the box and toggles it as it comes up.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    /// Space coming up toggles the box it pressed.
    void KeyUp(WORD& Key, TShiftState Shift) override;
    /// Around the caption.
    bool FocusRectangle(TRect& Rect) const override;
    /// A check box named by its caption, checked while ticked, whose action toggles it.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    static constexpr int32_t CaptionLeft = 17; // the box and the gap after it
    void AdjustSize();
    std::string FCaption;
    bool FChecked = false;
    bool FPressed = false;
    bool FHot = false; // the pointer is over the box
};

/// A one-line text box. It shows and keeps text that the program or an associated up-down sets,
/// and, unless it is read-only, text typed at its end: characters are added and Backspace takes
/// the last one away, each change raising OnChange. The edit of an up-down takes what a spin
/// box does: digits (and a minus sign first when Min is negative), at most MaxNumberLength of
/// them, shown as they are typed and handed to the up-down (its Position, then Text and
/// OnChange) whenever they read as a whole number within its range; Escape, Return and leaving
/// the edit show its last number again.
class NIMB_API TEdit : public TCustomControl {
  public:
    /// Makes a 121 x 21 empty edit in clWindow owned by AOwner, in the Tab key's round.
    explicit TEdit(TComponent* AOwner);
    const char* ClassName() const override { return "TEdit"; }
    /// The text shown.
    const std::string& Text() const { return FText; }
    /// A change raises OnChange.
    void SetText(const std::string& Value);
    /// Whether the edit is read-only: drawn on clBtnFace, it ignores typing.
    bool ReadOnly() const { return FReadOnly; }
    /// Marks the edit read-only or not.
    void SetReadOnly(bool Value);
    /// What the edit shows: the text being typed into an up-down's edit, else Text.
    const std::string& ShownText() const { return FTyping ? FTyped : FText; }
    /// The most characters an up-down's edit takes while typing (a minus sign and ten digits).
    static constexpr size_t MaxNumberLength = 11;

    /// Raised when the text changed (not while the form is being read).
    TNotifyEvent OnChange;

  protected:
    /// Draws the sunken box, the text and, while it has the focus and takes typing, a caret at
    /// the text's end.
    void Paint() override;
    /// A typed character goes at the end of the text.
    void KeyPress(char32_t& Key) override;
    /// The caret shows.
    void DoEnter() override;
    /// The caret goes; an up-down's edit shows its last number again.
    void DoExit() override;
    /// Hands the wheel to the up-down that shows its position here.
    void Dispatch(TMessage& Message) override;
    /// Up and Down step the up-down that shows its position here.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    /// Inside the sunken frame.
    bool FocusRectangle(TRect& Rect) const override;
    /// A single-line text, editable unless read-only, whose text is what it shows.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    friend class TUpDown;
    // Typing: Text (or, for an up-down's edit, what is being typed) becomes Value.
    void Type(const std::string& Value);
    // An up-down's edit stops showing what was typed and shows Text again.
    void EndTyping();
    std::string FText;
    std::string FTyped;   // what is being typed into an up-down's edit
    bool FTyping = false; // FTyped is shown instead of FText
    bool FReadOnly = false;
    TUpDown* FUpDown = nullptr; // the up-down whose associate this edit is; not owned
};

/// A pair of arrow buttons that step a number between Min and Max, shown in an associated edit.
class NIMB_API TUpDown : public TCustomControl {
  public:
    /// Makes a 16 x 24 up-down from 0 to 100 at 0, owned by AOwner.
    explicit TUpDown(TComponent* AOwner);
    /// Lets the associated edit go.
    ~TUpDown() override;
    const char* ClassName() const override { return "TUpDown"; }

    /// The control that shows the position, or none.
    TWinControl* Associate() const { return FAssociate; }
    /// The associated edit shows the position from now on.
    void SetAssociate(TWinControl* Value);
    /// The lowest position.
    int Min() const { return FMin; }
    /// Sets the lowest position; the position itself is kept until the next step.
    void SetMin(int Value) { FMin = Value; }
    /// The highest position.
    int Max() const { return FMax; }
    /// Sets the highest position; the position itself is kept until the next step.
    void SetMax(int Value) { FMax = Value; }
    /// The number the up-down holds.
    int Position() const { return FPosition; }
    /// Sets the number, clamped to the range, and shows it in the associated edit; OnChanging is
    /// not raised.
    void SetPosition(int Value);
    /// Whether stepping past one end goes on from the other.
    bool Wrap() const { return FWrap; }
    /// Turns wrapping on or off.
    void SetWrap(bool Value) { FWrap = Value; }

    /// Raised after an arrow, a key, the wheel, a held button's repeat or a number typed into
    /// the associated edit moved the position (despite its name, once the position has changed).
    TNotifyEvent OnChanging;

    /// A held arrow button steps again after RepeatDelay, then every RepeatInterval (ms).
    static constexpr unsigned RepeatDelay = 400;
    /// The milliseconds between the repeated steps of a held arrow button.
    static constexpr unsigned RepeatInterval = 50;

  protected:
    /// Draws the two arrow buttons, plain, hot or pressed.
    void Paint() override;
    /// A left press on an arrow steps once and starts the repeat.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    /// Ends the press and its repeat.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    /// Follows the arrow under the pointer, for the hot look and the repeat.
    void MouseMove(TShiftState Shift, int X, int Y) override;
    /// Forgets the associated control when it is destroyed.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    /// Steps on the wheel; a cancelled mode ends a press.
    void Dispatch(TMessage& Message) override;
    /// Shows the position in the associated edit once the form is read.
    void Loaded() override;
    /// Up and Down step the position.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    /// Around both buttons.
    bool FocusRectangle(TRect& Rect) const override;
    /// A spin button whose value is the position, with an increment and a decrement action.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    friend class TEdit;
    friend class TUpDownAccessible; // steps as the arrows do
    void Step(int Delta);
    void UpdateAssociate();
    // Up, Down and the wheel, on the up-down or on its edit; true when the key was one of them.
    bool StepKey(WORD Key);
    // A wheel message's distance, in whole notches once they add up to one.
    void Wheel(int Delta);
    void StartRepeat();
    void StopRepeat();
    void RepeatTick(TObject* Sender);
    TWinControl* FAssociate = nullptr;
    int FMin = 0, FMax = 100, FPosition = 0;
    bool FWrap = false;
    int FPressedHalf = 0;           // 1 the upper arrow, -1 the lower one, 0 none
    bool FPointerOnPressed = false; // the pointer is over the pressed arrow
    int FHotHalf = 0;               // the arrow under the pointer: 1 upper, -1 lower, 0 none
    int FWheelRest = 0;             // wheel units short of a notch
    TTimer* FRepeatTimer = nullptr; // owned as a component; made on the first press
};

/// A list of strings, as a property that the form stores as Items.Strings.
class NIMB_API TStrings : public TPersistent {
  public:
    const char* ClassName() const override { return "TStrings"; }
    /// The strings, in order.
    std::vector<std::string> Strings;
    /// Copies another list's strings.
    void Assign(const TPersistent* Source) override;
};

/// How a combo box is meant to behave, as a form stores it. Every style draws and works as a
/// drop-down list: the text is always one of the items.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboList;

/// A box that shows one of a list of items and drops the list down below itself to choose another.
class NIMB_API TComboBox : public TCustomControl {
  public:
    /// Makes a 145 x 21 combo box in clWindow without items, owned by AOwner, in the Tab key's
    /// round.
    explicit TComboBox(TComponent* AOwner);
    /// Closes the list.
    ~TComboBox() override;
    const char* ClassName() const override { return "TComboBox"; }

    /// The items to choose from.
    TStrings& Items() { return FItems; }
    /// Replaces the items; a selection past the new end is cleared.
    void SetItems(const std::vector<std::string>& Value);
    /// The chosen item, 0 first; -1 for none.
    int ItemIndex() const { return FItemIndex; }
    /// Selects an item (-1 for none) without raising OnChange, as a host's write does.
    void SetItemIndex(int Value);
    /// The height of a row of the open list, in pixels.
    int ItemHeight() const { return FItemHeight; }
    /// Sets the height of a row of the list.
    void SetItemHeight(int Value) { FItemHeight = Value; }
    /// The style a form stored.
    TComboBoxStyle Style() const { return FStyle; }
    /// Sets the style, which changes nothing of how the box works.
    void SetStyle(TComboBoxStyle Value) { FStyle = Value; }
    /// The chosen item's text, or empty for none.
    std::string Text() const;
    /// Chooses the item with that text, or none when no item has it; OnChange is not raised.
    void SetText(const std::string& Value);

    /// Whether the list is open.
    bool DroppedDown() const { return FList != nullptr; }
    /// Opens the list below the box, or closes it.
    void SetDroppedDown(bool Value);
    /// The open list, for whoever routes the pointer to it.
    TComboList* List() const { return FList; }

    /// Raised when the user chose an item.
    TNotifyEvent OnChange;

  protected:
    /// Draws the box, the chosen item's text and the arrow button.
    void Paint() override;
    /// A left press opens or closes the list.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    /// A cancelled mode closes the list.
    void Dispatch(TMessage& Message) override;
    /// Checks a stored index or text against the items once the form is read.
    void Loaded() override;
    /// Scales the box and the height of the list's rows.
    void ChangeScale(int32_t M, int32_t D) override;
    /// Closed: Up and Down choose, Alt+Down and F4 open. Open: Up and Down move the highlight,
    /// Return picks, Escape closes.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    /// Losing the focus closes the list.
    void DoExit() override;
    /// Around the text, left of the arrow button.
    bool FocusRectangle(TRect& Rect) const override;
    /// A combo box whose children are its items, one of them selected.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    friend class TComboList;
    friend class TComboBoxAccessible; // chooses as the list does
    void Choose(int Index);
    int Count() const { return int(FItems.Strings.size()); }
    const std::string& Item(int I) const { return FItems.Strings[I]; }
    TStrings FItems;
    std::string FPendingText; // a text read before the items it names
    int FItemIndex = -1;
    int FItemHeight = 13;
    TComboBoxStyle FStyle = csDropDown;
    TComboList* FList = nullptr; // owned by the form while it is open
};

/// The list a drop-down combo box opens directly under itself: one row of ItemHeight pixels
/// per item.
class NIMB_API TComboList : public TCustomControl {
  public:
    /// Makes the list of Combo on Host, the top-level window it hangs over.
    TComboList(TComboBox* Combo, TWinControl* Host);
    /// Tells the combo box that its list is gone.
    ~TComboList() override;
    const char* ClassName() const override { return "TComboList"; }
    /// The combo box the list belongs to.
    TComboBox* Combo() const { return FCombo; }
    /// The highlighted row, or -1.
    int HotIndex() const { return FHot; }
    /// Highlights a row (-1 for none).
    void SetHotIndex(int Value);
    /// The row under client point Y, or -1.
    int RowAt(int Y) const;

  protected:
    /// Draws the rows, the highlighted one in the highlight colours.
    void Paint() override;
    /// A left release on a row chooses its item and closes the list.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    /// Highlights the row under the pointer; a cancelled mode closes the list.
    void Dispatch(TMessage& Message) override;
    /// A list.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    TComboBox* FCombo;
    int FHot = -1;
};

/// Every class above, by name, for the form reader.
NIMB_API void RegisterStandardControls();

} // namespace nimb
