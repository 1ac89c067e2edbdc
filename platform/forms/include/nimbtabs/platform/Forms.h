/// \file
/// Top-level windows and the application object with its event loop.
//
// Sections:
//   1. TForm
//   2. TPopupWindow: menus' lists and hints, top-level windows over a form
//   3. TApplication: the loop, pointer routing, painting of dirty windows
#pragma once

#include <nimbtabs/platform/Backend.h>
#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/User.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. TForm
// ---------------------------------------------------------------------------------------------

/// Where a form's window opens: poDesigned at the form's Left and Top; poScreenCenter and
/// poDesktopCenter centred on the desktop. poDefault and poMainFormCenter are read from form
/// resources and open where poDesigned does.
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter };
/// A button a form's frame may offer. The window systems are told only about biMaximize: without it
/// the window offers no maximize.
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
/// The buttons a form's frame offers.
using TBorderIcons = TSet<TBorderIcon>;

/// The smallest and largest outer size of a form, frame included; 0 for no limit. The window
/// system keeps the user from making the window smaller than the minimum.
class NIMB_API TSizeConstraints : public TPersistent {
  public:
    const char* ClassName() const override { return "TSizeConstraints"; }
    ///@{
    /// A limit in pixels, 0 for none.
    int32_t MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
    ///@}
};

/// A top-level window. Its Width and Height are the outer size, frame and caption included;
/// its children sit in the client area, BorderWidth pixels in from the sides and
/// CaptionHeight + BorderWidth pixels down from the top.
///
/// A form needs no form resource: built in code (Application->CreateForm(Form), or new
/// TForm(Owner)) it starts DefaultWidth x DefaultHeight at (0, 0) with no caption; give it a
/// caption, SetClientSize, a Position and controls parented with SetParent, then Show it or run
/// the application. A client size below 1 x 1 opens a 1 x 1 window.
class NIMB_API TForm : public TWinControl, private TWindowHost {
  public:
    /// The width of the frame on each side, in pixels.
    static constexpr int32_t BorderWidth = 4;
    /// The height of the caption bar above the client area, in pixels.
    static constexpr int32_t CaptionHeight = 26;
    /// The outer width of a form built in code until it is given one.
    static constexpr int32_t DefaultWidth = 320;
    /// The outer height of a form built in code until it is given one.
    static constexpr int32_t DefaultHeight = 240;

    /// Makes a form DefaultWidth x DefaultHeight at (0, 0) in clBtnFace, owned by AOwner; a derived
    /// form reads its resource here.
    explicit TForm(TComponent* AOwner);
    /// Closes the window without raising OnClose and leaves the application's list of forms.
    ~TForm() override;
    const char* ClassName() const override { return "TForm"; }

    /// The text of the window's title bar.
    const std::string& Caption() const { return FCaption; }
    /// Sets the title, on the open window too.
    void SetCaption(const std::string& Value);
    /// Where the window opens when it is shown.
    TPosition Position() const { return FPosition; }
    /// Sets where the window opens.
    void SetPosition(TPosition Value) { FPosition = Value; }
    /// The buttons the window's frame offers.
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    /// Sets the buttons the frame offers; the window opened next follows them.
    void SetBorderIcons(TBorderIcons Value) { FBorderIcons = Value; }
    /// The limits of the form's size.
    TSizeConstraints& Constraints() { return FConstraints; }

    /// The width inside the frame.
    int32_t ClientWidth() const override { return Width() - 2 * BorderWidth; }
    /// The height below the caption bar and inside the frame.
    int32_t ClientHeight() const override { return Height() - CaptionHeight - 2 * BorderWidth; }
    /// Sizes the form so that its client area is AWidth x AHeight.
    void SetClientSize(int32_t AWidth, int32_t AHeight);
    /// The client area's screen position: the window's once it is open, else one worked out from
    /// Left and Top.
    TPoint ClientOrigin() const override;

