// NimbTabBar for screen readers, through GTK's own accessibility: GTK 4.8 presents widgets only,
// so each tab is a child widget of the bar that draws nothing and takes no pointer or focus (a
// button with the tab role, named by the caption, selected on the current tab, numbered in the
// set of tabs, placed where the tab stands), with a button child "Close <caption>" while the
// tab has a close button. GTK's bridge gives both their "click" action, which does what a click
// on the strip does, on the loop's next turn (the reader gets its answer first).
#include "TabBarPrivate.h"

#include <algorithm>
#include <string>

namespace nimb {

namespace {

// The tab widgets are placeholders: no padding, border or size of their own. One style for
// the display serves them all (a provider of each widget's own costs a style lookup a tab).
void StylePlaceholders(GtkWidget* Any) {
    static GdkDisplay* Styled = nullptr;
    GdkDisplay* Display = gtk_widget_get_display(Any);
    if (Display == Styled)
        return;
    Styled = Display;
    GtkCssProvider* P = gtk_css_provider_new();
    gtk_css_provider_load_from_data(P,
                                    "button.nimb-tab-reader { min-width: 0; min-height: 0; "
                                    "padding: 0; margin: 0; border: none; }",
                                    -1);
    gtk_style_context_add_provider_for_display(Display, GTK_STYLE_PROVIDER(P),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(P);
}

GtkWidget* Placeholder(GtkAccessibleRole Role) {
    GtkWidget* W = GTK_WIDGET(g_object_new(GTK_TYPE_BUTTON, "accessible-role", Role, nullptr));
    gtk_widget_add_css_class(W, "nimb-tab-reader");
    gtk_widget_set_can_target(W, FALSE);
    gtk_widget_set_focusable(W, FALSE);
    gtk_widget_set_focus_on_click(W, FALSE);
    return W;
}

// The tab a placeholder stands for: its place among the bar's children.
int PlaceOf(GtkWidget* Tab) {
    int Index = 0;
    for (GtkWidget* W = gtk_widget_get_prev_sibling(Tab); W; W = gtk_widget_get_prev_sibling(W))
        if (W != nullptr && GTK_IS_BUTTON(W))
            ++Index;
    return Index;
}

struct TActionCall {
    NimbTabBar* Bar; // a reference of its own
    int Index;
    bool Close;
};

gboolean RunAction(gpointer Data) {
    auto* Call = static_cast<TActionCall*>(Data);
    TBarPrivate* D = PrivateOf(Call->Bar);
    if (D && D->Strip && Call->Index < D->Strip->Tabs()->Count()) {
        if (Call->Close) {
            nimb_tab_bar_close_page(Call->Bar, Call->Index);
        } else {
            TBarPrivate::TStep Step(*D);
            D->Strip->ShowTab(Call->Index);
        }
    }
    g_object_unref(Call->Bar);
    delete Call;
    return G_SOURCE_REMOVE;
}

void Queue(GtkWidget* Tab, bool Close) {
    GtkWidget* Bar = gtk_widget_get_parent(Tab);
    if (!Bar || !NIMB_IS_TAB_BAR(Bar))
        return;
    g_idle_add(RunAction, new TActionCall{NIMB_TAB_BAR(g_object_ref(Bar)), PlaceOf(Tab), Close});
}

} // namespace

void TBarPrivate::SyncAccessibleSoon() {
    // Once a turn of the loop, however many steps it took: a thousand tabs appended in a row
    // are told about once.
    if (SyncSource)
        return;
    SyncSource = g_idle_add_full(
        G_PRIORITY_HIGH_IDLE,
        [](gpointer Data) -> gboolean {
            auto* D = static_cast<TBarPrivate*>(Data);
            D->SyncSource = 0;
            D->SyncAccessible();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void TBarPrivate::SyncAccessible() {
    if (!Strip)
        return;
    GtkWidget* W = GTK_WIDGET(Bar);
    const TTNimbItems* Items = Strip->Tabs();
    const int Count = Items->Count();
    bool Moved = false;
    while (int(TabWidgets.size()) > Count) {
        gtk_widget_unparent(TabWidgets.back());
        TabWidgets.pop_back();
        Moved = true;
    }
    while (int(TabWidgets.size()) < Count) {
        GtkWidget* Tab = Placeholder(GTK_ACCESSIBLE_ROLE_TAB);
        g_signal_connect(Tab, "clicked",
                         G_CALLBACK(+[](GtkButton* B, gpointer) { Queue(GTK_WIDGET(B), false); }),
                         nullptr);
        gtk_widget_insert_before(Tab, W, TabList);
        TabWidgets.push_back(Tab);
        Moved = true;
    }
    if (!TabWidgets.empty())
        StylePlaceholders(W);
    Told.resize(TabWidgets.size());
    const bool Closable = Strip->ShowCloseButtons();
    for (int I = 0; I < Count; ++I) {
        GtkWidget* Tab = TabWidgets[size_t(I)];
        TToldTab& Was = Told[size_t(I)];
        const TTNimbItem* Item = Items->GetItem(I);
        // A pinned tab has no close button: a reader is offered no close it cannot do.
        const bool WantsClose = Closable && !Item->Pinned();
        const bool Selected = I == Strip->SelectedIndex();
        const TRect Place = Strip->TabRect(I);
        if (!(Place == Was.Place)) {
            Was.Place = Place;
            Moved = true;
        }
        // Its place among the tabs, "3 of 12" (counted from 1): placeholders are added and
        // removed at the end, so a tab's number changes only with the count.
        if (Was.SetSize != Count) {
            gtk_accessible_update_relation(GTK_ACCESSIBLE(Tab), GTK_ACCESSIBLE_RELATION_POS_IN_SET,
                                           I + 1, GTK_ACCESSIBLE_RELATION_SET_SIZE, Count, -1);
            Was.SetSize = Count;
        }
        if (Was.Caption == Item->Caption() && Was.Hint == Item->Hint() &&
            Was.Selected == Selected && Was.Close == WantsClose &&
            (!WantsClose || gtk_button_get_child(GTK_BUTTON(Tab))))
            continue;
        if (Was.Caption != Item->Caption() || Was.Hint != Item->Hint() || Was.Caption.empty())
            gtk_accessible_update_property(
                GTK_ACCESSIBLE(Tab), GTK_ACCESSIBLE_PROPERTY_LABEL, Item->Caption().c_str(),
                GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, Item->Hint().c_str(), -1);
        gtk_accessible_update_state(GTK_ACCESSIBLE(Tab), GTK_ACCESSIBLE_STATE_SELECTED, Selected,
                                    -1);
        Was = {Item->Caption(), Item->Hint(), Selected, WantsClose, Place, Count};
        GtkWidget* Close = gtk_button_get_child(GTK_BUTTON(Tab));
        if (WantsClose && !Close) {
            Close = Placeholder(GTK_ACCESSIBLE_ROLE_BUTTON);
            g_signal_connect(Close, "clicked", G_CALLBACK(+[](GtkButton* B, gpointer) {
                                 Queue(gtk_widget_get_parent(GTK_WIDGET(B)), true);
                             }),
                             nullptr);
            gtk_button_set_child(GTK_BUTTON(Tab), Close);
        } else if (!WantsClose && Close) {
            gtk_button_set_child(GTK_BUTTON(Tab), nullptr);
            Close = nullptr;
        }
        if (Close) {
            const std::string Name = "Close " + Item->Caption();
            gtk_accessible_update_property(GTK_ACCESSIBLE(Close), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                           Name.c_str(), -1);
        }
    }
    if (Moved)
        gtk_widget_queue_allocate(W);
}

void TBarPrivate::PlaceAccessible() {
    // Each placeholder stands where its tab does (logical pixels), its close button over the
    // tab's right part; a tab scrolled out of the run is not shown.
    for (size_t I = 0; I < TabWidgets.size(); ++I) {
        GtkWidget* Tab = TabWidgets[I];
        const TRect R = Strip->TabRect(int(I));
        const bool Shown = !R.IsEmpty();
        gtk_widget_set_child_visible(Tab, Shown);
        int Min = 0, Nat = 0;
        gtk_widget_measure(Tab, GTK_ORIENTATION_HORIZONTAL, -1, &Min, &Nat, nullptr, nullptr);
        gtk_widget_measure(Tab, GTK_ORIENTATION_VERTICAL, -1, &Min, &Nat, nullptr, nullptr);
        if (!Shown)
            continue;
        const int X = R.Left / Scale, Y = R.Top / Scale;
        const int Width = std::max((R.Right - R.Left) / Scale, 1);
        const int Height = std::max((R.Bottom - R.Top) / Scale, 1);
        const graphene_point_t Origin = GRAPHENE_POINT_INIT(float(X), float(Y));
        GskTransform* At = gsk_transform_translate(nullptr, &Origin);
        gtk_widget_allocate(Tab, Width, Height, -1, At);
    }
}

} // namespace nimb
