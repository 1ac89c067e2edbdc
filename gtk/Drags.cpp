// Tabs dragged between bars and out into new windows, with GTK's drag and drop: a tab pulled
// out of a detachable bar by more than the strip's drag-out distance leaves as a GdkDrag of
// our own content type, shows the strip's insertion marker over any detachable bar it passes,
// moves into the bar it is dropped on, and, dropped where no bar takes it, asks the program
// for a bar in a new window ("create-window"). The window system places that window: nothing
// here positions a window, so it works on Wayland as on X11.
#include "TabBarPrivate.h"

#include <nimbtabs/platform/Controls.h>

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/wayland/gdkwayland.h>
#endif

#include <algorithm>
#include <cstring>

namespace nimb {

namespace {

// The drag under way: the bar the tab is leaving (a reference of its own) and the tab. One
// drag at a time, as a pointer makes.
NimbTabBar* DragSource = nullptr;
const TTNimbItem* DragTab = nullptr;
bool DragDropped = false; // a bar took the tab

int IndexOf(const TNimbTabs* Strip, const TTNimbItem* Tab) {
    for (int I = 0; I < Strip->Tabs()->Count(); ++I)
        if (Strip->Tabs()->GetItem(I) == Tab)
            return I;
    return -1;
}

// Whether a cancelled drag was let go where nothing takes it. A Wayland compositor cancels
// such a drag itself (wl_data_source.cancelled), which GDK reports as an error: there an error
// means that too.
bool ReleasedOverNothing(GdkDrag* Drag, GdkDragCancelReason Reason) {
    if (Reason == GDK_DRAG_CANCEL_NO_TARGET)
        return true;
#ifdef GDK_WINDOWING_WAYLAND
    return Reason == GDK_DRAG_CANCEL_ERROR && GDK_IS_WAYLAND_DISPLAY(gdk_drag_get_display(Drag));
#else
    (void)Drag;
    return false;
#endif
}

void EndDrag() {
    if (DragSource)
        g_object_unref(DragSource);
    DragSource = nullptr;
    DragTab = nullptr;
}

// The tab's pixels as the bar shows them, for the drag's icon.
GdkTexture* TabImage(TBarPrivate* D, const TRect& R) {
    if (!D->Texture || R.IsEmpty())
        return nullptr;
    const int TW = gdk_texture_get_width(D->Texture), TH = gdk_texture_get_height(D->Texture);
    const int L = std::clamp(R.Left, 0, TW), T = std::clamp(R.Top, 0, TH);
    const int W = std::clamp(R.Right, 0, TW) - L, H = std::clamp(R.Bottom, 0, TH) - T;
    if (W <= 0 || H <= 0)
        return nullptr;
    std::vector<guchar> All(size_t(TW) * size_t(TH) * 4);
    gdk_texture_download(D->Texture, All.data(), size_t(TW) * 4);
    GByteArray* Part = g_byte_array_sized_new(guint(W * H * 4));
    for (int Y = 0; Y < H; ++Y)
        g_byte_array_append(Part, All.data() + (size_t(T + Y) * TW + L) * 4, guint(W * 4));
    GBytes* Bytes = g_byte_array_free_to_bytes(Part);
    GdkTexture* Out = gdk_memory_texture_new(W, H, GDK_MEMORY_DEFAULT, Bytes, size_t(W) * 4);
    g_bytes_unref(Bytes);
    return Out;
}

bool Takes(TBarPrivate* D, GdkDrop* Drop) {
    return DragSource && DragTab && D->Strip && D->Strip->AllowDragOut() &&
           gdk_content_formats_contain_mime_type(gdk_drop_get_formats(Drop),
                                                 NIMB_TAB_BAR_CONTENT_TYPE);
}

gboolean OnAccept(GtkDropTargetAsync*, GdkDrop* Drop, gpointer Data) {
    return Takes(PrivateOf(NIMB_TAB_BAR(Data)), Drop);
}

GdkDragAction OnOver(GtkDropTargetAsync*, GdkDrop* Drop, double X, double, gpointer Data) {
    TBarPrivate* D = PrivateOf(NIMB_TAB_BAR(Data));
    if (!Takes(D, Drop))
        return GdkDragAction(0);
    D->Strip->SetDropIndex(D->Strip->InsertionAt(D->Device(X)));
    return GDK_ACTION_MOVE;
}

void OnLeave(GtkDropTargetAsync*, GdkDrop*, gpointer Data) {
    TBarPrivate* D = PrivateOf(NIMB_TAB_BAR(Data));
    if (D->Strip)
        D->Strip->SetDropIndex(-1);
}

gboolean OnDrop(GtkDropTargetAsync*, GdkDrop* Drop, double X, double, gpointer Data) {
    NimbTabBar* Bar = NIMB_TAB_BAR(Data);
    TBarPrivate* D = PrivateOf(Bar);
    D->Strip->SetDropIndex(-1);
    if (!Takes(D, Drop))
        return FALSE;
    TBarPrivate* From = PrivateOf(DragSource);
    const int Index = From->Strip ? IndexOf(From->Strip, DragTab) : -1;
    if (Index < 0)
        return FALSE;
    int To = D->Strip->InsertionAt(D->Device(X));
    DragDropped = true;
    if (From == D) {
        // The landing place counts the tab itself where it stands.
        if (To > Index)
            --To;
        if (To != Index) {
            TBarPrivate::TStep Step(*D);
            const TTNimbItem* Tab = DragTab;
            D->Strip->MoveTabTo(D->Strip, Index, To);
            D->Pending.push_back({TPendingSignal::skReordered, Index, IndexOf(D->Strip, Tab)});
        }
    } else {
        MoveTabBetween(DragSource, Index, Bar, To);
    }
    // Finishing ends the drag at once within the program: the move comes first.
    gdk_drop_finish(Drop, GDK_ACTION_MOVE);
    return TRUE;
}

} // namespace

void MoveTabBetween(NimbTabBar* Source, int Index, NimbTabBar* Target, int At) {
    TBarPrivate* From = PrivateOf(Source);
    TBarPrivate* To = PrivateOf(Target);
    if (!From->Strip || !To->Strip || Index < 0 || Index >= From->Strip->Tabs()->Count())
        return;
    g_object_ref(Source);
    g_object_ref(Target);
    {
        TBarPrivate::TStep There(*From);
        TBarPrivate::TStep Here(*To);
        TTNimbItem* Tab = From->Strip->Tabs()->GetItem(Index);
        // The bar's record of the tab (its icon) comes along; the program's data is the item's.
        auto Record = From->Tabs.extract(Tab);
        From->Strip->MoveTabTo(To->Strip, Index, At);
        if (!Record.empty())
            To->Tabs.insert(std::move(Record));
        const int Now = IndexOf(To->Strip, Tab);
        From->Pending.push_back({TPendingSignal::skRemoved, Index});
        To->Pending.push_back({TPendingSignal::skAdded, Now});
        // Drawn again for the surface it now stands on.
        To->ApplyIcon(Now);
        gtk_widget_queue_resize(GTK_WIDGET(Source));
        gtk_widget_queue_resize(GTK_WIDGET(Target));
    }
    g_object_unref(Target);
    g_object_unref(Source);
}

void TBarPrivate::DragTabOut() {
    const int Index = PressedTab;
    PressedTab = -1;
    // The strip lets go of the press: a reorder under way goes back, and the release it will not
    // hear is given now, where the press was.
    Strip->Perform(WM_CANCELMODE);
    ButtonDown[0] = false;
    SendPointer(TBackendEventKind::ButtonUp, Held(PressedAt), {}, TPointerButton::Left);
    if (Index < 0 || Index >= Strip->Tabs()->Count() || !PressDevice)
        return;
    GtkWidget* W = GTK_WIDGET(Bar);
    GtkNative* Native = gtk_widget_get_native(W);
    if (!Native)
        return;
    // The drag starts where the press went down, in the surface's coordinates.
    double NX = 0, NY = 0, SX = 0, SY = 0;
    gtk_widget_translate_coordinates(W, GTK_WIDGET(Native), double(PressedAt.X) / Scale,
                                     double(PressedAt.Y) / Scale, &NX, &NY);
    gtk_native_get_surface_transform(Native, &SX, &SY);
    double PX = 0, PY = 0;
    gtk_widget_translate_coordinates(W, GTK_WIDGET(Native), double(LastPointer.X) / Scale,
                                     double(LastPointer.Y) / Scale, &PX, &PY);
    static const char Marker[] = "tab";
    GBytes* Bytes = g_bytes_new_static(Marker, sizeof Marker - 1);
    GdkContentProvider* Content =
        gdk_content_provider_new_for_bytes(NIMB_TAB_BAR_CONTENT_TYPE, Bytes);
    g_bytes_unref(Bytes);
    GdkDrag* Drag = gdk_drag_begin(gtk_native_get_surface(Native), PressDevice, Content,
                                   GDK_ACTION_MOVE, NX - PX, NY - PY);
    g_object_unref(Content);
    if (!Drag)
        return;
    EndDrag();
    DragSource = NIMB_TAB_BAR(g_object_ref(Bar));
    DragTab = Strip->Tabs()->GetItem(Index);
    DragDropped = false;
    const TRect R = Strip->TabRect(Index);
    // The whole strip in one texture again, to cut the tab's image from.
    if (Window) {
        InPaint = true;
        Window->Paint(true);
        InPaint = false;
    }
    if (GdkTexture* Image = TabImage(this, R)) {
        gtk_drag_icon_set_from_paintable(Drag, GDK_PAINTABLE(Image), (PressedAt.X - R.Left) / Scale,
                                         (PressedAt.Y - R.Top) / Scale);
        g_object_unref(Image);
    }
    g_signal_connect(Drag, "dnd-finished", G_CALLBACK(+[](GdkDrag* D, gpointer) {
                         EndDrag();
                         g_object_unref(D);
                     }),
                     nullptr);
    g_signal_connect(Drag, "cancel",
                     G_CALLBACK(+[](GdkDrag* D, GdkDragCancelReason Reason, gpointer) {
                         NimbTabBar* Source = DragSource;
                         const TTNimbItem* Tab = DragTab;
                         const bool Dropped = DragDropped;
                         if (Source)
                             g_object_ref(Source);
                         EndDrag();
                         // Released over no bar: the tab asks for a window of its own. Escape
                         // or an error puts it back.
                         if (Source && !Dropped && ReleasedOverNothing(D, Reason)) {
                             TBarPrivate* From = PrivateOf(Source);
                             const int Index = From->Strip ? IndexOf(From->Strip, Tab) : -1;
                             if (Index >= 0)
                                 TearOff(Source, Index);
                         }
                         if (Source)
                             g_object_unref(Source);
                         g_object_unref(D);
                     }),
                     nullptr);
}

bool TBarPrivate::PullsTabOut(TPoint At) const {
    if (PressedTab < 0 || !ButtonDown[0] || !Strip->AllowDragOut())
        return false;
    const int64_t Beyond = At.Y < 0 ? -int64_t(At.Y) : int64_t(At.Y) - Strip->Height() + 1;
    return Beyond > Strip->DragOutDistance();
}

void AttachDropTarget(NimbTabBar* Bar) {
    GdkContentFormats* Formats = gdk_content_formats_new(nullptr, 0);
    GdkContentFormatsBuilder* B = gdk_content_formats_builder_new();
    gdk_content_formats_builder_add_mime_type(B, NIMB_TAB_BAR_CONTENT_TYPE);
    gdk_content_formats_unref(Formats);
    Formats = gdk_content_formats_builder_free_to_formats(B);
    GtkDropTargetAsync* Target = gtk_drop_target_async_new(Formats, GDK_ACTION_MOVE);
    g_signal_connect(Target, "accept", G_CALLBACK(OnAccept), Bar);
    g_signal_connect(Target, "drag-enter", G_CALLBACK(OnOver), Bar);
    g_signal_connect(Target, "drag-motion", G_CALLBACK(OnOver), Bar);
    g_signal_connect(Target, "drag-leave", G_CALLBACK(OnLeave), Bar);
    g_signal_connect(Target, "drop", G_CALLBACK(OnDrop), Bar);
    gtk_widget_add_controller(GTK_WIDGET(Bar), GTK_EVENT_CONTROLLER(Target));
}

} // namespace nimb
