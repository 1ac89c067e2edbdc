// TNimbTabs: a skinnable tab strip. Its tabs are TTNimbItem items of a TTNimbItems
// collection; it draws them from five alpha-blended skin sheets, tracks the tab and buttons
// under the pointer, and in psScroll lets the user drag its bottom band as a scroll bar.
//
// Tab numbers: SelectedTab, SetSelectedTab and OnDeleteTab count from 1 (0: none), as the strip
// always has; everything else counts from 0 (SelectedIndex is the 0-based selection, -1 for
// none). Each member's comment names its base.
//
// The strip's working state and its steps live behind TNimbTabs, in the strip's own sources
// (StripPrivate.h), which are split by concern:
//   Published.cpp    every published member, answered from the strip's state
//   Items.cpp        the tab item and its collection
//   Strip.cpp        construction, properties and their writers, the prototype, shadow text
//   Messages.cpp     the message map: which handler each message, pointer or key, reaches
//   Layout.cpp       ChangingTabWidth, TabsResize, SetFirstTab: where every tab stands
//   Geometry.cpp     a tab's parts for its place (TabGeometry.h), the buttons' places, the
//                    repaint rectangles and the hit test's geometry
//   Paint.cpp        Paint, TabsPaint, PaintTab, AlphaBlendSlices: drawing from the parts
//   TabImages.cpp    each tab's finished look kept per state; the repaint requests
//   Pointer.cpp      the hit test, enter and leave, the hint
//   Actions.cpp      MouseDown, MouseUp, SetSelectedTab, AddTab, DeleteTab
//   Scroll.cpp       dragging the bottom band, PointToFirstTab
//   Keyboard.cpp     keys, window-wide shortcuts, the wheel, the focus rectangle
//   Properties.cpp   the published properties, as the form reader sees them
//   Skin.cpp         skin folders (Skin.h), and scaling the strip with its skin
//   DefaultSkin.cpp  the built-in skin and tab icons (DefaultSkin.h)
//   Reorder.cpp      middle-click close and dragging a tab to another place
//   DragOut.cpp      MoveTabTo, and dragging a tab out of its strip: into another or away
//   TabList.cpp      the tab-list button and the menu of every tab it opens
//   TabStates.cpp    the tabs' states: modified, pinned, busy, colour band and own hint
//   TabAvailability.cpp  disabled and hidden tabs, and where the selection goes from them
//   Animation.cpp    smooth movement: tabs that slide, close and open on their way (Animate)
//   Closing.cpp      closes the program may refuse, the selection kept on its tab and in view,
//                    and where narrow tabs show their close button
//   TabCards.cpp     the card that opens below a tab the pointer rests on
#pragma once

#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Graphics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace nimb {

class TNimbTabs;
class TNimbTabsPrivate;
class TPopupWindow;
class TPopupMenu;
class TSkin;
class TTabAnimation;
class TTabImages;

/// The look in which a tab or button is drawn. Value order and frame order differ: tsNormal is
/// the top frame of a sheet, tsHot the middle one and tsSelected the bottom one.
enum ETabState : uint8_t {
    tsNormal = 0,   ///< the plain look
    tsSelected = 1, ///< the selected tab, or a pressed button
    tsHot = 2       ///< under the pointer
};

/// How the tabs share the strip's width.
enum EPaintStyle : uint8_t {
    psStretch = 0, ///< every tab shown, as wide as MaxTabWidth or as the room allows
    psScroll = 1,  ///< tabs MaxTabWidth wide; the run scrolls and the band is its scroll bar
    /// shares the width as psStretch does until the tabs would be narrower than MinTabWidth,
    /// and from there scrolls as psScroll does with tabs MinTabWidth wide
    psFit = 2
};

/// Where a caption too long for its tab is cut, and the ellipsis (U+2026) stands.
enum ECaptionElide : uint8_t {
    ceEnd = 0,    ///< its start shows, the ellipsis at its end
    ceStart = 1,  ///< its end shows, the ellipsis at its start
    ceMiddle = 2, ///< its start and its end show, the ellipsis between them
    ceNone = 3    ///< cut at the caption's room with no ellipsis
};

/// Where the strip stands beside its page: along the top (the default), or as a column of tabs
/// down the left or the right side, one tab a row of the column's width.
enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

/// OnDeleteTab: tab index, counted from 1, is about to be deleted.
using TTabDeleteEvent = std::function<void(TObject* Sender, int index)>;
/// OnCanAddTab: the strip holds TabsCount tabs; clearing CanAdd vetoes the new one.
using TCanAddTabEvent = std::function<void(TObject* Sender, int TabsCount, bool& CanAdd)>;
/// TTNimbItems::OnItemChange: Item changed.
using TItemChangeEvent = std::function<void(TCollectionItem* Item)>;
/// OnTabMoved: a tab was dragged from FromIndex to ToIndex (both counted from 0).
using TTabMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
/// OnTabDropped: the user dropped tab SourceIndex of strip Source into Sender, where it now
/// stands at TargetIndex (both counted from 0).
using TTabDroppedEvent =
    std::function<void(TObject* Sender, class TNimbTabs* Source, int SourceIndex, int TargetIndex)>;
/// OnTabTearOff: the user dropped tab Index (counted from 0) over no strip, at ScreenPoint.
/// The tab stands at its old place while the handler runs; a program that moves it into a
/// new window (MoveTabTo) sets Accept.
using TTabTearOffEvent =
    std::function<void(TObject* Sender, int Index, TPoint ScreenPoint, bool& Accept)>;
