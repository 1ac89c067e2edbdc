// Hints: the controls' hint properties, the application's hint timing and the hint window.
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Forms.h>

#include <algorithm>

namespace nimb {

namespace {

constexpr TColor HintFace = 0xE1FFFF; // the classic info-tip yellow, as BGR
constexpr TColor HintBorder = 0x767676;
// The hint hangs this far below the pointer, clear of the cursor's arrow.
constexpr int32_t HintDrop = 20;

} // namespace

// ---------------------------------------------------------------------------------------------
// The controls' side
// ---------------------------------------------------------------------------------------------

bool TControl::ShowHint() const {
    if (!FParentShowHint)
        return FShowHint;
    return FParent ? FParent->ShowHint() : FShowHint;
}

void TControl::SetShowHint(bool Value) {
    FShowHint = Value;
    FParentShowHint = false;
}

std::string TControl::HintAt(TPoint) const {
    return FHint;
}

// ---------------------------------------------------------------------------------------------
// The application's side
// ---------------------------------------------------------------------------------------------

void TApplication::HintMove(TControl* Over, TPoint Screen) {
    FHintPoint = Screen;
    std::string Text;
    if (Over && Over->ShowHint())
        Text = Over->HintAt(Over->ScreenToClient(Screen));
    // The same hint: its pause runs on, or it stays where it is.
    if (Over == FHintControl && Text == FHintPending)
        return;
    FHintControl = Over;
    FHintPending = Text;
    if (Text.empty()) {
        CancelHint();
        return;
    }
    if (!FHintTimer) {
        FHintTimer = std::make_unique<TTimer>(nullptr);
        FHintTimer->OnTimer = [this](TObject*) { HintTimer(); };
    }
    FHintTimer->SetEnabled(false);
    if (HintWindow()) {
        // A hint is up: the next one follows the pointer at once.
        ShowHintWindow();
        FHintTimer->SetInterval(FHintHidePause);
    } else {
        FHintTimer->SetInterval(FHintPause);
    }
    FHintTimer->SetEnabled(true);
}

void TApplication::HintTimer() {
    FHintTimer->SetEnabled(false);
    if (HintWindow()) {
        // Shown long enough; it comes back only for another hint.
        HideHintWindow();
        return;
    }
    if (FHintPending.empty() || !FHintControl)
        return;
    ShowHintWindow();
    if (HintWindow()) {
        FHintTimer->SetInterval(FHintHidePause);
        FHintTimer->SetEnabled(true);
    }
}

void TApplication::CancelHint() {
    if (FHintTimer)
        FHintTimer->SetEnabled(false);
    HideHintWindow();
}

THintWindow* TApplication::HintWindow() const {
    return FHintWindow && FHintWindow->Showing() ? FHintWindow.get() : nullptr;
}

void TApplication::ShowHintWindow() {
    TForm* Form = FHintControl ? GetParentForm(FHintControl) : nullptr;
    if (!Form || !Form->Showing() || !FBackend) {
        HideHintWindow();
        return;
    }
    // One window serves the hints of a form; it moves from hint to hint.
    if (FHintWindow && FHintWindow->Form() != Form)
        FHintWindow.reset();
    if (!FHintWindow)
        FHintWindow = std::make_unique<THintWindow>(Form);
    const TPoint Size = FHintWindow->Extent(FHintPending);
    // Below the pointer, kept on the desktop: moved left off its right edge, and above the
    // pointer where it would leave the bottom.
    const TRect Desk = FBackend->Desktop();
    TPoint At{FHintPoint.X, FHintPoint.Y + HintDrop};
    At.X = std::max(Desk.Left, std::min(At.X, Desk.Right - Size.X));
    if (At.Y + Size.Y > Desk.Bottom)
        At.Y = std::max(Desk.Top, FHintPoint.Y - Size.Y - 2);
    FHintWindow->SetText(FHintPending);
    FHintWindow->ShowAt(Bounds(At.X, At.Y, Size.X, Size.Y));
    FHintText = FHintWindow->Showing() ? FHintPending : std::string();
}

void TApplication::HideHintWindow() {
    FHintText.clear();
    if (FHintWindow)
        FHintWindow->Hide();
}

// ---------------------------------------------------------------------------------------------
// THintWindow
// ---------------------------------------------------------------------------------------------

THintWindow::THintWindow(TForm* Over) : TPopupWindow(Over, TWindowRole::Tooltip) {
    SetColor(HintFace);
}

void THintWindow::SetText(const std::string& Value) {
    if (Value == FText)
        return;
    FText = Value;
    Invalidate();
    AccNotify(this, TAccEventKind::NameChanged);
}

TPoint THintWindow::Extent(const std::string& Text) {
    const TPoint Size = CaptionExtent(DrawFont(), Text);
    // Padding of 5 pixels across and 3 down at 1x, at the form's density like the font.
    return {Size.X + ScaleValue(10), Size.Y + ScaleValue(6)};
}

void THintWindow::Dismiss() {
    if (Application && Application->FHintWindow.get() == this) {
        Application->CancelHint();
        return;
    }
    Hide();
}

void THintWindow::Paint() {
    TCanvas& C = Canvas();
    const TRect R = ClientRect();
    C.Brush().SetColor(HintFace);
    C.FillRect(R);
    C.FrameRect(R, HintBorder, LineWidth());
    C.SetFont(DrawFont());
    SetBkMode(C.Handle(), TRANSPARENT);
    RECT Text{R.Left + ScaleValue(5), R.Top + ScaleValue(3), R.Right - ScaleValue(5),
              R.Bottom - ScaleValue(3)};
    DrawTextA(C.Handle(), FText.c_str(), -1, &Text, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

} // namespace nimb
