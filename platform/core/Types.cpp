#include <nimbtabs/platform/Types.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace nimb {

TRect IntersectRect(const TRect& A, const TRect& B) {
    TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
    if (R.IsEmpty())
        return TRect{};
    return R;
}

TRect KeepInside(const TRect& Window, const TRect& Area) {
    if (Area.IsEmpty())
        return Window;
    // 64-bit sums: a window and an area anywhere in 32-bit space neither wrap nor overflow.
    auto Fit = [](int64_t Start, int64_t Size, int64_t AreaStart, int64_t AreaEnd) {
        return std::max(std::min(Start, AreaEnd - Size), AreaStart);
    };
    const int64_t W = std::max<int64_t>(int64_t(Window.Right) - Window.Left, 0),
                  H = std::max<int64_t>(int64_t(Window.Bottom) - Window.Top, 0);
    const int64_t L = Fit(Window.Left, W, Area.Left, Area.Right),
                  T = Fit(Window.Top, H, Area.Top, Area.Bottom);
    return {int32_t(L), int32_t(T), int32_t(std::min<int64_t>(L + W, INT32_MAX)),
            int32_t(std::min<int64_t>(T + H, INT32_MAX))};
}

COLORREF GetSysColor(int Index) {
    // The Windows 10 defaults, as red, green, blue.
    static constexpr uint32_t Defaults[] = {
        0xC8C8C8, // 0 scroll bar
        0x000000, // 1 background
        0x99B4D1, // 2 active caption
        0xBFCDDB, // 3 inactive caption
        0xF0F0F0, // 4 menu
        0xFFFFFF, // 5 window
        0x646464, // 6 window frame
        0x000000, // 7 menu text
        0x000000, // 8 window text
        0x000000, // 9 caption text
        0xB4B4B4, // 10 active border
        0xF4F7FC, // 11 inactive border
        0xABABAB, // 12 application work space
        0x0078D7, // 13 highlight
        0xFFFFFF, // 14 highlight text
        0xF0F0F0, // 15 button face
        0xA0A0A0, // 16 button shadow
        0x6D6D6D, // 17 grey text
        0x000000, // 18 button text
        0x000000, // 19 inactive caption text
        0xFFFFFF, // 20 button highlight
        0x696969, // 21 3D dark shadow
        0xE3E3E3, // 22 3D light
        0x000000, // 23 info text
        0xFFFFE1, // 24 info background
        0x000000, // 25 (unused)
        0x0066CC, // 26 hot light
        0xB9D1EA, // 27 gradient active caption
        0xD7E4F2, // 28 gradient inactive caption
        0x3399FF, // 29 menu highlight
        0xF0F0F0, // 30 menu bar
    };
    if (Index < 0 || Index >= int(std::size(Defaults)))
        return 0;
    uint32_t V = Defaults[Index];
    return RGB((V >> 16) & 0xFF, (V >> 8) & 0xFF, V & 0xFF);
}

COLORREF ColorToRGB(TColor Color) {
    if (Color < 0)
        return GetSysColor(Color & 0xFF);
    return COLORREF(Color) & 0xFFFFFF;
}

} // namespace nimb