/// OnCanCloseTab: the user asks to close tab Index (counted from 0); clearing CanClose keeps it.
using TCanCloseTabEvent = std::function<void(TObject* Sender, int Index, bool& CanClose)>;
/// OnTabDblClick: tab Index, counted from 0, was double-clicked.
using TTabDblClickEvent = std::function<void(TObject* Sender, int Index)>;
/// OnTabListPopup: the tab list is about to open at screen point At (its top-left corner);
/// setting Handled keeps the strip's own menu shut, for a host that shows a list of its own.
using TTabListPopupEvent = std::function<void(TObject* Sender, TPoint At, bool& Handled)>;
/// OnColumnResize: the user dragged a column's inner edge, and the column is Width wide now.
using TColumnResizeEvent = std::function<void(TObject* Sender, int Width)>;
/// OnTabCardImage: the card of tab Index (counted from 0) is opening; the handler may draw the
/// tab's preview into Image, which comes transparent at TabCardImageSize, and sets Drawn to show
/// it. Left unset, the card shows no image.
using TTabCardImageEvent =
    std::function<void(TObject* Sender, int Index, TBitmap* Image, bool& Drawn)>;
/// OnTabCardPopup: the card of tab Index (counted from 0) opens, or (Index -1) the card a handler
/// took closes. A host that shows cards of its own sets Handled as one opens: the strip then
/// opens no window of its own and keeps only the timing.
using TTabCardPopupEvent = std::function<void(TObject* Sender, int Index, bool& Handled)>;

/// A rectangle in strip coordinates, right and bottom excluded. It is kept in 64 bits because
/// properties may hold any 32-bit value and their sums must not wrap.
struct NIMB_API TStripRect {
    int64_t Left;   ///< first column
    int64_t Top;    ///< first row
    int64_t Right;  ///< one past the last column
    int64_t Bottom; ///< one past the last row
    /// Right - Left.
    int64_t Width() const { return Right - Left; }
    /// Bottom - Top.
    int64_t Height() const { return Bottom - Top; }
};

// ---------------------------------------------------------------------------------------------
// Tab items
// ---------------------------------------------------------------------------------------------

/// One tab: its caption and its picture.
class NIMB_API TTNimbItem : public TCollectionItem {
  public:
    /// Appends the tab to Collection and captions it "NimbTab <position + 1>".
    explicit TTNimbItem(TCollection* Collection);
    /// Leaves the collection, repainting the strip.
    ~TTNimbItem() override;
    /// "TTNimbItem".
    const char* ClassName() const override { return "TTNimbItem"; }

    /// The tab's icon, drawn at IconX, IconY. A tab makes its picture on the first call and
    /// keeps that object for its life, so a program may draw or load into it.
    TPicture* Picture() const;
    /// The graphic of the tab's picture, or none; unlike Picture() it never makes a picture
    /// for a tab that has none, so the strip's painting and a program's lists ask this.
    const TGraphic* Graphic() const;
    /// Copies Value's graphic into the tab's own picture (none empties it), then repaints.
    void SetPicture(const TPicture* Value);
    /// The tab's caption, UTF-8.
    const std::string& Caption() const { return FCaption; }
    /// Sets the caption and repaints.
    void SetCaption(const std::string& Value);

    /// The program's own pointer for the tab (a page, a document); the strip never reads or
    /// frees it, and it travels with the tab when the tab moves to another strip.
    void* Data() const;
    /// Sets the program's own pointer.
    void SetData(void* Value);
    /// The program's own number for the tab; the strip never reads it.
    intptr_t Tag() const;
    /// Sets the program's own number.
    void SetTag(intptr_t Value);

    // The tab's states, each off (or empty) by default. A change repaints only this tab, except
    // Pinned, which moves the tab and lays the strip out again.

    /// Whether the tab's document has unsaved changes: a dot stands where the close button
    /// does, and the close button takes its place while it shows (under the pointer, on the
    /// selected tab, or on every tab when HideCloseButton is off).
    bool Modified() const { return FModified; }
    /// Marks or clears the unsaved-changes dot.
    void SetModified(bool Value);
    /// Whether the tab is pinned: drawn icon-only at the strip's PinnedTabWidth, kept before
    /// every unpinned tab, with no close button; a middle click or Delete does not close it.
    bool Pinned() const { return FPinned; }
    /// Pins the tab (it moves to the end of the pinned tabs) or unpins it (it moves to the
    /// start of the unpinned ones), and lays the strip out again.
    void SetPinned(bool Value);
    /// Whether the tab is busy: a spinner turns in place of its icon while the tab is shown.
    bool Busy() const { return FBusy; }
    /// Starts or stops the tab's spinner.
    void SetBusy(bool Value);
    /// The colour of the band along the tab's top edge, for groups of tabs; clNone (the
    /// default) draws none.
    TColor Color() const;
    /// Sets the band's colour.
    void SetColor(TColor Value);
    /// The colour the tab's caption (or a pinned tab's initial) is drawn in; clNone (the
    /// default) draws it in the strip's font colour.
    TColor TextColor() const;
    /// Sets the caption's colour (clNone: the strip's font colour again); repaints this tab.
    void SetTextColor(TColor Value);
    /// The name of the tab's group, which screen readers give with the tab (the band's colour
    /// is what the eye sees); empty (the default) for a tab in no named group.
    const std::string& Group() const;
    /// Sets the group's name.
    void SetGroup(const std::string& Value);
    /// The tab's own hint, shown when the pointer rests on it in place of the cut caption's
    /// and given to screen readers as its description; empty by default.
    const std::string& Hint() const;
    /// Sets the tab's hint.
    void SetHint(const std::string& Value);
    /// Whether the tab shows a close button while the strip's close buttons are on; true by
    /// default. A tab that is not closable shows none, keeps no room for one, and a middle
    /// click, Delete or a screen reader does not close it; the program still may.
    bool Closable() const { return !FNoClose; }
    /// Gives the tab its close button again, or takes it away; repaints this tab.
    void SetClosable(bool Value);
    /// Whether the user may select the tab; true by default. A disabled tab is drawn with a
    /// dimmed caption, and no press, key, tab list or screen reader selects it; its close button
    /// still shows but closes nothing. The program may still select it.
    bool Enabled() const { return !FDisabled; }
    /// Enables or disables the tab. Disabling the selected tab selects the next tab the user may
    /// select (after it, else before it), and enabling a tab while the selected one is hidden
    /// selects the first such tab from it, as QTabBar does; with none the selection stays.
    void SetEnabled(bool Value);
    /// Whether the tab shows; true by default. A hidden tab takes no room in the strip, and keys,
    /// the tab list and screen readers pass it by; a selected tab that is deleted hands the
    /// selection past hidden tabs. The program may still select it.
    bool Visible() const { return !FHidden; }
    /// Shows or hides the tab; hiding the selected tab moves the selection as disabling it does,
    /// and showing a tab leaves the selection where it is, as QTabBar does.
    void SetVisible(bool Value);
    /// Columns the tab keeps free for a program's own widgets: Left after its left edge (the
    /// icon and caption move right of them), Right before its close button, or before its right
    /// edge without one (the caption ends before them). 0 by default; a negative width counts as
    /// 0. The strip draws nothing there; ReservedBox says where the room stands.
    void SetReservedWidths(int Left, int Right);
    /// The columns kept on the left side (Right false) or the right side.
    int ReservedWidth(bool Right) const;

