// TNimbTabs: a skinnable tab strip. Its tabs are TTNimbItem items of a TTNimbItems
// collection; it draws them from five alpha-blended skin sheets, tracks the tab and buttons
// under the pointer, and in psScroll lets the user drag its bottom band as a scroll bar.
//
// The sources are split by concern:
//   Items.cpp      the tab item and its collection
//   Strip.cpp      construction, properties and their writers, skins, prototype, shadow text
//   Layout.cpp     ChangingTabWidth, TabsResize, SetFirstTab; the close button's rectangle
//                  and the end of the tab scan, shared by painting and the hit test
//   Paint.cpp      Paint, TabsPaint, PaintTab, AlphaBlendSlices
//   Pointer.cpp    the message map, the hit test, enter and leave
//   Actions.cpp    MouseDown, MouseUp, SetSelectedTab, AddTab, DeleteTab
//   Scroll.cpp     dragging the bottom band, PointToFirstTab
//   Keyboard.cpp   keys, window-wide shortcuts, the wheel, the focus rectangle
//   Properties.cpp the published properties, as the form reader sees them
//   Skin.cpp       skin folders (Skin.h), and scaling the strip with its skin
//   Reorder.cpp    middle-click close and dragging a tab to another place
#pragma once

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/Graphics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace nimb {

class TNimbTabs;
class TSkin;

// The look in which a tab or button is drawn. Value order and frame order differ: tsNormal is
// the top frame of a sheet, tsHot the middle one and tsSelected the bottom one.
enum ETabState : uint8_t { tsNormal = 0, tsSelected = 1, tsHot = 2 };

// psFit shares the width as psStretch does until the tabs would be narrower than MinTabWidth,
// and from there scrolls as psScroll does with tabs MinTabWidth wide.
enum EPaintStyle : uint8_t { psStretch = 0, psScroll = 1, psFit = 2 };

using TTabDeleteEvent = std::function<void(TObject* Sender, int index)>;
using TCanAddTabEvent = std::function<void(TObject* Sender, int TabsCount, bool& CanAdd)>;
using TItemChangeEvent = std::function<void(TCollectionItem* Item)>;
// A tab was dragged from FromIndex to ToIndex (both 0-based).
using TTabMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

// A rectangle in strip coordinates, right and bottom excluded. It is kept in 64 bits because
// properties may hold any 32-bit value and their sums must not wrap.
struct NIMB_API TStripRect {
    int64_t Left, Top, Right, Bottom;
    int64_t Width() const { return Right - Left; }
    int64_t Height() const { return Bottom - Top; }
};

// ---------------------------------------------------------------------------------------------
// Tab items
// ---------------------------------------------------------------------------------------------

class NIMB_API TTNimbItem : public TCollectionItem {
  public:
    // Appends the tab to Collection and captions it "NimbTab <position + 1>".
    explicit TTNimbItem(TCollection* Collection);
    ~TTNimbItem() override;
    const char* ClassName() const override { return "TTNimbItem"; }

    TPicture* Picture() const { return FPicture.get(); }
    // Copies Value's graphic into the tab's own picture (none empties it), then repaints.
    void SetPicture(const TPicture* Value);
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);

    // Copies the caption and picture of another tab.
    void Assign(const TPersistent* Source) override;
    void SetCollection(TCollection* Value) override;
    void SetIndex(int Value) override;

    // Written only by the strip's layout.
    int32_t FTabLeft = 0;  // left edge in strip coordinates; -1 when not laid out
    int32_t FTabWidth = 0; // width in pixels, also when not laid out

  private:
    // Tells the strip that this tab now stands where its last layout did not place it.
    void Moved();

    std::unique_ptr<TPicture> FPicture;
    std::string FCaption;
};

class NIMB_API TTNimbItems : public TCollection {
  public:
    explicit TTNimbItems(TNimbTabs* OwnerTabs);
    ~TTNimbItems() override;
    const char* ClassName() const override { return "TTNimbItems"; }

    TPersistent* GetOwner() const override;
    TNimbTabs* OwnerTabs() const { return FOwnerTabs; }
    // Appends a tab and repaints the strip, also inside BeginUpdate / EndUpdate.
    TTNimbItem* Add();
    TTNimbItem* GetItem(int Index) const {
        return static_cast<TTNimbItem*>(TCollection::GetItem(Index));
    }
    TTNimbItem* operator[](int Index) const { return GetItem(Index); }

    // Raises OnItemChange; nothing in the strip calls it.
    virtual void ItemChange(TCollectionItem* Item);
    TItemChangeEvent OnItemChange;

  protected:
    // Every change of the tabs repaints the strip.
    void Update(TCollectionItem* Item) override;