    /// Moves the form, frame and caption included, the least distance that puts it wholly on
    /// the work area of the monitor that holds its client area's top-left corner, or of the one
    /// nearest to it (TBackend::WorkAreaAt); a form larger than that area keeps its top-left
    /// corner on it. The frame is reckoned as BorderWidth and CaptionHeight; an open window
    /// moves as TScreenWindow::MoveInside moves it, by the window manager's own frame where the
    /// screen knows it, now or once the window is framed.
    void MakeFullyVisible();
    /// Opens the window on the application's backend and paints it.
    void Show();
    /// Whether the window is open.
    bool Showing() const { return FWindow != nullptr; }
    /// Closes the window; closing the main form ends the application's loop.
    void Close();
    /// The open window on the application's screen, or none.
    TScreenWindow* Window() const { return FWindow.get(); }

    /// Paints every control into the form's surface (the whole client area) and presents it.
    void PaintAll();
    /// Paints what the update region holds, clipped to it and visiting only the controls that
    /// meet it, and presents just those rectangles; then the region is empty. Nothing happens
    /// for an empty region. A surface of a new size is painted and presented whole.
    void PaintUpdateRegion();
    /// The part of the client area that waits to be painted and presented.
    const TUpdateRegion& UpdateRegion() const { return FUpdateRegion; }
    /// The last painted client area.
    const TOffscreen* Surface() const { return FSurface.get(); }

    /// The pixel density the form was designed at (96 is 1x). A form read from a resource with
    /// Scaled true (the default) scales itself at the end of loading when the screen's density
    /// (ScreenPixelsPerInch) differs, and then records the screen's; a form built in code does the
    /// same when it first opens (Show), so that it is built in 96-dpi pixels like a stored form.
    /// Controls added after that are placed in the form's own pixels (ScaleValue). (Scaling.cpp)
    int32_t PixelsPerInch() const { return FPixelsPerInch; }
    /// Sets the density the form was designed at.
    void SetPixelsPerInch(int32_t Value) { FPixelsPerInch = Value; }
    /// Whether the form scales itself to the screen's density at load, or a form built in code
    /// when it first opens (the default).
    bool Scaled() const { return FScaled; }
    /// Turns scaling at load (or at the first Show) on or off.
    void SetScaled(bool Value) { FScaled = Value; }
    /// The client size, the size constraints (outside the frame) and the form's font scale with
    /// the controls.
    void ChangeScale(int32_t M, int32_t D) override;
    /// Scales the form to the screen's density when Scaled holds and the densities differ.
    void Loaded() override;
    /// Whether the form has been scaled for the screen: by Loaded, or by the first Show of a
    /// form built in code (also when Scaled was off or nothing needed to change).
    bool ScaledForScreen() const { return FScaledForScreen; }

    /// A handler a form resource may bind. The framework never raises it: a form does its creation
    /// work in its constructor, after reading its resource.
    TNotifyEvent OnCreate;
    /// Raised by Close before the window goes.
    TNotifyEvent OnClose;

    /// The control that has the keyboard focus while the window does (Focus.cpp). It keeps its
    /// place while the window is inactive and gets the focus back when the window does.
    TWinControl* ActiveControl() const { return FActiveControl; }
    /// Moves the focus to Control (none clears it): OnExit and WM_KILLFOCUS for the old one,
    /// then OnEnter and WM_SETFOCUS for the new one.
    void SetActiveControl(TWinControl* Control);
    /// Whether the window has the keyboard focus.
    bool WindowActive() const { return FWindowActive; }
    /// The controls Tab visits, in tab order: depth first, each parent's children by TabOrder.
    std::vector<TWinControl*> TabList();
    /// Focuses the next (GoForward) or previous control in tab order after Current, wrapping.
    void SelectNext(TWinControl* Current, bool GoForward);
    /// Whether focus cues (focus rectangles) show: they do once the keyboard has been used in
    /// the window.
    bool FocusCues() const { return FFocusCues; }
    /// Shows the focus cues from now on; the window's first key does it.
    void ShowFocusCues();
    /// Offers a key to every control for a window-wide shortcut; true when one took it.
    bool IsShortCut(WORD Key, TShiftState Shift);

  protected:
    /// Fills the client area with the form's colour.
    void PaintWindow(HDC DC) override;
    /// Tab and Shift+Tab that the focused control left alone move the focus along the tab order.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    /// A frame named by the caption, active while the window has the keyboard focus.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    void InvalidateWindowRect(const TRect& Rect) override;
    void SetWindowActive(bool Value);
    // Scales the form from its PixelsPerInch to the screen's once, when Scaled holds.
    void ScaleForScreen();
    // Every form in existence, so that a destroyed control is forgotten as active control.
    static std::vector<TForm*>& LivingForms();
    friend class TApplication;

