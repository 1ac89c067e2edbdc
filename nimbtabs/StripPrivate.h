// The strip's own state and steps, which programs never see: TNimbTabsPrivate, everything a strip
// keeps while it works (its published properties' values, layout, hover, drags, sheets and
// measures) and every step it takes, behind the published TNimbTabs; and the helpers shared by
// every strip: the shadow-text binding, the sliced blend that draws a tab frame, the rows of a
// three-frame sheet, and the designer's palette entry. The strip's sources and the tests include
// it; it is not installed.
#pragma once

#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/Skin.h>

#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Gdi.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace nimb {

// The strip's measures in pixels of its density, which scaling multiplies: the published
// properties' values, under their field names.
struct TStripMeasures {
    int32_t FMaxTabWidth = 120;
    int32_t FMinTabWidth = 40; // psFit
    int32_t FTabMargin = 0;
    int32_t FTextY = 0;
    int32_t FCloseButtonX = 0;
    int32_t FCloseButtonY = 0;
    int32_t FIconX = 0;
    int32_t FIconY = 0;
    int32_t FAddButtonX = 0;
    int32_t FTabsOverlapping = 0;
    int32_t FDragOutDistance = 24;
    int32_t FPinnedTabWidth = 36;
    int32_t FGroupBandHeight = 3;
    int32_t FCloseButtonMinWidth = 0; // 0: every width shows close buttons

    // The same measures at M/D of this density.
    TStripMeasures Scaled(int32_t M, int32_t D) const;
};

// A strip's working state and its steps. TNimbTabs answers every call from here; the strip's
// helpers (its tab images, slides, accessible parts and dragged tabs) hold it rather than the
// published class. The names are the strip's own: the published properties' values keep their
// field names, the steps their method names.
class TNimbTabsPrivate : public TStripMeasures {
  public:
    explicit TNimbTabsPrivate(TNimbTabs& Strip);
    ~TNimbTabsPrivate();
    TNimbTabsPrivate(const TNimbTabsPrivate&) = delete;
    TNimbTabsPrivate& operator=(const TNimbTabsPrivate&) = delete;

    // The state of a published strip.
    static TNimbTabsPrivate& Of(TNimbTabs& Strip) { return *Strip.FState; }
    static const TNimbTabsPrivate& Of(const TNimbTabs& Strip) { return *Strip.FState; }
    static TNimbTabsPrivate* Of(TNimbTabs* Strip) { return Strip ? Strip->FState.get() : nullptr; }
    static const TNimbTabsPrivate* Of(const TNimbTabs* Strip) {
        return Strip ? Strip->FState.get() : nullptr;
    }

    // The published strip this state belongs to.
    TNimbTabs& Q;

    // What the strip's steps ask of the control they draw in, answered by the published strip.
    int32_t Width() const { return Q.Width(); }
    int32_t Height() const { return Q.Height(); }
    TColor Color() const { return Q.Color(); }
    bool Visible() const { return Q.Visible(); }
    TCanvas& Canvas() { return Q.Canvas(); }
    TComponentState ComponentState() const { return Q.ComponentState(); }
    TControlState ControlState() const { return Q.ControlState(); }
    TPoint ScreenToClient(TPoint P) const { return Q.ScreenToClient(P); }
    TPoint ClientToScreen(TPoint P) const { return Q.ClientToScreen(P); }
    TPopupMenu* PopupMenu() const { return Q.PopupMenu(); }
    intptr_t Perform(UINT Msg, intptr_t WParam, intptr_t LParam) {
        return Q.Perform(Msg, WParam, LParam);
    }
    bool CanFocus() const { return Q.CanFocus(); }
    bool Enabled() const { return Q.Enabled(); }
    HWND Handle() const { return Q.Handle(); }
    TComponent* Owner() const { return Q.Owner(); }
    TPoint ClientOrigin() const { return Q.ClientOrigin(); }
    TAccessible* AccessibleIfMade() const { return Q.AccessibleIfMade(); }
    int32_t ScaleValue(int32_t V) const { return Q.ScaleValue(V); }

    // The published writers' rule, stated once: what a new value takes beyond being stored.
    enum TWriteRule : unsigned {
        wrPlain = 0,         // stored, and the strip repainted unless it is being made
        wrCompare = 1,       // a value equal to the one held changes nothing
        wrLayout = 2,        // the value feeds the layout: the tabs are laid out again first
        wrUnlessReading = 4, // the repaint waits while a form is read, not only while made
        wrAccessible = 8,    // screen readers hear of the change
    };
    template <typename T> void Write(T& Field, const T& Value, unsigned Rules) {
        if ((Rules & wrCompare) && Field == Value)
            return;
        Field = Value;
        if (Rules & wrLayout)
            ChangingTabWidth();
        if (Rules & wrUnlessReading)
            InvalidateUnlessReading();
        else
            InvalidateUnlessCreating();
        if (Rules & wrAccessible)
            AccSync();
    }

    // The strip whose sheets this one draws with: the prototype's state, or its own.
    const TNimbTabsPrivate& SheetSource() const { return FPrototype ? Of(*FPrototype) : *this; }

