/* A GTK 4 window with tabbed pages: a NimbTabBar over a GtkStack. A click shows a tab's page,
 * a close button closes the tab and its page, and the add button adds a tab with a page of its
 * own, up to eight tabs. The tabs show the strip's states: a pinned tab, a busy one, a modified
 * one and two in a coloured group. A tab dragged out of the bar goes into another window's bar,
 * or, dropped where no bar is, into a window of its own, taking its page along.
 *
 *   gtk-tabs              the window, with the strip in its stretch style
 *   gtk-tabs --scroll     the strip scrolls, with twelve tabs and the band to drag
 *
 * It prints "current N", "added N", "removed N", "moved N M" and "torn off N" (0-based) as the
 * tabs change.
 */
#include <nimbtabs/gtk/NimbTabBar.h>

#include <stdio.h>
#include <string.h>

static const char* const Captions[] = {"Notes",   "Mail",     "Music",  "Build log",
                                       "Photos",  "Calendar", "Maps",   "Terminal",
                                       "Weather", "Recipes",  "Budget", "Journal"};
static const char* const Colours[] = {"#f4d0a8", "#b8dcb0", "#a8c8ec", "#e4b4d8"};
static int PagesMade = 0;

/* A page: a label on its own colour, so each page is told apart at a glance (and by a
 * screenshot). */
static GtkWidget* make_page(GtkStack* stack, const char* caption) {
    char css[160];
    GtkWidget* label = gtk_label_new(caption);
    GtkCssProvider* provider = gtk_css_provider_new();
    snprintf(css, sizeof css, "label { background: %s; }", Colours[PagesMade % 4]);
    gtk_css_provider_load_from_data(provider, css, -1);
    gtk_style_context_add_provider(gtk_widget_get_style_context(label),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    gtk_widget_set_vexpand(label, TRUE);
    gtk_stack_add_child(stack, label);
    ++PagesMade;
    return label;
}

static void on_switch_page(NimbTabBar* bar, guint page, gpointer stack) {
    GtkWidget* child = nimb_tab_bar_get_tab_data(bar, (int)page);
    if (child)
        gtk_stack_set_visible_child(GTK_STACK(stack), child);
    printf("current %u\n", page);
}

static gboolean on_close_page(NimbTabBar* bar, guint page, gpointer stack) {
    GtkWidget* child = nimb_tab_bar_get_tab_data(bar, (int)page);
    if (child)
        gtk_stack_remove(GTK_STACK(stack), child);
    /* The bar removes the tab. */
    return FALSE;
}

static gboolean on_add_page(NimbTabBar* bar, guint count, gpointer stack) {
    (void)stack;
    /* TRUE refuses: eight tabs at most. The tab that "page-added" brings next is the user's. */
    if (count >= 8)
        return TRUE;
    g_object_set_data(G_OBJECT(bar), "user-adds", GINT_TO_POINTER(1));
    return FALSE;
}

static void on_page_added(NimbTabBar* bar, guint page, gpointer stack) {
    printf("added %u\n", page);
    GtkWidget* child = nimb_tab_bar_get_tab_data(bar, (int)page);
    if (child) {
        /* A tab dragged in from another window brings its page along. */
        GtkWidget* from = gtk_widget_get_parent(child);
        if (from != stack) {
            g_object_ref(child);
            gtk_stack_remove(GTK_STACK(from), child);
            gtk_stack_add_child(GTK_STACK(stack), child);
            g_object_unref(child);
        }
        if (nimb_tab_bar_get_current_page(bar) == (int)page)
            gtk_stack_set_visible_child(GTK_STACK(stack), child);
        return;
    }
    /* The program's own tabs get their pages where they are appended. */
    if (!g_object_get_data(G_OBJECT(bar), "user-adds"))
        return;
    g_object_set_data(G_OBJECT(bar), "user-adds", NULL);
    /* A tab from the add button: give it a title and a page. */
    char title[32];
    snprintf(title, sizeof title, "New tab %d", PagesMade + 1);
    nimb_tab_bar_set_tab_title(bar, (int)page, title);
    nimb_tab_bar_set_tab_data(bar, (int)page, make_page(GTK_STACK(stack), title));
    if (nimb_tab_bar_get_current_page(bar) == (int)page)
        gtk_stack_set_visible_child(GTK_STACK(stack), nimb_tab_bar_get_tab_data(bar, (int)page));
}

static void on_page_removed(NimbTabBar* bar, guint page, gpointer data) {
    (void)bar;
    (void)data;
    printf("removed %u\n", page);
}

static void on_page_reordered(NimbTabBar* bar, guint from, guint to, gpointer data) {
    (void)bar;
    (void)data;
    printf("moved %u %u\n", from, to);
}

static int Windows = 0;

static void on_destroy(GtkWidget* window, gpointer loop) {
    (void)window;
    if (--Windows == 0)
        g_main_loop_quit(loop);
}

static NimbTabBar* on_create_window(NimbTabBar* bar, guint page, gpointer loop);

/* A window with a bar over a stack of pages, and no tabs yet. */
static NimbTabBar* make_window(GMainLoop* loop) {
    GtkWidget* window = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(window),
                         Windows == 0 ? "NimbTabs GTK example" : "NimbTabs GTK example (torn off)");
    gtk_window_set_default_size(GTK_WINDOW(window), 492, 240);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_margin_top(box, 6);
    GtkWidget* bar = nimb_tab_bar_new();
    GtkWidget* stack = gtk_stack_new();
    gtk_box_append(GTK_BOX(box), bar);
    gtk_box_append(GTK_BOX(box), stack);
    gtk_window_set_child(GTK_WINDOW(window), box);
    /* What a screen reader calls the bar. */
    gtk_accessible_update_property(GTK_ACCESSIBLE(bar), GTK_ACCESSIBLE_PROPERTY_LABEL, "Documents",
                                   -1);
    NimbTabBar* tabs = NIMB_TAB_BAR(bar);
    nimb_tab_bar_set_show_close_buttons(tabs, TRUE);
    nimb_tab_bar_set_reorderable(tabs, TRUE);
    /* Tabs go to other windows, or into windows of their own. */
    nimb_tab_bar_set_detachable(tabs, TRUE);
    g_signal_connect(bar, "switch-page", G_CALLBACK(on_switch_page), stack);
    g_signal_connect(bar, "close-page", G_CALLBACK(on_close_page), stack);
    g_signal_connect(bar, "add-page", G_CALLBACK(on_add_page), stack);
    g_signal_connect(bar, "page-added", G_CALLBACK(on_page_added), stack);
    g_signal_connect(bar, "page-removed", G_CALLBACK(on_page_removed), NULL);
    g_signal_connect(bar, "page-reordered", G_CALLBACK(on_page_reordered), NULL);
    g_signal_connect(bar, "create-window", G_CALLBACK(on_create_window), loop);
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), loop);
    ++Windows;
    gtk_window_present(GTK_WINDOW(window));
    return tabs;
}

