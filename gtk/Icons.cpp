// NimbTabBar's pictures and menus: the tabs' icons drawn from GIcons and paintables for the
// surface's scale, and the tab list as a GTK popover menu.
#include "TabBarPrivate.h"

#include <cairo.h>

#include <cstring>
#include <string>
#include <utility>

namespace nimb {

namespace {

// The logical size tab icons are drawn at, as GtkNotebook's and AdwTabBar's are.
constexpr int IconSize = 16;

// Paintable drawn at Size x Size device pixels into a bitmap of the strip's format (cairo's
// ARGB32 is the same premultiplied 0xAARRGGBB); empty when GTK draws nothing.
std::unique_ptr<TBitmap> BitmapOf(GdkPaintable* Paintable, int Size) {
    auto Out = std::make_unique<TBitmap>();
    GtkSnapshot* Snap = gtk_snapshot_new();
    gdk_paintable_snapshot(Paintable, GDK_SNAPSHOT(Snap), Size, Size);
    GskRenderNode* Node = gtk_snapshot_free_to_node(Snap);
    if (!Node)
        return Out;
    cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Size, Size);
    cairo_t* Cairo = cairo_create(Surface);
    gsk_render_node_draw(Node, Cairo);
    cairo_destroy(Cairo);
    gsk_render_node_unref(Node);
    cairo_surface_flush(Surface);
    Out->SetSize(Size, Size);
    const unsigned char* Data = cairo_image_surface_get_data(Surface);
    const int Stride = cairo_image_surface_get_stride(Surface);
    for (int Y = 0; Y < Size; ++Y)
        std::memcpy(Out->ScanLine(Y), Data + size_t(Y) * size_t(Stride), size_t(Size) * 4);
    cairo_surface_destroy(Surface);
    return Out;
}

} // namespace

TGtkTab* TBarPrivate::Record(int Index) {
    if (Index < 0 || Index >= Strip->Tabs()->Count())
        return nullptr;
    auto It = Tabs.find(Strip->Tabs()->GetItem(Index));
    return It == Tabs.end() ? nullptr : &It->second;
}

void TBarPrivate::ApplyIcon(int Index) {
    TGtkTab* Own = Record(Index);
    if (!Own)
        return;
    TTNimbItem* Tab = Strip->Tabs()->GetItem(Index);
    GdkPaintable* Paintable =
        Own->Paintable ? GDK_PAINTABLE(g_object_ref(Own->Paintable)) : nullptr;
    if (!Paintable && Own->Icon) {
        GtkIconTheme* Theme =
            gtk_icon_theme_get_for_display(gtk_widget_get_display(GTK_WIDGET(Bar)));
        Paintable = GDK_PAINTABLE(gtk_icon_theme_lookup_by_gicon(
            Theme, Own->Icon, IconSize, Scale, gtk_widget_get_direction(GTK_WIDGET(Bar)),
            GtkIconLookupFlags(0)));
    }
    // Through SetPicture, so the tab is laid out and drawn again.
    TPicture Picture;
    if (!Paintable) {
        Tab->SetPicture(&Picture);
        return;
    }
    // The icon's image for the device size, with the one for 1x beside it, so the strip's own
    // scaling finds the size it needs.
    const std::unique_ptr<TBitmap> Device = BitmapOf(Paintable, IconSize * Scale);
    std::vector<std::unique_ptr<TBitmap>> Entries;
    if (Scale != 1) {
        Entries.push_back(BitmapOf(Paintable, IconSize));
        Entries.push_back(BitmapOf(Paintable, IconSize * Scale));
    }
    g_object_unref(Paintable);
    TIcon Icon;
    Icon.SetImages(*Device, std::move(Entries));
    Picture.SetGraphic(&Icon);
    Tab->SetPicture(&Picture);
}

void TBarPrivate::ApplyIndicator(int Index, GdkPaintable* Paintable) {
    TTNimbItem* Tab = Strip->Tabs()->GetItem(Index);
    if (!Paintable) {
        Tab->SetIndicator(nullptr);
        return;
    }
    const std::unique_ptr<TBitmap> Device = BitmapOf(Paintable, IconSize * Scale);
    TPicture Picture;
    Picture.SetGraphic(Device.get());
    Tab->SetIndicator(&Picture);
}

