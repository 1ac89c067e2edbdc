// The strip shown through the hosted screen in a NimbTabBar: the screen every bar shares with its
// timer on GLib's loop, the view the screen paints into, and GTK's events delivered as the
// framework's.
//
// The form works in device pixels: its client area is the widget's size times the surface's
// scale, the strip is scaled to that density (ChangeScale from 96 pixels per inch), and every
// position that crosses between GTK and the form is converted on the way.
//
// Sections:
//   1. The hosted screen every bar shares
//   2. The view: paints, pixels, the pointer held in the band
//   3. GTK's events
#include "TabBarPrivate.h"

#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Gdi.h>

#include <algorithm>
#include <cmath>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. The hosted screen every bar shares
// ---------------------------------------------------------------------------------------------

namespace {

guint TimerSource = 0; // the GLib timeout armed for the framework's next due timer

gboolean TimerRunOut(gpointer) {
    TimerSource = 0;
    if (THostBackend* Screen = CurrentHostScreen())
        Screen->FireTimers();
    return G_SOURCE_REMOVE;
}

void ArmTimer(int DelayMs) {
    if (TimerSource) {
        g_source_remove(TimerSource);
        TimerSource = 0;
    }
    if (DelayMs >= 0)
        TimerSource = g_timeout_add(guint(DelayMs), TimerRunOut, nullptr);
}

} // namespace

// The hosted screen every bar shares, made on first use.
THostBackend* HostScreen() {
    if (THostBackend* Screen = CurrentHostScreen())
        return Screen;
    THostScreenSetup Setup;
    Setup.OnTimersChanged = ArmTimer;
    Setup.OnShowMessage = [](const std::string& Title, const std::string& Text) {
        g_warning("%s: %s", Title.c_str(), Text.c_str());
    };
    Setup.OnPopupMenu = ShowContextMenuOfBar;
    return SharedHostScreen(Setup);
}

// ---------------------------------------------------------------------------------------------
// 2. The view
// ---------------------------------------------------------------------------------------------

int TBarPrivate::Device(double Logical) const {
    const double D = std::floor(Logical * Scale);
    return int(std::clamp(D, -1e6, 1e6));
}

TPoint TBarPrivate::Held(TPoint P) const {
    if (!Confined)
        return P;
    return {std::clamp(P.X, Confinement.Left, Confinement.Right - 1),
            std::clamp(P.Y, Confinement.Top, Confinement.Bottom - 1)};
}

void TBarPrivate::RequestPaint() {
    gtk_widget_queue_draw(GTK_WIDGET(Bar));
}

void TBarPrivate::RequestPaintRect(const TRect&) {
    // A GTK 4 widget is drawn whole into its snapshot; the form still paints only its update
    // region.
    gtk_widget_queue_draw(GTK_WIDGET(Bar));
}

void TBarPrivate::DropPatches() {
    for (TPatch& P : Patches)
        g_object_unref(P.Texture);
    Patches.clear();
}

void TBarPrivate::PresentRects(const uint32_t* Pixels, int32_t W, int32_t H, int32_t Stride,
                               const TRect* Rects, size_t Count) {
    // A few small changes (a hover, a pressed button) become patches; a new size, or more
    // patches than are worth keeping, a whole new texture.
    constexpr size_t MostPatches = 8;
    if (!Texture || gdk_texture_get_width(Texture) != W || gdk_texture_get_height(Texture) != H ||
        Patches.size() + Count > MostPatches)
        return Present(Pixels, W, H, Stride);
    for (size_t I = 0; I < Count; ++I) {
        const int L = std::clamp(Rects[I].Left, 0, W), T = std::clamp(Rects[I].Top, 0, H);
        const int PW = std::clamp(Rects[I].Right, 0, W) - L;
        const int PH = std::clamp(Rects[I].Bottom, 0, H) - T;
        if (PW <= 0 || PH <= 0)
            continue;
        GByteArray* Part = g_byte_array_sized_new(guint(PW) * guint(PH) * 4);
        for (int Y = 0; Y < PH; ++Y)
            g_byte_array_append(Part,
                                reinterpret_cast<const guint8*>(Pixels) +
                                    size_t(T + Y) * size_t(Stride) + size_t(L) * 4,
                                guint(PW) * 4);
        GBytes* Bytes = g_byte_array_free_to_bytes(Part);
        Patches.push_back({gdk_memory_texture_new(PW, PH, GDK_MEMORY_DEFAULT, Bytes, gsize(PW) * 4),
                           Bounds(L, T, PW, PH)});
        g_bytes_unref(Bytes);
    }
    if (!InPaint)
        gtk_widget_queue_draw(GTK_WIDGET(Bar));
}

