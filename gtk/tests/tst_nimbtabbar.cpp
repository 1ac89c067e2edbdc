// NimbTabBar in a real GTK window, on whichever display the test runs on: GTK's X11 backend in
// a private X server (on_xvfb.sh) or its Wayland backend on a private headless weston
// (on_weston.sh), at the scale the environment gives. The bar's pixels are read back as GTK
// renders them and compared with the same strip painted into memory on a form of its own,
// driven to the same state.
//
// Input: on X11 the pointer is moved and clicked with xdotool, so every event takes GTK's whole
// way in. Wayland lets no client move the pointer, so there the test hands the bar's own event
// controllers the signals GTK would emit (the last step of the same way).
#include <nimbtabs/gtk/NimbTabBar.h>
#include <nimbtabs/gtk/NimbTabBarStrip.h>

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <gtest/gtest.h>

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace nimb;

namespace {

constexpr int StripWidth = 492; // the demo strip's size, in logical pixels
const char* const Captions[] = {"Notes", "Mail", "Music", "Build log"};

// Runs GLib's loop for about Ms milliseconds, or until Done answers true; answers whether it
// did.
bool Pump(int Ms, const std::function<bool()>& Done = {}) {
    const gint64 End = g_get_monotonic_time() + gint64(Ms) * 1000;
    while (g_get_monotonic_time() < End) {
        while (g_main_context_pending(nullptr))
            g_main_context_iteration(nullptr, FALSE);
        if (Done && Done())
            return true;
        g_usleep(2000);
    }
    return false;
}

bool OnX11() {
#ifdef GDK_WINDOWING_X11
    return GDK_IS_X11_DISPLAY(gdk_display_get_default());
#else
    return false;
#endif
}

// The signals a bar sent, in order, as text ("switch 1", "removed 2", "close 0" ...).
struct TSpy {
    std::vector<std::string> Log;
    gboolean CloseHandled = FALSE;
    gboolean RefuseAdd = FALSE;
    void Attach(NimbTabBar* Bar) {
        g_signal_connect(Bar, "switch-page", G_CALLBACK(+[](NimbTabBar*, guint P, TSpy* S) {
                             S->Log.push_back("switch " + std::to_string(P));
                         }),
                         this);
        g_signal_connect(Bar, "page-added", G_CALLBACK(+[](NimbTabBar*, guint P, TSpy* S) {
                             S->Log.push_back("added " + std::to_string(P));
                         }),
                         this);
        g_signal_connect(Bar, "page-removed", G_CALLBACK(+[](NimbTabBar*, guint P, TSpy* S) {
                             S->Log.push_back("removed " + std::to_string(P));
                         }),
                         this);
        g_signal_connect(
            Bar, "page-reordered", G_CALLBACK(+[](NimbTabBar*, guint F, guint T, TSpy* S) {
                S->Log.push_back("moved " + std::to_string(F) + " " + std::to_string(T));
            }),
            this);
        g_signal_connect(Bar, "close-page",
                         G_CALLBACK(+[](NimbTabBar*, guint P, TSpy* S) -> gboolean {
                             S->Log.push_back("close " + std::to_string(P));
                             return S->CloseHandled;
                         }),
                         this);
        g_signal_connect(Bar, "add-page",
                         G_CALLBACK(+[](NimbTabBar*, guint N, TSpy* S) -> gboolean {
                             S->Log.push_back("add " + std::to_string(N));
                             return S->RefuseAdd;
                         }),
                         this);
    }
    std::string Text() const {
        std::string Out;
        for (const std::string& L : Log)
            Out += (Out.empty() ? "" : ", ") + L;
        return Out;
    }
};

// The same strip as a bar's, on a form of its own that is painted into memory: the default
// skin scaled to Scale, four tabs captioned as the bar's, and the options Setup gives.
struct TReference {
    TForm Form{nullptr};
    TNimbTabs* Strip;
    int Scale;
    TReference(int S, const std::function<void(TNimbTabs*)>& Setup)
        : Strip(new TNimbTabs(&Form)), Scale(S) {
        Form.SetClientSize(StripWidth * S, DefaultSkinStripHeight * S);
        Strip->SetParent(&Form);
        ApplyDefaultSkin(Strip);
        Strip->ChangeScale(96 * S, 96);
        Strip->SetBounds(0, 0, StripWidth * S, DefaultSkinStripHeight * S);
        for (const char* C : Captions) {
            Strip->AddTab();
            Strip->Tabs()->GetItem(Strip->Tabs()->Count() - 1)->SetCaption(C);
        }
        Strip->SetSelectedTab(1);
        if (Setup)
            Setup(Strip);
    }
    // The pointer over logical point X, Y, as the loop tells the strip.
    void Hover(int X, int Y) {
        const TPoint P = Strip->ClientToScreen({X * Scale, Y * Scale});
        Strip->Perform(WM_NCHITTEST, 0, MakeLParam(P.X, P.Y));
        Strip->Perform(WM_MOUSEMOVE, 0, MakeLParam(X * Scale, Y * Scale));
    }
    uint32_t Pixel(int X, int Y) { return Form.Surface()->Pixel(X, Y) & 0xFFFFFF; }
    void Paint() { Form.PaintAll(); }
};

// A window holding one bar of the demo strip's size with four tabs, shown and drawn.
class TBarWindow {
  public:
    TBarWindow() {
        Window = gtk_window_new();
        gtk_window_set_decorated(GTK_WINDOW(Window), FALSE);
        // The window keeps the strip's width whatever the tabs ask for (a scrolling strip's
        // natural width is all its tabs').
        gtk_window_set_default_size(GTK_WINDOW(Window), StripWidth, DefaultSkinStripHeight);
        Bar = NIMB_TAB_BAR(nimb_tab_bar_new());
        gtk_widget_set_size_request(GTK_WIDGET(Bar), StripWidth, DefaultSkinStripHeight);
        gtk_window_set_child(GTK_WINDOW(Window), GTK_WIDGET(Bar));
        for (const char* C : Captions)
            nimb_tab_bar_append_page(Bar, C);
        Spy.Attach(Bar);
        gtk_window_present(GTK_WINDOW(Window));
        // A compositor on a busy machine may take seconds to show a new window.
        if (!Pump(30000, [this] {
                return gtk_widget_get_mapped(GTK_WIDGET(Bar)) &&
                       gtk_widget_get_width(GTK_WIDGET(Bar)) == StripWidth;
            }))
            ADD_FAILURE() << "the bar's window was not shown at its width";
        // A busy compositor may take its time with a new window's frames: the bar's first two
        // frames after the map are painted before anything is read of it. The second comes
        // only once the compositor has taken the first, so a window that never gets past its
        // first frame shows here and not as a shot of nothing later.
        GdkFrameClock* Clock = gtk_widget_get_frame_clock(GTK_WIDGET(Bar));
        int Painted = 0;
        const gulong Handler = g_signal_connect_swapped(
            Clock, "after-paint", G_CALLBACK(+[](int* N) { ++*N; }), &Painted);
        gtk_widget_queue_draw(GTK_WIDGET(Bar));
        if (!Pump(30000, [&] {
                if (Painted == 1)
                    gtk_widget_queue_draw(GTK_WIDGET(Bar));
                return Painted >= 2;
            }))
            ADD_FAILURE() << "the bar's window painted " << Painted
                          << " frame(s) in 30 s: its frame clock waits for a frame the "
                             "compositor never got";
        g_signal_handler_disconnect(Clock, Handler);
        Pump(300);
    }
    ~TBarWindow() {
        gtk_window_destroy(GTK_WINDOW(Window));
        Pump(50);
    }
    TBarWindow(const TBarWindow&) = delete;
    TBarWindow& operator=(const TBarWindow&) = delete;

