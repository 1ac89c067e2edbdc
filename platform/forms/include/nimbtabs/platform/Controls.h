// Controls: the message record and codes, and the control classes every visible component
// derives from.
//
// Sections:
//   1. Messages
//   2. TControl
//   3. TWinControl
//   4. TGraphicControl, TCustomControl
#pragma once

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Graphics.h>
#include <nimbtabs/platform/Types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. Messages
// ---------------------------------------------------------------------------------------------

using WORD = uint16_t;

struct NIMB_API TMessage {
    UINT Msg = 0;
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
// A key offered to every control of a window before the focused control sees it, for
// window-wide shortcuts: WParam the virtual key, LParam the TShiftState bits; a control that
// takes it answers 1.
constexpr UINT CM_SHORTCUT = CM_BASE + 80;

// Keyboard messages carry the virtual key in WParam, and in LParam bit 30 for a key that was
// already down (auto-repeat) and, from bit KF_SHIFTSTATE_POS up, the shift state held with the
// key (ShiftStateToBits; KeyDataToShiftState reads it). WM_CHAR carries a Unicode code point.
// A control that handles a keyboard or wheel message answers 1; an answer of 0 passes the
// message on to the parent.
constexpr intptr_t KF_REPEAT_BIT = intptr_t(1) << 30;
constexpr int KF_SHIFTSTATE_POS = 16;

// Wheel messages carry the key state in WParam's low 16 bits and the signed distance in its
// high 16 bits, WHEEL_DELTA a notch (positive: away from the user, or to the right), and the
// pointer's screen position in LParam.
constexpr int WHEEL_DELTA = 120;
constexpr intptr_t MakeWheelWParam(int Delta, intptr_t KeyState) {
    return intptr_t(uint32_t(uint16_t(int16_t(Delta))) << 16) | (KeyState & 0xFFFF);
}
constexpr int WheelDelta(intptr_t WParam) {
    return int16_t(uint16_t((WParam >> 16) & 0xFFFF));
}

// Virtual key codes.
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12; // Alt
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21; // Page Up
constexpr WORD VK_NEXT = 0x22;  // Page Down
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
// '0' to '9' and 'A' to 'Z' are their own ASCII codes.
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F4 = 0x73;
constexpr WORD VK_F10 = 0x79;
constexpr WORD VK_F12 = 0x7B;
constexpr WORD VK_APPS = 0x5D; // the menu key

// Hit-test answers.
constexpr intptr_t HTNOWHERE = 0;
constexpr intptr_t HTCLIENT = 1;
constexpr intptr_t HTBORDER = 18;

// Button and key state carried in the WParam of pointer and wheel messages (Alt is not).
constexpr intptr_t MK_LBUTTON = 0x0001;
constexpr intptr_t MK_RBUTTON = 0x0002;
constexpr intptr_t MK_SHIFT = 0x0004;
constexpr intptr_t MK_CONTROL = 0x0008;
constexpr intptr_t MK_MBUTTON = 0x0010;
// The MK_SHIFT and MK_CONTROL bits for the shift state held with a pointer or wheel event.
constexpr intptr_t ShiftStateToKeys(TShiftState Shift) {
    return (Shift.Contains(ssShift) ? MK_SHIFT : 0) | (Shift.Contains(ssCtrl) ? MK_CONTROL : 0);
}

// Packs two signed 16-bit coordinates the way pointer messages carry them.
constexpr intptr_t MakeLParam(int32_t X, int32_t Y) {
    return intptr_t(uint32_t(uint16_t(int16_t(X))) | (uint32_t(uint16_t(int16_t(Y))) << 16));
}
constexpr int32_t LParamX(intptr_t LParam) {
    return int16_t(uint16_t(LParam & 0xFFFF));
}
constexpr int32_t LParamY(intptr_t LParam) {
    return int16_t(uint16_t((LParam >> 16) & 0xFFFF));
}
constexpr TPoint LParamPoint(intptr_t LParam) {
    return {LParamX(LParam), LParamY(LParam)};
}

// ---------------------------------------------------------------------------------------------
// 2. TControl
// ---------------------------------------------------------------------------------------------

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TControlStateFlag {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csFocusing,
    csCreating
};
using TControlState = TSet<TControlStateFlag>;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

// The shift state as the bits of an integer, the way CM_SHORTCUT carries it, and back.
NIMB_API intptr_t ShiftStateToBits(TShiftState Shift);
NIMB_API TShiftState BitsToShiftState(intptr_t Bits);
// The shift state a keyboard message carries in its LParam.
NIMB_API TShiftState KeyDataToShiftState(intptr_t KeyData);

class TWinControl;

class NIMB_API TControl : public TComponent {
  public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* Value);
    // A control read inside a windowed control goes on it; inside anything else it stays
    // without a parent.
    void SetParentComponent(TComponent* Value) override;

    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Moves and sizes the control; a change of size sends it WM_SIZE.
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    // The area children and painting use; a top-level window leaves out its frame.
    virtual int32_t ClientWidth() const { return FWidth; }
    virtual int32_t ClientHeight() const { return FHeight; }
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

