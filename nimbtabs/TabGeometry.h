// A tab's parts as one value: where its frame, close button, icon, caption and states stand for
// a place, computed in one place (Geometry.cpp) from the layout and the skin's measures. Painting
// draws from it, the hit test and the repaint requests ask it, the tab images are keyed on it.
//
// The rules of which column belongs to which part are written here once:
//   - a tab holds the columns after its left edge's overlap up to and including its right edge,
//     so a column where neighbours overlap belongs to the left-hand tab (TabHolds);
//   - a button (close, add, tab list) holds its inside only: neither its first column and row
//     nor the one past its last (ButtonHolds).
#pragma once

#include "StripPrivate.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nimb {

// Whether a tab standing at Left, Width wide, with Overlap columns shared with the tab before
// it, holds column X.
inline bool TabHolds(int64_t Left, int64_t Width, int64_t Overlap, int64_t X) {
    return Left + Overlap < X && X <= Left + Width;
}

// Whether a button spanning First to Last (one past its last column or row) holds V.
inline bool ButtonHolds(int64_t First, int64_t V, int64_t Last) {
    return First < V && V < Last;
}

struct TNimbTabsPrivate::TTabParts {
    TTabPlace Place;  // where the tab stands: as laid out, or as drawn on its way
    TStripRect Frame; // its columns over the tab rows
    TStripRect Close; // where its close button stands, shown or not
    bool CloseShown = false;
    const TGraphic* Icon = nullptr; // the picture, or none
    int64_t IconLeft = 0;           // where the icon (or the spinner in its place) is drawn from
    TStripRect IconBox{};           // the icon's rectangle; empty without one
    int64_t TextLeft = 0, TextRight = 0; // the caption's columns; none where Right <= Left
    TStripRect Dot{};                    // the unsaved-changes dot, centred on the close button
    bool DotShown = false;               // modified, with a dot sheet, its button not shown
    TStripRect Spinner{};                // empty without a spinner sheet
    bool SpinnerShown = false;           // busy, with a spinner sheet
    TStripRect Initial{};                // a pinned tab's initial is centred in it
    bool InitialShown = false;           // pinned, no icon, no spinner, a caption not blank
    TStripRect Band{};                   // the colour band as drawn; empty without one
    TColor BandColor = clNone;
    int64_t PaintLeft = 0, PaintRight = 0; // every column the tab draws in, shadows included
    TRect Content;                         // where close button, icon, caption and states draw
    TStripRect LeftBox{}, RightBox{};      // room kept for a program's widgets, or empty
    // The tab's rows: from 0 in a row along the top; its place down a column, where every part
    // above stands that many rows lower.
    int64_t Top = 0, PaintTop = 0, PaintBottom = 0;
};

// What the hit test reads, kept in one flat array of the laid-out run so that a question walks a
// few cache lines instead of the tabs: made when first asked after a change, and dropped by every
// layout and every repaint request but a hover's own. What a hover change repaints is kept beside
// it for the few tabs the pointer has passed over, so that it is measured once per change of
// look, not once per question.
// The columns a hover change repaints, over the strip's height: along a row a tab's paint
// rectangle spans it, so the union of a few is two comparisons. Empty until it takes a span.
struct TNimbTabsPrivate::THoverColumns {
    int32_t Left = INT32_MAX, Right = INT32_MIN;
    static THoverColumns Of(const TRect& R) {
        return R.IsEmpty() ? THoverColumns{} : THoverColumns{R.Left, R.Right};
    }
    void Take(const THoverColumns& C) {
        Left = std::min(Left, C.Left);
        Right = std::max(Right, C.Right);
    }
    bool Empty() const { return Left >= Right; }
};

struct TNimbTabsPrivate::THitTab {
    int64_t Left, Right; // the columns the tab holds: Left < X <= Right
    int32_t Index;       // 0-based
    bool Closable;       // close buttons are on and the tab is not pinned
    bool Wide;           // wide enough to show its button unselected (CloseButtonMinWidth)
    bool Disabled;       // not to be pointed at (TTNimbItem::Enabled off)
    // Whether the tab shows its close button while it is the hot or the selected one.
    bool ShowsClose(int32_t Selected) const { return Closable && (Wide || Index == Selected); }
    // What a hover change repaints of the tab, with its close button shown and not: measured
    // when first asked.
    mutable bool PaintKnown[2] = {false, false};
    mutable THoverColumns Paint[2];
};

struct TNimbTabsPrivate::THitGeometry {
    std::vector<THitTab> Tabs; // the run, in order
    bool Ordered = true;       // each tab's columns lie after the last one's, none empty
    bool Valid = false;
    int64_t AddLeft = 0; // the add button's left edge (AddButtonLeft)
    // A close button's rows (CloseButtonTop, down by CloseButtonHeight).
    int64_t CloseTop = 0, CloseBottom = 0;
    // The tab holding column X, or none.
    const THitTab* At(int64_t X) const {
        const THitTab* Begin = Tabs.data();
        const size_t N = Tabs.size();
        if (Ordered) {
            // The tab holding X is the last one starting before it, if X lies inside it: count
            // the starts before X without a branch per tab, or halve a long run.
            size_t K = 0;
            if (N <= 16) {
                for (size_t I = 0; I < N; ++I)
                    K += Begin[I].Left < X;
            } else {
                K = std::partition_point(Begin, Begin + N,
                                         [X](const THitTab& T) { return T.Left < X; }) -
                    Begin;
            }
            return K > 0 && X <= Begin[K - 1].Right ? Begin + K - 1 : nullptr;
        }
        for (size_t I = 0; I < N; ++I)
            if (Begin[I].Left < X && X <= Begin[I].Right)
                return Begin + I;
        return nullptr;
    }
    // The entry of tab Index, or none.
    const THitTab* Find(int Index) const {
        if (Tabs.empty())
            return nullptr;
        // The run's entries are its tabs in order: where none is left out, the entry is found by
        // counting.
        const size_t K = size_t(int64_t(Index) - Tabs.front().Index);
        if (K < Tabs.size() && Tabs[K].Index == Index)
            return &Tabs[K];
        for (const THitTab& T : Tabs)
            if (T.Index == Index)
                return &T;
        return nullptr;
    }
};

inline const TNimbTabsPrivate::THitGeometry& TNimbTabsPrivate::Hits() const {
    return FHitGeometry && FHitGeometry->Valid ? *FHitGeometry : HitGeometry();
}

} // namespace nimb
