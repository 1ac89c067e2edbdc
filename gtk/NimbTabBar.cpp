// NimbTabBar: the GObject type, its properties and signals, and the C API over the strip.
//
// Sections:
//   1. The bar's private part: construction, the strip's events, the signals owed
//   2. The GObject type: properties, signals, measuring, allocation, snapshot
//   3. The C API: tabs, their titles, tooltips, data and states
//   4. The C API: the strip's options
#include "TabBarPrivate.h"

#include <nimbtabs/gtk/NimbTabBarStrip.h>

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/platform/Classes.h>

#include <algorithm>
#include <utility>

namespace nimb {

THostBackend* HostScreen();
void AttachControllers(NimbTabBar* Bar);

} // namespace nimb

using namespace nimb;

// GObject allocates this struct as zeroed memory and runs no C++ constructor, so the C++ state
// lives behind a pointer that init fills and finalize deletes. The parent must stay the first
// member, since casts between NimbTabBar and GtkWidget rely on both having the same address.
struct _NimbTabBar {
    GtkWidget parent_instance;
    TBarPrivate* d;
};

// Defines nimb_tab_bar_get_type and the nimb_tab_bar_parent_class pointer that dispose and
// finalize chain up through. It expects functions named nimb_tab_bar_class_init and
// nimb_tab_bar_init, so those two names can't change on their own.
G_DEFINE_FINAL_TYPE(NimbTabBar, nimb_tab_bar, GTK_TYPE_WIDGET)

namespace {

// Ids for GObject and indexes into Props at once. GObject property ids start at 1, so PROP_0 only
// holds the unused slot 0, and N_PROPS must stay last because it sizes the array.
enum {
    PROP_0,
    PROP_CURRENT_PAGE,
    PROP_N_PAGES,
    PROP_SHOW_CLOSE_BUTTONS,
    PROP_CLOSE_BUTTONS_ON_HOVER,
    PROP_SHOW_ADD_BUTTON,
    PROP_ADD_BUTTON_ENABLED,
    PROP_SCROLLABLE,
    PROP_REORDERABLE,
    PROP_DETACHABLE,
    PROP_SHOW_TAB_LIST,
    PROP_CLOSE_ON_MIDDLE_CLICK,
    PROP_TEXT_SHADOW,
    PROP_MAX_TAB_WIDTH,
    PROP_TAB_OVERLAP,
    PROP_SHOW_TAB_CARDS,
    N_PROPS
};
// Filled once in class_init. Setters notify through these specs rather than by name, which spares
// a lookup on each change.
GParamSpec* Props[N_PROPS];

// Indexes into Signals, whose entries hold the ids g_signal_new returned. A new signal goes before
// N_SIGNALS and needs its g_signal_new call in class_init; until then its entry is 0, which is no
// valid signal id.
enum {
    SIG_SWITCH_PAGE,
    SIG_PAGE_ADDED,
    SIG_PAGE_REMOVED,
    SIG_PAGE_REORDERED,
    SIG_CLOSE_PAGE,
    SIG_ADD_PAGE,
    SIG_CREATE_WINDOW,
    SIG_QUERY_TAB_CARD,
    N_SIGNALS
};
guint Signals[N_SIGNALS];

// Views are placed apart on the hosted screen, so the screen finds each by its area.
int NextOrigin = 0;

} // namespace

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. The bar's private part
// ---------------------------------------------------------------------------------------------

TGtkTab::TGtkTab(TGtkTab&& From) noexcept
    : Icon(std::exchange(From.Icon, nullptr)), Paintable(std::exchange(From.Paintable, nullptr)) {}

// Swapping hands the old references to From, which releases them when it is destroyed. Assigning a
// temporary TGtkTab() therefore drops both of the record's pictures at the end of that statement,
// and the icon and paintable setters rely on this.
TGtkTab& TGtkTab::operator=(TGtkTab&& From) noexcept {
    std::swap(Icon, From.Icon);
    std::swap(Paintable, From.Paintable);
    return *this;
}

// A record owns one reference on each picture it holds. The move constructor leaves null behind in
// its source, so a moved record doesn't release the same reference twice.
TGtkTab::~TGtkTab() {
    if (Icon)
        g_object_unref(Icon);
    if (Paintable)
        g_object_unref(Paintable);
}

// The struct's layout is known only in this source file, so code outside it reaches the private
// part through this function.
TBarPrivate* PrivateOf(NimbTabBar* Bar) {
    return Bar->d;
}

