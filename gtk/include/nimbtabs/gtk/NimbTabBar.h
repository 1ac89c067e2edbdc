/** \file
 * NimbTabBar: the tab strip as a GTK 4 widget, with a C API.
 *
 * The bar owns one strip in the default skin, shown through the framework's hosted screen
 * (nimbtabs/backend/Host.h): GTK's pointer, click, scroll, key and focus controllers hand their
 * events to the strip's own way in, the strip's pixels are drawn into the widget's snapshot at
 * the surface's scale, and its timers run on GLib's main loop. The bar's tooltips are the
 * strip's hints; its tab list and its context menu (the strip's PopupMenu) are GTK popover
 * menus.
 *
 *     GtkWidget *bar = nimb_tab_bar_new ();
 *     nimb_tab_bar_set_show_close_buttons (NIMB_TAB_BAR (bar), TRUE);
 *     nimb_tab_bar_append_page (NIMB_TAB_BAR (bar), "Notes");
 *     g_signal_connect (bar, "switch-page", G_CALLBACK (on_switch_page), stack);
 *
 * The bar shows tabs and nothing else, as AdwTabBar and QTabBar do: a program keeps its pages
 * where it likes (a GtkStack, usually) and follows "switch-page", "page-reordered" and
 * "page-removed". Each tab may carry a pointer of the program's (nimb_tab_bar_set_tab_data),
 * which travels with the tab when it is dragged to another bar, so the page can follow it.
 *
 * Page numbers count from 0; -1 stands for no page (or, where a function says so, the last).
 * A number that names no page is ignored by the setters and gives the documented default to
 * the getters, with a g_return_if_fail warning for a bar that is not a NimbTabBar.
 *
 * Properties (each with notify): "current-page", "n-pages" (read-only), "show-close-buttons",
 * "close-buttons-on-hover", "show-add-button", "add-button-enabled", "scrollable",
 * "reorderable", "detachable", "show-tab-list", "close-on-middle-click", "text-shadow",
 * "max-tab-width", "tab-overlap".
 *
 * Signals:
 *   switch-page (guint page_num)             the current page changed (after the change)
 *   page-added (guint page_num)              a tab was added by the program or the add button
 *   page-removed (guint page_num)            a tab was removed
 *   page-reordered (guint from, guint to)    a tab moved (a drag, or the program)
 *   close-page (guint page_num) -> gboolean  the user asks to close a tab; TRUE: the program
 *                                            handles it (the tab stays unless it removes it),
 *                                            FALSE or no handler: the bar removes it
 *   add-page (guint n_pages) -> gboolean     the user asks for a new tab; TRUE refuses it
 *   create-window (guint page_num) -> NimbTabBar*
 *                                            a detachable tab was dropped outside every bar:
 *                                            answer a bar (in a new window) to move it to, or
 *                                            NULL to keep it where it is
 *
 * Everything runs on the GTK thread. The first bar makes the hosted screen the framework's
 * (Application->SetBackend), so a GTK program shows the framework's forms only through bars.
 */
#pragma once

#include <gtk/gtk.h>
#include <nimbtabs/platform/Export.h>

G_BEGIN_DECLS

/** The bar's GObject type, NimbTabBar (a final GtkWidget); NIMB_TAB_BAR() and
 * NIMB_IS_TAB_BAR() cast and check as GTK's own macros do. */
#define NIMB_TYPE_TAB_BAR (nimb_tab_bar_get_type())
/// @cond
NIMB_API G_DECLARE_FINAL_TYPE(NimbTabBar, nimb_tab_bar, NIMB, TAB_BAR, GtkWidget)
/// @endcond

/** The drag-and-drop content type of a tab on its way between bars. */
#define NIMB_TAB_BAR_CONTENT_TYPE "application/x-nimbtabs-tab"

/** A bar with no tabs, in the default skin, as tall as the skin's strip (28 pixels). */
NIMB_API GtkWidget* nimb_tab_bar_new(void);

/* Tabs. */

/** Adds a tab titled Title (NULL: empty) after the last one and answers its number. The first
 * tab becomes the current one; otherwise the current tab stays current. No "add-page" is
 * asked; "page-added" follows. */