    std::string FCaption;
    TPosition FPosition = poDesigned;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TSizeConstraints FConstraints;
    std::unique_ptr<TScreenWindow> FWindow;
    std::unique_ptr<TOffscreen> FSurface;
    TUpdateRegion FUpdateRegion;
    TUpdateRegion FPainting;               // the region being painted, kept for its memory
    TWinControl* FActiveControl = nullptr; // not owned; forgotten when it is destroyed
    bool FWindowActive = false;
    bool FFocusCues = false;
    uint64_t FRaised = 0; // when the window last opened or was activated, in raise order
    int32_t FPixelsPerInch = 96;
    bool FScaled = true;
    bool FScaledForScreen = false; // Loaded or the first Show has had its chance to scale
};

/// The parent form of a control, or none. A control on a pop-up window counts the form the
/// pop-up floats over as its parent form.
NIMB_API TForm* GetParentForm(const TControl* Control);

// ---------------------------------------------------------------------------------------------
// 2. TPopupWindow
// ---------------------------------------------------------------------------------------------

/// A borderless top-level window that floats over a form: an open menu's list, a hint. It opens
/// on the screen at a screen position, above the other windows and free to reach past the
/// form's edges, and never takes the keyboard focus: the keys stay with the form, which hands
/// them to the pop-up the application names (SetPopup). Its Left and Top are screen
/// coordinates. It is dismissed when its form closes, goes or loses the focus. Its text is
/// drawn in the desktop's interface face ("Segoe UI", 9 points) at the form's pixel density.
class NIMB_API TPopupWindow : public TCustomControl, private TWindowHost {
  public:
    /// Makes a hidden pop-up of the role given over form Over, owned by the caller.
    TPopupWindow(TForm* Over, TWindowRole Role);
    /// Hides the window.
    ~TPopupWindow() override;
    const char* ClassName() const override { return "TPopupWindow"; }

    /// The form it floats over; none once that form has gone.
    TForm* Form() const { return FForm; }
    /// What the window is to the window system: a menu's list or a hint.
    TWindowRole Role() const { return FRole; }
    /// Opens the window with its client area at screen rectangle Bounds, or moves and sizes it
    /// there when it is open. Nothing opens without a showing form, or on a screen that opens
    /// no pop-ups.
    void ShowAt(const TRect& Bounds);
    /// Closes the window, which can be shown again.
    void Hide();
    /// Whether the window is open.
    bool Showing() const { return FWindow != nullptr; }
    /// The open window on the application's screen, or none.
    TScreenWindow* Window() const { return FWindow.get(); }
    /// The window's screen position.
    TPoint ClientOrigin() const override;
    /// Paints the window into its surface and presents it.
    void PaintAll();
    /// Paints and presents what the update region holds, as TForm::PaintUpdateRegion does.
    void PaintUpdateRegion();
    /// The part of the window that waits to be painted and presented.
    const TUpdateRegion& UpdateRegion() const { return FUpdateRegion; }
    /// The last painted client area.
    const TOffscreen* Surface() const { return FSurface.get(); }
    /// Whether the pointer's input stops here; a hint's goes on to what lies beneath.
    bool TakesPointer() const { return FRole != TWindowRole::Tooltip; }
    /// How opaque the window shows, 255 (the default) fully, on a screen that blends windows
    /// (TBackend::BlendsWindows); it takes effect when the window next opens.
    uint8_t Opacity() const { return FOpacity; }
    /// Sets Opacity.
    void SetOpacity(uint8_t Value) { FOpacity = Value; }
    /// Closes the pop-up for good (its form went away or lost the focus, or a press landed
    /// elsewhere): hides it, and its owner may free it.
    virtual void Dismiss() { Hide(); }

  protected:
    /// Closes the pop-up (Dismiss) on WM_CANCELMODE.
    void Dispatch(TMessage& Message) override;