    // Told about every control as it is destroyed, so that whoever routes the pointer can
    // forget it.
    static inline void (*DestroyHook)(TControl* Control) = nullptr;

    // With ParentColor the control shows its parent's colour.
    TColor Color() const;
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    TAnchors Anchors() const { return FAnchors; }
    // Anchors hold the control's current distances to its parent's edges from now on.
    void SetAnchors(TAnchors Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);

    // The control's own platform font (its caption font). Changing it stops the control from
    // using its parent's font.
    TFont& Font() { return FFont; }
    void SetFont(const TFont* Value) { FFont.Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    // The font the control draws its text in: its parent's while ParentFont holds.
    const TFont& DrawFont() const;

    const TControlState& ControlState() const { return FControlState; }
    void SetControlStateFlag(TControlStateFlag Flag, bool On);

    // Sends a message down the path every message takes: WndProc, then Dispatch.
    intptr_t Perform(UINT Msg, intptr_t WParam = 0, intptr_t LParam = 0);
    virtual void WndProc(TMessage& Message);
    // The message map. The base turns client-area button messages into MouseDown / MouseUp,
    // passes enter and leave notices to the parent and leaves the rest to DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    // What the system does with a message nobody handled; the hit test answers HTCLIENT.
    virtual void DefaultHandler(TMessage& Message);

    // Asks for the whole control to be repainted later. Does nothing before its window exists.
    virtual void Invalidate();
    // Draws the control on DC, whose logical origin is the control's top-left corner.
    virtual void PaintTo(HDC DC);

    // Screen position of the control's client (0, 0).
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;

    // Scales the control by M / D, as a form does at load when the screen's pixel density
    // differs from the one it was designed at: its bounds (each edge rounded as MulDiv does,
    // without moving its children by their anchors) and, unless it takes its parent's, its
    // font height. A windowed control scales its children too; controls with pixel properties
    // of their own scale those as well. Nothing happens for M = D. (Scaling.cpp)
    virtual void ChangeScale(int32_t M, int32_t D);

    TNotifyEvent OnClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    // The context menu (Menus.h) shown on a right-button release over the control, or on the
    // menu key or Shift+F10 while it has the focus; none by default. Not owned: the control
    // forgets it when it is destroyed.
    class TPopupMenu* PopupMenu() const {
        return FPopupMenu;
    }
    void SetPopupMenu(class TPopupMenu* Value);

    // Hints (Hints.cpp): the text a pop-up shows after the pointer rests on the control for
    // the application's HintPause. ShowHint follows the parent's while ParentShowHint is true
    // (the default); a control with no parent shows none unless told to. Setting ShowHint
    // clears ParentShowHint.
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    bool ShowHint() const;
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value) { FParentShowHint = Value; }
    // The hint for client point At, empty for none: Hint by default. A control whose parts
    // have hints of their own answers for the part under At.
    virtual std::string HintAt(TPoint At) const;

  protected:
    // Opens PopupMenu for this control at client point At; FromKeyboard when a key asked for
    // it, and At is then the control's choice of place. A control may note what lies at At
    // first.
    virtual void ContextPopup(TPoint At, bool FromKeyboard);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Click();
    // The window this control paints into: itself for a windowed control, else its parent.
    virtual TWinControl* WindowOf();
    void DoMouseMessage(TMessage& Message);

  private:
    friend class TWinControl;
    // Takes the current bounds and the parent's client size as the layout the anchors keep.
    void UpdateAnchorRules();
    // Places the control for its parent's current client size by its anchor rules.
    void ApplyAnchorRules();
    TWinControl* FParent = nullptr;
    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TColor FColor = clWindow;
    bool FParentColor = true;
    bool FParentFont = true;
    bool FVisible = true;
    bool FEnabled = true;
    TAnchors FAnchors{akLeft, akTop};
    // The anchor rules: the bounds last set by anyone but the anchoring itself, and the
    // parent's client size at that moment. Every parent resize places the control from these,
    // never from its previous place, so a size clamped at 0 on the way loses nothing.
    TRect FAnchorBounds;
    TPoint FAnchorParentSize;
    bool FAnchoring = false; // the bounds being set come from the anchor rules
    TFont FFont;
    TControlState FControlState;
    class TPopupMenu* FPopupMenu = nullptr;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
};

