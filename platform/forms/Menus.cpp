// TMenuItem, TPopupMenu, the list an open menu shows, and a control's context menu.
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/MulDiv.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace nimb {

namespace {

constexpr TColor MenuFace = 0xF2F2F2;
constexpr TColor MenuBorder = 0xCCCCCC;
constexpr TColor MenuHot = 0xE8CC91; // 91C9F7's lighter kin, as BGR
constexpr TColor DisabledText = 0x6D6D6D;
constexpr TColor CheckMark = 0x7A5A2C;  // a dark blue, as BGR
constexpr TColor CheckFace = 0xF7E4C4;  // the lit row's colour, lighter
constexpr TColor ScrollSign = 0x606060; // the arrows of a cut list

// The host's way of showing menus, SetPopupMenuHost's.
TPopupMenuHost& PopupMenuHost() {
    static TPopupMenuHost Host;
    return Host;
}

} // namespace

void SetPopupMenuHost(TPopupMenuHost Host) {
    PopupMenuHost() = std::move(Host);
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    // Here, not in a free notification: the menu may still use the whole item.
    if (FMenu)
        FMenu->Remove(this);
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    if (auto* Menu = dynamic_cast<TPopupMenu*>(Value)) {
        Menu->Add(this);
        return;
    }
    if (!Value) {
        if (FMenu)
            FMenu->Remove(this);
        return;
    }
    throw EReadError(Format("%s %s can only be placed in a TPopupMenu, not in %s %s", ClassName(),
                            Name().c_str(), Value->ClassName(), Value->Name().c_str()));
}

void TMenuItem::Click() {
    if (FEnabled && !IsLine() && OnClick)
        OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

TPopupMenu::~TPopupMenu() {
    Close();
    // The items the menu owns go after this, with the component part; the others outlive it.
    for (TMenuItem* Item : FItems)
        Item->FMenu = nullptr;
    FItems.clear();
}

TMenuItem* TPopupMenu::Add(const std::string& Caption, TNotifyEvent OnClick) {
    auto* Item = new TMenuItem(this);
    Item->SetCaption(Caption);
    Item->OnClick = std::move(OnClick);
    Add(Item);
    return Item;
}

void TPopupMenu::Add(TMenuItem* Item) {
    if (!Item || Item->FMenu == this)
        return;
    if (Item->FMenu)
        Item->FMenu->Remove(Item);
    // An open list does not change under the pointer: it closes.
    Close();
    FItems.push_back(Item);
    Item->FMenu = this;
}

void TPopupMenu::Remove(TMenuItem* Item) {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It == FItems.end())
        return;
    Close();
    FItems.erase(It);
    Item->FMenu = nullptr;
}

TMenuItem* TPopupMenu::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return FItems[size_t(Index)];
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
    Close();
    if (OnPopup)
        OnPopup(this);
    TForm* Form = nullptr;
    if (auto* C = dynamic_cast<TControl*>(FPopupComponent))
        Form = GetParentForm(C);
    if (!Form && Application)
        Form = Application->MainForm();
    if (!Form || !Form->Showing() || FItems.empty() || !Application || !Application->Backend())
        return;
    // A screen inside another toolkit's loop leaves menus to that toolkit.
    if (!Application->Backend()->OpensPopups()) {
        if (PopupMenuHost())
            PopupMenuHost()(*this, {X, Y});
        return;
    }
    auto Window = std::make_unique<TMenuWindow>(this, Form);
    const TRect Desk = Application->Backend()->Desktop();
    // A list taller than the desktop, or than the menu allows, is cut and scrolls.
    TPoint Size = Window->Extent();
    Size.Y = std::min(Size.Y, std::max(Desk.Bottom - Desk.Top, 1));
    if (FMaxListHeight > 0)
        Size.Y = std::min(Size.Y, MulDiv(FMaxListHeight, std::max(Form->PixelsPerInch(), 1), 96));
    TPoint At{std::max(Desk.Left, std::min(X, Desk.Right - Size.X)), Y};
    if (At.Y + Size.Y > Desk.Bottom)
        At.Y = Y - Size.Y;
    At.Y = std::max(Desk.Top, At.Y);
    Window->ShowAt(Bounds(At.X, At.Y, Size.X, Size.Y));
    if (!Window->Showing())
        return;
    FWindow = Window.release();
    Application->SetPopup(FWindow, FWindow);
}

void TPopupMenu::Close() {
    TMenuWindow* Window = FWindow;
    if (!Window)
        return;
    FWindow = nullptr;
    if (Application && Application->Popup() == Window)
        Application->SetPopup(nullptr, nullptr);
    delete Window;
}