NIMB_API int nimb_tab_bar_append_page(NimbTabBar* bar, const char* title);
/** The same at Position (-1, or past the end: after the last tab). */
NIMB_API int nimb_tab_bar_insert_page(NimbTabBar* bar, const char* title, int position);
/** Removes tab PageNum (-1: the last). Removing the current tab makes the next one current
 * (the previous one when it was the last), as GtkNotebook does; "page-removed" follows. */
NIMB_API void nimb_tab_bar_remove_page(NimbTabBar* bar, int page_num);
/** Moves tab PageNum to Position (-1: the end); "page-reordered" follows a real move. */
NIMB_API void nimb_tab_bar_reorder_page(NimbTabBar* bar, int page_num, int position);
/** Asks to close tab PageNum as the user's close gestures do ("close-page"); answers whether
 * the tab went. */
NIMB_API gboolean nimb_tab_bar_close_page(NimbTabBar* bar, int page_num);
/** The number of tabs. */
NIMB_API int nimb_tab_bar_get_n_pages(NimbTabBar* bar);
/** The current tab, or -1 when there is none. */
NIMB_API int nimb_tab_bar_get_current_page(NimbTabBar* bar);
/** Makes tab PageNum current (-1: the last); out of range: nothing. */
NIMB_API void nimb_tab_bar_set_current_page(NimbTabBar* bar, int page_num);
/** The tab at widget position X, Y (logical pixels), or -1. */
NIMB_API int nimb_tab_bar_get_tab_at(NimbTabBar* bar, double x, double y);

/// @{
/** A tab's title (owned by the bar, valid until the title changes; NULL out of range). */
NIMB_API const char* nimb_tab_bar_get_tab_title(NimbTabBar* bar, int page_num);
NIMB_API void nimb_tab_bar_set_tab_title(NimbTabBar* bar, int page_num, const char* title);
/// @}
/// @{
/** A tab's tooltip, shown when the pointer rests on the tab and given to screen readers as its
 * description (owned by the bar; NULL out of range, "" for none). */
NIMB_API const char* nimb_tab_bar_get_tab_tooltip(NimbTabBar* bar, int page_num);
NIMB_API void nimb_tab_bar_set_tab_tooltip(NimbTabBar* bar, int page_num, const char* tooltip);
/// @}
/** A tab's icon, looked up in the widget's icon theme at 16 logical pixels for the surface's
 * scale; NULL clears it. */
NIMB_API void nimb_tab_bar_set_tab_icon(NimbTabBar* bar, int page_num, GIcon* icon);
/** A tab's icon drawn from a paintable (a GdkTexture, say) at 16 logical pixels; NULL clears. */
NIMB_API void nimb_tab_bar_set_tab_paintable(NimbTabBar* bar, int page_num,
                                             GdkPaintable* paintable);
/// @{
/** The program's pointer for a tab; it moves with the tab to another bar. */
NIMB_API gpointer nimb_tab_bar_get_tab_data(NimbTabBar* bar, int page_num);
NIMB_API void nimb_tab_bar_set_tab_data(NimbTabBar* bar, int page_num, gpointer data);
/// @}

/// @{
/** Tab states: pinned tabs stand first, narrow, without a close button; a busy tab spins; a
 * modified tab shows a dot; a colour tints the tab; tabs of one group share a band. */
NIMB_API gboolean nimb_tab_bar_get_tab_pinned(NimbTabBar* bar, int page_num);
NIMB_API void nimb_tab_bar_set_tab_pinned(NimbTabBar* bar, int page_num, gboolean pinned);
NIMB_API gboolean nimb_tab_bar_get_tab_busy(NimbTabBar* bar, int page_num);
NIMB_API void nimb_tab_bar_set_tab_busy(NimbTabBar* bar, int page_num, gboolean busy);
NIMB_API gboolean nimb_tab_bar_get_tab_modified(NimbTabBar* bar, int page_num);
NIMB_API void nimb_tab_bar_set_tab_modified(NimbTabBar* bar, int page_num, gboolean modified);
/// @}
/** NULL clears the colour. */
NIMB_API void nimb_tab_bar_set_tab_color(NimbTabBar* bar, int page_num, const GdkRGBA* color);
/** NULL or "" takes the tab out of its group. */
NIMB_API void nimb_tab_bar_set_tab_group(NimbTabBar* bar, int page_num, const char* group);

