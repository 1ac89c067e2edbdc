// The tabs' own states, each off unless a program turns it on: the unsaved-changes dot, pinned
// tabs, the busy spinner and its timer, the colour band of a group, and the strip's measures and
// sheets for them.
//
// Sections:
//   1. The strip's measures and sheets for the states
//   2. Pinned tabs: their group and their width
//   3. The spinner's frames, and a state's repaint
//   4. The spinner's timer
//   5. Drawing the states
#include "TabGeometry.h"

#include <algorithm>

namespace nimb {

namespace {

// Places handed to the drawing services stay within a million pixels of the origin, as the
// strip's other drawing does.
int32_t DrawAt(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, -1000000, 1000000));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. The strip's measures and sheets for the states
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetPinnedTabWidth(int Value) {
    Value = std::max(Value, 1);
    if (Value == FPinnedTabWidth)
        return;
    FPinnedTabWidth = Value;
    if (PinnedCount() > 0) {
        ChangingTabWidth();
        Invalidate();
    }
}

void TNimbTabsPrivate::SetGroupBandHeight(int Value) {
    Value = std::max(Value, 0);
    if (Value == FGroupBandHeight)
        return;
    FGroupBandHeight = Value;
    Invalidate();
}

void TNimbTabsPrivate::SetModifiedBitmap(const TBitmap* Value) {
    FModifiedBitmap->Assign(Value);
    Invalidate();
}

void TNimbTabsPrivate::SetBusyBitmap(const TBitmap* Value) {
    FBusyBitmap->Assign(Value);
    FBusyFrame = 0;
    Invalidate();
    UpdateBusyTimer();
}

// ---------------------------------------------------------------------------------------------
// 2. Pinned tabs
// ---------------------------------------------------------------------------------------------

int TNimbTabsPrivate::PinnedCount() const {
    int N = 0;
    while (N < FTabs->Count() && FTabs->GetItem(N)->Pinned())
        ++N;
    return N;
}

int TNimbTabsPrivate::ClampToGroup(int Index, int To) const {
    const int Count = FTabs->Count();
    if (Index < 0 || Index >= Count)
        return To;
    // The group is counted without the tab itself, which may stand anywhere while it moves.
    int Pinned = 0;
    for (int I = 0; I < Count; ++I)
        Pinned += I != Index && FTabs->GetItem(I)->Pinned();
    return FTabs->GetItem(Index)->Pinned() ? std::min(To, Pinned) : std::max(To, Pinned);
}

bool TNimbTabsPrivate::ClosesByGesture(int Index) const {
    return Index >= 0 && Index < FTabs->Count() && !FTabs->GetItem(Index)->Pinned() &&
           !FTabs->GetItem(Index)->FNoClose && !FTabs->GetItem(Index)->FDisabled;
}

int32_t TNimbTabsPrivate::PinnedWidthFor(int32_t Width) const {
    // A pinned tab is never wider than the tabs beside it.
    return std::clamp(FPinnedTabWidth, 1, std::max(Width, 1));
}

// ---------------------------------------------------------------------------------------------
// 3. The spinner's frames, and a state's repaint
// ---------------------------------------------------------------------------------------------

int TNimbTabsPrivate::BusyFrameCount() const {
    const TBitmap* Sheet = BusySheet();
    if (Sheet->Empty() || Sheet->Width() <= 0)
        return 0;
    return Sheet->Height() / Sheet->Width();
}

void TNimbTabsPrivate::InvalidateTab(int Index, const TRect& Before) {
    GeometryChanged();
    if (Reading())
        return;
    // A state that went away may have reached past what the tab covers now.
    // The tab images are keyed by the states, so the other tabs' images stay.
    const TRect R = UnionRect(Before, TabPaintRect(Index));
    if (!R.IsEmpty())
        InvalidateKeepingImages(R);
}

// ---------------------------------------------------------------------------------------------
// 4. The spinner's timer
// ---------------------------------------------------------------------------------------------

bool TNimbTabsPrivate::BusyTimerRunning() const {
    return FBusyTimer && FBusyTimer->Running();
}

void TNimbTabsPrivate::UpdateBusyTimer() {
    // Nothing turns, and nothing wakes the loop, unless a spinner can be seen.
    auto BusyTabShown = [this] {
        for (int I = 0; I < FTabs->Count(); ++I) {
            const TTNimbItem* Tab = FTabs->GetItem(I);
            if (Tab->FBusy && Tab->FTabLeft >= 0 && Tab->FTabLeft < (Side() ? Height() : Width()))
                return true;
        }
        return false;
    };
    const bool Wanted = Visible() && BusyFrameCount() > 1 && !Reading() &&
                        !ComponentState().Contains(csDestroying) && BusyTabShown();
    if (!Wanted) {
        // The next spinner to show starts from its first frame.
        FBusyFrame = 0;
        if (FBusyTimer)
            FBusyTimer->SetEnabled(false);
        return;
    }
    if (!FBusyTimer) {
        FBusyTimer = std::make_unique<TTimer>(nullptr);
        FBusyTimer->SetEnabled(false);
        FBusyTimer->SetInterval(BusyInterval);
        FBusyTimer->OnTimer = [this](TObject* Sender) { BusyTimer(Sender); };
    }
    if (!FBusyTimer->Enabled())
        FBusyTimer->SetEnabled(true);
}

void TNimbTabsPrivate::BusyTimer(TObject*) {
    UpdateBusyTimer();
    if (!BusyTimerRunning())
        return;
    FBusyFrame = (FBusyFrame + 1) % BusyFrameCount();
    // Only the spinners change: each busy tab's spinner box is repainted, nothing else.
    for (int I = std::max(FFirstTab, 0), End = ScanEnd(); I < End; ++I) {
        const TTNimbItem* Tab = FTabs->GetItem(I);
        if (!Tab->Busy() || Tab->FTabLeft < 0)
            continue;
        const TStripRect S = DrawnParts(I).Spinner;
        const TRect R{DrawAt(std::clamp<int64_t>(S.Left, 0, Width())),
                      DrawAt(std::max<int64_t>(S.Top, 0)),
                      DrawAt(std::clamp<int64_t>(S.Right, 0, Width())),
                      DrawAt(std::min<int64_t>(S.Bottom, Height()))};
        if (!R.IsEmpty())
            InvalidateKeepingImages(R);
    }
}

// ---------------------------------------------------------------------------------------------
// 5. Drawing the states
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::DrawTabStates(TCanvas& C, const TTabParts& T) {
    if (T.BandColor != clNone) {
        C.Brush().SetColor(T.BandColor);
        C.FillRect({DrawAt(T.Band.Left), 0, DrawAt(T.Band.Right), int32_t(T.Band.Bottom)});
    }
    if (T.DotShown) {
        TBitmap* Sheet = ModifiedSheet();
        GdiAlphaBlend(C.Handle(), DrawAt(T.Dot.Left), DrawAt(T.Dot.Top), Sheet->Width(),
                      Sheet->Height(), Sheet->Canvas().Handle(), 0, 0, Sheet->Width(),
                      Sheet->Height(), SourceOverBlend);
    }
}

} // namespace nimb
