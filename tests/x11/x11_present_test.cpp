// What reaches a real X server: the pixels a window shows after presents of changed
// rectangles, read back from the server, equal the pixels the program drew. Runs in a private
// X server (tests/x11/x11_present.sh starts one with MIT-SHM and one without).
//
// Sections:
//   1. A window of the test's own and the server's pixels
//   2. The shared-memory presenter
//   3. The demo window through the SDL backend
//   4. Translucent pop-ups and work areas through the SDL backend
#include <gtest/gtest.h>

#include <nimbtabs/backend/Sdl.h>
#include <nimbtabs/platform/Forms.h>

#include "Unit1.h"

// Xlib's headers (here and through SDL's) last: their macros (None, KeyPress ...) would rename
// the framework's names.
#include "ShmPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace nimb;

namespace {

// ---------------------------------------------------------------------------------------------
// 1. A window of the test's own and the server's pixels
// ---------------------------------------------------------------------------------------------

bool ServerHasShm(Display* D) {
    int Opcode, Event, Error;
    return XQueryExtension(D, "MIT-SHM", &Opcode, &Event, &Error);
}

// The window's pixels as the server holds them, red, green and blue in bits 16, 8 and 0.
std::vector<uint32_t> ServerPixels(Display* D, Window W, int Width, int Height) {
    std::vector<uint32_t> Out(size_t(Width) * size_t(Height));
    XImage* I = XGetImage(D, W, 0, 0, unsigned(Width), unsigned(Height), AllPlanes, ZPixmap);
    if (!I)
        return {};
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Out[size_t(Y) * size_t(Width) + size_t(X)] = uint32_t(XGetPixel(I, X, Y)) & 0xffffff;
    XDestroyImage(I);
    return Out;
}

// The first pixel where the server's picture and the program's differ, as "x,y: server
// against program", or empty where they agree.
std::string FirstDifference(const std::vector<uint32_t>& Server, const uint32_t* Drawn, int Width,
                            int Height, int Stride) {
    if (Server.size() != size_t(Width) * size_t(Height))
        return "the server's pixels could not be read";
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            const uint32_t S = Server[size_t(Y) * size_t(Width) + size_t(X)];
            const uint32_t P = Drawn[size_t(Y) * size_t(Stride) + size_t(X)] & 0xffffff;
            if (S != P) {
                char Text[96];
                std::snprintf(Text, sizeof Text, "%d,%d: server %06x, program %06x", X, Y, S, P);
                return Text;
            }
        }
    return {};
}

class TTestWindow {
  public:
    TTestWindow(int Width, int Height) {
        D = XOpenDisplay(nullptr);
        if (!D)
            return;
        XSetWindowAttributes A{};
        A.override_redirect = True; // placed where asked, with no manager in between
        A.background_pixel = 0;
        W = XCreateWindow(D, DefaultRootWindow(D), 0, 0, unsigned(Width), unsigned(Height), 0,
                          CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &A);
        XSelectInput(D, W, StructureNotifyMask);
        XMapWindow(D, W);
        XEvent E;
        do
            XNextEvent(D, &E);
        while (E.type != MapNotify);
    }
    ~TTestWindow() {
        if (D)
            XCloseDisplay(D);
    }
    void Resize(int Width, int Height) {
        XResizeWindow(D, W, unsigned(Width), unsigned(Height));
        XSync(D, False);
    }
    Display* D = nullptr;
    Window W = 0;
};

// A picture the test draws into: rectangles of random colours.
struct TPicture {
    int Width, Height;
    std::vector<uint32_t> Pixels;
    TPicture(int W, int H) : Width(W), Height(H), Pixels(size_t(W) * size_t(H), 0xff000000) {}
    void Fill(const TRect& R, uint32_t Colour) {
        for (int Y = std::max(R.Top, 0); Y < std::min(R.Bottom, Height); ++Y)
            for (int X = std::max(R.Left, 0); X < std::min(R.Right, Width); ++X)
                Pixels[size_t(Y) * size_t(Width) + size_t(X)] = 0xff000000 | Colour;
    }
};

