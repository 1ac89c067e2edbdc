/// \file
/// Context menus: TPopupMenu holds TMenuItem commands and opens them in a pop-up window at a
/// screen position, above the form of the control that asked for it. A control shows its
/// PopupMenu on a right-button release, or on the menu key or Shift+F10 while it has the focus.
///
/// The open menu is worked with the pointer (the row under it lights up; a release on an
/// enabled row runs it) and from the keyboard (Up and Down move between the enabled rows,
/// Return runs the lit one, Escape closes). A press or a wheel turn anywhere else closes it and
/// goes no further. A list taller than the desktop (or than MaxListHeight) is cut to it and
/// scrolls: with the wheel, and with the keys to keep the lit row in view.
///
/// A menu lists items it does not necessarily own: those Add makes are the menu's components,
/// those a form reads are the form's. Either way a freed item leaves its menu's list, and a
/// freed menu leaves its items with no menu.
#pragma once

#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Forms.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nimb {

class TPopupMenu;

/// One command of a context menu, or a separator line.
class NIMB_API TMenuItem : public TComponent {
  public:
    /// Makes an enabled item with no caption, owned by AOwner and in no menu.
    explicit TMenuItem(TComponent* AOwner);
    /// Leaves the menu that lists it.
    ~TMenuItem() override;
    const char* ClassName() const override { return "TMenuItem"; }
    /// The menu that lists the item, or none.
    TPopupMenu* Menu() const { return FMenu; }
    /// Read inside a TPopupMenu, the item joins the end of its list; read anywhere else it
    /// raises EReadError.
    void SetParentComponent(TComponent* Value) override;
    /// The text of the item's row; "-" makes the item a separator line.
    const std::string& Caption() const { return FCaption; }
    /// Sets the caption; "-" makes the item a separator line.
    void SetCaption(const std::string& Value) { FCaption = Value; }
    /// Whether the item is a separator line.
    bool IsLine() const { return FCaption == "-"; }
    /// Whether the item can be run; a disabled one is drawn greyed and skipped by the keys.
    bool Enabled() const { return FEnabled; }
    /// Enables or disables the item.
    void SetEnabled(bool Value) { FEnabled = Value; }
    /// Whether the item is checked: a tick in its gutter, a dot for a RadioItem, and a frame
    /// round its image when it has one.
    bool Checked() const { return FChecked; }
    /// Checks or unchecks the item.
    void SetChecked(bool Value) { FChecked = Value; }
    /// Whether the item is one of a set of choices, checked with a dot rather than a tick.
    bool RadioItem() const { return FRadioItem; }
    /// Makes the item a choice among others (true) or a check of its own (false).
    void SetRadioItem(bool Value) { FRadioItem = Value; }
    /// The picture drawn in the item's gutter, or none. Not owned: whoever sets it keeps it
    /// alive while the menu may show it, and sets none before it goes.
    const TGraphic* Image() const { return FImage; }
    /// Sets the picture drawn in the gutter (none: no picture).
    void SetImage(const TGraphic* Value) { FImage = Value; }
    /// Raises OnClick when the item is an enabled command.
    void Click();
    /// Raised when the user runs the item, after the menu has closed.
    TNotifyEvent OnClick;

  private:
    friend class TPopupMenu;
    std::string FCaption;
    bool FEnabled = true;
    bool FChecked = false;
    bool FRadioItem = false;
    const TGraphic* FImage = nullptr; // not owned
    TPopupMenu* FMenu = nullptr;      // not owned
};

class TMenuWindow;

/// A context menu: a list of items opened in a pop-up window at a screen position, for the control
/// whose PopupMenu it is or wherever the program opens it.
class NIMB_API TPopupMenu : public TComponent {
  public:
    /// The list's measures at 96 pixels per inch; they grow with the form's density. A list is
    /// as wide as its widest caption needs, and never narrower than MinWidth.
    static constexpr int32_t MinWidth = 120;
    /// The height of a command row at 96 pixels per inch.
    static constexpr int32_t ItemHeight = 22;
    /// The height of a separator row at 96 pixels per inch.
    static constexpr int32_t LineHeight = 9;
    /// The height of the band with an arrow that stands over either end of a cut list while
    /// rows lie beyond that end, at 96 pixels per inch.
    static constexpr int32_t ScrollSignHeight = 12;

    /// Makes an empty, closed menu owned by AOwner.
    explicit TPopupMenu(TComponent* AOwner);
    /// Closes the menu and leaves its items with no menu; it frees only the items it owns.
    ~TPopupMenu() override;
    const char* ClassName() const override { return "TPopupMenu"; }

    /// Appends an item the menu owns.
    TMenuItem* Add(const std::string& Caption, TNotifyEvent OnClick = {});
    /// Appends Item, whoever owns it, taking it out of the menu that listed it before; an item
    /// already in this menu stays where it is. A change to the list closes the open menu.
    void Add(TMenuItem* Item);
    /// Takes Item out of the list without freeing it; an item the menu does not list is left
    /// alone.
    void Remove(TMenuItem* Item);
    /// How many items the menu lists.
    int Count() const { return int(FItems.size()); }
    /// The item at Index, 0 first; EListError outside 0 .. Count - 1.
    TMenuItem* Items(int Index) const;

