/// \file
/// Controls: the message record and codes, and the control classes every visible component
/// derives from.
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
#include <nimbtabs/platform/UpdateRegion.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. Messages
// ---------------------------------------------------------------------------------------------

/// A 16-bit unsigned value, as a virtual key code is.
using WORD = uint16_t;
/// An unsigned value, as the classic calls name their message codes (also Gdi.h).
using UINT = uint32_t;

/// An owned off-screen image (Gdi.h): a double-buffered window paints into one.
class TOffscreen;

/// A message as it travels through TControl::Perform, WndProc and Dispatch: its code, its two
/// parameters (what they carry depends on the code) and the handler's answer.
struct NIMB_API TMessage {
    /// The message code: a WM_ code, or a CM_ code for the framework's own notices.
    UINT Msg = 0;
    /// The first parameter.
    intptr_t WParam = 0;
    /// The second parameter.
    intptr_t LParam = 0;
    /// What the handler answers; Perform returns it.
    intptr_t Result = 0;
};

/// Sent to a control whose size changed; LParam packs the new width and height (MakeLParam).
constexpr UINT WM_SIZE = 0x0005;
/// Sent to a windowed control that got the keyboard focus; WParam names the control that lost
/// it, if any.
constexpr UINT WM_SETFOCUS = 0x0007;
/// Sent to a windowed control that lost the keyboard focus; WParam names the control that gets
/// it, if any.
constexpr UINT WM_KILLFOCUS = 0x0008;
/// The classic paint message; the framework paints through TControl::PaintTo and never sends it.
constexpr UINT WM_PAINT = 0x000F;
/// The classic request to erase a window's background before it paints; a control that fills
/// its whole background when it paints takes it and does nothing.
constexpr UINT WM_ERASEBKGND = 0x0014;
/// Tells a control to end whatever the pointer started (a press, a drag) or to close the pop-up
/// it opened: the window lost the focus, or a press landed elsewhere.
constexpr UINT WM_CANCELMODE = 0x001F;
/// Asks which part of a control lies under the screen point LParam packs. It comes before every
/// pointer message: HTCLIENT gets the client message (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...),
/// another answer the non-client one (WM_NCMOUSEMOVE, ...), HTNOWHERE none.
constexpr UINT WM_NCHITTEST = 0x0084;
///@{
/// A pointer message over a part of a control its hit test did not call client area: WParam is
/// the hit-test answer, LParam packs the screen position.
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
///@}
///@{
/// A key message for the focused control; KF_REPEAT_BIT describes its parameters.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
///@}
///@{
/// A pointer message in a control's client area: WParam holds the key state (MK_ flags), LParam
/// packs the client position (MakeLParam). The base control turns it into MouseDown, MouseUp or
/// MouseMove.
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
///@}
///@{
/// A turn of the wheel (WM_MOUSEHWHEEL: the horizontal one); WHEEL_DELTA describes its
/// parameters.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
///@}
/// Sent to a control that asked for it with _TrackMouseEvent once the pointer leaves its window.
constexpr UINT WM_MOUSELEAVE = 0x02A3;
/// The first of the framework's own message codes.
constexpr UINT CM_BASE = 0xB000;
/// Sent to the control the pointer moved onto; its parent hears of it too, with LParam naming
/// the control.
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
/// Sent to the control the pointer moved off; its parent hears of it too, with LParam naming the
/// control.
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
/// A key offered to every control of a window before the focused control sees it, for
/// window-wide shortcuts: WParam the virtual key, LParam the TShiftState bits; a control that
/// takes it answers 1.
constexpr UINT CM_SHORTCUT = CM_BASE + 80;

/// Keyboard messages carry the virtual key in WParam, and in LParam bit 30 for a key that was
/// already down (auto-repeat) and, from bit KF_SHIFTSTATE_POS up, the shift state held with
/// the key (ShiftStateToBits; KeyDataToShiftState reads it). WM_CHAR carries a Unicode code
/// point. A control that handles a keyboard or wheel message answers 1; an answer of 0 passes
/// the message on to the parent.
constexpr intptr_t KF_REPEAT_BIT = intptr_t(1) << 30;
/// The lowest LParam bit of the shift state a keyboard message carries.
constexpr int KF_SHIFTSTATE_POS = 16;