    // The published members, which TNimbTabs answers from here (NimbTabs.h says what each
    // does), then the strip's own steps and fields by concern.
    void Dispatch(TMessage& Message);
    void Loaded();
    bool ShowCloseButtons() const { return FShowCloseButtons; }
    void SetShowCloseButtons(bool Value);
    bool TextShadow() const { return FTextShadow; }
    void SetTextShadow(bool Value);
    bool ShowAddButton() const { return FShowAddButton; }
    void SetShowAddButton(bool Value);
    bool HideCloseButton() const { return FHideCloseButton; }
    void SetHideCloseButton(bool Value);
    bool CaptionKeepsCloseRoom() const { return FCaptionKeepsCloseRoom; }
    void SetCaptionKeepsCloseRoom(bool Value);
    bool KeepContentMargins() const { return FKeepContentMargins; }
    void SetKeepContentMargins(bool Value);
    bool CentreModifiedDot() const { return FCentreModifiedDot; }
    void SetCentreModifiedDot(bool Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value);
    TTNimbItems* Tabs() const { return FTabs.get(); }
    void SetTabs(const TTNimbItems* Value);
    int SelectedTab() const { return FSelectedTab; }
    void SetSelectedTab(int Value);
    int SelectedIndex() const { return FSelectedTab - 1; }
    void SetSelectedIndex(int Index);
    int MaxTabWidth() const { return FMaxTabWidth; }
    void SetMaxTabWidth(int Value);
    int TabMargin() const { return FTabMargin; }
    void SetTabMargin(int Value);
    int TextY() const { return FTextY; }
    void SetTextY(int Value);
    int CloseButtonX() const { return FCloseButtonX; }
    void SetCloseButtonX(int Value);
    int CloseButtonY() const { return FCloseButtonY; }
    void SetCloseButtonY(int Value);
    int IconX() const { return FIconX; }
    void SetIconX(int Value);
    int IconY() const { return FIconY; }
    void SetIconY(int Value);
    int AddButtonX() const { return FAddButtonX; }
    void SetAddButtonX(int Value);
    int TabsOverlapping() const { return FTabsOverlapping; }
    void SetTabsOverlapping(int Value);
    TColor TextShadowColor() const { return FTextShadowColor; }
    void SetTextShadowColor(TColor Value);
    TBitmap* TabsBitmap() const { return FSheets[skTabs].get(); }
    void SetTabsBitmap(const TBitmap* Value);
    TBitmap* ButtonsBitmap() const { return FSheets[skButtons].get(); }
    void SetButtonsBitmap(const TBitmap* Value);
    TBitmap* BottomBitmap() const { return FSheets[skBottom].get(); }
    void SetBottomBitmap(const TBitmap* Value);
    TBitmap* ScrollBottomBitmap() const { return FSheets[skScrollBottom].get(); }
    void SetScrollBottomBitmap(const TBitmap* Value);
    TBitmap* AddButtonBitmap() const { return FSheets[skAddButton].get(); }
    void SetAddButtonBitmap(const TBitmap* Value);
    EPaintStyle PaintStyle() const { return FPaintStyle; }
    void SetPaintStyle(EPaintStyle Value);
    ECaptionElide CaptionElide() const { return FCaptionElide; }
    void SetCaptionElide(ECaptionElide Value) {
        Write(FCaptionElide, Value, wrCompare | wrUnlessReading);
    }
    TNimbTabs* Prototype() const { return FPrototype; }
    void SetPrototype(TNimbTabs* Value);
    bool TabShortcuts() const { return FTabShortcuts; }
    void SetTabShortcuts(bool Value) { FTabShortcuts = Value; }
    bool CloseOnMiddleClick() const { return FCloseOnMiddleClick; }
    void SetCloseOnMiddleClick(bool Value);
    int MinTabWidth() const { return FMinTabWidth; }
    void SetMinTabWidth(int Value);
    bool FitFillsRoom() const { return FFitFillsRoom; }
    void SetFitFillsRoom(bool Value);
    bool AllowReorder() const { return FAllowReorder; }
    void SetAllowReorder(bool Value);
    bool Dragging() const { return FDragTab >= 0 || FOutTab; }
    bool DraggingBand() const { return FScrolling; }
    bool PointerOnButton() const {
        return FHotCloseButton >= 0 || FPressedCloseButton >= 0 || FAddButtonState != tsNormal ||
               FTabListState != tsNormal;
    }
    bool OnlyLeftPressSelects() const { return FOnlyLeftPressSelects; }
    void SetOnlyLeftPressSelects(bool Value) { FOnlyLeftPressSelects = Value; }
    int PopupTab() const { return FPopupTab; }
    std::string HintAt(TPoint At) const;
    int TabAt(TPoint At) const;
    TRect TabRect(int Index) const;
    int FirstTab() const { return FFirstTab; }
    static constexpr int DragThreshold = TNimbTabs::DragThreshold;
    const std::string& AccessibleName() const { return FAccessibleName; }
    void SetAccessibleName(const std::string& Value);
    bool ShowTabList() const { return FShowTabList; }
    void SetShowTabList(bool Value);
    TBitmap* TabListBitmap() const { return FTabListBitmap.get(); }
    void SetTabListBitmap(const TBitmap* Value);
    void OpenTabList();
    TPopupMenu* TabListMenu() const { return FTabListMenu.get(); }
    void ShowTab(int Index);
    TTabListPopupEvent& OnTabListPopup = Q.OnTabListPopup;
    bool AddOnDoubleClick() const { return FAddOnDoubleClick; }
    void SetAddOnDoubleClick(bool Value) { FAddOnDoubleClick = Value; }
    bool AddButtonEnabled() const { return FAddButtonEnabled; }
    void SetAddButtonEnabled(bool Value);
    static constexpr uint8_t DisabledAddButtonAlpha = TNimbTabs::DisabledAddButtonAlpha;
    TTabDblClickEvent& OnTabDblClick = Q.OnTabDblClick;
    TNotifyEvent& OnTabChange = Q.OnTabChange;
    TTabDeleteEvent& OnDeleteTab = Q.OnDeleteTab;
    TCanAddTabEvent& OnCanAddTab = Q.OnCanAddTab;
    TTabMovedEvent& OnTabMoved = Q.OnTabMoved;
    void AddTab();
    void DeleteTab(int i);
    void SetFirstTab(int Value);
    void ChangingTabWidth();
    // The strip's own steps and state, for its sources and its tests: not part of the reference.
    // The layout after a change of size.
    void TabsResize();
    void Paint();
    void TabsPaint();
    // Draws tab index (0-based) in the given look, with its parts as drawn now, through its kept
    // image where it has one.
    struct TTabParts;
    void PaintTab(int index, ETabState state, const TTabParts& Parts);
    // Draws tab index (0-based) in the given look on C, directly: the frame (its skin slices),
    // then what stands on it (close button, icon, caption).
    void DrawTabFrame(TCanvas& C, int index, ETabState state);
    void DrawTabFrame(TCanvas& C, ETabState state, const TTabParts& Parts);
    void DrawTabContent(TCanvas& C, int index, const TTabParts& Parts);
    // Draws Text in the captions' font in Color (with their shadow when TextShadow is on),
    // centred in R and cut with an ellipsis.
    void DrawCaptionText(TCanvas& C, const std::string& Text, TColor Color, RECT R);
    // The colour a tab's caption is drawn in: its own, or the captions' font's.
    TColor CaptionColor(const TTNimbItem& Tab) const;
    // The part of Box, the rectangle tab index (0-based) draws in, that nothing the strip draws
    // before the tab reaches; empty when that part is not one rectangle.
    TRect OwnPart(int index, const TRect& Box) const;
    // Whether tab index (0-based) shows its close button now: close buttons are on, and either
    // every tab shows one or the tab is the selected or the hot one. Painting and the hit test
    // both ask here.
    bool CloseButtonShown(int index) const;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMove(TShiftState Shift, int X, int Y);
    // Notes PopupTab, then opens the menu; from the keyboard below the selected tab.
    void ContextPopup(TPoint At, bool FromKeyboard);
    void Notification(TComponent* AComponent, TOperation Operation);
    // With the focus: Left and Right select the neighbouring tab, Home and End the first and
    // the last, Delete closes the selected tab while close buttons show.
    void KeyDown(WORD& Key, TShiftState Shift);
    bool FocusRectangle(TRect& Rect) const;
    // psScroll: a notch of either wheel scrolls by one tab (down and right toward later tabs).
    void MouseWheel(TMessage& Message);
    void Shortcut(TMessage& Message);
    // Selects tab Value (1-based) for the keyboard, first scrolling it into view.
    void SelectFromKeyboard(int Value);
    // psScroll: scrolls by the fewest tabs that bring tab Index (0-based) into the run.
    void ScrollIntoView(int Index);

    void NCHitTest(TMessage& Message);
    void NCMouseMove(TMessage& Message);
    void NCMouseDown(TMessage& Message);
    void NCMouseUp(TMessage& Message);
    void MouseEnter();
    void MouseLeave();
    int PointToFirstTab(TPoint P) const;

