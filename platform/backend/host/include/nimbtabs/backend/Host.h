/// \file
/// A screen that lives inside another toolkit's event loop. It has no loop of its own: the host
/// toolkit shows each hosted form in one of its own widgets (a view), hands every pointer,
/// wheel, key, enter and leave, focus and resize event to Deliver, paints when the form asks
/// for a paint, runs the framework's timers on a timer of its own and confines the pointer when
/// a control asks for it. Deliver takes the same way through TApplication as events of the
/// framework's own loop, the hit test before every pointer message included.
#pragma once

#include <nimbtabs/platform/Backend.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Menus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nimb {

class TForm;
class THostWindow;

/// What the host toolkit does for one hosted form: the widget it is shown in.
class NIMB_API THostView {
  public:
    virtual ~THostView() = default;
    /// Screen position of the view's top-left pixel.
    virtual TPoint ViewOrigin() const = 0;
    /// The form waits to be painted: the host schedules a paint of the view, in which it calls
    /// THostWindow::Paint and shows the pixels Present gives.
    virtual void RequestPaint() = 0;
    /// The form's finished pixels (0xAARRGGBB premultiplied, opaque, rows Stride bytes apart).
    /// They stay valid and in place until the next paint.
    virtual void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) = 0;
    /// Part Rect (the form's client coordinates, device pixels) waits to be painted: the host
    /// schedules a paint of that part of the view. The default schedules a paint of the whole
    /// view (RequestPaint).
    virtual void RequestPaintRect(const TRect& Rect) {
        (void)Rect;
        RequestPaint();
    }
    /// The form's pixels, as Present gives them, of which only the parts Rects changed since
    /// the last present. The default hands them to Present.
    virtual void PresentRects(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                              const TRect* Rects, size_t Count) {
        (void)Rects;
        (void)Count;
        Present(Pixels, Width, Height, Stride);
    }
    /// Confines the pointer to Rect (screen coordinates, right and bottom excluded), moving it
    /// inside first; none lifts the confinement. False when the host cannot.
    virtual bool ConfinePointer(const TRect* Rect) = 0;
};

/// The screen inside another toolkit's loop, as the file's introduction describes: it shows
/// each hosted form in a view of the host's and takes its events through Deliver.
class NIMB_API THostBackend : public TBackend {
  public:
    /// Makes a screen with no windows and a 1920 x 1080 desktop.
    THostBackend() = default;
    /// Lets the screen go; a window still open is cut off from it.
    ~THostBackend() override;

    /// Shows Form in View: opens the form as a Width x Height window of this screen (the form
    /// fills the view, its client area is the view's area). The window lives until the form is
    /// closed or freed. EInvalidOperation when another backend serves the application or the
    /// form is already showing. The size is in the view's device pixels, and the host scales
    /// what it embeds itself: a form built in code is not scaled to the screen as it opens
    /// (Embed turns its Scaled off).
    THostWindow* Embed(TForm* Form, THostView* View, int32_t Width, int32_t Height);

    /// Hands one event to the application as its loop would: Event.Window names the hosted
    /// window, Event.Screen is in screen coordinates. Painting is left to the host.
    void Deliver(const TBackendEvent& Event);

    /// Called whenever the framework's timers change, with the milliseconds until the next one
    /// is due (-1 when none runs): the host arms a timer of its own for that time and calls
    /// FireTimers when it runs out.
    std::function<void(int DelayMs)> OnTimersChanged;
    /// Fires the due timers; re-arming follows through OnTimersChanged.
    void FireTimers();
    /// Shows a message to the user; without it the message goes to stderr.
    std::function<void(const std::string& Title, const std::string& Text)> OnShowMessage;
    /// The desktop a host reports (such as its primary screen); 1920 x 1080 until it is set.
    void SetDesktop(const TRect& Value) { FDesktop = Value; }

    // TBackend

    /// Opens the window Embed asks for; EInvalidOperation for any other, pop-ups included
    /// (menus and hints are the host's).
    std::unique_ptr<TScreenWindow> CreateWindow(const TWindowSpec& Spec) override;
    /// Events come through Deliver, so there is never one waiting here.
    bool NextEvent(TBackendEvent& Event, bool Wait) override;
    /// The desktop SetDesktop gave.
    TRect Desktop() const override { return FDesktop; }
    /// Hands the message to OnShowMessage, or prints it on stderr without one.
    void ShowMessage(const std::string& Title, const std::string& Text) override;
    /// Yes: the windows are on the host's display.
    bool Interactive() const override { return true; }
    /// Menus and hints are the host toolkit's: a hosted form opens none.
    bool OpensPopups() const override { return false; }
    /// Asks the view of the window whose area holds the top-left pixel of Rect to confine the
    /// pointer; false for an empty rectangle, or when no view holds it or can.
    bool ConfinePointer(const TRect* Rect) override;
    /// Tells the host through OnTimersChanged.
    void TimersChanged() override;