void TBarPrivate::Present(const uint32_t* Pixels, int32_t W, int32_t H, int32_t Stride) {
    // The form's opaque 0xAARRGGBB words are GDK's default memory format (premultiplied B, G,
    // R, A bytes on a little-endian machine); the texture keeps a copy, as GTK may draw it after
    // the form painted again.
    GBytes* Bytes = g_bytes_new(Pixels, gsize(Stride) * gsize(H));
    GdkTexture* New = gdk_memory_texture_new(W, H, GDK_MEMORY_DEFAULT, Bytes, gsize(Stride));
    g_bytes_unref(Bytes);
    if (Texture)
        g_object_unref(Texture);
    Texture = New;
    DropPatches();
    if (!InPaint)
        gtk_widget_queue_draw(GTK_WIDGET(Bar));
}

bool TBarPrivate::ConfinePointer(const TRect* Rect) {
    // GTK 4 neither grabs nor warps the pointer. While a button is down the widget keeps
    // getting its moves (GTK's implicit grab), and the strip sees them held inside the band.
    if (!Rect) {
        Confined = false;
        return true;
    }
    Confinement = Bounds(Rect->Left - Origin.X, Rect->Top - Origin.Y, std::max(Rect->Width(), 1),
                         std::max(Rect->Height(), 1));
    Confined = true;
    return true;
}

void TBarPrivate::Send(TBackendEvent& Event) {
    if (!Window)
        return;
    Event.Window = Window;
    HostScreen()->Deliver(Event);
}

void TBarPrivate::SendSimple(TBackendEventKind Kind) {
    TBackendEvent E;
    E.Kind = Kind;
    Send(E);
}

void TBarPrivate::SendPointer(TBackendEventKind Kind, TPoint At, TShiftState Shift,
                              TPointerButton Button, int Clicks) {
    TBackendEvent E;
    E.Kind = Kind;
    E.Screen = ScreenOf(At);
    E.Shift = Shift;
    E.Button = Button;
    E.Clicks = Clicks;
    Send(E);
}

void TBarPrivate::Allocate(int LogicalWidth, int LogicalHeight) {
    FollowScale();
    const int W = std::max(LogicalWidth * Scale, 1), H = std::max(LogicalHeight * Scale, 1);
    if (W == Width && H == Height)
        return;
    Width = W;
    Height = H;
    TStep Step(*this);
    TBackendEvent E;
    E.Kind = TBackendEventKind::Resized;
    E.Width = W;
    E.Height = H;
    Send(E);
}

void TBarPrivate::FollowScale() {
    const int S = std::clamp(gtk_widget_get_scale_factor(GTK_WIDGET(Bar)), 1, 64);
    if (S == Scale || !Strip)
        return;
    // A band drag does not survive the change of coordinates: it ends as it does when the
    // focus goes, and the focus comes back.
    if (Confined) {
        SendSimple(TBackendEventKind::FocusLost);
        if (gtk_widget_has_focus(GTK_WIDGET(Bar)))
            SendSimple(TBackendEventKind::FocusGained);
    }
    Strip->ChangeScale(96 * S, 96 * Scale);
    Width = std::max(Width / Scale * S, 1);
    Height = std::max(Height / Scale * S, 1);
    Scale = S;
    TBackendEvent E;
    E.Kind = TBackendEventKind::Resized;
    E.Width = Width;
    E.Height = Height;
    Send(E);
    // The form's anchored strip followed the resize from the scaled bounds: it fills it.
    Strip->SetBounds(0, 0, Width, Height);
    for (int I = 0; I < Strip->Tabs()->Count(); ++I)
        ApplyIcon(I);
    gtk_widget_queue_resize(GTK_WIDGET(Bar));
}

