#include <nimbtabs/platform/UpdateRegion.h>

#include <algorithm>
#include <limits>

namespace nimb {

namespace {

int64_t Area(const TRect& R) {
    return R.IsEmpty() ? 0 : int64_t(R.Width()) * R.Height();
}

// The pixels painting A and B as one rectangle costs beyond painting them apart; zero or less
// when merging is the cheaper way (it always is for one inside the other).
int64_t MergeWaste(const TRect& A, const TRect& B) {
    return Area(UnionRect(A, B)) - Area(A) - Area(B) - TUpdateRegion::RectCost;
}

} // namespace

TRect UnionRect(const TRect& A, const TRect& B) {
    if (A.IsEmpty())
        return B;
    if (B.IsEmpty())
        return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

void TUpdateRegion::Include(const TRect& Rect) {
    if (Rect.IsEmpty())
        return;
    // A merged rectangle may now be worth merging with one it passed over, so the search
    // starts again after every merge.
    TRect R = Rect;
    for (bool Merged = true; Merged;) {
        Merged = false;
        for (size_t I = 0; I < FRects.size(); ++I)
            if (MergeWaste(FRects[I], R) <= 0) {
                R = UnionRect(FRects[I], R);
                FRects[I] = FRects.back();
                FRects.pop_back();
                Merged = true;
                break;
            }
    }
    FRects.push_back(R);
    while (FRects.size() > MaxRects) {
        size_t BestA = 0, BestB = 1;
        int64_t Best = std::numeric_limits<int64_t>::max();
        for (size_t I = 0; I < FRects.size(); ++I)
            for (size_t J = I + 1; J < FRects.size(); ++J)
                if (const int64_t W = MergeWaste(FRects[I], FRects[J]); W < Best) {
                    Best = W;
                    BestA = I;
                    BestB = J;
                }
        FRects[BestA] = UnionRect(FRects[BestA], FRects[BestB]);
        FRects[BestB] = FRects.back();
        FRects.pop_back();
    }
}

void TUpdateRegion::ClipTo(const TRect& Bounds) {
    for (TRect& R : FRects)
        R = IntersectRect(R, Bounds);
    FRects.erase(
        std::remove_if(FRects.begin(), FRects.end(), [](const TRect& R) { return R.IsEmpty(); }),
        FRects.end());
}

TRect TUpdateRegion::BoundsRect() const {
    TRect B;
    for (const TRect& R : FRects)
        B = UnionRect(B, R);
    return B;
}

} // namespace nimb
