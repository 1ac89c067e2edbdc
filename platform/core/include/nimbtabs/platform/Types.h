/// \file
/// Plain value types shared by every layer: points, rectangles and colours.
#pragma once

#include <cstdint>
#include <nimbtabs/platform/Export.h>

namespace nimb {

/// A position in pixels: client, form or screen coordinates, as the call that takes it says.
struct NIMB_API TPoint {
    /// Pixels to the right of the origin.
    int32_t X = 0;
    /// Pixels down from the origin.
    int32_t Y = 0;
    /// Two points are equal when both coordinates are.
    constexpr bool operator==(const TPoint&) const = default;
};

/// A rectangle of pixels. Right and Bottom are excluded, as everywhere in the framework.
struct NIMB_API TRect {
    /// The first column inside.
    int32_t Left = 0;
    /// The first row inside.
    int32_t Top = 0;
    /// The first column past the right edge.
    int32_t Right = 0;
    /// The first row past the bottom edge.
    int32_t Bottom = 0;
    /// The number of columns: Right - Left.
    constexpr int32_t Width() const { return Right - Left; }
    /// The number of rows: Bottom - Top.
    constexpr int32_t Height() const { return Bottom - Top; }
    /// Whether the rectangle holds no pixel, as one with its right or bottom edge at or
    /// before its left or top does.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    /// Whether P lies inside, the right and bottom edges excluded.
    constexpr bool Contains(TPoint P) const {
        return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom;
    }
    /// Two rectangles are equal when all four edges are.
    constexpr bool operator==(const TRect&) const = default;
};

/// Makes a point from its coordinates.
constexpr TPoint Point(int32_t X, int32_t Y) {
    return {X, Y};
}
/// Makes a rectangle from its four edges (Right and Bottom excluded).
constexpr TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    return {Left, Top, Right, Bottom};
}
/// Makes a rectangle from its top-left corner and its size.
constexpr TRect Bounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    return {Left, Top, Left + Width, Top + Height};
}
/// The pixels A and B have in common; an empty rectangle when they do not overlap.
NIMB_API TRect IntersectRect(const TRect& A, const TRect& B);
/// Window moved, keeping its size, the least distance that puts it wholly inside Area. Along a
/// side where it is larger than Area it lines up with Area's left or top edge instead, so its
/// title bar stays reachable. An empty Area leaves Window where it is.
NIMB_API TRect KeepInside(const TRect& Window, const TRect& Area);

/// A colour: 0x00BBGGRR for a plain colour; the high byte 0xFF marks a system colour whose
/// low byte is the system colour index, resolved by ColorToRGB.
using TColor = int32_t;
/// A resolved colour as drawing routines take it: 0x00BBGGRR.
using COLORREF = uint32_t;

/// Packs red, green and blue into a COLORREF.
constexpr COLORREF RGB(uint8_t R, uint8_t G, uint8_t B) {
    return COLORREF(R) | (COLORREF(G) << 8) | (COLORREF(B) << 16);
}
/// The red part of a COLORREF.
constexpr uint8_t GetRValue(COLORREF C) {
    return C & 0xFF;
}
/// The green part of a COLORREF.
constexpr uint8_t GetGValue(COLORREF C) {
    return (C >> 8) & 0xFF;
}
/// The blue part of a COLORREF.
constexpr uint8_t GetBValue(COLORREF C) {
    return (C >> 16) & 0xFF;
}

/// The mark of a system colour: a TColor with these high bits names a system colour by its
/// low byte.
constexpr TColor clSystemColor = TColor(0xFF000000);
/// The TColor that names system colour Index, resolved when it is drawn.
constexpr TColor SystemColor(int Index) {
    return TColor(uint32_t(clSystemColor) | uint32_t(Index));
}

///@{
/// One of the sixteen plain colours of the classic palette, as 0x00BBGGRR.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
///@}
/// No colour at all: a property set to it draws nothing.
constexpr TColor clNone = 0x1FFFFFFF;
/// The colour the control would choose for itself.
constexpr TColor clDefault = 0x20000000;

///@{
/// A system colour, resolved by ColorToRGB when it is drawn; GetSysColor lists the values.
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
///@}

/// The current value of a system colour (the Windows 10 defaults), by index; 0 for an index
/// that names none.
NIMB_API COLORREF GetSysColor(int Index);
/// Resolves a system colour to its value; a plain colour passes through.
NIMB_API COLORREF ColorToRGB(TColor Color);

} // namespace nimb