void TBarPrivate::Snapshot(GtkSnapshot* Snap) {
    FollowScale();
    InPaint = true;
    if (Window)
        Window->Paint(Texture == nullptr);
    InPaint = false;
    if (!Texture)
        return;
    // The texture's device pixels fill the widget's logical area one to one.
    const graphene_rect_t Area =
        GRAPHENE_RECT_INIT(0, 0, float(gdk_texture_get_width(Texture)) / Scale,
                           float(gdk_texture_get_height(Texture)) / Scale);
    gtk_snapshot_append_texture(Snap, Texture, &Area);
    for (const TPatch& P : Patches) {
        const graphene_rect_t Part =
            GRAPHENE_RECT_INIT(float(P.Rect.Left) / Scale, float(P.Rect.Top) / Scale,
                               float(P.Rect.Width()) / Scale, float(P.Rect.Height()) / Scale);
        gtk_snapshot_append_texture(Snap, P.Texture, &Part);
    }
}

// ---------------------------------------------------------------------------------------------
// 3. GTK's events
// ---------------------------------------------------------------------------------------------

namespace {

TShiftState ShiftStateOf(GdkModifierType M) {
    TShiftState Shift;
    if (M & GDK_SHIFT_MASK)
        Shift.Include(ssShift);
    if (M & GDK_CONTROL_MASK)
        Shift.Include(ssCtrl);
    if (M & GDK_ALT_MASK)
        Shift.Include(ssAlt);
    return Shift;
}

TShiftState ShiftOf(GtkEventController* C) {
    return ShiftStateOf(gtk_event_controller_get_current_event_state(C));
}

// The framework's key for a GDK key value; 0 for none it knows.
uint16_t VirtualKey(guint Key) {
    if (Key >= GDK_KEY_a && Key <= GDK_KEY_z)
        return uint16_t('A' + (Key - GDK_KEY_a));
    if (Key >= GDK_KEY_A && Key <= GDK_KEY_Z)
        return uint16_t('A' + (Key - GDK_KEY_A));
    if (Key >= GDK_KEY_0 && Key <= GDK_KEY_9)
        return uint16_t('0' + (Key - GDK_KEY_0));
    if (Key >= GDK_KEY_F1 && Key <= GDK_KEY_F12)
        return uint16_t(VK_F1 + (Key - GDK_KEY_F1));
    switch (Key) {
    case GDK_KEY_BackSpace:
        return VK_BACK;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: // Shift+Tab, with the Shift modifier
    case GDK_KEY_KP_Tab:
        return VK_TAB;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        return VK_RETURN;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return VK_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return VK_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return VK_MENU;
    case GDK_KEY_Escape:
        return VK_ESCAPE;
    case GDK_KEY_space:
        return VK_SPACE;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        return VK_PRIOR;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        return VK_NEXT;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        return VK_END;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        return VK_HOME;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return VK_LEFT;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return VK_UP;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return VK_RIGHT;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return VK_DOWN;
    case GDK_KEY_Insert:
        return VK_INSERT;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return VK_DELETE;
    case GDK_KEY_Menu:
        return VK_APPS;
    default:
        return 0;
    }
}

// Whether GTK keeps a key for itself: Tab and Shift+Tab move the focus between widgets, and
// keys with Alt are mnemonics; Ctrl+Tab is the strip's while it offers its shortcuts.
bool KeyIsGtks(uint16_t Key, TShiftState Shift, const TNimbTabs* Strip) {
    if (Key == VK_TAB)
        return !(Shift.Contains(ssCtrl) && Strip->TabShortcuts());
    return Shift.Contains(ssAlt);
}

TPointerButton ButtonOf(guint Button) {
    return Button == GDK_BUTTON_SECONDARY ? TPointerButton::Right
           : Button == GDK_BUTTON_MIDDLE  ? TPointerButton::Middle
                                          : TPointerButton::Left;
}

int ButtonSlot(guint Button) {
    return Button == GDK_BUTTON_SECONDARY ? 1 : Button == GDK_BUTTON_MIDDLE ? 2 : 0;
}

TBarPrivate* Of(gpointer Data) {
    return PrivateOf(NIMB_TAB_BAR(Data));
}

void OnEnter(GtkEventControllerMotion* C, double X, double Y, gpointer Data) {
    TBarPrivate* D = Of(Data);
    TBarPrivate::TStep Step(*D);
    D->PointerIn = true;
    D->LastPointer = D->DevicePoint(X, Y);
    D->SendPointer(TBackendEventKind::PointerMove, D->Held(D->LastPointer),
                   ShiftOf(GTK_EVENT_CONTROLLER(C)));
}

void OnMotion(GtkEventControllerMotion* C, double X, double Y, gpointer Data) {
    TBarPrivate* D = Of(Data);
    TBarPrivate::TStep Step(*D);
    D->PointerIn = true;
    D->LastPointer = D->DevicePoint(X, Y);
    const GdkModifierType State =
        gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(C));
    // A button the strip saw go down that a move finds up was released where this widget
    // never heard of it: the strip hears the release first, so a drag does not outlive it.
    const GdkModifierType Masks[3] = {GDK_BUTTON1_MASK, GDK_BUTTON3_MASK, GDK_BUTTON2_MASK};
    const guint Buttons[3] = {GDK_BUTTON_PRIMARY, GDK_BUTTON_SECONDARY, GDK_BUTTON_MIDDLE};
    const bool FromEvent = gtk_event_controller_get_current_event(GTK_EVENT_CONTROLLER(C));
    for (int I = 0; I < 3 && FromEvent; ++I)
        if (D->ButtonDown[I] && !(State & Masks[I])) {
            D->ButtonDown[I] = false;
            D->SendPointer(TBackendEventKind::ButtonUp, D->Held(D->LastPointer),
                           ShiftStateOf(State), ButtonOf(Buttons[I]));
        }
    if (D->PullsTabOut(D->LastPointer))
        return D->DragTabOut();
    D->SendPointer(TBackendEventKind::PointerMove, D->Held(D->LastPointer), ShiftStateOf(State));
}

