// Scaling of forms and controls to the screen's pixel density (the ChangeScale path), and the
// density itself.
//
// Sections:
//   1. The screen's density
//   2. ChangeScale of controls and forms
//   3. The density a control draws at
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/MulDiv.h>
#include <nimbtabs/platform/Scaling.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. The screen's density
// ---------------------------------------------------------------------------------------------

namespace {
std::optional<double> ChosenScale;
std::optional<double> DetectedScale;
} // namespace

double ParseScreenScale(const std::string& Text) {
    char* Stop = nullptr;
    double V = std::strtod(Text.c_str(), &Stop);
    if (Text.empty() || *Stop != '\0' || !std::isfinite(V) || V < MinScreenScale ||
        V > MaxScreenScale)
        throw EConvertError(Format("'%s' is not a valid scale (a number from %g to %g)",
                                   Text.c_str(), MinScreenScale, MaxScreenScale));
    return V;
}

void SetScreenScale(std::optional<double> Scale) {
    if (Scale && !(*Scale >= MinScreenScale && *Scale <= MaxScreenScale))
        throw EConvertError(
            Format("Scale %g is outside %g to %g", *Scale, MinScreenScale, MaxScreenScale));
    ChosenScale = Scale;
}

void SetDetectedScreenScale(std::optional<double> Scale) {
    if (Scale && !(*Scale >= MinScreenScale && *Scale <= MaxScreenScale))
        Scale.reset();
    DetectedScale = Scale;
}

double ScreenScale() {
    if (ChosenScale)
        return *ChosenScale;
    if (const char* Env = std::getenv("NIMB_SCALE"); Env && *Env) {
        try {
            return ParseScreenScale(Env);
        } catch (const EConvertError& E) {
            static bool Told = false;
            if (!Told)
                std::fprintf(stderr, "NIMB_SCALE ignored: %s\n", E.Message().c_str());
            Told = true;
        }
    }
    return DetectedScale.value_or(1.0);
}

int32_t ScreenPixelsPerInch() {
    return int32_t(std::lround(96 * ScreenScale()));
}

// ---------------------------------------------------------------------------------------------
// 2. ChangeScale of controls and forms
// ---------------------------------------------------------------------------------------------

void TControl::ChangeScale(int32_t M, int32_t D) {
    if (M == D || M <= 0 || D <= 0)
        return;
    // Edges rather than sizes are scaled, so controls that touched stay touching.
    int32_t X = MulDiv(FLeft, M, D), Y = MulDiv(FTop, M, D);
    int32_t W = MulDiv(FLeft + FWidth, M, D) - X, H = MulDiv(FTop + FHeight, M, D) - Y;
    if (!FParentFont)
        FFont.SetHeight(MulDiv(FFont.Height(), M, D));
    // The base class's SetBounds: a windowed control's children are scaled on their own below
    // and must not also follow their anchors.
    TControl::SetBounds(X, Y, W, H);
}

void TWinControl::ChangeScale(int32_t M, int32_t D) {
    if (M == D || M <= 0 || D <= 0)
        return;
    TControl::ChangeScale(M, D);
    for (TControl* C : std::vector<TControl*>(FControls))
        C->ChangeScale(M, D);
}

void TForm::ChangeScale(int32_t M, int32_t D) {
    if (M == D || M <= 0 || D <= 0)
        return;
    // The frame around the client area keeps its size; the constraints are outer sizes.
    constexpr int32_t FrameW = 2 * BorderWidth, FrameH = CaptionHeight + 2 * BorderWidth;
    auto Outer = [M, D](int32_t V, int32_t Frame) {
        return V > Frame ? MulDiv(V - Frame, M, D) + Frame : V;
    };
    FConstraints.MinWidth = Outer(FConstraints.MinWidth, FrameW);
    FConstraints.MinHeight = Outer(FConstraints.MinHeight, FrameH);
    FConstraints.MaxWidth = Outer(FConstraints.MaxWidth, FrameW);
    FConstraints.MaxHeight = Outer(FConstraints.MaxHeight, FrameH);
    Font().SetHeight(MulDiv(Font().Height(), M, D));
    TControl::SetBounds(Left(), Top(), MulDiv(ClientWidth(), M, D) + FrameW,
                        MulDiv(ClientHeight(), M, D) + FrameH);
    for (int I = 0; I < ControlCount(); ++I)
        Controls(I)->ChangeScale(M, D);
}

void TForm::ScaleForScreen() {
    if (FScaledForScreen)
        return;
    FScaledForScreen = true;
    int32_t Screen = ScreenPixelsPerInch();
    if (FScaled && FPixelsPerInch > 0 && Screen != FPixelsPerInch) {
        ChangeScale(Screen, FPixelsPerInch);
        FPixelsPerInch = Screen;
    }
}

void TForm::Loaded() {
    TWinControl::Loaded();
    ScaleForScreen();
}

// ---------------------------------------------------------------------------------------------
// 3. The density a control draws at
// ---------------------------------------------------------------------------------------------

// The form is asked at paint time rather than the density copied into every control: a control
// created or moved onto a form after it scaled then draws at the form's density too, as does a
// combo box's list, which belongs to the window it hangs over.
int32_t TControl::CurrentPixelsPerInch() const {
    const TForm* Form = GetParentForm(this);
    return Form && Form->PixelsPerInch() > 0 ? Form->PixelsPerInch() : 96;
}

int32_t TControl::ScaleValue(int32_t Value) const {
    return MulDiv(Value, CurrentPixelsPerInch(), 96);
}

int32_t TControl::LineWidth() const {
    return std::max(1, ScaleValue(1));
}

} // namespace nimb