TMenuWindow::TMenuWindow(TPopupMenu* Menu, TForm* Over)
    : TPopupWindow(Over, TWindowRole::PopupMenu), FMenu(Menu),
      FPixelsPerInch(std::max(Over ? Over->PixelsPerInch() : 96, 1)) {
    SetColor(MenuFace);
}

TMenuWindow::~TMenuWindow() {
    if (FMenu->FWindow == this) {
        FMenu->FWindow = nullptr;
        if (Application && Application->Popup() == this)
            Application->SetPopup(nullptr, nullptr);
    }
}

void TMenuWindow::Dismiss() {
    FMenu->Close(); // frees this window: nothing may follow
}

int32_t TMenuWindow::Px(int32_t V) const {
    return MulDiv(V, FPixelsPerInch, 96);
}

int32_t TMenuWindow::RowHeight(int Index) const {
    return Px(FMenu->Items(Index)->IsLine() ? TPopupMenu::LineHeight : TPopupMenu::ItemHeight);
}

int32_t TMenuWindow::ListHeight() const {
    return Px(2) + RowTop(FMenu->Count());
}

TPoint TMenuWindow::Extent() const {
    const int32_t H = ListHeight();
    int32_t TextWidth = 0;
    const bool Measure = FMenu->ListWidth() == 0;
    for (int I = 0; Measure && I < FMenu->Count(); ++I)
        if (!FMenu->Items(I)->IsLine())
            TextWidth =
                std::max(TextWidth, CaptionExtent(DrawFont(), FMenu->Items(I)->Caption()).X);
    if (!Measure)
        return {Px(FMenu->ListWidth()), H};
    // A caption starts past the gutter and keeps a margin on the right.
    return {std::max(Px(TPopupMenu::MinWidth), TextWidth + Px(24 + 24)), H};
}

int32_t TMenuWindow::RowTop(int Index) const {
    // Rows are all of one height but for separators, which are few: counting them keeps the
    // sum exact without walking every row of a long list.
    const int32_t Item = Px(TPopupMenu::ItemHeight), Line = Px(TPopupMenu::LineHeight);
    int32_t Top = Px(2) + Index * Item;
    for (int I = 0; I < Index; ++I)
        if (FMenu->Items(I)->IsLine())
            Top += Line - Item;
    return Top;
}

void TMenuWindow::SetScrollTop(int32_t Value) {
    const int32_t Most = std::max(ListHeight() - Height(), 0);
    Value = std::clamp(Value, 0, Most);
    if (Value == FScroll)
        return;
    FScroll = Value;
    Invalidate();
}

void TMenuWindow::ScrollToItem(int Index) {
    if (Index < 0 || Index >= FMenu->Count())
        return;
    // The row shows whole clear of the signs that stand over a cut list's ends; scrolled to
    // either end, the sign there goes and gives its room back.
    const int32_t Top = RowTop(Index), Bottom = Top + RowHeight(Index), Frame = Px(2);
    const int32_t Sign = Px(TPopupMenu::ScrollSignHeight);
    const int32_t Most = std::max(ListHeight() - Height(), 0);
    if (Top - Frame - TopSign() < FScroll)
        SetScrollTop(Top - Frame <= 0 ? 0 : Top - Frame - Sign);
    else if (Bottom + Frame + BottomSign() > FScroll + Height())
        SetScrollTop(Bottom + Frame - Height() >= Most ? Most : Bottom + Frame + Sign - Height());
}

int32_t TMenuWindow::TopSign() const {
    return FScroll > 0 ? Px(TPopupMenu::ScrollSignHeight) : 0;
}

int32_t TMenuWindow::BottomSign() const {
    return FScroll < ListHeight() - Height() ? Px(TPopupMenu::ScrollSignHeight) : 0;
}

void TMenuWindow::SetHotIndex(int Index) {
    const int Hot = Selectable(Index) ? Index : -1;
    if (Hot != FHot) {
        FHot = Hot;
        Invalidate();
    }
    ScrollToItem(Hot);
}

int TMenuWindow::ItemAt(int Y) const {
    // The signs over a cut list's ends are no row: the pointer there lights and runs nothing.
    const int32_t Frame = Px(2);
    if ((TopSign() > 0 && Y >= Frame && Y < Frame + TopSign()) ||
        (BottomSign() > 0 && Y < Height() - Frame && Y >= Height() - Frame - BottomSign()))
        return -1;
    Y += FScroll;
    int32_t Top = Px(2);
    for (int I = 0; I < FMenu->Count(); ++I) {
        const int32_t H = RowHeight(I);
        if (Y >= Top && Y < Top + H)
            return I;
        Top += H;
    }
    return -1;
}