    /// Copies the caption, picture, Data, Tag and states of another tab.
    void Assign(const TPersistent* Source) override;
    /// Moves the tab into another collection (none: out of every one).
    void SetCollection(TCollection* Value) override;
    /// Moves the tab to position Value, counted from 0, in its collection.
    void SetIndex(int Value) override;

  private:
    friend class TNimbTabs;
    friend class TNimbTabsPrivate;
    friend struct TTabItemProbe; // the tab images and tests read the layout fields through it

    // Tells the strip that this tab now stands where its last layout did not place it.
    void Moved();
    // What this tab covers on the screen now (empty outside a strip), and the repaint of that
    // and of Before alone, after a change of one of its states.
    TRect StatePaintRect() const;
    void StateChanged(const TRect& Before);

    // Written only by the strip's layout; a program asks TNimbTabs::TabRect.
    int32_t FTabLeft = 0;  // left edge in strip coordinates; -1 when not laid out
    int32_t FTabWidth = 0; // width in pixels, also when not laid out
    // The states, packed into the room left before the caption.
    bool FModified : 1 = false;
    bool FPinned : 1 = false;
    bool FBusy : 1 = false;
    bool FDisabled : 1 = false;
    bool FHidden : 1 = false;
    bool FNoClose : 1 = false;

    // What few tabs carry (a picture, the program's Data and Tag, a hint, a group, a colour)
    // lives in a block of its own, made the first time one of them takes a value, so that a
    // plain tab costs little more than its caption (Items.cpp).
    struct TExtras;
    TExtras& Extras() const;

    std::string FCaption;
    mutable std::unique_ptr<TExtras> FExtras; // none until a rare field is set
};

/// The strip's tabs, in order. Positions count from 0.
class NIMB_API TTNimbItems : public TCollection {
  public:
    /// Makes the collection of OwnerTabs.
    explicit TTNimbItems(TNimbTabs* OwnerTabs);
    /// Frees every tab.
    ~TTNimbItems() override;
    /// "TTNimbItems".
    const char* ClassName() const override { return "TTNimbItems"; }

    /// The strip, as the form reader's owner chain sees it.
    TPersistent* GetOwner() const override;
    /// The strip that holds these tabs.
    TNimbTabs* OwnerTabs() const { return FOwnerTabs; }
    /// Appends a tab and repaints the strip, also inside BeginUpdate / EndUpdate.
    TTNimbItem* Add();
    /// The tab at position Index, counted from 0.
    TTNimbItem* GetItem(int Index) const {
        return static_cast<TTNimbItem*>(TCollection::GetItem(Index));
    }
    /// The tab at position Index, counted from 0.
    TTNimbItem* operator[](int Index) const { return GetItem(Index); }

    /// Raises OnItemChange; nothing in the strip calls it.
    virtual void ItemChange(TCollectionItem* Item);
    /// Raised by ItemChange.
    TItemChangeEvent OnItemChange;

  protected:
    /// Every change of the tabs repaints the strip.
    void Update(TCollectionItem* Item) override;

  private:
    TNimbTabs* FOwnerTabs; // not owned
};

/// Makes TNimbTabs and its published properties known to the form reader.
NIMB_API void RegisterNimbTabsClasses();

// ---------------------------------------------------------------------------------------------
// The strip
// ---------------------------------------------------------------------------------------------

/// The tab strip. Its look comes from five skin sheets (tabs, close buttons, bottom band, scroll
/// thumb, add button), its tabs from the Tabs collection; it reports what the user does through
/// OnTabChange, OnDeleteTab, OnCanAddTab and OnTabMoved.
class NIMB_API TNimbTabs : public TCustomControl {
  public:
    /// Makes an empty strip owned by AOwner: double-buffered, a tab stop, with no sheets.
    explicit TNimbTabs(TComponent* AOwner);
    /// Frees the tabs first, and lets go of the pointer if a band drag is under way.
    ~TNimbTabs() override;
    /// "TNimbTabs", the name the form reader knows the class by.
    const char* ClassName() const override { return "TNimbTabs"; }

    /// Takes the messages the strip handles (pointer, keys, size, focus) and passes on the rest.
    void Dispatch(TMessage& Message) override;
    /// Lays the tabs out once the form that holds the strip has been read.
    void Loaded() override;

    // Published properties. Each writer stores its value, lays the tabs out again where the
    // value feeds the layout and asks for a repaint.

