// The published strip: each member answers from the strip's state (StripPrivate.h), where the
// strip's sources do the work.
#include "StripPrivate.h"
#include "TabGeometry.h"

#include <algorithm>

namespace nimb {

// Passes the strip's published properties, window messages, input events and commands through
// FState, one call for one call, with no strip data handled here. No member tests FState before
// using it, so it must be set before the first message or property write arrives and must outlive
// the last one. Collapsed, ExpandOnHover and the two column widths are read straight from fields,
// while their writes go through setters like the others. ReservedBox is the one member with work
// of its own: it picks a box from the laid-out parts and narrows it to the client's 32-bit
// rectangle.
void TNimbTabs::Dispatch(TMessage& Message) {
    return FState->Dispatch(Message);
}

void TNimbTabs::Loaded() {
    return FState->Loaded();
}

bool TNimbTabs::ShowCloseButtons() const {
    return FState->ShowCloseButtons();
}

void TNimbTabs::SetShowCloseButtons(bool Value) {
    return FState->SetShowCloseButtons(Value);
}

bool TNimbTabs::TextShadow() const {
    return FState->TextShadow();
}

void TNimbTabs::SetTextShadow(bool Value) {
    return FState->SetTextShadow(Value);
}

bool TNimbTabs::ShowAddButton() const {
    return FState->ShowAddButton();
}

// With psRows this can change the strip's height. The add button goes after the last tab, and
// where it does not fit there it takes a further row, which LayOutRows counts and FitHeightToRows
// adds if that row is shown. With 280 columns of room, tabs ending at 280, an AddButtonX of 5 and
// a button 20 wide, 280 + 5 + 20 = 305 is past the room, so one row becomes two. With no tab shown
// the button stays in the first row.
void TNimbTabs::SetShowAddButton(bool Value) {
    return FState->SetShowAddButton(Value);
}

bool TNimbTabs::HideCloseButton() const {
    return FState->HideCloseButton();
}

void TNimbTabs::SetHideCloseButton(bool Value) {
    return FState->SetHideCloseButton(Value);
}

bool TNimbTabs::CaptionKeepsCloseRoom() const {
    return FState->CaptionKeepsCloseRoom();
}

void TNimbTabs::SetCaptionKeepsCloseRoom(bool Value) {
    return FState->SetCaptionKeepsCloseRoom(Value);
}

bool TNimbTabs::KeepContentMargins() const {
    return FState->KeepContentMargins();
}

void TNimbTabs::SetKeepContentMargins(bool Value) {
    return FState->SetKeepContentMargins(Value);
}

bool TNimbTabs::CentreModifiedDot() const {
    return FState->CentreModifiedDot();
}

void TNimbTabs::SetCentreModifiedDot(bool Value) {
    return FState->SetCentreModifiedDot(Value);
}

TTabPosition TNimbTabs::GetTabPosition() const {
    return FState->TabPosition();
}

void TNimbTabs::SetTabPosition(TTabPosition Value) {
    return FState->SetTabPosition(Value);
}

// Reads the field itself, as ExpandOnHover and the column widths do. A write must still go through
// SetCollapsed, since storing to the field alone would pass by whatever the setter does with it.
bool TNimbTabs::Collapsed() const {
    return FState->FCollapsed;
}

void TNimbTabs::SetCollapsed(bool Value) {
    return FState->SetCollapsed(Value);
}

bool TNimbTabs::ExpandOnHover() const {
    return FState->FExpandOnHover;
}

void TNimbTabs::SetExpandOnHover(bool Value) {
    return FState->SetExpandOnHover(Value);
}

int TNimbTabs::MinColumnWidth() const {
    return FState->FMinColumnWidth;
}

void TNimbTabs::SetMinColumnWidth(int Value) {
    return FState->SetMinColumnWidth(Value);
}

int TNimbTabs::MaxColumnWidth() const {
    return FState->FMaxColumnWidth;
}

void TNimbTabs::SetMaxColumnWidth(int Value) {
    return FState->SetMaxColumnWidth(Value);
}

TBitmap* TNimbTabs::SideTabsBitmap() const {
    return FState->SideTabsBitmap();
}

void TNimbTabs::SetSideTabsBitmap(const TBitmap* Value) {
    return FState->SetSideTabsBitmap(Value);
}

TFont* TNimbTabs::Font() const {
    return FState->Font();
}

void TNimbTabs::SetFont(const TFont* Value) {
    return FState->SetFont(Value);
}

TTNimbItems* TNimbTabs::Tabs() const {
    return FState->Tabs();
}

void TNimbTabs::SetTabs(const TTNimbItems* Value) {
    return FState->SetTabs(Value);
}

// The selection behind this counts from one: the drag code looks up item FSelectedTab - 1 and
// stores Index() + 1 after a move, so the first item is 1. It treats a value outside 1 to the item
// count as no selected item. A drag keeps the same item selected while this number changes with
// its place.
int TNimbTabs::SelectedTab() const {
    return FState->SelectedTab();
}

void TNimbTabs::SetSelectedTab(int Value) {
    return FState->SetSelectedTab(Value);
}

int TNimbTabs::SelectedIndex() const {
    return FState->SelectedIndex();
}

void TNimbTabs::SetSelectedIndex(int Index) {
    return FState->SetSelectedIndex(Index);
}

int TNimbTabs::MaxTabWidth() const {
    return FState->MaxTabWidth();
}

// With psRows this is the width of each unpinned tab rather than a limit, clamped between 1 and
// the strip's width less the tab-list room. In a strip 300 wide with 20 kept for that button, a
// value of 400 gives tabs of 280, so that a row can hold at least one tab.
void TNimbTabs::SetMaxTabWidth(int Value) {
    return FState->SetMaxTabWidth(Value);
}

int TNimbTabs::TabMargin() const {
    return FState->TabMargin();
}

void TNimbTabs::SetTabMargin(int Value) {
    return FState->SetTabMargin(Value);
}

int TNimbTabs::TextY() const {
    return FState->TextY();
}

void TNimbTabs::SetTextY(int Value) {
    return FState->SetTextY(Value);
}

int TNimbTabs::CloseButtonX() const {
    return FState->CloseButtonX();
}

void TNimbTabs::SetCloseButtonX(int Value) {
    return FState->SetCloseButtonX(Value);
}

int TNimbTabs::CloseButtonY() const {
    return FState->CloseButtonY();
}

void TNimbTabs::SetCloseButtonY(int Value) {
    return FState->SetCloseButtonY(Value);
}

int TNimbTabs::IconX() const {
    return FState->IconX();
}

void TNimbTabs::SetIconX(int Value) {
    return FState->SetIconX(Value);
}

int TNimbTabs::IconY() const {
    return FState->IconY();
}

void TNimbTabs::SetIconY(int Value) {
    return FState->SetIconY(Value);
}

int TNimbTabs::AddButtonX() const {
    return FState->AddButtonX();
}

void TNimbTabs::SetAddButtonX(int Value) {
    return FState->SetAddButtonX(Value);
}

int TNimbTabs::TabsOverlapping() const {
    return FState->TabsOverlapping();
}

// Each tab starts this many columns before its left neighbour ends. Tabs 100 wide with an overlap
// of 10 start at 0, 90 and 180. In rows the wrap test uses the same sum: with 280 columns of room
// the third tab ends at 180 + 100 = 280 and still fits, and a fourth would reach 370 and starts a
// new row.
void TNimbTabs::SetTabsOverlapping(int Value) {
    return FState->SetTabsOverlapping(Value);
}

TColor TNimbTabs::TextShadowColor() const {
    return FState->TextShadowColor();
}

void TNimbTabs::SetTextShadowColor(TColor Value) {
    return FState->SetTextShadowColor(Value);
}

TBitmap* TNimbTabs::TabsBitmap() const {
    return FState->TabsBitmap();
}

void TNimbTabs::SetTabsBitmap(const TBitmap* Value) {
    return FState->SetTabsBitmap(Value);
}

TBitmap* TNimbTabs::ButtonsBitmap() const {
    return FState->ButtonsBitmap();
}

void TNimbTabs::SetButtonsBitmap(const TBitmap* Value) {
    return FState->SetButtonsBitmap(Value);
}

TBitmap* TNimbTabs::BottomBitmap() const {
    return FState->BottomBitmap();
}

void TNimbTabs::SetBottomBitmap(const TBitmap* Value) {
    return FState->SetBottomBitmap(Value);
}

TBitmap* TNimbTabs::ScrollBottomBitmap() const {
    return FState->ScrollBottomBitmap();
}

void TNimbTabs::SetScrollBottomBitmap(const TBitmap* Value) {
    return FState->SetScrollBottomBitmap(Value);
}

TBitmap* TNimbTabs::AddButtonBitmap() const {
    return FState->AddButtonBitmap();
}

void TNimbTabs::SetAddButtonBitmap(const TBitmap* Value) {
    return FState->SetAddButtonBitmap(Value);
}

EPaintStyle TNimbTabs::PaintStyle() const {
    return FState->PaintStyle();
}

void TNimbTabs::SetPaintStyle(EPaintStyle Value) {
    return FState->SetPaintStyle(Value);
}

TNimbTabs* TNimbTabs::Prototype() const {
    return FState->Prototype();
}

void TNimbTabs::SetPrototype(TNimbTabs* Value) {
    return FState->SetPrototype(Value);
}

bool TNimbTabs::TabShortcuts() const {
    return FState->TabShortcuts();
}

void TNimbTabs::SetTabShortcuts(bool Value) {
    return FState->SetTabShortcuts(Value);
}

// While this is on, the middle button is taken by the close gesture on press and release alike,
// even where no tab closes. The press only notes the tab; the release closes it if the pointer is
// over the same index, that index still exists and ClosesByGesture agrees. Sliding off before
// letting go therefore cancels the close.
bool TNimbTabs::CloseOnMiddleClick() const {
    return FState->CloseOnMiddleClick();
}

void TNimbTabs::SetCloseOnMiddleClick(bool Value) {
    return FState->SetCloseOnMiddleClick(Value);
}

int TNimbTabs::MinTabWidth() const {
    return FState->MinTabWidth();
}

void TNimbTabs::SetMinTabWidth(int Value) {
    return FState->SetMinTabWidth(Value);
}

bool TNimbTabs::FitFillsRoom() const {
    return FState->FitFillsRoom();
}

void TNimbTabs::SetFitFillsRoom(bool Value) {
    return FState->SetFitFillsRoom(Value);
}

// A lifted tab follows the pointer inside the laid-out run and swaps once its middle reaches a
// neighbour's. Take tabs 100 wide at 0, 90 and 180, with the second pressed at 120: the pointer
// holds it 30 columns in. At 200 its middle is 170 + 50 = 220, short of the third tab's 230; at
// 210 it is 230 and they swap. Equality has to count, because the run's end stops the tab exactly
// there.
bool TNimbTabs::AllowReorder() const {
    return FState->AllowReorder();
}

void TNimbTabs::SetAllowReorder(bool Value) {
    return FState->SetAllowReorder(Value);
}

// On release the reorder code clears the lifted tab and lays the strip out before it raises
// OnTabMoved, so a handler finds the drag finished and the items in their final order. The event
// is raised only when the tab ends at another index than it started from; a cancelled drag puts
// the item back without it.
bool TNimbTabs::Dragging() const {
    return FState->Dragging();
}

int TNimbTabs::PopupTab() const {
    return FState->PopupTab();
}

std::string TNimbTabs::HintAt(TPoint At) const {
    return FState->HintAt(At);
}

int TNimbTabs::TabAt(TPoint At) const {
    return FState->TabAt(At);
}

TRect TNimbTabs::TabRect(int Index) const {
    return FState->TabRect(Index);
}

// The coordinates come from the laid-out parts, so the answer holds only until the next layout. An
// empty rectangle means there is no box to use on that side, and a caller should test for it
// before placing anything there.
TRect TNimbTabs::ReservedBox(int Index, bool Right) const {
    // Asked first, so that a tab without a rectangle of its own is answered before its parts are
    // worked out.
    if (FState->TabRect(Index).IsEmpty())
        return {};
    // The box is copied, so it does not depend on how long the result of LaidOutParts lives. Only
    // the side asked for is evaluated.
    const TStripRect B =
        Right ? FState->LaidOutParts(Index).RightBox : FState->LaidOutParts(Index).LeftBox;
    // A box with no columns counts as none: edges of 40 and 40 give a width of 0 and the default
    // rectangle, not a sliver at column 40. Only the width is tested, not the height.
    if (B.Width() <= 0)
        return {};
    // The layout counts in 64 bits and the client's rectangle in 32. An edge past the range stops
    // at its limit, so 3000000000 becomes 2147483647, where a bare cast would turn it into a
    // negative column.
    auto Cut = [](int64_t V) { return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); };
    // The edges are cut one by one after the width test, which therefore sees the full 64-bit
    // values.
    return {Cut(B.Left), Cut(B.Top), Cut(B.Right), Cut(B.Bottom)};
}