bool TMenuWindow::Selectable(int Index) const {
    return Index >= 0 && Index < FMenu->Count() && !FMenu->Items(Index)->IsLine() &&
           FMenu->Items(Index)->Enabled();
}

void TMenuWindow::Paint() {
    TCanvas& C = Canvas();
    const TRect R = ClientRect();
    C.Brush().SetColor(MenuFace);
    C.FillRect(R);
    // The frame and the separators are a line of the form's density thick, like the menu's
    // other measures.
    const int32_t Line = LineWidth();
    C.FrameRect(R, MenuBorder, Line);
    const int32_t Frame = Px(2);
    const TRect Clip = C.ClipRect();
    int32_t Top = Frame - FScroll;
    for (int I = 0; I < FMenu->Count(); ++I) {
        const TMenuItem* Item = FMenu->Items(I);
        const int32_t H = RowHeight(I);
        // A long list draws only the rows the clip lets through.
        if (Top + H <= Clip.Top || Top + H <= Frame) {
            Top += H;
            continue;
        }
        if (Top >= Clip.Bottom || Top >= R.Bottom - Frame)
            break;
        if (Item->IsLine()) {
            C.Brush().SetColor(MenuBorder);
            C.FillRect(
                {Px(8), Top + H / 2 - Line / 2, R.Right - Px(8), Top + H / 2 - Line / 2 + Line});
            Top += H;
            continue;
        }
        TRect Row{Frame, Top, R.Right - Frame, Top + H};
        if (I == FHot) {
            C.Brush().SetColor(MenuHot);
            C.FillRect(Row);
        }
        PaintGutter(C, *Item, Row);
        TFont F;
        F.Assign(&DrawFont());
        F.SetColor(Item->Enabled() ? clWindowText : DisabledText);
        C.SetFont(F);
        SetBkMode(C.Handle(), TRANSPARENT);
        RECT Text{Row.Left + Px(24), Row.Top, Row.Right - Px(8), Row.Bottom};
        DrawTextA(C.Handle(), Item->Caption().c_str(), -1, &Text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        Top += H;
    }
    PaintScrollSigns(C);
    // The frame stays whole over a scrolled list.
    C.FrameRect(R, MenuBorder, Line);
}

void TMenuWindow::PaintScrollSigns(TCanvas& C) const {
    // A list cut short says so at the end where rows lie beyond the window, with an arrow
    // pointing their way on a band of the menu's face, as Qt's and GTK's scrolling menus do.
    const TRect R = ClientRect();
    const int32_t Frame = Px(2), Rows = std::max(Px(4), 1), Middle = R.Width() / 2;
    auto Sign = [&](int32_t Top, int32_t Height, bool Up) {
        if (Height <= 0)
            return;
        C.Brush().SetColor(MenuFace);
        C.FillRect({Frame, Top, R.Right - Frame, Top + Height});
        C.Brush().SetColor(ScrollSign);
        // A triangle a row at a time, its point toward the rows it stands for.
        const int32_t First = Top + (Height - Rows) / 2;
        for (int32_t K = 0; K < Rows; ++K) {
            const int32_t Half = Up ? K : Rows - 1 - K;
            C.FillRect({Middle - Half - 1, First + K, Middle + Half + 1, First + K + 1});
        }
    };
    Sign(Frame, TopSign(), true);
    Sign(R.Bottom - Frame - BottomSign(), BottomSign(), false);
}

void TMenuWindow::PaintGutter(TCanvas& C, const TMenuItem& Item, const TRect& Row) const {
    const TGraphic* Image = Item.Image();
    const int32_t Gutter = Px(24), Middle = (Row.Top + Row.Bottom) / 2;
    if (Image && !Image->Empty()) {
        const int32_t X = Row.Left + (Gutter - Image->Width()) / 2,
                      Y = Row.Top + (Row.Bottom - Row.Top - Image->Height()) / 2;
        if (Item.Checked()) {
            const int32_t Pad = Px(2);
            TRect Box{X - Pad, Y - Pad, X + Image->Width() + Pad, Y + Image->Height() + Pad};
            C.Brush().SetColor(CheckFace);
            C.FillRect(Box);
            C.FrameRect(Box, CheckMark, LineWidth());
        }
        C.Draw(X, Y, Image);
        return;
    }
    if (!Item.Checked())
        return;
    C.Brush().SetColor(Item.Enabled() ? CheckMark : DisabledText);
    const int32_t Left = Row.Left + Gutter / 2;
    if (Item.RadioItem()) {
        // A dot: a square with its corners cut, three design pixels from the middle.
        const int32_t D = Px(3), E = std::max(Px(1), 1);
        C.FillRect({Left - D + E, Middle - D, Left + D - E, Middle + D});
        C.FillRect({Left - D, Middle - D + E, Left + D, Middle + D - E});
        return;
    }
    // A tick: a short stroke down to the right, then a long one up, a column at a time.
    const int32_t T = std::max(Px(2), 1);
    for (int K = -4; K <= 5; ++K) {
        const int32_t Y = Middle + Px(K <= -1 ? K + 4 : 2 - K);
        C.FillRect({Left + Px(K), Y - T / 2, Left + Px(K + 1), Y - T / 2 + T});
    }
}

void TMenuWindow::MouseMove(TShiftState, int, int Y) {
    const int Row = ItemAt(Y);
    const int Hot = Selectable(Row) ? Row : -1;
    if (Hot != FHot) {
        FHot = Hot;
        Invalidate();
    }
}

void TMenuWindow::MouseUp(TMouseButton, TShiftState, int X, int Y) {
    if (X < 0 || X >= Width())
        return;
    // A click on a sign scrolls the list a row its way.
    const int32_t Frame = Px(2), Item = Px(TPopupMenu::ItemHeight);
    if (TopSign() > 0 && Y >= Frame && Y < Frame + TopSign()) {
        SetScrollTop(FScroll - Item);
        return;
    }
    if (BottomSign() > 0 && Y < Height() - Frame && Y >= Height() - Frame - BottomSign()) {
        SetScrollTop(FScroll + Item);
        return;
    }
    const int Row = ItemAt(Y);
    if (Selectable(Row))
        Run(Row); // the window is gone now
}

void TMenuWindow::KeyDown(WORD& Key, TShiftState) {
    const int Count = FMenu->Count();
    switch (Key) {
    case VK_UP:
    case VK_DOWN: {
        const int Step = Key == VK_DOWN ? 1 : Count - 1;
        int I = FHot < 0 ? (Key == VK_DOWN ? Count - 1 : 0) : FHot;
        for (int N = 0; N < Count; ++N) {
            I = (I + Step) % Count;
            if (Selectable(I))
                break;
        }
        if (Selectable(I) && I != FHot)
            SetHotIndex(I);
        break;
    }
    case VK_RETURN:
        Key = 0;
        if (Selectable(FHot))
            Run(FHot); // the window is gone now
        return;
    case VK_ESCAPE:
        Key = 0;
        FMenu->Close(); // the window is gone now
        return;
    default:
        break;
    }
    // An open menu takes every key: none reaches the window beneath it.
    Key = 0;
}

void TMenuWindow::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_MOUSELEAVE && Message.LParam == 0 && FHot >= 0) {
        FHot = -1;
        Invalidate();
    }
    if (Message.Msg == WM_MOUSEWHEEL) {
        // Three rows a notch, down (negative) toward later rows.
        SetScrollTop(FScroll -
                     WheelDelta(Message.WParam) * 3 * Px(TPopupMenu::ItemHeight) / WHEEL_DELTA);
        // The rows moved under a still pointer: the lit one is the one under it now, the one
        // a click there picks.
        const TPoint At = ScreenToClient(LParamPoint(Message.LParam));
        if (At.X >= 0 && At.X < Width() && At.Y >= 0 && At.Y < Height()) {
            const int Row = ItemAt(At.Y);
            const int Hot = Selectable(Row) ? Row : -1;
            if (Hot != FHot) {
                FHot = Hot;
                Invalidate();
            }
        }
        Message.Result = 1;
        return;
    }
    TPopupWindow::Dispatch(Message);
}

void TMenuWindow::Run(int Index) {
    TPopupMenu* Menu = FMenu;
    TMenuItem* Item = Menu->Items(Index);
    Menu->Close();
    Item->Click();
}

// A control's context menu: the control keeps the menu it shows and opens it here, beside the
// menu, so that the control layer needs no menu of its own.

void TControl::SetPopupMenu(TPopupMenu* Value) {
    if (FPopupMenu == Value)
        return;
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (FPopupMenu)
        FPopupMenu->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::ContextPopup(TPoint At, bool) {
    if (!FPopupMenu)
        return;
    const TPoint S = ClientToScreen(At);
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(S.X, S.Y);
}

} // namespace nimb