// Builds a hosted form with the strip inside it, connects the strip's events, and then embeds the
// form at a provisional size. Most handlers only queue an entry in Pending for Flush to emit
// later. Asking to add a tab is the exception, because the strip waits for that answer, and the
// card and tab list popups are opened directly.
TBarPrivate::TBarPrivate(NimbTabBar* Owner) : Bar(Owner) {
    THostBackend* Screen = HostScreen();
    Origin = {0, NextOrigin};
    // Bars get vertical places 4096 apart: 0, 4096, 8192 and so on. The remainder keeps the value
    // below 2^30, far from integer overflow, so places start to repeat after 262144 bars.
    NextOrigin = (NextOrigin + 4096) % (1 << 30);
    Form = std::make_unique<TForm>(nullptr);
    Strip = new TNimbTabs(Form.get());
    Strip->SetParent(Form.get());
    ApplyDefaultSkin(Strip);
    // Anchored on all four sides, the strip keeps its distance to the form's edges and so grows
    // and shrinks with the form.
    Strip->SetAnchors({akLeft, akTop, akRight, akBottom});
    // As GtkNotebook: the current tab stays current while others close, and stays in view.
    Strip->SetKeepSelectedTab(true);
    Strip->SetKeepSelectedInView(true);

    // Spots a tab the user added. OnCanAddTab stored the count from before the add: with three
    // tabs AddingAt is 3, and once the count is 4 the new tab is page 3, the number page-added
    // carries. AddingAt is cleared in any case, so a later change isn't taken for an add. Tabs
    // added by nimb_tab_bar_insert_page leave it at -1 and are queued there.
    Strip->OnTabChange = [this](TObject*) {
        const int Count = Strip->Tabs()->Count();
        if (AddingAt >= 0 && Count == AddingAt + 1)
            Pending.push_back({TPendingSignal::skAdded, AddingAt});
        AddingAt = -1;
        FlushSoon();
    };
    // The strip names the tab 1-based.
    Strip->OnDeleteTab = [this](TObject*, int Index) {
        // The record goes now, while the tab's address still identifies it in the map. ReportedTab
        // is cleared because a later tab could be allocated at the same address, and Flush, which
        // compares addresses, would then miss the switch to it.
        if (TTNimbItem* Tab = Strip->Tabs()->GetItem(Index - 1)) {
            Tabs.erase(Tab);
            if (ReportedTab == Tab)
                ReportedTab = nullptr;
        }
        // Queued with the 0-based number the tab had, which is what page-removed passes on. By the
        // time handlers run, that number may belong to the next tab.
        Pending.push_back({TPendingSignal::skRemoved, Index - 1});
        FlushSoon();
    };
    // Emitted at once rather than queued, since the strip reads CanAdd as soon as this returns. A
    // handler that returns TRUE keeps the strip from adding a tab of its own; with no handler
    // Refused stays FALSE and the add goes ahead. Adds made through the API skip the question,
    // because the program itself asked for them.
    Strip->OnCanAddTab = [this](TObject*, int Count, bool& CanAdd) {
        if (ApiAdding)
            return;
        gboolean Refused = FALSE;
        g_signal_emit(Bar, Signals[SIG_ADD_PAGE], 0, guint(Count), &Refused);
        CanAdd = !Refused;
        AddingAt = CanAdd ? Count : -1;
    };
    // Every close the user asks for (a close button, a middle click, Delete, a screen reader)
    // comes here; the program hears of it once the event is over, and the bar removes the tab
    // then unless the program takes the close on itself.
    Strip->OnCanCloseTab = [this](TObject*, int Index, bool& CanClose) {
        CanClose = false;
        // The tab's address travels with its number, because earlier signals in the queue can
        // shift the numbers before this entry's turn comes. The 0 fills the second number, which a
        // close doesn't use.
        Pending.push_back({TPendingSignal::skClose, Index, 0, Strip->Tabs()->GetItem(Index)});
        FlushSoon();
    };
    Strip->OnTabMoved = [this](TObject*, int From, int To) {
        Pending.push_back({TPendingSignal::skReordered, From, To});
        FlushSoon();
    };
    // The strip keeps the cards' timing; the card itself is a GTK popover.
    Strip->OnTabCardPopup = [this](TObject*, int Index, bool& Handled) {
        // Handled tells the strip that the card has been dealt with here. A negative index is its
        // request to take the card away.
        Handled = true;
        if (Index >= 0)
            ShowCard(Index);
        else
            DropCard();
    };
    // The tab list opens as GTK's own popover menu.
    Strip->OnTabListPopup = [this](TObject*, TPoint At, bool& Handled) {
        Handled = true;
        ShowTabList(At);
    };

    // From here on the strip works in device pixels. At scale 2 the ratio 192 to 96 doubles its
    // measures, and the height is doubled to match. The width of 1 is a placeholder until GTK
    // allocates the widget.
    Scale = std::clamp(gtk_widget_get_scale_factor(GTK_WIDGET(Bar)), 1, 64);
    Strip->ChangeScale(96 * Scale, 96);
    Width = 1;
    Height = DefaultSkinStripHeight * Scale;
    Form->SetClientSize(Width, Height);
    Strip->SetBounds(0, 0, Width, Height);
    Window = Screen->Embed(Form.get(), this, Width, Height);
    // Showing the form gave it the framework's focus; GTK decides who has it.
    SendSimple(TBackendEventKind::FocusLost);
}

TBarPrivate::~TBarPrivate() {
    // The idle callback holds a bare pointer to this object, so it must be gone before the members
    // are.
    if (FlushSource)
        g_source_remove(FlushSource);
    if (SyncSource)
        g_source_remove(SyncSource);
    DropTabList();
    DropContextMenu();
    // The strip lets the pointer go as it goes, while the view still exists to let it go.
    Form.reset();
    // The strip was created with the form as its owner and went with it, so the pointer is only
    // cleared, not deleted. Flush reads a null Strip as a sign that there is nothing left to
    // report.
    Strip = nullptr;
    Window = nullptr;
    if (Texture)
        g_object_unref(Texture);
    DropPatches();
    if (Actions)
        g_object_unref(Actions);
}

// Steps nest: when one API call runs inside another, the inner end only lowers Depth from 2 to 1,
// and the outer end brings it to 0 and flushes. Handlers thus see the bar after the whole
// operation, not in the middle of it.
void TBarPrivate::EndStep() {
    if (--Depth > 0)
        return;
    Flush();
}

// Does nothing when a flush is already on its way: a step will end, an idle is scheduled, or the
// loop in Flush is running and will pick up the new entry itself.
void TBarPrivate::FlushSoon() {
    // Inside a step the step's end flushes; the strip speaking on its own (a timer, a screen
    // reader's action) is heard on the loop's next turn, out of the strip's handler.
    if (Depth > 0 || FlushSource || Flushing)
        return;
    FlushSource = g_idle_add(
        [](gpointer Data) -> gboolean {
            auto* D = static_cast<TBarPrivate*>(Data);
            // Cleared first, because the source is removed by the return value below. Otherwise
            // Flush would find the id set and remove the source that is running right now.
            D->FlushSource = 0;
            D->Flush();
            return G_SOURCE_REMOVE;
        },
        this);
}