int TNimbTabs::FirstTab() const {
    return FState->FirstTab();
}

// Answers a reference, so a caller that needs the old name after SetAccessibleName should copy it
// first.
const std::string& TNimbTabs::AccessibleName() const {
    return FState->AccessibleName();
}

void TNimbTabs::SetAccessibleName(const std::string& Value) {
    return FState->SetAccessibleName(Value);
}

bool TNimbTabs::ShowTabList() const {
    return FState->ShowTabList();
}

void TNimbTabs::SetShowTabList(bool Value) {
    return FState->SetShowTabList(Value);
}

TBitmap* TNimbTabs::TabListBitmap() const {
    return FState->TabListBitmap();
}

void TNimbTabs::SetTabListBitmap(const TBitmap* Value) {
    return FState->SetTabListBitmap(Value);
}

void TNimbTabs::OpenTabList() {
    return FState->OpenTabList();
}

TPopupMenu* TNimbTabs::TabListMenu() const {
    return FState->TabListMenu();
}

void TNimbTabs::ShowTab(int Index) {
    return FState->ShowTab(Index);
}

bool TNimbTabs::AddOnDoubleClick() const {
    return FState->AddOnDoubleClick();
}

void TNimbTabs::SetAddOnDoubleClick(bool Value) {
    return FState->SetAddOnDoubleClick(Value);
}

