/// \file
/// The screen a form lives on. A backend opens top-level windows, presents their finished
/// pixels, delivers the user's input as screen-coordinate events, confines the pointer and
/// shows message boxes. Three backends implement it: Sdl (a real window), Headless (an
/// in-memory screen for tests and screenshots) and Host (a screen inside another toolkit's
/// loop, such as the Qt widget's).
#pragma once

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nimb {

/// What an input event from the screen tells; the fields of TBackendEvent that it names carry the
/// details.
enum class TBackendEventKind {
    PointerMove,  ///< The pointer moved to Screen.
    ButtonDown,   ///< Button went down at Screen; Clicks 2 for the second press of a double click.
    ButtonUp,     ///< Button came up at Screen.
    PointerLeft,  ///< The pointer left the window.
    Resized,      ///< The window's client area is now Width x Height.
    CloseRequest, ///< The user asked to close the window.
    FocusLost,    ///< The window lost the keyboard focus (and with it any pointer grab).
    Exposed,      ///< The window must be presented again.
    KeyDown,      ///< Key went down (Repeat: auto-repeat of a key held down).
    KeyUp,        ///< Key came up.
    TextInput,    ///< The user typed Text (UTF-8).
    Wheel,        ///< The wheel turned by WheelX, WheelY notches with the pointer at Screen.
    FocusGained,  ///< The window got the keyboard focus.
    Moved,        ///< The window moved on the screen: its client area starts at ClientOrigin().
};

///@{
/// A modifier key as the headless screen takes them (THeadlessBackend::KeyDown).
constexpr uint8_t kmShift = 1;
constexpr uint8_t kmCtrl = 2;
constexpr uint8_t kmAlt = 4;
///@}

/// A pointer button, as the screen reports it.
enum class TPointerButton { Left, Right, Middle };

/// One input event as a screen delivers it, in screen coordinates. Kind says which fields count.
struct NIMB_API TBackendEvent {
    /// What happened.
    TBackendEventKind Kind = TBackendEventKind::PointerMove;
    /// The window the event belongs to.
    class TScreenWindow* Window = nullptr;
    /// The pointer's screen position, for pointer and wheel events.
    TPoint Screen;
    /// The button that went down or came up.
    TPointerButton Button = TPointerButton::Left;
    /// 1 for a press, 2 for the second press of a double click.
    int Clicks = 1;
    ///@{
    /// The new client size, for Resized.
    int32_t Width = 0, Height = 0;
    ///@}
    uint16_t Key = 0; ///< The key, as a virtual key code (VK_...).
    /// The modifier keys held (ssShift, ssCtrl, ssAlt) with a key, pointer or wheel event.
    TShiftState Shift;
    /// Whether a KeyDown repeats a key held down.
    bool Repeat = false;
    /// The typed text, for TextInput.
    std::string Text;
    ///@{
    /// Notches, fractional on devices that give finer steps: Y positive away from the user,
    /// X positive to the right.
    double WheelX = 0, WheelY = 0;
    ///@}
};

/// What a top-level window is to the window system.
enum class TWindowRole {
    Normal,    ///< A framed application window that takes the keyboard focus.
    PopupMenu, ///< An open menu's list: borderless, above the other windows, never focused.
    Tooltip,   ///< A hint: like a menu's list, and the pointer's input goes to what is beneath.
};

/// What a window is opened with (TBackend::CreateWindow).
struct NIMB_API TWindowSpec {
    /// The title bar's text.
    std::string Caption;
    /// An application window or a pop-up.
    TWindowRole Role = TWindowRole::Normal;
    ///@{
    /// The client area's size in pixels.
    int32_t ClientWidth = 0, ClientHeight = 0;
    ///@}
    ///@{
    /// The smallest client size the user may give the window; 0 for no limit.
    int32_t MinClientWidth = 0, MinClientHeight = 0;
    ///@}
    bool Centered = false; ///< Whether the window opens centred on the desktop, else at Position.
    TPoint Position;       ///< Where the client area opens when not centred (a pop-up's exactly).
    /// Whether the user may resize the window.
    bool Resizable = true;
    /// Whether the frame offers to maximize the window.
    bool Maximizable = true;
    /// How opaque the whole window shows, 255 fully; below that it lets what lies beneath
    /// show through, on a screen that blends windows (TBackend::BlendsWindows) and only there.
    uint8_t Opacity = 255;
};

/// A file descriptor another source of work waits on with the screen's input, laid out as
/// poll() takes it: the loop's screen sleeps until one is ready (TApplication::SetLoopSource).
struct NIMB_API TWaitDescriptor {
    int Fd = -1;       ///< the descriptor
    short Events = 0;  ///< what to wait for (POLLIN, POLLOUT, ...)
    short Revents = 0; ///< what happened, filled in by the wait
};

/// What the desktop asks of programs that move things on the screen.
enum TMotionPreference : uint8_t {
    mpNoPreference, ///< nothing said: animations as the program has them
    mpReduce,       ///< as little movement as may be: animations off
};

/// One top-level window on a screen: what the framework asks of it is to show pixels, report its
/// place and size, and carry its caption.
class NIMB_API TScreenWindow {
  public:
    virtual ~TScreenWindow() = default;
    /// Screen position of the client area's top-left pixel.
    virtual TPoint ClientOrigin() const = 0;
    /// The client area's width in pixels.
    virtual int32_t ClientWidth() const = 0;
    /// The client area's height in pixels.
    virtual int32_t ClientHeight() const = 0;
    /// Resizes the client area.
    virtual void SetClientSize(int32_t Width, int32_t Height) = 0;
    /// Moves the client area's top-left pixel to screen point Origin (pop-ups follow what they
    /// belong to). A window placed by another toolkit stays where that toolkit put it.
    virtual void MoveTo(TPoint Origin) { (void)Origin; }
    /// How far the window manager's frame reaches past the client area on each side: the
    /// widths of its left, top, right and bottom parts. All 0 while the screen does not know
    /// them (before the window manager framed the window, or on a screen without frames).
    virtual TRect FrameExtents() const { return {}; }
    /// Moves the window the least distance that puts it, frame included, wholly inside Area
    /// (screen coordinates; KeepInside). The frame is FrameExtents where the screen knows it,
    /// else Reckoned (the widths of its parts, as FrameExtents gives them). A screen that
    /// learns the frame only once the window manager has framed the window moves it again
    /// then.
    virtual void MoveInside(const TRect& Area, const TRect& Reckoned);
    /// Sets the title bar's text.
    virtual void SetCaption(const std::string& Caption) = 0;
    /// The title bar's text.
    virtual std::string Caption() const = 0;
    /// Shows Width x Height pixels (0xAARRGGBB rows, Stride bytes apart) as the client area.
    virtual void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) = 0;
    /// Shows only the parts Rects (Count rectangles inside the client area, which may overlap)
    /// of the Width x Height pixels, as Present would; the rest of the window keeps what it
    /// showed. A window that cannot show parts presents everything, the default.
    virtual void PresentRects(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                              const TRect* Rects, size_t Count) {
        (void)Rects;
        (void)Count;
        Present(Pixels, Width, Height, Stride);
    }
    /// The form has changed and waits to be painted. The framework's own loop paints dirty
    /// forms when it is idle; a window that lives in another toolkit's loop asks that toolkit
    /// for a paint here.
    virtual void RequestPaint() {}
    /// Part Rect (client coordinates) of the form has changed and waits to be painted; a window
    /// in another toolkit's loop asks that toolkit to paint just that part. The default asks
    /// for a paint (RequestPaint).
    virtual void RequestPaintRect(const TRect& Rect) {
        (void)Rect;
        RequestPaint();
    }
};