// ---------------------------------------------------------------------------------------------
// 2. The shared-memory presenter
// ---------------------------------------------------------------------------------------------

class ShmPresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Window.D)
            GTEST_SKIP() << "no X display";
        if (!ServerHasShm(Window.D))
            GTEST_SKIP() << "the server has no MIT-SHM";
        Presenter = TShmPresenter::Create(Xlib, Shm, Window.D, Window.W);
        ASSERT_NE(Presenter, nullptr);
    }
    void Present(const TPicture& P, const std::vector<TRect>& Rects) {
        Presenter->Present(P.Pixels.data(), P.Width, P.Height, P.Width * 4, Rects.data(),
                           Rects.size());
    }
    std::string Shown(const TPicture& P) {
        XSync(Window.D, False);
        return FirstDifference(ServerPixels(Window.D, Window.W, P.Width, P.Height), P.Pixels.data(),
                               P.Width, P.Height, P.Width);
    }

    TXlib Xlib;
    TXShm Shm;
    TTestWindow Window{200, 120};
    std::unique_ptr<TShmPresenter> Presenter;
};

// Presents of random rectangles, some back to back and some after the server has answered,
// some of a new size: after each, the server shows the picture.
TEST_F(ShmPresenterTest, ServerShowsEveryPresentedChange) {
    std::mt19937 Random(11);
    TPicture P(200, 120);
    P.Fill({0, 0, 200, 120}, 0x336699);
    Present(P, {{0, 0, 200, 120}});
    ASSERT_EQ(Shown(P), "");
    for (int Step = 0; Step < 120; ++Step) {
        if (Step % 40 == 39) {
            const int W = 120 + int(Random() % 120), H = 60 + int(Random() % 80);
            Window.Resize(W, H);
            P = TPicture(W, H);
            P.Fill({0, 0, W, H}, Random() & 0xffffff);
            Present(P, {{0, 0, W, H}});
        } else {
            std::vector<TRect> Rects;
            for (int K = 1 + int(Random() % 3); K > 0; --K) {
                const int L = int(Random() % uint32_t(P.Width)),
                          T = int(Random() % uint32_t(P.Height));
                // Some reach past the picture's edge, which a present cuts off.
                const TRect R{L, T, L + 1 + int(Random() % 90), T + 1 + int(Random() % 50)};
                P.Fill(R, Random() & 0xffffff);
                Rects.push_back(R);
            }
            Present(P, Rects);
        }
        // Mostly the next present follows at once, with the server's answers unread.
        if (Random() % 4 == 0) {
            ASSERT_EQ(Shown(P), "") << "after step " << Step;
        }
    }
    EXPECT_EQ(Shown(P), "");
}

// Another client holds the server (a grab) for a while: none of the test's requests is done
// until it lets go.
class THeldServer {
  public:
    THeldServer() : FOther(XOpenDisplay(nullptr)) {
        if (!FOther)
            return;
        XGrabServer(FOther);
        XSync(FOther, False);
        FRelease = std::thread([this] {
            usleep(300 * 1000);
            XUngrabServer(FOther);
            XFlush(FOther);
        });
    }
    ~THeldServer() {
        if (FRelease.joinable())
            FRelease.join();
        if (FOther)
            XCloseDisplay(FOther);
    }
    THeldServer(const THeldServer&) = delete;
    THeldServer& operator=(const THeldServer&) = delete;
    bool Held() const { return FOther != nullptr; }

  private:
    Display* FOther;
    std::thread FRelease;
};