void OnLeave(GtkEventControllerMotion*, gpointer Data) {
    TBarPrivate* D = Of(Data);
    D->PointerIn = false;
    // A held pointer cannot leave; neither can one with a button down, which GTK keeps
    // sending here.
    if (D->Confined || D->ButtonDown[0] || D->ButtonDown[1] || D->ButtonDown[2])
        return;
    TBarPrivate::TStep Step(*D);
    D->SendSimple(TBackendEventKind::PointerLeft);
}

void OnPressed(GtkGestureClick* G, int Presses, double X, double Y, gpointer Data) {
    TBarPrivate* D = Of(Data);
    GtkWidget* W = GTK_WIDGET(Data);
    // A press GTK names no button for (one without an event behind it) is the primary's.
    const guint Button = std::max(gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(G)),
                                  guint(GDK_BUTTON_PRIMARY));
    if (Button != GDK_BUTTON_PRIMARY && Button != GDK_BUTTON_SECONDARY &&
        Button != GDK_BUTTON_MIDDLE)
        return;
    if (gtk_widget_get_focus_on_click(W) && !gtk_widget_has_focus(W))
        gtk_widget_grab_focus(W);
    TBarPrivate::TStep Step(*D);
    D->ButtonDown[ButtonSlot(Button)] = true;
    D->LastPointer = D->DevicePoint(X, Y);
    if (Button == GDK_BUTTON_PRIMARY) {
        D->PressedTab = D->Strip->TabAt(D->LastPointer);
        D->PressedAt = D->LastPointer;
        D->PressDevice = gtk_event_controller_get_current_event_device(GTK_EVENT_CONTROLLER(G));
    }
    // GTK counts presses on and on; the strip knows single and double clicks.
    D->SendPointer(TBackendEventKind::ButtonDown, D->Held(D->LastPointer),
                   ShiftOf(GTK_EVENT_CONTROLLER(G)), ButtonOf(Button), Presses % 2 == 0 ? 2 : 1);
}

