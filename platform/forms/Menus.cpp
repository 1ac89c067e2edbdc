// TMenuItem, TPopupMenu and the list an open menu shows.
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>

#include <algorithm>

namespace {

constexpr TColor MenuFace = 0xF2F2F2;
constexpr TColor MenuBorder = 0xCCCCCC;
constexpr TColor MenuHot = 0xE8CC91; // 91C9F7's lighter kin, as BGR
constexpr TColor DisabledText = 0x6D6D6D;

} // namespace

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
    FItems.push_back(Item);
    Item->FMenu = this;
}

void TPopupMenu::Remove(TMenuItem* Item) {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    if (It == FItems.end())
        return;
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
    if (!Form || !Form->Showing() || FItems.empty())
        return;
    // The list lives in the form's client area, so it is moved in where it would leave it.
    const int32_t W = MenuWidth, H = TMenuWindow::HeightFor(*this);
    TPoint At = Form->ScreenToClient({X, Y});
    At.X = std::max(0, std::min(At.X, Form->ClientWidth() - W));
    At.Y = std::max(0, std::min(At.Y, Form->ClientHeight() - H));
    FWindow = new TMenuWindow(this, Form);
    FWindow->SetBounds(At.X, At.Y, W, H);
    if (Application)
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

TMenuWindow::TMenuWindow(TPopupMenu* Menu, TWinControl* Host)
    : TCustomControl(nullptr), FMenu(Menu) {
    SetParentColor(false);
    SetColor(MenuFace);
    SetParent(Host);
}

TMenuWindow::~TMenuWindow() {
    // Its form may free the list before the menu closes it.
    if (FMenu->FWindow == this) {
        FMenu->FWindow = nullptr;
        if (Application && Application->Popup() == this)
            Application->SetPopup(nullptr, nullptr);
    }
}

int32_t TMenuWindow::HeightFor(const TPopupMenu& Menu) {
    int32_t H = 4;
    for (const auto& Item : Menu.FItems)
        H += Item->IsLine() ? TPopupMenu::LineHeight : TPopupMenu::ItemHeight;
    return H;
}

int TMenuWindow::ItemAt(int Y) const {
    int32_t Top = 2;
    for (int I = 0; I < FMenu->Count(); ++I) {
        const int32_t H =
            FMenu->Items(I)->IsLine() ? TPopupMenu::LineHeight : TPopupMenu::ItemHeight;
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
    C.FrameRect(R, MenuBorder);
    int32_t Top = 2;
    for (int I = 0; I < FMenu->Count(); ++I) {
        const TMenuItem* Item = FMenu->Items(I);
        if (Item->IsLine()) {
            C.Line(8, Top + TPopupMenu::LineHeight / 2, R.Right - 8,
                   Top + TPopupMenu::LineHeight / 2, MenuBorder);
            Top += TPopupMenu::LineHeight;
            continue;
        }
        TRect Row{2, Top, R.Right - 2, Top + TPopupMenu::ItemHeight};
        if (I == FHot) {
            C.Brush().SetColor(MenuHot);
            C.FillRect(Row);
        }
        TFont F;
        F.Assign(&DrawFont());
        F.SetColor(Item->Enabled() ? clWindowText : DisabledText);
        C.SetFont(F);
        SetBkMode(C.Handle(), TRANSPARENT);
        RECT Text{Row.Left + 24, Row.Top, Row.Right - 8, Row.Bottom};
        DrawTextA(C.Handle(), Item->Caption().c_str(), -1, &Text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        Top += TPopupMenu::ItemHeight;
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
        if (Selectable(I) && I != FHot) {
            FHot = I;
            Invalidate();
        }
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
    if (Message.Msg == WM_CANCELMODE) {
        FMenu->Close(); // deletes this window: nothing may follow
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TMenuWindow::Run(int Index) {
    TPopupMenu* Menu = FMenu;
    TMenuItem* Item = Menu->Items(Index);
    Menu->Close();
    Item->Click();
}