bool TNimbTabs::AddButtonEnabled() const {
    return FState->AddButtonEnabled();
}

void TNimbTabs::SetAddButtonEnabled(bool Value) {
    return FState->SetAddButtonEnabled(Value);
}

void TNimbTabs::AddTab() {
    return FState->AddTab();
}

void TNimbTabs::DeleteTab(int i) {
    return FState->DeleteTab(i);
}

// A held drag scrolls through the same setter in the state: its timer asks for one tab less or
// more than the current first one, then runs the move again so that the lifted tab stays under the
// pointer.
void TNimbTabs::SetFirstTab(int Value) {
    return FState->SetFirstTab(Value);
}

// Places the tabs anew, which also puts a lifted tab back in its slot; the drag code therefore
// sets that tab's left edge after this call, not before. The reorder code follows it with
// Invalidate to have the new places painted.
void TNimbTabs::ChangingTabWidth() {
    return FState->ChangingTabWidth();
}

void TNimbTabs::Paint() {
    return FState->Paint();
}

void TNimbTabs::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    return FState->MouseDown(Button, Shift, X, Y);
}

void TNimbTabs::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    return FState->MouseUp(Button, Shift, X, Y);
}

void TNimbTabs::MouseMove(TShiftState Shift, int X, int Y) {
    return FState->MouseMove(Shift, X, Y);
}

