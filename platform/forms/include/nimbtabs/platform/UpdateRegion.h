/// \file
/// A window's update region: the rectangles that wait to be painted and presented.
#pragma once

#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nimb {

/// The part of a top-level window that waits to be painted again and put on the screen: a short
/// list of rectangles in the window's client coordinates. A rectangle added next to or over
/// another is merged with it when their bounding rectangle costs no more to paint and present
/// than the two apart (each rectangle is counted RectCost pixels dearer than its area, for the
/// walk over the controls and the copy it adds). The list never grows past MaxRects: past it,
/// the two rectangles whose merge wastes the fewest pixels become one.
class NIMB_API TUpdateRegion {
  public:
    /// What painting and presenting one more rectangle costs, in pixels.
    static constexpr int64_t RectCost = 256;
    /// The most rectangles the region keeps apart.
    static constexpr size_t MaxRects = 8;

    /// Adds Rect to the region; an empty rectangle adds nothing.
    void Include(const TRect& Rect);
    /// Cuts every rectangle to Bounds, dropping those left empty.
    void ClipTo(const TRect& Bounds);
    /// Empties the region.
    void Clear() { FRects.clear(); }
    /// Whether nothing waits.
    bool IsEmpty() const { return FRects.empty(); }
    /// The rectangles, none empty; they may overlap.
    const std::vector<TRect>& Rects() const { return FRects; }
    /// The smallest rectangle holding the whole region; empty for an empty region.
    TRect BoundsRect() const;
    /// Swaps the rectangles with Other's (painting takes the region this way and leaves an
    /// empty one for what its handlers invalidate meanwhile, keeping both lists' memory).
    void Swap(TUpdateRegion& Other) { FRects.swap(Other.FRects); }

  private:
    std::vector<TRect> FRects;
};

/// The smallest rectangle holding both A and B; either one alone when the other is empty.
NIMB_API TRect UnionRect(const TRect& A, const TRect& B);
/// R moved by (DX, DY).
constexpr TRect OffsetRect(const TRect& R, int32_t DX, int32_t DY) {
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

} // namespace nimb
