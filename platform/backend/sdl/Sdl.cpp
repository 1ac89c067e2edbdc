// The SDL backend: a real window, real input, pointer confinement and message boxes.
//
// The window's surface is a plain framebuffer in system memory (accelerated framebuffers
// would load a software GL stack for nothing); a form's finished pixels are copied into it
// row by row.
#include <nimbtabs/backend/Sdl.h>

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Controls.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

class TSdlBackend;

class TSdlWindow : public TScreenWindow {
  public:
    TSdlWindow(TSdlBackend* Owner, SDL_Window* Window, bool Maximizable)
        : FOwner(Owner), FWindow(Window), FMaximizable(Maximizable) {}
    ~TSdlWindow() override;

    TPoint ClientOrigin() const override {
        int X = 0, Y = 0;
        SDL_GetWindowPosition(FWindow, &X, &Y);
        return {X, Y};
    }
    int32_t ClientWidth() const override {
        int W = 0, H = 0;
        SDL_GetWindowSize(FWindow, &W, &H);
        return W;
    }
    int32_t ClientHeight() const override {
        int W = 0, H = 0;
        SDL_GetWindowSize(FWindow, &W, &H);
        return H;
    }
    void SetClientSize(int32_t Width, int32_t Height) override {
        SDL_SetWindowSize(FWindow, Width, Height);
    }
    void SetCaption(const std::string& Caption) override {
        SDL_SetWindowTitle(FWindow, Caption.c_str());
    }
    std::string Caption() const override { return SDL_GetWindowTitle(FWindow); }

    void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) override {
        SDL_Surface* S = SDL_GetWindowSurface(FWindow);
        if (!S)
            return;
        if (SDL_MUSTLOCK(S))
            SDL_LockSurface(S);
        // The window surface holds 32-bit XRGB pixels, the layout of our own minus alpha.
        const int32_t W = std::min(Width, S->w), H = std::min(Height, S->h);
        if (S->format->BytesPerPixel == 4) {
            for (int32_t Y = 0; Y < H; ++Y)
                std::memcpy(static_cast<uint8_t*>(S->pixels) + size_t(Y) * S->pitch,
                            reinterpret_cast<const uint8_t*>(Pixels) + size_t(Y) * Stride,
                            size_t(W) * 4);
        }
        if (SDL_MUSTLOCK(S))
            SDL_UnlockSurface(S);
        SDL_UpdateWindowSurface(FWindow);
    }

    SDL_Window* Handle() const { return FWindow; }
    bool Maximizable() const { return FMaximizable; }

  private:
    TSdlBackend* FOwner;
    SDL_Window* FWindow;
    bool FMaximizable;
};

class TSdlBackend : public TBackend {
  public:
    TSdlBackend() {
        // Software framebuffers: no GL stack is loaded for a window we fill ourselves.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw EInvalidOperation(Format("Cannot open the display: %s", SDL_GetError()));
    }
    ~TSdlBackend() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    std::unique_ptr<TScreenWindow> CreateWindow(const TWindowSpec& Spec) override {
        int X = Spec.Centered ? SDL_WINDOWPOS_CENTERED : Spec.Position.X;
        int Y = Spec.Centered ? SDL_WINDOWPOS_CENTERED : Spec.Position.Y;
        Uint32 Flags = SDL_WINDOW_SHOWN | (Spec.Resizable ? SDL_WINDOW_RESIZABLE : 0);
        SDL_Window* W = SDL_CreateWindow(Spec.Caption.c_str(), X, Y, std::max(Spec.ClientWidth, 1),
                                         std::max(Spec.ClientHeight, 1), Flags);
        if (!W)
            throw EInvalidOperation(Format("Cannot open a window: %s", SDL_GetError()));
        if (Spec.MinClientWidth > 0 || Spec.MinClientHeight > 0)
            SDL_SetWindowMinimumSize(W, std::max(Spec.MinClientWidth, 1),
                                     std::max(Spec.MinClientHeight, 1));
        auto Window = std::make_unique<TSdlWindow>(this, W, Spec.Maximizable);
        FWindows.push_back(Window.get());
        return Window;
    }

    void Forget(TSdlWindow* W) {
        FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), W), FWindows.end());
        if (FConfined == W)
            FConfined = nullptr;
    }

    bool NextEvent(TBackendEvent& Event, bool Wait) override {
        SDL_Event E;
        while (Wait ? SDL_WaitEvent(&E) : SDL_PollEvent(&E)) {
            if (Translate(E, Event))
                return true;
        }
        return false;
    }

    bool WaitEvent(TBackendEvent& Event, int TimeoutMs) override {
        if (TimeoutMs < 0)
            return NextEvent(Event, true);
        // SDL sleeps in the display connection until an event or the timeout; an event that
        // means nothing to the loop leaves the rest of the wait to the loop's next turn.
        SDL_Event E;
        if (SDL_WaitEventTimeout(&E, TimeoutMs) && Translate(E, Event))
            return true;
        return NextEvent(Event, false);
    }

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

    static uint8_t ModifiersOf(Uint16 Mod) {
        return uint8_t(((Mod & KMOD_SHIFT) ? kmShift : 0) | ((Mod & KMOD_CTRL) ? kmCtrl : 0) |
                       ((Mod & KMOD_ALT) ? kmAlt : 0));
    }

    static TPointerButton ButtonOf(Uint8 B) {
        return B == SDL_BUTTON_RIGHT    ? TPointerButton::Right
               : B == SDL_BUTTON_MIDDLE ? TPointerButton::Middle
                                        : TPointerButton::Left;
    }

    bool Translate(const SDL_Event& E, TBackendEvent& Out) {
        switch (E.type) {
        case SDL_MOUSEMOTION: {
            TSdlWindow* W = ById(E.motion.windowID);
            if (!W)
                return false;
            TPoint O = W->ClientOrigin();
            Out = {};
            Out.Kind = TBackendEventKind::PointerMove;
            Out.Window = W;
            Out.Screen = {O.X + E.motion.x, O.Y + E.motion.y};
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
                // Windows without a maximize button are put back at once.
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
            Out.Modifiers = ModifiersOf(E.key.keysym.mod);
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

    std::vector<TSdlWindow*> FWindows;
    TSdlWindow* FConfined = nullptr;
};

TSdlWindow::~TSdlWindow() {
    FOwner->Forget(this);
    SDL_DestroyWindow(FWindow);
}

} // namespace

std::unique_ptr<TBackend> CreateSdlBackend() {
    return std::make_unique<TSdlBackend>();
}