    // The sheet of each kind that painting and the hit test use: the prototype's when one is
    // set, else the strip's own.
    TBitmap* Sheet(TSkinSheetKind Kind) const { return SheetSource().FSheets[Kind].get(); }
    TBitmap* TabsSheet() const { return Sheet(skTabs); }
    TBitmap* ButtonsSheet() const { return Sheet(skButtons); }
    TBitmap* BottomSheet() const { return Sheet(skBottom); }
    TBitmap* ScrollBottomSheet() const { return Sheet(skScrollBottom); }
    TBitmap* AddButtonSheet() const { return Sheet(skAddButton); }
    TBitmap* TabListSheet() const { return SheetSource().TabListBitmap(); }
    // Left edge of the add button: after the last laid-out tab, or AddButtonX without one.
    int32_t AddButtonLeft() const;
    // Where tab index's (0-based) close button stands as laid out, shown or not: its right
    // edge CloseButtonX pixels in from the tab's right edge, as wide as the close-button sheet,
    // FCloseButtonHeight rows from CloseButtonY down.
    TStripRect CloseButtonRect(int index) const;
    // The columns tab index's (0-based) caption is drawn in as laid out: after its icon, up to
    // two pixels before its close button (or where that would stand).
    void CaptionSpan(int index, int64_t& Left, int64_t& Right) const;
    // Where a tab stands: its left edge and its width.
    struct TTabPlace {
        int32_t Left = 0, Width = 0;
        bool operator==(const TTabPlace&) const = default;
    };
    // Where the layout put tab index (0-based), and where painting draws it: the same place,
    // except while it slides there (Animate). Hit tests, TabRect and everything but painting
    // read the layout.
    TTabPlace LaidOutPlace(int index) const {
        const TTNimbItem* Tab = FTabs->GetItem(index);
        return {Tab->FTabLeft, Tab->FTabWidth};
    }
    TTabPlace DrawnPlace(int index) const {
        TTabPlace P;
        return FAnimation && SlidingPlace(index, P) ? P : LaidOutPlace(index);
    }
    // Where tab index (0-based) is drawn on its way (Animation.cpp); false when it stands.
    bool SlidingPlace(int index, TTabPlace& Place) const;
    // Tab index's (0-based) parts standing at Place, with its close button shown or not
    // (TabGeometry.h); as drawn now and as laid out, with the button as the hover shows it.
    TTabParts PartsOf(int index, const TTabPlace& Place, bool CloseShown) const;
    // The same for a tab standing in a row at Place, which PartsOf turns down a column.
    TTabParts RowParts(int index, const TTabPlace& Place, bool CloseShown) const;
    TTabParts DrawnParts(int index) const;
    TTabParts LaidOutParts(int index) const;
    // Whether a psFit tab Width wide is squeezed to its minimum width, where icon and caption
    // are placed apart.
    bool SqueezedAt(int32_t Width) const;
    // Where the add button is drawn: AddButtonLeft, or on the way there.
    int32_t AddButtonDrawnLeft() const;
    // One past the last tab that painting and the hit test visit.
    int ScanEnd() const;
    // Clears the hover fields; answers whether any was set.
    bool ClearHover();
    // What painting reads of the pointer's place: the hot tab, the hot and the pressed close
    // button, the add button's look.
    struct THoverLook {
        int32_t HotTab, HotCloseButton, PressedCloseButton;
        ETabState AddButtonState, TabListState;
        bool operator!=(const THoverLook& O) const {
            return HotTab != O.HotTab || HotCloseButton != O.HotCloseButton ||
                   PressedCloseButton != O.PressedCloseButton ||
                   AddButtonState != O.AddButtonState || TabListState != O.TabListState;
        }
    };
    THoverLook HoverLook() const {
        return {FHotTab, FHotCloseButton, FPressedCloseButton, FAddButtonState, FTabListState};
    }
    // Invalidates, in one request, what changed on the screen since the hover fields were
    // Before: the tabs whose look changed and the add button, never the whole strip.
    void InvalidateHover(const THoverLook& Before);
    // Asks for a repaint of Rect after a change that the tab images are keyed by (the hover, a
    // tab's states, the spinner's frame), so the images stay.
    void InvalidateKeepingImages(const TRect& Rect);
    // The columns tab Index (0-based) draws in (its parts' PaintLeft to PaintRight) over the
    // strip's height, cut to the strip; empty for an Index that names no laid-out tab.
    TRect TabPaintRect(int Index) const;
    // TabPaintRect's columns for a hover's repaint, kept while the layout stands; none for an
    // Index below 0 (TabGeometry.h).
    struct THoverColumns;
    THoverColumns HoverColumns(int Index) const;
    // The hit test's geometry: made when first asked after GeometryChanged, which every layout
    // and repaint request but a hover's calls.
    struct THitGeometry;
    const THitGeometry& HitGeometry() const;
    // The hit geometry as it stands, made first if a change dropped it (TabGeometry.h).
    inline const THitGeometry& Hits() const;
    void GeometryChanged();
    // Where the add button is drawn, cut to the strip; empty without one.
    TRect AddButtonPaintRect() const;
    // The tab-list button (TabList.cpp): the room the layout leaves it, its left edge, where
    // it is drawn (empty without one), the hover it gives a client point (answers whether the
    // look changed), its drawing, the window-wide key that opens the list, and the closing of
    // an open list when the tabs change under it.
    int32_t TabListRoom() const { return FShowTabList && !Side() ? FTabListWidth : 0; }
    void CloseTabList();
    int32_t TabListLeft() const;
    // In a column the button's first row: the add button's, after the last tab.
    int32_t SideTabListTop() const;
    // Whether the add button and the tab-list button stand one above the other in a column.
    bool SideButtonsStacked() const;
    TRect TabListPaintRect() const;
    bool TabListHitTest(TPoint P);
    void PaintTabList();
    bool TabListShortcut(TMessage& Message);
    // The second press of a double click at client point (X, Y), off every button: raises
    // OnTabDblClick over a tab, and adds a tab over the empty strip with AddOnDoubleClick.
    void DoubleClick(int X, int Y);
    // Ends a band drag and frees the pointer.
    void EndScrolling();
    // A client move during a band drag, which the capture brings from wherever the pointer
    // is: follows it, or ends the drag when the button is up. Answers whether a drag took it.
    bool ScrollMove(TShiftState Shift, int X, int Y);
    // Whether the laid-out run scrolls: always in psScroll, in psFit once the tabs no longer
    // fit at MinTabWidth.
    bool Scrolls() const {
        return Side() || FPaintStyle == psScroll ||
               ((FPaintStyle == psFit || FPaintStyle == psRows) && FFitScrolls);
    }
    // The laid-out tab whose columns hold client x X (the overlap belongs to the left-hand
    // tab, as in the hit test), or -1; and its entry in the hit test's geometry, or none.
    int TabAtX(int64_t X) const;
    struct THitTab;
    const THitTab* HitTabAtX(int64_t X) const;
    // The middle column of a tab as laid out.
    static int64_t TabMiddle(const TTNimbItem* Tab);
    // Middle-click close and reordering (Reorder.cpp); each answers whether it took the event.
    bool MiddleDown(TMouseButton Button, int X);
    bool MiddleUp(TMouseButton Button, int X);
    bool ReorderDown(TMouseButton Button, int X);
    bool ReorderMove(int X);
    bool ReorderUp(TMouseButton Button);
    // Puts a dragged tab back where it was lifted from.
    void CancelReorder();
    // Tab Index (0-based) is being deleted while a press or a drag may hold a position: a drag
    // of that tab ends, and the positions after it move down with the tabs.
    void ForgetDeletedTab(int Index);
    // Steps the run while a dragged tab is held at either end of a scrolling strip.
    void DragScrollTimer(TObject* Sender);
    // The strip as screen readers see it: its tabs, their close buttons and the add button
    // (Accessibility.cpp).
    std::unique_ptr<TAccessible> CreateAccessible();
    // Tells screen readers what changed among the tabs, the buttons and the selection since
    // they last heard; Changed names a tab whose caption or picture changed. Costs a pointer
    // test while nobody listens.
    void AccSync(const TTNimbItem* Changed = nullptr) {
        // Every selection is told here: one that shows a tab needing attention clears it.
        if (FCallsRaised)
            SelectionShown();
        if (AccessibleListener && AccessibleIfMade())
            AccSyncNow(Changed);
    }
    void AccSyncNow(const TTNimbItem* Changed);
    // Tells screen readers that Tab's State (asBusy) is On now, or no longer; only a tab a
    // client has seen is told of.
    void AccTabState(const TTNimbItem* Tab, TAccState State, bool On) {
        if (AccessibleListener && AccessibleIfMade())
            AccTabStateNow(Tab, State, On);
    }
    void AccTabStateNow(const TTNimbItem* Tab, TAccState State, bool On);

