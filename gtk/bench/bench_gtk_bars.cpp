// NimbTabBar beside GTK's GtkNotebook and libadwaita's AdwTabBar, in one run, each in a window of
// the same size with the same tabs, on a real X server (gtk/tests/on_xvfb.sh):
//
//   hover    the pointer moves from one tab onto the next (XWarpPointer: a real motion event),
//            and the bar's frames are painted: the process's CPU time (its GL threads' too)
//            from the move to the after-paint of the last frame the change brings (a fade
//            paints several; the counter frames says how many, first_frame_us what the first
//            cost); waiting for the frame clock costs no CPU and is left out
//   add      1,000 tabs appended to an empty bar, until the frame that shows them is painted
//            (CPU time)
//   memory   what those 1,000 tabs take from the heap, per tab (the counter bytes_per_tab;
//            GLib's slices are plain mallocs here, G_SLICE=always-malloc)
//
//   gtk/tests/on_xvfb.sh build/gtk/bench/nimbtabs_gtk_bench
#include <nimbtabs/gtk/NimbTabBar.h>

#include <adwaita.h>
#include <benchmark/benchmark.h>
#include <gdk/x11/gdkx.h>

#include <X11/Xlib.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int WindowWidth = 492, WindowHeight = 240;
constexpr int HoverTabs = 4, ManyTabs = 1000;

double CpuSeconds() {
    timespec T{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
}

void Pump(int Ms) {
    const gint64 End = g_get_monotonic_time() + gint64(Ms) * 1000;
    while (g_get_monotonic_time() < End) {
        while (g_main_context_pending(nullptr))
            g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
}

enum EKind { kNimb, kNotebook, kAdwaita };

// A window with one bar of the kind asked for and Count tabs captioned "Tab N".
struct TBar {
    GtkWidget* Window = nullptr;
    GtkWidget* Bar = nullptr;   // the widget the tabs are in
    AdwTabView* View = nullptr; // AdwTabBar's pages
    EKind Kind;
    guint64 Frames = 0;

    explicit TBar(EKind K) : Kind(K) {
        Window = gtk_window_new();
        gtk_window_set_decorated(GTK_WINDOW(Window), FALSE);
        gtk_window_set_default_size(GTK_WINDOW(Window), WindowWidth, WindowHeight);
        GtkWidget* Box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        switch (Kind) {
        case kNimb:
            Bar = nimb_tab_bar_new();
            gtk_box_append(GTK_BOX(Box), Bar);
            gtk_box_append(GTK_BOX(Box), gtk_label_new("page"));
            break;
        case kNotebook:
            Bar = gtk_notebook_new();
            gtk_notebook_set_scrollable(GTK_NOTEBOOK(Bar), TRUE);
            gtk_widget_set_vexpand(Bar, TRUE);
            gtk_box_append(GTK_BOX(Box), Bar);
            break;
        case kAdwaita:
            View = adw_tab_view_new();
            Bar = GTK_WIDGET(adw_tab_bar_new());
            adw_tab_bar_set_view(ADW_TAB_BAR(Bar), View);
            adw_tab_bar_set_autohide(ADW_TAB_BAR(Bar), FALSE);
            gtk_widget_set_vexpand(GTK_WIDGET(View), TRUE);
            gtk_box_append(GTK_BOX(Box), Bar);
            gtk_box_append(GTK_BOX(Box), GTK_WIDGET(View));
            break;
        }
        gtk_window_set_child(GTK_WINDOW(Window), Box);
        gtk_window_present(GTK_WINDOW(Window));
        Pump(300);
        GdkFrameClock* Clock = gtk_widget_get_frame_clock(Window);
        g_signal_connect(Clock, "after-paint",
                         G_CALLBACK(+[](GdkFrameClock*, guint64* N) { ++*N; }), &Frames);
    }
    ~TBar() {
        gtk_window_destroy(GTK_WINDOW(Window));
        Pump(50);
    }
    TBar(const TBar&) = delete;
    TBar& operator=(const TBar&) = delete;

    void Add(int Count) {
        for (int I = 0; I < Count; ++I) {
            const std::string Title = "Tab " + std::to_string(I + 1);
            switch (Kind) {
            case kNimb:
                nimb_tab_bar_append_page(NIMB_TAB_BAR(Bar), Title.c_str());
                break;
            case kNotebook:
                gtk_notebook_append_page(GTK_NOTEBOOK(Bar), gtk_label_new("page"),
                                         gtk_label_new(Title.c_str()));
                break;
            case kAdwaita:
                adw_tab_page_set_title(adw_tab_view_append(View, gtk_label_new("page")),
                                       Title.c_str());
                break;
            }
        }
    }

    // Runs the loop until a frame is painted after the call (at most a second); answers
    // whether one was.
    bool NextFrame() {
        const guint64 Before = Frames;
        gtk_widget_queue_draw(Window);
        const gint64 End = g_get_monotonic_time() + 1000000;
        while (Frames == Before && g_get_monotonic_time() < End)
            g_main_context_iteration(nullptr, TRUE);
        return Frames != Before;
    }

    // The middles of the first tabs, in the window's coordinates: the strip's own places for
    // ours, the "tab" nodes of GTK's and libadwaita's.
    std::vector<graphene_point_t> TabMiddles() {
        std::vector<graphene_point_t> Out;
        if (Kind == kNimb) {
            for (int I = 0; I < HoverTabs; ++I)
                Out.push_back(GRAPHENE_POINT_INIT(float(I * 115 + 60), 12.0f));
            return Out;
        }
        std::vector<GtkWidget*> Todo = {Bar};
        while (!Todo.empty()) {
            GtkWidget* W = Todo.back();
            Todo.pop_back();
            if (std::string(gtk_widget_get_css_name(W)) == "tab" && gtk_widget_get_mapped(W)) {
                graphene_rect_t R;
                if (gtk_widget_compute_bounds(W, Window, &R))
                    Out.push_back(GRAPHENE_POINT_INIT(R.origin.x + R.size.width / 2,
                                                      R.origin.y + R.size.height / 2));
                continue;
            }
            for (GtkWidget* C = gtk_widget_get_last_child(W); C; C = gtk_widget_get_prev_sibling(C))
                Todo.push_back(C);
        }
        std::sort(Out.begin(), Out.end(),
                  [](const graphene_point_t& A, const graphene_point_t& B) { return A.x < B.x; });
        return Out;
    }

    void Warp(const graphene_point_t& P) {
        GdkDisplay* D = gtk_widget_get_display(Window);
        Display* X = gdk_x11_display_get_xdisplay(D);
        const ::Window Xid = gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(Window)));
        XWarpPointer(X, None, Xid, 0, 0, 0, 0, int(P.x), int(P.y));
        XFlush(X);
    }
};