/// Wheel messages carry the key state in WParam's low 16 bits and the signed distance in its
/// high 16 bits, WHEEL_DELTA a notch (positive: away from the user, or to the right), and the
/// pointer's screen position in LParam.
constexpr int WHEEL_DELTA = 120;
/// Packs a wheel distance (in WHEEL_DELTA units a notch) and the key state (MK_ flags) into a wheel
/// message's WParam.
constexpr intptr_t MakeWheelWParam(int Delta, intptr_t KeyState) {
    return intptr_t(uint32_t(uint16_t(int16_t(Delta))) << 16) | (KeyState & 0xFFFF);
}
/// The signed wheel distance a wheel message's WParam carries.
constexpr int WheelDelta(intptr_t WParam) {
    return int16_t(uint16_t((WParam >> 16) & 0xFFFF));
}

///@{
/// A virtual key code, as key messages carry it in WParam. The digits '0' to '9' and the
/// letters 'A' to 'Z' are their own ASCII codes.
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12; ///< The Alt key.
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21; ///< The Page Up key.
constexpr WORD VK_NEXT = 0x22;  ///< The Page Down key.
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
constexpr WORD VK_APPS = 0x5D; ///< The menu key.
///@}

/// A hit-test answer (WM_NCHITTEST): nothing of the control lies there, so no pointer message
/// follows.
constexpr intptr_t HTNOWHERE = 0;
/// A hit-test answer: the client area, so the client pointer message follows.
constexpr intptr_t HTCLIENT = 1;
/// A hit-test answer: the control's border, so the non-client pointer message follows.
constexpr intptr_t HTBORDER = 18;

///@{
/// Button and key state carried in the WParam of pointer and wheel messages (Alt is not).
constexpr intptr_t MK_LBUTTON = 0x0001;
constexpr intptr_t MK_RBUTTON = 0x0002;
constexpr intptr_t MK_SHIFT = 0x0004;
constexpr intptr_t MK_CONTROL = 0x0008;
constexpr intptr_t MK_MBUTTON = 0x0010;
///@}
/// The MK_SHIFT and MK_CONTROL bits for the shift state held with a pointer or wheel event.
constexpr intptr_t ShiftStateToKeys(TShiftState Shift) {
    return (Shift.Contains(ssShift) ? MK_SHIFT : 0) | (Shift.Contains(ssCtrl) ? MK_CONTROL : 0);
}

/// Packs two signed 16-bit coordinates the way pointer messages carry them.
constexpr intptr_t MakeLParam(int32_t X, int32_t Y) {
    return intptr_t(uint32_t(uint16_t(int16_t(X))) | (uint32_t(uint16_t(int16_t(Y))) << 16));
}
/// The signed X coordinate MakeLParam packed.
constexpr int32_t LParamX(intptr_t LParam) {
    return int16_t(uint16_t(LParam & 0xFFFF));
}
/// The signed Y coordinate MakeLParam packed.
constexpr int32_t LParamY(intptr_t LParam) {
    return int16_t(uint16_t((LParam >> 16) & 0xFFFF));
}
/// Both coordinates MakeLParam packed, as a point.
constexpr TPoint LParamPoint(intptr_t LParam) {
    return {LParamX(LParam), LParamY(LParam)};
}

// ---------------------------------------------------------------------------------------------
// 2. TControl
// ---------------------------------------------------------------------------------------------

/// A pointer button, as MouseDown and MouseUp name it.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
/// An edge of the parent that a control keeps its distance to when the parent is resized.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
/// The parent's edges a control keeps its distances to. Anchored to both opposite edges the control
/// stretches; to neither it keeps its centre offset by half the growth.
using TAnchors = TSet<TAnchorKind>;
/// A passing state of a control, kept in its ControlState: csLButtonDown while the left button that
/// went down on it is held, csClicked when a press and release made a click, csFocusing while the
/// focus moves to it, csCreating while it is being created; csPalette and csReadingState are kept
/// for the form format.
enum TControlStateFlag {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csFocusing,
    csCreating
};
/// The passing states a control is in.
using TControlState = TSet<TControlStateFlag>;

/// An event that tells that something happened to Sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;
/// An event for a pointer button going down or up over Sender, at client point (X, Y).
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
/// An event for a key going down or up while Sender has the focus; a handler that sets Key to 0
/// takes the key.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
/// An event for a character typed while Sender has the focus; a handler that sets Key to 0 takes
/// it.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