/// The screen a program's forms live on: it opens windows and delivers input. Sdl, Headless and
/// Host implement it; TApplication::SetBackend picks one.
class NIMB_API TBackend {
  public:
    virtual ~TBackend() = default;
    /// Opens a window; EInvalidOperation when the screen cannot. A pop-up (a role other than
    /// Normal) opens at Spec.Position without a frame and leaves the keyboard focus where it is.
    virtual std::unique_ptr<TScreenWindow> CreateWindow(const TWindowSpec& Spec) = 0;
    /// Takes the next input event; with Wait, blocks until one arrives. False when none.
    virtual bool NextEvent(TBackendEvent& Event, bool Wait) = 0;
    /// Blocks until an event arrives or TimeoutMs milliseconds have passed (a negative timeout
    /// waits for ever); the loop sleeps here until the next timer is due. False when none came.
    /// A backend that cannot wait with a timeout only polls.
    virtual bool WaitEvent(TBackendEvent& Event, int TimeoutMs) {
        return NextEvent(Event, TimeoutMs < 0);
    }
    /// WaitEvent that also ends when one of Extra is ready, filling in its Revents. The base
    /// sleeps at most 10 ms at a time and then looks at Extra; a screen that sleeps in poll()
    /// itself waits on Extra with its own descriptors and sleeps for as long as asked.
    virtual bool WaitWithDescriptors(TBackendEvent& Event, int TimeoutMs,
                                     std::vector<TWaitDescriptor>& Extra);
    /// Whether WaitWithDescriptors sleeps for as long as asked (the screen polls the extra
    /// descriptors with its own), so that a descriptor watched for a rare event costs an idle
    /// program nothing. The base answers false.
    virtual bool WaitsOnDescriptors() const { return false; }
    /// The primary desktop area, in screen coordinates.
    virtual TRect Desktop() const = 0;
    /// The work area (its bounds less the desktop's panels and docks) of the monitor that holds
    /// screen point P, or of the one nearest to it, in screen coordinates. The base answers the
    /// primary desktop area.
    virtual TRect WorkAreaAt(TPoint P) const {
        (void)P;
        return Desktop();
    }
    /// Whether the screen blends a window that is not fully opaque (TWindowSpec::Opacity) with
    /// what lies beneath it, as of now. On X that takes a compositing manager; without one a
    /// translucent window shows only its own pixels, so a program draws such a window opaque
    /// there. The base answers false.
    virtual bool BlendsWindows() const { return false; }
    /// Shows a message to the user: a message box on a real display; the in-memory screen keeps
    /// it for tests.
    virtual void ShowMessage(const std::string& Title, const std::string& Text) = 0;
    /// Whether the windows are on a real display (as opposed to an in-memory screen).
    virtual bool Interactive() const = 0;
    /// Whether the screen opens pop-up windows (menus, hints). A screen inside another
    /// toolkit may leave those to that toolkit; the framework then opens none.
    virtual bool OpensPopups() const { return true; }
    /// Confines the pointer to Rect (screen coordinates, right and bottom excluded), moving it
    /// inside first; none lifts the confinement. Answers whether the screen did it.
    virtual bool ConfinePointer(const TRect* Rect) = 0;
    /// What the desktop asks about animations. The base asks the desktop's settings
    /// (DesktopMotionPreference) on a real display and says nothing on an in-memory one.
    virtual TMotionPreference MotionPreference() const;
    /// The running timers changed: one started or stopped, or due ones fired. The framework's
    /// own loop asks for the next due time whenever it waits; a backend that lives in another
    /// toolkit's loop re-arms that toolkit's timer for Application->NextTimerDelay() here.
    virtual void TimersChanged() {}
};

/// What the desktop's settings ask about animations (DesktopSettings.cpp): on an X display
/// (DISPLAY), the XSETTINGS that the desktop's settings daemon publishes, where GTK's
/// gtk-enable-animations is the setting Gtk/EnableAnimations, 0 asking for reduced motion.
/// Read once, the first time it is asked; mpNoPreference without an X display, a settings
/// owner or the setting.
NIMB_API TMotionPreference DesktopMotionPreference();
/// The motion preference that XSETTINGS data states: the _XSETTINGS_SETTINGS property of the
/// _XSETTINGS_S<screen> selection's owner, Size bytes at Data. mpReduce when it holds
/// Gtk/EnableAnimations as an integer 0; mpNoPreference when it holds another value, lacks
/// the setting or is malformed (cut short, an unknown type, lengths past its end).
NIMB_API TMotionPreference MotionPreferenceFromXSettings(const uint8_t* Data, size_t Size);

} // namespace nimb