    /// The window whose view holds the pointer confined, if any.
    THostWindow* Confined() const { return FConfined; }

  private:
    friend class THostWindow;
    void Forget(THostWindow* Window);

    std::vector<THostWindow*> FWindows;
    THostView* FPendingView = nullptr; // the view Embed is opening a window for
    THostWindow* FConfined = nullptr;
    TRect FDesktop{0, 0, 1920, 1080};
};

/// What a host toolkit gives the screen its widgets share (SharedHostScreen): its one timer,
/// its way of showing a message, and the desktop it reports.
struct THostScreenSetup {
    /// Becomes the screen's OnTimersChanged: arms the toolkit's timer.
    std::function<void(int DelayMs)> OnTimersChanged;
    /// Becomes the screen's OnShowMessage; none prints on stderr.
    std::function<void(const std::string& Title, const std::string& Text)> OnShowMessage;
    /// The toolkit's primary screen, as SetDesktop takes it.
    TRect Desktop{0, 0, 1920, 1080};
    /// Shows a control's context menu as the toolkit's own (SetPopupMenuHost); none shows
    /// none.
    TPopupMenuHost OnPopupMenu;
};

/// The hosted screen the application's host widgets share: the application's backend when it
/// is a hosted screen already (Setup is then not used), else a new one made from Setup. A new
/// screen becomes the application's backend and the application is initialised on it; the
/// framework's text keeps its own fontconfig configuration beside the toolkit's, and the
/// application tests a still pointer again after every event (hover follows what moves under
/// it, as the toolkits' own lists find it). A widget of every toolkit calls it as it is made.
NIMB_API THostBackend* SharedHostScreen(const THostScreenSetup& Setup);

/// The application's backend when it is a hosted screen, else none.
NIMB_API THostBackend* CurrentHostScreen();

/// A hosted form's window: its size follows the view (through Resized events), its pixels go
/// to the view.
class NIMB_API THostWindow : public TScreenWindow {
  public:
    /// Opens a Width x Height window of Owner shown in View; THostBackend::Embed is the usual way.
    THostWindow(THostBackend* Owner, THostView* View, int32_t Width, int32_t Height);
    /// Closes the window; its view is the host's to free.
    ~THostWindow() override;

    TPoint ClientOrigin() const override { return FView->ViewOrigin(); }
    int32_t ClientWidth() const override { return FWidth; }
    int32_t ClientHeight() const override { return FHeight; }
    /// Records the size the view now has (at least 1 x 1) and asks for a paint; the view decides
    /// its own size.
    void SetClientSize(int32_t Width, int32_t Height) override;
    void SetCaption(const std::string& Caption) override { FCaption = Caption; }
    std::string Caption() const override { return FCaption; }
    /// Hands the pixels to the view's Present.
    void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) override;
    /// Hands the pixels and the changed parts to the view's PresentRects.
    void PresentRects(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                      const TRect* Rects, size_t Count) override;
    /// Asks the view for a paint (THostView::RequestPaint).
    void RequestPaint() override;
    /// Asks the view for a paint of part Rect (THostView::RequestPaintRect).
    void RequestPaintRect(const TRect& Rect) override;

    /// The widget the form is shown in.
    THostView* View() const { return FView; }
    /// The hosted form.
    TForm* Form() const { return FForm; }
    /// Whether the form changed since its last paint.
    bool PaintPending() const { return FPaintPending; }
    /// Paints what changed of the form (its update region; the whole form with Force) and
    /// hands the pixels to the view's PresentRects (Present for the whole). The host calls it
    /// from its own paint.
    void Paint(bool Force = false);

  private:
    friend class THostBackend;
    THostBackend* FOwner;
    THostView* FView; // not owned
    TForm* FForm = nullptr;
    int32_t FWidth, FHeight;
    std::string FCaption;
    bool FPaintPending = true;
};

} // namespace nimb
