// The strip's own helpers that programs never call: the shadow-text binding shared by every
// strip, the sliced blend that draws a tab frame, the rows of a three-frame sheet, and the
// designer's palette entry. The strip's
// sources and the tests include it; it is not installed.
#pragma once

#include <nimbtabs/NimbTabs.h>

namespace nimb {

// The bound "DrawShadowText", or none.
extern TDrawShadowText DrawShadowTextProc;
// Looks "DrawShadowText" up in "comctl32.dll" anew; answers whether it is bound now.
bool LoadDrawShadowText();
// Calls the bound routine, or answers 0 and draws nothing when none is bound.
int CallDrawShadowText(HDC DC, const WCHAR* Text, int Length, RECT* Rect, DWORD Format,
                       COLORREF TextColor, COLORREF ShadowColor, int XOffset, int YOffset);

// Three slices of a skin frame: the left and right Margin columns unscaled, the middle
// stretched from SW - 2 Margin source columns to DW - 2 Margin destination columns.
void AlphaBlendSlices(HDC Dest, int32_t DX, int32_t DY, int32_t DW, HDC Src, int32_t SX, int32_t SY,
                      int32_t SW, int32_t H, int32_t Margin, uint8_t Alpha);

// A three-frame sheet holds its normal, hot and selected frames from the top, each a third of
// its height.
inline int32_t SheetFrameHeight(const TBitmap& Sheet) {
    return Sheet.Height() / 3;
}

// The first row of a three-frame sheet's frame for a state: the frame order (normal, hot,
// selected from the top) differs from the value order.
inline int32_t FrameTop(ETabState State, int32_t FrameHeight) {
    switch (State) {
    case tsSelected:
        return 2 * FrameHeight;
    case tsHot:
        return FrameHeight;
    default:
        return 0;
    }
}

// The frame of the close-button sheet a tab's button shows: the hot look wins over the pressed
// one, which takes the sheet's third frame.
inline ETabState CloseButtonLook(int Index, int HotButton, int PressedButton) {
    return Index == HotButton ? tsHot : Index == PressedButton ? tsSelected : tsNormal;
}

// Whether two bitmaps are the same size with the same pixels.
bool SamePixels(const TBitmap& A, const TBitmap& B);

// Puts TNimbTabs on the designer's "Samples" page.
void Register();

// The tab images and the tests reach a tab's layout fields through this.
struct TTabItemProbe {
    static int32_t& Left(TTNimbItem* Tab) { return Tab->FTabLeft; }
    static int32_t& Width(TTNimbItem* Tab) { return Tab->FTabWidth; }
    static int32_t Left(const TTNimbItem* Tab) { return Tab->FTabLeft; }
    static int32_t Width(const TTNimbItem* Tab) { return Tab->FTabWidth; }
    // Whether the tab has made the block of its rarely used fields.
    static bool HasExtras(const TTNimbItem* Tab) { return Tab->FExtras != nullptr; }
};

} // namespace nimb
