// The SDL backend: a real window, real input, pointer confinement and message boxes.
//
// The window's surface is a plain framebuffer in system memory (accelerated framebuffers
// would load a software GL stack for nothing); a form's finished pixels are copied into it
// row by row.
//
// Sections:
//   1. The video subsystem and window handles (owners with a fixed shutdown order)
//   2. Window-manager hints (X11)
//   3. TSdlWindow
//   4. TSdlBackend
#include <nimbtabs/backend/Sdl.h>

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Scaling.h>

#include "DisplayScale.h"
#include "ShmPresenter.h"
#include "XlibFunctions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace nimb {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. The video subsystem and window handles
// ---------------------------------------------------------------------------------------------

// Xlib's own handlers end the program with exit(): a protocol error (a request about a window
// the window manager has already taken down as the program closes it) then ran the program's
// exit-time destructors from inside Xlib, which destroyed the windows on the same connection
// again, and a lost connection could leave the program spinning in them. A protocol error is
// reported and dropped instead; a lost connection ends the program at once.
int OnXError(Display*, XErrorEvent* E) {
    SDL_Log("%s: X error %d on request %d.%d ignored", program_invocation_short_name,
            int(E->error_code), int(E->request_code), int(E->minor_code));
    return 0;
}

int OnXIOError(Display*) {
    std::fprintf(stderr, "%s: the connection to the display is lost\n",
                 program_invocation_short_name);
    std::_Exit(1);
}

// SDL's video subsystem on a real display, open while this object lives. Only the drivers of a
// display the environment names are allowed: left to itself SDL falls back to its off-screen
// driver when no display answers, and a window program would then run on, invisible.
class TSdlVideo {
  public:
    TSdlVideo() {
        std::string Drivers, Displays, Silent;
        auto Offer = [&](const char* Variable, const char* Driver, const char* Kind,
                         const char* Server) {
            const char* Name = std::getenv(Variable);
            if (!Name || !*Name)
                return;
            Drivers += Drivers.empty() ? Driver : std::string(",") + Driver;
            Displays += Displays.empty() ? "" : " or ";
            Displays += Format("the %s display '%s'", Kind, Name);
            Silent += Silent.empty() ? "" : " and ";
            Silent += Format("no %s answers at the display '%s'", Server, Name);
        };
        // X first, Wayland where no X server is named: menus and hints are pop-up windows
        // the window system must place where they are asked to be, which X does (and a
        // Wayland desktop's XWayland with it) and SDL's Wayland driver does not.
        Offer("DISPLAY", "x11", "X", "X server");
        // libwayland finds a display named by a relative name in XDG_RUNTIME_DIR, and where
        // that is unset or relative it prints a complaint of its own before SDL hears of the
        // failure: such a display cannot answer, so it is not asked and the message says why.
        const char* Wayland = std::getenv("WAYLAND_DISPLAY");
        const char* RuntimeDir = std::getenv("XDG_RUNTIME_DIR");
        if (Wayland && *Wayland && Wayland[0] != '/' && (!RuntimeDir || RuntimeDir[0] != '/')) {
            Silent += Silent.empty() ? "" : " and ";
            Silent +=
                Format("no Wayland compositor can be reached at the display '%s' "
                       "(XDG_RUNTIME_DIR is %s)",
                       Wayland, RuntimeDir && *RuntimeDir ? "not an absolute path" : "not set");
            if (Drivers.empty())
                throw EInvalidOperation(Format("Cannot open a window: %s", Silent.c_str()));
        } else {
            Offer("WAYLAND_DISPLAY", "wayland", "Wayland", "Wayland compositor");
        }
        if (Drivers.empty())
            throw EInvalidOperation("No display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, Drivers.c_str(), SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // SDL says "x11 not available" when no server answers, as if the program lacked
            // X support: the user needs to hear which display is silent.
            const std::string Why = SDL_GetError();
            const std::string Tail = " not available";
            if (Why.size() >= Tail.size() &&
                Why.compare(Why.size() - Tail.size(), Tail.size(), Tail) == 0)
                throw EInvalidOperation(Format("Cannot open a window: %s", Silent.c_str()));
            throw EInvalidOperation(Format("Cannot open %s: %s", Displays.c_str(), Why.c_str()));
        }
        const char* Driver = SDL_GetCurrentVideoDriver();
        if (!Driver || (std::strcmp(Driver, "x11") != 0 && std::strcmp(Driver, "wayland") != 0)) {
            Quit();
            throw EInvalidOperation(Format("Cannot open %s: SDL chose its '%s' video driver",
                                           Displays.c_str(), Driver ? Driver : "(none)"));
        }
        if (std::strcmp(Driver, "x11") == 0) {
            FXlib = std::make_unique<TXlib>();
            if (FXlib->Complete()) {
                FOldErrorHandler = FXlib->SetErrorHandler(OnXError);
                FOldIOErrorHandler = FXlib->SetIOErrorHandler(OnXIOError);
                FXShm = std::make_unique<TXShm>();
                if (!FXShm->Complete())
                    FXShm.reset();
            } else {
                FXlib.reset();
            }
        }
    }
    ~TSdlVideo() {
        Quit();
        if (FXlib) {
            FXlib->SetErrorHandler(FOldErrorHandler);
            FXlib->SetIOErrorHandler(FOldIOErrorHandler);
        }
    }
    TSdlVideo(const TSdlVideo&) = delete;
    TSdlVideo& operator=(const TSdlVideo&) = delete;