    int Scale() const { return gtk_widget_get_scale_factor(GTK_WIDGET(Bar)); }

    // The bar's pixels as GTK renders them (its snapshot through the window's renderer), in
    // device pixels, as 0xRRGGBB.
    std::vector<uint32_t> Shot(int& Width, int& Height) {
        Pump(100);
        const int S = Scale();
        // The widget's paintable shows what the widget drew in its last frame, and nothing
        // from a change until the next frame (the change dropped the old drawing): the shot
        // waits for that frame.
        GskRenderNode* Node = nullptr;
        const bool Drawn = Pump(30000, [&] {
            Width = gtk_widget_get_width(GTK_WIDGET(Bar)) * S;
            Height = gtk_widget_get_height(GTK_WIDGET(Bar)) * S;
            GdkPaintable* Paintable = gtk_widget_paintable_new(GTK_WIDGET(Bar));
            GtkSnapshot* Snap = gtk_snapshot_new();
            gtk_snapshot_scale(Snap, float(S), float(S));
            gdk_paintable_snapshot(Paintable, GDK_SNAPSHOT(Snap), Width / S, Height / S);
            Node = gtk_snapshot_free_to_node(Snap);
            g_object_unref(Paintable);
            return Node != nullptr;
        });
        if (!Drawn)
            ADD_FAILURE() << "GTK drew no frame of the bar in 30 s";
        std::vector<uint32_t> Out(size_t(Width) * size_t(Height));
        if (Node) {
            GskRenderer* Renderer = gtk_native_get_renderer(gtk_widget_get_native(GTK_WIDGET(Bar)));
            const graphene_rect_t View = GRAPHENE_RECT_INIT(0, 0, float(Width), float(Height));
            GdkTexture* Texture = gsk_renderer_render_texture(Renderer, Node, &View);
            gdk_texture_download(Texture, reinterpret_cast<guchar*>(Out.data()), size_t(Width) * 4);
            g_object_unref(Texture);
            gsk_render_node_unref(Node);
        }
        for (uint32_t& P : Out)
            P &= 0xFFFFFF;
        return Out;
    }

    // How many of the bar's pixels differ from Reference's; -1 when the sizes differ.
    int Differences(TReference& Reference) {
        Reference.Paint();
        int W = 0, H = 0;
        const std::vector<uint32_t> Pixels = Shot(W, H);
        if (W != Reference.Form.ClientWidth() || H != Reference.Form.ClientHeight())
            return -1;
        int Differ = 0;
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                if (Pixels[size_t(Y) * W + X] != Reference.Pixel(X, Y))
                    ++Differ;
        // NIMB_GTK_SHOTS=folder keeps both images of a comparison that failed, as PPM files.
        if (const char* Folder = std::getenv("NIMB_GTK_SHOTS"); Folder && Differ) {
            static int Number = 0;
            ++Number;
            auto Save = [&](const char* Which, const std::function<uint32_t(int, int)>& At) {
                const std::string Name =
                    std::string(Folder) + "/" + std::to_string(Number) + "-" + Which + ".ppm";
                if (FILE* F = std::fopen(Name.c_str(), "wb")) {
                    std::fprintf(F, "P6 %d %d 255\n", W, H);
                    for (int Y = 0; Y < H; ++Y)
                        for (int X = 0; X < W; ++X) {
                            const uint32_t P = At(X, Y);
                            const unsigned char RGB[3] = {uint8_t(P >> 16), uint8_t(P >> 8),
                                                          uint8_t(P)};
                            std::fwrite(RGB, 1, 3, F);
                        }
                    std::fclose(F);
                }
            };
            Save("bar", [&](int X, int Y) { return Pixels[size_t(Y) * W + X]; });
            Save("strip", [&](int X, int Y) { return Reference.Pixel(X, Y); });
        }
        return Differ;
    }