// At most two images are in the server's hands at once. While the server is held, a present
// that finds its image still in flight makes the second; with both in flight, the next one
// waits for the server rather than write into memory it may still be reading, and goes on once
// the server is let go. Once the server's answers are read, a present never waits.
TEST_F(ShmPresenterTest, PresentsWaitOnlyWhileBothImagesAreRead) {
    TPicture P(200, 120);
    const std::vector<TRect> Whole{{0, 0, 200, 120}};
    auto PresentColours = [&](std::initializer_list<uint32_t> Colours) {
        for (uint32_t Colour : Colours) {
            P.Fill(Whole[0], Colour);
            Present(P, Whole);
        }
    };
    PresentColours({0x102030u});
    XSync(Window.D, False);
    {
        const THeldServer Held;
        ASSERT_TRUE(Held.Held());
        PresentColours({0x203040u, 0x304050u}); // the first image in flight: a second one
    }
    XSync(Window.D, False);
    EXPECT_EQ(Presenter->Waits(), 0u);
    EXPECT_EQ(Shown(P), "");
    {
        const THeldServer Held;
        ASSERT_TRUE(Held.Held());
        PresentColours({0xff0000u, 0x00ff00u, 0x0000ffu}); // the third finds both in flight
    }
    EXPECT_EQ(Presenter->Waits(), 1u);
    EXPECT_EQ(Shown(P), "");

    for (uint32_t Colour = 1; Colour <= 6; ++Colour) {
        XSync(Window.D, False);
        P.Fill(Whole[0], Colour * 0x102030);
        Present(P, Whole);
    }
    EXPECT_EQ(Presenter->Waits(), 1u);
    EXPECT_EQ(Shown(P), "");
}

TEST(ShmPresenterRefusal, NoPresenterWhereTheServerCannotShareMemory) {
    TTestWindow Window(50, 50);
    if (!Window.D)
        GTEST_SKIP() << "no X display";
    TXlib Xlib;
    TXShm Shm;
    if (!ServerHasShm(Window.D)) {
        EXPECT_EQ(TShmPresenter::Create(Xlib, Shm, Window.D, Window.W), nullptr)
            << "a server without MIT-SHM";
        return;
    }
    // A display reached by host name is reached over the network, where memory is not shared.
    const std::string Local = std::getenv("DISPLAY");
    setenv("DISPLAY", ("localhost" + Local.substr(Local.find(':'))).c_str(), 1);
    EXPECT_EQ(TShmPresenter::Create(Xlib, Shm, Window.D, Window.W), nullptr)
        << "a display named by host";
    setenv("DISPLAY", Local.c_str(), 1);
    EXPECT_NE(TShmPresenter::Create(Xlib, Shm, Window.D, Window.W), nullptr);
}

// ---------------------------------------------------------------------------------------------
// 3. The demo window through the SDL backend
// ---------------------------------------------------------------------------------------------