    // Xlib when the display is an X server; none on Wayland.
    const TXlib* Xlib() const { return FXlib.get(); }
    // Its shared-memory extension, where the library has it.
    const TXShm* XShm() const { return FXShm.get(); }

  private:
    // Closing the video subsystem closes the display connection; SDL_Quit then ends the rest
    // of SDL (its event queue and hints), so nothing of it outlives the backend.
    static void Quit() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
    std::unique_ptr<TXlib> FXlib;
    std::unique_ptr<TXShm> FXShm;
    XErrorHandler FOldErrorHandler = nullptr;
    XIOErrorHandler FOldIOErrorHandler = nullptr;
};

struct TSdlWindowDeleter {
    void operator()(SDL_Window* W) const { SDL_DestroyWindow(W); }
};
using TSdlWindowHandle = std::unique_ptr<SDL_Window, TSdlWindowDeleter>;

// ---------------------------------------------------------------------------------------------
// 2. Window-manager hints (X11)
// ---------------------------------------------------------------------------------------------

// The Motif window-manager hints, the property X window managers read for the functions and
// decorations to offer a window (X11 stores each field as a long).
struct TMotifWmHints {
    unsigned long Flags, Functions, Decorations;
    long InputMode;
    unsigned long InputStatus;
};
constexpr unsigned long MWM_HINTS_FUNCTIONS = 1 << 0, MWM_HINTS_DECORATIONS = 1 << 1;
constexpr unsigned long MWM_FUNC_RESIZE = 1 << 1, MWM_FUNC_MOVE = 1 << 2,
                        MWM_FUNC_MINIMIZE = 1 << 3, MWM_FUNC_MAXIMIZE = 1 << 4,
                        MWM_FUNC_CLOSE = 1 << 5;
constexpr unsigned long MWM_DECOR_BORDER = 1 << 1, MWM_DECOR_RESIZEH = 1 << 2,
                        MWM_DECOR_TITLE = 1 << 3, MWM_DECOR_MENU = 1 << 4,
                        MWM_DECOR_MINIMIZE = 1 << 5, MWM_DECOR_MAXIMIZE = 1 << 6;

// Tells the window manager which functions to offer, before the window is mapped: without
// maximize there is no maximize button and no maximize on a title double-click.
void SetWindowFunctions(const TXlib& Xlib, SDL_Window* Window, bool Resizable, bool Maximizable) {
    SDL_SysWMinfo Info;
    SDL_VERSION(&Info.version);
    if (!SDL_GetWindowWMInfo(Window, &Info) || Info.subsystem != SDL_SYSWM_X11)
        return;
    TMotifWmHints Hints{};
    Hints.Flags = MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS;
    Hints.Functions = MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_CLOSE;
    Hints.Decorations = MWM_DECOR_BORDER | MWM_DECOR_TITLE | MWM_DECOR_MENU | MWM_DECOR_MINIMIZE;
    if (Resizable) {
        Hints.Functions |= MWM_FUNC_RESIZE;
        Hints.Decorations |= MWM_DECOR_RESIZEH;
    }
    if (Maximizable) {
        Hints.Functions |= MWM_FUNC_MAXIMIZE;
        Hints.Decorations |= MWM_DECOR_MAXIMIZE;
    }
    Display* D = Info.info.x11.display;
    const Atom Property = Xlib.InternAtom(D, "_MOTIF_WM_HINTS", False);
    Xlib.ChangeProperty(D, Info.info.x11.window, Property, Property, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&Hints),
                        sizeof(Hints) / sizeof(long));
    Xlib.Flush(D);
}

// ---------------------------------------------------------------------------------------------
// 3. TSdlWindow
// ---------------------------------------------------------------------------------------------

class TSdlBackend;

