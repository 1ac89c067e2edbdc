// Tabs down the side: a column of tabs (tpLeft, tpRight), each a row of the column's width with
// its caption horizontal, laid out top to bottom and scrolled by whole tabs.
//
// A column is a run like the top strip's, turned: a tab's laid-out place (FTabLeft, FTabWidth)
// is its first row and its rows, so the hit test's array, reordering, the slides and the
// insertion point walk it unchanged along Y. Across the column every tab stands alike, at
// SideLeft and SideWidth wide, and is measured by the same rules as a tab in a row; its parts
// are then moved down to its rows (PartsOf).
//
// Sections:
//   1. The position writer
//   2. The layout
//   3. A tab's parts down a column
//   4. The hit test
//   5. Painting
#include "TabGeometry.h"

#include "StripPrivate.h"
#include "TabImages.h"

#include <nimbtabs/platform/User.h>

#include <algorithm>
#include <vector>

namespace nimb {

namespace {

int32_t Sat32(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

// Every part of T moved Rows rows down.
void MoveRows(TNimbTabsPrivate::TTabParts& T, int64_t Rows) {
    for (TStripRect* R :
         {&T.Frame, &T.Close, &T.IconBox, &T.Dot, &T.Spinner, &T.Initial, &T.Band}) {
        R->Top += Rows;
        R->Bottom += Rows;
    }
    if (!T.Content.IsEmpty()) {
        T.Content.Top = Sat32(T.Content.Top + Rows);
        T.Content.Bottom = Sat32(T.Content.Bottom + Rows);
    }
    T.Top += Rows;
    T.PaintTop += Rows;
    T.PaintBottom += Rows;
}

// Sheet turned on its side: its rows become columns, the first row the column nearest the tabs
// (the first one for a band right of them, the last one for a band left of them).
void TurnSheet(const TBitmap& Sheet, TBitmap& Out, bool FirstRowLast) {
    const int32_t W = Sheet.Width(), H = Sheet.Height();
    Out.SetSize(H, W);
    for (int32_t Y = 0; Y < H; ++Y) {
        const uint32_t* Row = Sheet.ScanLine(Y);
        const int32_t X = FirstRowLast ? H - 1 - Y : Y;
        for (int32_t I = 0; I < W; ++I)
            Out.SetPixel(X, I, Row[I]);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. The position writer
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetTabPosition(TTabPosition Value) {
    // A value outside the four positions is taken as the top.
    if (Value < tpTop || Value > tpRight)
        Value = tpTop;
    if (Value == FTabPosition)
        return;
    EndScrolling();
    CancelReorder();
    // A column draws its recorded skin's side-tab sheet unless it was given one.
    if (FSideTabsBitmap->Empty() && FSkin && (Value == tpLeft || Value == tpRight))
        if (std::shared_ptr<const TBitmap> Sheet = FSkin->SideTabsFor(FSkinPixelsPerInch))
            FSideTabsBitmap->Assign(Sheet.get());
    // A column scrolls by tabs of its own: the run starts again from the first tab.
    FFirstTab = 0;
    const bool WasSide = Side();
    Write(FTabPosition, Value, wrLayout | wrUnlessReading | wrAccessible);
    // A strip collapsed along the top narrows once it is a column.
    if (FCollapsed && Side() && !WasSide && !Reading()) {
        FExpandedWidth = Width();
        SetColumnWidth(CollapsedWidth());
    }
}

void TNimbTabsPrivate::SetSideTabsBitmap(const TBitmap* Value) {
    FSideTabsBitmap->Assign(Value);
    if (Side())
        InvalidateUnlessReading();
}

TBitmap* TNimbTabsPrivate::SideTabsSheet() const {
    TBitmap* Sheet = SheetSource().FSideTabsBitmap.get();
    if (!Sheet->Empty() && Sheet->Height() % 3 == 0 && SheetFrameHeight(*Sheet) == FTabHeight)
        return Sheet;
    return TabsSheet();
}

// ---------------------------------------------------------------------------------------------
// 2. The layout
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SideLayout() {
    const int Count = FTabs->Count();
    FFitScrolls = false;
    // The band's sheets on their side, turned anew with each layout: they are a few pixels each.
    if (!FSideBand)
        FSideBand = std::make_unique<TBitmap>();
    if (!FSideThumb)
        FSideThumb = std::make_unique<TBitmap>();
    TurnSheet(*BottomSheet(), *FSideBand, FTabPosition == tpRight);
    TurnSheet(*ScrollBottomSheet(), *FSideThumb, FTabPosition == tpRight);

    // Every tab a row one frame high; the column holds the whole rows that fit above the add
    // button's room, as a scrolling row holds whole tabs.
    const int64_t Row = std::max(FTabHeight, 1);
    // The add button and the tab-list button share the row after the last tab.
    int64_t Room = Height();
    const int32_t AddRows = FShowAddButton ? SheetFrameHeight(*AddButtonSheet()) : 0;
    const int32_t ListRows = FShowTabList ? SheetFrameHeight(*TabListSheet()) : 0;
    const int32_t ButtonRows =
        SideButtonsStacked() ? AddRows + ListRows : std::max(AddRows, ListRows);
    if (ButtonRows > 0)
        Room -= int64_t(SideAddGap()) + ButtonRows;
    const int64_t Fit = std::max<int64_t>(Room / Row, 0);
    // The pinned tabs share rows as a grid of icons at the top, as many a row as fit across;
    // the others take a row each after them. RowOf is a tab's row counted from the first one.
    // Hidden tabs take no room: the rows count the shown tabs only, and a hidden tab has the row
    // of the next shown one.
    const int64_t Pinned = PinnedCount(), PerRow = SideGridColumns();
    const int Hidden = HiddenCount();
    auto IsHidden = [&](int64_t I) { return Hidden > 0 && FTabs->GetItem(int(I))->FHidden; };
    std::vector<int64_t> Ordinals; // each tab's place among the shown tabs of its kind
    int64_t PinnedShown = Pinned, OthersHidden = 0, LastShown = Count - 1;
    if (Hidden > 0) {
        Ordinals.resize(size_t(Count));
        int64_t P = 0, O = 0;
        for (int I = 0; I < Count; ++I) {
            Ordinals[size_t(I)] = I < Pinned ? P : O;
            if (!FTabs->GetItem(I)->FHidden)
                ++(I < Pinned ? P : O);
        }
        PinnedShown = P;
        OthersHidden = (Count - Pinned) - O;
        while (LastShown > 0 && IsHidden(LastShown))
            --LastShown;
    }
    const int64_t GridRows = (PinnedShown + PerRow - 1) / PerRow;
    auto RowOf = [&](int64_t I) {
        if (I >= Count) // past the last tab: the row after every shown one
            return GridRows + (Count - Pinned) - (Hidden > 0 ? OthersHidden : 0);
        const int64_t K = Hidden == 0 ? (I < Pinned ? I : I - Pinned) : Ordinals[size_t(I)];
        return I < Pinned ? K / PerRow : GridRows + K;
    };
    const int64_t LastRow = RowOf(LastShown);
    // A run that would leave room for more rows steps back until it does not.
    int64_t First = std::clamp<int64_t>(FFirstTab, 0, Count);
    while (First > 0 && LastRow - RowOf(First - 1) + 1 <= Fit)
        --First;
    // The run starts at a tab that shows.
    while (First < Count - 1 && IsHidden(First))
        ++First;
    int64_t End = Count;
    const int64_t FirstRow = RowOf(First);
    for (int I = 0; I < Count; ++I) {
        TTNimbItem* Tab = FTabs->GetItem(I);
        const int64_t Rel = RowOf(I) - FirstRow;
        const bool Shown = I >= First && Rel < Fit;
        if (I >= First && !Shown && End == Count)
            End = I;
        if (IsHidden(I)) {
            Tab->FTabLeft = -1;
            Tab->FTabWidth = 0;
            continue;
        }
        Tab->FTabLeft = Shown ? Sat32(Rel * Row) : -1;
        Tab->FTabWidth = Sat32(Row);
    }
    FFirstTab = int32_t(First);
    FEndTab = int32_t(End);
    if (First == 0 && End == Count) {
        FThumbLeft = 0;
        FThumbWidth = 0;
        return;
    }
    // The thumb stands down the band as it stands along a row's: a slot per tab, the last run
    // reaching the band's end.
    const int64_t Slot = Height() / std::max(Count, 1);
    FThumbLeft = Sat32(First * Slot);
    FThumbWidth =
        End == Count ? Sat32(int64_t(Height()) - FThumbLeft) : Sat32((End - First) * Slot);
}

// ---------------------------------------------------------------------------------------------
// 3. A tab's parts down a column
// ---------------------------------------------------------------------------------------------

TNimbTabsPrivate::TTabParts TNimbTabsPrivate::PartsOf(int Index, const TTabPlace& P,
                                                      bool CloseShown) const {
    if (!Side()) {
        TTabParts T = RowParts(Index, P, CloseShown);
        T.PaintBottom = Height();
        return T;
    }
    // Across the column the tab stands as a row's tab of its width there; down it, at its place.
    TTabParts T = RowParts(Index, SideAcross(Index), CloseShown);
    T.PaintBottom = std::max<int64_t>(FTabHeight, T.Content.Bottom);
    MoveRows(T, P.Left);
    T.Place = P;
    return T;
}

int TNimbTabsPrivate::SideGridColumns() const {
    return int(std::max<int64_t>(SideWidth() / std::max(FPinnedTabWidth, 1), 1));
}

TNimbTabsPrivate::TTabPlace TNimbTabsPrivate::SideAcross(int Index) const {
    if (Index >= 0 && Index < FTabs->Count() && FTabs->GetItem(Index)->Pinned()) {
        const int32_t W = std::max(FPinnedTabWidth, 1);
        const int32_t Left =
            Sat32(int64_t(SideLeft()) + int64_t(SideCell(Index) % SideGridColumns()) * W);
        // One alone in its row still has the pinned width: the grid keeps its columns.
        return {Left, std::min(W, SideWidth())};
    }
    return {SideLeft(), SideWidth()};
}

// ---------------------------------------------------------------------------------------------
// 4. The hit test
// ---------------------------------------------------------------------------------------------

const TNimbTabsPrivate::THitTab* TNimbTabsPrivate::SideHitTab(TPoint P) const {
    if (P.X < SideLeft() || P.X >= int64_t(SideLeft()) + SideWidth() || P.Y < 0 || P.Y >= Height())
        return nullptr;
    // The array's entries hold the rows after their first one up to and including their last,
    // as a row's tabs hold columns where neighbours overlap; a column's tabs share no rows, so
    // each holds the rows it is drawn in: from its first one up to the next tab's.
    const THitTab* Hit = HitTabAtX(int64_t(P.Y) + 1);
    const int Pinned = Hit ? PinnedCount() : 0;
    if (!Hit || Hit->Index >= Pinned)
        return Hit;
    // A row of the pinned grid: the cell under the pointer, where one stands.
    const int PerRow = SideGridColumns();
    const int Column = int((int64_t(P.X) - SideLeft()) / std::max(FPinnedTabWidth, 1));
    if (Column >= PerRow)
        return nullptr;
    // The row's cells stand in the array one after another from Hit on, those scrolled out of
    // the run left out.
    const THitGeometry& G = Hits();
    for (const THitTab* T = Hit; T < G.Tabs.data() + G.Tabs.size(); ++T) {
        if (T->Index >= Pinned || T->Left != Hit->Left)
            break;
        if (SideCell(T->Index) % PerRow == Column)
            return T;
    }
    return nullptr;
}

int TNimbTabsPrivate::SideCell(int Index) const {
    // Hidden pinned tabs hold no cell.
    int Cell = Index;
    for (int I = 0; I < Index; ++I)
        Cell -= FTabs->GetItem(I)->FHidden;
    return Cell;
}

void TNimbTabsPrivate::SideHitTest(TPoint P, TMessage& Message) {
    const THoverLook Before = HoverLook();
    // The band down the inner edge is the scroll bar's, as the bottom band is a row's.
    const int64_t Band = SideBandLeft();
    if (BandAcross() > 0 && P.X >= Band && P.X < Band + BandAcross()) {
        if (ClearHover())
            InvalidateHover(Before);
        Message.Result = HTBORDER;
        return;
    }
    if (FMouseOutside)
        return;
    const THitTab* Hit = SideHitTab(P);
    int HotTab = -1, HotClose = -1;
    ETabState Add = tsNormal;
    if (Hit) {
        const int I = Hit->Index;
        if (I != FSelectedTab - 1)
            HotTab = I;
        if (Hit->ShowsClose(FSelectedTab - 1)) {
            // The button's rows within the tab's, whose first row is its entry's Left.
            const int64_t Right = int64_t(SideLeft()) + SideWidth() - FCloseButtonX;
            const int64_t Top = Hit->Left + CloseButtonTop();
            if (ButtonHolds(Right - ButtonsSheet()->Width(), P.X, Right) &&
                ButtonHolds(Top, P.Y, Top + FCloseButtonHeight))
                HotClose = I;
        }
    } else if (FShowAddButton && FAddButtonEnabled) {
        const int64_t Top = FHitGeometry->AddLeft, Left = SideAddLeft();
        if (ButtonHolds(Top, P.Y, Top + SheetFrameHeight(*AddButtonSheet())) &&
            ButtonHolds(Left, P.X, Left + FAddButtonWidth))
            Add = FAddButtonState == tsNormal ? tsHot : FAddButtonState;
    }
    bool Changed = false;
    if (FHotTab != HotTab) {
        FHotTab = HotTab;
        Changed = true;
    }
    // A pressed button stays pressed while the pointer is over it.
    if (HotClose < 0 && (FHotCloseButton >= 0 || FPressedCloseButton >= 0)) {
        FHotCloseButton = FPressedCloseButton = -1;
        Changed = true;
    } else if (HotClose >= 0 && HotClose != FHotCloseButton && HotClose != FPressedCloseButton) {
        FHotCloseButton = HotClose;
        Changed = true;
    }
    if (FAddButtonState != Add) {
        FAddButtonState = Add;
        Changed = true;
    }
    if ((FShowTabList || FTabListState != tsNormal) && TabListHitTest(P))
        Changed = true;
    if (Changed)
        InvalidateHover(Before);
}

// ---------------------------------------------------------------------------------------------
// 5. Painting
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::PaintSideBand() {
    if (BandAcross() <= 0 || !FSideBand)
        return;
    HDC DC = Canvas().Handle();
    const int32_t Left = SideBandLeft(), W = BandAcross();
    if (!FSideBand->Empty())
        GdiAlphaBlend(DC, Left, 0, W, Height(), FSideBand->Canvas().Handle(), 0, 0,
                      FSideBand->Width(), FSideBand->Height(), SourceOverBlend);
    if (FThumbWidth != 0 && FSideThumb && !FSideThumb->Empty())
        GdiAlphaBlend(DC, Left, FThumbLeft, W, FThumbWidth, FSideThumb->Canvas().Handle(), 0, 0,
                      FSideThumb->Width(), FSideThumb->Height(), SourceOverBlend);
}

void TNimbTabsPrivate::PaintSideTab(int index, ETabState state, const TTabParts& Parts) {
    // The tab is drawn as a row's tab would be at the top, with the origin moved down to its
    // rows and the drawing cut to its columns and rows: while it grows or shrinks on its way, to
    // the rows it has reached. Rows share no pixels, so a standing tab's kept image is copied
    // whole; a scroll, which moves the rows without changing their looks, keeps the images.
    HDC DC = Canvas().Handle();
    const TRect Clip = DC->Clip();
    const TPoint O = DC->Origin();
    const bool Standing = Parts.Place.Width == FTabs->GetItem(index)->FTabWidth;
    const int64_t Top = int64_t(O.Y) + Parts.Top;
    const int64_t Bottom = Top + (Standing ? FTabHeight : std::max(Parts.Place.Width, 0));
    const TTabPlace Across = SideAcross(index);
    const int64_t Left = int64_t(O.X) + Across.Left;
    const TRect Own =
        IntersectRect(Clip, {Sat32(Left), Sat32(Top), Sat32(Left + Across.Width), Sat32(Bottom)});
    if (Own.IsEmpty())
        return;
    TTabParts AtTop = Parts;
    MoveRows(AtTop, -Parts.Top);
    AtTop.Place = Across;
    DC->SetClip(Own);
    DC->SetOrigin({O.X, Sat32(Top)});
    TRect Box;
    const TOffscreen* Image = Standing && FTabImages && index != FDragTab
                                  ? FTabImages->Find(index, state, AtTop, Box)
                                  : nullptr;
    if (Image) {
        BitBlt(DC, Box.Left, Box.Top, Box.Width(), Box.Height(),
               const_cast<TOffscreen*>(Image)->DC(), 0, 0);
    } else {
        DrawTabFrame(Canvas(), index, state);
        DrawTabContent(Canvas(), index, AtTop);
    }
    DC->SetOrigin(O);
    DC->SetClip(Clip);
}

} // namespace nimb