void Released(TBarPrivate* D, guint Button, TPoint At, TShiftState Shift) {
    if (!D->ButtonDown[ButtonSlot(Button)])
        return;
    TBarPrivate::TStep Step(*D);
    D->ButtonDown[ButtonSlot(Button)] = false;
    if (ButtonSlot(Button) == 0)
        D->PressedTab = -1;
    D->LastPointer = At;
    D->SendPointer(TBackendEventKind::ButtonUp, D->Held(At), Shift, ButtonOf(Button));
}

// GtkGestureClick stops reporting a press whose pointer moved beyond its double-click distance,
// so the release reaches the strip by a drag gesture, which follows the press to its end.
void OnDragEnd(GtkGestureDrag* G, double OffsetX, double OffsetY, gpointer Data) {
    TBarPrivate* D = Of(Data);
    double X = 0, Y = 0;
    gtk_gesture_drag_get_start_point(G, &X, &Y);
    Released(D,
             std::max(gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(G)),
                      guint(GDK_BUTTON_PRIMARY)),
             D->DevicePoint(X + OffsetX, Y + OffsetY), ShiftOf(GTK_EVENT_CONTROLLER(G)));
}

void OnDragUpdate(GtkGestureDrag* G, double OffsetX, double OffsetY, gpointer Data) {
    // The motion controller hears moves over the widget only; a drag's moves outside it come
    // here.
    TBarPrivate* D = Of(Data);
    double X = 0, Y = 0;
    gtk_gesture_drag_get_start_point(G, &X, &Y);
    const TPoint At = D->DevicePoint(X + OffsetX, Y + OffsetY);
    if (At.X == D->LastPointer.X && At.Y == D->LastPointer.Y)
        return;
    TBarPrivate::TStep Step(*D);
    D->LastPointer = At;
    // A pressed tab pulled out of the strip by more than its drag-out distance leaves by GTK's
    // drag and drop, which carries it to another bar or into a window of its own.
    if (D->PullsTabOut(At))
        return D->DragTabOut();
    D->SendPointer(TBackendEventKind::PointerMove, D->Held(At), ShiftOf(GTK_EVENT_CONTROLLER(G)));
}

gboolean OnScroll(GtkEventControllerScroll* C, double DX, double DY, gpointer Data) {
    TBarPrivate* D = Of(Data);
    TBarPrivate::TStep Step(*D);
    TBackendEvent E;
    E.Kind = TBackendEventKind::Wheel;
    E.Screen = D->ScreenOf(D->LastPointer);
    // GTK's deltas are notches (or a touchpad's fractions of them), positive to the right and
    // down; the framework's vertical notches are positive up.
    E.WheelX = DX;
    E.WheelY = -DY;
    E.Shift = ShiftOf(GTK_EVENT_CONTROLLER(C));
    D->Send(E);
    return TRUE;
}

gboolean OnKeyPressed(GtkEventControllerKey* C, guint KeyVal, guint, GdkModifierType State,
                      gpointer Data) {
    TBarPrivate* D = Of(Data);
    const uint16_t Key = VirtualKey(KeyVal);
    const TShiftState Shift = ShiftStateOf(State);
    const gunichar Char = gdk_keyval_to_unicode(KeyVal);
    const bool Typed =
        Char && g_unichar_isprint(Char) && !(State & (GDK_CONTROL_MASK | GDK_ALT_MASK));
    if ((!Key && !Typed) || KeyIsGtks(Key, Shift, D->Strip))
        return FALSE;
    TBarPrivate::TStep Step(*D);
    TBackendEvent E;
    E.Kind = TBackendEventKind::KeyDown;
    E.Key = Key;
    E.Shift = Shift;
    (void)C;
    D->Send(E);
    if (Typed) {
        char Text[8] = {};
        g_unichar_to_utf8(Char, Text);
        TBackendEvent T;
        T.Kind = TBackendEventKind::TextInput;
        T.Text = Text;
        D->Send(T);
    }
    return TRUE;
}