// The demo window, hovered by the real pointer: the server's motion events reach the strip
// through SDL, the strip repaints the tabs that change and the window presents just those.
// After every move the window on the server equals the form's surface, with the memory the
// server shares and, by NIMB_X11_NO_MITSHM=1, with SDL's own framebuffer.
TEST(SdlWindowOnServer, HoveredDemoWindowEqualsItsSurface) {
    Display* Probe = XOpenDisplay(nullptr);
    if (!Probe)
        GTEST_SKIP() << "no X display";
    Application->SetBackend(CreateSdlBackend());
    Application->Initialize();
    for (const char* NoShm : {"0", "1"}) {
        SCOPED_TRACE(std::string("NIMB_X11_NO_MITSHM=") + NoShm);
        setenv("NIMB_X11_NO_MITSHM", NoShm, 1);
        auto* Form = new TForm1(Application);
        Form->Show();
        // SDL's own connection to the server, whose requests are ordered apart from ours.
        Display* Sdl = nullptr;
        for (uint32_t Id = 1; Id < 64 && !Sdl; ++Id) {
            SDL_SysWMinfo Info;
            SDL_VERSION(&Info.version);
            SDL_Window* W = SDL_GetWindowFromID(Id);
            if (W && Form->Caption() == SDL_GetWindowTitle(W) && SDL_GetWindowWMInfo(W, &Info))
                Sdl = Info.info.x11.display;
        }
        ASSERT_NE(Sdl, nullptr);
        // What the test asked of the server is done, the program has handled what came of it,
        // and the server has done what the program asked: then the screen holds the program's
        // last present.
        auto Settle = [&] {
            XSync(Probe, False);
            for (int I = 0; I < 10; ++I) {
                Application->ProcessMessages();
                usleep(2000);
            }
            XSync(Sdl, False);
        };
        Settle();
        // The form's window is the top-level window the server knows by our caption.
        Window Root, Parent, *Children = nullptr, Found = 0;
        unsigned Count = 0;
        XQueryTree(Probe, DefaultRootWindow(Probe), &Root, &Parent, &Children, &Count);
        for (unsigned I = 0; I < Count; ++I) {
            char* Name = nullptr;
            if (XFetchName(Probe, Children[I], &Name) && Name) {
                if (Form->Caption() == Name)
                    Found = Children[I];
                XFree(Name);
            }
        }
        XFree(Children);
        ASSERT_NE(Found, 0u);
        XWindowAttributes A{};
        XGetWindowAttributes(Probe, Found, &A);
        const TPoint Origin = Form->ClientToScreen({0, 0});
        TNimbTabs* Strip = Form->NimbTabs1;
        std::mt19937 Random(5);
        std::set<std::vector<uint32_t>> Looks; // the strip's looks the screen showed
        for (int Step = 0; Step < 24; ++Step) {
            const TRect R = Strip->TabRect(int(Random() % uint32_t(Strip->Tabs()->Count())));
            const TPoint P = Strip->ClientToScreen(
                {R.Left + int(Random() % uint32_t(std::max(R.Width(), 1))), 4 + Step % 16});
            XWarpPointer(Probe, None, DefaultRootWindow(Probe), 0, 0, 0, 0, P.X, P.Y);
            Settle();
            const TOffscreen* S = Form->Surface();
            ASSERT_NE(S, nullptr);
            const int W = std::min(S->Width(), A.width), H = std::min(S->Height(), A.height);
            const std::vector<uint32_t> Screen = ServerPixels(Probe, Found, W, H);
            EXPECT_EQ(FirstDifference(Screen, const_cast<TOffscreen*>(S)->Bits(), W, H, S->Width()),
                      "")
                << "after move " << Step << " to " << P.X - Origin.X << "," << P.Y - Origin.Y;
            Looks.insert(Screen);
        }
        // The moves lit other tabs: the screen changed on the way.
        EXPECT_GE(Looks.size(), 3u);
        delete Form;
        Application->ProcessMessages();
    }
    XCloseDisplay(Probe);
}

// ---------------------------------------------------------------------------------------------
// 4. Translucent pop-ups and work areas through the SDL backend
// ---------------------------------------------------------------------------------------------

// The SDL backend as the application's screen. Only once: a second SDL backend would open
// SDL's video anew, and the first one closing would then close it under the second.
TBackend* SdlScreen() {
    if (!Application->Backend() || !Application->Backend()->Interactive()) {
        Application->SetBackend(CreateSdlBackend());
        Application->Initialize();
    }
    return Application->Backend();
}

// The X window of the SDL window that is a hint (a tooltip), or 0.
Window TooltipWindow() {
    for (uint32_t Id = 1; Id < 64; ++Id) {
        SDL_Window* W = SDL_GetWindowFromID(Id);
        SDL_SysWMinfo Info;
        SDL_VERSION(&Info.version);
        if (W && (SDL_GetWindowFlags(W) & SDL_WINDOW_TOOLTIP) && SDL_GetWindowWMInfo(W, &Info)) {
            XSync(Info.info.x11.display, False);
            return Info.info.x11.window;
        }
    }
    return 0;
}

// The window's _NET_WM_WINDOW_OPACITY (0xFFFFFFFF opaque), or -1 where it has none.
int64_t WindowOpacity(Display* D, Window W) {
    Atom Type = 0;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    int64_t Value = -1;
    if (XGetWindowProperty(D, W, XInternAtom(D, "_NET_WM_WINDOW_OPACITY", False), 0, 1, False,
                           XA_CARDINAL, &Type, &Format, &Count, &After, &Data) == Success &&
        Data && Count == 1 && Format == 32)
        Value = int64_t(*reinterpret_cast<unsigned long*>(Data) & 0xFFFFFFFFul);
    if (Data)
        XFree(Data);
    return Value;
}