/// The shift state as the bits of an integer, the way CM_SHORTCUT carries it, and back.
NIMB_API intptr_t ShiftStateToBits(TShiftState Shift);
/// The shift state ShiftStateToBits packed.
NIMB_API TShiftState BitsToShiftState(intptr_t Bits);
/// The shift state a keyboard message carries in its LParam.
NIMB_API TShiftState KeyDataToShiftState(intptr_t KeyData);

class TWinControl;
class TAccessible;

/// The base of every visible component: a rectangle on its parent that receives messages, paints
/// itself and raises events. A control without a window of its own (TGraphicControl) paints on its
/// parent's; TWinControl adds children, keyboard focus and a window.
class NIMB_API TControl : public TComponent {
  public:
    /// Makes a visible, enabled control without a parent, owned by AOwner.
    explicit TControl(TComponent* AOwner);
    /// Takes the control off its parent and tells whoever routes the pointer that it is gone.
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    /// The windowed control the control sits on, or none.
    TWinControl* Parent() const { return FParent; }
    /// Moves the control onto Value (none takes it off its parent); EInvalidOperation for the
    /// control itself.
    virtual void SetParent(TWinControl* Value);
    /// A control read inside a windowed control goes on it; inside anything else it stays
    /// without a parent.
    void SetParentComponent(TComponent* Value) override;

    /// The left edge in the parent's client coordinates.
    int32_t Left() const { return FLeft; }
    /// The top edge in the parent's client coordinates.
    int32_t Top() const { return FTop; }
    /// The outer width in pixels.
    int32_t Width() const { return FWidth; }
    /// The outer height in pixels.
    int32_t Height() const { return FHeight; }
    /// Moves the left edge, keeping the size (SetBounds).
    void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    /// Moves the top edge, keeping the size (SetBounds).
    void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    /// Changes the width, keeping the left edge (SetBounds).
    void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    /// Changes the height, keeping the top edge (SetBounds).
    void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    /// Moves and sizes the control; a change of size sends it WM_SIZE.
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    /// The control's rectangle in the parent's client coordinates.
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    /// The area children and painting use; a top-level window leaves out its frame.
    virtual int32_t ClientWidth() const { return FWidth; }
    /// The height of the client area; see ClientWidth.
    virtual int32_t ClientHeight() const { return FHeight; }
    /// The client area in the control's own client coordinates: (0, 0) to its client size.
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

    /// Told about every control as it is destroyed, so that whoever routes the pointer can
    /// forget it.
    static inline void (*DestroyHook)(TControl* Control) = nullptr;

    /// The colour the control's background is drawn in: its parent's while ParentColor holds.
    TColor Color() const;
    /// Sets the control's own colour and clears ParentColor.
    void SetColor(TColor Value);
    /// Whether the control shows its parent's colour (the default).
    bool ParentColor() const { return FParentColor; }
    /// Turns ParentColor on or off; turned off, the control keeps showing the colour it showed.
    void SetParentColor(bool Value);

    /// The parent's edges the control keeps its distances to; left and top by default.
    TAnchors Anchors() const { return FAnchors; }
    /// Anchors hold the control's current distances to its parent's edges from now on.
    void SetAnchors(TAnchors Value);
    /// Whether the control is shown; a hidden control neither paints nor takes the pointer.
    bool Visible() const { return FVisible; }
    /// Shows or hides the control.
    void SetVisible(bool Value);
    /// Whether the control reacts to the user; a disabled one is drawn greyed where its class has a
    /// look for it.
    bool Enabled() const { return FEnabled; }
    /// Enables or disables the control.
    void SetEnabled(bool Value);

    /// The control's own platform font (its caption font). Changing it stops the control from
    /// using its parent's font.
    TFont& Font() { return FFont; }
    /// Copies Value into the control's own font.
    void SetFont(const TFont* Value) { FFont.Assign(Value); }
    /// Whether the control draws its text in its parent's font (the default).
    bool ParentFont() const { return FParentFont; }
    /// Turns ParentFont on or off.
    void SetParentFont(bool Value);
    /// The font the control draws its text in: its parent's while ParentFont holds.
    const TFont& DrawFont() const;

    /// The passing states the control is in.
    const TControlState& ControlState() const { return FControlState; }
    /// Adds Flag to ControlState, or takes it out.
    void SetControlStateFlag(TControlStateFlag Flag, bool On);