    /// Whether tabs show a close button (see HideCloseButton for which tabs).
    bool ShowCloseButtons() const;
    /// Shows or hides the close buttons.
    void SetShowCloseButtons(bool Value);
    /// Whether captions are drawn with a shadow in TextShadowColor.
    bool TextShadow() const;
    /// Turns caption shadows on or off; on only takes while the shadow routine can be bound.
    void SetTextShadow(bool Value);
    /// Whether the add button stands after the last tab.
    bool ShowAddButton() const;
    /// Shows or hides the add button, leaving or taking back its room.
    void SetShowAddButton(bool Value);
    /// Whether only the selected tab and the tab under the pointer show their close button.
    bool HideCloseButton() const;
    /// Chooses between close buttons on every tab (false) or only where they are wanted (true).
    void SetHideCloseButton(bool Value);
    /// Whether, with close buttons on, every tab's caption ends before its close button's place
    /// whether the button shows or not: the selected and the hot tab, whose buttons show, then
    /// get the caption room of the others, and no caption moves when a button comes or goes.
    /// Off by default: a tab without its button shown lets the caption run into that place.
    bool CaptionKeepsCloseRoom() const;
    /// Turns the kept room on or off.
    void SetCaptionKeepsCloseRoom(bool Value);
    /// Whether a tab's icon and caption keep clear of its slanted edges and of each other in
    /// every style and width: the icon stands after the left edge's TabMargin - 1 columns (or
    /// IconX, whichever is more), the caption starts IconX after the icon and ends, with its
    /// shadow, TabMargin before the tab's right edge, where the next tab overlaps, as a psFit tab
    /// squeezed to its narrowest does. Off by default: the icon stands IconX in and the caption
    /// runs from its right edge.
    bool KeepContentMargins() const;
    /// Turns the margins on or off.
    void SetKeepContentMargins(bool Value);
    /// Whether a modified tab's dot stands level with the caption's middle row rather than in
    /// the middle of the close button's box (which a skin may place higher, to suit its glyph):
    /// a dot on the box's middle can read as a superscript of the caption. Off by default.
    bool CentreModifiedDot() const;
    /// Moves the dot level with the caption (true) or into the close button's middle.
    void SetCentreModifiedDot(bool Value);
    /// Where the tabs stand: tpTop (the default) lays them out in a row along the strip; tpLeft
    /// and tpRight in a column, top to bottom, each tab a row one tab frame high across the
    /// strip's width (less the band, which runs down the column's inner edge as its scroll bar),
    /// its caption horizontal. A column scrolls by whole tabs whatever PaintStyle says, Up and
    /// Down move through it, and the add button stands below the last tab.
    TTabPosition GetTabPosition() const;
    /// Sets where the tabs stand and lays them out again.
    void SetTabPosition(TTabPosition Value);
    /// The side-tab sheet a column draws its tabs' faces with: three frames (normal, hot,
    /// selected from the top), each as high as the tab sheet's. Empty (the default unless the
    /// skin carries one) draws a column's tabs with the tab sheet itself. A strip turned into a
    /// column takes its recorded skin's sheet when it has none of its own.
    TBitmap* SideTabsBitmap() const;
    /// Copies Value into the side-tab sheet.
    void SetSideTabsBitmap(const TBitmap* Value);
    /// Whether a column shows its tabs as icons only: the strip narrows to PinnedTabWidth and
    /// the band, each tab showing its icon (a tab without one its caption's initial), its
    /// spinner, its group band and its unsaved-changes dot at the icon's corner, and no close
    /// button; a tab's hint is its caption. Off by default; false widens the strip again to the
    /// width it had. Along the top it only takes effect once the strip becomes a column.
    bool Collapsed() const;
    /// Collapses the column to icons or widens it again.
    void SetCollapsed(bool Value);
    /// Whether a collapsed column widens over the page, to the width it had, while the pointer
    /// rests on it (ExpandDelay milliseconds after it comes), and narrows again when it leaves.
    /// Off by default.
    bool ExpandOnHover() const;
    /// Turns the widening under a resting pointer on or off.
    void SetExpandOnHover(bool Value);
    /// How long the pointer rests on a collapsed column before it widens, in milliseconds.
    static constexpr unsigned ExpandDelay = 400;
    ///@{
    /// The narrowest and widest a column may be dragged by its inner edge, in pixels of the
    /// strip's density (scaled with it). With MaxColumnWidth above 0 the band's outer columns
    /// (ColumnGripWidth at 96 dpi, scaled) are a grip: a press there drags the column's width
    /// between the two (MinColumnWidth at least the band and one pixel), the edge away from the
    /// page staying put, and OnColumnResize reports each new width. Both 0 by default: no grip.
    int MinColumnWidth() const;
    void SetMinColumnWidth(int Value);
    int MaxColumnWidth() const;
    void SetMaxColumnWidth(int Value);
    ///@}
    /// The columns of the inner edge's grip at 96 dpi.
    static constexpr int ColumnGripWidth = 2;
    /// The user dragged the column's inner edge: the column is Width wide now (a program may
    /// remember it, or move its page beside it).
    TColumnResizeEvent OnColumnResize;
    /// The captions' font, apart from the control's own.
    TFont* Font() const;
    /// Copies Value into the captions' font.
    void SetFont(const TFont* Value);
    /// The tabs. A program that adds, removes or moves tabs through the collection calls
    /// ChangingTabWidth afterwards; AddTab and DeleteTab lay out themselves.
    TTNimbItems* Tabs() const;
    /// Copies every tab of Value (caption and picture).
    void SetTabs(const TTNimbItems* Value);
    /// The selected tab, counted from 1; 0 when none is selected.
    int SelectedTab() const;
    /// Selects tab Value, counted from 1 (0 for none; clamped to 0 .. the tab count), and
    /// raises OnTabChange.
    void SetSelectedTab(int Value);
    /// The selected tab, counted from 0; -1 when none is selected.
    int SelectedIndex() const;
    /// Selects tab Index, counted from 0 (-1 for none), as SetSelectedTab(Index + 1) does.
    void SetSelectedIndex(int Index);
    /// The widest a tab gets, in pixels (120 when set below 1).
    int MaxTabWidth() const;
    /// Sets the widest a tab gets.
    void SetMaxTabWidth(int Value);
    /// The columns at either side of a tab frame that are drawn unstretched.
    int TabMargin() const;
    /// Sets the tab frame's unstretched margin.
    void SetTabMargin(int Value);
    /// The caption's top row within a tab.
    int TextY() const;
    /// Sets the caption's top row.
    void SetTextY(int Value);
    /// How far the close button's right edge stands in from the tab's right edge.
    int CloseButtonX() const;
    /// Sets the close button's distance from the tab's right edge.
    void SetCloseButtonX(int Value);
    /// The close button's top row within a tab.
    int CloseButtonY() const;
    /// Sets the close button's top row.
    void SetCloseButtonY(int Value);
    /// The icon's left column within a tab; the caption starts where the icon ends.
    int IconX() const;
    /// Sets the icon's left column.
    void SetIconX(int Value);
    /// The icon's top row within a tab.
    int IconY() const;
    /// Sets the icon's top row.
    void SetIconY(int Value);
    /// The gap between the last tab and the add button.
    int AddButtonX() const;
    /// Sets the gap before the add button.
    void SetAddButtonX(int Value);
    /// How many columns neighbouring tabs share.
    int TabsOverlapping() const;
    /// Sets how many columns neighbouring tabs share.
    void SetTabsOverlapping(int Value);
    /// The caption shadow's colour.
    TColor TextShadowColor() const;
    /// Sets the caption shadow's colour.
    void SetTextShadowColor(TColor Value);
    /// The tab sheet: three frames (normal, hot, selected from the top). Change a sheet through
    /// its writer: a writer forgets the skin the sheets came from (Skin), a change made to the
    /// returned bitmap in place does not, and a later ChangeScale takes that skin's sheets.
    TBitmap* TabsBitmap() const;
    /// Copies Value into the tab sheet.
    void SetTabsBitmap(const TBitmap* Value);
    /// The close-button sheet: three frames (normal, hot, pressed from the top).
    TBitmap* ButtonsBitmap() const;
    /// Copies Value into the close-button sheet.
    void SetButtonsBitmap(const TBitmap* Value);
    /// The bottom band, stretched across the strip's width.
    TBitmap* BottomBitmap() const;
    /// Copies Value into the bottom band.
    void SetBottomBitmap(const TBitmap* Value);
    /// The scroll thumb drawn over the band while the strip scrolls.
    TBitmap* ScrollBottomBitmap() const;
    /// Copies Value into the scroll thumb.
    void SetScrollBottomBitmap(const TBitmap* Value);
    /// The add-button sheet: three frames (normal, hot, pressed from the top).
    TBitmap* AddButtonBitmap() const;
    /// Copies Value into the add-button sheet.
    void SetAddButtonBitmap(const TBitmap* Value);
    /// How the tabs share the width: psStretch, psScroll or psFit.
    EPaintStyle PaintStyle() const;
    /// Sets the layout style and lays the tabs out again.
    void SetPaintStyle(EPaintStyle Value);
    /// Where a caption too long for its tab is cut: ceEnd (the default), ceStart, ceMiddle or
    /// ceNone. A cut caption's tab shows the whole caption as its hint, whichever it is.
    ECaptionElide CaptionElide() const;
    /// Sets where long captions are cut, and repaints.
    void SetCaptionElide(ECaptionElide Value);
    /// Another strip whose sheets this one draws with; none by default.
    TNimbTabs* Prototype() const;
    /// Draws with Value's sheets (none: the strip's own); dropped when Value is destroyed.
    void SetPrototype(TNimbTabs* Value);
    /// Whether the strip offers its window the browser shortcuts: Ctrl+Tab, Ctrl+Shift+Tab,
    /// Ctrl+PgDn and Ctrl+PgUp select the next or previous tab with wrap-around, Ctrl+1 to
    /// Ctrl+8 the n-th tab and Ctrl+9 the last, from wherever the focus is in the window;
    /// with ShowTabList, Ctrl+Shift+A opens the tab list.
    bool TabShortcuts() const;
    /// Offers or withdraws the window-wide shortcuts.
    void SetTabShortcuts(bool Value);
    /// Whether a middle click on a tab closes it through DeleteTab; press and release must be
    /// on the same tab, and a middle press then selects nothing. Off by default.
    bool CloseOnMiddleClick() const;
    /// Turns middle-click closing on or off.
    void SetCloseOnMiddleClick(bool Value);
    /// psFit: the narrowest a tab is shared down to before the strip scrolls. Values below 1
    /// count as 1, values above MaxTabWidth as MaxTabWidth.
    int MinTabWidth() const;
    /// Sets the narrowest psFit tab.
    void SetMinTabWidth(int Value);
    /// psFit while it scrolls: whether the tabs in view widen to share the room a tab left out
    /// would leave empty before the buttons at the end (never past MaxTabWidth; pinned tabs
    /// keep their width), as a browser's tab strip stays full. Off by default: they stay
    /// MinTabWidth wide.
    bool FitFillsRoom() const;
    /// Turns the widening on or off.
    void SetFitFillsRoom(bool Value);
    /// Whether a tab dragged sideways past DragThreshold pixels follows the pointer and drops
    /// into a new place (OnTabMoved). Escape or a lost focus puts it back. Off by default.
    bool AllowReorder() const;
    /// Turns reordering by drag on or off.
    void SetAllowReorder(bool Value);
    /// Whether a tab is being dragged now.
    bool Dragging() const;
    /// Whether the user is dragging the bottom band, the scroll bar, now.
    bool DraggingBand() const;
    /// Whether the pointer was last found on one of the strip's buttons: a close button, the
    /// add button or the tab-list button.
    bool PointerOnButton() const;
    /// Whether only a left press selects a tab: a right or middle press over a tab then points at
    /// it and leaves the selection where it was, as QTabBar does (buttons and the band take
    /// their presses as before). Off by default: without a PopupMenu a right press selects, and
    /// so does a middle press without CloseOnMiddleClick.
    bool OnlyLeftPressSelects() const;
    /// Turns selecting by the left press alone on or off.
    void SetOnlyLeftPressSelects(bool Value);
    /// The tab, counted from 0, the context menu was last opened on: the one under the pointer,
    /// or the selected one from the keyboard; -1 for none. While a PopupMenu is set, a right
    /// press selects nothing (without one it selects as a left press does).
    int PopupTab() const;
    /// The hint over a tab: its full caption when the tab shows it cut short, none otherwise.
    std::string HintAt(TPoint At) const override;
    /// True: the strip fills its background in its own colour before it draws, so nothing
    /// beneath it is painted.
    bool Opaque() const override { return true; }
    /// The tab, counted from 0, under client point At, as a click there would find it (the
    /// overlap belongs to the left-hand tab); -1 off the tabs, on the add button or the band.
    int TabAt(TPoint At) const;
    /// Where tab Index, counted from 0, stands in client coordinates: its columns and the tab
    /// rows. Empty when Index names no tab or the tab is scrolled out of the run.
    TRect TabRect(int Index) const;
    /// Where the room tab Index (counted from 0) keeps for a program's widgets stands, in
    /// client coordinates over the tab rows: on its right side (Right) or its left side (see
    /// TTNimbItem::SetReservedWidths). Empty when Index names no tab, the tab keeps no room there,
    /// is pinned, hidden or scrolled out of the run.
    TRect ReservedBox(int Index, bool Right) const;
    /// The first tab of the laid-out run, counted from 0: the scroll position.
    int FirstTab() const;
    /// How far, in pixels, a pressed tab must move sideways before it is lifted.
    static constexpr int DragThreshold = 4;
    /// The name screen readers give the strip (say "Documents"); empty by default, and then
    /// the caption of a label whose FocusControl is the strip names it; with neither, screen
    /// readers hear it called "Tabs".
    const std::string& AccessibleName() const;
    /// Sets the name screen readers give the strip.
    void SetAccessibleName(const std::string& Value);
    /// Whether a button at the strip's right end lists every tab in a menu: its icon, its
    /// caption, the selected one checked. Choosing one selects it (OnTabChange) and scrolls it
    /// into view. Ctrl+Shift+A opens the list from anywhere in the window, as TabShortcuts
    /// allows. The layout leaves the button's room, as it does for the add button. Off by
    /// default.
    bool ShowTabList() const;
    /// Shows or hides the tab-list button, leaving or taking back its room.
    void SetShowTabList(bool Value);
    /// The tab-list button's sheet: three frames (normal, hot, pressed from the top). The
    /// built-in skin and skins with a tablist.png fill it.
    TBitmap* TabListBitmap() const;
    /// Copies Value into the tab-list button's sheet.
    void SetTabListBitmap(const TBitmap* Value);
    /// Opens the menu of every tab below the tab-list button (below the strip's right end when
    /// the button is hidden). Nothing opens for a strip without tabs or off screen.
    void OpenTabList();
    /// The menu of every tab, made the first time the list opens; none before.
    TPopupMenu* TabListMenu() const;
    /// Selects tab Index, counted from 0, through SetSelectedTab (OnTabChange) and scrolls it
    /// into view, as choosing it in the tab list does; an Index that names no tab, or a tab that
    /// is disabled or hidden, does nothing.
    void ShowTab(int Index);
    /// Raised when the tab list is about to open, by the button or the key; a host may show a
    /// list of its own and set Handled.
    TTabListPopupEvent OnTabListPopup;
    /// Whether a double click on the strip's empty part (past the tabs, off the buttons) adds a
    /// tab as the add button does, through OnCanAddTab. Off by default.
    bool AddOnDoubleClick() const;
    /// Turns adding by double click on or off.
    void SetAddOnDoubleClick(bool Value);
    /// Whether the add button can add a tab. A program that will refuse more tabs says so
    /// ahead with false: the button is then drawn dimmed, never lights up, and neither it, a
    /// double click nor a screen reader's click asks OnCanAddTab or adds (AddTab from code
    /// still does). On by default.
    bool AddButtonEnabled() const;
    /// Enables or disables the add button; only its own pixels are repainted.
    void SetAddButtonEnabled(bool Value);
    /// The opacity (of 255) at which a disabled add button draws its normal frame.
    static constexpr uint8_t DisabledAddButtonAlpha = 96;
    /// A tab was double-clicked (not on its close button); Index counts from 0. The first click
    /// has selected it as a click does.
    TTabDblClickEvent OnTabDblClick;