// Turns what was queued into signals, in the order it happened, and then reports the page count
// and current page by comparing them with the last values reported. Handlers may call the API
// freely: their steps end in a nested Flush that returns at once because Flushing is set, and the
// entries they queued are taken by the loop here.
void TBarPrivate::Flush() {
    if (Flushing || Depth > 0 || !Strip)
        return;
    // This call does the work of the scheduled idle, which would otherwise wake up for an empty
    // queue.
    if (FlushSource) {
        g_source_remove(FlushSource);
        FlushSource = 0;
    }
    // A handler may free the bar; it lives until the signals are out.
    g_object_ref(Bar);
    NimbTabBar* Self = Bar;
    Flushing = true;
    // Property notifications are held until the thaw at the end, and repeated ones for the same
    // property become one. Listeners of notify::n-pages and notify::current-page thus run after
    // the signals emitted in this flush.
    g_object_freeze_notify(G_OBJECT(Self));
    for (;;) {
        while (!Pending.empty()) {
            // Copied and removed before it is emitted, since a handler can append to the queue
            // while the signal is out.
            const TPendingSignal S = Pending.front();
            Pending.pop_front();
            switch (S.Kind) {
            case TPendingSignal::skAdded:
                g_signal_emit(Self, Signals[SIG_PAGE_ADDED], 0, guint(S.A));
                break;
            case TPendingSignal::skRemoved:
                g_signal_emit(Self, Signals[SIG_PAGE_REMOVED], 0, guint(S.A));
                break;
            case TPendingSignal::skReordered:
                g_signal_emit(Self, Signals[SIG_PAGE_REORDERED], 0, guint(S.A), guint(S.B));
                break;
            case TPendingSignal::skClose: {
                // The tab may have moved or gone while the signals before were out.
                if (!Strip)
                    break;
                int Index = -1;
                // The stored address is only compared, not followed, because the tab may have been
                // deleted since it was queued.
                for (int I = 0; I < Strip->Tabs()->Count(); ++I)
                    if (Strip->Tabs()->GetItem(I) == S.Tab)
                        Index = I;
                if (Index < 0)
                    break;
                gboolean Handled = FALSE;
                g_signal_emit(Self, Signals[SIG_CLOSE_PAGE], 0, guint(Index), &Handled);
                // The handler may have changed the tabs as well, so the same tab must still stand
                // at the same number before it is deleted. The deletion queues its own skRemoved
                // entry through OnDeleteTab, and page-removed follows from this same loop.
                if (!Handled && Strip && Index < Strip->Tabs()->Count() &&
                    Strip->Tabs()->GetItem(Index) == S.Tab) {
                    Strip->DeleteTab(Index);
                    // Tells nimb_tab_bar_close_page, which may be waiting for this flush to end,
                    // that the close went through.
                    CloseGoes = true;
                    // The tab that takes the closed one's place lies under a still pointer,
                    // as it does when the strip closes a tab itself.
                    if (PointerIn)
                        SendPointer(TBackendEventKind::PointerMove, Held(LastPointer), {});
                }
                break;
            }
            }
        }
        if (!Strip)
            break;
        // The current page and the count, as they are now.
        const int Index = Strip->SelectedIndex();
        const TTNimbItem* Tab = Index >= 0 ? Strip->Tabs()->GetItem(Index) : nullptr;
        const int Count = Strip->Tabs()->Count();
        // Identity and position are compared separately. If tab 2 is current and tab 0 is removed,
        // the same tab is now number 1: current-page is notified, but there is no switch-page. If
        // the current tab is removed and its neighbour takes over the same number, the tab
        // differs, so both go out.
        const bool Switched = Tab != ReportedTab;
        const bool Moved = Index != ReportedIndex;
        // Stored before anything is emitted, so the next comparison starts from what listeners are
        // being told now.
        ReportedTab = Tab;
        ReportedIndex = Index;
        if (Count != ReportedCount) {
            ReportedCount = Count;
            g_object_notify_by_pspec(G_OBJECT(Self), Props[PROP_N_PAGES]);
        }
        if (Moved || Switched)
            g_object_notify_by_pspec(G_OBJECT(Self), Props[PROP_CURRENT_PAGE]);
        // Without a current tab there is no page number to pass, so losing the last tab shows up
        // as a current-page notification alone.
        if (Switched && Tab)
            g_signal_emit(Self, Signals[SIG_SWITCH_PAGE], 0, guint(Index));
        // A switch-page handler may have queued more, for instance by removing a page. In that
        // case the loop goes round again.
        if (Pending.empty())
            break;
    }
    // Cleared before the thaw, because the thaw runs the notify handlers. Changes they make must
    // be able to flush through their own steps, as the loop above has ended and won't collect
    // them.
    Flushing = false;
    SyncAccessibleSoon();
    g_object_thaw_notify(G_OBJECT(Self));
    // This can be the last reference. Finalize then deletes this object too, so no member may be
    // touched after this line.
    g_object_unref(Self);
}

// Asks the program for a bar to receive the tab and appends the tab there. If no handler answers,
// or the answer is the source bar itself, the tab stays where it is.
void TearOff(NimbTabBar* Source, int Index) {
    NimbTabBar* Target = nullptr;
    g_signal_emit(Source, Signals[SIG_CREATE_WINDOW], 0, guint(Index), &Target);
    // The handler's bar is its window's (transfer none, as GtkNotebook's create-window).
    if (Target && Target != Source && NIMB_IS_TAB_BAR(Target))
        MoveTabBetween(Source, Index, Target, nimb_tab_bar_get_n_pages(Target));
}

// Gives C++ code the strip behind the widget. The bar keeps ownership, so the pointer is good only
// as long as the bar lives. A wrong argument throws here, where the C functions log a critical
// warning and return.
TNimbTabs* TabBarStrip(NimbTabBar* Bar) {
    if (!NIMB_IS_TAB_BAR(Bar))
        throw EInvalidOperation("TabBarStrip needs a NimbTabBar");
    return Bar->d->Strip;
}

} // namespace nimb

// ---------------------------------------------------------------------------------------------
// 2. The GObject type
// ---------------------------------------------------------------------------------------------

