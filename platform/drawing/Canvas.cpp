// Drawing through a canvas: fills, frames, lines, text and graphics.
#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/Graphics.h>

#include <algorithm>
#include <cstdlib>

namespace nimb {

HDC TCanvas::Handle() {
    if (FHandle) {
        FHandle->SelectFont(FFont.Data());
        SetTextColor(FHandle, ColorToRGB(FFont.Color()));
    }
    return FHandle;
}

TRect TCanvas::ClipRect() const {
    return FHandle ? FHandle->LogicalClip() : TRect{};
}

void TCanvas::FillRect(const TRect& Rect) {
    nimb::FillRect(FHandle, Rect, ColorToRGB(FBrush.Color()));
}

void TCanvas::Draw(int32_t X, int32_t Y, const TGraphic* Graphic) {
    if (!FHandle || !Graphic || Graphic->Empty())
        return;
    Graphic->Draw(*this, X, Y);
}

// As the classic canvas does, the text's cell is filled with the brush colour unless the
// background mode is TRANSPARENT.
void TCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
    HDC DC = Handle();
    if (!DC)
        return;
    SetBkColor(DC, ColorToRGB(FBrush.Color()));
    TRect R{X, Y, X, Y};
    DrawTextA(DC, Text.c_str(), int(Text.size()), &R, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
}

TPoint CaptionExtent(const TFont& Font, const std::string& Text) {
    static TOffscreen Scratch(1, 1);
    Scratch.DC()->SelectFont(Font.Data());
    RECT R{};
    DrawTextA(Scratch.DC(), Text.c_str(), -1, &R, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
    return {R.Right, R.Bottom};
}

TPoint TCanvas::TextExtent(const std::string& Text) {
    HDC DC = Handle();
    if (!DC)
        return {};
    TRect R{};
    DrawTextA(DC, Text.c_str(), int(Text.size()), &R, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
    return {R.Right, R.Bottom};
}

void TCanvas::FrameRect(const TRect& Rect, TColor Color, int32_t Width) {
    if (Rect.IsEmpty())
        return;
    const COLORREF C = ColorToRGB(Color);
    // The bands never overlap, nor reach past the middle: a thick frame on a small rectangle
    // fills it rather than drawing outside it.
    const auto Band = [Width](int64_t Extent) {
        return int32_t(std::clamp<int64_t>(Width, 1, std::max<int64_t>(1, Extent / 2)));
    };
    const int32_t H = Band(int64_t(Rect.Bottom) - Rect.Top),
                  V = Band(int64_t(Rect.Right) - Rect.Left);
    nimb::FillRect(FHandle, {Rect.Left, Rect.Top, Rect.Right, Rect.Top + H}, C);
    nimb::FillRect(FHandle, {Rect.Left, Rect.Bottom - H, Rect.Right, Rect.Bottom}, C);
    nimb::FillRect(FHandle, {Rect.Left, Rect.Top + H, Rect.Left + V, Rect.Bottom - H}, C);
    nimb::FillRect(FHandle, {Rect.Right - V, Rect.Top + H, Rect.Right, Rect.Bottom - H}, C);
}

// As LineTo draws it: every pixel from (X1, Y1) towards (X2, Y2), the end point excluded,
// so lines that meet end to end do not draw their common point twice.
void TCanvas::Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor Color) {
    if (!FHandle)
        return;
    const COLORREF C = ColorToRGB(Color);
    if (Y1 == Y2) {
        nimb::FillRect(FHandle,
                       X1 <= X2 ? TRect{X1, Y1, X2, Y1 + 1} : TRect{X2 + 1, Y1, X1 + 1, Y1 + 1}, C);
        return;
    }
    if (X1 == X2) {
        nimb::FillRect(FHandle,
                       Y1 <= Y2 ? TRect{X1, Y1, X1 + 1, Y2} : TRect{X1, Y2 + 1, X1 + 1, Y1 + 1}, C);
        return;
    }
    const TRect Clip = FHandle->LogicalClip();
    if (std::max(X1, X2) < Clip.Left || std::min(X1, X2) >= Clip.Right ||
        std::max(Y1, Y2) < Clip.Top || std::min(Y1, Y2) >= Clip.Bottom)
        return;
    // Bresenham; slanted lines are rare in our controls, so a pixel at a time will do.
    int64_t X = X1, Y = Y1;
    const int64_t DX = std::llabs(int64_t(X2) - X1), DY = -std::llabs(int64_t(Y2) - Y1);
    const int SX = X1 < X2 ? 1 : -1, SY = Y1 < Y2 ? 1 : -1;
    int64_t Err = DX + DY;
    while (X != X2 || Y != Y2) {
        if (Clip.Contains({int32_t(X), int32_t(Y)}))
            nimb::FillRect(FHandle, {int32_t(X), int32_t(Y), int32_t(X + 1), int32_t(Y + 1)}, C);
        const int64_t E2 = 2 * Err;
        if (E2 >= DY) {
            Err += DY;
            X += SX;
        }
        if (E2 <= DX) {
            Err += DX;
            Y += SY;
        }
    }
}

} // namespace nimb