    /// The selection changed (by click, key, SetSelectedTab, AddTab or DeleteTab).
    TNotifyEvent OnTabChange;
    /// A tab is about to be deleted; index counts from 1.
    TTabDeleteEvent OnDeleteTab;
    /// The user asks for a new tab; TabsCount is the count now, and clearing CanAdd vetoes it.
    TCanAddTabEvent OnCanAddTab;
    /// A dragged tab dropped into a new place; both positions count from 0.
    TTabMovedEvent OnTabMoved;

    /// Asks OnCanAddTab, appends a tab, selects it and lays the strip out again.
    void AddTab();
    /// Removes tab i, counted from 0, raising OnDeleteTab with i + 1 first. EListError,
    /// before anything changes, when i names no tab.
    void DeleteTab(int i);
    /// Scrolls so that tab Value, counted from 0, comes first (psScroll, and psFit while it
    /// scrolls); a negative value counts as 0.
    void SetFirstTab(int Value);

    /// Lays every tab out again: places, the laid-out run and the scroll thumb. Call it after
    /// changing the tabs through Tabs() in code.
    void ChangingTabWidth();

    /// Scales the strip by M/D. The strip draws for a pixel density (96 is 1x): ChangeScale
    /// multiplies its pixel properties and caption font and takes the sheets for the new density
    /// from its skin, the one LoadSkin gave it or the built-in one; sheets of no known skin are
    /// scaled frame by frame. Painting and hit testing stay in device pixels.
    void ChangeScale(int32_t M, int32_t D) override;
    /// The pixel density the strip's sheets and measures are drawn for (96 is 1x).
    int32_t SkinPixelsPerInch() const;
    /// The strip draws its focus frame at the density of its sheets, on a form or off one (a
    /// host that scales it with ChangeScale): SkinPixelsPerInch.
    int32_t CurrentPixelsPerInch() const override;
    /// The skin the strip's sheets came from, as recorded by ApplySkin, ApplyDefaultSkin or the
    /// program; none once a sheet writer has been called since.
    const std::shared_ptr<const TSkin>& Skin() const;
    /// Records the skin the strip's sheets came from (ApplySkin does); none forgets it.
    void SetSkin(std::shared_ptr<const TSkin> Value);

