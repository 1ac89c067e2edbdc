// The insides of a NimbTabBar, shared by its sources: the view the hosted screen paints into
// (Hosting.cpp), the GObject type with its properties and signals (NimbTabBar.cpp) and the
// tabs' icons (Icons.cpp).
#pragma once

#include <nimbtabs/gtk/NimbTabBar.h>

#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/backend/Host.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace nimb {

// What the bar keeps of a tab beside the strip's item: the icon the program gave, drawn again
// when the surface's scale changes.
struct TGtkTab {
    GIcon* Icon = nullptr;             // owned reference, or none
    GdkPaintable* Paintable = nullptr; // owned reference, or none
    TGtkTab() = default;
    TGtkTab(const TGtkTab&) = delete;
    TGtkTab& operator=(const TGtkTab&) = delete;
    TGtkTab(TGtkTab&& From) noexcept;
    TGtkTab& operator=(TGtkTab&& From) noexcept;
    ~TGtkTab();
};

// A signal the bar owes the program, emitted once the step that caused it is over.
struct TPendingSignal {
    enum EKind { skAdded, skRemoved, skReordered, skClose } Kind;
    int A = 0, B = 0;
    const TTNimbItem* Tab = nullptr; // skClose: the tab asked for, found again by identity
};

class TBarPrivate : public THostView {
  public:
    explicit TBarPrivate(NimbTabBar* Owner);
    ~TBarPrivate() override;

