// Drawing the strip from its current state. Painting reads fields and never changes one; it
// only draws on the canvas.
#include <nimbtabs/NimbTabs.h>

#include "StripPrivate.h"
#include "TabAnimation.h"
#include "TabImages.h"

#include <algorithm>
#include <climits>

namespace nimb {

namespace {

constexpr UINT CaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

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
    const TTabPlace P = DrawnPlace(index);
    Left = P.Left;
    Right = int64_t(P.Left) + P.Width;
    if (const TGraphic* G = Tab->Graphic()) {
        const int64_t Icon = IconLeftAt(index, P);
        Left = std::min(Left, Icon);
        Right = std::max(Right, Icon + G->Width());
    }
    int64_t TextLeft, TextRight;
    CaptionSpanAt(index, P, TextLeft, TextRight);
    // The caption's shadow is drawn two columns to the right of it.
    if (TextLeft < TextRight) {
        Left = std::min(Left, TextLeft);
        Right = std::max(Right, TextRight + 2);
    }
    if (CloseButtonShown(index)) {
        const TStripRect Button = CloseButtonAt(P);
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
    // A pinned tab's initial, with its shadow two columns to the right, stays within the tab's
    // own columns.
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
    const int64_t Left = AddButtonDrawnLeft();
    const int32_t Bottom = Height() - FBottomHeight;
    return StripPart(Left, Bottom - SheetFrameHeight(*AddButtonSheet()), Left + FAddButtonWidth,
                     Bottom, Width());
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
        const int32_t FH = SheetFrameHeight(*Sheet);
        // A disabled button is its normal frame, faded to DisabledAddButtonAlpha, as toolkits
        // grey a button that cannot be pressed.
        const BLENDFUNCTION Blend{AC_SRC_OVER, 0,
                                  FAddButtonEnabled ? uint8_t(255) : DisabledAddButtonAlpha,
                                  AC_SRC_ALPHA};
        GdiAlphaBlend(DC, AddButtonDrawnLeft(), Height() - FBottomHeight - FH, FAddButtonWidth, FH,
                      Sheet->Canvas().Handle(), 0, FrameTop(FAddButtonState, FH), FAddButtonWidth,
                      FH, Blend);
    }
    PaintTabList();
    // Closing tabs narrow away beneath the others.
    if (FAnimation)
        FAnimation->PaintGhosts(C);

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
        FTabs->GetItem(FSelectedTab - 1)->FTabLeft >= 0 && Shown(FSelectedTab - 1))
        PaintTab(FSelectedTab - 1, tsSelected);

    // A lifted tab is drawn above everything else.
    if (FDragTab >= 0 && FDragTab < Count && FTabs->GetItem(FDragTab)->FTabLeft >= 0 &&
        Shown(FDragTab))
        PaintTab(FDragTab, FDragTab == FSelectedTab - 1 ? tsSelected : tsHot);
    PaintDropMarker();
}

void TNimbTabs::PaintTab(int index, ETabState state) {
    TCanvas& C = Canvas();
    TRect Box, Own;
    // A tab that widens or narrows on its way is drawn directly (an image of each width would
    // serve one frame), and cut to its columns: what stands on it shows as far as it reaches.
    const TTabPlace Drawn = DrawnPlace(index);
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
            DrawTabContent(C, index);
            DC->SetClip(Clip);
        }
        return;
    }
    const TOffscreen* Image =
        FTabImages && index != FDragTab ? FTabImages->Find(index, state, Box) : nullptr;
    if (Image)
        Own = OwnPart(index, Box);
    if (Own.IsEmpty()) {
        DrawTabFrame(C, index, state);
        DrawTabContent(C, index);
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
    const TRect Content = ContentRect(index);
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
            DrawTabContent(C, index);
    }
    DC->SetClip(Clip);
}

