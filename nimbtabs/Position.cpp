// The edge the strip stands along. Along the top it stands as it always has; along the bottom
// (tpBottom) its tabs open upward. The layout, the hit test and the tabs' parts are worked out
// for the strip standing upright, along the top; the questions here turn its rows into the
// client's and back, and keep the mirrored copies of the sheets that a bottom strip draws. A
// column down either side (tpLeft, tpRight) is laid out and drawn by SideLayout.cpp.
//
// Sections:
//   1. The writer
//   2. Rows between the upright strip and the client
//   3. Mirrored sheets
#include "StripPrivate.h"

#include <nimbtabs/Skin.h>

#include <algorithm>
#include <cstring>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. The writer
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetTabPosition(TTabPosition Value) {
    // A value outside the four positions is taken as the top.
    if (Value < tpTop || Value > tpRight)
        Value = tpTop;
    if (Value == FTabPosition)
        return;
    EndScrolling();
    CancelReorder();
    // A column is no row: the height the strip took for its rows goes back first.
    if (Value == tpLeft || Value == tpRight)
        LeaveRows();
    // A column draws its recorded skin's side-tab sheet unless it was given one.
    if (FSideTabsBitmap->Empty() && FSkin && (Value == tpLeft || Value == tpRight))
        if (std::shared_ptr<const TBitmap> Sheet = FSkin->SideTabsFor(FSkinPixelsPerInch))
            FSideTabsBitmap->Assign(Sheet.get());
    // A column scrolls by tabs of its own: the run starts again from the first tab when the
    // strip turns into one or back.
    const bool WasSide = Side();
    if (WasSide != (Value == tpLeft || Value == tpRight))
        FFirstTab = 0;
    Write(FTabPosition, Value, wrLayout | wrUnlessReading | wrAccessible);
    // A strip collapsed along the top narrows once it is a column.
    if (FCollapsed && Side() && !WasSide && !Reading()) {
        FExpandedWidth = Width();
        SetColumnWidth(CollapsedWidth());
    }
}

// ---------------------------------------------------------------------------------------------
// 2. Rows between the upright strip and the client
// ---------------------------------------------------------------------------------------------

TStripRect TNimbTabsPrivate::ClientRows(const TStripRect& R) const {
    if (!Mirrored())
        return R;
    const int64_t H = Height();
    return {R.Left, H - R.Bottom, R.Right, H - R.Top};
}

TRect TNimbTabsPrivate::ClientRows(const TRect& R) const {
    if (!Mirrored() || R.IsEmpty())
        return R;
    const TStripRect M = ClientRows(TStripRect{R.Left, R.Top, R.Right, R.Bottom});
    auto Cut = [](int64_t V) { return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); };
    return {R.Left, Cut(M.Top), R.Right, Cut(M.Bottom)};
}

// ---------------------------------------------------------------------------------------------
// 3. Mirrored sheets, and the skin's own
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetBottomTabsBitmap(const TBitmap* Value) {
    FBottomTabsBitmap->Assign(Value);
    InvalidateUnlessReading();
}

TBitmap& TNimbTabsPrivate::BottomTabsSheet() const {
    TBitmap& Own = *SheetSource().FBottomTabsBitmap;
    const TBitmap& Tabs = *TabsSheet();
    if (!Own.Empty() && Own.Width() == Tabs.Width() && Own.Height() == Tabs.Height())
        return Own;
    return MirroredSheet(skTabs);
}

TBitmap& TNimbTabsPrivate::MirroredSheet(TSkinSheetKind Kind) const {
    const TBitmap& Source = *Sheet(Kind);
    TMirroredSheet& M = FMirroredSheets[Kind];
    const int32_t W = Source.Width(), H = Source.Height();
    // The copy is made again whenever the sheet it was made from changed, however it changed
    // (a writer, a skin, a prototype's sheets): a sheet is a few thousand pixels, compared in
    // one pass.
    bool Same = M.Source.Width() == W && M.Source.Height() == H;
    for (int32_t Y = 0; Same && Y < H; ++Y)
        Same = std::memcmp(M.Source.ScanLine(Y), Source.ScanLine(Y), size_t(W) * 4) == 0;
    if (Same && M.Made)
        return M.Image;
    M.Source.Assign(&Source);
    M.Image.SetSize(W, H);
    // A sheet of three frames is mirrored frame by frame, so that its frames keep their order.
    const int32_t Frames = SkinSheetFrames(Kind), FH = Frames > 0 ? H / Frames : H;
    for (int32_t F = 0; F < Frames && FH > 0; ++F)
        for (int32_t Y = 0; Y < FH; ++Y)
            std::memcpy(M.Image.ScanLine(F * FH + Y), Source.ScanLine(F * FH + FH - 1 - Y),
                        size_t(W) * 4);
    M.Made = true;
    return M.Image;
}

} // namespace nimb
