// psRows: tabs MaxTabWidth wide wrap into rows of the strip's width, in their order, and the
// strip takes the height of the rows it shows. The rows in view are laid out along one line,
// each RowStride() columns after the one before: a tab's place is a column of that line, so that
// the hit test's ordered run, reordering and the insertion point treat the rows as one run, and
// the row a place falls in is found by dividing. A tab's parts, the buttons and every rectangle
// the client sees are turned back into the row's own columns and rows by LineToClient.
//
// Sections:
//   1. The writers
//   2. Between the line and the client
//   3. The layout and the strip's height
//   4. Scrolling the rows
#include "StripPrivate.h"

#include <algorithm>
#include <climits>

namespace nimb {

namespace {

int32_t Sat32(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

// Division rounding toward minus infinity, for line columns left of the first row.
int64_t FloorDiv(int64_t A, int64_t B) {
    const int64_t Q = A / B;
    return Q * B > A ? Q - 1 : Q;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. The writers
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetMaxRows(int Value) {
    Write(FMaxRows, std::max(Value, 0), wrCompare | wrLayout | wrUnlessReading | wrAccessible);
}

void TNimbTabsPrivate::SetPinnedRow(bool Value) {
    Write(FPinnedRow, Value, wrCompare | wrLayout | wrUnlessReading | wrAccessible);
}

void TNimbTabsPrivate::SetFirstRow(int Value) {
    if (!InRows())
        return;
    const int32_t Before = FFirstRow;
    FFirstRow = std::max(Value, 0);
    const bool Asked = FScrollAsked;
    FScrollAsked = true;
    ChangingTabWidth();
    FScrollAsked = Asked;
    if (FFirstRow != Before && !Reading()) {
        Invalidate();
        AccSync();
    }
}

// ---------------------------------------------------------------------------------------------
// 2. Between the line and the client
// ---------------------------------------------------------------------------------------------

int32_t TNimbTabsPrivate::RowsShown() const {
    return FMaxRows > 0 ? std::min(FRowCount, FMaxRows) : FRowCount;
}

int64_t TNimbTabsPrivate::RowOfLine(int64_t L) const {
    return InRows() ? FloorDiv(L, RowStride()) : 0;
}

TStripRect TNimbTabsPrivate::LineToClient(int64_t Left, int64_t Top, int64_t Right,
                                          int64_t Bottom) const {
    const int64_t Row = RowOfLine(Left);
    const int64_t Shift = Row * RowStride(), Down = Row * FTabHeight;
    return ClientRows(TStripRect{Left - Shift, Top + Down, Right - Shift, Bottom + Down});
}

int64_t TNimbTabsPrivate::RowsLineX(int32_t X, int32_t Y, bool Clamp) const {
    const int64_t Upright = UprightY(Y);
    int64_t Row = FTabHeight > 0 ? FloorDiv(Upright, FTabHeight) : 0;
    const int64_t Shown = RowsShown();
    if (Clamp)
        Row = std::clamp<int64_t>(Row, 0, Shown - 1);
    else if (Row < 0 || Row >= Shown || X < 0 || X >= Width())
        return -1;
    return Row * RowStride() + X;
}

int32_t TNimbTabsPrivate::RowsRowY(int32_t Y) const {
    const int32_t Upright = UprightY(Y);
    return Sat32(Upright - FloorDiv(Upright, FTabHeight) * FTabHeight);
}

int64_t TNimbTabsPrivate::ClampToRow(int64_t Left, int32_t Width) const {
    if (!InRows())
        return Left;
    const int64_t Row = std::clamp<int64_t>(RowOfLine(Left + Width / 2), 0, RowsShown() - 1);
    const int64_t Room = std::max<int64_t>(int64_t(this->Width()) - TabListRoom() - Width, 0);
    return Row * RowStride() + std::clamp<int64_t>(Left - Row * RowStride(), 0, Room);
}

// ---------------------------------------------------------------------------------------------
// 3. The layout and the strip's height
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::LayOutRows() {
    const int Count = FTabs->Count();
    const int Pinned = PinnedCount();
    // Every row holds what fits in the strip's width left of the tab-list button; a tab wider
    // than that is cut to it, so that each row holds at least one tab.
    const int64_t Room = std::max<int64_t>(int64_t(Width()) - TabListRoom(), 1);
    const int32_t TabWidth = Sat32(std::clamp<int64_t>(FMaxTabWidth, 1, Room));
    const int32_t PinnedWidth = Sat32(std::clamp<int64_t>(PinnedWidthFor(TabWidth), 1, Room));
    auto WidthOf = [&](int I) { return I < Pinned ? PinnedWidth : TabWidth; };

    // Which row each tab starts: a tab that would reach past the room starts a new row, and so
    // does the first unpinned tab with PinnedRow. Neighbours in a row overlap as in a run.
    // Hidden tabs take no room: they start no row and stand nowhere.
    const bool AnyHidden = HiddenCount() > 0;
    auto IsHidden = [&](int I) { return AnyHidden && FTabs->GetItem(I)->FHidden; };
    FRowStarts.clear();
    int64_t X = 0;
    int ShownTabs = 0;
    for (int I = 0; I < Count; ++I) {
        if (IsHidden(I))
            continue;
        ++ShownTabs;
        const int32_t W = WidthOf(I);
        if (FRowStarts.empty() || X + W > Room || (FPinnedRow && Pinned > 0 && I == Pinned)) {
            FRowStarts.push_back(I);
            X = 0;
        }
        X += int64_t(W) - FTabsOverlapping;
    }
    // The add button stands after the last tab, or first in a row of its own where it does not
    // fit there.
    int64_t AddRow = std::max<int64_t>(int64_t(FRowStarts.size()) - 1, 0);
    int64_t AddX = ShownTabs > 0 ? X + FTabsOverlapping + FAddButtonX : FAddButtonX;
    if (FShowAddButton && ShownTabs > 0 && AddX + FAddButtonWidth > Room) {
        ++AddRow;
        AddX = FAddButtonX;
    }
    FRowCount = Sat32(std::max<int64_t>(std::max<int64_t>(FRowStarts.size(), 1),
                                        FShowAddButton ? AddRow + 1 : 1));

    // The rows in view: from the first one asked for, as far as the rows go.
    const int32_t Shown = RowsShown();
    FFirstRow = std::clamp(FFirstRow, 0, FRowCount - Shown);
    const int Rows = int(FRowStarts.size());
    FFirstTab = FFirstRow < Rows ? FRowStarts[FFirstRow] : Count;
    FEndTab = FFirstRow + Shown < Rows ? FRowStarts[FFirstRow + Shown] : Count;
    FFitScrolls = Shown < FRowCount;

    // One pass places the tabs in view along the line; the others stand nowhere.
    const int64_t Stride = RowStride();
    int Row = 0;
    for (int I = 0; I < Count; ++I) {
        TTNimbItem* Tab = FTabs->GetItem(I);
        if (IsHidden(I)) {
            Tab->FTabLeft = -1;
            Tab->FTabWidth = 0;
            continue;
        }
        const int32_t W = WidthOf(I);
        Tab->FTabWidth = W;
        while (Row + 1 < Rows && FRowStarts[Row + 1] <= I)
            ++Row;
        if (I < FFirstTab || I >= FEndTab) {
            Tab->FTabLeft = -1;
            continue;
        }
        if (I == FRowStarts[Row])
            X = int64_t(Row - FFirstRow) * Stride;
        Tab->FTabLeft = Sat32(X);
        X += int64_t(W) - FTabsOverlapping;
    }
    FRowsAddLeft = (AddRow - FFirstRow) * Stride + AddX;

    // The band's thumb stands for the rows in view among all of them.
    if (FFitScrolls) {
        const int64_t W = Width();
        FThumbLeft = Sat32(W * FFirstRow / FRowCount);
        FThumbWidth = Sat32(std::max<int64_t>(W * Shown / FRowCount, 1));
    } else {
        FThumbLeft = 0;
        FThumbWidth = 0;
    }
    FitHeightToRows();
}

void TNimbTabsPrivate::FitHeightToRows() {
    // The first row keeps the height the strip was given, the band below it overlapping the
    // tabs' rows as it does along a single row; each further row adds a tab's height. How many
    // rows the strip added is kept, so that a height the program sets (or a new scale) still
    // counts them, in the tabs' height of the moment.
    if (FFittingRows || Creating() || Reading() || FTabHeight <= 0)
        return;
    const int32_t Added = RowsShown() - 1;
    const int64_t Wanted = int64_t(Height()) + int64_t(Added - FRowsAdded) * FTabHeight;
    FRowsAdded = Added;
    if (Wanted == Height())
        return;
    SetRowsHeight(Sat32(Wanted));
}

void TNimbTabsPrivate::LeaveRows() {
    const int64_t Extra = int64_t(FRowsAdded) * FTabHeight;
    FRowsAdded = 0;
    if (Extra != 0 && !Creating() && !Reading())
        SetRowsHeight(Sat32(std::max<int64_t>(int64_t(Height()) - Extra, 0)));
}

void TNimbTabsPrivate::SetRowsHeight(int32_t H) {
    // The new size lays the tabs out once more, at the same width: the rows stay. Along the
    // bottom edge the strip keeps its lower edge and grows upward.
    FFittingRows = true;
    if (Mirrored())
        Q.SetBounds(Q.Left(), Sat32(int64_t(Q.Top()) + Height() - H), Width(), H);
    else
        Q.SetHeight(H);
    FFittingRows = false;
}

// ---------------------------------------------------------------------------------------------
// 4. Scrolling the rows
// ---------------------------------------------------------------------------------------------

int TNimbTabsPrivate::PointToFirstRow(TPoint P) const {
    // The band stands for every row: the pointer's column picks the row the thumb centres on.
    const int64_t W = std::max(Width(), 1), Shown = RowsShown();
    const int64_t Row = std::clamp<int64_t>(P.X, 0, W - 1) * FRowCount / W;
    return int(std::clamp<int64_t>(Row - Shown / 2, 0, FRowCount - Shown));
}

int TNimbTabsPrivate::RowNeighbour(int Index, int Step) const {
    if (!InRows() || Index < 0 || Index >= FTabs->Count() || FRowStarts.empty())
        return -1;
    const int Rows = int(FRowStarts.size());
    const int Row =
        int(std::upper_bound(FRowStarts.begin(), FRowStarts.end(), Index) - FRowStarts.begin()) - 1;
    const int To = Row + Step;
    if (To < 0 || To >= Rows)
        return -1;
    // The columns from a row's start to a tab in it, as the layout adds them up: rows out of
    // view are not placed, so the widths are summed.
    auto LeftOf = [this](int First, int I) {
        int64_t X = 0;
        for (int K = First; K < I; ++K)
            X += int64_t(FTabs->GetItem(K)->FTabWidth) - FTabsOverlapping;
        return X;
    };
    const int64_t Middle = LeftOf(FRowStarts[Row], Index) + FTabs->GetItem(Index)->FTabWidth / 2;
    const int First = FRowStarts[To], End = To + 1 < Rows ? FRowStarts[To + 1] : FTabs->Count();
    int64_t X = 0;
    for (int I = First; I < End; ++I) {
        const int64_t Right = X + FTabs->GetItem(I)->FTabWidth;
        if (Middle < Right)
            return I;
        X = Right - FTabsOverlapping;
    }
    return End - 1;
}

void TNimbTabsPrivate::ScrollRowIntoView(int Index) {
    if (Index < 0 || Index >= FTabs->Count() || FRowStarts.empty())
        return;
    // The row holding the tab: the last one starting at or before it.
    const int Row =
        int(std::upper_bound(FRowStarts.begin(), FRowStarts.end(), Index) - FRowStarts.begin()) - 1;
    const int Shown = RowsShown();
    if (Row < FFirstRow)
        SetFirstRow(Row);
    else if (Row >= FFirstRow + Shown)
        SetFirstRow(Row - Shown + 1);
}

} // namespace nimb
