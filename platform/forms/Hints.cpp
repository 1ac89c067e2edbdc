// Hints: the controls' hint properties, the application's hint timing and the hint window.
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Forms.h>

#include <algorithm>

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
    if (FHintWindow) {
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
    if (FHintWindow) {
        // Shown long enough; it comes back only for another hint.
        HideHintWindow();
        return;
    }
    if (FHintPending.empty() || !FHintControl)
        return;
    ShowHintWindow();
    if (FHintWindow) {
        FHintTimer->SetInterval(FHintHidePause);
        FHintTimer->SetEnabled(true);
    }
}

void TApplication::CancelHint() {
    if (FHintTimer)
        FHintTimer->SetEnabled(false);
    HideHintWindow();
}

void TApplication::ShowHintWindow() {
    HideHintWindow();
    TForm* Form = FHintControl ? GetParentForm(FHintControl) : nullptr;
    if (!Form || !Form->Showing())
        return;
    TBitmap Scratch;
    Scratch.SetSize(1, 1);
    Scratch.Canvas().SetFont(Form->DrawFont());
    const TPoint Extent = Scratch.Canvas().TextExtent(FHintPending);
    const int32_t W = Extent.X + 10, H = Extent.Y + 6;
    TPoint At = Form->ScreenToClient(FHintPoint);
    At.Y += HintDrop;
    // The window lives in the form's client area: it is moved in where it would leave it.
    At.X = std::max(0, std::min(At.X, Form->ClientWidth() - W));
    if (At.Y + H > Form->ClientHeight())
        At.Y = std::max(0, At.Y - HintDrop - H - 2);
    FHintWindow = new THintWindow(Form, FHintPending);
    FHintWindow->SetBounds(At.X, At.Y, W, H);
    FHintText = FHintPending;
}

void TApplication::HideHintWindow() {
    THintWindow* Window = FHintWindow;
    FHintWindow = nullptr;
    FHintText.clear();
    delete Window;
}

// ---------------------------------------------------------------------------------------------
// THintWindow
// ---------------------------------------------------------------------------------------------

THintWindow::THintWindow(TWinControl* Host, const std::string& Text)
    : TCustomControl(nullptr), FText(Text) {
    SetParentColor(false);
    SetColor(HintFace);
    SetParent(Host);
}

THintWindow::~THintWindow() {
    // Its form may free it first.
    if (Application && Application->FHintWindow == this) {
        Application->FHintWindow = nullptr;
        Application->FHintText.clear();
    }
}

void THintWindow::Paint() {
    TCanvas& C = Canvas();
    const TRect R = ClientRect();
    C.Brush().SetColor(HintFace);
    C.FillRect(R);
    C.FrameRect(R, HintBorder);
    C.SetFont(DrawFont());
    SetBkMode(C.Handle(), TRANSPARENT);
    RECT Text{R.Left + 5, R.Top + 3, R.Right - 5, R.Bottom - 3};
    DrawTextA(C.Handle(), FText.c_str(), -1, &Text, DT_LEFT | DT_TOP | DT_SINGLELINE);
}
