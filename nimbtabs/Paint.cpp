// Drawing the strip from its current state. Painting reads fields and never changes one; it
// only draws on the canvas.
#include <nimbtabs/NimbTabs.h>

#include "StripPrivate.h"

#include <algorithm>

namespace nimb {

namespace {

constexpr BLENDFUNCTION SkinBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
constexpr UINT CaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// The first row of a three-frame sheet's frame for a state: the frame order (normal, hot,
// selected from the top) differs from the value order.
int32_t FrameTop(ETabState State, int32_t FrameHeight) {
    switch (State) {
    case tsSelected:
        return 2 * FrameHeight;
    case tsHot:
        return FrameHeight;
    default:
        return 0;
    }
}

// Positions and sizes handed to the drawing services. Properties may hold any 32-bit value, so
// the strip adds them up in 64 bits and keeps the results within a million pixels of the
// origin: far beyond any surface, and small enough that the services' own sums, differences
// and text metrics (a caption rectangle's width in pango units) stay within 32 bits.
constexpr int64_t DrawLimit = 1000000;
int32_t DrawCoord(int64_t V) {
    return static_cast<int32_t>(std::clamp(V, -DrawLimit, DrawLimit));
}

} // namespace

void AlphaBlendSlices(HDC Dest, int32_t DX, int32_t DY, int32_t DW, HDC Src, int32_t SX, int32_t SY,
                      int32_t SW, int32_t H, int32_t Margin, uint8_t Alpha) {
    BLENDFUNCTION Blend{AC_SRC_OVER, 0, Alpha, AC_SRC_ALPHA};
    const int64_t M = Margin;
    GdiAlphaBlend(Dest, DX, DY, Margin, H, Src, SX, SY, Margin, H, Blend);
    GdiAlphaBlend(Dest, DrawCoord(DX + M), DY, DrawCoord(DW - 2 * M), H, Src, DrawCoord(SX + M), SY,
                  DrawCoord(SW - 2 * M), H, Blend);
    GdiAlphaBlend(Dest, DrawCoord(int64_t(DX) + DW - M), DY, Margin, H, Src,
                  DrawCoord(int64_t(SX) + SW - M), SY, Margin, H, Blend);
}

void TNimbTabs::Paint() {
    TabsPaint();
}

int32_t TNimbTabs::AddButtonLeft() const {
    if (FEndTab >= 1 && FEndTab <= FTabs->Count()) {
        const TTNimbItem* Last = FTabs->GetItem(FEndTab - 1);
        return DrawCoord(int64_t(Last->FTabLeft) + Last->FTabWidth + FAddButtonX);
    }
    return FAddButtonX;
}

void TNimbTabs::TabColumns(int index, int64_t& Left, int64_t& Right) const {
    const TTNimbItem* Tab = FTabs->GetItem(index);
    Left = Tab->FTabLeft;
    Right = int64_t(Tab->FTabLeft) + Tab->FTabWidth;
    if (const TGraphic* G = Tab->Picture()->Graphic()) {
        const int64_t Icon = IconLeft(index);
        Left = std::min(Left, Icon);
        Right = std::max(Right, Icon + G->Width());
    }
    int64_t TextLeft, TextRight;
    CaptionSpan(index, TextLeft, TextRight);
    // The caption's shadow is drawn two columns to the right of it.
    if (TextLeft < TextRight) {
        Left = std::min(Left, TextLeft);
        Right = std::max(Right, TextRight + 2);
    }
    if (CloseButtonShown(index)) {
        const TStripRect Button = CloseButtonRect(*Tab);
        Left = std::min(Left, Button.Left);
        Right = std::max(Right, Button.Right);
    }
    // The spinner and the dot stand inside the tab in any skin that places them sensibly;
    // their own columns are taken in all the same.
    auto Take = [&](const TStripRect& State) {
        if (State.Left < State.Right) {
            Left = std::min(Left, State.Left);
            Right = std::max(Right, State.Right);
        }
    };
    if (Tab->Busy())
        Take(SpinnerRect(index));
    if (Tab->Modified())
        Take(ModifiedDotRect(index));
}

namespace {
// Columns Left to Right over rows Top to Bottom, cut to a strip Width wide.
TRect StripPart(int64_t Left, int32_t Top, int64_t Right, int32_t Bottom, int32_t Width) {
    const int64_t L = std::clamp<int64_t>(Left, 0, Width), R = std::clamp<int64_t>(Right, 0, Width);
    return L < R && Top < Bottom ? TRect{int32_t(L), Top, int32_t(R), Bottom} : TRect{};
}
} // namespace

TRect TNimbTabs::TabPaintRect(int index) const {
    if (index < 0 || index >= FTabs->Count() || FTabs->GetItem(index)->FTabLeft < 0)
        return {};
    int64_t Left, Right;
    TabColumns(index, Left, Right);
    return StripPart(Left, 0, Right, Height(), Width());
}

TRect TNimbTabs::AddButtonPaintRect() const {
    if (!FShowAddButton)
        return {};
    const int64_t Left = AddButtonLeft();
    const int32_t Bottom = Height() - FBottomHeight;
    return StripPart(Left, Bottom - AddButtonSheet()->Height() / 3, Left + FAddButtonWidth, Bottom,
                     Width());
}

void TNimbTabs::TabsPaint() {
    TCanvas& C = Canvas();
    HDC DC = C.Handle();
    const int Count = FTabs->Count();

    const TRect Clip = C.ClipRect();
    C.Brush().SetColor(Color());
    C.FillRect(Clip);
    // The whole state is drawn, as always; a tab none of whose columns the clip lets through
    // would draw nothing and is passed over.
    auto Shown = [&](int I) {
        int64_t L, R;
        TabColumns(I, L, R);
        return L < Clip.Right && R > Clip.Left;
    };

    if (FShowAddButton) {
        TBitmap* Sheet = AddButtonSheet();
        int32_t FH = Sheet->Height() / 3;
        GdiAlphaBlend(DC, AddButtonLeft(), Height() - FBottomHeight - FH, FAddButtonWidth, FH,
                      Sheet->Canvas().Handle(), 0, FrameTop(FAddButtonState, FH), FAddButtonWidth,
                      FH, SkinBlend);
    }

    for (int I = std::max(FFirstTab, 0), End = ScanEnd(); I < End; ++I) {
        if (I == FSelectedTab - 1 || I == FHotTab || I == FDragTab ||
            FTabs->GetItem(I)->FTabLeft < 0 || !Shown(I))
            continue;
        PaintTab(I, tsNormal);
    }

    if (FHotTab >= 0 && FHotTab < Count && FTabs->GetItem(FHotTab)->FTabLeft >= 0 && Shown(FHotTab))
        PaintTab(FHotTab, tsHot);

    if (FBottomHeight > 0) {
        TBitmap* Band = BottomSheet();
        GdiAlphaBlend(DC, 0, Height() - FBottomHeight, Width(), FBottomHeight,
                      Band->Canvas().Handle(), 0, 0, Band->Width(), FBottomHeight, SkinBlend);
        // A negative thumb width reaches the blend, which draws nothing.
        if (FThumbWidth != 0) {
            TBitmap* Thumb = ScrollBottomSheet();
            GdiAlphaBlend(DC, FThumbLeft, Height() - FBottomHeight, FThumbWidth, FBottomHeight,
                          Thumb->Canvas().Handle(), 0, 0, Thumb->Width(), FBottomHeight, SkinBlend);
        }
    }

    if (FSelectedTab >= 1 && FSelectedTab - 1 < Count && FSelectedTab - 1 != FDragTab &&
        FTabs->GetItem(FSelectedTab - 1)->FTabLeft >= 0 && Shown(FSelectedTab - 1))
        PaintTab(FSelectedTab - 1, tsSelected);

    // A lifted tab is drawn above everything else.
    if (FDragTab >= 0 && FDragTab < Count && FTabs->GetItem(FDragTab)->FTabLeft >= 0 &&
        Shown(FDragTab))
        PaintTab(FDragTab, FDragTab == FSelectedTab - 1 ? tsSelected : tsHot);
}

void TNimbTabs::PaintTab(int index, ETabState state) {
    TCanvas& C = Canvas();
    const TTNimbItem* Tab = FTabs->GetItem(index);
    const int64_t X = Tab->FTabLeft, W = Tab->FTabWidth;

    TBitmap* Sheet = TabsSheet();
    if (!Sheet->Empty())
        AlphaBlendSlices(C.Handle(), DrawCoord(X), 0, DrawCoord(W), Sheet->Canvas().Handle(), 0,
                         FrameTop(state, FTabHeight), Sheet->Width(), FTabHeight,
                         DrawCoord(FTabMargin), 255);

    const TStripRect Button = CloseButtonRect(*Tab);
    if (CloseButtonShown(index)) {
        // The hot look wins over the pressed one.
        int32_t Top = index == FHotCloseButton       ? FCloseButtonHeight
                      : index == FPressedCloseButton ? 2 * FCloseButtonHeight
                                                     : 0;
        const int32_t BW = int32_t(Button.Width()), BH = int32_t(Button.Height());
        GdiAlphaBlend(C.Handle(), DrawCoord(Button.Left), int32_t(Button.Top), BW, BH,
                      ButtonsSheet()->Canvas().Handle(), 0, Top, BW, BH, SkinBlend);
    }

    DrawTabStates(index);
    // A busy tab's spinner turns in place of its icon.
    if (Tab->Busy() && BusyFrameCount() > 0) {
        TBitmap* Spinner = BusySheet();
        const TStripRect S = SpinnerRect(index);
        const int32_t Size = Spinner->Width();
        GdiAlphaBlend(C.Handle(), DrawCoord(S.Left), DrawCoord(S.Top), Size, Size,
                      Spinner->Canvas().Handle(), 0, (FBusyFrame % BusyFrameCount()) * Size, Size,
                      Size, SkinBlend);
    } else if (const TGraphic* G = Tab->Picture()->Graphic()) {
        C.Draw(DrawCoord(IconLeft(index)), FIconY, G);
    }
    // A pinned tab shows its icon alone.
    if (Tab->Pinned())
        return;
    int64_t TextLeft, TextRight;
    CaptionSpan(index, TextLeft, TextRight);

    C.SetFont(*FFont);
    SetBkMode(C.Handle(), TRANSPARENT);
    RECT R{DrawCoord(TextLeft), DrawCoord(FTextY), DrawCoord(TextRight), FTabHeight};

    // With the shadow routine unbound (another strip's lookup failed after this one bound
    // it) the caption is still drawn, plainly.
    if (FTextShadow && DrawShadowTextProc) {
        std::u16string Text = AnsiToWide(Tab->Caption());
        CallDrawShadowText(C.Handle(), Text.c_str(), -1, &R, CaptionFormat,
                           ColorToRGB(FFont->Color()), ColorToRGB(FTextShadowColor), 2, 1);
    } else {
        DrawTextA(C.Handle(), Tab->Caption().c_str(), -1, &R, CaptionFormat);
    }
}

void TNimbTabs::CaptionSpan(int index, int64_t& Left, int64_t& Right) const {
    const TTNimbItem* Tab = FTabs->GetItem(index);
    Left = int64_t(Tab->FTabLeft) + 2;
    // The text starts IconX pixels after the icon, also for an empty graphic.
    if (const TGraphic* G = Tab->Picture()->Graphic()) {
        Left = Left + G->Width() + FIconX - 2;
        // A psFit tab squeezed to its minimum width fills the whole span with its caption,
        // which would then touch the icon: it keeps the icon's own gap (IconX) after it.
        if (Squeezed(*Tab))
            Left = IconLeft(index) + G->Width() + FIconX;
    }
    const TStripRect Button = CloseButtonRect(*Tab);
    // The caption ends two pixels before the close button, or before where it would stand.
    Right = (CloseButtonShown(index) ? Button.Left : Button.Right) - 2;
    // A pinned tab has no caption to draw.
    if (Tab->Pinned())
        Right = Left;
}

bool TNimbTabs::Squeezed(const TTNimbItem& Tab) const {
    return FPaintStyle == psFit && Tab.FTabWidth <= std::clamp(FMinTabWidth, 1, FMaxTabWidth);
}

int64_t TNimbTabs::IconLeft(int index) const {
    const TTNimbItem* Tab = FTabs->GetItem(index);
    // The slanted edge takes up to TabMargin - 1 columns of the tab; a squeezed tab's icon is
    // drawn after them (IconX keeps the default skin's look wherever tabs have room).
    if (Squeezed(*Tab) && !Tab->Pinned())
        return int64_t(Tab->FTabLeft) + std::max(FIconX, FTabMargin - 1);
    // A pinned tab shows its icon alone, in its middle.
    if (Tab->Pinned())
        if (const TGraphic* G = Tab->Picture()->Graphic())
            return int64_t(Tab->FTabLeft) + (int64_t(Tab->FTabWidth) - G->Width()) / 2;
    return int64_t(Tab->FTabLeft) + FIconX;
}

bool TNimbTabs::CloseButtonShown(int index) const {
    return FShowCloseButtons && !FTabs->GetItem(index)->Pinned() &&
           (!FHideCloseButton || index == FSelectedTab - 1 || index == FHotTab);
}

} // namespace nimb