namespace {

// Makes no type check of its own, so callers check the instance first.
TNimbTabs* StripOf(NimbTabBar* Bar) {
    return Bar->d->Strip;
}

// Shared by the on/off options, with the strip's getter and setter passed as member pointers. It
// returns early when nothing changes, so listeners aren't notified for nothing. Step is destroyed
// last, after the notification and the resize request, and only then do the signals the change
// queued go out.
void SetBoolOption(NimbTabBar* Bar, int Prop, bool Value, bool (TNimbTabs::*Get)() const,
                   void (TNimbTabs::*Set)(bool)) {
    TNimbTabs* S = StripOf(Bar);
    if ((S->*Get)() == Value)
        return;
    TBarPrivate::TStep Step(*Bar->d);
    (S->*Set)(Value);
    g_object_notify_by_pspec(G_OBJECT(Bar), Props[Prop]);
    gtk_widget_queue_resize(GTK_WIDGET(Bar));
}

// Each case goes through the public setter, so clamping, the check for a real change and the
// notification are the same for g_object_set and for the C API. The page count has no case because
// its property is read-only.
void nimb_tab_bar_set_property(GObject* Object, guint Id, const GValue* Value, GParamSpec* Spec) {
    NimbTabBar* Bar = NIMB_TAB_BAR(Object);
    switch (Id) {
    case PROP_CURRENT_PAGE:
        nimb_tab_bar_set_current_page(Bar, g_value_get_int(Value));
        break;
    case PROP_SHOW_CLOSE_BUTTONS:
        nimb_tab_bar_set_show_close_buttons(Bar, g_value_get_boolean(Value));
        break;
    case PROP_CLOSE_BUTTONS_ON_HOVER:
        nimb_tab_bar_set_close_buttons_on_hover(Bar, g_value_get_boolean(Value));
        break;
    case PROP_SHOW_ADD_BUTTON:
        nimb_tab_bar_set_show_add_button(Bar, g_value_get_boolean(Value));
        break;
    case PROP_ADD_BUTTON_ENABLED:
        nimb_tab_bar_set_add_button_enabled(Bar, g_value_get_boolean(Value));
        break;
    case PROP_SCROLLABLE:
        nimb_tab_bar_set_scrollable(Bar, g_value_get_boolean(Value));
        break;
    case PROP_REORDERABLE:
        nimb_tab_bar_set_reorderable(Bar, g_value_get_boolean(Value));
        break;
    case PROP_DETACHABLE:
        nimb_tab_bar_set_detachable(Bar, g_value_get_boolean(Value));
        break;
    case PROP_SHOW_TAB_LIST:
        nimb_tab_bar_set_show_tab_list(Bar, g_value_get_boolean(Value));
        break;
    case PROP_CLOSE_ON_MIDDLE_CLICK:
        nimb_tab_bar_set_close_on_middle_click(Bar, g_value_get_boolean(Value));
        break;
    case PROP_TEXT_SHADOW:
        nimb_tab_bar_set_text_shadow(Bar, g_value_get_boolean(Value));
        break;
    case PROP_SHOW_TAB_CARDS:
        nimb_tab_bar_set_show_tab_cards(Bar, g_value_get_boolean(Value));
        break;
    case PROP_MAX_TAB_WIDTH:
        nimb_tab_bar_set_max_tab_width(Bar, g_value_get_int(Value));
        break;
    case PROP_TAB_OVERLAP:
        nimb_tab_bar_set_tab_overlap(Bar, g_value_get_int(Value));
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(Object, Id, Spec);
    }
}

// Reads through the C API as well, so the width and overlap properties give logical pixels rather
// than the strip's device pixels.
void nimb_tab_bar_get_property(GObject* Object, guint Id, GValue* Value, GParamSpec* Spec) {
    NimbTabBar* Bar = NIMB_TAB_BAR(Object);
    switch (Id) {
    case PROP_CURRENT_PAGE:
        g_value_set_int(Value, nimb_tab_bar_get_current_page(Bar));
        break;
    case PROP_N_PAGES:
        g_value_set_int(Value, nimb_tab_bar_get_n_pages(Bar));
        break;
    case PROP_SHOW_CLOSE_BUTTONS:
        g_value_set_boolean(Value, nimb_tab_bar_get_show_close_buttons(Bar));
        break;
    case PROP_CLOSE_BUTTONS_ON_HOVER:
        g_value_set_boolean(Value, nimb_tab_bar_get_close_buttons_on_hover(Bar));
        break;
    case PROP_SHOW_ADD_BUTTON:
        g_value_set_boolean(Value, nimb_tab_bar_get_show_add_button(Bar));
        break;
    case PROP_ADD_BUTTON_ENABLED:
        g_value_set_boolean(Value, nimb_tab_bar_get_add_button_enabled(Bar));
        break;
    case PROP_SCROLLABLE:
        g_value_set_boolean(Value, nimb_tab_bar_get_scrollable(Bar));
        break;
    case PROP_REORDERABLE:
        g_value_set_boolean(Value, nimb_tab_bar_get_reorderable(Bar));
        break;
    case PROP_DETACHABLE:
        g_value_set_boolean(Value, nimb_tab_bar_get_detachable(Bar));
        break;
    case PROP_SHOW_TAB_LIST:
        g_value_set_boolean(Value, nimb_tab_bar_get_show_tab_list(Bar));
        break;
    case PROP_CLOSE_ON_MIDDLE_CLICK:
        g_value_set_boolean(Value, nimb_tab_bar_get_close_on_middle_click(Bar));
        break;
    case PROP_TEXT_SHADOW:
        g_value_set_boolean(Value, nimb_tab_bar_get_text_shadow(Bar));
        break;
    case PROP_SHOW_TAB_CARDS:
        g_value_set_boolean(Value, nimb_tab_bar_get_show_tab_cards(Bar));
        break;
    case PROP_MAX_TAB_WIDTH:
        g_value_set_int(Value, nimb_tab_bar_get_max_tab_width(Bar));
        break;
    case PROP_TAB_OVERLAP:
        g_value_set_int(Value, nimb_tab_bar_get_tab_overlap(Bar));
        break;
    default:
        G_OBJECT_WARN_INVALID_PROPERTY_ID(Object, Id, Spec);
    }
}

// GObject may run dispose more than once, so each step here can be repeated: the list of tab
// widgets is emptied after its children are unparented. Child widgets have to go now, as GTK warns
// about a widget finalized with children left. The private part itself stays until finalize,
// because calls can still reach a disposed bar.
void nimb_tab_bar_dispose(GObject* Object) {
    NimbTabBar* Bar = NIMB_TAB_BAR(Object);
    if (Bar->d) {
        Bar->d->DropTabList();
        Bar->d->DropContextMenu();
        Bar->d->DropCard();
        for (GtkWidget* Tab : Bar->d->TabWidgets)
            gtk_widget_unparent(Tab);
        Bar->d->TabWidgets.clear();
    }
    G_OBJECT_CLASS(nimb_tab_bar_parent_class)->dispose(Object);
}

void nimb_tab_bar_finalize(GObject* Object) {
    NimbTabBar* Bar = NIMB_TAB_BAR(Object);
    // Before chaining up, since the private part refers to the widget and the parent's finalize
    // takes that apart.
    delete Bar->d;
    Bar->d = nullptr;
    G_OBJECT_CLASS(nimb_tab_bar_parent_class)->finalize(Object);
}

void nimb_tab_bar_measure(GtkWidget* Widget, GtkOrientation Orientation, int, int* Minimum,
                          int* Natural, int* MinimumBaseline, int* NaturalBaseline) {
    NimbTabBar* Bar = NIMB_TAB_BAR(Widget);
    TBarPrivate* D = Bar->d;
    // First, so the strip's measures and D->Scale, by which they are divided below, belong to the
    // same scale.
    D->FollowScale();
    const TNimbTabs* S = D->Strip;
    *MinimumBaseline = *NaturalBaseline = -1;
    if (Orientation == GTK_ORIENTATION_VERTICAL) {
        *Minimum = *Natural = DefaultSkinStripHeight;
        return;
    }
    // The strip's measures are device pixels; the widget's are logical.
    const int64_t Tabs = std::max(S->Tabs()->Count(), 1);
    // Neighbours share the overlap, so n tabs save it n - 1 times. At scale 2, three tabs of 240
    // device pixels overlapping by 10 take 720 - 20 = 700.
    int64_t W = Tabs * S->MaxTabWidth() -
                (Tabs - 1) * std::clamp(S->TabsOverlapping(), 0, S->MaxTabWidth());
    // The add button is the only part the minimum width makes room for, so the bar may be given
    // less than its tabs would like. Both results are rounded up to logical pixels: at scale 2 a
    // button of 41 device pixels needs (41 + 1) / 2 = 21.
    const int64_t Add = S->ShowAddButton() ? S->AddButtonBitmap()->Width() : 0;
    W += Add;
    *Minimum = int(std::clamp<int64_t>((Add + D->Scale - 1) / D->Scale, 1, 32767));
    *Natural = int(std::clamp<int64_t>((W + D->Scale - 1) / D->Scale, *Minimum, 32767));
}

void nimb_tab_bar_size_allocate(GtkWidget* Widget, int Width, int Height, int) {
    NimbTabBar* Bar = NIMB_TAB_BAR(Widget);
    // The strip is laid out first, so that the accessible tab widgets are placed by its new
    // layout. GTK leaves it to a popover's parent to present it again on each allocation; without
    // that the popover wouldn't follow the bar.
    Bar->d->Allocate(Width, Height);
    Bar->d->PlaceAccessible();
    if (Bar->d->TabList)
        gtk_popover_present(GTK_POPOVER(Bar->d->TabList));
    if (Bar->d->Card)
        gtk_popover_present(GTK_POPOVER(Bar->d->Card));
}

void nimb_tab_bar_snapshot(GtkWidget* Widget, GtkSnapshot* Snapshot) {
    NIMB_TAB_BAR(Widget)->d->Snapshot(Snapshot);
}

} // namespace