    // The tabs' states (TTNimbItem::Modified, Pinned, Busy, Color, Hint) and what the strip
    // draws them with (TabStates.cpp).

    /// The width of a pinned tab, in pixels; the skin sets it (36 before one does; values below
    /// 1 count as 1, values above the other tabs' width as that width).
    int PinnedTabWidth() const;
    /// Sets the pinned tabs' width and lays the tabs out again.
    void SetPinnedTabWidth(int Value);
    /// The rows of a tab's colour band (TTNimbItem::Color), from its top edge; the skin sets it
    /// (3 before one does; clamped to 0 .. the tab height).
    int GroupBandHeight() const;
    /// Sets the colour band's height.
    void SetGroupBandHeight(int Value);
    /// The unsaved-changes dot (TTNimbItem::Modified), one frame centred where the close
    /// button stands; empty draws no dot.
    TBitmap* ModifiedBitmap() const;
    /// Copies Value into the dot's sheet.
    void SetModifiedBitmap(const TBitmap* Value);
    /// The spinner of a busy tab (TTNimbItem::Busy): square frames stacked from the top, each
    /// as high as the sheet is wide, shown one after the other in place of the icon; empty
    /// draws no spinner.
    TBitmap* BusyBitmap() const;
    /// Copies Value into the spinner's sheet.
    void SetBusyBitmap(const TBitmap* Value);
    /// Milliseconds between two frames of the spinner.
    static constexpr unsigned BusyInterval = 80;
    /// The spinner's frame shown now, counted from 0.
    int BusyFrame() const;
    /// Whether the spinner's timer runs: only while a busy tab is laid out on a showing strip.
    bool BusyTimerRunning() const;

