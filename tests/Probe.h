// Test helpers: a strip whose fields can be read and whose repaint requests are counted,
// and an event recorder.
#pragma once

#include <nimbtabs/NimbTabs.h>

#include "StripPrivate.h"

#include <string>
#include <vector>

using namespace nimb;

class TProbeTabs : public TNimbTabs {
  public:
    using TNimbTabs::TNimbTabs;

    // The strip's state: its fields keep their names there.
    TNimbTabsPrivate& State() { return TNimbTabsPrivate::Of(*this); }
    const TNimbTabsPrivate& State() const { return TNimbTabsPrivate::Of(*this); }

    void CaptionSpan(int Index, int64_t& Left, int64_t& Right) const {
        State().CaptionSpan(Index, Left, Right);
    }
    TStripRect CloseButtonRect(int Index) const { return State().CloseButtonRect(Index); }
    int PointToFirstTab(TPoint P) const { return State().PointToFirstTab(P); }

    void Invalidate() override {
        ++Invalidations;
        TNimbTabs::Invalidate();
    }
    // A request for part of the strip counts as a repaint request too.
    void InvalidateRect(const TRect& Rect) override {
        ++Invalidations;
        TNimbTabs::InvalidateRect(Rect);
    }
    int Invalidations = 0;

    // Appends Count tabs through the collection, as a form does while it is read.
    void AddTabs(int Count) {
        for (int I = 0; I < Count; ++I)
            Tabs()->Add();
    }
    int TabLeft(int I) const { return TTabItemProbe::Left(Tabs()->GetItem(I)); }
    int TabWidth(int I) const { return TTabItemProbe::Width(Tabs()->GetItem(I)); }
    std::vector<int> Lefts() const {
        std::vector<int> V;
        for (int I = 0; I < Tabs()->Count(); ++I)
            V.push_back(TabLeft(I));
        return V;
    }
    std::vector<int> Widths() const {
        std::vector<int> V;
        for (int I = 0; I < Tabs()->Count(); ++I)
            V.push_back(TabWidth(I));
        return V;
    }
};

#include <memory>

// A bitmap of the given size, every pixel transparent.
inline std::unique_ptr<TBitmap> SheetOfSize(int W, int H) {
    auto B = std::make_unique<TBitmap>();
    B->SetSize(W, H);
    return B;
}