  private:
    TNimbTabs* FOwnerTabs; // not owned
};

// ---------------------------------------------------------------------------------------------
// The shadow-text binding, shared by every strip
// ---------------------------------------------------------------------------------------------

// The bound "DrawShadowText", or none.
extern NIMB_API TDrawShadowText DrawShadowTextProc;
// Looks "DrawShadowText" up in "comctl32.dll" anew; answers whether it is bound now.
NIMB_API bool LoadDrawShadowText();
// Calls the bound routine, or answers 0 and draws nothing when none is bound.
NIMB_API int CallDrawShadowText(HDC DC, const WCHAR* Text, int Length, RECT* Rect, DWORD Format,
                                COLORREF TextColor, COLORREF ShadowColor, int XOffset, int YOffset);

// Three slices of a skin frame: the left and right Margin columns unscaled, the middle
// stretched from SW - 2 Margin source columns to DW - 2 Margin destination columns.
NIMB_API void AlphaBlendSlices(HDC Dest, int32_t DX, int32_t DY, int32_t DW, HDC Src, int32_t SX,
                               int32_t SY, int32_t SW, int32_t H, int32_t Margin, uint8_t Alpha);

// Puts TNimbTabs on the designer's "Samples" page.
NIMB_API void Register();

// Makes TNimbTabs and its published properties known to the form reader.
NIMB_API void RegisterNimbTabsClasses();

// ---------------------------------------------------------------------------------------------
// The strip
// ---------------------------------------------------------------------------------------------

class NIMB_API TNimbTabs : public TCustomControl {
  public:
    explicit TNimbTabs(TComponent* AOwner);
    ~TNimbTabs() override;
    const char* ClassName() const override { return "TNimbTabs"; }

    void Dispatch(TMessage& Message) override;
    void Loaded() override;

    // Published properties, each with the writer that stores it, re-runs the layout where it
    // feeds it and asks for a repaint.
    bool ShowCloseButtons() const { return FShowCloseButtons; }
    void SetShowCloseButtons(bool Value);
    bool TextShadow() const { return FTextShadow; }
    void SetTextShadow(bool Value);
    bool ShowAddButton() const { return FShowAddButton; }
    void SetShowAddButton(bool Value);
    bool HideCloseButton() const { return FHideCloseButton; }
    void SetHideCloseButton(bool Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value);
    TTNimbItems* Tabs() const { return FTabs.get(); }
    void SetTabs(const TTNimbItems* Value);
    int SelectedTab() const { return FSelectedTab; }
    void SetSelectedTab(int Value);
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
    TBitmap* TabsBitmap() const { return FTabsBitmap.get(); }
    void SetTabsBitmap(const TBitmap* Value);
    TBitmap* ButtonsBitmap() const { return FButtonsBitmap.get(); }
    void SetButtonsBitmap(const TBitmap* Value);
    TBitmap* BottomBitmap() const { return FBottomBitmap.get(); }
    void SetBottomBitmap(const TBitmap* Value);
    TBitmap* ScrollBottomBitmap() const { return FScrollBottomBitmap.get(); }
    void SetScrollBottomBitmap(const TBitmap* Value);
    TBitmap* AddButtonBitmap() const { return FAddButtonBitmap.get(); }
    void SetAddButtonBitmap(const TBitmap* Value);
    EPaintStyle PaintStyle() const { return FPaintStyle; }
    void SetPaintStyle(EPaintStyle Value);
    TNimbTabs* Prototype() const { return FPrototype; }
    void SetPrototype(TNimbTabs* Value);
    // Whether the strip offers its window the browser shortcuts: Ctrl+Tab, Ctrl+Shift+Tab,
    // Ctrl+PgDn and Ctrl+PgUp select the next or previous tab with wrap-around, Ctrl+1 to
    // Ctrl+8 the n-th tab and Ctrl+9 the last, from wherever the focus is in the window.
    bool TabShortcuts() const { return FTabShortcuts; }
    void SetTabShortcuts(bool Value) { FTabShortcuts = Value; }
    // Whether a middle click on a tab closes it through DeleteTab; press and release must be
    // on the same tab, and a middle press then selects nothing. Off by default.
    bool CloseOnMiddleClick() const { return FCloseOnMiddleClick; }
    void SetCloseOnMiddleClick(bool Value);
    // psFit: the narrowest a tab is shared down to before the strip scrolls. Values below 1
    // count as 1, values above MaxTabWidth as MaxTabWidth.
    int MinTabWidth() const { return FMinTabWidth; }
    void SetMinTabWidth(int Value);
    // Whether a tab dragged sideways past DragThreshold pixels follows the pointer and drops
    // into a new place (OnTabMoved). Escape or a lost focus puts it back. Off by default.
    bool AllowReorder() const { return FAllowReorder; }
    void SetAllowReorder(bool Value);
    // Whether a tab is being dragged now.
    bool Dragging() const { return FDragTab >= 0; }
    // The tab (0-based) the context menu was last opened on: the one under the pointer, or the
    // selected one from the keyboard; -1 for none. While a PopupMenu is set, a right press
    // selects nothing (without one it selects as a left press does).
    int PopupTab() const { return FPopupTab; }
    // The hint over a tab: its full caption when the tab shows it cut short, none otherwise.
    std::string HintAt(TPoint At) const override;
    // The tab (0-based) under client point At, as a click there would find it (the overlap
    // belongs to the left-hand tab); -1 off the tabs, on the add button or the band.
    int TabAt(TPoint At) const;
    static constexpr int DragThreshold = 4;