    // Input, at logical points of the bar.
    void Move(int X, int Y) {
        if (OnX11()) {
            // Without --sync, which waits for a move that never comes when the pointer is
            // there already.
            // X11's coordinates are the surface's device pixels.
            Xdotool("mousemove --window " + Xid() + " " + std::to_string(X * Scale()) + " " +
                    std::to_string(Y * Scale()));
        } else {
            Emit<GtkEventControllerMotion>("motion", double(X), double(Y));
            Last = {X, Y};
        }
        Pump(150);
    }
    void Leave() {
        if (OnX11())
            Xdotool("mousemove --window " + Xid() + " 100 100");
        else
            Emit<GtkEventControllerMotion>("leave");
        Pump(150);
    }
    // A key typed while the bar has the focus (GDK key value, and xdotool's name for it).
    void Key(guint KeyVal, const char* Name) {
        gtk_widget_grab_focus(GTK_WIDGET(Bar));
        Pump(100);
        if (OnX11()) {
            Xdotool(std::string("key --window ") + Xid() + " " + Name);
        } else {
            gboolean Handled = FALSE;
            Emit<GtkEventControllerKey>("key-pressed", KeyVal, guint(0), GdkModifierType(0),
                                        &Handled);
            Emit<GtkEventControllerKey>("key-released", KeyVal, guint(0), GdkModifierType(0));
        }
        Pump(150);
    }
    // One notch of the wheel, down (towards later tabs), over the last point moved to.
    void WheelDown() {
        if (OnX11()) {
            Xdotool("click 5");
        } else {
            gboolean Handled = FALSE;
            Emit<GtkEventControllerScroll>("scroll", 0.0, 1.0, &Handled);
        }
        Pump(150);
    }
    void Press(int Button = 1) {
        if (OnX11()) {
            Xdotool("mousedown " + std::to_string(Button));
        } else {
            ++Presses;
            Emit<GtkGestureClick>("pressed", Presses, double(Last.X), double(Last.Y));
            DragStart = Last;
        }
        Pump(150);
    }
    void Release(int Button = 1) {
        if (OnX11()) {
            Xdotool("mouseup " + std::to_string(Button));
        } else {
            // A drag gesture without a sequence starts at 0, 0: its offset is the point.
            Emit<GtkGestureDrag>("drag-end", double(Last.X), double(Last.Y));
        }
        Pump(200);
    }
    void Click(int X, int Y) {
        Move(X, Y);
        Press();
        Release();
        // Away from the bar's double-click time.
        Pump(OnX11() ? 450 : 0);
        Presses = 0;
    }

    GtkWidget* Window;
    NimbTabBar* Bar;
    TSpy Spy;

    std::string Xid() {
#ifdef GDK_WINDOWING_X11
        GdkSurface* Surface = gtk_native_get_surface(gtk_widget_get_native(GTK_WIDGET(Bar)));
        return std::to_string(gdk_x11_surface_get_xid(Surface));
#else
        return "0";
#endif
    }
    static void Xdotool(const std::string& Args) {
        // On Wayland with a pointer of the X server a nested compositor takes its input from.
        const char* Pointer = std::getenv("NIMB_POINTER_DISPLAY");
        const std::string Command =
            (Pointer && !OnX11() ? std::string("DISPLAY=") + Pointer + " " : std::string()) +
            "xdotool " + Args;
        ASSERT_EQ(std::system(Command.c_str()), 0) << Command;
    }