  private:
    friend class TApplication;
    void InvalidateWindowRect(const TRect& Rect) override;
    static std::vector<TPopupWindow*>& Living();

    TForm* FForm; // not owned
    TWindowRole FRole;
    uint8_t FOpacity = 255;
    std::unique_ptr<TScreenWindow> FWindow;
    std::unique_ptr<TOffscreen> FSurface;
    TUpdateRegion FUpdateRegion;
    TUpdateRegion FPainting;
};

// ---------------------------------------------------------------------------------------------
// 3. TApplication
// ---------------------------------------------------------------------------------------------

/// Another source of work that the application's loop serves beside the screen's input (an
/// accessibility bridge's message bus): the loop sleeps on its descriptors together with the
/// screen's, so an idle program still wakes for nothing. Every Prepare is followed by one
/// Dispatch.
class NIMB_API TLoopSource {
  public:
    virtual ~TLoopSource() = default;
    /// Before the loop sleeps: adds the descriptors to wait on to Fds and lowers TimeoutMs to
    /// the longest the source lets the loop sleep (0 when work is waiting; -1 means no limit).
    virtual void Prepare(std::vector<TWaitDescriptor>& Fds, int& TimeoutMs) = 0;
    /// After the sleep, with the Revents the wait filled in: does the work that is ready.
    virtual void Dispatch(std::vector<TWaitDescriptor>& Fds) = 0;
};

/// The application: it holds the screen backend, the forms and the pop-ups, runs the event loop
/// that routes input to controls and paints what changed, and serves the timers and hints. A
/// program has one, the Application object.
class NIMB_API TApplication : public TComponent, private TPointerService {
  public:
    /// Makes an application without a screen; the framework makes the Application object itself.
    explicit TApplication(TComponent* AOwner);
    /// Frees the hint window and the forms it owns while the screen still exists, then the
    /// screen.
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    /// The screen backend to use, given before Initialize; pop-ups open on the old screen are
    /// dismissed.
    void SetBackend(std::unique_ptr<TBackend> Backend);
    /// The screen in use, or none.
    TBackend* Backend() const { return FBackend.get(); }
    /// Readies the loop and makes the screen carry out the pointer services (ClipCursor,
    /// _TrackMouseEvent). EInvalidOperation when no screen was set.
    void Initialize();

    /// Creates a form owned by the application; the first one becomes the main form.
    template <typename T> void CreateForm(T*& Reference) {
        Reference = nullptr;
        T* Form = new T(this);
        if (!FMainForm)
            FMainForm = Form;
        Reference = Form;
    }
    /// The first form CreateForm made, whose closing ends Run.
    TForm* MainForm() const { return FMainForm; }
    /// Makes Form the main form, whose closing ends Run: a program of several equal windows
    /// hands the part on when its main window closes while others stay open.
    void SetMainForm(TForm* Form) { FMainForm = Form; }

    /// Shows the main form and runs the loop until it closes (or Terminate is called).
    void Run();
    /// Asks Run to stop once the event in hand is handled.
    void Terminate() { FTerminated = true; }
    /// Whether Terminate was called (or the main form closed) since Run began.
    bool Terminated() const { return FTerminated; }
    /// Handles every input event already waiting, serves the loop source, then paints what is
    /// dirty.
    void ProcessMessages();
    /// Sets the source of work the loop serves beside the screen (none removes it); not owned.
    void SetLoopSource(TLoopSource* Value) { FLoopSource = Value; }
    /// The source of work the loop serves beside the screen, or none.
    TLoopSource* LoopSource() const { return FLoopSource; }
    /// Handles one backend event as the loop would.
    void HandleEvent(const TBackendEvent& Event);
    /// Paints and presents the update region of every form and pop-up that has one.
    void PaintDirtyForms();

    /// When set, Run paints once, writes the main form's client area to this PNG and stops. The
    /// pop-ups open over the main form are drawn into it where they cover its client area.
    void SetScreenshotPath(const std::string& Path) { FScreenshotPath = Path; }

    /// Shows an exception to the user: a message box on a real display, stderr otherwise.
    void ShowException(const std::exception& E);