    TNotifyEvent OnTabChange;
    TTabDeleteEvent OnDeleteTab;
    TCanAddTabEvent OnCanAddTab;
    TTabMovedEvent OnTabMoved;

    // Asks the host, appends a tab, selects it and lays the strip out again.
    void AddTab();
    // Removes the tab at 0-based position i. EListError, before anything changes, when i
    // names no tab.
    void DeleteTab(int i);
    // Scrolls so that tab Value comes first (psScroll); a negative value counts as 0.
    void SetFirstTab(int Value);

    // Recomputes every tab's place, the laid-out run and the scroll thumb.
    void ChangingTabWidth();
    // The layout after a change of size.
    void TabsResize();

    void Paint() override;
    void TabsPaint();
    void PaintTab(int index, ETabState state);

  protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // Notes PopupTab, then opens the menu; from the keyboard below the selected tab.
    void ContextPopup(TPoint At, bool FromKeyboard) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // With the focus: Left and Right select the neighbouring tab, Home and End the first and
    // the last, Delete closes the selected tab while close buttons show.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    bool FocusRectangle(TRect& Rect) const override;
    // psScroll: a notch of either wheel scrolls by one tab (down and right toward later tabs).
    void MouseWheel(TMessage& Message);
    void Shortcut(TMessage& Message);
    // Selects tab Value (1-based) for the keyboard, first scrolling it into view.
    void SelectFromKeyboard(int Value);
    // psScroll: scrolls by the fewest tabs that bring tab Index (0-based) into the run.
    void ScrollIntoView(int Index);

    virtual void NCHitTest(TMessage& Message);
    virtual void NCMouseMove(TMessage& Message);
    virtual void NCMouseDown(TMessage& Message);
    virtual void NCMouseUp(TMessage& Message);
    void MouseEnter();
    void MouseLeave();
    int PointToFirstTab(TPoint P) const;

    // The sheet of each kind that painting and the hit test use: the prototype's when one is
    // set, else the strip's own.
    TBitmap* TabsSheet() const { return (FPrototype ? FPrototype : this)->TabsBitmap(); }
    TBitmap* ButtonsSheet() const { return (FPrototype ? FPrototype : this)->ButtonsBitmap(); }
    TBitmap* BottomSheet() const { return (FPrototype ? FPrototype : this)->BottomBitmap(); }
    TBitmap* ScrollBottomSheet() const {
        return (FPrototype ? FPrototype : this)->ScrollBottomBitmap();
    }
    TBitmap* AddButtonSheet() const { return (FPrototype ? FPrototype : this)->AddButtonBitmap(); }
    // Left edge of the add button: after the last laid-out tab, or AddButtonX without one.
    int32_t AddButtonLeft() const;
    // Where a tab's close button stands: its right edge CloseButtonX pixels in from the tab's
    // right edge, as wide as the close-button sheet, FCloseButtonHeight rows from
    // CloseButtonY down. Painting draws it there, the hit test takes its inside (edges
    // excluded), and the caption ends two pixels before it.
    TStripRect CloseButtonRect(const TTNimbItem& Tab) const;
    // The columns a tab's caption is drawn in: after its icon, up to two pixels before its
    // close button (or where that would stand).
    void CaptionSpan(int index, int64_t& Left, int64_t& Right) const;
    // One past the last tab that painting and the hit test visit.
    int ScanEnd() const;
    // Clears the hover fields; answers whether any was set.
    bool ClearHover();
    // Ends a band drag and frees the pointer.
    void EndScrolling();
    // Whether the laid-out run scrolls: always in psScroll, in psFit once the tabs no longer
    // fit at MinTabWidth.
    bool Scrolls() const {
        return FPaintStyle == psScroll || (FPaintStyle == psFit && FFitScrolls);
    }
    // The laid-out tab whose columns hold client x X (the overlap belongs to the left-hand
    // tab, as in the hit test), or -1.
    int TabAtX(int64_t X) const;
    // Middle-click close and reordering (Reorder.cpp); each answers whether it took the event.
    bool MiddleDown(TMouseButton Button, int X);
    bool MiddleUp(TMouseButton Button, int X);
    bool ReorderDown(TMouseButton Button, int X);
    bool ReorderMove(int X);
    bool ReorderUp(TMouseButton Button);
    // Puts a dragged tab back where it was lifted from.
    void CancelReorder();
    // Steps the run while a dragged tab is held at either end of a scrolling strip.
    void DragScrollTimer(TObject* Sender);

