// The card on hover as a GTK popover below its tab: the strip decides when it opens and goes
// (its ShowTabCards timing), the bar shows the tab's full title, its tooltip and the picture
// the program gives through "query-tab-card".
#include "TabBarPrivate.h"

#include <algorithm>
#include <utility>

namespace nimb {

void TBarPrivate::ShowCard(int Index) {
    DropCard();
    const TTNimbItems* Items = Strip->Tabs();
    const TRect R = Index >= 0 && Index < Items->Count() ? Strip->TabRect(Index) : TRect{};
    if (R.IsEmpty())
        return;
    const TTNimbItem* Tab = Items->GetItem(Index);
    GtkWidget* Box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    const int Width = TNimbTabs::TabCardImageWidth, Height = TNimbTabs::TabCardImageHeight;
    GdkPaintable* Paintable = QueryTabCard(Bar, Index, Width, Height);
    auto AddText = [&](const char* Name, const std::string& Text) {
        GtkWidget* Label = gtk_label_new(Text.c_str());
        gtk_widget_set_name(Label, Name);
        gtk_label_set_wrap(GTK_LABEL(Label), TRUE);
        gtk_label_set_xalign(GTK_LABEL(Label), 0);
        gtk_label_set_max_width_chars(GTK_LABEL(Label), Paintable ? 28 : 40);
        gtk_box_append(GTK_BOX(Box), Label);
    };
    AddText("tab-card-title", Tab->Caption());
    if (!Tab->Hint().empty())
        AddText("tab-card-tooltip", Tab->Hint());
    if (Paintable) {
        GtkWidget* Picture = gtk_picture_new_for_paintable(Paintable);
        g_object_unref(Paintable);
        gtk_widget_set_name(Picture, "tab-card-picture");
        gtk_widget_set_size_request(Picture, Width, Height);
        gtk_picture_set_can_shrink(GTK_PICTURE(Picture), TRUE);
        gtk_box_append(GTK_BOX(Box), Picture);
    }
    // A card is read, never entered: it takes neither the pointer nor the focus, and no press
    // outside it is needed to close it.
    Card = gtk_popover_new();
    gtk_widget_set_name(Card, "tab-card");
    gtk_popover_set_child(GTK_POPOVER(Card), Box);
    gtk_popover_set_autohide(GTK_POPOVER(Card), FALSE);
    gtk_popover_set_has_arrow(GTK_POPOVER(Card), FALSE);
    gtk_popover_set_position(GTK_POPOVER(Card), GTK_POS_BOTTOM);
    gtk_widget_set_can_target(Card, FALSE);
    gtk_widget_set_can_focus(Card, FALSE);
    gtk_widget_set_parent(Card, GTK_WIDGET(Bar));
    // The tab's columns, in logical pixels, as the bar sits.
    const GdkRectangle Point = {R.Left / Scale, 0, std::max((R.Right - R.Left) / Scale, 1),
                                gtk_widget_get_height(GTK_WIDGET(Bar))};
    gtk_popover_set_pointing_to(GTK_POPOVER(Card), &Point);
    gtk_popover_popup(GTK_POPOVER(Card));
}

void TBarPrivate::DropCard() {
    GtkWidget* Shown = std::exchange(Card, nullptr);
    if (!Shown)
        return;
    gtk_popover_popdown(GTK_POPOVER(Shown));
    gtk_widget_unparent(Shown);
}

} // namespace nimb
