/// \file
/// The in-memory screen: deterministic, no display needed. Tests drive it by injecting pointer
/// input in screen coordinates, keys, typed text and wheel turns, as a user's devices would
/// produce them.
#pragma once

#include <nimbtabs/platform/Backend.h>
#include <nimbtabs/platform/Export.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace nimb {

class THeadlessWindow;

/// One monitor of the in-memory screen (THeadlessBackend::SetMonitors), in screen coordinates.
struct NIMB_API THeadlessMonitor {
    TRect Bounds;   ///< the whole monitor
    TRect WorkArea; ///< what the desktop's panels and docks leave of it
};

/// The in-memory screen: windows keep the pixels presented to them, and input comes only from the
/// calls below, queued as the events a real screen would deliver. Deterministic, and what tests,
/// screenshots and scripted runs use.
class NIMB_API THeadlessBackend : public TBackend {
  public:
    /// The desktop's width in pixels.
    static constexpr int32_t DesktopWidth = 1920;
    /// The desktop's height in pixels.
    static constexpr int32_t DesktopHeight = 1080;

    /// Opens an in-memory window at Spec.Position, or centred on the desktop; an application window
    /// takes the keyboard focus.
    std::unique_ptr<TScreenWindow> CreateWindow(const TWindowSpec& Spec) override;
    /// Takes the next queued event. Never blocks, Wait or not: nothing arrives on its own here.
    bool NextEvent(TBackendEvent& Event, bool Wait) override;
    /// The fixed desktop, DesktopWidth x DesktopHeight at (0, 0).
    TRect Desktop() const override { return {0, 0, DesktopWidth, DesktopHeight}; }
    /// The work area of the monitor (SetMonitors) holding P, else of the one nearest to it; the
    /// whole desktop while no monitors are set.
    TRect WorkAreaAt(TPoint P) const override;
    /// Plays a desktop of these monitors; none is the one fixed desktop, all of it work area.
    void SetMonitors(std::vector<THeadlessMonitor> Monitors) { FMonitors = std::move(Monitors); }
    /// What SetBlendsWindows last set: false until then, as on an X display that no
    /// compositing manager runs on.
    bool BlendsWindows() const override { return FBlendsWindows; }
    /// Plays a screen that blends translucent windows, or one that cannot.
    void SetBlendsWindows(bool Value) { FBlendsWindows = Value; }
    /// Keeps the message (Messages) and prints it on stderr.
    void ShowMessage(const std::string& Title, const std::string& Text) override;
    /// No: the windows are in memory.
    bool Interactive() const override { return false; }
    /// What SetMotionPreference last set: no preference until then, whatever the desktop
    /// says, so that a test decides.
    TMotionPreference MotionPreference() const override { return FMotionPreference; }
    /// Plays a desktop that asks for reduced motion (mpReduce), or one that says nothing.
    void SetMotionPreference(TMotionPreference Value) { FMotionPreference = Value; }
    /// Holds the pointer inside Rect from now on, bringing it in at once; false for an empty
    /// rectangle.
    bool ConfinePointer(const TRect* Rect) override;

    /// Input, queued as the events a real screen would deliver. Positions are screen
    /// coordinates; while the pointer is confined they are held inside the confinement. While
    /// a button is held, moves and releases over no window go to the window that had the
    /// press, as X delivers them to the window its implicit grab names.
    void MovePointer(int32_t X, int32_t Y);
    /// Moves the pointer by (DX, DY), as a relative move of a real mouse does.
    void MovePointerBy(int32_t DX, int32_t DY);
    /// Puts the pointer at (X, Y) past any confinement: X's pointer barriers hold relative
    /// motion only, so an absolute device (a tablet, a touch screen) or a warp goes through.
    void WarpPointer(int32_t X, int32_t Y);
    /// Presses a button where the pointer is; Clicks 2 makes it the second press of a double click.
    /// Over the bare desktop nothing happens.
    void Press(TPointerButton Button = TPointerButton::Left, int Clicks = 1);
    /// Releases a button where the pointer is.
    void Release(TPointerButton Button = TPointerButton::Left);
    /// Takes the keyboard focus from every window, and with it any confinement, as a click on
    /// another program would.
    void LoseFocus();
    /// Gives the keyboard focus back to the last window opened (pop-ups never take it).
    void GainFocus();
    /// The user asks every application window (not the pop-ups) to close.
    void RequestClose();
    /// Keys go to the window with the keyboard focus (the last one opened, unless it lost the
    /// focus); Modifiers are kmShift, kmCtrl and kmAlt, and stay held for the pointer and wheel
    /// events that follow, until the next key. PressKey is a press and a release.
    void KeyDown(uint16_t Key, uint8_t Modifiers = 0, bool Repeat = false);
    /// Releases key Key; see KeyDown.
    void KeyUp(uint16_t Key, uint8_t Modifiers = 0);
    /// Presses and releases key Key; see KeyDown.
    void PressKey(uint16_t Key, uint8_t Modifiers = 0);
    /// Types Text (UTF-8) into the window with the keyboard focus.
    void TypeText(const std::string& Text);
    /// Turns the wheel over the window under the pointer by (DX, DY) notches: DY positive away
    /// from the user, DX positive to the right.
    void Wheel(double DX, double DY);
    /// The user resizes every application window (not the pop-ups).
    void ResizeClient(int32_t Width, int32_t Height);
    /// The user (or the window manager) moves Window, one of this screen's, so that its client
    /// area starts at (X, Y), while the pointer stays where it is. As on X: the window hears
    /// Moved; where the window under the pointer changed, the one it was over hears
    /// PointerLeft and the one it is over now a move; a pointer that stays over the window
    /// hears nothing more. Another screen's window, or none, is left alone.
    void MoveWindow(TScreenWindow* Window, int32_t X, int32_t Y);