    // Fields, in the order the strip declares them.
    bool FShowCloseButtons = false;
    bool FMouseOutside = false; // true from MouseLeave until the next MouseEnter
    bool FTextShadow = false;
    bool FShowAddButton = false;
    bool FScrolling = false;          // a band drag is under way
    int32_t FSelectedTab = 0;         // 1-based; 0 for none
    int32_t FHotTab = -1;             // unselected tab under the pointer
    int32_t FTabHeight = 0;           // tab sheet height / 3
    int32_t FHotCloseButton = -1;     // tab whose close button is under the pointer
    int32_t FPressedCloseButton = -1; // tab whose close button is held down
    int32_t FCloseButtonHeight = 0;   // close-button sheet height / 3
    int32_t FBottomHeight = 0;        // band sheet height
    int32_t FAddButtonWidth = 0;      // add-button sheet width
    int32_t FFirstTab = 0;            // first laid-out tab: the scroll position
    int32_t FEndTab = 0;              // one past the last laid-out tab
    int32_t FThumbLeft = 0;
    int32_t FThumbWidth = 0; // 0: no thumb
    EPaintStyle FPaintStyle = psStretch;
    std::unique_ptr<TFont> FFont; // the captions' font, apart from the control's own
    // The skin's sheets, by kind: tabs, close buttons, band, scroll thumb, add button.
    std::array<std::unique_ptr<TBitmap>, SkinSheetCount> FSheets;
    std::unique_ptr<TTNimbItems> FTabs;
    TColor FTextShadowColor = clWhite;
    ETabState FAddButtonState = tsNormal;
    TNimbTabs* FPrototype = nullptr; // not owned; dropped when it is destroyed
    bool FHideCloseButton = true;
    bool FTabShortcuts = true;
    int32_t FWheelRest = 0; // wheel units short of a notch, positive toward later tabs
    // A tab joined or moved since the last layout, so a tab past FEndTab may still hold the
    // place it was made with.
    bool FTabsMoved = false;
    bool FCloseOnMiddleClick = false;
    bool FAllowReorder = false;
    bool FFitScrolls = false;       // psFit, psRows: the tabs overflow and the run scrolls
    bool FFitFillsRoom = false;     // psFit: the tabs in view share the room left over
    int32_t FMiddlePressedTab = -1; // tab a middle press went down on
    int32_t FDragCandidate = -1;    // tab a left press went down on, not yet lifted
    int32_t FDragStartX = 0;        // client x of that press
    int32_t FDragTab = -1;          // position the lifted tab holds now; -1: no drag
    int32_t FDragFrom = -1;         // position it was lifted from
    int32_t FDragOffset = 0;        // pointer x minus the lifted tab's left edge at the press
    int32_t FDragX = 0;             // pointer's client x during the drag
    int32_t FPopupTab = -1;         // tab the context menu was opened on
    // The tab whose close button the held press went down on: only compared, never read, as
    // the program may free it meanwhile.
    const TTNimbItem* FPressedCloseTab = nullptr;
    std::unique_ptr<TTimer> FDragScroll; // scrolls while the tab is held at an end
    // The tab list.
    bool FShowTabList = false;
    ETabState FTabListState = tsNormal;
    int32_t FTabListWidth = 0; // tab-list sheet width
    std::unique_ptr<TBitmap> FTabListBitmap = std::make_unique<TBitmap>();
    std::unique_ptr<TPopupMenu> FTabListMenu; // made on the first opening
    bool FAddOnDoubleClick = false;
    bool FOnlyLeftPressSelects = false;
    ECaptionElide FCaptionElide = ceEnd;
    bool FAddButtonEnabled = true;
    bool FCaptionKeepsCloseRoom = false;
    bool FKeepContentMargins = false;
    bool FCentreModifiedDot = false;
    // Each tab's finished look per state, kept while nothing changes but what their key holds.
    std::unique_ptr<TTabImages> FTabImages;
    bool FKeepImages = false;   // the repaint request being made is InvalidateKeepingImages'
    bool FKeepGeometry = false; // the repaint request being made is a hover's
    mutable std::unique_ptr<THitGeometry> FHitGeometry;

