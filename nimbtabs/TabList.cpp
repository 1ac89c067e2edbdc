// The tab-list button at the strip's right end and the menu of every tab it opens: the button's
// writers, its place and hover (read by painting and the hit test alike), and the menu, filled
// from the tabs each time it opens, whose items select through the usual selection path.
#include "StripPrivate.h"
#include <nimbtabs/Skin.h>

#include "TabGeometry.h"

#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <algorithm>

namespace nimb {

namespace {

// The menu's width, and the tallest it gets (sixteen rows and its frame), at 96 pixels per
// inch; a longer list scrolls.
constexpr int32_t TabListMenuWidth = 280;
constexpr int32_t TabListMenuHeight = 16 * TPopupMenu::ItemHeight + 4;

} // namespace

void TNimbTabsPrivate::SetShowTabList(bool Value) {
    if (Value == FShowTabList)
        return;
    FShowTabList = Value;
    FTabListState = tsNormal;
    // A strip whose sheets came without one (an older form, a program's own sheets) draws the
    // built-in skin's button at its density.
    if (FShowTabList && FTabListBitmap->Empty())
        if (std::shared_ptr<const TBitmap> Sheet = BuiltInSkin()->TabListFor(FSkinPixelsPerInch)) {
            FTabListBitmap->Assign(Sheet.get());
            FTabListWidth = SheetSource().FTabListBitmap->Width();
        }
    ChangingTabWidth();
    InvalidateUnlessReading();
    AccSync();
}

void TNimbTabsPrivate::SetTabListBitmap(const TBitmap* Value) {
    FSkin.reset();
    FTabListBitmap->Assign(Value);
    FTabListWidth = FTabListBitmap->Width();
    if (FShowTabList)
        ChangingTabWidth();
    Invalidate();
}

int32_t TNimbTabsPrivate::TabListLeft() const {
    // In a column the button ends the add button's row at the tabs' right edge.
    if (Side())
        return SideLeft() + SideWidth() - FTabListWidth;
    return Width() - FTabListWidth;
}

int32_t TNimbTabsPrivate::SideTabListTop() const {
    // Below the add button where the two do not fit side by side (a collapsed column).
    return AddButtonLeft() + (SideButtonsStacked() ? SheetFrameHeight(*AddButtonSheet()) : 0);
}

bool TNimbTabsPrivate::SideButtonsStacked() const {
    return FShowAddButton && FShowTabList && SideAddLeft() + FAddButtonWidth > TabListLeft();
}

TRect TNimbTabsPrivate::TabListPaintRect() const {
    if (!FShowTabList || FTabListWidth <= 0)
        return {};
    if (Side()) {
        const int32_t Top = std::max(SideTabListTop(), 0);
        const TRect R{std::max(TabListLeft(), SideLeft()), Top, SideLeft() + SideWidth(),
                      std::min(Top + SheetFrameHeight(*TabListSheet()), Height())};
        return R.IsEmpty() ? TRect{} : R;
    }
    const int32_t Bottom = Height() - FBottomHeight;
    const int32_t Left = std::max(TabListLeft(), 0);
    const TRect R{Left, std::max(Bottom - SheetFrameHeight(*TabListSheet()), 0), Width(), Bottom};
    return R.IsEmpty() ? TRect{} : R;
}

bool TNimbTabsPrivate::TabListHitTest(TPoint P) {
    // As for the add button, only the button's inside counts: not its left column.
    const int64_t A = TabListLeft();
    const int64_t Top = Side() ? SideTabListTop() : 0;
    const bool Over = FShowTabList && ButtonHolds(A, P.X, A + FTabListWidth) &&
                      (!Side() || ButtonHolds(Top, P.Y, Top + SheetFrameHeight(*TabListSheet())));
    if (Over && FTabListState == tsNormal) {
        FTabListState = tsHot;
        return true;
    }
    if (!Over && FTabListState != tsNormal) {
        FTabListState = tsNormal;
        return true;
    }
    return false;
}

void TNimbTabsPrivate::PaintTabList() {
    if (!FShowTabList || FTabListWidth <= 0 || TabListSheet()->Empty())
        return;
    TBitmap* Sheet = TabListSheet();
    const int32_t FH = SheetFrameHeight(*Sheet);
    const int32_t Top = FrameTop(FTabListState, FH);
    const int32_t Y = Side() ? SideTabListTop() : Height() - FBottomHeight - FH;
    GdiAlphaBlend(Canvas().Handle(), TabListLeft(), Y, FTabListWidth, FH, Sheet->Canvas().Handle(),
                  0, Top, FTabListWidth, FH, SourceOverBlend);
}

int TNimbTabsPrivate::TabListRow(int Index) const {
    // Tab Index's row in the list, which leaves the hidden tabs out.
    if (Index < 0 || Index >= FTabs->Count())
        return Index;
    int Row = Index;
    for (int I = 0; I < Index; ++I)
        Row -= FTabs->GetItem(I)->FHidden;
    return Row;
}

void TNimbTabsPrivate::ShowTab(int Index) {
    // The tab may have gone, or been disabled or hidden, while a list was open.
    if (Index < 0 || Index >= FTabs->Count() || !Selectable(Index))
        return;
    ScrollIntoView(Index);
    if (Index + 1 != FSelectedTab)
        SetSelectedTab(Index + 1);
}

void TNimbTabsPrivate::OpenTabList() {
    const int Count = FTabs->Count();
    if (Count == 0)
        return;
    // Below the button, or below the strip's right end where there is none.
    const int32_t Left = FShowTabList ? std::max(TabListLeft(), 0) : Width();
    // In a column, below its button, or at the column's inner edge below its last tab.
    const TPoint At = Side()
                          ? ClientToScreen({FShowTabList ? Left : SideLeft() + SideWidth(),
                                            SideTabListTop() + SheetFrameHeight(*TabListSheet())})
                          : ClientToScreen({Left, Height()});
    if (OnTabListPopup) {
        bool Handled = false;
        OnTabListPopup(&Q, At, Handled);
        if (Handled)
            return;
    }
    if (!FTabListMenu) {
        FTabListMenu = std::make_unique<TPopupMenu>(nullptr);
        // A size of its own, as browsers give their list of tabs: a long caption is cut, a
        // long list scrolls, and a thousand tabs open without measuring a thousand captions
        // or filling a window the desktop's height.
        FTabListMenu->SetListWidth(TabListMenuWidth);
        FTabListMenu->SetMaxListHeight(TabListMenuHeight);
    }
    TPopupMenu& Menu = *FTabListMenu;
    Menu.Close();
    // The items are kept from one opening to the next and only relabelled: a long list opens
    // without making a component per tab each time. Hidden tabs are left out; each item's Tag
    // names its tab.
    const int Listed = Count - HiddenCount();
    while (Menu.Count() > Listed)
        delete Menu.Items(Menu.Count() - 1);
    while (Menu.Count() < Listed) {
        TMenuItem* Item = Menu.Add(std::string());
        Item->SetRadioItem(true);
        Item->OnClick = [this, Item](TObject*) { ShowTab(Item->Tag()); };
    }
    for (int I = 0, Row = 0; I < Count; ++I) {
        const TTNimbItem* Tab = FTabs->GetItem(I);
        if (Tab->FHidden)
            continue;
        TMenuItem* Item = Menu.Items(Row++);
        Item->SetTag(I);
        Item->SetCaption(Tab->Caption());
        Item->SetImage(Tab->Graphic());
        Item->SetChecked(I == FSelectedTab - 1);
        Item->SetEnabled(!Tab->FDisabled);
    }
    Menu.SetPopupComponent(&Q);
    Menu.Popup(At.X, At.Y);
    if (TMenuWindow* Window = Menu.Window())
        Window->ScrollToItem(TabListRow(FSelectedTab - 1));
}

void TNimbTabsPrivate::CloseTabList() {
    // The items show the tabs' pictures, which a change of the tabs may free.
    if (FTabListMenu && FTabListMenu->Showing())
        FTabListMenu->Close();
}

bool TNimbTabsPrivate::TabListShortcut(TMessage& Message) {
    // Ctrl+Shift+A, the browsers' key for searching the open tabs.
    const TShiftState Shift = BitsToShiftState(Message.LParam);
    if (!FShowTabList || WORD(Message.WParam) != 'A' || !Shift.Contains(ssCtrl) ||
        !Shift.Contains(ssShift) || Shift.Contains(ssAlt) || FTabs->Count() == 0)
        return false;
    OpenTabList();
    if (TMenuWindow* Window = FTabListMenu ? FTabListMenu->Window() : nullptr)
        Window->SetHotIndex(TabListRow(FSelectedTab - 1));
    Message.Result = 1;
    return true;
}

} // namespace nimb
