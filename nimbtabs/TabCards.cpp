// The card on hover (ShowTabCards). Its timing follows the browsers': the first card waits for
// the pointer to rest TabCardDelay ms on a tab; while one shows, the pointer moving to another
// tab opens that tab's card at once, and so it does for TabCardGrace ms after the pointer left
// the tabs for the strip's empty part or its band. Leaving the strip, a press, a held button, the
// wheel or a key closes the card and starts the pause anew.
//
// Sections:
//   1. The published members
//   2. The card's timing: the messages, the pause and the grace
//   3. What the card holds and where it stands
//   4. The card's window: its paint and what screen readers hear
#include "TabCards.h"

#include <nimbtabs/platform/Accessibility.h>

#include <algorithm>

namespace nimb {

namespace {

// The card's measures at 96 dpi, scaled with the strip.
constexpr int32_t CardPadding = 8;   // between the frame and what it holds
constexpr int32_t CardGap = 4;       // between the caption, the hint and the preview
constexpr int32_t CardDrop = 2;      // between the strip's bottom edge and the card
constexpr int32_t CardMinText = 80;  // the narrowest a card without a preview gets
constexpr int32_t CardMaxText = 320; // the widest text runs before it wraps
constexpr int CaptionLines = 3;      // a longer caption ends in an ellipsis
constexpr int HintLines = 4;

// A premultiplied sheet pixel over an opaque background, as the strip's blend draws it.
COLORREF Over(uint32_t Pixel, COLORREF Back) {
    const uint32_t A = Pixel >> 24;
    auto Mix = [&](uint32_t Src, uint8_t Dst) { return uint8_t(Src + Dst * (255 - A) / 255); };
    return RGB(Mix((Pixel >> 16) & 0xFF, GetRValue(Back)),
               Mix((Pixel >> 8) & 0xFF, GetGValue(Back)), Mix(Pixel & 0xFF, GetBValue(Back)));
}

// The middle pixel of a frame of Sheet (FrameTop its first row, Rows its height) over Back, or
// Fallback for an empty sheet.
COLORREF MiddleOf(const TBitmap* Sheet, int32_t FrameTop, int32_t Rows, COLORREF Back,
                  COLORREF Fallback) {
    if (!Sheet || Sheet->Empty() || Rows <= 0 || FrameTop + Rows > Sheet->Height())
        return Fallback;
    return Over(Sheet->Pixel(Sheet->Width() / 2, FrameTop + Rows / 2), Back);
}

// The height Text takes wrapped to Width in Font, at most Lines lines of it.
int32_t WrappedHeight(const TFont& Font, const std::string& Text, int32_t Width, int Lines) {
    if (Text.empty())
        return 0;
    static TOffscreen Scratch(1, 1);
    Scratch.DC()->SelectFont(Font.Data());
    RECT R{0, 0, Width, 0};
    DrawTextA(Scratch.DC(), Text.c_str(), -1, &R, DT_CALCRECT | DT_WORDBREAK | DT_NOCLIP);
    return std::min(R.Bottom, Lines * CaptionExtent(Font, "Ag").Y);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. The published members
// ---------------------------------------------------------------------------------------------

bool TNimbTabs::ShowTabCards() const {
    return FState->ShowTabCards();
}

void TNimbTabs::SetShowTabCards(bool Value) {
    FState->SetShowTabCards(Value);
}

int TNimbTabs::TabCardDelay() const {
    return FState->TabCardDelay();
}

void TNimbTabs::SetTabCardDelay(int Value) {
    FState->SetTabCardDelay(Value);
}

TPoint TNimbTabs::TabCardImageSize() const {
    return FState->TabCardImageSize();
}

int TNimbTabs::TabCardTab() const {
    return FState->TabCardTab();
}

TPopupWindow* TNimbTabs::TabCard() const {
    return FState->TabCard();
}

void TNimbTabsPrivate::SetShowTabCards(bool Value) {
    if (Value == FShowTabCards)
        return;
    FShowTabCards = Value;
    if (Value)
        FTabCards = std::make_unique<TTabCards>(*this);
    else
        FTabCards.reset();
}

void TNimbTabsPrivate::SetTabCardDelay(int Value) {
    FTabCardDelay = std::max(Value, 0);
}

TPoint TNimbTabsPrivate::TabCardImageSize() const {
    return {ScaleValue(TNimbTabs::TabCardImageWidth), ScaleValue(TNimbTabs::TabCardImageHeight)};
}

int TNimbTabsPrivate::TabCardTab() const {
    return FTabCards ? FTabCards->Tab() : -1;
}

TPopupWindow* TNimbTabsPrivate::TabCard() const {
    return FTabCards ? FTabCards->Window() : nullptr;
}

void TNimbTabsPrivate::TabCardMessage(const TMessage& Message) {
    FTabCards->Message(Message);
}

void TNimbTabsPrivate::TabCardsLaidOut() {
    FTabCards->LaidOut();
}

// ---------------------------------------------------------------------------------------------
// 2. The card's timing
// ---------------------------------------------------------------------------------------------

TTabCards::TTabCards(TNimbTabsPrivate& Strip) : S(Strip) {
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetEnabled(false);
    FTimer->OnTimer = [this](TObject*) { Timer(); };
}

TTabCards::~TTabCards() {
    // A host's card goes with the strip's cards.
    if (FHosted) {
        FHosted = false;
        bool Handled = false;
        if (S.OnTabCardPopup)
            S.OnTabCardPopup(&S.Q, -1, Handled);
    }
}

void TTabCards::Message(const TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        // A held button means a press, a drag of a tab or of the band: no card then.
        if ((Message.WParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) || S.Dragging() ||
            S.DraggingBand())
            Close();
        else
            PointerAt(LParamPoint(Message.LParam));
        break;
    case WM_NCMOUSEMOVE:
        if (S.Dragging() || S.DraggingBand())
            Close();
        else
            OffTabs();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        // The tab pressed shows no card until the pointer has been elsewhere, as in browsers.
        const int I = S.TabAt(LParamPoint(Message.LParam));
        FPressed = I >= 0 ? TTabRef{I, S.FTabs->GetItem(I)} : TTabRef{};
        Close();
        break;
    }
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:
    case CM_SHORTCUT: // every key the window gets comes here first
    case WM_CANCELMODE:
        Close();
        break;
    case CM_MOUSELEAVE:
        FPressed = {};
        Close();
        break;
    default:
        break;
    }
}

void TTabCards::LaidOut() {
    if (FPhase == cpShowing && (!Valid(FShown) || S.TabRect(FShown.Index).IsEmpty()))
        Close();
}

bool TTabCards::Valid(const TTabRef& Ref) const {
    return Ref.Index >= 0 && Ref.Index < S.FTabs->Count() &&
           S.FTabs->GetItem(Ref.Index) == Ref.Item;
}

void TTabCards::Arm(unsigned Ms) {
    FTimer->SetEnabled(false);
    FTimer->SetInterval(std::max(Ms, 1u));
    FTimer->SetEnabled(true);
}

void TTabCards::PointerAt(TPoint P) {
    const int I = S.TabAt(P);
    if (I < 0) {
        OffTabs();
        return;
    }
    const TTabRef Ref{I, S.FTabs->GetItem(I)};
    if (Ref == FPressed)
        return;
    FPressed = {};
    if (FPhase == cpShowing && Ref == FShown)
        return;
    if (FPhase == cpShowing || FPhase == cpGrace) {
        Open(Ref);
        return;
    }
    // The same tab: its pause runs on.
    if (FPhase == cpWaiting && Ref == FPending)
        return;
    FPending = Ref;
    if (S.FTabCardDelay == 0) {
        Open(Ref);
        return;
    }
    FPhase = cpWaiting;
    Arm(unsigned(S.FTabCardDelay));
}

void TTabCards::OffTabs() {
    FPressed = {};
    if (FPhase == cpShowing) {
        HideCard();
        FShown = {};
        FPhase = cpGrace;
        Arm(TNimbTabs::TabCardGrace);
    } else if (FPhase == cpWaiting) {
        FTimer->SetEnabled(false);
        FPhase = cpIdle;
    }
}

void TTabCards::Timer() {
    FTimer->SetEnabled(false);
    if (FPhase == cpWaiting && Valid(FPending))
        Open(FPending);
    else if (FPhase != cpShowing)
        FPhase = cpIdle;
}

void TTabCards::HideCard() {
    if (FWindow)
        FWindow->Hide();
    if (FHosted) {
        FHosted = false;
        bool Handled = false;
        if (S.OnTabCardPopup)
            S.OnTabCardPopup(&S.Q, -1, Handled);
    }
}

void TTabCards::Close() {
    FTimer->SetEnabled(false);
    HideCard();
    FShown = FPending = {};
    FPhase = cpIdle;
}

int TTabCards::Tab() const {
    const bool Shows = FHosted || (FWindow && FWindow->Showing());
    return FPhase == cpShowing && Valid(FShown) && Shows ? FShown.Index : -1;
}

TPopupWindow* TTabCards::Window() const {
    return FWindow && FWindow->Showing() ? FWindow.get() : nullptr;
}

void TTabCardWindow::Dismiss() {
    FOwner.Close();
}

// ---------------------------------------------------------------------------------------------
// 3. What the card holds and where it stands
// ---------------------------------------------------------------------------------------------

void TTabCards::Open(const TTabRef& Ref) {
    FTimer->SetEnabled(false);
    const TRect Tab = Valid(Ref) ? S.TabRect(Ref.Index) : TRect{};
    if (Tab.IsEmpty()) {
        Close();
        return;
    }
    // A host with pop-ups of its own shows the card itself.
    if (S.OnTabCardPopup) {
        HideCard();
        bool Handled = false;
        S.OnTabCardPopup(&S.Q, Ref.Index, Handled);
        if (Handled) {
            FHosted = true;
            FShown = Ref;
            FPending = {};
            FPhase = cpShowing;
            return;
        }
    }
    TForm* Form = GetParentForm(&S.Q);
    if (!Form || !Form->Showing() || !Application->Backend()) {
        Close();
        return;
    }
    if (FWindow && FWindow->Form() != Form)
        FWindow.reset();
    if (!FWindow)
        FWindow = std::make_unique<TTabCardWindow>(Form, *this);
    TTabCardLook& L = FWindow->Look;
    const TTNimbItem& Item = *Ref.Item;
    L.Caption = Item.Caption();
    L.Hint = Item.Hint();
    L.Font.Assign(S.FFont.get());

    // The preview, drawn by the program into a bitmap of the size the strip names.
    bool Drawn = false;
    if (S.OnTabCardImage) {
        const TPoint Size = S.TabCardImageSize();
        L.Image.SetSize(Size.X, Size.Y);
        S.OnTabCardImage(&S.Q, Ref.Index, &L.Image, Drawn);
        // The handler may have changed the tabs under the card.
        if (!Valid(Ref)) {
            Close();
            return;
        }
    }
    if (!Drawn)
        L.Image.SetSize(0, 0);

    // The skin's colours: the selected tab's face, the band's colour for the frame, the
    // caption's colour for the text.
    const COLORREF Back = ColorToRGB(S.Color());
    const TBitmap* Tabs = S.TabsSheet();
    const int32_t FrameRows = Tabs ? SheetFrameHeight(*Tabs) : 0;
    L.Text = ColorToRGB(S.CaptionColor(Item));
    L.Face = MiddleOf(Tabs, FrameTop(tsSelected, FrameRows), FrameRows, Back, Back);
    const TBitmap* Band = S.BottomSheet();
    L.Border = MiddleOf(Band, 0, Band ? Band->Height() : 0, Back, L.Text);
    L.BorderWidth = std::max(1, S.ScaleValue(1));

    const int32_t Pad = S.ScaleValue(CardPadding), Gap = S.ScaleValue(CardGap);
    int32_t Inner;
    if (!L.Image.Empty()) {
        Inner = L.Image.Width();
    } else {
        const int32_t Text =
            std::max(CaptionExtent(L.Font, L.Caption).X, CaptionExtent(L.Font, L.Hint).X);
        Inner = std::clamp(Text, S.ScaleValue(CardMinText), S.ScaleValue(CardMaxText));
    }
    const int32_t CaptionH = WrappedHeight(L.Font, L.Caption, Inner, CaptionLines);
    const int32_t HintH = WrappedHeight(L.Font, L.Hint, Inner, HintLines);
    int32_t Y = Pad;
    L.CaptionRect = {Pad, Y, Pad + Inner, Y + CaptionH};
    Y += CaptionH;
    if (HintH > 0) {
        Y += Gap;
        L.HintRect = {Pad, Y, Pad + Inner, Y + HintH};
        Y += HintH;
    } else {
        L.HintRect = {};
    }
    if (!L.Image.Empty()) {
        Y += Gap;
        L.ImageAt = {Pad, Y};
        Y += L.Image.Height();
    }
    const TPoint Size{Inner + 2 * Pad, Y + Pad};

    // Below the tab, kept on the desktop: moved left off its right edge, above the strip where
    // it would leave the bottom.
    const TRect Desk = Application->Backend()->Desktop();
    const TPoint Below = S.ClientToScreen({Tab.Left, S.Height()});
    TPoint At{Below.X, Below.Y + S.ScaleValue(CardDrop)};
    At.X = std::max(Desk.Left, std::min(At.X, Desk.Right - Size.X));
    if (At.Y + Size.Y > Desk.Bottom)
        At.Y = std::max(Desk.Top, S.ClientToScreen({0, 0}).Y - Size.Y - S.ScaleValue(CardDrop));
    FWindow->Invalidate();
    FWindow->ShowAt(Bounds(At.X, At.Y, Size.X, Size.Y));
    if (!FWindow->Showing()) {
        Close();
        return;
    }
    FShown = Ref;
    FPending = {};
    FPhase = cpShowing;
    AccNotify(FWindow.get(), TAccEventKind::NameChanged);
}

// ---------------------------------------------------------------------------------------------
// 4. The card's window
// ---------------------------------------------------------------------------------------------

void TTabCardWindow::Paint() {
    TCanvas& C = Canvas();
    const TRect R = ClientRect();
    C.Brush().SetColor(TColor(Look.Face));
    C.FillRect(R);
    C.FrameRect(R, TColor(Look.Border), Look.BorderWidth);
    C.SetFont(Look.Font);
    C.Font().SetColor(TColor(Look.Text));
    HDC DC = C.Handle();
    SetBkMode(DC, TRANSPARENT);
    RECT Caption = Look.CaptionRect;
    DrawTextA(DC, Look.Caption.c_str(), -1, &Caption, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS);
    if (!Look.HintRect.IsEmpty()) {
        RECT Hint = Look.HintRect;
        DrawTextA(DC, Look.Hint.c_str(), -1, &Hint, DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS);
    }
    if (!Look.Image.Empty())
        C.Draw(Look.ImageAt.X, Look.ImageAt.Y, &Look.Image);
}

namespace {

class TTabCardAccessible : public TControlAccessible {
  public:
    explicit TTabCardAccessible(TTabCardWindow* W) : TControlAccessible(W, TAccRole::ToolTip) {}
    std::string Name() const override { return Card() ? Card()->Look.Caption : std::string(); }
    std::string Description() const override { return Card() ? Card()->Look.Hint : std::string(); }
    // A card is read, never entered: it takes no focus.
    TAccStates States() const override {
        TAccStates S = TControlAccessible::States();
        S.Exclude(asFocusable);
        S.Exclude(asFocused);
        return S;
    }
    TAccessible* Parent() const override { return FControl ? ApplicationAccessible() : nullptr; }

  private:
    const TTabCardWindow* Card() const { return static_cast<const TTabCardWindow*>(FControl); }
};

} // namespace

std::unique_ptr<TAccessible> TTabCardWindow::CreateAccessible() {
    return std::make_unique<TTabCardAccessible>(this);
}

} // namespace nimb