TRect TNimbTabs::ContentRect(int index) const {
    const TTNimbItem* Tab = FTabs->GetItem(index);
    int64_t L = INT64_MAX, T = INT64_MAX, R = INT64_MIN, B = INT64_MIN;
    auto Join = [&](int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
        if (Left >= Right || Top >= Bottom)
            return;
        L = std::min(L, Left);
        T = std::min(T, Top);
        R = std::max(R, Right);
        B = std::max(B, Bottom);
    };
    const TTabPlace P = DrawnPlace(index);
    if (CloseButtonShown(index)) {
        const TStripRect Button = CloseButtonAt(P);
        Join(Button.Left, Button.Top, Button.Right, Button.Bottom);
    }
    if (const TGraphic* G = Tab->Graphic()) {
        const int64_t X = IconLeftAt(index, P);
        Join(X, FIconY, X + G->Width(), int64_t(FIconY) + G->Height());
    }
    int64_t TextLeft, TextRight;
    CaptionSpanAt(index, P, TextLeft, TextRight);
    // The caption is cut to its rectangle, its shadow to that rectangle two columns right and
    // a row down.
    Join(TextLeft, FTextY, TextRight + 2, int64_t(FTabHeight) + 1);
    // The tab's states: its colour band along the top edge, its dot and its spinner.
    if (Tab->Color() != clNone && FGroupBandHeight > 0)
        Join(P.Left, 0, int64_t(P.Left) + P.Width, std::min(FGroupBandHeight, FTabHeight));
    if (ModifiedDotShown(index)) {
        const TStripRect D = ModifiedDotRect(index);
        Join(D.Left, D.Top, D.Right, D.Bottom);
    }
    if (Tab->Busy()) {
        const TStripRect S = SpinnerRect(index);
        Join(S.Left, S.Top, S.Right, S.Bottom);
    }
    // A pinned tab's initial, with its shadow.
    if (Tab->Pinned() && ShowsInitial(index)) {
        const TStripRect I = InitialRect(index);
        Join(I.Left, I.Top, I.Right + 2, I.Bottom + 1);
    }
    if (L >= R)
        return {};
    auto Cut = [](int64_t V) { return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); };
    return {Cut(L), Cut(T), Cut(R), Cut(B)};
}