void TNimbTabs::ContextPopup(TPoint At, bool FromKeyboard) {
    return FState->ContextPopup(At, FromKeyboard);
}

void TNimbTabs::Notification(TComponent* AComponent, TOperation Operation) {
    return FState->Notification(AComponent, Operation);
}

// Key is handed on by reference, so a change made by the state reaches the caller.
void TNimbTabs::KeyDown(WORD& Key, TShiftState Shift) {
    return FState->KeyDown(Key, Shift);
}

bool TNimbTabs::FocusRectangle(TRect& Rect) const {
    return FState->FocusRectangle(Rect);
}

// The caller owns the object it gets.
std::unique_ptr<TAccessible> TNimbTabs::CreateAccessible() {
    return FState->CreateAccessible();
}

void TNimbTabs::ChangeScale(int32_t M, int32_t D) {
    return FState->ChangeScale(M, D);
}

int32_t TNimbTabs::SkinPixelsPerInch() const {
    return FState->SkinPixelsPerInch();
}

int32_t TNimbTabs::CurrentPixelsPerInch() const {
    return FState->CurrentPixelsPerInch();
}

// A reference to the shared pointer, not a share of it: copy the pointer to keep the skin alive
// beyond a later SetSkin.
const std::shared_ptr<const TSkin>& TNimbTabs::Skin() const {
    return FState->Skin();
}

// Taken by value, so passing back the reference from Skin() is fine: the parameter holds a share
// of its own while the state's pointer is replaced.
void TNimbTabs::SetSkin(std::shared_ptr<const TSkin> Value) {
    return FState->SetSkin(Value);
}

int TNimbTabs::PinnedTabWidth() const {
    return FState->PinnedTabWidth();
}