    // Fields, in the order the strip declares them.
    bool FShowCloseButtons = false;
    bool FMouseOutside = false; // true from MouseLeave until the next MouseEnter
    bool FTextShadow = false;
    bool FShowAddButton = false;
    bool FScrolling = false;  // a band drag is under way
    int32_t FSelectedTab = 0; // 1-based; 0 for none
    int32_t FHotTab = -1;     // unselected tab under the pointer
    int32_t FMaxTabWidth = 120;
    int32_t FTabMargin = 0;
    int32_t FTextY = 0;
    int32_t FCloseButtonX = 0;
    int32_t FCloseButtonY = 0;
    int32_t FIconX = 0;
    int32_t FIconY = 0;
    int32_t FTabsOverlapping = 0;
    int32_t FTabHeight = 0;           // tab sheet height / 3
    int32_t FHotCloseButton = -1;     // tab whose close button is under the pointer
    int32_t FPressedCloseButton = -1; // tab whose close button is held down
    int32_t FCloseButtonHeight = 0;   // close-button sheet height / 3
    int32_t FBottomHeight = 0;        // band sheet height
    int32_t FAddButtonWidth = 0;      // add-button sheet width
    int32_t FAddButtonX = 0;
    int32_t FFirstTab = 0; // first laid-out tab: the scroll position
    int32_t FEndTab = 0;   // one past the last laid-out tab
    int32_t FThumbLeft = 0;
    int32_t FThumbWidth = 0; // 0: no thumb
    EPaintStyle FPaintStyle = psStretch;
    std::unique_ptr<TFont> FFont; // the captions' font, apart from the control's own
    std::unique_ptr<TBitmap> FTabsBitmap;
    std::unique_ptr<TBitmap> FButtonsBitmap;
    std::unique_ptr<TBitmap> FBottomBitmap;
    std::unique_ptr<TBitmap> FScrollBottomBitmap;
    std::unique_ptr<TBitmap> FAddButtonBitmap;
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
    bool FFitScrolls = false;            // psFit: the tabs overflow and the run scrolls
    int32_t FMinTabWidth = 40;           // psFit
    int32_t FMiddlePressedTab = -1;      // tab a middle press went down on
    int32_t FDragCandidate = -1;         // tab a left press went down on, not yet lifted
    int32_t FDragStartX = 0;             // client x of that press
    int32_t FDragTab = -1;               // position the lifted tab holds now; -1: no drag
    int32_t FDragFrom = -1;              // position it was lifted from
    int32_t FDragOffset = 0;             // pointer x minus the lifted tab's left edge at the press
    int32_t FDragX = 0;                  // pointer's client x during the drag
    int32_t FPopupTab = -1;              // tab the context menu was opened on
    std::unique_ptr<TTimer> FDragScroll; // scrolls while the tab is held at an end

  public:
    // Scaling. The strip draws for a pixel density (96 is 1x): ChangeScale multiplies its pixel
    // properties and caption font and takes the sheets for the new density from its skin, the
    // one LoadSkin gave it or the built-in one when its sheets are those; sheets of no known
    // skin are scaled frame by frame. Painting and hit testing stay in device pixels.
    void ChangeScale(int32_t M, int32_t D) override;
    int32_t SkinPixelsPerInch() const { return FSkinPixelsPerInch; }
    const std::shared_ptr<const TSkin>& Skin() const { return FSkin; }
    // Records the skin the strip's sheets came from (ApplySkin does).
    void SetSkin(std::shared_ptr<const TSkin> Value);

  private:
    int32_t FSkinPixelsPerInch = 96;
    std::shared_ptr<const TSkin> FSkin; // where the sheets came from; none when not known

  private:
    friend class TTNimbItem;
    void TabMoved() { FTabsMoved = true; }
    bool Reading() const { return ComponentState().Contains(csReading); }
    bool Creating() const { return ControlState().Contains(csCreating); }
    void InvalidateUnlessCreating();
    void InvalidateUnlessReading();
    void MeasureSheets(const TNimbTabs* From);
};

} // namespace nimb