    // Smooth movement (Animation.cpp).

    /// Whether tabs slide to their new places, eased over AnimationDuration ms, when they are
    /// added, closed, dragged to another place, moved with MoveTabTo or dropped in from another
    /// strip: a closing tab narrows away and a new one widens in. Only the drawing moves: the
    /// layout (TabRect, the hit test, every other property) stands at its new places at once.
    /// Off by default; while it is on, the desktop's wish for reduced motion
    /// (Application->ReducedMotion) still keeps every tab still.
    bool Animate() const;
    /// Turns smooth movement on or off; off puts every sliding tab in its place at once.
    void SetAnimate(bool Value);
    /// Milliseconds a slide takes.
    static constexpr unsigned AnimationDuration = 150;
    /// Milliseconds between two frames of a slide.
    static constexpr unsigned AnimationInterval = 16;
    /// Whether a tab, a closing tab or the add button is on its way: the slide's timer runs
    /// only then.
    bool Animating() const;

    /// A repaint request for the whole strip, or for part of it from anywhere but the pointer's
    /// hover, also drops the tab images the strip keeps: a program that draws into a sheet or
    /// a tab's picture in place asks for a repaint to show it, and that repaint draws it.
    void Invalidate() override;
    void InvalidateRect(const TRect& Rect) override;

    // -----------------------------------------------------------------------------------------
    // Closing tabs and keeping the selection (Closing.cpp)
    // -----------------------------------------------------------------------------------------
    /// Whether the selection stays on its tab when another tab is deleted (or moved to another
    /// strip with MoveTabTo): only its number changes, and OnTabChange, raised only when the number
    /// changes, comes after the tab has left the collection and the rest are laid out again.
    /// Deleting the selected tab selects the one that takes its place (the new last one after the
    /// last), also after the tab has gone. Off by default: the selection number stays and
    /// OnTabChange fires while the deleted tab is still in the collection.
    bool KeepSelectedTab() const;
    /// Turns keeping the selection on its tab on or off.
    void SetKeepSelectedTab(bool Value);
    /// Whether the selected tab is kept in the laid-out run of a scrolling strip: a selection
    /// from code, a deletion, a new size, a new style or any other change of the layout's
    /// measures scrolls it into view. A scroll the user or the program asks for (the band, the
    /// wheel, SetFirstTab) stays where it was put. Off by default.
    bool KeepSelectedInView() const;
    /// Turns keeping the selected tab in view on or off; on brings it into view at once.
    void SetKeepSelectedInView(bool Value);
    /// Tabs narrower than this many pixels show their close button only while selected, so
    /// that a click on a narrow background tab always selects it. 0 (the default) shows them
    /// as ShowCloseButtons and HideCloseButton say at any width; negative values count as 0.
    int CloseButtonMinWidth() const;
    /// Sets the narrowest tab that shows its close button unselected.
    void SetCloseButtonMinWidth(int Value);
    /// Whether the close button's glyph is centred between the tab's top and the bottom band,
    /// in place of CloseButtonY: the rows of the sheet's normal frame whose opaque pixels are
    /// not all of one colour (all its drawn rows when it has none such) stand in the middle of
    /// the tab's rows above the band, moved up or down as far as it takes to keep every drawn
    /// row of the button inside them. Where the skin leaves no room (the drawn rows taller
    /// than those rows) CloseButtonY stays. Off by default.
    bool CenterCloseButton() const;
    /// Turns centring the close button on or off.
    void SetCenterCloseButton(bool Value);
    /// Closes tab Index (counted from 0) as the user's close gestures do: asks OnCanCloseTab,
    /// and deletes the tab through DeleteTab unless the handler refused. Answers whether the
    /// tab was deleted. EListError, before anything is asked, when Index names no tab.
    bool CloseTab(int Index);
    /// The user asks to close a tab: its close button, a middle click, Delete, a screen
    /// reader's close action or a program's menu through CloseTab. Clearing CanClose keeps the
    /// tab (an editor asks whether to save first); DeleteTab from code is never asked.
    TCanCloseTabEvent OnCanCloseTab;