// A stand-in compositing manager owns _NET_WM_CM_S<screen> for a while: only then does the
// screen blend, and only then does a pop-up that asks for it show translucent.
TEST(SdlPopupOnServer, TranslucentOnlyWhileACompositingManagerRuns) {
    Display* Probe = XOpenDisplay(nullptr);
    if (!Probe)
        GTEST_SKIP() << "no X display";
    TBackend* Screen = SdlScreen();
    auto* Form = new TForm(Application);
    Form->SetClientSize(200, 100);
    Form->Show();
    Application->ProcessMessages();
    EXPECT_FALSE(Screen->BlendsWindows()) << "no compositing manager runs on a bare server";

    const std::string Name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(Probe));
    const Atom Selection = XInternAtom(Probe, Name.c_str(), False);
    const Window Owner = XCreateSimpleWindow(Probe, DefaultRootWindow(Probe), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(Probe, Selection, Owner, CurrentTime);
    XSync(Probe, False);
    EXPECT_TRUE(Screen->BlendsWindows());

    struct TRow {
        const char* Name;
        uint8_t Opacity;
        int64_t Property; // its top byte, or -1 for none
    };
    for (const TRow& R : {TRow{"Translucent", 200, 200}, TRow{"Opaque", 255, -1}}) {
        SCOPED_TRACE(R.Name);
        TPopupWindow Popup(Form, TWindowRole::Tooltip);
        Popup.SetOpacity(R.Opacity);
        Popup.ShowAt(Bounds(40, 40, 60, 20));
        Application->ProcessMessages();
        const Window W = TooltipWindow();
        ASSERT_NE(W, 0u);
        const int64_t Opacity = WindowOpacity(Probe, W);
        EXPECT_EQ(Opacity < 0 ? -1 : Opacity >> 24, R.Property);
        Popup.Hide();
    }

    XDestroyWindow(Probe, Owner);
    XSync(Probe, False);
    EXPECT_FALSE(Screen->BlendsWindows()) << "the manager has gone";
    delete Form;
    Application->ProcessMessages();
    XCloseDisplay(Probe);
}

// The work area is the window manager's _NET_WORKAREA, cut to the monitor; a point off every
// monitor gets the nearest one's.
TEST(SdlPopupOnServer, WorkAreaIsTheWindowManagersCutToTheMonitor) {
    Display* Probe = XOpenDisplay(nullptr);
    if (!Probe)
        GTEST_SKIP() << "no X display";
    TBackend* Screen = SdlScreen();
    const int W = DisplayWidth(Probe, DefaultScreen(Probe)),
              H = DisplayHeight(Probe, DefaultScreen(Probe));
    const Window Root = DefaultRootWindow(Probe);
    const Atom WorkArea = XInternAtom(Probe, "_NET_WORKAREA", False);
    // A panel of 40 rows along the bottom.
    const long Area[4] = {0, 0, W, H - 40};
    XChangeProperty(Probe, Root, WorkArea, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(Area), 4);
    XSync(Probe, False);
    for (const TPoint P : {TPoint{10, 10}, TPoint{W - 1, H - 1}, TPoint{W + 500, H + 500}}) {
        const TRect R = Screen->WorkAreaAt(P);
        EXPECT_EQ(R.Left, 0);
        EXPECT_EQ(R.Top, 0);
        EXPECT_EQ(R.Right, W);
        EXPECT_EQ(R.Bottom, H - 40) << "at " << P.X << "," << P.Y;
    }
    XDeleteProperty(Probe, Root, WorkArea);
    XSync(Probe, False);
    EXPECT_EQ(Screen->WorkAreaAt({10, 10}).Bottom, H) << "without a manager's word, the monitor";
    XCloseDisplay(Probe);
}

} // namespace