/* The strip's options, also as properties. */

/// @{
/** Close buttons on the tabs; off by default. */
NIMB_API gboolean nimb_tab_bar_get_show_close_buttons(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_show_close_buttons(NimbTabBar* bar, gboolean show);
/// @}
/// @{
/** With close buttons, show them only on the current tab and the one under the pointer; on by
 * default. */
NIMB_API gboolean nimb_tab_bar_get_close_buttons_on_hover(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_close_buttons_on_hover(NimbTabBar* bar, gboolean on_hover);
/// @}
/// @{
/** The add button after the last tab; on by default (the default skin has one). */
NIMB_API gboolean nimb_tab_bar_get_show_add_button(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_show_add_button(NimbTabBar* bar, gboolean show);
/// @}
/// @{
/** Whether the add button takes clicks; on by default. */
NIMB_API gboolean nimb_tab_bar_get_add_button_enabled(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_add_button_enabled(NimbTabBar* bar, gboolean enabled);
/// @}
/// @{
/** Tabs keep their width and the strip scrolls (its band is the scroll bar) instead of sharing
 * the width; off by default. */
NIMB_API gboolean nimb_tab_bar_get_scrollable(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_scrollable(NimbTabBar* bar, gboolean scrollable);
/// @}
/// @{
/** Tabs can be dragged to other places; off by default. */
NIMB_API gboolean nimb_tab_bar_get_reorderable(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_reorderable(NimbTabBar* bar, gboolean reorderable);
/// @}
/// @{
/** Tabs can be dragged out, to other bars or into new windows ("create-window"); off by
 * default. */
NIMB_API gboolean nimb_tab_bar_get_detachable(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_detachable(NimbTabBar* bar, gboolean detachable);
/// @}
/// @{
/** A button at the right end that opens a list of every tab; off by default. */
NIMB_API gboolean nimb_tab_bar_get_show_tab_list(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_show_tab_list(NimbTabBar* bar, gboolean show);
/// @}
/// @{
/** A middle click on a tab asks to close it; off by default. */
NIMB_API gboolean nimb_tab_bar_get_close_on_middle_click(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_close_on_middle_click(NimbTabBar* bar, gboolean close);
/// @}
/// @{
/** A card below a tab the pointer rests on (500 ms, then at once from tab to tab): a popover
 * with the tab's full title, its tooltip and the picture the "query-tab-card" signal gives
 * (GdkPaintable *handler (NimbTabBar *bar, guint page_num, int width, int height), transfer
 * full, NULL for none; width and height in logical pixels). It goes when the pointer leaves or
 * presses, drags, scrolls or types, and takes the place of a tab's tooltip. Off by default. */
NIMB_API gboolean nimb_tab_bar_get_show_tab_cards(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_show_tab_cards(NimbTabBar* bar, gboolean show);
/// @}
/** The card's popover while it shows, or NULL. */
NIMB_API GtkWidget* nimb_tab_bar_get_tab_card(NimbTabBar* bar);
/// @{
/** Captions drawn with a light shadow; on by default (the default skin's look). */
NIMB_API gboolean nimb_tab_bar_get_text_shadow(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_text_shadow(NimbTabBar* bar, gboolean shadow);
/// @}
/// @{
/** The widest a tab grows, in logical pixels (120 by default); clamped to 1 .. 32767. */
NIMB_API int nimb_tab_bar_get_max_tab_width(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_max_tab_width(NimbTabBar* bar, int width);
/// @}
/// @{
/** How far neighbouring tabs overlap, in logical pixels (5 by default); clamped to 0 .. 32767. */
NIMB_API int nimb_tab_bar_get_tab_overlap(NimbTabBar* bar);
NIMB_API void nimb_tab_bar_set_tab_overlap(NimbTabBar* bar, int overlap);
/// @}

G_END_DECLS