class TSdlWindow : public TScreenWindow {
  public:
    TSdlWindow(TSdlBackend* Owner, TSdlWindowHandle Window, bool Maximizable, bool Popup = false)
        : FOwner(Owner), FWindow(std::move(Window)), FMaximizable(Maximizable), FPopup(Popup) {}
    ~TSdlWindow() override;

    TPoint ClientOrigin() const override {
        int X = 0, Y = 0;
        if (FWindow)
            SDL_GetWindowPosition(Handle(), &X, &Y);
        return {X, Y};
    }
    int32_t ClientWidth() const override {
        int W = 0, H = 0;
        if (FWindow)
            SDL_GetWindowSize(Handle(), &W, &H);
        return W;
    }
    int32_t ClientHeight() const override {
        int W = 0, H = 0;
        if (FWindow)
            SDL_GetWindowSize(Handle(), &W, &H);
        return H;
    }
    void SetClientSize(int32_t Width, int32_t Height) override {
        if (FWindow)
            SDL_SetWindowSize(Handle(), Width, Height);
    }
    void MoveTo(TPoint Origin) override {
        if (FWindow)
            SDL_SetWindowPosition(Handle(), Origin.X, Origin.Y);
    }
    void SetCaption(const std::string& Caption) override {
        if (FWindow)
            SDL_SetWindowTitle(Handle(), Caption.c_str());
    }
    std::string Caption() const override { return FWindow ? SDL_GetWindowTitle(Handle()) : ""; }

    void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) override {
        const TRect Whole{0, 0, Width, Height};
        PresentRects(Pixels, Width, Height, Stride, &Whole, 1);
    }

    // Puts only the rectangles on the screen: through shared memory on a local X server, else
    // copied into SDL's window surface. A surface SDL made anew since the last present (the
    // window was resized) holds nothing yet, so it gets every pixel.
    void PresentRects(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                      const TRect* Rects, size_t Count) override {
        if (FShm) {
            if (FShm->Present(Pixels, Width, Height, Stride, Rects, Count))
                return;
            // The system's shared memory ran out for this size: SDL's surface takes over.
            FShm.reset();
        }
        SDL_Surface* S = FWindow ? SDL_GetWindowSurface(Handle()) : nullptr;
        if (!S)
            return;
        const TRect Whole{0, 0, std::min(Width, S->w), std::min(Height, S->h)};
        if (S != FShownSurface || S->w != FShownSize.X || S->h != FShownSize.Y) {
            Rects = &Whole;
            Count = 1;
            FShownSurface = S;
            FShownSize = {S->w, S->h};
        }
        if (SDL_MUSTLOCK(S))
            SDL_LockSurface(S);
        // The window surface holds 32-bit XRGB pixels, the layout of our own minus alpha.
        FSdlRects.clear();
        for (size_t I = 0; I < Count; ++I) {
            const TRect R = IntersectRect(Rects[I], Whole);
            if (R.IsEmpty() || S->format->BytesPerPixel != 4)
                continue;
            for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
                std::memcpy(static_cast<uint8_t*>(S->pixels) + size_t(Y) * S->pitch +
                                size_t(R.Left) * 4,
                            reinterpret_cast<const uint8_t*>(Pixels) + size_t(Y) * Stride +
                                size_t(R.Left) * 4,
                            size_t(R.Width()) * 4);
            FSdlRects.push_back({R.Left, R.Top, R.Width(), R.Height()});
        }
        if (SDL_MUSTLOCK(S))
            SDL_UnlockSurface(S);
        if (!FSdlRects.empty())
            SDL_UpdateWindowSurfaceRects(Handle(), FSdlRects.data(), int(FSdlRects.size()));
    }

    // Presents through the X server's shared memory from now on.
    void UseSharedMemory(std::unique_ptr<TShmPresenter> Presenter) { FShm = std::move(Presenter); }

    SDL_Window* Handle() const { return FWindow.get(); }
    bool Maximizable() const { return FMaximizable; }
    bool Popup() const { return FPopup; }
    // For a menu's list that holds the pointer: the input-only X window the grab reports
    // presses outside the program to (else 0), and its display.
    unsigned long GrabWindow = 0;
    Display* GrabDisplay = nullptr;
    // The backend is going away before this window: the SDL window goes now, while the video
    // subsystem it belongs to is still open.
    void Detach() {
        FShm.reset();
        FWindow.reset();
        FOwner = nullptr;
    }

  private:
    TSdlBackend* FOwner;
    TSdlWindowHandle FWindow;
    std::unique_ptr<TShmPresenter> FShm; // none: SDL's window surface presents
    bool FMaximizable;
    bool FPopup;
    SDL_Surface* FShownSurface = nullptr; // the window surface last presented to
    TPoint FShownSize;                    // and its size then
    std::vector<SDL_Rect> FSdlRects;      // kept between presents for its memory
};