static void nimb_tab_bar_class_init(NimbTabBarClass* Class) {
    GObjectClass* Object = G_OBJECT_CLASS(Class);
    GtkWidgetClass* Widget = GTK_WIDGET_CLASS(Class);
    Object->set_property = nimb_tab_bar_set_property;
    Object->get_property = nimb_tab_bar_get_property;
    Object->dispose = nimb_tab_bar_dispose;
    Object->finalize = nimb_tab_bar_finalize;
    Widget->measure = nimb_tab_bar_measure;
    Widget->size_allocate = nimb_tab_bar_size_allocate;
    Widget->snapshot = nimb_tab_bar_snapshot;

    // With G_PARAM_EXPLICIT_NOTIFY, g_object_set doesn't notify by itself, and the setters do it
    // when a value really changes. G_PARAM_STATIC_STRINGS lets GObject keep the literals without
    // copying them.
    const auto Flags =
        GParamFlags(G_PARAM_READWRITE | G_PARAM_EXPLICIT_NOTIFY | G_PARAM_STATIC_STRINGS);
    Props[PROP_CURRENT_PAGE] = g_param_spec_int(
        "current-page", "Current page", "The current tab, -1 for none", -1, G_MAXINT, -1, Flags);
    Props[PROP_N_PAGES] =
        g_param_spec_int("n-pages", "Number of pages", "The number of tabs", 0, G_MAXINT, 0,
                         GParamFlags(G_PARAM_READABLE | G_PARAM_STATIC_STRINGS));
    // The defaults given here only describe the property. None of them is a construct property, so
    // GObject doesn't apply them at creation, and the starting values are the strip's own.
    auto Bool = [&](int Id, const char* Name, const char* Nick, const char* Blurb, bool Default) {
        Props[Id] = g_param_spec_boolean(Name, Nick, Blurb, Default, Flags);
    };
    Bool(PROP_SHOW_CLOSE_BUTTONS, "show-close-buttons", "Show close buttons",
         "Close buttons on the tabs", false);
    Bool(PROP_CLOSE_BUTTONS_ON_HOVER, "close-buttons-on-hover", "Close buttons on hover",
         "Close buttons only on the current tab and the one under the pointer", true);
    Bool(PROP_SHOW_ADD_BUTTON, "show-add-button", "Show add button",
         "A button after the last tab that asks for a new one", true);
    Bool(PROP_ADD_BUTTON_ENABLED, "add-button-enabled", "Add button enabled",
         "Whether the add button takes clicks", true);
    Bool(PROP_SCROLLABLE, "scrollable", "Scrollable", "Tabs keep their width and the strip scrolls",
         false);
    Bool(PROP_REORDERABLE, "reorderable", "Reorderable", "Tabs can be dragged to other places",
         false);
    Bool(PROP_DETACHABLE, "detachable", "Detachable",
         "Tabs can be dragged to other bars and into new windows", false);
    Bool(PROP_SHOW_TAB_LIST, "show-tab-list", "Show tab list", "A button that lists every tab",
         false);
    Bool(PROP_CLOSE_ON_MIDDLE_CLICK, "close-on-middle-click", "Close on middle click",
         "A middle click asks to close a tab", false);
    Bool(PROP_TEXT_SHADOW, "text-shadow", "Text shadow", "Captions with a light shadow", true);
    Bool(PROP_SHOW_TAB_CARDS, "show-tab-cards", "Show tab cards",
         "A card with the full title and a preview below a tab the pointer rests on", false);
    // The ranges of this property and the next match the clamps in their setters, so a value means
    // the same by either way.
    Props[PROP_MAX_TAB_WIDTH] =
        g_param_spec_int("max-tab-width", "Maximum tab width",
                         "The widest a tab grows, logical pixels", 1, 32767, 120, Flags);
    Props[PROP_TAB_OVERLAP] =
        g_param_spec_int("tab-overlap", "Tab overlap",
                         "How far neighbouring tabs overlap, logical pixels", 0, 32767, 5, Flags);
    g_object_class_install_properties(Object, N_PROPS, Props);

    const GType Type = G_TYPE_FROM_CLASS(Class);
    Signals[SIG_SWITCH_PAGE] = g_signal_new("switch-page", Type, G_SIGNAL_RUN_LAST, 0, nullptr,
                                            nullptr, nullptr, G_TYPE_NONE, 1, G_TYPE_UINT);
    Signals[SIG_PAGE_ADDED] = g_signal_new("page-added", Type, G_SIGNAL_RUN_LAST, 0, nullptr,
                                           nullptr, nullptr, G_TYPE_NONE, 1, G_TYPE_UINT);
    Signals[SIG_PAGE_REMOVED] = g_signal_new("page-removed", Type, G_SIGNAL_RUN_LAST, 0, nullptr,
                                             nullptr, nullptr, G_TYPE_NONE, 1, G_TYPE_UINT);
    Signals[SIG_PAGE_REORDERED] =
        g_signal_new("page-reordered", Type, G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr,
                     G_TYPE_NONE, 2, G_TYPE_UINT, G_TYPE_UINT);
    // Emission stops at the first handler that returns TRUE. If none does, the result is FALSE,
    // and Flush takes that as leave to remove the tab itself.
    Signals[SIG_CLOSE_PAGE] =
        g_signal_new("close-page", Type, G_SIGNAL_RUN_LAST, 0, g_signal_accumulator_true_handled,
                     nullptr, nullptr, G_TYPE_BOOLEAN, 1, G_TYPE_UINT);
    Signals[SIG_ADD_PAGE] =
        g_signal_new("add-page", Type, G_SIGNAL_RUN_LAST, 0, g_signal_accumulator_true_handled,
                     nullptr, nullptr, G_TYPE_BOOLEAN, 1, G_TYPE_UINT);
    // Emission stops after the first handler whatever it returns, so a null from that one is the
    // answer even if others are connected.
    Signals[SIG_CREATE_WINDOW] =
        g_signal_new("create-window", Type, G_SIGNAL_RUN_LAST, 0, g_signal_accumulator_first_wins,
                     nullptr, nullptr, NIMB_TYPE_TAB_BAR, 1, G_TYPE_UINT);
    Signals[SIG_QUERY_TAB_CARD] =
        g_signal_new("query-tab-card", Type, G_SIGNAL_RUN_LAST, 0, g_signal_accumulator_first_wins,
                     nullptr, nullptr, GDK_TYPE_PAINTABLE, 3, G_TYPE_UINT, G_TYPE_INT, G_TYPE_INT);

    gtk_widget_class_set_css_name(Widget, "nimbtabbar");
    gtk_widget_class_set_accessible_role(Widget, GTK_ACCESSIBLE_ROLE_TAB_LIST);
}

