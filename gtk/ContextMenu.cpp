// The strip's context menu (its PopupMenu) as a GTK popover menu: the hosted screen opens no
// pop-ups of its own, and hands each menu it is asked to open to the bar whose strip asked.
// Every item becomes an action of the popover's own group, so a disabled item is greyed and
// a checked one ticked as GTK shows them; running one clicks the framework's item.
#include "TabBarPrivate.h"

#include <nimbtabs/platform/Controls.h>

#include <string>
#include <utility>
#include <vector>

namespace nimb {

namespace {

// The items of the open menu, each forgotten as it is freed: a program may free its menu or an
// item while the popover is open.
class TMenuItems : public TComponent {
  public:
    explicit TMenuItems(TPopupMenu& Menu) : TComponent(nullptr) {
        for (int I = 0; I < Menu.Count(); ++I) {
            Items.push_back(Menu.Items(I));
            FreeNotification(Items.back());
        }
    }
    ~TMenuItems() override {
        for (TMenuItem* Item : Items)
            if (Item)
                RemoveFreeNotification(Item);
    }
    std::vector<TMenuItem*> Items; // in menu order; none for one that is gone

  protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            for (TMenuItem*& Item : Items)
                if (Item == AComponent)
                    Item = nullptr;
    }
};

// A menu label: GTK reads an underscore as a mnemonic, a caption's underscores are text.
std::string LabelOf(const std::string& Caption) {
    std::string Out;
    for (char C : Caption) {
        if (C == '_')
            Out += '_';
        Out += C;
    }
    return Out;
}

void RunItem(GSimpleAction* Action, GVariant*, gpointer Data) {
    auto* D = static_cast<TBarPrivate*>(Data);
    auto* Items = dynamic_cast<TMenuItems*>(D->MenuItems.get());
    // "item-N" names item N.
    const std::string Name = g_action_get_name(G_ACTION(Action));
    const size_t Index = std::stoul(Name.substr(5));
    if (!Items || Index >= Items->Items.size() || !Items->Items[Index])
        return;
    TMenuItem* Item = Items->Items[Index];
    if (Item->IsLine() || !Item->Enabled())
        return;
    TBarPrivate::TStep Step(*D);
    Item->Click();
}

} // namespace

bool ShowContextMenuOfBar(TPopupMenu& Menu, TPoint At) {
    auto* Control = dynamic_cast<TControl*>(Menu.PopupComponent());
    TForm* Form = Control ? GetParentForm(Control) : nullptr;
    auto* Window = Form ? dynamic_cast<THostWindow*>(Form->Window()) : nullptr;
    auto* View = Window ? dynamic_cast<TBarPrivate*>(Window->View()) : nullptr;
    if (!View)
        return false;
    View->ShowContextMenu(Menu, At);
    return true;
}

void TBarPrivate::DropContextMenu() {
    GtkWidget* Menu = std::exchange(ContextMenu, nullptr);
    MenuItems.reset();
    if (!Menu)
        return;
    // As the tab list: without its "closed" handler, and closed before it goes.
    g_signal_handlers_disconnect_by_data(Menu, this);
    gtk_popover_popdown(GTK_POPOVER(Menu));
    gtk_widget_unparent(Menu);
}

void TBarPrivate::ShowContextMenu(TPopupMenu& Menu, TPoint At) {
    GtkWidget* W = GTK_WIDGET(Bar);
    DropContextMenu();
    DropTabList();
    auto Items = std::make_unique<TMenuItems>(Menu);
    // Separator lines part the menu into sections, as GTK draws them.
    GSimpleActionGroup* Group = g_simple_action_group_new();
    GMenu* Model = g_menu_new();
    GMenu* Section = g_menu_new();
    for (size_t I = 0; I < Items->Items.size(); ++I) {
        const TMenuItem* Item = Items->Items[I];
        if (Item->IsLine()) {
            if (g_menu_model_get_n_items(G_MENU_MODEL(Section)) > 0) {
                g_menu_append_section(Model, nullptr, G_MENU_MODEL(Section));
                g_object_unref(Section);
                Section = g_menu_new();
            }
            continue;
        }
        const std::string Name = "item-" + std::to_string(I);
        GSimpleAction* Action =
            Item->Checked()
                ? g_simple_action_new_stateful(Name.c_str(), nullptr, g_variant_new_boolean(TRUE))
                : g_simple_action_new(Name.c_str(), nullptr);
        g_simple_action_set_enabled(Action, Item->Enabled());
        g_signal_connect(Action, "activate", G_CALLBACK(RunItem), this);
        g_action_map_add_action(G_ACTION_MAP(Group), G_ACTION(Action));
        g_object_unref(Action);
        g_menu_append(Section, LabelOf(Item->Caption()).c_str(), ("menu." + Name).c_str());
    }
    if (g_menu_model_get_n_items(G_MENU_MODEL(Section)) > 0)
        g_menu_append_section(Model, nullptr, G_MENU_MODEL(Section));
    g_object_unref(Section);
    gtk_widget_insert_action_group(W, "menu", G_ACTION_GROUP(Group));
    g_object_unref(Group);
    MenuItems = std::move(Items);

    ContextMenu = gtk_popover_menu_new_from_model(G_MENU_MODEL(Model));
    g_object_unref(Model);
    gtk_widget_set_name(ContextMenu, "context-menu");
    gtk_widget_set_parent(ContextMenu, W);
    // At is the menu's top-left corner on the hosted screen; the popover opens below and to
    // the right of the point, as a context menu does.
    const GdkRectangle Point = {(At.X - Origin.X) / Scale, (At.Y - Origin.Y) / Scale, 1, 1};
    gtk_popover_set_pointing_to(GTK_POPOVER(ContextMenu), &Point);
    gtk_popover_set_position(GTK_POPOVER(ContextMenu), GTK_POS_BOTTOM);
    gtk_widget_set_halign(ContextMenu, GTK_ALIGN_START);
    gtk_popover_set_has_arrow(GTK_POPOVER(ContextMenu), FALSE);
    g_signal_connect(ContextMenu, "closed", G_CALLBACK(+[](GtkPopover* Popover, gpointer Data) {
                         auto* D = static_cast<TBarPrivate*>(Data);
                         // Unparented on the next turn: GTK is still inside the popover, and
                         // runs the chosen item's action after it closed.
                         g_idle_add_full(
                             G_PRIORITY_DEFAULT_IDLE,
                             [](gpointer P) -> gboolean {
                                 auto* Widget = static_cast<GtkWidget*>(P);
                                 if (gtk_widget_get_parent(Widget))
                                     gtk_widget_unparent(Widget);
                                 return G_SOURCE_REMOVE;
                             },
                             g_object_ref(Popover), g_object_unref);
                         if (D->ContextMenu == GTK_WIDGET(Popover))
                             D->ContextMenu = nullptr;
                     }),
                     this);
    gtk_popover_popup(GTK_POPOVER(ContextMenu));
}

} // namespace nimb
