// Where everything stands: a tab's parts for its place (TabGeometry.h), the buttons' places, the
// rectangles the repaint requests cover, and the hit test's questions, all read from the
// layout's results and the skin's measures. Painting draws from these and computes none of its
// own.
//
// Sections:
//   1. A tab's parts
//   2. The strip's questions about a tab: where it is, its caption, its close button
//   3. The buttons and the repaint rectangles
//   4. The hit test's geometry and its questions
#include "TabGeometry.h"

#include "StripPrivate.h"
#include "TabAnimation.h"

#include <algorithm>
#include <climits>

namespace nimb {

namespace {

// Columns Left to Right over rows Top to Bottom, cut to a strip Width wide.
TRect StripPart(int64_t Left, int32_t Top, int64_t Right, int32_t Bottom, int32_t Width) {
    const int64_t L = std::clamp<int64_t>(Left, 0, Width), R = std::clamp<int64_t>(Right, 0, Width);
    return L < R && Top < Bottom ? TRect{int32_t(L), Top, int32_t(R), Bottom} : TRect{};
}

int32_t Cut32(int64_t V) {
    return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

// Places handed to the drawing services stay within a million pixels of the origin, as the
// strip's other drawing does.
int32_t DrawLimit(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, -1000000, 1000000));
}

// The smallest rectangle holding every non-empty part joined into it.
struct TJoin {
    int64_t L = INT64_MAX, T = INT64_MAX, R = INT64_MIN, B = INT64_MIN;
    void Add(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom) {
        if (Left >= Right || Top >= Bottom)
            return;
        L = std::min(L, Left);
        T = std::min(T, Top);
        R = std::max(R, Right);
        B = std::max(B, Bottom);
    }
    void Add(const TStripRect& P) { Add(P.Left, P.Top, P.Right, P.Bottom); }
    TRect Rect() const { return L < R ? TRect{Cut32(L), Cut32(T), Cut32(R), Cut32(B)} : TRect{}; }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. A tab's parts
// ---------------------------------------------------------------------------------------------

TNimbTabsPrivate::TTabParts TNimbTabsPrivate::RowParts(int Index, const TTabPlace& P,
                                                       bool CloseShown) const {
    const TTNimbItem* Tab = FTabs->GetItem(Index);
    // A collapsed column shows every tab as a pinned one, an icon alone; its dot stays.
    const bool OwnPinned = Tab->Pinned(), Pinned = OwnPinned || Compact();
    const TGraphic* G = Tab->Graphic();
    const int64_t Left = P.Left, Right = Left + P.Width;
    // A psFit tab squeezed to its minimum width keeps its icon and caption clear of its slanted
    // edges and of each other, as every tab does with KeepContentMargins.
    const bool Apart = SqueezedAt(P.Width) || FKeepContentMargins;
    TTabParts T;
    T.Place = P;
    T.Frame = {Left, 0, Right, FTabHeight};

    // The close button: its right edge CloseButtonX in from the tab's, as wide as its sheet,
    // FCloseButtonHeight rows from its top row down.
    const int64_t CloseRight = Right - FCloseButtonX, CloseTop = CloseButtonTop();
    T.Close = {CloseRight - ButtonsSheet()->Width(), CloseTop, CloseRight,
               CloseTop + FCloseButtonHeight};
    T.CloseShown = CloseShown;

    // The icon stands IconX in; clear of the slanted left edge (TabMargin - 1 columns) where
    // the tab keeps its parts apart; a pinned tab shows it alone, in its middle.
    T.Icon = G;
    if (Apart && !Pinned)
        T.IconLeft = Left + std::max(FIconX, FTabMargin - 1);
    else if (Pinned && G)
        T.IconLeft = Left + (int64_t(P.Width) - G->Width()) / 2;
    else
        T.IconLeft = Left + FIconX;
    if (G)
        T.IconBox = {T.IconLeft, FIconY, T.IconLeft + G->Width(), int64_t(FIconY) + G->Height()};

    // The dot stands centred on the close button, or level with the caption's middle row.
    const TBitmap* DotSheet = ModifiedSheet();
    const int64_t DotLeft = T.Close.Left + (T.Close.Width() - DotSheet->Width()) / 2;
    const int64_t DotTop = FCentreModifiedDot
                               ? (int64_t(FTextY) + FTabHeight - DotSheet->Height()) / 2
                               : T.Close.Top + (T.Close.Height() - DotSheet->Height()) / 2;
    T.Dot = {DotLeft, DotTop, DotLeft + DotSheet->Width(), DotTop + DotSheet->Height()};
    T.DotShown = Tab->Modified() && !OwnPinned && !DotSheet->Empty() && !CloseShown;
    // Without a close button's place the dot sits on the icon's top right corner, as a badge.
    if (Pinned && !OwnPinned) {
        const int64_t Right =
            G ? T.IconBox.Right : Left + (int64_t(P.Width) + DotSheet->Width()) / 2;
        const int64_t Top = std::max<int64_t>(G ? T.IconBox.Top - DotSheet->Height() / 2 : 1, 0);
        T.Dot = {Right - DotSheet->Width(), Top, Right, Top + DotSheet->Height()};
    }

    // The caption starts IconX after the icon (also for an empty graphic) and ends two pixels
    // before the close button, or before where it would stand. The dot keeps the button's room,
    // so the caption neither runs up to it nor moves when the button takes its place; with
    // CaptionKeepsCloseRoom every tab that may show a button keeps its room.
    T.TextLeft = Left + 2;
    if (G) {
        T.TextLeft = T.TextLeft + G->Width() + FIconX - 2;
        if (Apart)
            T.TextLeft = T.IconLeft + G->Width() + FIconX;
    } else if (FKeepContentMargins) {
        T.TextLeft = Left + std::max(2, FTabMargin - 1);
    }
    const bool KeepRoom = FCaptionKeepsCloseRoom && FShowCloseButtons && !Pinned && !Tab->FNoClose;
    T.TextRight = (KeepRoom || CloseShown || T.DotShown ? T.Close.Left : T.Close.Right) - 2;
    // Clear of the right edge's slant, which the next tab overlaps, with the shadow drawn two
    // columns right of the text.
    if (FKeepContentMargins)
        T.TextRight = std::min<int64_t>(T.TextRight, Right - FTabMargin - 2);
    // Room a program keeps for widgets of its own: on the left where the icon would stand (the
    // icon and caption move past it), on the right before the close button's place, or before
    // the right edge where the tab has none (the caption ends two columns before it). A pinned
    // tab shows its icon alone and keeps none.
    if (const int ReservedLeft = Tab->ReservedWidth(false); ReservedLeft > 0 && !Pinned) {
        const int64_t At = Apart ? Left + std::max(FIconX, FTabMargin - 1) : Left + FIconX;
        T.LeftBox = {At, 0, At + ReservedLeft, FTabHeight};
        T.IconLeft += ReservedLeft;
        T.IconBox.Left += ReservedLeft;
        T.IconBox.Right += ReservedLeft;
        T.TextLeft += ReservedLeft;
    }
    if (const int ReservedRight = Tab->ReservedWidth(true); ReservedRight > 0 && !Pinned) {
        const int64_t End = FShowCloseButtons && !Tab->FNoClose ? T.Close.Left : T.Close.Right;
        T.RightBox = {End - ReservedRight, 0, End, FTabHeight};
        T.TextRight = std::min<int64_t>(T.TextRight, T.RightBox.Left - 2);
    }
    // A pinned tab has no caption to draw.
    if (Pinned)
        T.TextRight = T.TextLeft;

    // The spinner turns where the icon stands, centred on it; a pinned tab without an icon has
    // it in its middle, where its initial stands while it is not busy.
    const int Frames = BusyFrameCount();
    if (Frames > 0) {
        const int32_t Size = BusySheet()->Width();
        int64_t SL = T.IconLeft, SpinTop = FIconY;
        if (G) {
            SL += (int64_t(G->Width()) - Size) / 2;
            SpinTop += (int64_t(G->Height()) - Size) / 2;
        } else if (Pinned) {
            SL = Left + (int64_t(P.Width) - Size) / 2;
        }
        T.Spinner = {SL, SpinTop, SL + Size, SpinTop + Size};
    }
    T.SpinnerShown = Tab->Busy() && Frames > 0;

    // The initial: the caption's rows over the whole tab, two pixels in from either edge.
    T.Initial = {Left + 2, FTextY, Right - 2, FTabHeight};
    T.InitialShown = Pinned && !G && !T.SpinnerShown &&
                     Tab->Caption().find_first_not_of(" \t") != std::string::npos;

    // The band runs along the tab's top edge, inside the slanted margins so that neighbouring
    // groups stay apart where tabs overlap.
    if (Tab->Color() != clNone && FGroupBandHeight > 0) {
        const int64_t Inset = std::min<int64_t>(FTabMargin / 2, P.Width / 4);
        T.BandColor = Tab->Color();
        T.Band = {Left + Inset, 0, Right - Inset, std::min(FGroupBandHeight, FTabHeight)};
    }

    // Every column the tab draws in: its frame, its icon, its caption with the shadow two
    // columns to its right, its button, and its states (which stand inside the tab in any skin
    // that places them sensibly; their own columns are taken all the same). A pinned tab's
    // initial, with its shadow, stays within the tab's own columns.
    T.PaintLeft = Left;
    T.PaintRight = Right;
    auto Columns = [&](int64_t L, int64_t R) {
        if (L < R) {
            T.PaintLeft = std::min(T.PaintLeft, L);
            T.PaintRight = std::max(T.PaintRight, R);
        }
    };
    if (G)
        Columns(T.IconBox.Left, T.IconBox.Right);
    if (T.TextLeft < T.TextRight)
        Columns(T.TextLeft, T.TextRight + 2);
    if (CloseShown)
        Columns(T.Close.Left, T.Close.Right);
    if (Tab->Busy())
        Columns(T.Spinner.Left, T.Spinner.Right);
    if (Tab->Modified())
        Columns(T.Dot.Left, T.Dot.Right);

    // Where what stands on the frame draws: the caption is cut to its rectangle, its shadow to
    // that rectangle two columns right and a row down.
    TJoin Content;
    if (CloseShown)
        Content.Add(T.Close);
    Content.Add(T.IconBox);
    Content.Add(T.TextLeft, FTextY, T.TextRight + 2, int64_t(FTabHeight) + 1);
    Content.Add(T.Band);
    if (T.DotShown)
        Content.Add(T.Dot);
    if (Tab->Busy())
        Content.Add(T.Spinner);
    if (T.InitialShown)
        Content.Add(T.Initial.Left, T.Initial.Top, T.Initial.Right + 2, T.Initial.Bottom + 1);
    T.Content = Content.Rect();
    return T;
}

TNimbTabsPrivate::TTabParts TNimbTabsPrivate::DrawnParts(int Index) const {
    return PartsOf(Index, DrawnPlace(Index), CloseButtonShown(Index));
}

TNimbTabsPrivate::TTabParts TNimbTabsPrivate::LaidOutParts(int Index) const {
    return PartsOf(Index, LaidOutPlace(Index), CloseButtonShown(Index));
}

// ---------------------------------------------------------------------------------------------
// 2. The strip's questions about a tab
// ---------------------------------------------------------------------------------------------

bool TNimbTabsPrivate::CloseButtonShown(int index) const {
    const bool Selected = index == FSelectedTab - 1;
    return FShowCloseButtons && !FTabs->GetItem(index)->Pinned() &&
           !FTabs->GetItem(index)->FNoClose && !Compact() &&
           (!FHideCloseButton || Selected || index == FHotTab) &&
           (FCloseButtonMinWidth <= 0 || Selected ||
            (Side() ? SideWidth() : LaidOutPlace(index).Width) >= FCloseButtonMinWidth);
}

bool TNimbTabsPrivate::SqueezedAt(int32_t Width) const {
    return FPaintStyle == psFit && Width <= std::clamp(FMinTabWidth, 1, FMaxTabWidth);
}

void TNimbTabsPrivate::CaptionSpan(int index, int64_t& Left, int64_t& Right) const {
    const TTabParts T = LaidOutParts(index);
    Left = T.TextLeft;
    Right = T.TextRight;
}

TStripRect TNimbTabsPrivate::CloseButtonRect(int index) const {
    if (Side())
        return LaidOutParts(index).Close;
    const TTabPlace P = LaidOutPlace(index);
    const int64_t Right = int64_t(P.Left) + P.Width - FCloseButtonX, Top = CloseButtonTop();
    return {Right - ButtonsSheet()->Width(), Top, Right, Top + FCloseButtonHeight};
}

std::string TNimbTabsPrivate::CaptionInitial(const std::string& Caption) {
    // The first character that is not a space, with the continuation bytes of its UTF-8 form.
    size_t Start = Caption.find_first_not_of(" \t");
    if (Start == std::string::npos)
        return {};
    size_t End = Start + 1;
    while (End < Caption.size() && (uint8_t(Caption[End]) & 0xC0) == 0x80)
        ++End;
    return Caption.substr(Start, End - Start);
}

int TNimbTabsPrivate::ScanEnd() const {
    const int Count = FTabs->Count();
    // The layout leaves every tab past its run unplaced (FTabLeft -1), so painting and the
    // hit test stop there; a tab that joined or moved since may stand anywhere with the place
    // it was made with, and then every tab is looked at.
    return FTabsMoved ? Count : std::clamp<int>(FEndTab, 0, Count);
}

TRect TNimbTabsPrivate::TabRect(int Index) const {
    if (Index < 0 || Index >= FTabs->Count())
        return {};
    const TTabPlace P = LaidOutPlace(Index);
    if (P.Left < 0)
        return {};
    if (Side()) {
        const TTabPlace A = SideAcross(Index);
        return {A.Left, P.Left, Cut32(int64_t(A.Left) + A.Width),
                Cut32(int64_t(P.Left) + FTabHeight)};
    }
    return {P.Left, 0, Cut32(int64_t(P.Left) + P.Width), FTabHeight};
}

// ---------------------------------------------------------------------------------------------
// 3. The buttons and the repaint rectangles
// ---------------------------------------------------------------------------------------------

int32_t TNimbTabsPrivate::AddButtonLeft() const {
    // Down a column the button keeps clear of the last tab's rows.
    const int32_t Gap = Side() ? SideAddGap() : FAddButtonX;
    if (FEndTab >= 1 && FEndTab <= FTabs->Count()) {
        // After the last tab that shows: hidden tabs stand nowhere.
        int Last = FEndTab - 1;
        while (Last > 0 && FTabs->GetItem(Last)->FHidden)
            --Last;
        if (!FTabs->GetItem(Last)->FHidden) {
            const TTabPlace P = LaidOutPlace(Last);
            return DrawLimit(int64_t(P.Left) + P.Width + Gap);
        }
    }
    return Gap;
}

TRect TNimbTabsPrivate::TabPaintRect(int index) const {
    if (index < 0 || index >= FTabs->Count() || LaidOutPlace(index).Left < 0)
        return {};
    const TTabParts T = DrawnParts(index);
    if (Side())
        return IntersectRect(StripPart(T.PaintLeft, 0, T.PaintRight, Height(), Width()),
                             {0, Cut32(T.PaintTop), Width(), Cut32(T.PaintBottom)});
    return StripPart(T.PaintLeft, 0, T.PaintRight, Height(), Width());
}

TRect TNimbTabsPrivate::AddButtonPaintRect() const {
    if (!FShowAddButton)
        return {};
    const int64_t Left = AddButtonDrawnLeft();
    if (Side()) {
        const int64_t Top = Left, Bottom = Top + SheetFrameHeight(*AddButtonSheet());
        return IntersectRect(StripPart(SideAddLeft(), 0, int64_t(SideAddLeft()) + FAddButtonWidth,
                                       Height(), Width()),
                             {0, Cut32(std::max<int64_t>(Top, 0)), Width(),
                              Cut32(std::min<int64_t>(Bottom, Height()))});
    }
    const int32_t Bottom = Height() - FBottomHeight;
    return StripPart(Left, Bottom - SheetFrameHeight(*AddButtonSheet()), Left + FAddButtonWidth,
                     Bottom, Width());
}

// ---------------------------------------------------------------------------------------------
// 4. The hit test's geometry and its questions
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::GeometryChanged() {
    if (FHitGeometry)
        FHitGeometry->Valid = false;
}

const TNimbTabsPrivate::THitGeometry& TNimbTabsPrivate::HitGeometry() const {
    if (!FHitGeometry)
        FHitGeometry = std::make_unique<THitGeometry>();
    THitGeometry& G = *FHitGeometry;
    if (G.Valid)
        return G;
    G.Tabs.clear();
    G.Ordered = true;
    G.AddLeft = AddButtonLeft();
    G.CloseTop = CloseButtonTop();
    G.CloseBottom = G.CloseTop + FCloseButtonHeight;
    // A column's tabs share no rows.
    const int64_t Overlap = Side() ? 0 : FTabsOverlapping;
    const int64_t Across = Side() ? SideWidth() : -1;
    for (int I = std::max(FFirstTab, 0), End = ScanEnd(); I < End; ++I) {
        const TTabPlace P = LaidOutPlace(I);
        if (P.Left < 0)
            continue;
        THitTab T;
        T.Left = int64_t(P.Left) + Overlap;
        T.Right = int64_t(P.Left) + P.Width;
        T.Index = I;
        T.Closable = FShowCloseButtons && !FTabs->GetItem(I)->Pinned() &&
                     !FTabs->GetItem(I)->FNoClose && !Compact();
        T.Wide =
            FCloseButtonMinWidth <= 0 || (Across >= 0 ? Across : P.Width) >= FCloseButtonMinWidth;
        T.Disabled = FTabs->GetItem(I)->FDisabled;
        // A search may halve the run only where each tab's columns start where the last one's
        // end or later; the layout's runs always do, unless tabs overlap by their whole width.
        if (T.Left >= T.Right || (!G.Tabs.empty() && T.Left < G.Tabs.back().Right))
            G.Ordered = false;
        G.Tabs.push_back(T);
    }
    G.Valid = true;
    return G;
}

const TNimbTabsPrivate::THitTab* TNimbTabsPrivate::HitTabAtX(int64_t X) const {
    return Hits().At(X);
}

int TNimbTabsPrivate::TabAtX(int64_t X) const {
    // A column's tab holds the rows it is drawn in (SideHitTab).
    const THitTab* T = HitTabAtX(Side() ? X + 1 : X);
    return T ? T->Index : -1;
}

int TNimbTabsPrivate::TabAt(TPoint At) const {
    if (Side()) {
        const THitTab* T = SideHitTab(At);
        return T ? T->Index : -1;
    }
    if (At.Y < 0 || At.Y >= FTabHeight || At.X < 0 || At.X >= Width())
        return -1;
    return TabAtX(At.X);
}

} // namespace nimb