    /// Sends a message down the path every message takes: WndProc, then Dispatch.
    intptr_t Perform(UINT Msg, intptr_t WParam = 0, intptr_t LParam = 0);
    /// The first stop of every message; the base hands it to Dispatch. A control overrides it to
    /// see messages before its message map does.
    virtual void WndProc(TMessage& Message);
    /// The message map. The base turns client-area button messages into MouseDown / MouseUp,
    /// passes enter and leave notices to the parent and leaves the rest to DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    /// What the system does with a message nobody handled; the hit test answers HTCLIENT.
    virtual void DefaultHandler(TMessage& Message);

    /// Asks for the whole control to be repainted later: its client area joins its top-level
    /// window's update region. Does nothing before the control's window exists, or while the
    /// control is hidden.
    virtual void Invalidate();
    /// Asks for the part Rect (client coordinates) of the control to be repainted later, as
    /// Invalidate does for the whole: Rect joins the update region, cut to the control and to
    /// every parent on the way. A class that watches its repaint requests overrides both.
    virtual void InvalidateRect(const TRect& Rect);
    /// Draws the control on DC, whose logical origin is the control's top-left corner.
    virtual void PaintTo(HDC DC);
    /// Whether the control's paint covers every pixel of its bounds, so that what lies beneath
    /// it need not be painted where it lies. The base answers false; a control that fills its
    /// whole background when it paints answers true.
    virtual bool Opaque() const { return false; }

    /// Screen position of the control's client (0, 0).
    virtual TPoint ClientOrigin() const;
    /// Client point P in screen coordinates.
    TPoint ClientToScreen(TPoint P) const;
    /// Screen point P in the control's client coordinates.
    TPoint ScreenToClient(TPoint P) const;

    /// Scales the control by M / D, as a form does at load when the screen's pixel density
    /// differs from the one it was designed at: its bounds (each edge rounded as MulDiv does,
    /// without moving its children by their anchors) and, unless it takes its parent's, its
    /// font height. A windowed control scales its children too; controls with pixel properties
    /// of their own scale those as well. Nothing happens for M = D. (Scaling.cpp)
    virtual void ChangeScale(int32_t M, int32_t D);
    /// The pixel density the control draws its parts at (box, tick, arrows, borders, focus
    /// frame): its form's PixelsPerInch, which is the screen's once a Scaled form has loaded; 96
    /// outside a form. A control that keeps a density of its own answers with that. (Scaling.cpp)
    virtual int32_t CurrentPixelsPerInch() const;
    /// Value pixels at 96 pixels per inch in the control's density, rounded as MulDiv does:
    /// 13 is 13 at 1x, 20 at 1.5x (19.5 rounded away from zero) and 26 at 2x.
    int32_t ScaleValue(int32_t Value) const;
    /// How thick the control draws a line, border or focus frame: the scale rounded, and never
    /// less than a pixel (1 at 1x and 1.25x, 2 at 1.5x and 2x).
    int32_t LineWidth() const;

    /// Raised through Click, which a control's class calls for what it counts as a click (a check
    /// box when it is ticked or cleared).
    TNotifyEvent OnClick;
    /// Raised when a windowed control's size changed (WM_SIZE).
    TNotifyEvent OnResize;
    /// Raised when a pointer button goes down over the control (MouseDown).
    TMouseEvent OnMouseDown;
    /// Raised when a pointer button comes up over the control, or anywhere while the control holds
    /// the pointer (MouseUp).
    TMouseEvent OnMouseUp;

    /// The context menu (Menus.h) shown on a right-button release over the control, or on the
    /// menu key or Shift+F10 while it has the focus; none by default. Not owned: the control
    /// forgets it when it is destroyed.
    class TPopupMenu* PopupMenu() const {
        return FPopupMenu;
    }
    /// Sets the context menu (none removes it); the control asks to be told when the menu goes.
    void SetPopupMenu(class TPopupMenu* Value);

    /// The hint: the text a pop-up shows after the pointer rests on the control for the
    /// application's HintPause (Hints.cpp). ShowHint follows the parent's while ParentShowHint is
    /// true (the default); a control with no parent shows none unless told to. Setting ShowHint
    /// clears ParentShowHint.
    const std::string& Hint() const { return FHint; }
    /// Sets the hint text.
    void SetHint(const std::string& Value) { FHint = Value; }
    /// Whether the control shows its hint: its own setting, or its parent's while ParentShowHint
    /// holds.
    bool ShowHint() const;
    /// Turns the hint on or off and clears ParentShowHint.
    void SetShowHint(bool Value);
    /// Whether ShowHint follows the parent's (the default).
    bool ParentShowHint() const { return FParentShowHint; }
    /// Turns ParentShowHint on or off.
    void SetParentShowHint(bool Value) { FParentShowHint = Value; }
    /// The hint for client point At, empty for none: Hint by default. A control whose parts
    /// have hints of their own answers for the part under At.
    virtual std::string HintAt(TPoint At) const;