    /// The pointer's screen position; far off the desktop until it is first moved.
    TPoint Pointer() const { return FPointer; }
    /// The rectangle the pointer is held in, or none.
    const std::optional<TRect>& Confinement() const { return FConfinement; }
    /// Message boxes shown so far (title, then text).
    const std::vector<std::string>& Messages() const { return FMessages; }
    /// The window the pointer is over, if any: the one opened last where windows overlap.
    THeadlessWindow* WindowAt(TPoint Screen) const;
    /// What the screen shows at a point (0x00RRGGBB): the topmost window's pixel there, 0 over
    /// the bare desktop.
    uint32_t ScreenPixel(TPoint Screen) const;
    /// The windows open, in the order they opened.
    const std::vector<THeadlessWindow*>& Windows() const { return FWindows; }

  private:
    friend class THeadlessWindow;
    void Push(TBackendEvent Event);
    void PushButton(TBackendEventKind Kind, TPointerButton Button, int Clicks);
    TPoint Held(TPoint P) const;

    std::deque<TBackendEvent> FQueue;
    std::vector<THeadlessWindow*> FWindows;
    TPoint FPointer{-1000, -1000};
    THeadlessWindow* FPointerWindow = nullptr;
    THeadlessWindow* FFocusWindow = nullptr; // has the keyboard focus
    THeadlessWindow* FGrabWindow = nullptr;  // had the press of the buttons held
    int FButtonsHeld = 0;                    // one bit per TPointerButton
    std::optional<TRect> FConfinement;
    std::vector<std::string> FMessages;
    TShiftState FShift; // the modifiers of the last key event, held for pointer and wheel events
    TMotionPreference FMotionPreference = mpNoPreference; // SetMotionPreference
    std::vector<THeadlessMonitor> FMonitors;              // SetMonitors
    bool FBlendsWindows = false;                          // SetBlendsWindows
};

/// A window of the in-memory screen: it keeps the last pixels presented, opaque, for tests to read.
class NIMB_API THeadlessWindow : public TScreenWindow {
  public:
    /// Opens a window of Owner with its client area at screen point Origin;
    /// THeadlessBackend::CreateWindow is the usual way.
    THeadlessWindow(THeadlessBackend* Owner, const TWindowSpec& Spec, TPoint Origin);
    /// Closes the window; what lay beneath it hears the pointer come.
    ~THeadlessWindow() override;
    TPoint ClientOrigin() const override { return FOrigin; }
    int32_t ClientWidth() const override { return FWidth; }
    int32_t ClientHeight() const override { return FHeight; }
    /// Resizes the client area (negative sizes count as 0), clearing its pixels to black.
    void SetClientSize(int32_t Width, int32_t Height) override;
    void MoveTo(TPoint Origin) override { FOrigin = Origin; }
    void SetCaption(const std::string& Caption) override { FCaption = Caption; }
    std::string Caption() const override { return FCaption; }
    /// Keeps the pixels as far as they fit the client area (Pixel drops their alpha); records the
    /// whole client area as presented.
    void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) override;
    /// Keeps the pixels of Rects only, as Present does, and records each rectangle (cut to the
    /// client area) as presented.
    void PresentRects(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                      const TRect* Rects, size_t Count) override;

    /// What the screen shows of the client area: 0x00RRGGBB per pixel.
    uint32_t Pixel(int32_t X, int32_t Y) const {
        return FPixels.at(size_t(Y) * FWidth + X) & 0xFFFFFF;
    }
    /// How many times pixels were presented, so a test can tell that a change reached the screen.
    int Presents() const { return FPresents; }
    /// The rectangles presented since the window opened or ClearPresented, oldest first, in
    /// client coordinates; a whole present records the client area. The record keeps the
    /// newest MaxPresentedRecord of them.
    const std::vector<TRect>& Presented() const { return FPresented; }
    /// Forgets the rectangles presented so far.
    void ClearPresented() { FPresented.clear(); }
    /// The pixels presented since ClearPresented (overlapping rectangles count twice).
    int64_t PresentedPixels() const;
    /// The most rectangles Presented keeps.
    static constexpr size_t MaxPresentedRecord = 65536;
    /// What the window was opened with.
    const TWindowSpec& Spec() const { return FSpec; }
    /// Whether the window is a menu's list or a hint.
    bool IsPopup() const { return FSpec.Role != TWindowRole::Normal; }

  private:
    // Copies one rectangle of the presented pixels to the screen and records it.
    void Show(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride, TRect R);

    THeadlessBackend* FOwner;
    TWindowSpec FSpec;
    TPoint FOrigin;
    int32_t FWidth, FHeight;
    std::string FCaption;
    std::vector<uint32_t> FPixels;
    int FPresents = 0;
    std::vector<TRect> FPresented;
};

/// The in-memory screen: a fixed 1920 x 1080 desktop, input injected by the caller.
NIMB_API std::unique_ptr<THeadlessBackend> CreateHeadlessBackend();

} // namespace nimb