    /// Moves tab Index (counted from 0) to position TargetIndex of strip Target (clamped to
    /// 0 .. its tab count), with its caption, picture and the program's Data and Tag: the
    /// item itself moves. This strip's selection follows the rules of DeleteTab and Target's
    /// those of AddTab: the moved tab is selected there and scrolled into view; each raises
    /// OnTabChange as those do, and no OnDeleteTab or OnCanAddTab is raised. Target this
    /// strip moves the tab within it, the selection staying on its tab. EListError, before
    /// anything changes, when Index names no tab; EInvalidOperation for no Target.
    void MoveTabTo(TNimbTabs* Target, int Index, int TargetIndex);
    /// Whether a dragged tab may leave the strip: pulled more than DragOutDistance pixels above
    /// or below it, it follows the pointer as an image in a pop-up window, and may be dropped
    /// into any strip of the program that allows it too (OnTabDropped there) or over no strip
    /// (OnTabTearOff). Escape, a lost focus or a release over a strip that does not allow it
    /// put it back. Off by default.
    bool AllowDragOut() const;
    /// Turns dragging out on or off; off puts back a tab being dragged out.
    void SetAllowDragOut(bool Value);
    /// How far, in pixels, the pointer must leave the strip above or below before a dragged
    /// tab leaves it: 24 at 96 dpi, scaled with the strip. Negative values count as 0.
    int DragOutDistance() const;
    /// Sets the distance a dragged tab must be pulled to leave the strip.
    void SetDragOutDistance(int Value);
    /// Whether a tab of this strip is being dragged out now.
    bool DraggingOut() const;
    /// The position, counted from 0, where a tab dragged over this strip would land, or -1
    /// while none is over it.
    int DropIndex() const;
    /// The pop-up window that shows the tab being dragged out, or none.
    TPopupWindow* DragImage() const;
    /// Where a tab dropped at client x X would land, counted from 0: before the first laid-out
    /// tab whose middle lies right of X, else after the run. For hosts that run a drag of
    /// their own (the Qt widget).
    int InsertionAt(int X) const;
    /// Shows the insertion marker before position Index, counted from 0 (the tab count: after
    /// the last), or hides it (-1); repaints only where it was and is. For hosts that run a
    /// drag of their own.
    void SetDropIndex(int Index);
    /// The target raises it when a tab of another strip is dropped into it.
    TTabDroppedEvent OnTabDropped;
    /// Raised when a tab dragged out is released over no strip.
    TTabTearOffEvent OnTabTearOff;

    // -----------------------------------------------------------------------------------------
    // Cards on hover (TabCards.cpp)
    // -----------------------------------------------------------------------------------------
    /// Whether a card opens below a tab the pointer rests on for TabCardDelay ms: a pop-up with
    /// the tab's full caption, its hint and the preview OnTabCardImage draws, in the skin's
    /// colours. While a card shows, and for TabCardGrace ms after the pointer left the tabs
    /// for the strip's empty part or its band, the next tab's card opens at once; leaving the
    /// strip, a press, a drag, the wheel or a key closes it, and a tab pressed shows no card
    /// again until the pointer has been elsewhere. The card takes the place of the hint of a
    /// cut caption or of a tab's own hint. Off by default.
    bool ShowTabCards() const;
    /// Turns the cards on or off; off closes a card that shows.
    void SetShowTabCards(bool Value);
    /// How long, in milliseconds, the pointer rests on a tab before its card opens: 500 by
    /// default; negative values count as 0.
    int TabCardDelay() const;
    /// Sets the pause before a card opens.
    void SetTabCardDelay(int Value);
    /// How long, in milliseconds, the next tab's card still opens at once after the pointer left
    /// the tabs without leaving the strip.
    static constexpr unsigned TabCardGrace = 300;
    /// The preview's size at 96 dpi; TabCardImageSize scales it with the strip.
    static constexpr int TabCardImageWidth = 224;
    static constexpr int TabCardImageHeight = 126; ///< see TabCardImageWidth
    /// The size of the bitmap OnTabCardImage draws into, at the strip's density.
    TPoint TabCardImageSize() const;
    /// The tab, counted from 0, whose card shows now; -1 for none.
    int TabCardTab() const;
    /// The window of the card that shows now, or none.
    TPopupWindow* TabCard() const;
    /// Raised as a card opens, for the tab's preview.
    TTabCardImageEvent OnTabCardImage;
    /// Raised as a card opens and as a card its handler took closes, for hosts.
    TTabCardPopupEvent OnTabCardPopup;

  protected:
    /// \cond INTERNAL
    void Paint() override;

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
    // The strip as screen readers see it: its tabs, their close buttons and the add button
    // (Accessibility.cpp).
    std::unique_ptr<TAccessible> CreateAccessible() override;
    /// \endcond

  private:
    friend class TNimbTabsPrivate;
    // Everything the strip keeps while it works: its layout, hover, drags, sheets and measures
    // (StripPrivate.h).
    std::unique_ptr<TNimbTabsPrivate> FState;
};

} // namespace nimb