    /// A pop-up (a drop-down list, an open menu) that a press or a wheel turn anywhere but on
    /// itself or on its owner closes; the application sends it WM_CANCELMODE then. None when no
    /// pop-up is open. While it is open the keys of its form go to the owner.
    void SetPopup(TControl* Popup, TControl* PopupOwner);
    /// The pop-up that a press elsewhere closes, or none.
    TControl* Popup() const { return FPopup; }
    /// The pop-up windows showing, the topmost last.
    const std::vector<TPopupWindow*>& PopupWindows() const { return FPopupWindows; }
    /// The forms whose windows are open, in the order they opened.
    const std::vector<TForm*>& ShownForms() const { return FForms; }
    /// The shown form whose client area holds screen point Screen, or none; where windows
    /// overlap, the one opened or activated last, which the window system shows on top.
    TForm* FormAt(TPoint Screen) const;

    /// The control the pointer is over, or none.
    TControl* MouseControl() const { return FMouseControl; }
    /// The control holding the pointer capture: the one a client press went down on, which
    /// gets the pointer's messages until the last button comes up. None otherwise.
    TControl* CaptureControl() const { return FCapture; }

    /// Whether hover follows what moves under a still pointer: when the window under the
    /// pointer moves or is resized, or a control calls RetestPointer (User.h) because its parts
    /// moved, the application routes a move at the pointer's last place as soon as the event in
    /// hand is handled and no button is held, as if the pointer had moved there: the hit test
    /// and the enter and leave notices find what lies under it now. Off by default: the pointer
    /// is then tested only when the screen reports it.
    bool RetestStillPointer() const { return FRetestStillPointer; }
    /// Turns the hover re-test under a still pointer on or off.
    void SetRetestStillPointer(bool Value);

    /// The clock the timers run on, in milliseconds (Timers.cpp). The loop fires every due
    /// timer and, while idle, sleeps in the backend until the next one is due.
    uint64_t TickCount() const;
    /// Gives the timers another clock in milliseconds (none restores the steady clock); tests step
    /// time with it.
    void SetClock(std::function<uint64_t()> Clock) { FClock = std::move(Clock); }
    /// Fires every timer that is due now.
    void ProcessTimers();
    /// Milliseconds until the next timer is due: 0 when one is due, -1 when none runs.
    int NextTimerDelay() const;

    /// Whether things should not move on the screen, as the user asked: NIMB_REDUCE_MOTION=1
    /// in the environment, or the screen reports that the desktop asks for reduced motion
    /// (TBackend::MotionPreference). An animation asks here each time it would start.
    bool ReducedMotion() const;

    /// How long the pointer must rest before a hint shows, in milliseconds; 500 by default
    /// (Hints.cpp). A hint shows HintPause ms after the pointer comes to a control (or a part
    /// of one) with a hint, and goes HintHidePause ms later, on a press, the wheel or when the
    /// pointer leaves; while one shows, the next control's hint follows at once.
    unsigned HintPause() const { return FHintPause; }
    /// Sets how long the pointer must rest before a hint shows.
    void SetHintPause(unsigned Value) { FHintPause = Value; }
    /// How long a hint stays, in milliseconds; 2500 by default.
    unsigned HintHidePause() const { return FHintHidePause; }
    /// Sets how long a hint stays.
    void SetHintHidePause(unsigned Value) { FHintHidePause = Value; }
    /// The hint shown now, or empty.
    const std::string& HintText() const { return FHintText; }
    /// The window of the hint shown now, or none.
    class THintWindow* HintWindow() const;
    /// Hides the hint showing and forgets the one pending.
    void CancelHint();

  private:
    friend class TForm;
    friend class TTimer;
    friend class TPopupWindow;
    friend class THintWindow;
    // The pointer moved to Screen over Over (none: off every control).
    void HintMove(TControl* Over, TPoint Screen);
    void HintTimer();
    void ShowHintWindow();
    void HideHintWindow();
    void StartTimer(class TTimer* Timer);
    void StopTimer(class TTimer* Timer);
    void DropTimer(class TTimer* Timer);
    // Keys, typed text and the wheel (Focus.cpp).
    void RouteKey(const TBackendEvent& Event, TForm* Form);
    void RouteText(const TBackendEvent& Event, TForm* Form);
    void RouteWheel(const TBackendEvent& Event, TForm* Form);
    // The pointer services, carried out for the controls through the backend.
    bool ClipCursor(const TRect* Rect) override;
    bool TrackMouseLeave(HWND Window) override;
    void RetestPointer() override;
    static void ControlDestroyed(TControl* Control);
    // Routes a move at the pointer's last place when a re-test waits and may run now.
    void RunPointerRetest();
    // The same, from the loop before it paints, showing what a handler throws.
    void RetestBeforePaint();