    /// What the control tells screen readers about itself (Accessibility.h), made on first
    /// use and kept while the control lives.
    TAccessible* Accessible();
    /// The description if someone has asked for it, else none.
    TAccessible* AccessibleIfMade() const { return FAccessible.get(); }
    /// Whether this control names Control for screen readers, as a label names its
    /// FocusControl; Caption is then the name it gives. No by default.
    virtual bool LabelFor(const TControl* Control, std::string& Caption) const;

  protected:
    /// Makes the control's description; a control with parts of its own, or with more to say
    /// than the framework's standard controls, gives its own.
    virtual std::unique_ptr<TAccessible> CreateAccessible();
    /// Opens PopupMenu for this control at client point At; FromKeyboard when a key asked for
    /// it, and At is then the control's choice of place. A control may note what lies at At
    /// first.
    virtual void ContextPopup(TPoint At, bool FromKeyboard);
    /// Forgets the context menu when it is destroyed.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    /// A pointer button went down at client point (X, Y); Shift holds ssDouble for the second press
    /// of a double click. The base raises OnMouseDown.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    /// A pointer button came up at client point (X, Y). The base raises OnMouseUp; a right button's
    /// release then opens the context menu.
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    /// The pointer moved to client point (X, Y) over the control, or anywhere while the control
    /// holds it. The base does nothing.
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    /// The control was clicked, in the sense its class gives the word; the base raises OnClick.
    virtual void Click();
    /// The window this control paints into: itself for a windowed control, else its parent.
    virtual TWinControl* WindowOf();
    /// Turns a client-area pointer message into MouseDown, MouseUp or MouseMove, its key state into
    /// a TShiftState.
    void DoMouseMessage(TMessage& Message);

  private:
    friend class TWinControl;
    // Adds Rect (client coordinates) to the update region of the control's top-level window.
    void InvalidateArea(const TRect& Rect);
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
    std::unique_ptr<TAccessible> FAccessible; // made when first asked for
};

// ---------------------------------------------------------------------------------------------
// 3. TWinControl
// ---------------------------------------------------------------------------------------------

/// A window handle: the windowed control itself, once its window exists.
using HWND = TWinControl*;

/// The window system a top-level window lives in: where repaint requests go.
class NIMB_API TWindowHost {
  public:
    virtual ~TWindowHost() = default;
    /// Rect (the top-level window's client coordinates, never empty) needs repainting.
    virtual void InvalidateWindowRect(const TRect& Rect) = 0;
};