    void ChangeScale(int32_t M, int32_t D);
    int32_t SkinPixelsPerInch() const { return FSkinPixelsPerInch; }
    int32_t CurrentPixelsPerInch() const { return FSkinPixelsPerInch; }
    const std::shared_ptr<const TSkin>& Skin() const { return FSkin; }
    void SetSkin(std::shared_ptr<const TSkin> Value);
    int PinnedTabWidth() const { return FPinnedTabWidth; }
    void SetPinnedTabWidth(int Value);
    int GroupBandHeight() const { return FGroupBandHeight; }
    void SetGroupBandHeight(int Value);
    TBitmap* ModifiedBitmap() const { return FModifiedBitmap.get(); }
    void SetModifiedBitmap(const TBitmap* Value);
    TBitmap* BusyBitmap() const { return FBusyBitmap.get(); }
    void SetBusyBitmap(const TBitmap* Value);
    static constexpr unsigned BusyInterval = TNimbTabs::BusyInterval;
    int BusyFrame() const { return FBusyFrame; }
    bool BusyTimerRunning() const;
    bool Animate() const { return FAnimate; }
    void SetAnimate(bool Value);
    static constexpr unsigned AnimationDuration = TNimbTabs::AnimationDuration;
    static constexpr unsigned AnimationInterval = TNimbTabs::AnimationInterval;
    bool Animating() const;
    TBitmap* ModifiedSheet() const { return SheetSource().ModifiedBitmap(); }
    TBitmap* BusySheet() const { return SheetSource().BusyBitmap(); }
    // How many frames the spinner's sheet holds (0 when it is empty).
    int BusyFrameCount() const;
    // The first character of Caption that is not a space (its UTF-8 bytes), or empty.
    static std::string CaptionInitial(const std::string& Caption);
    // How many tabs are pinned; they are the first ones.
    int PinnedCount() const;
    // Position To clamped to the positions tab Index (0-based) may take: among the pinned tabs
    // for a pinned one, after them for the others.
    int ClampToGroup(int Index, int To) const;
    // Whether a middle click or Delete may close tab Index (0-based): not a pinned one.
    bool ClosesByGesture(int Index) const;
    // Disabled and hidden tabs (TabAvailability.cpp). Whether the user may select tab Index
    // (0-based): it is in range, enabled and shown.
    bool Selectable(int Index) const;
    // The first tab the user may select at or after From, else the last one before it; -1.
    int SelectableFrom(int From) const;
    // The nearest tab the user may select past From, stepping by Step (1 or -1); -1 for none.
    int SelectableStep(int From, int Step) const;
    // How many tabs are hidden.
    int HiddenCount() const;
    // The selection (1-based) to take once tab Index (0-based), the selected one, is deleted,
    // given the one the strip would take, Selection: the first shown tab from there on, else the
    // last one before it; Selection where there is none.
    int ShownAfterDelete(int Index, int Selection) const;
    // Tab Index's (0-based) row in the tab list, which leaves the hidden tabs out.
    int TabListRow(int Index) const;
    // The first shown tab at or after From, else the last shown one before it; -1.
    int ShownFrom(int From) const;
    // Selects SelectableFrom(From), when there is one, scrolled into view.
    void SelectFrom(int From);
    // The width the layout gives tab Index (0-based) when it is pinned, given the others' Width.
    int32_t PinnedWidthFor(int32_t Width) const;
    // Repaints tab Index (0-based) alone, and Before with it.
    void InvalidateTab(int Index, const TRect& Before);
    // Starts the spinner's timer while a busy tab is laid out on a showing strip, else stops it.
    void UpdateBusyTimer();
    void BusyTimer(TObject* Sender);
    // Draws a tab's colour band and dot on C.
    void DrawTabStates(TCanvas& C, const TTabParts& Parts);

    int32_t FBusyFrame = 0;
    std::unique_ptr<TBitmap> FModifiedBitmap = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> FBusyBitmap = std::make_unique<TBitmap>();
    std::unique_ptr<TTimer> FBusyTimer; // made on the first busy tab
    bool FAnimate = false;
    std::unique_ptr<TTabAnimation> FAnimation;

    int32_t FSkinPixelsPerInch = 96;
    std::shared_ptr<const TSkin> FSkin; // where the sheets came from; none when not known

    std::string FAccessibleName;
    void TabMoved() {
        FTabsMoved = true;
        GeometryChanged();
    }
    bool Reading() const { return ComponentState().Contains(csReading); }
    bool Creating() const { return ControlState().Contains(csCreating); }
    void InvalidateUnlessCreating();
    void InvalidateUnlessReading();
    void MeasureSheets(const TNimbTabsPrivate& From);
    // Takes the measures the layout and the hit test read from one sheet.
    void MeasureSheet(TSkinSheetKind Kind, const TBitmap& Sheet);
    // The sheet writers' rule: the strip's own copy takes Value and is measured, also while a
    // prototype is set, and the sheet is no longer the recorded skin's (ApplySkin records its
    // skin after writing).
    void SetSheet(TSkinSheetKind Kind, const TBitmap* Value);

    void Invalidate() { Q.Invalidate(); }
    void InvalidateRect(const TRect& Rect) { Q.InvalidateRect(Rect); }
    bool KeepSelectedTab() const { return FKeepSelectedTab; }
    void SetKeepSelectedTab(bool Value) { FKeepSelectedTab = Value; }
    bool KeepSelectedInView() const { return FKeepSelectedInView; }
    void SetKeepSelectedInView(bool Value);
    int CloseButtonMinWidth() const { return FCloseButtonMinWidth; }
    void SetCloseButtonMinWidth(int Value);
    bool CenterCloseButton() const { return FCenterCloseButton; }
    void SetCenterCloseButton(bool Value);
    bool CloseTab(int Index);
    TCanCloseTabEvent& OnCanCloseTab = Q.OnCanCloseTab;
    // DeleteTab with KeepSelectedTab: the selection follows its tab, and OnTabChange comes
    // after the removal.
    void DeleteKeepingSelection(int i);
    // Brings the selected tab into the run at the end of a layout, with KeepSelectedInView; a
    // layout that a scroll asked for is left alone.
    void KeepSelectionShown();
    // The close button's top row: CloseButtonY, or centred with CenterCloseButton.
    int64_t CloseButtonTop() const;
    // Notes the rows of the close-button sheet's normal frame that show anything.
    void MeasureCloseInk(const TBitmap& Buttons);
    bool FKeepSelectedTab = false;
    bool FKeepSelectedInView = false;
    bool FCenterCloseButton = false;
    bool FScrollAsked = false;  // the layout running now is a scroll's (SetFirstTab)
    int32_t FCloseInkTop = 0;   // first row of the close sheet's normal frame with ink
    int32_t FCloseInkRows = 0;  // rows from there to its last row with ink
    int32_t FCloseGlyphTop = 0; // the same for the glyph on it
    int32_t FCloseGlyphRows = 0;

    // -----------------------------------------------------------------------------------------
    // Tabs that leave their strip (DragOut.cpp)
    // -----------------------------------------------------------------------------------------
    void MoveTabTo(TNimbTabs* Target, int Index, int TargetIndex);
    bool AllowDragOut() const { return FAllowDragOut; }
    void SetAllowDragOut(bool Value);
    int DragOutDistance() const { return FDragOutDistance; }
    void SetDragOutDistance(int Value);
    bool DraggingOut() const { return FOutTab != nullptr; }
    int DropIndex() const { return FDropIndex; }
    TPopupWindow* DragImage() const;
    int InsertionAt(int X) const;
    // Where a tab dropped at client point P would land: in rows, on the row P points at.
    int InsertionAtPoint(TPoint P) const { return InsertionAt(int32_t(LineX(P.X, P.Y, true))); }
    void SetDropIndex(int Index);
    TTabDroppedEvent& OnTabDropped = Q.OnTabDropped;
    TTabTearOffEvent& OnTabTearOff = Q.OnTabTearOff;
    // The drag out's steps: a move while a tab is lifted or pressed (answers whether the drag
    // out took it), the release, and putting the tab back.
    bool DragOutMove(int X, int Y);
    bool DragOutUp(TMouseButton Button, int X, int Y);
    void CancelDragOut();
    // The strip is going: a drag out of it ends, and one over it forgets it.
    void ForgetDragOut();
    // Lifts the tab out: takes it out of the collection and shows its image.
    void StartDragOut();
    // The strip that would take a tab dropped at screen point P, or none.
    static TNimbTabsPrivate* DropTargetAt(TPoint P);
    // The marker's rectangle for a landing position, in client coordinates.
    TRect DropMarkerRect(int Index) const;
    // Draws the insertion marker (at the end of the strip's paint).
    void PaintDropMarker();
    // Puts the tab being dragged out back at the place it left, with the selection it had.
    TTNimbItem* RestoreOutTab();