// ---------------------------------------------------------------------------------------------
// 4. TSdlBackend
// ---------------------------------------------------------------------------------------------

class TSdlBackend : public TBackend {
  public:
    TSdlBackend() = default;
    // Windows that outlive the backend lose their SDL window first; the video subsystem (a
    // member declared before the window list) closes after them.
    ~TSdlBackend() override {
        for (TSdlWindow* W : std::vector<TSdlWindow*>(FWindows))
            W->Detach();
        FWindows.clear();
        FConfined = nullptr;
    }

    std::unique_ptr<TScreenWindow> CreateWindow(const TWindowSpec& Spec) override {
        if (Spec.Role != TWindowRole::Normal)
            return CreatePopup(Spec);
        int X = Spec.Centered ? SDL_WINDOWPOS_CENTERED : Spec.Position.X;
        int Y = Spec.Centered ? SDL_WINDOWPOS_CENTERED : Spec.Position.Y;
        // Created hidden, so the window manager reads the hints before it first maps it.
        Uint32 Flags = SDL_WINDOW_HIDDEN | (Spec.Resizable ? SDL_WINDOW_RESIZABLE : 0);
        TSdlWindowHandle W(SDL_CreateWindow(Spec.Caption.c_str(), X, Y,
                                            std::max(Spec.ClientWidth, 1),
                                            std::max(Spec.ClientHeight, 1), Flags));
        if (!W)
            throw EInvalidOperation(Format("Cannot open a window: %s", SDL_GetError()));
        if (Spec.MinClientWidth > 0 || Spec.MinClientHeight > 0)
            SDL_SetWindowMinimumSize(W.get(), std::max(Spec.MinClientWidth, 1),
                                     std::max(Spec.MinClientHeight, 1));
        if (const TXlib* Xlib = FVideo.Xlib()) {
            SetWindowFunctions(*Xlib, W.get(), Spec.Resizable, Spec.Maximizable);
            NoteXDisplay(W.get());
        }
        SDL_ShowWindow(W.get());
        auto Window = std::make_unique<TSdlWindow>(this, std::move(W), Spec.Maximizable);
        ShareMemoryWithServer(*Window);
        FWindows.push_back(Window.get());
        return Window;
    }

    // A menu's list or a hint: an override-redirect window the window manager neither frames
    // nor moves nor focuses, shown where it is asked to be.
    std::unique_ptr<TScreenWindow> CreatePopup(const TWindowSpec& Spec) {
        const Uint32 Flags =
            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR |
            (Spec.Role == TWindowRole::Tooltip ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU);
        TSdlWindowHandle W(SDL_CreateWindow("", Spec.Position.X, Spec.Position.Y,
                                            std::max(Spec.ClientWidth, 1),
                                            std::max(Spec.ClientHeight, 1), Flags));
        if (!W)
            throw EInvalidOperation(Format("Cannot open a pop-up window: %s", SDL_GetError()));
        // SDL hands the keyboard focus to every window it shows when no window manager runs;
        // a pop-up must leave it with the window it belongs to, so on X it is mapped directly
        // (SDL hears of it through the map notification).
        SDL_SysWMinfo Info;
        SDL_VERSION(&Info.version);
        const TXlib* Xlib = FVideo.Xlib();
        const bool X11 =
            Xlib && SDL_GetWindowWMInfo(W.get(), &Info) && Info.subsystem == SDL_SYSWM_X11;
        if (X11) {
            FXDisplay = Info.info.x11.display;
            Xlib->MapRaised(Info.info.x11.display, Info.info.x11.window);
            Xlib->Sync(Info.info.x11.display, False);
        } else {
            SDL_ShowWindow(W.get());
        }
        auto Window = std::make_unique<TSdlWindow>(this, std::move(W), false, true);
        ShareMemoryWithServer(*Window);
        // An open menu holds the pointer, as menus do: a press outside every window of the
        // program comes to the program (and closes the menu) instead of to whatever lies there.
        // Inside the program's windows the pointer works as ever. The grab is held for an
        // input-only window of no size to SDL: SDL never hears of a press outside (whose
        // release it would then miss), only the backend does. It ends with the menu.
        if (X11 && Spec.Role == TWindowRole::PopupMenu) {
            Display* D = Info.info.x11.display;
            XSetWindowAttributes Attributes{};
            Attributes.override_redirect = True;
            const ::Window Catcher =
                Xlib->CreateWindow(D, Xlib->RootOf(D), -1, -1, 1, 1, 0, 0, InputOnly, nullptr,
                                   CWOverrideRedirect, &Attributes);
            Xlib->MapWindow(D, Catcher);
            Xlib->Sync(D, False);
            Window->GrabDisplay = D;
            Window->GrabWindow = Catcher;
            if (Grab(*Window)) {
                SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
            } else {
                Xlib->DestroyWindow(D, Catcher);
                Window->GrabWindow = 0;
            }
        }
        FWindows.push_back(Window.get());
        return Window;
    }