/// A control with a window of its own: it holds child controls, can take the keyboard focus, and
/// paints its own content before its children, double buffered if asked.
class NIMB_API TWinControl : public TControl {
  public:
    /// Makes a windowed control without children, owned by AOwner.
    explicit TWinControl(TComponent* AOwner);
    /// Frees the child controls with it, whoever owns them.
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }

    /// How many child controls sit on the control.
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    /// A child control, by its place in the painting order (later ones on top).
    TControl* Controls(int Index) const { return FControls.at(Index); }
    /// Puts Control on this control, on top of the others; SetParent is the usual way.
    void InsertControl(TControl* Control);
    /// Takes Control off this control; SetParent(nullptr) is the usual way.
    void RemoveControl(TControl* Control);

    /// The control's window, created on first use.
    HWND Handle();
    /// Whether the control's window exists yet.
    bool HandleAllocated() const { return FHandleAllocated; }
    /// Creates the windows of this control and of every windowed child.
    void HandleNeeded();
    /// The window host that receives repaint requests (the top-level window's).
    TWindowHost* WindowHost() const;
    /// Makes Value the host of this top-level control's window.
    void SetWindowHost(TWindowHost* Value) { FWindowHost = Value; }

    /// Whether the control paints into an off-screen buffer first and copies it in one step, so no
    /// half-drawn state is ever shown.
    bool DoubleBuffered() const { return FDoubleBuffered; }
    /// Turns double buffering on or off.
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    /// The control's place in its parent's tab order, as stored; -1 until one is given.
    int TabOrder() const { return FTabOrder; }
    /// Sets the control's place in its parent's tab order.
    void SetTabOrder(int Value) { FTabOrder = Value; }

    /// Whether Tab and Shift+Tab visit the control (keyboard focus: Focus.cpp).
    bool TabStop() const { return FTabStop; }
    /// Puts the control in the Tab key's round, or takes it out.
    void SetTabStop(bool Value) { FTabStop = Value; }
    /// Whether the control can take the focus: it and its parents are visible and enabled, and
    /// it sits on a form.
    virtual bool CanFocus() const;
    /// Whether the control has the keyboard focus: it is its form's active control and the
    /// form's window has the focus.
    bool Focused() const;
    /// Makes the control its form's active control. EInvalidOperation when it cannot focus.
    void SetFocus();

    /// Raised when the control becomes its form's active control.
    TNotifyEvent OnEnter;
    /// Raised when the control stops being its form's active control.
    TNotifyEvent OnExit;
    /// Raised when a key goes down while the control has the focus (KeyDown).
    TKeyEvent OnKeyDown;
    /// Raised when a key comes up while the control has the focus (KeyUp).
    TKeyEvent OnKeyUp;
    /// Raised for a character typed while the control has the focus (KeyPress).
    TKeyPressEvent OnKeyPress;

    /// Moves and sizes the control, then places the children by their anchors.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    /// Raises OnResize for WM_SIZE and handles the keyboard and focus messages, then passes the
    /// rest to the base.
    void Dispatch(TMessage& Message) override;
    /// Paints the window's own content, then the visible children that meet DC's clip, through
    /// the double buffer when DoubleBuffered holds and the control is not Opaque: only the part
    /// inside the clip is painted there and copied. An opaque control paints straight into DC,
    /// which is already an off-screen surface shown only when the paint is done.
    void PaintTo(HDC DC) override;
    /// Scales the control, then its children.
    void ChangeScale(int32_t M, int32_t D) override;

    /// The child that lies under client point P, the control itself when none does, or none
    /// when P lies outside it.
    TControl* ControlAtPos(TPoint P);

  protected:
    /// Draws the window's own content (before its children).
    virtual void PaintWindow(HDC DC);
    /// A windowed control paints into its own window.
    TWinControl* WindowOf() override { return this; }

    /// A key went down while the control has the focus; setting Key to 0 marks it handled. The
    /// base raises OnKeyDown, as KeyUp and KeyPress raise OnKeyUp and OnKeyPress.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    /// A key came up while the control has the focus; see KeyDown.
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    /// A character was typed while the control has the focus; see KeyDown.
    virtual void KeyPress(char32_t& Key);
    /// The control became its form's active control; the base raises OnEnter.
    virtual void DoEnter();
    /// The control stopped being its form's active control; the base raises OnExit.
    virtual void DoExit();
    /// Whether the control draws its focus cue now: it has the focus and its window shows
    /// focus cues (they stay hidden until the keyboard is used in the window).
    bool ShowsFocus() const;
    /// Where the focus rectangle goes, in client coordinates; false for none.
    virtual bool FocusRectangle(TRect& Rect) const;
    /// The keyboard and focus messages of the base (Focus.cpp); true when it took Message.
    bool DispatchKeyboard(TMessage& Message);
    /// Places every child by its anchor rules for this control's current client size.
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

/// A control without a window of its own that paints on its parent's.
class NIMB_API TGraphicControl : public TControl {
  public:
    /// Makes a control owned by AOwner.
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
    const char* ClassName() const override { return "TGraphicControl"; }
    /// The canvas Paint draws on, bound to the parent's device context for the span of a paint.
    TCanvas& Canvas() { return FCanvas; }
    /// Binds the canvas to DC and paints.
    void PaintTo(HDC DC) override;

  protected:
    /// Draws the control on Canvas. The base draws nothing.
    virtual void Paint() {}

  private:
    TCanvas FCanvas;
};

/// A windowed control that paints itself on a canvas.
class NIMB_API TCustomControl : public TWinControl {
  public:
    /// Makes a control owned by AOwner.
    explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
    const char* ClassName() const override { return "TCustomControl"; }
    /// The canvas Paint draws on, bound to the window's device context for the span of a paint.
    TCanvas& Canvas() { return FCanvas; }

  protected:
    /// Draws the control's own content on Canvas (the children follow). The base draws nothing.
    virtual void Paint() {}
    /// Binds the canvas to DC and paints.
    void PaintWindow(HDC DC) override;

  private:
    TCanvas FCanvas;
};

} // namespace nimb