    bool FAllowDragOut = false;
    int32_t FDragStartY = 0;  // client y of the press that may lift a tab (x down a column)
    int32_t FOutSelected = 0; // SelectedTab before the tab left, 1-based
    int32_t FDropIndex = -1;  // where a tab dragged over the strip would land
    TNimbTabsPrivate* FDropTarget = nullptr; // the strip showing the marker now; not owned
    std::unique_ptr<TTNimbItem> FOutTab;     // the tab being dragged out, out of the collection
    std::unique_ptr<TPopupWindow> FOutImage; // its image, following the pointer
    TPoint FOutGrab;                         // the pointer's place in the image

    // -----------------------------------------------------------------------------------------
    // The edge the strip stands along: top, bottom (Position.cpp), or a side (SideLayout.cpp)
    // -----------------------------------------------------------------------------------------
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    TTabPosition FTabPosition = tpTop;

    // -----------------------------------------------------------------------------------------
    // Tabs down the side (SideLayout.cpp)
    // -----------------------------------------------------------------------------------------
    // Whether the tabs stand in a column. There a tab's laid-out place (FTabLeft, FTabWidth) runs
    // down the column: its first row and how many rows it takes. Whatever walks the run (the hit
    // test's array, reordering, the slides, the insertion point) reads it along that axis.
    bool Side() const { return FTabPosition == tpLeft || FTabPosition == tpRight; }
    // A column's tabs stand across these columns: the strip's width less the band, which runs
    // down the inner edge (the right one for tpLeft, the left one for tpRight).
    int32_t SideLeft() const { return FTabPosition == tpRight ? BandAcross() : 0; }
    int32_t SideWidth() const { return std::max(Width() - BandAcross(), 0); }
    int32_t SideBandLeft() const { return FTabPosition == tpRight ? 0 : SideWidth(); }
    int32_t BandAcross() const { return std::clamp(FBottomHeight, 0, std::max(Width(), 0)); }
    // The add button's first column in a column: in line with the icons.
    int32_t SideAddLeft() const { return SideLeft() + FIconX; }
    // The rows between the last tab and the add button: AddButtonX, where a row's button may
    // overlap its last tab, at least 0.
    int32_t SideAddGap() const { return std::max(FAddButtonX, 0); }
    // Lays a column out: ChangingTabWidth's part for tpLeft and tpRight.
    void SideLayout();
    // How many pinned tabs a row of a column's grid holds, and where tab Index stands across the
    // column: its grid cell for a pinned tab, the column's width less the band for the others.
    int SideGridColumns() const;
    TTabPlace SideAcross(int Index) const;
    // Draws a column's band and its thumb down the inner edge, and one of its tabs.
    void PaintSideBand();
    void PaintSideTab(int index, ETabState state, const TTabParts& Parts);
    // The tab under client point P in a column, or -1; and its hit-test entry, or none.
    const THitTab* SideHitTab(TPoint P) const;
    // A pinned tab's cell in a column's grid, counted from the first: Index less the hidden
    // pinned tabs before it.
    int SideCell(int Index) const;
    // The hover for a client point over a column (NCHitTest's part for tpLeft and tpRight).
    void SideHitTest(TPoint P, TMessage& Message);

    TBitmap* SideTabsBitmap() const { return FSideTabsBitmap.get(); }
    void SetSideTabsBitmap(const TBitmap* Value);
    // The sheet a column's tab faces are drawn from: the side-tab sheet (the prototype's when one
    // is set) when it has frames as high as the tab sheet's, else the tab sheet.
    TBitmap* SideTabsSheet() const;

    // Collapsing, widening over the page, and resizing by the inner edge (SideColumn.cpp).
    void SetCollapsed(bool Value);
    void SetExpandOnHover(bool Value);
    void SetMinColumnWidth(int Value);
    void SetMaxColumnWidth(int Value);
    TColumnResizeEvent& OnColumnResize = Q.OnColumnResize;
    // Whether the column shows icons only now: collapsed, and not widened under the pointer.
    bool Compact() const { return Side() && FCollapsed && !FExpandedOver; }
    // The width a collapsed column takes: a pinned tab's and the band's.
    int32_t CollapsedWidth() const { return std::max(FPinnedTabWidth, 1) + BandAcross(); }
    // Gives the column Width columns, its outer edge (the one away from the page) staying.
    void SetColumnWidth(int32_t Width);
    // Whether client point P is on the grip of the inner edge.
    bool OnColumnGrip(TPoint P) const;
    // The grip's press, a move while it is held (answers whether a resize took it), its end.
    void StartColumnResize(TPoint Screen);
    bool ColumnResizeMove(TShiftState Shift, int X, int Y);
    void EndColumnResize();
    // The pointer came onto the strip, or left it: a collapsed column widens after a rest, and
    // narrows again.
    void ColumnEnter();
    void ColumnLeave();
    void ExpandTimer(TObject* Sender);
    bool FCollapsed = false;
    bool FExpandOnHover = false;
    bool FExpandedOver = false;  // widened over the page under the pointer
    int32_t FExpandedWidth = 0;  // the width a collapsed column had, and widens to
    int32_t FMinColumnWidth = 0; // the grip's range; no grip while FMaxColumnWidth is 0
    int32_t FMaxColumnWidth = 0;
    bool FResizing = false;    // a drag of the inner edge is under way
    int32_t FResizeStartX = 0; // the press's screen x
    int32_t FResizeStartW = 0; // the width at the press
    std::unique_ptr<TTimer> FExpandTimer;

    std::unique_ptr<TBitmap> FSideTabsBitmap = std::make_unique<TBitmap>();
    // The band's sheets turned on their side for a column, made by its layout.
    std::unique_ptr<TBitmap> FSideBand, FSideThumb;