    bool Grab(const TSdlWindow& W) const {
        constexpr unsigned Mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                  EnterWindowMask | LeaveWindowMask;
        return FVideo.Xlib()->GrabPointer(W.GrabDisplay, W.GrabWindow, True, Mask, GrabModeAsync,
                                          GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    }

    void Forget(TSdlWindow* W) {
        FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), W), FWindows.end());
        // Destroying the grab's window ends the grab.
        if (W->GrabWindow) {
            FVideo.Xlib()->DestroyWindow(W->GrabDisplay, W->GrabWindow);
            FVideo.Xlib()->Flush(W->GrabDisplay);
            W->GrabWindow = 0;
        }
        // The window system's own events are wanted only while a menu holds the pointer.
        if (std::none_of(FWindows.begin(), FWindows.end(),
                         [](const TSdlWindow* O) { return O->GrabWindow != 0; }))
            SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
        if (FConfined == W)
            FConfined = nullptr;
    }

    bool NextEvent(TBackendEvent& Event, bool Wait) override {
        if (FPendingRelease) {
            Event = *FPendingRelease;
            FPendingRelease.reset();
            return true;
        }
        SDL_Event E;
        while (Wait ? WaitSdlEvent(E, -1) : SDL_PollEvent(&E)) {
            if (Translate(E, Event))
                return true;
        }
        // A wait that fails will fail again at once: the display is gone (its server ended).
        // The windows are closed rather than waited on in a loop that never sleeps.
        if (Wait && !FWindows.empty()) {
            if (!FDisplayLost)
                SDL_Log("The display connection is lost: %s", SDL_GetError());
            FDisplayLost = true;
            Event = {};
            Event.Kind = TBackendEventKind::CloseRequest;
            Event.Window = FWindows.front();
            return true;
        }
        return false;
    }

    bool WaitEvent(TBackendEvent& Event, int TimeoutMs) override {
        if (TimeoutMs < 0)
            return NextEvent(Event, true);
        // The backend sleeps in the display connection until an event or the timeout; an event
        // that means nothing to the loop leaves the rest of the wait to the loop's next turn.
        SDL_Event E;
        if (WaitSdlEvent(E, TimeoutMs) && Translate(E, Event))
            return true;
        return NextEvent(Event, false);
    }

    bool WaitWithDescriptors(TBackendEvent& Event, int TimeoutMs,
                             std::vector<TWaitDescriptor>& Extra) override {
        // On X the backend sleeps in poll() itself, so the other source's descriptors join
        // the display connection there and an idle program sleeps for as long as asked.
        if (!FVideo.Xlib() || !FXDisplay || Extra.empty())
            return TBackend::WaitWithDescriptors(Event, TimeoutMs, Extra);
        SDL_Event E;
        if (WaitSdlEvent(E, TimeoutMs, &Extra) && Translate(E, Event))
            return true;
        return NextEvent(Event, false);
    }

    bool WaitsOnDescriptors() const override { return FVideo.Xlib() != nullptr; }

    TRect Desktop() const override {
        SDL_Rect R{0, 0, 0, 0};
        SDL_GetDisplayBounds(0, &R);
        return Bounds(R.x, R.y, R.w, R.h);
    }

    void ShowMessage(const std::string& Title, const std::string& Text) override {
        SDL_Window* Parent = FWindows.empty() ? nullptr : FWindows.front()->Handle();
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Title.c_str(), Text.c_str(), Parent) !=
            0)
            SDL_Log("%s: %s", Title.c_str(), Text.c_str());
    }

    bool Interactive() const override { return true; }
    // Only X places pop-ups where they are asked to be; elsewhere none open.
    bool OpensPopups() const override { return FVideo.Xlib() != nullptr; }

    bool ConfinePointer(const TRect* Rect) override {
        if (!Rect) {
            if (FConfined)
                SDL_SetWindowMouseRect(FConfined->Handle(), nullptr);
            FConfined = nullptr;
            return true;
        }
        TSdlWindow* W = WindowAt({Rect->Left, Rect->Top});
        if (!W || Rect->IsEmpty())
            return false;
        TPoint O = W->ClientOrigin();
        SDL_Rect R{Rect->Left - O.X, Rect->Top - O.Y, Rect->Width(), Rect->Height()};
        // A confinement does not pull a pointer in that is outside it: move it in first.
        int MX = 0, MY = 0;
        SDL_GetMouseState(&MX, &MY);
        int InX = std::clamp(MX, R.x, R.x + R.w - 1), InY = std::clamp(MY, R.y, R.y + R.h - 1);
        if (InX != MX || InY != MY)
            SDL_WarpMouseInWindow(W->Handle(), InX, InY);
        FConfined = W;
        return SDL_SetWindowMouseRect(W->Handle(), &R) == 0;
    }

  private:
    // Set before the video subsystem opens: software framebuffers, so no GL stack is loaded
    // for a window we fill ourselves.
    struct THints {
        THints() {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
            SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        }
    };

    // On a local X server the window presents through memory shared with the server, unless
    // NIMB_X11_NO_MITSHM=1 asks for SDL's own framebuffer (as QT_X11_NO_MITSHM does for Qt).
    void ShareMemoryWithServer(TSdlWindow& W) const {
        const TXlib* Xlib = FVideo.Xlib();
        const TXShm* Shm = FVideo.XShm();
        const char* Off = std::getenv("NIMB_X11_NO_MITSHM");
        if (!Xlib || !Shm || (Off && std::strcmp(Off, "1") == 0))
            return;
        SDL_SysWMinfo Info;
        SDL_VERSION(&Info.version);
        if (SDL_GetWindowWMInfo(W.Handle(), &Info) && Info.subsystem == SDL_SYSWM_X11)
            W.UseSharedMemory(
                TShmPresenter::Create(*Xlib, *Shm, Info.info.x11.display, Info.info.x11.window));
    }

    // The X display connection SDL's windows live on, once a window shows it.
    void NoteXDisplay(SDL_Window* W) {
        SDL_SysWMinfo Info;
        SDL_VERSION(&Info.version);
        if (SDL_GetWindowWMInfo(W, &Info) && Info.subsystem == SDL_SYSWM_X11)
            FXDisplay = Info.info.x11.display;
    }

    // Waits up to TimeoutMs (-1: without limit) for an SDL event and takes it into E; false
    // when none came in time, or when the wait failed.
    //
    // On X the backend does not let SDL wait: SDL 2's wait names a "wakeup" window of the
    // program, to which any event SDL queues during the wait (the window manager's close
    // request among them) sends a message over a second display connection, which nothing
    // orders against the first. A window destroyed at once on the first connection (a closed
    // form's) can so be gone before the server reads the message, and the server answers
    // with BadWindow, read only as SDL closes that connection, under Xlib's handler, which
    // ends the program. Instead SDL only polls, and the backend sleeps on the connection
    // itself.
    //
    // Extra, when given, are other descriptors to wait on: the wait also ends (false) when one
    // of them is ready, with their Revents filled in.
    bool WaitSdlEvent(SDL_Event& E, int TimeoutMs, std::vector<TWaitDescriptor>* Extra = nullptr) {
        const TXlib* Xlib = FVideo.Xlib();
        if (!Xlib || !FXDisplay)
            return TimeoutMs < 0 ? SDL_WaitEvent(&E) != 0
                                 : SDL_WaitEventTimeout(&E, TimeoutMs) != 0;
        const Uint64 Start = SDL_GetTicks64();
        for (;;) {
            if (SDL_PollEvent(&E))
                return true;
            int Left = -1;
            if (TimeoutMs >= 0) {
                const Uint64 Spent = SDL_GetTicks64() - Start;
                if (Spent >= Uint64(TimeoutMs))
                    return false;
                Left = int(Uint64(TimeoutMs) - Spent);
            }
            // Events Xlib has read already (waiting for a reply) would wake nothing: SDL takes
            // them first. XPending also sends what is still buffered, which a sleep must not
            // hold back.
            if (Xlib->Pending(FXDisplay) > 0)
                continue;
            FPollFds.assign(1, pollfd{Xlib->ConnectionOf(FXDisplay), POLLIN, 0});
            if (Extra)
                for (TWaitDescriptor& D : *Extra)
                    FPollFds.push_back(pollfd{D.Fd, D.Events, 0});
            // A signal (a termination request, which SDL turns into a quit event) ends the
            // sleep early; any other failure ends the wait.
            const int Ready = poll(FPollFds.data(), nfds_t(FPollFds.size()), Left);
            if (Ready < 0 && errno != EINTR)
                return false;
            if (Extra && Ready > 0) {
                bool Any = false;
                for (size_t I = 0; I < Extra->size(); ++I) {
                    (*Extra)[I].Revents = FPollFds[I + 1].revents;
                    Any = Any || FPollFds[I + 1].revents != 0;
                }
                if (Any)
                    return false;
            }
        }
    }

    TSdlWindow* ById(Uint32 Id) const {
        SDL_Window* Handle = SDL_GetWindowFromID(Id);
        for (TSdlWindow* W : FWindows)
            if (W->Handle() == Handle)
                return W;
        return nullptr;
    }

    TSdlWindow* WindowAt(TPoint Screen) const {
        for (TSdlWindow* W : FWindows) {
            TPoint O = W->ClientOrigin();
            if (Bounds(O.X, O.Y, W->ClientWidth(), W->ClientHeight()).Contains(Screen))
                return W;
        }
        return FWindows.empty() ? nullptr : FWindows.front();
    }

    // The virtual key of an SDL key, or 0 for one the framework has no code for.
    static uint16_t VirtualKey(SDL_Keycode K) {
        if (K >= SDLK_a && K <= SDLK_z)
            return uint16_t('A' + (K - SDLK_a));
        if (K >= SDLK_0 && K <= SDLK_9)
            return uint16_t('0' + (K - SDLK_0));
        if (K >= SDLK_F1 && K <= SDLK_F12)
            return uint16_t(VK_F1 + (K - SDLK_F1));
        switch (K) {
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_APPLICATION:
            return VK_APPS;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        default:
            return 0;
        }
    }

    // The shift state of SDL's modifiers: a key event's own, or for pointer and wheel events,
    // which carry none, the keyboard's as SDL knows it when the event is read.
    static TShiftState ShiftStateOf(Uint16 Mod) {
        TShiftState Shift;
        if (Mod & KMOD_SHIFT)
            Shift.Include(ssShift);
        if (Mod & KMOD_CTRL)
            Shift.Include(ssCtrl);
        if (Mod & KMOD_ALT)
            Shift.Include(ssAlt);
        return Shift;
    }

    static TPointerButton ButtonOf(Uint8 B) {
        return B == SDL_BUTTON_RIGHT    ? TPointerButton::Right
               : B == SDL_BUTTON_MIDDLE ? TPointerButton::Middle
                                        : TPointerButton::Left;
    }

    // A press outside the program's windows, which reaches the menu holding the pointer: SDL
    // has no place for it, so it is read from the X event, and reported for the menu's
    // window. Its release goes wherever the pointer is once the menu has closed: it is
    // reported at once, for a window that stays (the menu's is gone by then).
    bool TranslateGrabbedPress(const SDL_SysWMmsg& Msg, TBackendEvent& Out) {
        if (Msg.subsystem != SDL_SYSWM_X11)
            return false;
        const int Type = Msg.msg.x11.event.type;
        // SDL lets go of the pointer as it crosses from window to window (it keeps its own
        // capture for held buttons): by the time this event is read SDL has handled it, and a
        // menu that is still open takes the pointer back.
        if (Type == EnterNotify || Type == LeaveNotify) {
            for (TSdlWindow* W : FWindows)
                if (W->GrabWindow)
                    Grab(*W);
            return false;
        }
        if (Type != ButtonPress)
            return false;
        const XButtonEvent& B = Msg.msg.x11.event.xbutton;
        auto It = std::find_if(FWindows.begin(), FWindows.end(), [&](const TSdlWindow* W) {
            return W->GrabWindow != 0 && W->GrabWindow == B.window;
        });
        // Buttons 4 to 7 are the wheel's.
        if (It == FWindows.end() || B.button < Button1 || B.button > Button3)
            return false;
        Out = {};
        Out.Kind = TBackendEventKind::ButtonDown;
        Out.Window = *It;
        Out.Screen = {B.x_root, B.y_root};
        Out.Button = ButtonOf(Uint8(B.button));
        auto Stays = std::find_if(FWindows.begin(), FWindows.end(),
                                  [](const TSdlWindow* W) { return !W->Popup(); });
        if (Stays != FWindows.end()) {
            FPendingRelease = Out;
            FPendingRelease->Kind = TBackendEventKind::ButtonUp;
            FPendingRelease->Window = *Stays;
        }
        return true;
    }

    bool Translate(const SDL_Event& E, TBackendEvent& Out) {
        switch (E.type) {
        case SDL_SYSWMEVENT:
            return E.syswm.msg && TranslateGrabbedPress(*E.syswm.msg, Out);
        case SDL_MOUSEMOTION: {
            TSdlWindow* W = ById(E.motion.windowID);
            if (!W)
                return false;
            TPoint O = W->ClientOrigin();
            Out = {};
            Out.Kind = TBackendEventKind::PointerMove;
            Out.Window = W;
            Out.Screen = {O.X + E.motion.x, O.Y + E.motion.y};
            Out.Shift = ShiftStateOf(SDL_GetModState());
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            TSdlWindow* W = ById(E.button.windowID);
            if (!W || E.button.button > SDL_BUTTON_RIGHT)
                return false;
            TPoint O = W->ClientOrigin();
            Out = {};
            Out.Kind = E.type == SDL_MOUSEBUTTONDOWN ? TBackendEventKind::ButtonDown
                                                     : TBackendEventKind::ButtonUp;
            Out.Window = W;
            Out.Screen = {O.X + E.button.x, O.Y + E.button.y};
            Out.Button = ButtonOf(E.button.button);
            Out.Clicks = E.button.clicks == 2 ? 2 : 1;
            Out.Shift = ShiftStateOf(SDL_GetModState());
            return true;
        }
        case SDL_WINDOWEVENT: {
            TSdlWindow* W = ById(E.window.windowID);
            if (!W)
                return false;
            Out = {};
            Out.Window = W;
            switch (E.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Out.Kind = TBackendEventKind::Resized;
                Out.Width = E.window.data1;
                Out.Height = E.window.data2;
                return true;
            case SDL_WINDOWEVENT_MAXIMIZED:
                // The window manager was told not to offer maximize; one that ignores the
                // hints and maximizes anyway has the window put back.
                if (!W->Maximizable())
                    SDL_RestoreWindow(W->Handle());
                return false;
            case SDL_WINDOWEVENT_CLOSE:
                Out.Kind = TBackendEventKind::CloseRequest;
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Out.Kind = TBackendEventKind::FocusLost;
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Out.Kind = TBackendEventKind::FocusGained;
                return true;
            case SDL_WINDOWEVENT_LEAVE:
                Out.Kind = TBackendEventKind::PointerLeft;
                return true;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                Out.Kind = TBackendEventKind::Exposed;
                return true;
            default:
                return false;
            }
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            TSdlWindow* W = ById(E.key.windowID);
            if (!W)
                return false;
            Out = {};
            Out.Kind =
                E.type == SDL_KEYDOWN ? TBackendEventKind::KeyDown : TBackendEventKind::KeyUp;
            Out.Window = W;
            Out.Key = VirtualKey(E.key.keysym.sym);
            Out.Shift = ShiftStateOf(E.key.keysym.mod);
            Out.Repeat = E.key.repeat != 0;
            return true;
        }
        case SDL_TEXTINPUT: {
            TSdlWindow* W = ById(E.text.windowID);
            if (!W)
                return false;
            Out = {};
            Out.Kind = TBackendEventKind::TextInput;
            Out.Window = W;
            Out.Text = E.text.text;
            return true;
        }
        case SDL_MOUSEWHEEL: {
            TSdlWindow* W = ById(E.wheel.windowID);
            if (!W)
                return false;
            Out = {};
            Out.Kind = TBackendEventKind::Wheel;
            Out.Window = W;
            // The precise values carry the fractions of a notch that touchpads and smooth
            // wheels report.
            const float Flip = E.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Out.WheelX = double(E.wheel.preciseX * Flip);
            Out.WheelY = double(E.wheel.preciseY * Flip);
            TPoint O = W->ClientOrigin();
            Out.Screen = {O.X + E.wheel.mouseX, O.Y + E.wheel.mouseY};
            Out.Shift = ShiftStateOf(SDL_GetModState());
            return true;
        }
        case SDL_QUIT:
            if (FWindows.empty())
                return false;
            Out = {};
            Out.Kind = TBackendEventKind::CloseRequest;
            Out.Window = FWindows.front();
            return true;
        default:
            return false;
        }
    }

    THints FHints;
    TSdlVideo FVideo;                  // open from first to last
    std::vector<TSdlWindow*> FWindows; // open windows, owned by their forms
    TSdlWindow* FConfined = nullptr;
    Display* FXDisplay = nullptr; // SDL's X connection, where the backend waits for input
    std::vector<pollfd>
        FPollFds; // what the wait polls: the X connection, then other sources' descriptors
    bool FDisplayLost = false;
    std::optional<TBackendEvent> FPendingRelease; // of a press outside the program's windows
};

TSdlWindow::~TSdlWindow() {
    if (FOwner)
        FOwner->Forget(this);
}

} // namespace

std::unique_ptr<TBackend> CreateSdlBackend() {
    auto Backend = std::make_unique<TSdlBackend>();
    // Forms read from now on scale to the display, unless the program chose a scale.
    SetDetectedScreenScale(DetectSdlDisplayScale());
    return Backend;
}

} // namespace nimb