// The private part is created before the controllers, the drop target and the scale handler are
// attached, since these work on the bar through it. Hidden overflow clips what the bar draws to
// its own area.
static void nimb_tab_bar_init(NimbTabBar* Bar) {
    GtkWidget* W = GTK_WIDGET(Bar);
    gtk_widget_set_focusable(W, TRUE);
    gtk_widget_set_focus_on_click(W, TRUE);
    gtk_widget_set_hexpand(W, TRUE);
    gtk_widget_set_overflow(W, GTK_OVERFLOW_HIDDEN);
    Bar->d = new TBarPrivate(Bar);
    AttachControllers(Bar);
    AttachDropTarget(Bar);
    g_signal_connect(W, "notify::scale-factor",
                     G_CALLBACK(+[](GObject* Object, GParamSpec*, gpointer) {
                         NIMB_TAB_BAR(Object)->d->FollowScale();
                     }),
                     nullptr);
}

namespace {

// The range check behind the calls that take a page number: a negative or too large one gives
// null, and the callers then do nothing or return their empty result.
TTNimbItem* ItemOf(NimbTabBar* Bar, int Index) {
    const TTNimbItems* Tabs = StripOf(Bar)->Tabs();
    return Index >= 0 && Index < Tabs->Count() ? Tabs->GetItem(Index) : nullptr;
}

// Page numbers of the API that take -1 for the last tab.
int LastIfNegative(NimbTabBar* Bar, int Index) {
    // On an empty bar this gives 0 - 1 = -1, which ItemOf turns into null, so callers need no
    // check of their own for that.
    return Index < 0 ? StripOf(Bar)->Tabs()->Count() - 1 : Index;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 3. The C API: tabs
// ---------------------------------------------------------------------------------------------

GtkWidget* nimb_tab_bar_new(void) {
    return GTK_WIDGET(g_object_new(NIMB_TYPE_TAB_BAR, nullptr));
}

int nimb_tab_bar_append_page(NimbTabBar* Bar, const char* Title) {
    return nimb_tab_bar_insert_page(Bar, Title, -1);
}

// A position that is negative or beyond the end appends. Otherwise the tab is added at the end and
// then moved: with three tabs and position 1 it is created as number 3 and moved to 1.
int nimb_tab_bar_insert_page(NimbTabBar* Bar, const char* Title, int Position) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), -1);
    TBarPrivate* D = Bar->d;
    TNimbTabs* S = D->Strip;
    const int Count = S->Tabs()->Count();
    const int At = Position < 0 || Position > Count ? Count : Position;
    {
        // The inner braces end the step before the function returns, so outside any other step or
        // flush the page-added handlers have run by the time the caller gets the number.
        TBarPrivate::TStep Step(*D);
        // The strip appends and selects its new tab; the current tab stays current, as in
        // GtkNotebook, unless there was none.
        TTNimbItem* Current =
            S->SelectedIndex() >= 0 ? S->Tabs()->GetItem(S->SelectedIndex()) : nullptr;
        // Marks the end of the queue as it was. What AddTab and the move add behind this mark is
        // thrown away below and replaced by a single skAdded entry.
        const size_t Before = D->Pending.size();
        // Keeps OnCanAddTab from emitting add-page. It is reset on an exception too, or later
        // clicks on the add button would no longer ask the program.
        D->ApiAdding = true;
        try {
            S->AddTab();
            if (At != Count)
                S->MoveTabTo(S, Count, At);
        } catch (...) {
            D->ApiAdding = false;
            throw;
        }
        D->ApiAdding = false;
        // The strip's own move is no reorder of the program's.
        D->Pending.erase(D->Pending.begin() + std::ptrdiff_t(Before), D->Pending.end());
        // Restored by the tab, not by its old number, because the insertion may have shifted it:
        // with tab 1 current and a new tab at 0, its number is now 2. On an empty bar there is
        // nothing to restore, and the new tab stays selected.
        if (Current)
            S->SetSelectedIndex(Current->Index());
        S->Tabs()->GetItem(At)->SetCaption(Title ? Title : "");
        D->Pending.push_back({TPendingSignal::skAdded, At});
        gtk_widget_queue_resize(GTK_WIDGET(Bar));
    }
    return At;
}

// Removes the tab without emitting close-page, unlike nimb_tab_bar_close_page. A negative number
// means the last tab, and on an empty bar nothing happens.
void nimb_tab_bar_remove_page(NimbTabBar* Bar, int PageNum) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    const int Index = LastIfNegative(Bar, PageNum);
    if (!ItemOf(Bar, Index))
        return;
    TBarPrivate::TStep Step(*Bar->d);
    StripOf(Bar)->DeleteTab(Index);
    gtk_widget_queue_resize(GTK_WIDGET(Bar));
}

// A position outside the range means the last place, but a page number outside it is ignored.
// Nothing is emitted if the tab ends up where it began.
void nimb_tab_bar_reorder_page(NimbTabBar* Bar, int PageNum, int Position) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    TNimbTabs* S = StripOf(Bar);
    const int Count = S->Tabs()->Count();
    const int To = Position < 0 || Position >= Count ? Count - 1 : Position;
    if (!ItemOf(Bar, PageNum) || To == PageNum)
        return;
    TBarPrivate::TStep Step(*Bar->d);
    // Kept so that the tab can be asked for its number after the move, which may differ from the
    // one requested.
    TTNimbItem* Tab = S->Tabs()->GetItem(PageNum);
    S->MoveTabTo(S, PageNum, To);
    // Pinned tabs keep before the others: the tab lands where the strip let it.
    if (Tab->Index() != PageNum)
        Bar->d->Pending.push_back({TPendingSignal::skReordered, PageNum, Tab->Index()});
}

// Takes the same path as a close by the user: OnCanCloseTab refuses and queues it, the step's end
// emits close-page, and Flush deletes the tab unless a handler took the close on itself. The
// result is TRUE when the tab was deleted during this call. Inside another step or a signal
// handler the flush comes later, so the result is FALSE even if the tab goes then.
gboolean nimb_tab_bar_close_page(NimbTabBar* Bar, int PageNum) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), FALSE);
    if (!ItemOf(Bar, PageNum))
        return FALSE;
    Bar->d->CloseGoes = false;
    {
        TBarPrivate::TStep Step(*Bar->d);
        StripOf(Bar)->CloseTab(PageNum);
    }
    return std::exchange(Bar->d->CloseGoes, false);
}