    // -----------------------------------------------------------------------------------------
    // Cards on hover (TabCards.cpp)
    // -----------------------------------------------------------------------------------------
    bool ShowTabCards() const { return FShowTabCards; }
    void SetShowTabCards(bool Value);
    int TabCardDelay() const { return FTabCardDelay; }
    void SetTabCardDelay(int Value);
    TPoint TabCardImageSize() const;
    int TabCardTab() const;
    TPopupWindow* TabCard() const;
    TTabCardImageEvent& OnTabCardImage = Q.OnTabCardImage;
    TTabCardPopupEvent& OnTabCardPopup = Q.OnTabCardPopup;
    // Every message the strip gets passes here first while cards are on: the pointer's moves
    // open and follow them, presses, the wheel, keys and leaving close them.
    void TabCardMessage(const TMessage& Message);
    // After a layout: a card whose tab went or left the run closes.
    void TabCardsLaidOut();
    bool FShowTabCards = false;
    int32_t FTabCardDelay = 500;
    std::unique_ptr<class TTabCards> FTabCards; // made when cards are first turned on

    // -----------------------------------------------------------------------------------------
    // The edge the strip stands along (Position.cpp)
    // -----------------------------------------------------------------------------------------
    // Whether the strip is drawn mirrored top to bottom: it stands along the bottom edge.
    bool Mirrored() const { return FTabPosition == tpBottom; }
    // Client row Y as the strip standing upright, along the top, has it; its own inverse.
    int32_t UprightY(int32_t Y) const {
        return Mirrored()
                   ? int32_t(std::clamp<int64_t>(int64_t(Height()) - 1 - Y, INT32_MIN, INT32_MAX))
                   : Y;
    }
    // Rows of the upright strip as the client's: the same, or mirrored.
    TStripRect ClientRows(const TStripRect& R) const;
    TRect ClientRows(const TRect& R) const;
    // The sheet of a kind mirrored top to bottom, frame by frame; made again whenever the
    // sheet it came from changed.
    TBitmap& MirroredSheet(TSkinSheetKind Kind) const;
    struct TMirroredSheet {
        TBitmap Source; // what the copy was made from
        TBitmap Image;
        bool Made = false;
    };
    TBitmap* BottomTabsBitmap() const { return FBottomTabsBitmap.get(); }
    void SetBottomTabsBitmap(const TBitmap* Value);
    // The sheet a bottom strip draws its tabs from: the skin's own bottom sheet where it has
    // one of the tab sheet's size, else the tab sheet mirrored.
    TBitmap& BottomTabsSheet() const;
    mutable std::array<TMirroredSheet, SkinSheetCount> FMirroredSheets;
    std::unique_ptr<TBitmap> FBottomTabsBitmap = std::make_unique<TBitmap>();

    // -----------------------------------------------------------------------------------------
    // Tabs in rows (RowsLayout.cpp)
    // -----------------------------------------------------------------------------------------
    // psRows lays the rows in view out along one line, each row RowStride() columns after the
    // one before, so that the places, the hit test's ordered run, reordering and the insertion
    // point work on rows as on one run; a tab's parts and every rectangle the client sees are
    // turned back into the row's columns and rows here.
    int MaxRows() const { return FMaxRows; }
    void SetMaxRows(int Value);
    bool PinnedRow() const { return FPinnedRow; }
    void SetPinnedRow(bool Value);
    int RowCount() const { return InRows() ? FRowCount : 1; }
    int FirstRow() const { return InRows() ? FFirstRow : 0; }
    void SetFirstRow(int Value);
    // Rows are a row's: a column lays its tabs out down it whatever the style.
    bool InRows() const { return FPaintStyle == psRows && !Side(); }
    // The rows in view.
    int32_t RowsShown() const;
    // The columns of the line between the starts of two rows in view.
    int64_t RowStride() const { return 2 * int64_t(std::max(Width(), 1)); }
    // The row in view, counted from 0, that line column L falls in; 0 outside psRows.
    int64_t RowOfLine(int64_t L) const;
    // Line columns Left to Right over rows Top to Bottom of the upright strip's row, as the
    // client's rectangle: in the columns and rows of the row they fall in, mirrored along the
    // bottom edge.
    TStripRect LineToClient(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) const;
    // The line column of client point (X, Y): X itself along a single row, Y down a column;
    // in psRows -1 off the rows in view, or, with Clamp, on the nearest row in view.
    // Asked before every pointer message: the single row answers here, the rest in rows.
    int64_t LineX(int32_t X, int32_t Y, bool Clamp = false) const {
        return Side() ? Y : InRows() ? RowsLineX(X, Y, Clamp) : X;
    }
    int64_t RowsLineX(int32_t X, int32_t Y, bool Clamp) const;
    // Client row Y within its row of the upright strip.
    int32_t RowY(int32_t Y) const { return InRows() && FTabHeight > 0 ? RowsRowY(Y) : UprightY(Y); }
    int32_t RowsRowY(int32_t Y) const;
    // The rows' layout, the strip's height that follows it and the band's mapping to rows.
    void LayOutRows();
    void FitHeightToRows();
    // Gives back the height taken for the rows when the strip leaves psRows.
    void LeaveRows();
    void SetRowsHeight(int32_t H);
    int PointToFirstRow(TPoint P) const;
    // A band drag's step: the first tab, or in rows the first row, the band maps P to.
    void ScrollToPoint(TPoint P);
    // Scrolls the rows by the fewest that bring tab Index (0-based) into view.
    void ScrollRowIntoView(int Index);
    // The tab in the row Step rows from tab Index's (0-based) whose columns hold its middle, or
    // the nearest in that row; -1 where there is no such row, or outside psRows.
    int RowNeighbour(int Index, int Step) const;
    // Keeps a lifted tab's place Left (Width wide) inside one row in view.
    int64_t ClampToRow(int64_t Left, int32_t Width) const;