// ---------------------------------------------------------------------------------------------
// 3. TWinControl
// ---------------------------------------------------------------------------------------------

// A window handle: the windowed control itself, once its window exists.
using HWND = TWinControl*;

// The window system a top-level window lives in: where repaint requests go.
class NIMB_API TWindowHost {
  public:
    virtual ~TWindowHost() = default;
    // The window Control (somewhere inside the host) needs repainting.
    virtual void InvalidateWindow(TWinControl* Control) = 0;
};

class NIMB_API TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const { return FControls.at(Index); }
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    // The control's window, created on first use.
    HWND Handle();
    bool HandleAllocated() const { return FHandleAllocated; }
    // Creates the windows of this control and of every windowed child.
    void HandleNeeded();
    // The window host that receives repaint requests (the top-level window's).
    TWindowHost* WindowHost() const;
    void SetWindowHost(TWindowHost* Value) { FWindowHost = Value; }

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    // The control's place in its parent's tab order, as stored; -1 until one is given.
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value) { FTabOrder = Value; }

    // Keyboard focus (Focus.cpp). Tab and Shift+Tab visit the controls whose TabStop is on.
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    // Whether the control can take the focus: it and its parents are visible and enabled, and
    // it sits on a form.
    virtual bool CanFocus() const;
    // Whether the control has the keyboard focus: it is its form's active control and the
    // form's window has the focus.
    bool Focused() const;
    // Makes the control its form's active control. EInvalidOperation when it cannot focus.
    void SetFocus();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void Invalidate() override;
    void Dispatch(TMessage& Message) override;
    void PaintTo(HDC DC) override;
    void ChangeScale(int32_t M, int32_t D) override;

    // The child that lies under client point P, the control itself when none does, or none
    // when P lies outside it.
    TControl* ControlAtPos(TPoint P);

    // Whether this window is waiting for a repaint; the painter clears it.

  protected:
    // Draws the window's own content (before its children).
    virtual void PaintWindow(HDC DC);
    TWinControl* WindowOf() override { return this; }

    // Keys reach the focused control through these; setting Key to 0 marks it handled. The
    // bases raise OnKeyDown, OnKeyUp and OnKeyPress.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char32_t& Key);
    // The control became, or stopped being, its form's active control.
    virtual void DoEnter();
    virtual void DoExit();
    // Whether the control draws its focus cue now: it has the focus and its window shows
    // focus cues (they stay hidden until the keyboard is used in the window).
    bool ShowsFocus() const;
    // Where the focus rectangle goes, in client coordinates; false for none.
    virtual bool FocusRectangle(TRect& Rect) const;
    // The keyboard and focus messages of the base (Focus.cpp); true when it took Message.
    bool DispatchKeyboard(TMessage& Message);
    // Places every child by its anchor rules for this control's current client size.
    void AlignControls();

  private:
    friend class TForm;               // moves the focus: DoEnter, DoExit
    std::vector<TControl*> FControls; // children, freed with this control
    bool FHandleAllocated = false;
    bool FDoubleBuffered = false;
    int FTabOrder = -1;
    bool FTabStop = false;
    TWindowHost* FWindowHost = nullptr;
    std::unique_ptr<TOffscreen> FBuffer; // the double buffer, kept between paints
};

// ---------------------------------------------------------------------------------------------
// 4. TGraphicControl, TCustomControl
// ---------------------------------------------------------------------------------------------

// A control without a window of its own that paints on its parent's.
class NIMB_API TGraphicControl : public TControl {
  public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
    const char* ClassName() const override { return "TGraphicControl"; }
    TCanvas& Canvas() { return FCanvas; }
    void PaintTo(HDC DC) override;

  protected:
    virtual void Paint() {}

  private:
    TCanvas FCanvas;
};

// A windowed control that paints itself on a canvas.
class NIMB_API TCustomControl : public TWinControl {
  public:
    explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
    const char* ClassName() const override { return "TCustomControl"; }
    TCanvas& Canvas() { return FCanvas; }

  protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

  private:
    TCanvas FCanvas;
};

} // namespace nimb