int nimb_tab_bar_get_n_pages(NimbTabBar* Bar) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), 0);
    return StripOf(Bar)->Tabs()->Count();
}

int nimb_tab_bar_get_current_page(NimbTabBar* Bar) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), -1);
    return StripOf(Bar)->SelectedIndex();
}

// A negative number selects the last tab. Choosing the tab that is already current does nothing;
// otherwise the end of the step notifies the property and emits switch-page.
void nimb_tab_bar_set_current_page(NimbTabBar* Bar, int PageNum) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    const int Index = LastIfNegative(Bar, PageNum);
    if (!ItemOf(Bar, Index) || Index == StripOf(Bar)->SelectedIndex())
        return;
    TBarPrivate::TStep Step(*Bar->d);
    StripOf(Bar)->SetSelectedIndex(Index);
}

// Takes widget coordinates in logical pixels and converts them to the device pixels the strip
// measures in.
int nimb_tab_bar_get_tab_at(NimbTabBar* Bar, double X, double Y) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), -1);
    return StripOf(Bar)->TabAt(Bar->d->DevicePoint(X, Y));
}

// The text belongs to the tab, so a caller that needs it beyond the next title change or the tab's
// removal must copy it. Null means there is no such page.
const char* nimb_tab_bar_get_tab_title(NimbTabBar* Bar, int PageNum) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), nullptr);
    const TTNimbItem* Tab = ItemOf(Bar, PageNum);
    return Tab ? Tab->Caption().c_str() : nullptr;
}

void nimb_tab_bar_set_tab_title(NimbTabBar* Bar, int PageNum, const char* Title) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    if (TTNimbItem* Tab = ItemOf(Bar, PageNum)) {
        TBarPrivate::TStep Step(*Bar->d);
        Tab->SetCaption(Title ? Title : "");
    }
}

const char* nimb_tab_bar_get_tab_tooltip(NimbTabBar* Bar, int PageNum) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), nullptr);
    const TTNimbItem* Tab = ItemOf(Bar, PageNum);
    return Tab ? Tab->Hint().c_str() : nullptr;
}

void nimb_tab_bar_set_tab_tooltip(NimbTabBar* Bar, int PageNum, const char* Tooltip) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    if (TTNimbItem* Tab = ItemOf(Bar, PageNum)) {
        TBarPrivate::TStep Step(*Bar->d);
        Tab->SetHint(Tooltip ? Tooltip : "");
    }
}

void nimb_tab_bar_set_tab_icon(NimbTabBar* Bar, int PageNum, GIcon* Icon) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    g_return_if_fail(Icon == nullptr || G_IS_ICON(Icon));
    const TTNimbItem* Tab = ItemOf(Bar, PageNum);
    if (!Tab)
        return;
    // Creates the record on first use, so tabs that were given no picture have none in the map.
    TGtkTab& Record = Bar->d->Tabs[Tab];
    // The new reference is taken before the old one is dropped. If the same icon is set again and
    // the record held its last reference, the other order would free it first.
    if (Icon)
        g_object_ref(Icon);
    // Clears the paintable along with the icon, so a tab has one source for its picture, whichever
    // was set last. If Icon is null the record stays empty, and ApplyIcon takes the picture off
    // the tab.
    Record = TGtkTab();
    Record.Icon = Icon;
    Bar->d->ApplyIcon(PageNum);
}

void nimb_tab_bar_set_tab_paintable(NimbTabBar* Bar, int PageNum, GdkPaintable* Paintable) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    g_return_if_fail(Paintable == nullptr || GDK_IS_PAINTABLE(Paintable));
    const TTNimbItem* Tab = ItemOf(Bar, PageNum);
    if (!Tab)
        return;
    TGtkTab& Record = Bar->d->Tabs[Tab];
    if (Paintable)
        g_object_ref(Paintable);
    // As for icons, this drops both old pictures. ApplyIcon looks at the paintable first, and an
    // icon set earlier is gone, so it won't come back when the paintable is set to null.
    Record = TGtkTab();
    Record.Paintable = Paintable;
    Bar->d->ApplyIcon(PageNum);
}

gpointer nimb_tab_bar_get_tab_data(NimbTabBar* Bar, int PageNum) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), nullptr);
    const TTNimbItem* Tab = ItemOf(Bar, PageNum);
    return Tab ? Tab->Data() : nullptr;
}

// There is no destroy function to go with the pointer, so what it points to remains the caller's
// to keep alive and to free.
void nimb_tab_bar_set_tab_data(NimbTabBar* Bar, int PageNum, gpointer Data) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    if (TTNimbItem* Tab = ItemOf(Bar, PageNum))
        Tab->SetData(Data);
}

#define NIMB_TAB_STATE(Name, Getter, Setter)                                                       \
    gboolean nimb_tab_bar_get_tab_##Name(NimbTabBar* Bar, int PageNum) {                           \
        g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), FALSE);                                         \
        const TTNimbItem* Tab = ItemOf(Bar, PageNum);                                              \
        return Tab && Tab->Getter();                                                               \
    }                                                                                              \
    void nimb_tab_bar_set_tab_##Name(NimbTabBar* Bar, int PageNum, gboolean Value) {               \
        g_return_if_fail(NIMB_IS_TAB_BAR(Bar));                                                    \
        if (TTNimbItem* Tab = ItemOf(Bar, PageNum)) {                                              \
            TBarPrivate::TStep Step(*Bar->d);                                                      \
            Tab->Setter(Value != FALSE);                                                           \
        }                                                                                          \
    }
// Each line makes a getter and a setter. A page that doesn't exist reads as FALSE and ignores
// being set. A gboolean is an int, so the setter compares it with FALSE, and any nonzero value
// counts as true.
NIMB_TAB_STATE(pinned, Pinned, SetPinned)
NIMB_TAB_STATE(busy, Busy, SetBusy)
NIMB_TAB_STATE(modified, Modified, SetModified)
#undef NIMB_TAB_STATE

void nimb_tab_bar_set_tab_color(NimbTabBar* Bar, int PageNum, const GdkRGBA* Color) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    TTNimbItem* Tab = ItemOf(Bar, PageNum);
    if (!Tab)
        return;
    // Cuts a channel to 0..1 and rounds it to a byte: 0.5 gives 127.5 + 0.5 = 128. Red goes into
    // the lowest byte and blue into the third, so red 1, green 0.5, blue 0 becomes 0x0080FF. Alpha
    // isn't used, and a null colour removes the tab's own.
    auto Channel = [](float V) { return TColor(std::clamp(V, 0.0f, 1.0f) * 255.0f + 0.5f); };
    Tab->SetColor(Color ? Channel(Color->red) | Channel(Color->green) << 8 |
                              Channel(Color->blue) << 16
                        : clNone);
}