TRect TNimbTabs::OwnPart(int index, const TRect& Box) const {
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
            int64_t L, R;
            TabColumns(I, L, R);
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

void TNimbTabs::DrawTabFrame(TCanvas& C, int index, ETabState state) {
    const TTabPlace P = DrawnPlace(index);
    TBitmap* Sheet = TabsSheet();
    if (!Sheet->Empty())
        AlphaBlendSlices(C.Handle(), DrawCoord(P.Left), 0, DrawCoord(P.Width),
                         Sheet->Canvas().Handle(), 0, FrameTop(state, FTabHeight), Sheet->Width(),
                         FTabHeight, DrawCoord(FTabMargin), 255);
}

void TNimbTabs::DrawTabContent(TCanvas& C, int index) {
    const TTNimbItem* Tab = FTabs->GetItem(index);
    const TTabPlace P = DrawnPlace(index);
    const TStripRect Button = CloseButtonAt(P);
    if (CloseButtonShown(index)) {
        // The hot look wins over the pressed one.
        const int32_t Top = FrameTop(CloseButtonLook(index, FHotCloseButton, FPressedCloseButton),
                                     FCloseButtonHeight);
        const int32_t BW = int32_t(Button.Width()), BH = int32_t(Button.Height());
        GdiAlphaBlend(C.Handle(), DrawCoord(Button.Left), int32_t(Button.Top), BW, BH,
                      ButtonsSheet()->Canvas().Handle(), 0, Top, BW, BH, SourceOverBlend);
    }

    DrawTabStates(C, index);
    // A busy tab's spinner turns in place of its icon.
    if (Tab->Busy() && BusyFrameCount() > 0) {
        TBitmap* Spinner = BusySheet();
        const TStripRect S = SpinnerRect(index);
        const int32_t Size = Spinner->Width();
        GdiAlphaBlend(C.Handle(), DrawCoord(S.Left), DrawCoord(S.Top), Size, Size,
                      Spinner->Canvas().Handle(), 0, (FBusyFrame % BusyFrameCount()) * Size, Size,
                      Size, SourceOverBlend);
    } else if (const TGraphic* G = Tab->Graphic()) {
        C.Draw(DrawCoord(IconLeftAt(index, P)), FIconY, G);
    }
    // A pinned tab shows its icon alone; one without an icon shows its caption's initial.
    if (Tab->Pinned()) {
        if (ShowsInitial(index)) {
            const TStripRect I = InitialRect(index);
            DrawCaptionText(
                C, CaptionInitial(Tab->Caption()),
                {DrawCoord(I.Left), DrawCoord(I.Top), DrawCoord(I.Right), DrawCoord(I.Bottom)});
        }
        return;
    }
    int64_t TextLeft, TextRight;
    CaptionSpanAt(index, P, TextLeft, TextRight);
    DrawCaptionText(C, Tab->Caption(),
                    {DrawCoord(TextLeft), DrawCoord(FTextY), DrawCoord(TextRight), FTabHeight});
}

void TNimbTabs::DrawCaptionText(TCanvas& C, const std::string& Text, RECT R) {
    C.SetFont(*FFont);
    SetBkMode(C.Handle(), TRANSPARENT);
    // With the shadow routine unbound (another strip's lookup failed after this one bound
    // it) the caption is still drawn, plainly.
    if (FTextShadow && DrawShadowTextProc) {
        std::u16string Wide = AnsiToWide(Text);
        CallDrawShadowText(C.Handle(), Wide.c_str(), -1, &R, CaptionFormat,
                           ColorToRGB(FFont->Color()), ColorToRGB(FTextShadowColor), 2, 1);
    } else {
        DrawTextA(C.Handle(), Text.c_str(), -1, &R, CaptionFormat);
    }
}

void TNimbTabs::CaptionSpan(int index, int64_t& Left, int64_t& Right) const {
    CaptionSpanAt(index, LaidOutPlace(index), Left, Right);
}

void TNimbTabs::CaptionSpanAt(int index, const TTabPlace& P, int64_t& Left, int64_t& Right) const {
    const TTNimbItem* Tab = FTabs->GetItem(index);
    Left = int64_t(P.Left) + 2;
    // The text starts IconX pixels after the icon, also for an empty graphic.
    if (const TGraphic* G = Tab->Graphic()) {
        Left = Left + G->Width() + FIconX - 2;
        // A psFit tab squeezed to its minimum width fills the whole span with its caption,
        // which would then touch the icon: it keeps the icon's own gap (IconX) after it.
        if (SqueezedAt(P.Width) || FKeepContentMargins)
            Left = IconLeftAt(index, P) + G->Width() + FIconX;
    } else if (FKeepContentMargins) {
        Left = int64_t(P.Left) + std::max(2, FTabMargin - 1);
    }
    const TStripRect Button = CloseButtonAt(P);
    // The caption ends two pixels before the close button, or before where it would stand.
    // The unsaved-changes dot stands in the button's place and keeps its room, so the caption
    // neither runs up to the dot nor moves when the button takes the dot's place; with
    // CaptionKeepsCloseRoom every tab that may show a button keeps its room.
    const bool KeepRoom = FCaptionKeepsCloseRoom && FShowCloseButtons && !Tab->Pinned();
    Right = (KeepRoom || CloseButtonShown(index) || ModifiedDotShown(index) ? Button.Left
                                                                            : Button.Right) -
            2;
    // Clear of the right edge's slant, which the next tab overlaps, with the shadow drawn two
    // columns right of the text.
    if (FKeepContentMargins)
        Right = std::min<int64_t>(Right, int64_t(P.Left) + P.Width - FTabMargin - 2);
    // A pinned tab has no caption to draw.
    if (Tab->Pinned())
        Right = Left;
}

bool TNimbTabs::Squeezed(const TTNimbItem& Tab) const {
    return SqueezedAt(Tab.FTabWidth);
}

bool TNimbTabs::SqueezedAt(int32_t Width) const {
    return FPaintStyle == psFit && Width <= std::clamp(FMinTabWidth, 1, FMaxTabWidth);
}

int64_t TNimbTabs::IconLeft(int index) const {
    return IconLeftAt(index, LaidOutPlace(index));
}

int64_t TNimbTabs::IconLeftAt(int index, const TTabPlace& P) const {
    const TTNimbItem* Tab = FTabs->GetItem(index);
    // The slanted edge takes up to TabMargin - 1 columns of the tab; a squeezed tab's icon is
    // drawn after them (IconX keeps the default skin's look wherever tabs have room).
    if ((SqueezedAt(P.Width) || FKeepContentMargins) && !Tab->Pinned())
        return int64_t(P.Left) + std::max(FIconX, FTabMargin - 1);
    // A pinned tab shows its icon alone, in its middle.
    if (Tab->Pinned())
        if (const TGraphic* G = Tab->Graphic())
            return int64_t(P.Left) + (int64_t(P.Width) - G->Width()) / 2;
    return int64_t(P.Left) + FIconX;
}

bool TNimbTabs::CloseButtonShown(int index) const {
    const bool Selected = index == FSelectedTab - 1;
    return FShowCloseButtons && !FTabs->GetItem(index)->Pinned() &&
           (!FHideCloseButton || Selected || index == FHotTab) &&
           (FCloseButtonMinWidth <= 0 || Selected ||
            LaidOutPlace(index).Width >= FCloseButtonMinWidth);
}

} // namespace nimb