    int32_t FMaxRows = 0;            // 0: every row shown
    bool FPinnedRow = false;         // the pinned tabs keep a row of their own
    int32_t FRowCount = 1;           // rows the tabs and the add button take
    int32_t FFirstRow = 0;           // the first row in view
    int64_t FRowsAddLeft = 0;        // the add button's line column
    int32_t FRowsAdded = 0;          // rows the strip's height took after the first
    bool FFittingRows = false;       // the strip is taking its rows' height
    std::vector<int32_t> FRowStarts; // the first tab of each row
    // Tabs that call for the user, and moves from the keyboard (TabCalls.cpp)
    // -----------------------------------------------------------------------------------------
    bool KeyboardReorder() const { return FKeyboardReorder; }
    void SetKeyboardReorder(bool Value) { FKeyboardReorder = Value; }
    bool AttentionShortcut() const { return FAttentionShortcut; }
    void SetAttentionShortcut(bool Value) { FAttentionShortcut = Value; }
    bool SelectNextAttention();
    TBitmap* AttentionBitmap() const { return FAttentionBitmap.get(); }
    void SetAttentionBitmap(const TBitmap* Value);
    TBitmap* AttentionSheet() const { return SheetSource().AttentionBitmap(); }
    int AttentionLevel() const;
    bool AttentionTimerRunning() const;
    bool IndicatorsClickable() const { return FIndicatorsClickable; }
    void SetIndicatorsClickable(bool Value);
    TIndicatorClickEvent& OnIndicatorClick = Q.OnIndicatorClick;
    EProgressStyle ProgressStyle() const { return FProgressStyle; }
    void SetProgressStyle(EProgressStyle Value) {
        Write(FProgressStyle, Value, wrCompare | wrUnlessReading);
    }
    // Ctrl+Shift+PgUp / PgDn: moves the selected tab one place (Step -1 or 1); answers
    // whether the keys were taken.
    bool MoveFromKeyboard(WORD Key, TShiftState Shift);
    // The window-wide keys of this block; answers whether one was taken.
    bool CallShortcut(WORD Key, TShiftState Shift);
    // A selection clears the selected tab's call for attention.
    void SelectionShown();
    // A tab started to need attention: the pulse starts again.
    void AttentionRaised();
    // Starts the pulse's timer while a tab that needs attention can be seen and motion is
    // allowed, else stops it.
    void UpdateAttentionTimer();
    void AttentionTimer(TObject* Sender);
    // The hover over indicators: answers whether the hot indicator changed, repainting it.
    bool IndicatorHitTest(const THitTab* Hit, TPoint P);
    void ClearIndicatorHover();
    // A left press and its release on a clickable indicator; each answers whether it took it.
    bool IndicatorDown(TMouseButton Button);
    bool IndicatorUp(TMouseButton Button);
    // The indicators for a strip scaled by M / D to PixelsPerInch: an icon takes its entry for
    // the density, a bitmap is scaled.
    void ScaleIndicators(int32_t M, int32_t D, int32_t PixelsPerInch);
    // Repaints the indicator of tab Index alone, or its ring or bar.
    void InvalidateIndicator(int Index);
    void InvalidateProgress(int Index);
    // Whether a tab draws anything of this block, which the tab images do not hold.
    static bool Calls(const TTNimbItem& Tab);
    // Whether a tab's spinner turns: it is busy, or its progress is of unknown length.
    static bool Spinning(const TTNimbItem& Tab);
    // The parts of this block for a tab whose other parts T holds (Geometry.cpp): the
    // indicator after the icon, moving the caption after it; the ring in the icon's place or
    // the bar; the attention look.
    void CallParts(const TTNimbItem& Tab, TTabParts& T) const;
    // Draws tab Index's attention look, indicator and progress on C.
    void DrawTabCalls(TCanvas& C, int Index, const TTabParts& Parts);
    // Blends Colour at Alpha over R.
    void Wash(TCanvas& C, const TStripRect& R, TColor Colour, uint8_t Alpha) const;
    // The ring for Percent (0 to 100) in Colour, Size pixels square; the last one is kept.
    const TBitmap& RingFor(int Percent, int32_t Size, TColor Colour) const;
    // Tells screen readers where Tab stands now, after a move from the keyboard.
    void AccTabMoved(const TTNimbItem* Tab) {
        if (AccessibleListener && AccessibleIfMade())
            AccTabMovedNow(Tab);
    }
    void AccTabMovedNow(const TTNimbItem* Tab);

    // Tells screen readers that Tab's progress changed (its value), where a client has seen it.
    void AccProgress(const TTNimbItem* Tab) {
        if (AccessibleListener && AccessibleIfMade())
            AccProgressNow(Tab);
    }
    void AccProgressNow(const TTNimbItem* Tab);

    bool FCallsRaised = false; // a tab of the strip has needed attention since it was made
    bool FKeyboardReorder = false;
    bool FAttentionShortcut = false;
    bool FIndicatorsClickable = false;
    EProgressStyle FProgressStyle = pgRing;
    int32_t FHotIndicator = -1;     // tab whose indicator is under the pointer
    int32_t FPressedIndicator = -1; // tab whose indicator is held down
    int32_t FAttentionStep = 0;     // the pulse's step, 0 .. AttentionSteps - 1
    uint64_t FAttentionStart = 0;   // the clock when a tab last started to need attention
    std::unique_ptr<TBitmap> FAttentionBitmap = std::make_unique<TBitmap>();
    std::unique_ptr<TTimer> FAttentionTimer; // made on the first pulse
    // What painting keeps between paints, never what it draws from.
    mutable std::unique_ptr<TBitmap> FRing; // the last ring drawn
    mutable int32_t FRingPercent = -1, FRingSize = 0;
    mutable TColor FRingColour = clNone;
    mutable std::unique_ptr<TBitmap> FWash;  // one pixel, of the colour last washed with
    mutable std::vector<float> FRingSamples; // each ring sample's angle in turns; -1 off it
    mutable int32_t FRingSamplesSize = 0;
};

// The bound "DrawShadowText", or none.
extern TDrawShadowText DrawShadowTextProc;
// Looks "DrawShadowText" up in "comctl32.dll" anew; answers whether it is bound now.
bool LoadDrawShadowText();
// Calls the bound routine, or answers 0 and draws nothing when none is bound.
int CallDrawShadowText(HDC DC, const WCHAR* Text, int Length, RECT* Rect, DWORD Format,
                       COLORREF TextColor, COLORREF ShadowColor, int XOffset, int YOffset);

// Three slices of a skin frame: the left and right Margin columns unscaled, the middle
// stretched from SW - 2 Margin source columns to DW - 2 Margin destination columns.
void AlphaBlendSlices(HDC Dest, int32_t DX, int32_t DY, int32_t DW, HDC Src, int32_t SX, int32_t SY,
                      int32_t SW, int32_t H, int32_t Margin, uint8_t Alpha);

// A three-frame sheet holds its normal, hot and selected frames from the top, each a third of
// its height.
inline int32_t SheetFrameHeight(const TBitmap& Sheet) {
    return Sheet.Height() / 3;
}

// The first row of a three-frame sheet's frame for a state: the frame order (normal, hot,
// selected from the top) differs from the value order.
inline int32_t FrameTop(ETabState State, int32_t FrameHeight) {
    switch (State) {
    case tsSelected:
        return 2 * FrameHeight;
    case tsHot:
        return FrameHeight;
    default:
        return 0;
    }
}

// The frame of the close-button sheet a tab's button shows: the hot look wins over the pressed
// one, which takes the sheet's third frame.
inline ETabState CloseButtonLook(int Index, int HotButton, int PressedButton) {
    return Index == HotButton ? tsHot : Index == PressedButton ? tsSelected : tsNormal;
}

// Whether two bitmaps are the same size with the same pixels.
bool SamePixels(const TBitmap& A, const TBitmap& B);

// Gives a tab's icon the size drawn for a density (Skin.cpp), as scaling its strip does.
void ScaleTabIcon(TTNimbItem* Tab, int32_t PixelsPerInch);

// Puts TNimbTabs on the designer's "Samples" page.
void Register();

// The tab images and the tests reach a tab's layout fields through this.
struct TTabItemProbe {
    static int32_t& Left(TTNimbItem* Tab) { return Tab->FTabLeft; }
    static int32_t& Width(TTNimbItem* Tab) { return Tab->FTabWidth; }
    static int32_t Left(const TTNimbItem* Tab) { return Tab->FTabLeft; }
    static int32_t Width(const TTNimbItem* Tab) { return Tab->FTabWidth; }
    // Whether the tab has made the block of its rarely used fields.
    static bool HasExtras(const TTNimbItem* Tab) { return Tab->FExtras != nullptr; }
};

} // namespace nimb
