// Placeholder drawing services; the real ones replace this file.
#include "Gdi.h"

// A device context is a view on pixel memory handed to it, with an origin and a clip held in
// surface pixels. BitBlt shifts coordinates by each context's origin and copies pixel by pixel; an
// offscreen allocates its own pixels and puts a context over them. The text setters swap a stored
// value and answer the old one, so a caller can put it back, while the fill, blend and text
// drawing calls paint nothing.
TDeviceContext::TDeviceContext(uint8_t* Bits, int32_t Width, int32_t Height, int32_t Stride)
    : FBits(Bits), FWidth(Width), FHeight(Height), FStride(Stride), FClip{0, 0, Width, Height} {}
TDeviceContext::~TDeviceContext() = default;
// Cutting the clip to the surface is what keeps BitBlt inside the destination, since it tests only
// the clip there. On a 100 x 20 surface, {-5, 0, 50, 30} becomes {0, 0, 50, 20}.
void TDeviceContext::SetClip(const TRect& Value) { FClip = IntersectRect(Value, {0, 0, FWidth, FHeight}); }
TRect TDeviceContext::LogicalClip() const {
    // Takes the origin off again: with the origin at (10, 0), the clip {0, 0, 50, 20} reads as
    // {-10, 0, 40, 20}.
    return {FClip.Left - FOrigin.X, FClip.Top - FOrigin.Y, FClip.Right - FOrigin.X, FClip.Bottom - FOrigin.Y};
}
cairo_t* TDeviceContext::Cairo() { return nullptr; }

// The context points into FPixels, so FPixels must be initialised before FDC. The trailing
// parentheses zero the pixels, and size_t keeps the product from overflowing int32_t.
TOffscreen::TOffscreen(int32_t Width, int32_t Height)
    : FWidth(Width), FHeight(Height), FPixels(new uint32_t[size_t(Width) * Height]()),
      FDC(new TDeviceContext(reinterpret_cast<uint8_t*>(FPixels.get()), Width, Height, Width * 4)) {}

bool GdiAlphaBlend(HDC, int32_t, int32_t, int32_t, int32_t, HDC, int32_t, int32_t, int32_t, int32_t, BLENDFUNCTION) { return false; }
void FillRect(HDC, const TRect&, COLORREF) {}
void BitBlt(HDC Dest, int32_t XDest, int32_t YDest, int32_t W, int32_t H, HDC Src, int32_t XSrc, int32_t YSrc) {
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X) {
            int32_t DX = XDest + X + Dest->Origin().X, DY = YDest + Y + Dest->Origin().Y;
            int32_t SX = XSrc + X + Src->Origin().X, SY = YSrc + Y + Src->Origin().Y;
            // The source is tested against its whole surface, not its clip; pixels failing either
            // test are skipped.
            if (Dest->Clip().Contains({DX, DY}) && SX >= 0 && SY >= 0 && SX < Src->Width() && SY < Src->Height())
                Dest->Row(DY)[DX] = Src->Row(SY)[SX];
        }
}
COLORREF SetTextColor(HDC DC, COLORREF Color) { COLORREF Old = DC->FTextColor; DC->FTextColor = Color; return Old; }
COLORREF SetBkColor(HDC DC, COLORREF Color) { COLORREF Old = DC->FBkColor; DC->FBkColor = Color; return Old; }
int SetBkMode(HDC DC, int Mode) { int Old = DC->FBkMode; DC->FBkMode = Mode; return Old; }
int DrawTextA(HDC, const char*, int, RECT*, UINT) { return 0; }
int DrawTextW(HDC, const WCHAR*, int, RECT*, UINT) { return 0; }
int DrawShadowText(HDC, const WCHAR*, int, RECT*, DWORD, COLORREF, COLORREF, int, int) { return 0; }
std::u16string AnsiToWide(const std::string& Text) { return std::u16string(Text.begin(), Text.end()); }
std::string WideToAnsi(const WCHAR* Text, int Length) { return std::string(Text, Text + Length); }