void nimb_tab_bar_set_tab_group(NimbTabBar* Bar, int PageNum, const char* Group) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    if (TTNimbItem* Tab = ItemOf(Bar, PageNum))
        Tab->SetGroup(Group ? Group : "");
}

// ---------------------------------------------------------------------------------------------
// 4. The C API: the strip's options
// ---------------------------------------------------------------------------------------------

#define NIMB_BOOL_OPTION(Name, Prop, Getter, Setter)                                               \
    gboolean nimb_tab_bar_get_##Name(NimbTabBar* Bar) {                                            \
        g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), FALSE);                                         \
        return StripOf(Bar)->Getter();                                                             \
    }                                                                                              \
    void nimb_tab_bar_set_##Name(NimbTabBar* Bar, gboolean Value) {                                \
        g_return_if_fail(NIMB_IS_TAB_BAR(Bar));                                                    \
        SetBoolOption(Bar, Prop, Value != FALSE, &TNimbTabs::Getter, &TNimbTabs::Setter);          \
    }
// Each line ties a public name and its property to the strip's getter and setter, whose names can
// differ: close_buttons_on_hover is the strip's HideCloseButton. An option listed here also needs
// its id, its param spec, and its cases in the property functions.
NIMB_BOOL_OPTION(show_close_buttons, PROP_SHOW_CLOSE_BUTTONS, ShowCloseButtons, SetShowCloseButtons)
NIMB_BOOL_OPTION(close_buttons_on_hover, PROP_CLOSE_BUTTONS_ON_HOVER, HideCloseButton,
                 SetHideCloseButton)
NIMB_BOOL_OPTION(show_add_button, PROP_SHOW_ADD_BUTTON, ShowAddButton, SetShowAddButton)
NIMB_BOOL_OPTION(add_button_enabled, PROP_ADD_BUTTON_ENABLED, AddButtonEnabled, SetAddButtonEnabled)
NIMB_BOOL_OPTION(reorderable, PROP_REORDERABLE, AllowReorder, SetAllowReorder)
NIMB_BOOL_OPTION(detachable, PROP_DETACHABLE, AllowDragOut, SetAllowDragOut)
NIMB_BOOL_OPTION(show_tab_list, PROP_SHOW_TAB_LIST, ShowTabList, SetShowTabList)
NIMB_BOOL_OPTION(close_on_middle_click, PROP_CLOSE_ON_MIDDLE_CLICK, CloseOnMiddleClick,
                 SetCloseOnMiddleClick)
NIMB_BOOL_OPTION(text_shadow, PROP_TEXT_SHADOW, TextShadow, SetTextShadow)
NIMB_BOOL_OPTION(show_tab_cards, PROP_SHOW_TAB_CARDS, ShowTabCards, SetShowTabCards)

GtkWidget* nimb_tab_bar_get_tab_card(NimbTabBar* Bar) {
    // The card stays the bar's, which drops it when the strip asks or the bar is disposed, so
    // callers shouldn't hold on to the pointer without a reference of their own.
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), nullptr);
    return Bar->d->Card;
}

namespace nimb {

// Lets the program supply the preview for a tab's card, passing it the size asked for. Picture
// stays null when no handler is connected.
GdkPaintable* QueryTabCard(NimbTabBar* Bar, int Index, int Width, int Height) {
    GdkPaintable* Picture = nullptr;
    g_signal_emit(Bar, Signals[SIG_QUERY_TAB_CARD], 0, guint(Index), Width, Height, &Picture);
    return Picture;
}

} // namespace nimb
#undef NIMB_BOOL_OPTION

gboolean nimb_tab_bar_get_scrollable(NimbTabBar* Bar) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), FALSE);
    return StripOf(Bar)->PaintStyle() == psScroll;
}

// Written out rather than made by the macro, because the strip keeps this as one of its paint
// styles and not as a flag. FALSE sets psStretch, and the getter reports TRUE for psScroll alone.
void nimb_tab_bar_set_scrollable(NimbTabBar* Bar, gboolean Scrollable) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    const EPaintStyle Style = Scrollable ? psScroll : psStretch;
    if (StripOf(Bar)->PaintStyle() == Style)
        return;
    TBarPrivate::TStep Step(*Bar->d);
    StripOf(Bar)->SetPaintStyle(Style);
    g_object_notify_by_pspec(G_OBJECT(Bar), Props[PROP_SCROLLABLE]);
}

// The strip stores device pixels, already multiplied by the scale: at scale 2 a width of 120 is
// kept as 240 and divided back here.
int nimb_tab_bar_get_max_tab_width(NimbTabBar* Bar) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), 0);
    return StripOf(Bar)->MaxTabWidth() / Bar->d->Scale;
}

void nimb_tab_bar_set_max_tab_width(NimbTabBar* Bar, int Width) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    // Clamped before the comparison, so asking for 0 when the width is already 1 counts as no
    // change. The upper limit also keeps the product with the scale, at most 64, well inside an
    // int.
    Width = std::clamp(Width, 1, 32767);
    if (Width == nimb_tab_bar_get_max_tab_width(Bar))
        return;
    TBarPrivate::TStep Step(*Bar->d);
    StripOf(Bar)->SetMaxTabWidth(Width * Bar->d->Scale);
    g_object_notify_by_pspec(G_OBJECT(Bar), Props[PROP_MAX_TAB_WIDTH]);
    gtk_widget_queue_resize(GTK_WIDGET(Bar));
}

int nimb_tab_bar_get_tab_overlap(NimbTabBar* Bar) {
    g_return_val_if_fail(NIMB_IS_TAB_BAR(Bar), 0);
    return StripOf(Bar)->TabsOverlapping() / Bar->d->Scale;
}

void nimb_tab_bar_set_tab_overlap(NimbTabBar* Bar, int Overlap) {
    g_return_if_fail(NIMB_IS_TAB_BAR(Bar));
    // Zero is allowed and sets the tabs side by side. The overlap isn't checked against the tab
    // width here; measuring cuts it to that width, so the natural width can't fall below that of
    // one tab.
    Overlap = std::clamp(Overlap, 0, 32767);
    if (Overlap == nimb_tab_bar_get_tab_overlap(Bar))
        return;
    TBarPrivate::TStep Step(*Bar->d);
    StripOf(Bar)->SetTabsOverlapping(Overlap * Bar->d->Scale);
    g_object_notify_by_pspec(G_OBJECT(Bar), Props[PROP_TAB_OVERLAP]);
    gtk_widget_queue_resize(GTK_WIDGET(Bar));
}
