// Drawing the strip from its current state. Painting reads fields and never changes one; it
// only draws on the canvas, each tab from its parts (Geometry.cpp).
#include "TabGeometry.h"

#include "StripPrivate.h"
#include "TabAnimation.h"
#include "TabImages.h"

#include <algorithm>
#include <climits>

namespace nimb {

namespace {

// A caption's line in its rectangle, and where a long one is cut (ECaptionElide's order).
constexpr UINT CaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT CaptionEllipsis[] = {DT_END_ELLIPSIS, DT_START_ELLIPSIS, DT_PATH_ELLIPSIS, 0};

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

void TNimbTabsPrivate::Paint() {
    TabsPaint();
}

void TNimbTabsPrivate::TabsPaint() {
    TCanvas& C = Canvas();
    HDC DC = C.Handle();
    const int Count = FTabs->Count();

    const TRect Clip = C.ClipRect();
    C.Brush().SetColor(Color());
    C.FillRect(Clip);
    // The whole state is drawn, as always; a tab none of whose columns the clip lets through
    // would draw nothing and is passed over. Its parts are measured once for both.
    auto PaintShown = [&](int I, ETabState State) {
        const TTabParts T = DrawnParts(I);
        if (Side()) {
            if (T.PaintTop < Clip.Bottom && T.PaintBottom > Clip.Top)
                PaintSideTab(I, State, T);
        } else if (T.PaintLeft < Clip.Right && T.PaintRight > Clip.Left) {
            PaintTab(I, State, T);
        }
    };

    if (FShowAddButton) {
        TBitmap* Sheet = AddButtonSheet();
        const int32_t FH = SheetFrameHeight(*Sheet);
        // A disabled button is its normal frame, faded to DisabledAddButtonAlpha, as toolkits
        // grey a button that cannot be pressed.
        const BLENDFUNCTION Blend{AC_SRC_OVER, 0,
                                  FAddButtonEnabled ? uint8_t(255) : DisabledAddButtonAlpha,
                                  AC_SRC_ALPHA};
        // Below the last tab in a column, after it in a row.
        const int32_t X = Side() ? SideAddLeft() : AddButtonDrawnLeft();
        const int32_t Y = Side() ? AddButtonDrawnLeft() : Height() - FBottomHeight - FH;
        GdiAlphaBlend(DC, X, Y, FAddButtonWidth, FH, Sheet->Canvas().Handle(), 0,
                      FrameTop(FAddButtonState, FH), FAddButtonWidth, FH, Blend);
    }
    PaintTabList();
    // Closing tabs narrow away beneath the others; in a column the others close over them.
    if (FAnimation && !Side())
        FAnimation->PaintGhosts(C);

    for (int I = std::max(FFirstTab, 0), End = ScanEnd(); I < End; ++I) {
        if (I == FSelectedTab - 1 || I == FHotTab || I == FDragTab ||
            FTabs->GetItem(I)->FTabLeft < 0)
            continue;
        PaintShown(I, tsNormal);
    }

    if (FHotTab >= 0 && FHotTab < Count && FTabs->GetItem(FHotTab)->FTabLeft >= 0)
        PaintShown(FHotTab, tsHot);

    if (Side()) {
        PaintSideBand();
    } else if (FBottomHeight > 0) {
        TBitmap* Band = BottomSheet();
        GdiAlphaBlend(DC, 0, Height() - FBottomHeight, Width(), FBottomHeight,
                      Band->Canvas().Handle(), 0, 0, Band->Width(), FBottomHeight, SourceOverBlend);
        // A negative thumb width reaches the blend, which draws nothing.
        if (FThumbWidth != 0) {
            TBitmap* Thumb = ScrollBottomSheet();
            GdiAlphaBlend(DC, FThumbLeft, Height() - FBottomHeight, FThumbWidth, FBottomHeight,
                          Thumb->Canvas().Handle(), 0, 0, Thumb->Width(), FBottomHeight,
                          SourceOverBlend);
        }
    }

    if (FSelectedTab >= 1 && FSelectedTab - 1 < Count && FSelectedTab - 1 != FDragTab &&
        FTabs->GetItem(FSelectedTab - 1)->FTabLeft >= 0)
        PaintShown(FSelectedTab - 1, tsSelected);

    // A lifted tab is drawn above everything else.
    if (FDragTab >= 0 && FDragTab < Count && FTabs->GetItem(FDragTab)->FTabLeft >= 0)
        PaintShown(FDragTab, FDragTab == FSelectedTab - 1 ? tsSelected : tsHot);
    PaintDropMarker();
}

void TNimbTabsPrivate::PaintTab(int index, ETabState state, const TTabParts& Parts) {
    TCanvas& C = Canvas();
    TRect Box, Own;
    // A tab that widens or narrows on its way is drawn directly (an image of each width would
    // serve one frame), and cut to its columns: what stands on it shows as far as it reaches.
    const TTabPlace Drawn = Parts.Place;
    if (Drawn.Width != FTabs->GetItem(index)->FTabWidth) {
        HDC DC = C.Handle();
        const TRect Clip = DC->Clip();
        const TPoint O = DC->Origin();
        const int64_t L = int64_t(Drawn.Left) + O.X, R = L + std::max(Drawn.Width, 0);
        const TRect Columns =
            IntersectRect(Clip, {DrawCoord(L), Clip.Top, DrawCoord(R), Clip.Bottom});
        if (!Columns.IsEmpty()) {
            DC->SetClip(Columns);
            DrawTabFrame(C, index, state);
            DrawTabContent(C, index, Parts);
            DC->SetClip(Clip);
        }
        return;
    }
    const TOffscreen* Image =
        FTabImages && index != FDragTab ? FTabImages->Find(index, state, Parts, Box) : nullptr;
    if (Image)
        Own = OwnPart(index, Box);
    if (Own.IsEmpty()) {
        DrawTabFrame(C, index, state);
        DrawTabContent(C, index, Parts);
        return;
    }
    HDC DC = C.Handle();
    BitBlt(DC, Own.Left, Own.Top, Own.Width(), Own.Height(), const_cast<TOffscreen*>(Image)->DC(),
           Own.Left - Box.Left, Own.Top - Box.Top);
    // The rest of the tab's rectangle is drawn over what lies beneath it there: its columns
    // on either side of its own part, and the rows below it.
    const TRect Rest[] = {{Box.Left, Box.Top, Own.Left, Box.Bottom},
                          {Own.Right, Box.Top, Box.Right, Box.Bottom},
                          {Own.Left, Own.Bottom, Own.Right, Box.Bottom}};
    const TRect Clip = DC->Clip();
    const TPoint O = DC->Origin();
    const TRect& Content = Parts.Content;
    for (const TRect& R : Rest) {
        const TRect Part =
            IntersectRect(Clip, {R.Left + O.X, R.Top + O.Y, R.Right + O.X, R.Bottom + O.Y});
        if (Part.IsEmpty())
            continue;
        DC->SetClip(Part);
        DrawTabFrame(C, index, state);
        // The edges where neighbours overlap seldom hold any of the close button, icon or
        // caption; measuring a caption only to cut it away costs more than the edge itself.
        if (!IntersectRect(R, Content).IsEmpty())
            DrawTabContent(C, index, Parts);
    }
    DC->SetClip(Clip);
}

TRect TNimbTabsPrivate::OwnPart(int index, const TRect& Box) const {
    // The strip draws its tabs in layers: the unselected ones from the first, then the hot
    // one, the band, the selected one, and last a lifted one.
    auto Layer = [this](int I) {
        return I == FDragTab ? 3 : I == FSelectedTab - 1 ? 2 : I == FHotTab ? 1 : 0;
    };
    const int Mine = Layer(index);
    auto Earlier = [&](int I) { return Layer(I) < Mine || (Layer(I) == Mine && I < index); };
    int64_t Left = Box.Left, Right = Box.Right;
    int32_t Bottom = Box.Bottom;
    if (Mine >= 2 && FBottomHeight > 0)
        Bottom = std::min(Bottom, Height() - FBottomHeight);
    // The buttons, and tabs closing on their way out, are drawn before the tabs.
    auto Under = [&](const TRect& Add) {
        if (!Add.IsEmpty() && Add.Left < Right && Add.Right > Left && Add.Top < Bottom &&
            Add.Bottom > Box.Top) {
            if (Add.Left <= Left)
                Left = std::max<int64_t>(Left, Add.Right);
            else if (Add.Right >= Right)
                Right = std::min<int64_t>(Right, Add.Left);
            else
                return false;
        }
        return true;
    };
    for (const TRect& Add : {AddButtonPaintRect(), TabListPaintRect()})
        if (!Under(Add))
            return {};
    const bool Sliding = FAnimation && FAnimation->Running();
    if (Sliding)
        for (const TRect& Ghost : FAnimation->GhostRects())
            if (!Under(Ghost))
                return {};
    // Tabs stand in order, overlapping only their neighbours: the walk each way ends at the
    // second tab in a row that reaches no further than the part. Tabs on their way may pass
    // over others, and then every tab is looked at.
    const int First = std::max(FFirstTab, 0), End = ScanEnd();
    const int MaxClear = Sliding ? INT_MAX : 2;
    for (int Step : {-1, 1}) {
        int Clear = 0;
        for (int I = index + Step; I >= First && I < End && Clear < MaxClear; I += Step) {
            if (FTabs->GetItem(I)->FTabLeft < 0 || !Earlier(I))
                continue;
            const TTabParts T = DrawnParts(I);
            const int64_t L = T.PaintLeft, R = T.PaintRight;
            if (R <= Left || L >= Right) {
                ++Clear;
                continue;
            }
            Clear = 0;
            if (L <= Left)
                Left = std::max(Left, R);
            else if (R >= Right)
                Right = std::min(Right, L);
            else
                return {};
        }
    }
    if (Left >= Right || Box.Top >= Bottom)
        return {};
    return {int32_t(Left), Box.Top, int32_t(Right), Bottom};
}

void TNimbTabsPrivate::DrawTabFrame(TCanvas& C, int index, ETabState state) {
    // A column's tab stands across it, drawn at its own rows' top (PaintSideTab).
    const TTabPlace P = Side() ? SideAcross(index) : DrawnPlace(index);
    TBitmap* Sheet = Side() ? SideTabsSheet() : TabsSheet();
    if (!Sheet->Empty())
        AlphaBlendSlices(C.Handle(), DrawCoord(P.Left), 0, DrawCoord(P.Width),
                         Sheet->Canvas().Handle(), 0, FrameTop(state, FTabHeight), Sheet->Width(),
                         FTabHeight, DrawCoord(FTabMargin), 255);
}

void TNimbTabsPrivate::DrawTabContent(TCanvas& C, int index, const TTabParts& T) {
    const TTNimbItem* Tab = FTabs->GetItem(index);
    if (T.CloseShown) {
        const int32_t Top = FrameTop(CloseButtonLook(index, FHotCloseButton, FPressedCloseButton),
                                     FCloseButtonHeight);
        const int32_t BW = int32_t(T.Close.Width()), BH = int32_t(T.Close.Height());
        GdiAlphaBlend(C.Handle(), DrawCoord(T.Close.Left), int32_t(T.Close.Top), BW, BH,
                      ButtonsSheet()->Canvas().Handle(), 0, Top, BW, BH, SourceOverBlend);
    }

    DrawTabStates(C, T);
    // A busy tab's spinner turns in place of its icon.
    if (T.SpinnerShown) {
        TBitmap* Spinner = BusySheet();
        const int32_t Size = Spinner->Width();
        GdiAlphaBlend(C.Handle(), DrawCoord(T.Spinner.Left), DrawCoord(T.Spinner.Top), Size, Size,
                      Spinner->Canvas().Handle(), 0, (FBusyFrame % BusyFrameCount()) * Size, Size,
                      Size, SourceOverBlend);
    } else if (T.Icon) {
        C.Draw(DrawCoord(T.IconLeft), FIconY, T.Icon);
    }
    // A pinned tab shows its icon alone; one without an icon shows its caption's initial.
    if (Tab->Pinned()) {
        if (T.InitialShown) {
            const TStripRect& I = T.Initial;
            DrawCaptionText(
                C, CaptionInitial(Tab->Caption()), CaptionColor(*Tab),
                {DrawCoord(I.Left), DrawCoord(I.Top), DrawCoord(I.Right), DrawCoord(I.Bottom)});
        }
        return;
    }
    DrawCaptionText(C, Tab->Caption(), CaptionColor(*Tab),
                    {DrawCoord(T.TextLeft), DrawCoord(FTextY), DrawCoord(T.TextRight), FTabHeight});
}

TColor TNimbTabsPrivate::CaptionColor(const TTNimbItem& Tab) const {
    const TColor Own = Tab.TextColor() != clNone ? Tab.TextColor() : FFont->Color();
    if (!Tab.FDisabled)
        return Own;
    // A disabled tab's caption is dimmed halfway to the strip's colour, as toolkits grey the
    // text of what cannot be chosen.
    const uint32_t A = uint32_t(ColorToRGB(Own)), B = uint32_t(ColorToRGB(Color()));
    return TColor(((A & 0xFEFEFE) >> 1) + ((B & 0xFEFEFE) >> 1));
}

void TNimbTabsPrivate::DrawCaptionText(TCanvas& C, const std::string& Text, TColor Color, RECT R) {
    C.SetFont(*FFont);
    C.Font().SetColor(Color);
    SetBkMode(C.Handle(), TRANSPARENT);
    UINT Format = CaptionFormat | CaptionEllipsis[std::min<int>(FCaptionElide, ceNone)];
    // Without an ellipsis a caption too long for its room is cut at its end: it starts at the
    // room's left edge, where centring would cut it at both.
    if (FCaptionElide == ceNone && CaptionExtent(*FFont, Text).X > int64_t(R.Right) - R.Left)
        Format &= ~DT_CENTER;
    // With the shadow routine unbound (another strip's lookup failed after this one bound
    // it) the caption is still drawn, plainly.
    if (FTextShadow && DrawShadowTextProc) {
        std::u16string Wide = AnsiToWide(Text);
        CallDrawShadowText(C.Handle(), Wide.c_str(), -1, &R, Format, ColorToRGB(Color),
                           ColorToRGB(FTextShadowColor), 2, 1);
    } else {
        DrawTextA(C.Handle(), Text.c_str(), -1, &R, Format);
    }
}

} // namespace nimb