void OnKeyReleased(GtkEventControllerKey*, guint KeyVal, guint, GdkModifierType State,
                   gpointer Data) {
    TBarPrivate* D = Of(Data);
    const uint16_t Key = VirtualKey(KeyVal);
    if (!Key || KeyIsGtks(Key, ShiftStateOf(State), D->Strip))
        return;
    TBarPrivate::TStep Step(*D);
    TBackendEvent E;
    E.Kind = TBackendEventKind::KeyUp;
    E.Key = Key;
    E.Shift = ShiftStateOf(State);
    D->Send(E);
}

void OnFocusIn(GtkEventControllerFocus*, gpointer Data) {
    TBarPrivate* D = Of(Data);
    TBarPrivate::TStep Step(*D);
    D->SendSimple(TBackendEventKind::FocusGained);
}

void OnFocusOut(GtkEventControllerFocus*, gpointer Data) {
    TBarPrivate* D = Of(Data);
    TBarPrivate::TStep Step(*D);
    // Ends any band drag, which lets the pointer go.
    D->SendSimple(TBackendEventKind::FocusLost);
}

gboolean OnQueryTooltip(GtkWidget*, int X, int Y, gboolean Keyboard, GtkTooltip* Tooltip,
                        gpointer Data) {
    TBarPrivate* D = Of(Data);
    if (Keyboard)
        return FALSE;
    // A tab's own tooltip shows always, a cut caption with the strip's ShowHint.
    const TPoint At = D->DevicePoint(X, Y);
    const int Index = D->Strip->TabAt(At);
    const bool Own = Index >= 0 && !D->Strip->Tabs()->GetItem(Index)->Hint().empty();
    if (!Own && !D->Strip->ShowHint())
        return FALSE;
    const std::string Text = D->Strip->HintAt(At);
    if (Text.empty())
        return FALSE;
    gtk_tooltip_set_text(Tooltip, Text.c_str());
    return TRUE;
}

} // namespace

// Gives the bar its controllers; NimbTabBar.cpp calls it once, as the bar is made.
void AttachControllers(NimbTabBar* Bar) {
    GtkWidget* W = GTK_WIDGET(Bar);
    GtkEventController* Motion = gtk_event_controller_motion_new();
    g_signal_connect(Motion, "enter", G_CALLBACK(OnEnter), Bar);
    g_signal_connect(Motion, "motion", G_CALLBACK(OnMotion), Bar);
    g_signal_connect(Motion, "leave", G_CALLBACK(OnLeave), Bar);
    gtk_widget_add_controller(W, Motion);

    GtkGesture* Click = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(Click), 0);
    g_signal_connect(Click, "pressed", G_CALLBACK(OnPressed), Bar);
    gtk_widget_add_controller(W, GTK_EVENT_CONTROLLER(Click));

    GtkGesture* Drag = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(Drag), 0);
    g_signal_connect(Drag, "drag-update", G_CALLBACK(OnDragUpdate), Bar);
    g_signal_connect(Drag, "drag-end", G_CALLBACK(OnDragEnd), Bar);
    gtk_widget_add_controller(W, GTK_EVENT_CONTROLLER(Drag));

    GtkEventController* Scroll =
        gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    g_signal_connect(Scroll, "scroll", G_CALLBACK(OnScroll), Bar);
    gtk_widget_add_controller(W, Scroll);

    GtkEventController* Keys = gtk_event_controller_key_new();
    g_signal_connect(Keys, "key-pressed", G_CALLBACK(OnKeyPressed), Bar);
    g_signal_connect(Keys, "key-released", G_CALLBACK(OnKeyReleased), Bar);
    gtk_widget_add_controller(W, Keys);

    GtkEventController* Focus = gtk_event_controller_focus_new();
    g_signal_connect(Focus, "enter", G_CALLBACK(OnFocusIn), Bar);
    g_signal_connect(Focus, "leave", G_CALLBACK(OnFocusOut), Bar);
    gtk_widget_add_controller(W, Focus);

    gtk_widget_set_has_tooltip(W, TRUE);
    g_signal_connect(W, "query-tooltip", G_CALLBACK(OnQueryTooltip), Bar);
}

} // namespace nimb
