// The strip's tab images (TabImages.h).
//
// An image holds what the strip's paint leaves where a tab stands over nothing but the strip's
// background: the background filled, the tab's frame and what stands on it drawn over it. The
// same steps on the same pixels give the same sums, so copying the image there is the paint,
// pixel for pixel. Where something drawn earlier lies beneath the tab (a neighbour's edge, the
// add button, the band), the strip draws the tab directly.
#include "TabImages.h"

#include "StripPrivate.h"
#include "TabGeometry.h"

#include <algorithm>

namespace nimb {

namespace {

// An image larger than this, or images beyond this in all, are not kept: such a tab is drawn
// directly. Twenty tabs in three looks take about a quarter of the whole.
constexpr int64_t MaxImagePixels = int64_t(1) << 18;
constexpr int64_t MaxPixels = int64_t(1) << 20;
// Tabs placed this far from the strip's origin are drawn directly (painting keeps its
// coordinates within this range).
constexpr int64_t MaxPlace = 1000000;

} // namespace

TTabImages::TLook TTabImages::LookOf(int Index, const TNimbTabsPrivate::TTabParts& T) const {
    const TNimbTabsPrivate& S = FStrip;
    const int64_t X = T.Place.Left;
    TLook L;
    L.Width = T.Place.Width;
    L.Left = T.PaintLeft - X;
    L.Right = T.PaintRight - X;
    const TStripRect& B = T.Close;
    L.ButtonLeft = B.Left - X;
    L.ButtonTop = B.Top;
    L.ButtonRight = B.Right - X;
    L.ButtonBottom = B.Bottom;
    if (T.CloseShown)
        L.ButtonLook = FrameTop(CloseButtonLook(Index, S.FHotCloseButton, S.FPressedCloseButton),
                                S.FCloseButtonHeight);
    L.Graphic = T.Icon;
    if (L.Graphic)
        L.IconLeft = T.IconLeft - X;
    L.TextLeft = T.TextLeft - X;
    L.TextRight = T.TextRight - X;
    L.Frames = S.TabsSheet();
    L.Buttons = S.ButtonsSheet();
    L.TabHeight = S.FTabHeight;
    L.Margin = S.FTabMargin;
    L.IconY = S.FIconY;
    L.TextY = S.FTextY;
    L.FontColor = S.CaptionColor(*S.FTabs->GetItem(Index));
    L.ShadowColor = S.FTextShadowColor;
    L.Background = S.Color();
    L.Shadow = S.FTextShadow && DrawShadowTextProc;
    L.Pinned = S.FTabs->GetItem(Index)->Pinned();
    // The rows: the frame's, the caption's shadow one row lower, the button's and the icon's,
    // and those of the states.
    int64_t Top = std::min<int64_t>({0, S.FTextY}), Bottom = int64_t(S.FTabHeight) + 1;
    auto Rows = [&](int64_t T, int64_t B) {
        Top = std::min(Top, T);
        Bottom = std::max(Bottom, B);
    };
    if (L.ButtonLook >= 0)
        Rows(B.Top, B.Bottom);
    if (L.Graphic)
        Rows(T.IconBox.Top, T.IconBox.Bottom);
    if (T.BandColor != clNone) {
        L.Band = T.BandColor;
        L.BandHeight = int32_t(T.Band.Bottom);
    }
    if (T.DotShown) {
        L.Dot = S.ModifiedSheet();
        L.DotLeft = T.Dot.Left - X;
        L.DotTop = T.Dot.Top;
        Rows(T.Dot.Top, T.Dot.Bottom);
    }
    if (T.SpinnerShown) {
        L.Spinner = S.BusySheet();
        L.SpinnerFrame = S.FBusyFrame % S.BusyFrameCount();
        L.SpinnerLeft = T.Spinner.Left - X;
        L.SpinnerTop = T.Spinner.Top;
        Rows(T.Spinner.Top, T.Spinner.Bottom);
    }
    L.Top = int32_t(std::clamp<int64_t>(Top, -MaxPlace, MaxPlace));
    L.Bottom = int32_t(std::clamp<int64_t>(Bottom, -MaxPlace, MaxPlace));
    return L;
}

const TOffscreen* TTabImages::Find(int Index, ETabState State,
                                   const TNimbTabsPrivate::TTabParts& Parts, TRect& Box) {
    const TTNimbItem* Tab = FStrip.FTabs->GetItem(Index);
    const int64_t X = Parts.Place.Left;
    // A tab that calls for the user (attention, an indicator, progress) changes its look as
    // it pulses, lights or fills: it is drawn directly.
    if (!FEnabled || std::abs(X) > MaxPlace || TNimbTabsPrivate::Calls(*Tab))
        return nullptr;
    const TLook Look = LookOf(Index, Parts);
    TSlots& Slots = FImages[Tab][std::min<size_t>(State, 2)];
    // A busy tab keeps one image per spinner frame; once it is no longer busy, the images of
    // the frames go.
    const size_t Slot = std::max(Look.SpinnerFrame, 0);
    if (Look.SpinnerFrame < 0)
        while (Slots.size() > 1) {
            Drop(Slots.back());
            Slots.pop_back();
        }
    if (Slots.size() <= Slot)
        Slots.resize(Slot + 1);
    TImage& Image = Slots[Slot];
    if (!Image.Kept || !(Image.Look == Look) || Image.Caption != Tab->Caption() ||
        !(Image.Font == FStrip.FFont->Data()))
        Make(Image, Index, State, Look, Parts);
    if (!Image.Pixels)
        return nullptr;
    Box = {int32_t(X + Look.Left), Look.Top, int32_t(X + Look.Right), Look.Bottom};
    return Image.Pixels.get();
}

void TTabImages::Make(TImage& Image, int Index, ETabState State, const TLook& Look,
                      const TNimbTabsPrivate::TTabParts& Parts) {
    const TTNimbItem* Tab = FStrip.FTabs->GetItem(Index);
    Drop(Image);
    Image.Kept = true;
    Image.Look = Look;
    Image.Caption = Tab->Caption();
    Image.Font = FStrip.FFont->Data();

    const int64_t W = Look.Right - Look.Left, H = int64_t(Look.Bottom) - Look.Top;
    if (W <= 0 || H <= 0 || W > MaxPlace || W * H > MaxImagePixels || FPixels + W * H > MaxPixels)
        return;

    auto P = std::make_unique<TOffscreen>(int32_t(W), int32_t(H));
    HDC DC = P->DC();
    // The tab's drawing places it at its columns in the strip; the image starts at the first
    // column and row it draws in.
    const int64_t Left = Parts.Place.Left + Look.Left;
    DC->SetOrigin({int32_t(-Left), -Look.Top});
    TCanvas Canvas;
    Canvas.SetHandle(DC);
    Canvas.Brush().SetColor(FStrip.Color());
    Canvas.FillRect({int32_t(Left), Look.Top, int32_t(Left + W), Look.Bottom});
    FStrip.DrawTabFrame(Canvas, Index, State);
    FStrip.DrawTabContent(Canvas, Index, Parts);
    Canvas.SetHandle(nullptr);
    DC->Flush();
    DC->SetOrigin({0, 0});
    FPixels += W * H;
    ++FMade;
    Image.Pixels = std::move(P);
}

void TTabImages::Drop(TImage& Image) {
    if (Image.Pixels)
        FPixels -= int64_t(Image.Pixels->Width()) * Image.Pixels->Height();
    Image.Pixels.reset();
}

void TTabImages::SetEnabled(bool Value) {
    FEnabled = Value;
    Clear();
}

void TTabImages::Clear() {
    FImages.clear();
    FPixels = 0;
}

// ---------------------------------------------------------------------------------------------
// The strip's side: its repaint requests
// ---------------------------------------------------------------------------------------------

void TNimbTabs::Invalidate() {
    TNimbTabsPrivate& S = *FState;
    S.GeometryChanged();
    if (S.FTabImages)
        S.FTabImages->Clear();
    TCustomControl::Invalidate();
}

void TNimbTabs::InvalidateRect(const TRect& Rect) {
    TNimbTabsPrivate& S = *FState;
    if (!S.FKeepGeometry)
        S.GeometryChanged();
    if (S.FTabImages && !S.FKeepImages)
        S.FTabImages->Clear();
    TCustomControl::InvalidateRect(Rect);
}

void TNimbTabsPrivate::InvalidateKeepingImages(const TRect& Rect) {
    FKeepImages = true;
    InvalidateRect(Rect);
    FKeepImages = false;
}

} // namespace nimb