    void RoutePointer(const TBackendEvent& Event, TForm* Form);
    void SetMouseControl(TControl* Control);
    void SendLeaveToTracked(TControl* NowOver);
    void CancelPointerModes(TForm* Form);
    // The next stamp of the order in which windows came to the top.
    uint64_t NextRaise() { return ++FRaises; }
    TForm* FormOf(TScreenWindow* Window) const;
    TPopupWindow* PopupWindowOf(TScreenWindow* Window) const;
    // The form's pop-up windows are dismissed (it closes, goes or lost the focus).
    void DismissPopups(TForm* Form);
    void WriteScreenshot();
    void ForgetControl(TControl* Control);
    void ForgetForm(TForm* Form);

    // Sleeps until input, a due timer or the loop source's work; handles the input.
    void Idle();
    // Lets the loop source do the work that is ready now, without sleeping.
    void ServeLoopSource();
    std::unique_ptr<TBackend> FBackend;
    TLoopSource* FLoopSource = nullptr; // not owned
    std::vector<TWaitDescriptor> FWaitFds;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    std::string FScreenshotPath;
    TControl* FMouseControl = nullptr; // under the pointer
    TControl* FCapture = nullptr;      // receives the pointer while a client press is held
    HWND FTrackedLeave = nullptr;      // asked for WM_MOUSELEAVE
    TControl* FPopup = nullptr;
    TControl* FPopupOwner = nullptr;
    int FButtonsDown = 0;
    TForm* FPointerForm = nullptr; // the form the pointer was last routed over; none once it left
    TPoint FPointerScreen;         // where the pointer was last reported
    TShiftState FPointerShift;     // and the modifiers held then
    bool FRetestStillPointer = false; // SetRetestStillPointer
    bool FRetestPending = false;      // what lies under the still pointer moved
    int FSwallowedButtons = 0;  // buttons whose press closed a pop-up: their release goes nowhere
    std::vector<TForm*> FForms; // shown, in the order they were shown
    uint64_t FRaises = 0;       // windows raised so far (TForm::FRaised)
    std::vector<TPopupWindow*> FPopupWindows; // showing, in the order they opened
    double FWheelRest[2] = {0, 0}; // the parts of a wheel unit not yet sent, horizontal first
    struct TTimerEntry {
        class TTimer* Timer;
        uint64_t Due;
    };
    std::vector<TTimerEntry> FTimers;
    std::function<uint64_t()> FClock;
    unsigned FHintPause = 500, FHintHidePause = 2500;
    std::unique_ptr<class TTimer> FHintTimer;       // made on the first hint
    TControl* FHintControl = nullptr;               // the control whose hint is pending or showing
    TPoint FHintPoint;                              // the pointer's last screen position
    std::string FHintPending;                       // the hint the pause is running for
    std::string FHintText;                          // the hint showing
    std::unique_ptr<class THintWindow> FHintWindow; // made on the first hint shown
};

/// The pop-up that shows a hint below the pointer.
class NIMB_API THintWindow : public TPopupWindow {
  public:
    /// Makes a hidden hint window over form Over.
    explicit THintWindow(TForm* Over);
    const char* ClassName() const override { return "THintWindow"; }
    /// The hint text the window shows.
    const std::string& Text() const { return FText; }
    /// Sets the text, repainting the window.
    void SetText(const std::string& Value);
    /// The size Text takes in the window, frame included.
    TPoint Extent(const std::string& Text);
    /// Hides the hint through the application, which forgets it.
    void Dismiss() override;

  protected:
    /// Draws the text in a framed box in the hint colours.
    void Paint() override;
    /// A tool tip named by its text.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    std::string FText;
};

/// The application object.
extern NIMB_API TApplication* Application;

} // namespace nimb