    /// The list's width at 96 pixels per inch, captions cut to it with an ellipsis; 0 (the
    /// default) makes the list as wide as its widest caption needs. A long list opens faster
    /// with a width of its own: it then measures none of its captions.
    int32_t ListWidth() const { return FListWidth; }
    /// Sets the list's width (0: as its captions need; below 0 counts as 0).
    void SetListWidth(int32_t Value) { FListWidth = Value < 0 ? 0 : Value; }
    /// The tallest the list's window gets at 96 pixels per inch, frame included; a longer list
    /// scrolls. 0 (the default) lets it reach the desktop's height.
    int32_t MaxListHeight() const { return FMaxListHeight; }
    /// Sets the tallest the list gets (0: the desktop's height; below 0 counts as 0).
    void SetMaxListHeight(int32_t Value) { FMaxListHeight = Value < 0 ? 0 : Value; }

    /// The control the menu was last opened for (set by the control before it opens it).
    TComponent* PopupComponent() const { return FPopupComponent; }
    /// Names the control the menu is opened for; the menu opens above its form.
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }

    /// Opens the menu with its top-left corner at screen point (X, Y), above the form of
    /// PopupComponent (or the main form): moved left where it would leave the desktop's right
    /// edge, and opened upwards from Y where it would leave the bottom. Raises OnPopup first,
    /// so the host can enable and disable items. An empty menu opens nothing.
    void Popup(int32_t X, int32_t Y);
    /// Whether the menu is open.
    bool Showing() const { return FWindow != nullptr; }
    /// Closes the open menu without running an item.
    void Close();
    /// The open menu's list, for tests and whoever routes input to it.
    TMenuWindow* Window() const { return FWindow; }

    /// Raised by Popup before the menu opens, so the program can enable and disable items.
    TNotifyEvent OnPopup;

  private:
    friend class TMenuWindow;
    std::vector<TMenuItem*> FItems;        // in menu order; owned by their owners
    TComponent* FPopupComponent = nullptr; // not owned
    TMenuWindow* FWindow = nullptr;        // the open list, freed by Close
    int32_t FListWidth = 0;                // 0: as wide as the captions need
    int32_t FMaxListHeight = 0;            // 0: as tall as the desktop
};

/// How a host toolkit shows a menu on a screen that opens no pop-ups of its own (a screen inside
/// the toolkit's loop): given the menu and the screen point of its top-left corner, the host
/// shows the menu its own way and runs an item with TMenuItem::Click. It answers whether it
/// showed the menu.
using TPopupMenuHost = std::function<bool(TPopupMenu& Menu, TPoint At)>;
/// Gives TPopupMenu::Popup the host's way of showing menus (none, the default: on such a screen
/// a menu opens nothing).
NIMB_API void SetPopupMenuHost(TPopupMenuHost Host);

/// The pop-up window an open menu shows: one row per item, a thinner one per separator.
class NIMB_API TMenuWindow : public TPopupWindow {
  public:
    /// Makes the hidden list of Menu over form Over; TPopupMenu::Popup makes and shows it.
    TMenuWindow(TPopupMenu* Menu, TForm* Over);
    /// Tells the menu that its list is gone.
    ~TMenuWindow() override;
    const char* ClassName() const override { return "TMenuWindow"; }
    /// The menu the window shows.
    TPopupMenu* Menu() const { return FMenu; }
    /// The lit row, or -1.
    int HotIndex() const { return FHot; }
    /// Lights row Index (an enabled command; anything else puts the light out) and scrolls it
    /// into view.
    void SetHotIndex(int Index);
    /// Scrolls a list taller than its window so that row Index shows whole.
    void ScrollToItem(int Index);
    /// How many pixels of the list lie scrolled away above the window.
    int32_t ScrollTop() const { return FScroll; }
    /// The item under client point Y, or -1 (also over the arrow of a cut list's end).
    int ItemAt(int Y) const;
    /// The size the items take, frame included, at the form's pixel density.
    TPoint Extent() const;
    /// Closes the menu (and frees this window).
    void Dismiss() override;

  protected:
    /// Draws the rows, the lit one highlighted, the disabled ones greyed, separators as lines,
    /// and an arrow over each end of a cut list beyond which rows lie.
    void Paint() override;
    /// A release on an enabled row runs its item; one on an arrow scrolls a row its way.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    /// Lights the enabled row under the pointer.
    void MouseMove(TShiftState Shift, int X, int Y) override;
    /// Up and Down move between the enabled rows, Return runs the lit one, Escape closes.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    /// The pointer leaving the list puts the lit row out; the wheel scrolls a cut list and
    /// lights the row it brings under the pointer.
    void Dispatch(TMessage& Message) override;
    /// A pop-up menu whose children are its rows.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    friend class TMenuItemAccessible; // runs its item as a click does
    // Closes the menu, then runs item Index; the menu window is gone when this returns.
    void Run(int Index);
    bool Selectable(int Index) const;
    // V pixels at 96 per inch, at the form's density.
    int32_t Px(int32_t V) const;
    int32_t RowHeight(int Index) const;
    // Draws an item's image, or its tick or dot, in the gutter at the left of Row.
    void PaintGutter(TCanvas& C, const TMenuItem& Item, const TRect& Row) const;
    // The top of row Index within the whole list, before scrolling (Count: the last row's
    // bottom).
    int32_t RowTop(int Index) const;
    // The whole list's height, frame included, measuring no caption.
    int32_t ListHeight() const;
    // Scrolls to Value pixels, held within the list; repaints on a change.
    void SetScrollTop(int32_t Value);
    // The heights of the arrows' bands at the top and the bottom: 0 where no rows lie beyond.
    int32_t TopSign() const;
    int32_t BottomSign() const;
    void PaintScrollSigns(TCanvas& C) const;
    TPopupMenu* FMenu;
    int32_t FPixelsPerInch = 96;
    int FHot = -1;
    int32_t FScroll = 0; // pixels of the list scrolled away above the window
};

} // namespace nimb