void TBarPrivate::DropTabList() {
    GtkWidget* List = std::exchange(TabList, nullptr);
    if (!List)
        return;
    // Without its "closed" handler, which would let go of it a second time. Closed first, so
    // its pointer grab ends with it.
    g_signal_handlers_disconnect_by_data(List, this);
    gtk_popover_popdown(GTK_POPOVER(List));
    gtk_widget_unparent(List);
}

void TBarPrivate::ShowTabList(TPoint At) {
    GtkWidget* W = GTK_WIDGET(Bar);
    if (!Actions) {
        // "tabs.select" with a tab's number; its state is the current tab, which checks it.
        Actions = g_simple_action_group_new();
        GSimpleAction* Select =
            g_simple_action_new_stateful("select", G_VARIANT_TYPE_INT32, g_variant_new_int32(-1));
        g_signal_connect(Select, "change-state",
                         G_CALLBACK(+[](GSimpleAction* Action, GVariant* Value, gpointer Data) {
                             auto* D = static_cast<TBarPrivate*>(Data);
                             g_simple_action_set_state(Action, Value);
                             const int Index = g_variant_get_int32(Value);
                             TStep Step(*D);
                             if (Index >= 0 && Index < D->Strip->Tabs()->Count())
                                 D->Strip->ShowTab(Index);
                         }),
                         this);
        g_action_map_add_action(G_ACTION_MAP(Actions), G_ACTION(Select));
        g_object_unref(Select);
        gtk_widget_insert_action_group(W, "tabs", G_ACTION_GROUP(Actions));
    }
    GAction* Select = g_action_map_lookup_action(G_ACTION_MAP(Actions), "select");
    g_simple_action_set_state(G_SIMPLE_ACTION(Select), g_variant_new_int32(Strip->SelectedIndex()));

    GMenu* Menu = g_menu_new();
    for (int I = 0; I < Strip->Tabs()->Count(); ++I) {
        const std::string& Caption = Strip->Tabs()->GetItem(I)->Caption();
        GMenuItem* Item = g_menu_item_new(Caption.c_str(), nullptr);
        g_menu_item_set_action_and_target_value(Item, "tabs.select", g_variant_new_int32(I));
        if (TGtkTab* Own = Record(I); Own && Own->Icon)
            g_menu_item_set_icon(Item, Own->Icon);
        g_menu_append_item(Menu, Item);
        g_object_unref(Item);
    }
    DropTabList();
    TabList = gtk_popover_menu_new_from_model(G_MENU_MODEL(Menu));
    g_object_unref(Menu);
    gtk_widget_set_name(TabList, "tab-list");
    gtk_widget_set_parent(TabList, W);
    const GdkRectangle Point = {At.X / Scale - (Origin.X / Scale),
                                At.Y / Scale - (Origin.Y / Scale), 1, 1};
    gtk_popover_set_pointing_to(GTK_POPOVER(TabList), &Point);
    gtk_popover_set_has_arrow(GTK_POPOVER(TabList), FALSE);
    g_signal_connect(TabList, "closed", G_CALLBACK(+[](GtkPopover* Popover, gpointer Data) {
                         auto* D = static_cast<TBarPrivate*>(Data);
                         // Unparented on the next turn: GTK is still inside the popover.
                         g_idle_add_full(
                             G_PRIORITY_DEFAULT_IDLE,
                             [](gpointer P) -> gboolean {
                                 auto* Widget = static_cast<GtkWidget*>(P);
                                 if (gtk_widget_get_parent(Widget))
                                     gtk_widget_unparent(Widget);
                                 return G_SOURCE_REMOVE;
                             },
                             g_object_ref(Popover), g_object_unref);
                         if (D->TabList == GTK_WIDGET(Popover))
                             D->TabList = nullptr;
                     }),
                     this);
    gtk_popover_popup(GTK_POPOVER(TabList));
}

} // namespace nimb
