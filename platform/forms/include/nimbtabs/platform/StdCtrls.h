// The standard controls of a dialog: label, panel, check box, edit, up-down and drop-down
// list. They are drawn with the graphics services in a plain look with the system colours,
// and operated with the pointer and the keyboard (StdCtrlsKeys.cpp).
#pragma once

#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Export.h>

#include <string>
#include <vector>

namespace nimb {

class NIMB_API TLabel : public TGraphicControl {
  public:
    explicit TLabel(TComponent* AOwner);
    const char* ClassName() const override { return "TLabel"; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);

  protected:
    void Paint() override;
    void Loaded() override;

  private:
    void AdjustSize();
    std::string FCaption;
};

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TTimer;
class TUpDown;

class NIMB_API TPanel : public TCustomControl {
  public:
    explicit TPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TPanel"; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);

  protected:
    void Paint() override;

  private:
    std::string FCaption;
    TBevelCut FBevelOuter = bvRaised;
};

class NIMB_API TCheckBox : public TCustomControl {
  public:
    explicit TCheckBox(TComponent* AOwner);
    const char* ClassName() const override { return "TCheckBox"; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool Checked() const { return FChecked; }
    // A change raises OnClick, as a click does (not while the form is being read).
    void SetChecked(bool Value);

  protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    // Space presses the box and toggles it as it comes up.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    bool FocusRectangle(TRect& Rect) const override;

  private:
    static constexpr int32_t CaptionLeft = 17; // the box and the gap after it
    void AdjustSize();
    std::string FCaption;
    bool FChecked = false;
    bool FPressed = false;
    bool FHot = false; // the pointer is over the box
};

class NIMB_API TEdit : public TCustomControl {
  public:
    explicit TEdit(TComponent* AOwner);
    const char* ClassName() const override { return "TEdit"; }
    const std::string& Text() const { return FText; }
    // A change raises OnChange.
    void SetText(const std::string& Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    TNotifyEvent OnChange;

  protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    // Up and Down step the up-down that shows its position here.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    bool FocusRectangle(TRect& Rect) const override;

  private:
    friend class TUpDown;
    std::string FText;
    bool FReadOnly = false;
    TUpDown* FUpDown = nullptr; // the up-down whose associate this edit is; not owned
};

class NIMB_API TUpDown : public TCustomControl {
  public:
    explicit TUpDown(TComponent* AOwner);
    ~TUpDown() override;
    const char* ClassName() const override { return "TUpDown"; }

    TWinControl* Associate() const { return FAssociate; }
    // The associated edit shows the position from now on.
    void SetAssociate(TWinControl* Value);
    int Min() const { return FMin; }
    void SetMin(int Value) { FMin = Value; }
    int Max() const { return FMax; }
    void SetMax(int Value) { FMax = Value; }
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value) { FWrap = Value; }

    TNotifyEvent OnChanging;

    // A held arrow button steps again after RepeatDelay, then every RepeatInterval (ms).
    static constexpr unsigned RepeatDelay = 400;
    static constexpr unsigned RepeatInterval = 50;

  protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    bool FocusRectangle(TRect& Rect) const override;

  private:
    friend class TEdit;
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

// A list of strings, as a property that the form stores as Items.Strings.
class NIMB_API TStrings : public TPersistent {
  public:
    const char* ClassName() const override { return "TStrings"; }
    std::vector<std::string> Strings;
    void Assign(const TPersistent* Source) override;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboList;

class NIMB_API TComboBox : public TCustomControl {
  public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;
    const char* ClassName() const override { return "TComboBox"; }

    TStrings& Items() { return FItems; }
    void SetItems(const std::vector<std::string>& Value);
    int ItemIndex() const { return FItemIndex; }
    // Selects an item (-1 for none) without raising OnChange, as a host's write does.
    void SetItemIndex(int Value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value) { FStyle = Value; }
    std::string Text() const;
    void SetText(const std::string& Value);

    bool DroppedDown() const { return FList != nullptr; }
    void SetDroppedDown(bool Value);
    // The open list, for whoever routes the pointer to it.
    TComboList* List() const { return FList; }

    TNotifyEvent OnChange;

  protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    // Closed: Up and Down choose, Alt+Down and F4 open. Open: Up and Down move the highlight,
    // Return picks, Escape closes.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void DoExit() override;
    bool FocusRectangle(TRect& Rect) const override;

  private:
    friend class TComboList;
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

// The list a drop-down combo box opens directly under itself: one row of ItemHeight pixels
// per item.
class NIMB_API TComboList : public TCustomControl {
  public:
    TComboList(TComboBox* Combo, TWinControl* Host);
    ~TComboList() override;
    const char* ClassName() const override { return "TComboList"; }
    TComboBox* Combo() const { return FCombo; }
    int HotIndex() const { return FHot; }
    void SetHotIndex(int Value);
    // The row under client point Y, or -1.
    int RowAt(int Y) const;

  protected:
    void Paint() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage& Message) override;

  private:
    TComboBox* FCombo;
    int FHot = -1;
};

// Every class above, by name, for the form reader.
NIMB_API void RegisterStandardControls();

} // namespace nimb