void Hover(benchmark::State& State, EKind Kind) {
    TBar B(Kind);
    B.Add(HoverTabs);
    B.NextFrame();
    Pump(200);
    const std::vector<graphene_point_t> Middles = B.TabMiddles();
    if (Middles.size() < 3) {
        State.SkipWithError("the bar's tabs were not found");
        return;
    }
    int Missed = 0, Extra = 0;
    double First = 0; // CPU seconds to the first frame, summed
    bool Second = false;
    for (auto _ : State) {
        const double Start = CpuSeconds();
        const guint64 Before = B.Frames;
        B.Warp(Middles[Second ? 2 : 1]);
        Second = !Second;
        const gint64 End = g_get_monotonic_time() + 500000;
        while (B.Frames == Before && g_get_monotonic_time() < End)
            g_main_context_iteration(nullptr, TRUE);
        if (B.Frames == Before)
            ++Missed;
        // A hover that fades in paints more frames: the change is shown once they stop (none
        // for 50 ms), and its time runs to the last of them.
        double Shown = CpuSeconds();
        First += Shown - Start;
        for (guint64 Seen = B.Frames;;) {
            const gint64 Quiet = g_get_monotonic_time() + 50000;
            while (B.Frames == Seen && g_get_monotonic_time() < Quiet)
                g_main_context_iteration(nullptr, FALSE) || (g_usleep(500), true);
            if (B.Frames == Seen)
                break;
            Seen = B.Frames;
            Shown = CpuSeconds();
            ++Extra;
        }
        State.SetIterationTime(Shown - Start);
    }
    State.counters["missed_frames"] = Missed;
    State.counters["first_frame_us"] =
        benchmark::Counter(First * 1e6 / double(std::max<int64_t>(State.iterations(), 1)));
    State.counters["frames"] = benchmark::Counter(double(State.iterations() + Extra - Missed) /
                                                  double(std::max<int64_t>(State.iterations(), 1)));
}

void AddMany(benchmark::State& State, EKind Kind) {
    double Bytes = 0;
    for (auto _ : State) {
        TBar B(Kind);
        B.NextFrame();
        const size_t Heap = mallinfo2().uordblks;
        const double Start = CpuSeconds();
        B.Add(ManyTabs);
        B.NextFrame();
        State.SetIterationTime(CpuSeconds() - Start);
        Bytes = double(mallinfo2().uordblks) - double(Heap);
    }
    State.counters["bytes_per_tab"] = Bytes / ManyTabs;
}

} // namespace

BENCHMARK_CAPTURE(Hover, NimbTabBar, kNimb)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Hover, GtkNotebook, kNotebook)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Hover, AdwTabBar, kAdwaita)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AddMany, NimbTabBar, kNimb)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AddMany, GtkNotebook, kNotebook)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AddMany, AdwTabBar, kAdwaita)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // GLib's slices as plain mallocs, so the heap counts what the widgets take.
    setenv("G_SLICE", "always-malloc", 1);
    setenv("GDK_BACKEND", "x11", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!gtk_init_check()) {
        std::fprintf(stderr, "no X display for GTK (run under gtk/tests/on_xvfb.sh)\n");
        return 1;
    }
    adw_init();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