static NimbTabBar* on_create_window(NimbTabBar* bar, guint page, gpointer loop) {
    (void)bar;
    printf("torn off %u\n", page);
    return make_window(loop);
}

int main(int argc, char** argv) {
    gboolean scroll = FALSE;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--scroll") == 0) {
            scroll = TRUE;
        } else {
            fprintf(stderr, "usage: gtk-tabs [--scroll]\n");
            return 2;
        }
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (!gtk_init_check()) {
        fprintf(stderr, "gtk-tabs: cannot open a display\n");
        return 1;
    }

    GMainLoop* loop = g_main_loop_new(NULL, FALSE);
    NimbTabBar* tabs = make_window(loop);
    GtkWidget* stack = gtk_widget_get_next_sibling(GTK_WIDGET(tabs));
    nimb_tab_bar_set_scrollable(tabs, scroll);
    const int count = scroll ? 12 : 4;
    for (int i = 0; i < count; ++i) {
        const int page = nimb_tab_bar_append_page(tabs, Captions[i]);
        nimb_tab_bar_set_tab_data(tabs, page, make_page(GTK_STACK(stack), Captions[i]));
    }
    /* The states, on tabs of their own in the scroll style. */
    if (scroll) {
        GdkRGBA green = {0.30f, 0.69f, 0.31f, 1.0f};
        nimb_tab_bar_set_tab_pinned(tabs, 0, TRUE);
        nimb_tab_bar_set_tab_busy(tabs, 1, TRUE);
        nimb_tab_bar_set_tab_modified(tabs, 2, TRUE);
        nimb_tab_bar_set_tab_color(tabs, 3, &green);
        nimb_tab_bar_set_tab_group(tabs, 3, "Work");
        nimb_tab_bar_set_tab_color(tabs, 4, &green);
        nimb_tab_bar_set_tab_group(tabs, 4, "Work");
    }
    GIcon* icon = g_themed_icon_new("text-x-generic");
    nimb_tab_bar_set_tab_icon(tabs, 0, icon);
    g_object_unref(icon);
    nimb_tab_bar_set_tab_tooltip(tabs, 0, "Your notes");

    printf("current %d\n", nimb_tab_bar_get_current_page(tabs));
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return 0;
}