    // THostView
    TPoint ViewOrigin() const override { return Origin; }
    void RequestPaint() override;
    void RequestPaintRect(const TRect& Rect) override;
    void Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) override;
    void PresentRects(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                      const TRect* Rects, size_t Count) override;
    bool ConfinePointer(const TRect* Rect) override;

    // Positions: GTK's logical pixels times the surface's scale.
    int Device(double Logical) const;
    TPoint DevicePoint(double X, double Y) const { return {Device(X), Device(Y)}; }
    // A device position held inside the confinement while there is one.
    TPoint Held(TPoint P) const;
    TPoint ScreenOf(TPoint Device) const { return {Origin.X + Device.X, Origin.Y + Device.Y}; }
    void Send(TBackendEvent& Event);
    void SendSimple(TBackendEventKind Kind);
    void SendPointer(TBackendEventKind Kind, TPoint Device, TShiftState Shift,
                     TPointerButton Button = TPointerButton::Left, int Clicks = 1);

    // Follows the widget's allocation and the surface's scale.
    void Allocate(int Width, int Height);
    void FollowScale();
    // Draws the form's pixels into Snapshot.
    void Snapshot(GtkSnapshot* Snapshot);

    // Icons (Icons.cpp): draws tab Index's icon or paintable for the current scale.
    void ApplyIcon(int Index);
    TGtkTab* Record(int Index);

    // Screen readers (Accessible.cpp): the tabs' placeholders follow the tabs, and stand where
    // they do.
    void SyncAccessible();
    void SyncAccessibleSoon();
    void PlaceAccessible();

    // Drags (Drags.cpp): whether a move to device point At pulls the pressed tab out of a
    // detachable strip, and the drag that takes it out.
    bool PullsTabOut(TPoint At) const;
    void DragTabOut();

    // The strip's context menu (ContextMenu.cpp): Menu's items as a popover menu at point At
    // of the hosted screen, and its closing.
    void ShowContextMenu(TPopupMenu& Menu, TPoint At);
    void DropContextMenu();

    // Closes the tab list, if open, and lets go of its popover.
    void DropTabList();
    // Opens the tab list as a popover menu at device point At of the strip.
    void ShowTabList(TPoint At);

    // One step of the bar's own (an API call, one of GTK's events): the signals it causes come
    // once it is over, when no step of the strip is under way.
    struct TStep {
        explicit TStep(TBarPrivate& Of) : D(Of) { ++D.Depth; }
        ~TStep() { D.EndStep(); }
        TStep(const TStep&) = delete;
        TStep& operator=(const TStep&) = delete;
        TBarPrivate& D;
    };
    void EndStep();
    // Emits what is owed: the queued signals in order, then the current page's and the page
    // count's changes. Later outside every step when the strip spoke on its own (a timer, the
    // tab list, a screen reader).
    void Flush();
    void FlushSoon();

    NimbTabBar* Bar;
    std::unique_ptr<TForm> Form; // the hidden form holding the strip
    TNimbTabs* Strip = nullptr;
    THostWindow* Window = nullptr;
    TPoint Origin;                 // this view's place on the hosted screen
    GdkTexture* Texture = nullptr; // the form's pixels as last presented whole, owned
    // The parts presented since, each a texture of its own over Texture: GTK finds the rest of
    // the snapshot unchanged and puts only these on the screen again.
    struct TPatch {
        GdkTexture* Texture; // owned
        TRect Rect;          // device pixels
    };
    std::vector<TPatch> Patches;
    void DropPatches();
    bool InPaint = false;
    bool Confined = false;
    TRect Confinement;                // device pixels from the widget's origin, while Confined
    int Scale = 1;                    // the surface's scale the strip is drawn for
    int Width = 1, Height = 1;        // the allocation, device pixels
    TPoint LastPointer{-1, -1};       // device pixels, for the wheel
    bool PointerIn = false;           // the pointer is over the widget, by GTK's enter and leave
    bool ButtonDown[3] = {};          // pressed here and not yet released, as the strip heard it
    int PressedTab = -1;              // the tab a left press went down on, until the release
    TPoint PressedAt;                 // where, device pixels
    GdkDevice* PressDevice = nullptr; // the pointer that pressed (the display's, not owned)

    std::unordered_map<const TTNimbItem*, TGtkTab> Tabs;
    std::deque<TPendingSignal> Pending;
    int Depth = 0;
    guint FlushSource = 0;
    bool Flushing = false;
    bool ApiAdding = false;                  // the bar adds through the strip: no asking
    int AddingAt = -1;                       // a tab the user asked for, until the strip selects it
    const TTNimbItem* ReportedTab = nullptr; // the current tab as last reported
    int ReportedIndex = -1;
    int ReportedCount = 0;
    bool CloseGoes = false; // the last close-page left the tab to the bar, which removed it

    GtkWidget* TabList = nullptr;          // the open tab list's popover, if any
    GtkWidget* ContextMenu = nullptr;      // the open context menu's popover, if any
    std::unique_ptr<TComponent> MenuItems; // the open context menu's items, as they live
    GtkWidget* Card = nullptr;             // the card's popover while it shows (Cards.cpp)
    // Opens the card of tab Index below it, or closes the one that shows.
    void ShowCard(int Index);
    void DropCard();
    std::vector<GtkWidget*> TabWidgets; // each tab's placeholder for screen readers
    // What each placeholder last told GTK, so an unchanged tab costs nothing.
    struct TToldTab {
        std::string Caption, Hint;
        bool Selected = false, Close = false;
        TRect Place;     // device pixels, where the placeholder stands
        int SetSize = 0; // the tab count last told with the tab's place in it
    };
    std::vector<TToldTab> Told;
    guint SyncSource = 0; // the idle that brings the placeholders up to date
    GSimpleActionGroup* Actions = nullptr;
};

TBarPrivate* PrivateOf(NimbTabBar* Bar);
// Asks the program for tab Index's card picture, Width x Height logical pixels ("query-tab-card");
// a new reference, or none.
GdkPaintable* QueryTabCard(NimbTabBar* Bar, int Index, int Width, int Height);

// Moves tab Index of Source's to position At of Target's, with its record, as a drop does.
void MoveTabBetween(NimbTabBar* Source, int Index, NimbTabBar* Target, int At);
// Asks the program for a bar in a new window for tab Index ("create-window") and moves the tab
// there.
void TearOff(NimbTabBar* Source, int Index);
// Makes Bar a place tabs of other bars can be dropped on.
void AttachDropTarget(NimbTabBar* Bar);
// Shows Menu as the popover of the bar whose strip opens it (the hosted screen's way of
// showing menus); false for a menu of no bar's.
bool ShowContextMenuOfBar(TPopupMenu& Menu, TPoint At);

} // namespace nimb