  private:
    template <typename T, typename... A> void Emit(const char* Signal, A... Args) {
        GListModel* Controllers = gtk_widget_observe_controllers(GTK_WIDGET(Bar));
        for (guint I = 0; I < g_list_model_get_n_items(Controllers); ++I) {
            GObject* C = G_OBJECT(g_list_model_get_item(Controllers, I));
            const bool Match = G_TYPE_CHECK_INSTANCE_TYPE(C, TypeOf<T>());
            if (Match)
                g_signal_emit_by_name(C, Signal, Args...);
            g_object_unref(C);
            if (Match)
                break;
        }
        g_object_unref(Controllers);
    }
    template <typename T> static GType TypeOf();
    TPoint Last{0, 0};
    TPoint DragStart{0, 0};
    int Presses = 0;
};

template <> GType TBarWindow::TypeOf<GtkEventControllerMotion>() {
    return GTK_TYPE_EVENT_CONTROLLER_MOTION;
}
template <> GType TBarWindow::TypeOf<GtkGestureClick>() {
    return GTK_TYPE_GESTURE_CLICK;
}
template <> GType TBarWindow::TypeOf<GtkGestureDrag>() {
    return GTK_TYPE_GESTURE_DRAG;
}
template <> GType TBarWindow::TypeOf<GtkEventControllerKey>() {
    return GTK_TYPE_EVENT_CONTROLLER_KEY;
}
template <> GType TBarWindow::TypeOf<GtkEventControllerScroll>() {
    return GTK_TYPE_EVENT_CONTROLLER_SCROLL;
}

// Logical x of tab I's middle in the demo strip: 120-pixel tabs overlapping by 5 (the default
// skin), the add button after them.
int TabMiddle(int I) {
    return I * 115 + 60;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pixels: the bar shows exactly what the strip paints
// ---------------------------------------------------------------------------------------------

struct TLookRow {
    const char* Name;
    std::function<void(NimbTabBar*)> Bar;  // through the bar's C API
    std::function<void(TNimbTabs*)> Strip; // the same on the reference strip
};

class BarLooks : public testing::TestWithParam<TLookRow> {};

TEST_P(BarLooks, equalTheStripsOwnRender) {
    TBarWindow W;
    // The display runs at the scale the test asked for.
    if (const char* Scale = std::getenv("NIMB_EXPECT_SCALE")) {
        ASSERT_EQ(W.Scale(), std::atoi(Scale));
    }
    GetParam().Bar(W.Bar);
    TReference Reference(W.Scale(), GetParam().Strip);
    EXPECT_EQ(W.Differences(Reference), 0) << "at scale " << W.Scale();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BarLooks,
    testing::Values(TLookRow{"plain", [](NimbTabBar*) {}, [](TNimbTabs*) {}},
                    TLookRow{"closeButtonsSecondSelected",
                             [](NimbTabBar* B) {
                                 nimb_tab_bar_set_show_close_buttons(B, TRUE);
                                 nimb_tab_bar_set_current_page(B, 1);
                             },
                             [](TNimbTabs* S) {
                                 S->SetShowCloseButtons(true);
                                 S->SetSelectedTab(2);
                             }},
                    TLookRow{"states",
                             [](NimbTabBar* B) {
                                 const GdkRGBA Green = {0.30f, 0.69f, 0.31f, 1.0f};
                                 nimb_tab_bar_set_tab_pinned(B, 3, TRUE);
                                 nimb_tab_bar_set_tab_modified(B, 1, TRUE);
                                 nimb_tab_bar_set_tab_color(B, 2, &Green);
                             },
                             [](TNimbTabs* S) {
                                 S->Tabs()->GetItem(3)->SetPinned(true);
                                 S->Tabs()->GetItem(1)->SetModified(true);
                                 S->Tabs()->GetItem(2)->SetColor(TColor(0x4FB04D));
                             }},
                    TLookRow{"scrollableNoAddButton",
                             [](NimbTabBar* B) {
                                 nimb_tab_bar_set_scrollable(B, TRUE);
                                 nimb_tab_bar_set_show_add_button(B, FALSE);
                             },
                             [](TNimbTabs* S) {
                                 S->SetPaintStyle(psScroll);
                                 S->SetShowAddButton(false);
                             }}),
    [](const testing::TestParamInfo<TLookRow>& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------------------------
// The pointer: hover, select, close, add, reorder
// ---------------------------------------------------------------------------------------------

TEST(BarPointer, hoverLightsTheTabUnderThePointer) {
    TBarWindow W;
    W.Move(TabMiddle(2), 12);
    TReference Reference(W.Scale(), {});
    Reference.Hover(TabMiddle(2), 12);
    EXPECT_EQ(W.Differences(Reference), 0);
    // Off the bar, the hover goes.
    W.Leave();
    TReference Still(W.Scale(), {});
    EXPECT_EQ(W.Differences(Still), 0);
}

TEST(BarPointer, aClickSelectsItsTab) {
    TBarWindow W;
    W.Click(TabMiddle(1), 12);
    EXPECT_EQ(nimb_tab_bar_get_current_page(W.Bar), 1);
    EXPECT_EQ(W.Spy.Text(), "switch 1");
    TReference Reference(W.Scale(), [](TNimbTabs* S) { S->SetSelectedTab(2); });
    Reference.Hover(TabMiddle(1), 12);
    EXPECT_EQ(W.Differences(Reference), 0);
}

TEST(BarPointer, aCloseButtonAsksAndTheBarRemovesTheTab) {
    TBarWindow W;
    nimb_tab_bar_set_show_close_buttons(W.Bar, TRUE);
    // The first tab's close button: 4 pixels in from its right edge, in the upper half.
    W.Click(120 - 10, 9);
    EXPECT_EQ(W.Spy.Text(), "close 0, removed 0, switch 0");
    ASSERT_EQ(nimb_tab_bar_get_n_pages(W.Bar), 3);
    EXPECT_STREQ(nimb_tab_bar_get_tab_title(W.Bar, 0), "Mail");
    TReference Reference(W.Scale(), [](TNimbTabs* S) {
        S->SetShowCloseButtons(true);
        S->DeleteTab(0);
    });
    Reference.Hover(120 - 10, 9);
    EXPECT_EQ(W.Differences(Reference), 0);
}

TEST(BarPointer, aHandledCloseKeepsTheTab) {
    TBarWindow W;
    nimb_tab_bar_set_show_close_buttons(W.Bar, TRUE);
    W.Spy.CloseHandled = TRUE;
    W.Click(120 - 10, 9);
    EXPECT_EQ(W.Spy.Text(), "close 0");
    EXPECT_EQ(nimb_tab_bar_get_n_pages(W.Bar), 4);
}

TEST(BarPointer, theAddButtonAsksThenAddsASelectedTab) {
    TBarWindow W;
    // The add button stands after the last tab, less the skin's offset of 5.
    const int AddX = 4 * 115 + 5 + 10;
    W.Click(AddX, 12);
    EXPECT_EQ(W.Spy.Text(), "add 4, added 4, switch 4");
    EXPECT_EQ(nimb_tab_bar_get_n_pages(W.Bar), 5);
    W.Spy.Log.clear();
    W.Spy.RefuseAdd = TRUE;
    const TNimbTabs* Strip = TabBarStrip(W.Bar);
    W.Click((Strip->TabRect(4).Right + Strip->AddButtonX()) / W.Scale() + 10, 12);
    EXPECT_EQ(W.Spy.Text(), "add 5");
    EXPECT_EQ(nimb_tab_bar_get_n_pages(W.Bar), 5);
}

TEST(BarPointer, aDragReordersWhenReorderable) {
    TBarWindow W;
    nimb_tab_bar_set_reorderable(W.Bar, TRUE);
    W.Move(TabMiddle(0), 12);
    W.Press();
    for (int X = TabMiddle(0); X <= TabMiddle(2); X += 20)
        W.Move(X, 12);
    W.Move(TabMiddle(2), 12);
    W.Release();
    EXPECT_EQ(W.Spy.Text(), "moved 0 2");
    EXPECT_STREQ(nimb_tab_bar_get_tab_title(W.Bar, 2), "Notes");
    EXPECT_EQ(nimb_tab_bar_get_current_page(W.Bar), 2);
    TReference Reference(W.Scale(), [](TNimbTabs* S) { S->MoveTabTo(S, 0, 2); });
    Reference.Hover(TabMiddle(2), 12);
    EXPECT_EQ(W.Differences(Reference), 0);
}

// ---------------------------------------------------------------------------------------------
// Keys, the wheel, icons and the tab list
// ---------------------------------------------------------------------------------------------

TEST(BarInput, keysMoveTheSelectionAndTabLeavesTheBar) {
    TBarWindow W;
    W.Key(GDK_KEY_Right, "Right");
    EXPECT_EQ(nimb_tab_bar_get_current_page(W.Bar), 1);
    W.Key(GDK_KEY_End, "End");
    EXPECT_EQ(nimb_tab_bar_get_current_page(W.Bar), 3);
    EXPECT_EQ(W.Spy.Text(), "switch 1, switch 3");
    // Tab is GTK's, for moving the focus between widgets.
    const guint Tab = GDK_KEY_Tab;
    gboolean Handled = TRUE;
    GListModel* Controllers = gtk_widget_observe_controllers(GTK_WIDGET(W.Bar));
    for (guint I = 0; I < g_list_model_get_n_items(Controllers); ++I) {
        GObject* C = G_OBJECT(g_list_model_get_item(Controllers, I));
        if (GTK_IS_EVENT_CONTROLLER_KEY(C))
            g_signal_emit_by_name(C, "key-pressed", Tab, guint(0), GdkModifierType(0), &Handled);
        g_object_unref(C);
    }
    g_object_unref(Controllers);
    EXPECT_FALSE(Handled);
}

TEST(BarInput, theWheelScrollsAScrollableBar) {
    TBarWindow W;
    nimb_tab_bar_set_scrollable(W.Bar, TRUE);
    for (int I = 0; I < 6; ++I)
        nimb_tab_bar_append_page(W.Bar, "More");
    W.Move(TabMiddle(1), 12);
    W.WheelDown();
    EXPECT_EQ(TabBarStrip(W.Bar)->FirstTab(), 1);
    TReference Reference(W.Scale(), [](TNimbTabs* S) {
        S->SetPaintStyle(psScroll);
        for (int I = 0; I < 6; ++I) {
            S->AddTab();
            S->Tabs()->GetItem(S->Tabs()->Count() - 1)->SetCaption("More");
        }
        S->SetSelectedTab(1);
        S->SetFirstTab(1);
    });
    Reference.Hover(TabMiddle(1), 12);
    EXPECT_EQ(W.Differences(Reference), 0);
}

TEST(BarInput, aPaintableIconIsDrawnForTheSurfacesScale) {
    TBarWindow W;
    // A 16 x 16 texture of one colour: any scaling keeps it so.
    std::vector<guint32> Red(16 * 16, 0xFFE02020);
    GBytes* Bytes = g_bytes_new(Red.data(), Red.size() * 4);
    GdkTexture* Texture = gdk_memory_texture_new(16, 16, GDK_MEMORY_DEFAULT, Bytes, 16 * 4);
    g_bytes_unref(Bytes);
    nimb_tab_bar_set_tab_paintable(W.Bar, 1, GDK_PAINTABLE(Texture));
    g_object_unref(Texture);
    const auto* Icon =
        dynamic_cast<const TIcon*>(TabBarStrip(W.Bar)->Tabs()->GetItem(1)->Picture()->Graphic());
    ASSERT_NE(Icon, nullptr);
    EXPECT_EQ(Icon->Image().Width(), 16 * W.Scale());
    EXPECT_EQ(Icon->Image().ScanLine(8 * W.Scale())[8 * W.Scale()], 0xFFE02020u);
    // On the screen: the icon's middle, at the skin's icon place in the second tab.
    int Width = 0, Height = 0;
    const std::vector<uint32_t> Pixels = W.Shot(Width, Height);
    const TRect Tab = TabBarStrip(W.Bar)->TabRect(1);
    const int X = Tab.Left + TabBarStrip(W.Bar)->IconX() + 8 * W.Scale();
    const int Y = Tab.Top + TabBarStrip(W.Bar)->IconY() + 8 * W.Scale();
    EXPECT_EQ(Pixels[size_t(Y) * Width + X], 0xE02020u) << X << "," << Y;
    nimb_tab_bar_set_tab_paintable(W.Bar, 1, nullptr);
    EXPECT_EQ(TabBarStrip(W.Bar)->Tabs()->GetItem(1)->Picture()->Graphic(), nullptr);
}

TEST(BarInput, theTabListIsAPopoverMenuOfEveryTab) {
    TBarWindow W;
    nimb_tab_bar_set_show_tab_list(W.Bar, TRUE);
    Pump(100);
    // The tab-list button stands at the strip's right end.
    W.Click(StripWidth - 6, 12);
    GtkWidget* List = nullptr;
    for (GtkWidget* C = gtk_widget_get_first_child(GTK_WIDGET(W.Bar)); C;
         C = gtk_widget_get_next_sibling(C))
        if (GTK_IS_POPOVER_MENU(C))
            List = C;
    ASSERT_NE(List, nullptr);
    EXPECT_STREQ(gtk_widget_get_name(List), "tab-list");
    GMenuModel* Model = gtk_popover_menu_get_menu_model(GTK_POPOVER_MENU(List));
    ASSERT_EQ(g_menu_model_get_n_items(Model), 4);
    char* Label = nullptr;
    g_menu_model_get_item_attribute(Model, 2, G_MENU_ATTRIBUTE_LABEL, "s", &Label);
    EXPECT_STREQ(Label, "Music");
    g_free(Label);
    // Choosing an item shows its tab.
    gtk_widget_activate_action(List, "tabs.select", "i", 2);
    Pump(100);
    EXPECT_EQ(nimb_tab_bar_get_current_page(W.Bar), 2);
    EXPECT_EQ(W.Spy.Text(), "switch 2");
}

namespace {

// The bar's open popover of the given name, or none.
GtkWidget* PopoverNamed(NimbTabBar* Bar, const char* Name) {
    for (GtkWidget* C = gtk_widget_get_first_child(GTK_WIDGET(Bar)); C;
         C = gtk_widget_get_next_sibling(C))
        if (GTK_IS_POPOVER_MENU(C) && g_strcmp0(gtk_widget_get_name(C), Name) == 0 &&
            gtk_widget_get_visible(C))
            return C;
    return nullptr;
}

std::string LabelAt(GMenuModel* Model, int Section, int Item) {
    GMenuModel* Items = g_menu_model_get_item_link(Model, Section, G_MENU_LINK_SECTION);
    char* Label = nullptr;
    if (Items)
        g_menu_model_get_item_attribute(Items, Item, G_MENU_ATTRIBUTE_LABEL, "s", &Label);
    std::string Out = Label ? Label : "";
    g_free(Label);
    if (Items)
        g_object_unref(Items);
    return Out;
}

} // namespace

TEST(BarInput, theStripsContextMenuIsAPopoverMenu) {
    TBarWindow W;
    TNimbTabs* Strip = TabBarStrip(W.Bar);
    TPopupMenu Menu(nullptr);
    int Ran = 0;
    Menu.Add("Close other_tabs", [&](TObject*) { ++Ran; });
    Menu.Add("-");
    Menu.Add("Reload", [&](TObject*) { Ran += 10; })->SetEnabled(false);
    Strip->SetPopupMenu(&Menu);
    // The menu key opens it for the current tab.
    W.Key(GDK_KEY_Menu, "Menu");
    GtkWidget* Popover = PopoverNamed(W.Bar, "context-menu");
    ASSERT_NE(Popover, nullptr);
    EXPECT_EQ(Strip->PopupTab(), 0);
    GMenuModel* Model = gtk_popover_menu_get_menu_model(GTK_POPOVER_MENU(Popover));
    ASSERT_EQ(g_menu_model_get_n_items(Model), 2) << "the separator parts two sections";
    EXPECT_EQ(LabelAt(Model, 0, 0), "Close other__tabs");
    EXPECT_EQ(LabelAt(Model, 1, 0), "Reload");
    // A disabled item does not run; an enabled one does, once.
    gtk_widget_activate_action(Popover, "menu.item-2", nullptr);
    EXPECT_TRUE(gtk_widget_activate_action(Popover, "menu.item-0", nullptr));
    Pump(100);
    EXPECT_EQ(Ran, 1);
    if (OnX11()) {
        // A right click opens it for the tab under the pointer, which it does not select.
        gtk_popover_popdown(GTK_POPOVER(Popover));
        Pump(100);
        W.Move(TabMiddle(2), 12);
        TBarWindow::Xdotool("click 3");
        Pump(300);
        EXPECT_NE(PopoverNamed(W.Bar, "context-menu"), nullptr);
        EXPECT_EQ(Strip->PopupTab(), 2);
        EXPECT_EQ(nimb_tab_bar_get_current_page(W.Bar), 0);
    }
}

// show-tab-cards is the strip's ShowTabCards; the card is a popover below the tab with its
// title, its tooltip and the picture "query-tab-card" gives, and it goes on a press.
TEST(BarInput, aCardIsAPopoverBelowTheRestedOnTab) {
    TBarWindow W;
    gboolean On = TRUE;
    g_object_get(W.Bar, "show-tab-cards", &On, nullptr);
    EXPECT_FALSE(On);
    g_object_set(W.Bar, "show-tab-cards", TRUE, nullptr);
    EXPECT_TRUE(nimb_tab_bar_get_show_tab_cards(W.Bar));
    nimb_tab_bar_set_tab_tooltip(W.Bar, 1, "The second page");
    std::vector<std::string> Asked;
    g_signal_connect(W.Bar, "query-tab-card",
                     G_CALLBACK(+[](NimbTabBar*, guint Index, int Width, int Height,
                                    std::vector<std::string>* Log) -> GdkPaintable* {
                         Log->push_back(std::to_string(Index) + " " + std::to_string(Width) + "x" +
                                        std::to_string(Height));
                         if (Index != 1)
                             return nullptr;
                         return gdk_paintable_new_empty(Width, Height);
                     }),
                     &Asked);
    // The pause is the strip's, stepped by its own tests; here the card opens at once.
    TabBarStrip(W.Bar)->SetTabCardDelay(0);
    W.Move(TabMiddle(1), 12);
    GtkWidget* Card = nimb_tab_bar_get_tab_card(W.Bar);
    ASSERT_NE(Card, nullptr);
    EXPECT_TRUE(GTK_IS_POPOVER(Card));
    EXPECT_EQ(gtk_widget_get_parent(Card), GTK_WIDGET(W.Bar));
    EXPECT_FALSE(gtk_popover_get_autohide(GTK_POPOVER(Card))) << "it grabs nothing";
    EXPECT_EQ(gtk_popover_get_position(GTK_POPOVER(Card)), GTK_POS_BOTTOM);
    std::vector<std::string> Names, Texts;
    GtkWidget* Box = gtk_popover_get_child(GTK_POPOVER(Card));
    for (GtkWidget* C = gtk_widget_get_first_child(Box); C; C = gtk_widget_get_next_sibling(C)) {
        Names.push_back(gtk_widget_get_name(C));
        if (GTK_IS_LABEL(C))
            Texts.push_back(gtk_label_get_text(GTK_LABEL(C)));
    }
    EXPECT_EQ(Names,
              (std::vector<std::string>{"tab-card-title", "tab-card-tooltip", "tab-card-picture"}));
    EXPECT_EQ(Texts, (std::vector<std::string>{Captions[1], "The second page"}));
    // From tab to tab at once.
    W.Move(TabMiddle(2), 12);
    Card = nimb_tab_bar_get_tab_card(W.Bar);
    ASSERT_NE(Card, nullptr);
    EXPECT_EQ(Asked, (std::vector<std::string>{"1 224x126", "2 224x126"}));
    W.Press();
    EXPECT_EQ(nimb_tab_bar_get_tab_card(W.Bar), nullptr);
    W.Release();
}

TEST(BarInput, aBarFreedWithItsTabListOpenLetsThePointerGo) {
    {
        TBarWindow W;
        nimb_tab_bar_set_show_tab_list(W.Bar, TRUE);
        Pump(100);
        W.Click(StripWidth - 6, 12);
    }
    TBarWindow Next;
    Next.Click(TabMiddle(1), 12);
    EXPECT_EQ(nimb_tab_bar_get_current_page(Next.Bar), 1);
}

// ---------------------------------------------------------------------------------------------
// Drags between bars and out into new windows (X11: Wayland lets no client move the pointer,
// and GTK's drags there need a real one)
// ---------------------------------------------------------------------------------------------

namespace {

// Drags the pointer from logical point (X, Y) of From's window to (ToX, ToY) of window To (none:
// the screen's point (ToX, ToY), where no window is), with the button down, in steps.
void DragTo(TBarWindow& From, int X, int Y, const std::string& ToXid, int ToX, int ToY) {
    const int S = From.Scale();
    From.Move(X, Y);
    TBarWindow::Xdotool("mousedown 1");
    Pump(100);
    // Out of the strip downwards, past its drag-out distance (24 pixels at 1x).
    for (int Down = 8; Down <= 64; Down += 8) {
        TBarWindow::Xdotool("mousemove --window " + From.Xid() + " " + std::to_string(X * S) + " " +
                            std::to_string((Y + Down) * S));
        Pump(60);
    }
    for (int Step = 0; Step < 4; ++Step) {
        const std::string Where = ToXid.empty() ? "" : "--window " + ToXid + " ";
        TBarWindow::Xdotool("mousemove " + Where + std::to_string((ToX + Step) * S) + " " +
                            std::to_string(ToY * S));
        Pump(100);
    }
    TBarWindow::Xdotool("mouseup 1");
    Pump(400);
}

} // namespace

TEST(BarDrags, aTabDragsIntoAnotherBar) {
    if (!OnX11())
        GTEST_SKIP() << "drags need a pointer the test can move: X11 only";
    TBarWindow A, B;
    nimb_tab_bar_set_detachable(A.Bar, TRUE);
    nimb_tab_bar_set_detachable(B.Bar, TRUE);
    TBarWindow::Xdotool("windowmove " + B.Xid() + " 0 " + std::to_string(200 * B.Scale()));
    Pump(300);
    int Data = 7;
    nimb_tab_bar_set_tab_data(A.Bar, 0, &Data);
    // From the first tab of A to the middle of B's second tab: it lands before B's second.
    DragTo(A, TabMiddle(0), 12, B.Xid(), TabMiddle(1) - 20, 12);
    EXPECT_EQ(nimb_tab_bar_get_n_pages(A.Bar), 3);
    ASSERT_EQ(nimb_tab_bar_get_n_pages(B.Bar), 5);
    EXPECT_STREQ(nimb_tab_bar_get_tab_title(B.Bar, 1), "Notes");
    EXPECT_EQ(nimb_tab_bar_get_tab_data(B.Bar, 1), &Data) << "the program's data travels along";
    EXPECT_EQ(nimb_tab_bar_get_current_page(B.Bar), 1);
    EXPECT_EQ(A.Spy.Text(), "removed 0, switch 0");
    EXPECT_EQ(B.Spy.Text(), "added 1, switch 1");
    EXPECT_EQ(TabBarStrip(B.Bar)->DropIndex(), -1) << "the insertion marker is gone";
}

TEST(BarDrags, aTabDroppedOverNoBarAsksForAWindow) {
    if (!OnX11())
        GTEST_SKIP() << "drags need a pointer the test can move: X11 only";
    TBarWindow A;
    nimb_tab_bar_set_detachable(A.Bar, TRUE);
    struct TNewWindow {
        GtkWidget* Window = nullptr;
        NimbTabBar* Bar = nullptr;
        guint Refs = 0; // the bar's references as the handler gave it
        int Asked = -1;
    } New;
    g_signal_connect(A.Bar, "create-window",
                     G_CALLBACK(+[](NimbTabBar*, guint Page, TNewWindow* N) -> NimbTabBar* {
                         N->Asked = int(Page);
                         N->Window = gtk_window_new();
                         N->Bar = NIMB_TAB_BAR(nimb_tab_bar_new());
                         gtk_window_set_child(GTK_WINDOW(N->Window), GTK_WIDGET(N->Bar));
                         gtk_window_present(GTK_WINDOW(N->Window));
                         N->Refs = G_OBJECT(N->Bar)->ref_count;
                         return N->Bar;
                     }),
                     &New);
    DragTo(A, TabMiddle(2), 12, "", 600, 500);
    EXPECT_EQ(New.Asked, 2);
    ASSERT_NE(New.Bar, nullptr);
    // The bar the handler gave is its window's: the tear-off takes no reference from it.
    EXPECT_EQ(G_OBJECT(New.Bar)->ref_count, New.Refs);
    EXPECT_EQ(nimb_tab_bar_get_n_pages(New.Bar), 1);
    EXPECT_STREQ(nimb_tab_bar_get_tab_title(New.Bar, 0), "Music");
    EXPECT_EQ(nimb_tab_bar_get_n_pages(A.Bar), 3);
    gtk_window_destroy(GTK_WINDOW(New.Window));
    Pump(50);
}

TEST(BarDrags, aBarThatIsNotDetachableKeepsItsTabs) {
    if (!OnX11())
        GTEST_SKIP() << "drags need a pointer the test can move: X11 only";
    TBarWindow A;
    bool Asked = false;
    g_signal_connect(A.Bar, "create-window",
                     G_CALLBACK(+[](NimbTabBar*, guint, bool* Asked) -> NimbTabBar* {
                         *Asked = true;
                         return nullptr;
                     }),
                     &Asked);
    DragTo(A, TabMiddle(0), 12, "", 600, 500);
    EXPECT_FALSE(Asked);
    EXPECT_EQ(nimb_tab_bar_get_n_pages(A.Bar), 4);
}

// On Wayland with a real pointer (on_weston_x11.sh): one window over the whole output, as the
// kiosk shell shows it, with two bars, so the test knows where on the output each bar stands.
TEST(BarDrags, aRealWaylandPointerDragsATabIntoAnotherBarAndOutIntoAWindow) {
    if (OnX11() || !std::getenv("NIMB_POINTER_DISPLAY"))
        GTEST_SKIP() << "needs a Wayland compositor whose pointer the test moves";
    constexpr int BTop = 100; // bar B's top in the window
    GtkWidget* Window = gtk_window_new();
    gtk_window_set_decorated(GTK_WINDOW(Window), FALSE);
    GtkWidget* Box = gtk_box_new(GTK_ORIENTATION_VERTICAL, BTop - DefaultSkinStripHeight);
    gtk_widget_set_valign(Box, GTK_ALIGN_START);
    gtk_widget_set_halign(Box, GTK_ALIGN_START);
    NimbTabBar* Bars[2];
    for (NimbTabBar*& Bar : Bars) {
        Bar = NIMB_TAB_BAR(nimb_tab_bar_new());
        gtk_widget_set_size_request(GTK_WIDGET(Bar), StripWidth, DefaultSkinStripHeight);
        for (const char* C : Captions)
            nimb_tab_bar_append_page(Bar, C);
        nimb_tab_bar_set_detachable(Bar, TRUE);
        gtk_box_append(GTK_BOX(Box), GTK_WIDGET(Bar));
    }
    gtk_window_set_child(GTK_WINDOW(Window), Box);
    gtk_window_present(GTK_WINDOW(Window));
    ASSERT_TRUE(Pump(30000, [&] { return gtk_widget_get_mapped(GTK_WIDGET(Bars[1])); }));
    Pump(500);
    const graphene_point_t Zero = GRAPHENE_POINT_INIT(0, 0);
    graphene_point_t Origin;
    ASSERT_TRUE(gtk_widget_compute_point(GTK_WIDGET(Bars[1]), Window, &Zero, &Origin));
    ASSERT_EQ(int(Origin.y), BTop);
    // Pressed on a tab, pulled down out of its bar, over the target and let go there.
    auto Drag = [](int X, int Y, int ToX, int ToY) {
        TBarWindow::Xdotool("mousemove " + std::to_string(X) + " " + std::to_string(Y));
        Pump(150);
        TBarWindow::Xdotool("mousedown 1");
        Pump(100);
        for (int Down = 8; Down <= 48; Down += 8) {
            TBarWindow::Xdotool("mousemove " + std::to_string(X) + " " + std::to_string(Y + Down));
            Pump(60);
        }
        for (int Step = 0; Step < 4; ++Step) {
            TBarWindow::Xdotool("mousemove " + std::to_string(ToX + Step) + " " +
                                std::to_string(ToY));
            Pump(100);
        }
        TBarWindow::Xdotool("mouseup 1");
        Pump(500);
    };
    int Data = 7;
    nimb_tab_bar_set_tab_data(Bars[0], 0, &Data);
    Drag(TabMiddle(0), 12, TabMiddle(1) - 20, BTop + 12);
    EXPECT_EQ(nimb_tab_bar_get_n_pages(Bars[0]), 3);
    ASSERT_EQ(nimb_tab_bar_get_n_pages(Bars[1]), 5);
    EXPECT_STREQ(nimb_tab_bar_get_tab_title(Bars[1], 1), "Notes");
    EXPECT_EQ(nimb_tab_bar_get_tab_data(Bars[1], 1), &Data) << "the program's data travels along";
    EXPECT_EQ(TabBarStrip(Bars[1])->DropIndex(), -1) << "the insertion marker is gone";
    // Dropped where no bar is, a tab asks for a window, which the compositor places.
    struct TNewWindow {
        GtkWidget* Window = nullptr;
        NimbTabBar* Bar = nullptr;
        int Asked = -1;
    } New;
    g_signal_connect(Bars[1], "create-window",
                     G_CALLBACK(+[](NimbTabBar*, guint Page, TNewWindow* N) -> NimbTabBar* {
                         N->Asked = int(Page);
                         N->Window = gtk_window_new();
                         N->Bar = NIMB_TAB_BAR(nimb_tab_bar_new());
                         gtk_window_set_child(GTK_WINDOW(N->Window), GTK_WIDGET(N->Bar));
                         gtk_window_present(GTK_WINDOW(N->Window));
                         return N->Bar;
                     }),
                     &New);
    Drag(TabMiddle(2), BTop + 12, 600, 400);
    EXPECT_EQ(New.Asked, 2);
    ASSERT_NE(New.Bar, nullptr);
    EXPECT_EQ(nimb_tab_bar_get_n_pages(New.Bar), 1);
    EXPECT_STREQ(nimb_tab_bar_get_tab_title(New.Bar, 0), "Mail");
    EXPECT_EQ(nimb_tab_bar_get_n_pages(Bars[1]), 4);
    gtk_window_destroy(GTK_WINDOW(New.Window));
    gtk_window_destroy(GTK_WINDOW(Window));
    Pump(50);
}

// ---------------------------------------------------------------------------------------------
// Screen readers
// ---------------------------------------------------------------------------------------------

TEST(BarAccessible, eachTabIsNumberedInTheSetOfTabs) {
    TBarWindow W;
    nimb_tab_bar_append_page(W.Bar, "More");
    Pump(100);
    int Index = 0;
    for (GtkWidget* C = gtk_widget_get_first_child(GTK_WIDGET(W.Bar)); C;
         C = gtk_widget_get_next_sibling(C)) {
        if (gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(C)) != GTK_ACCESSIBLE_ROLE_TAB)
            continue;
        ++Index;
        char* Wrong = gtk_test_accessible_check_relation(GTK_ACCESSIBLE(C),
                                                         GTK_ACCESSIBLE_RELATION_POS_IN_SET, Index);
        EXPECT_EQ(Wrong, nullptr) << "tab " << Index << ": " << Wrong;
        g_free(Wrong);
        Wrong = gtk_test_accessible_check_relation(GTK_ACCESSIBLE(C),
                                                   GTK_ACCESSIBLE_RELATION_SET_SIZE, 5);
        EXPECT_EQ(Wrong, nullptr) << "tab " << Index << ": " << Wrong;
        g_free(Wrong);
    }
    EXPECT_EQ(Index, 5);
}

// ---------------------------------------------------------------------------------------------
// The C API and the properties
// ---------------------------------------------------------------------------------------------

TEST(BarApi, insertKeepsTheCurrentTabAndRemoveSelectsTheNext) {
    TBarWindow W;
    nimb_tab_bar_set_current_page(W.Bar, 1);
    W.Spy.Log.clear();
    EXPECT_EQ(nimb_tab_bar_insert_page(W.Bar, "First", 0), 0);
    EXPECT_EQ(nimb_tab_bar_get_current_page(W.Bar), 2);
    EXPECT_EQ(W.Spy.Text(), "added 0");
    EXPECT_EQ(nimb_tab_bar_insert_page(W.Bar, "Far", 99), 5);
    W.Spy.Log.clear();
    nimb_tab_bar_remove_page(W.Bar, 2);
    EXPECT_EQ(W.Spy.Text(), "removed 2, switch 2");
    EXPECT_STREQ(nimb_tab_bar_get_tab_title(W.Bar, 2), "Music");
    nimb_tab_bar_remove_page(W.Bar, -1);
    EXPECT_EQ(nimb_tab_bar_get_n_pages(W.Bar), 4);
    // Numbers that name no tab change nothing.
    nimb_tab_bar_remove_page(W.Bar, 17);
    nimb_tab_bar_set_current_page(W.Bar, 17);
    nimb_tab_bar_reorder_page(W.Bar, 17, 0);
    EXPECT_EQ(nimb_tab_bar_get_tab_title(W.Bar, 17), nullptr);
    EXPECT_EQ(nimb_tab_bar_get_n_pages(W.Bar), 4);
    EXPECT_EQ(nimb_tab_bar_get_current_page(W.Bar), 2);
}

TEST(BarApi, propertiesNotifyOnceAChange) {
    TBarWindow W;
    int Notified = 0;
    g_signal_connect(W.Bar, "notify", G_CALLBACK(+[](GObject*, GParamSpec*, int* N) { ++*N; }),
                     &Notified);
    g_object_set(W.Bar, "show-close-buttons", TRUE, "scrollable", TRUE, "max-tab-width", 90,
                 nullptr);
    EXPECT_EQ(Notified, 3);
    g_object_set(W.Bar, "show-close-buttons", TRUE, nullptr);
    EXPECT_EQ(Notified, 3);
    gboolean Close = FALSE, Scroll = FALSE;
    int Width = 0, Current = -2, Pages = 0;
    g_object_get(W.Bar, "show-close-buttons", &Close, "scrollable", &Scroll, "max-tab-width",
                 &Width, "current-page", &Current, "n-pages", &Pages, nullptr);
    EXPECT_TRUE(Close);
    EXPECT_TRUE(Scroll);
    EXPECT_EQ(Width, 90);
    EXPECT_EQ(Current, 0);
    EXPECT_EQ(Pages, 4);
    EXPECT_EQ(TabBarStrip(W.Bar)->MaxTabWidth(), 90 * W.Scale());
    // Out of range: clamped, as the properties' ranges say.
    nimb_tab_bar_set_max_tab_width(W.Bar, -5);
    EXPECT_EQ(nimb_tab_bar_get_max_tab_width(W.Bar), 1);
    Notified = 0;
    g_object_set(W.Bar, "current-page", 3, nullptr);
    EXPECT_EQ(Notified, 1);
    EXPECT_EQ(W.Spy.Text(), "switch 3");
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!gtk_init_check()) {
        std::fprintf(stderr, "no display for GTK\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