void TNimbTabs::SetPinnedTabWidth(int Value) {
    return FState->SetPinnedTabWidth(Value);
}

int TNimbTabs::GroupBandHeight() const {
    return FState->GroupBandHeight();
}

void TNimbTabs::SetGroupBandHeight(int Value) {
    return FState->SetGroupBandHeight(Value);
}

TBitmap* TNimbTabs::ModifiedBitmap() const {
    return FState->ModifiedBitmap();
}

void TNimbTabs::SetModifiedBitmap(const TBitmap* Value) {
    return FState->SetModifiedBitmap(Value);
}

TBitmap* TNimbTabs::BusyBitmap() const {
    return FState->BusyBitmap();
}

void TNimbTabs::SetBusyBitmap(const TBitmap* Value) {
    return FState->SetBusyBitmap(Value);
}

int TNimbTabs::BusyFrame() const {
    return FState->BusyFrame();
}

bool TNimbTabs::BusyTimerRunning() const {
    return FState->BusyTimerRunning();
}

bool TNimbTabs::Animate() const {
    return FState->Animate();
}

void TNimbTabs::SetAnimate(bool Value) {
    return FState->SetAnimate(Value);
}

bool TNimbTabs::Animating() const {
    return FState->Animating();
}

bool TNimbTabs::KeepSelectedTab() const {
    return FState->KeepSelectedTab();
}

void TNimbTabs::SetKeepSelectedTab(bool Value) {
    return FState->SetKeepSelectedTab(Value);
}

bool TNimbTabs::KeepSelectedInView() const {
    return FState->KeepSelectedInView();
}

void TNimbTabs::SetKeepSelectedInView(bool Value) {
    return FState->SetKeepSelectedInView(Value);
}

int TNimbTabs::CloseButtonMinWidth() const {
    return FState->CloseButtonMinWidth();
}

void TNimbTabs::SetCloseButtonMinWidth(int Value) {
    return FState->SetCloseButtonMinWidth(Value);
}

bool TNimbTabs::CenterCloseButton() const {
    return FState->CenterCloseButton();
}

void TNimbTabs::SetCenterCloseButton(bool Value) {
    return FState->SetCenterCloseButton(Value);
}

// A middle click ends in the same call in the state, but tests ClosesByGesture first. Here the
// index goes straight on without that test.
bool TNimbTabs::CloseTab(int Index) {
    return FState->CloseTab(Index);
}

void TNimbTabs::MoveTabTo(TNimbTabs* Target, int Index, int TargetIndex) {
    return FState->MoveTabTo(Target, Index, TargetIndex);
}

// Works without AllowReorder: either option makes a left press note the tab under it, and with
// reordering off the move code refuses to lift the tab along the strip, leaving it only the way
// out. A press on a disabled tab, a close button or the add button notes nothing.
bool TNimbTabs::AllowDragOut() const {
    return FState->AllowDragOut();
}

void TNimbTabs::SetAllowDragOut(bool Value) {
    return FState->SetAllowDragOut(Value);
}

int TNimbTabs::DragOutDistance() const {
    return FState->DragOutDistance();
}

void TNimbTabs::SetDragOutDistance(int Value) {
    return FState->SetDragOutDistance(Value);
}

bool TNimbTabs::DraggingOut() const {
    return FState->DraggingOut();
}

int TNimbTabs::DropIndex() const {
    return FState->DropIndex();
}

TPopupWindow* TNimbTabs::DragImage() const {
    return FState->DragImage();
}

int TNimbTabs::InsertionAt(int X) const {
    return FState->InsertionAt(X);
}

void TNimbTabs::SetDropIndex(int Index) {
    return FState->SetDropIndex(Index);
}

bool TNimbTabs::DraggingBand() const {
    return FState->DraggingBand();
}

bool TNimbTabs::PointerOnButton() const {
    return FState->PointerOnButton();
}

bool TNimbTabs::OnlyLeftPressSelects() const {
    return FState->OnlyLeftPressSelects();
}

void TNimbTabs::SetOnlyLeftPressSelects(bool Value) {
    return FState->SetOnlyLeftPressSelects(Value);
}

ECaptionElide TNimbTabs::CaptionElide() const {
    return FState->CaptionElide();
}

void TNimbTabs::SetCaptionElide(ECaptionElide Value) {
    return FState->SetCaptionElide(Value);
}

} // namespace nimb
