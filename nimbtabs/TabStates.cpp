// The tabs' own states, each off unless a program turns it on: the unsaved-changes dot, pinned
// tabs, the busy spinner and its timer, the colour band of a group, and the strip's measures and
// sheets for them.
//
// Sections:
//   1. The strip's measures and sheets for the states
//   2. Pinned tabs: their group and their width
//   3. Geometry of the dot and the spinner, shared by painting and the repaint requests
//   4. The spinner's timer
//   5. Drawing the states
#include <nimbtabs/NimbTabs.h>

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

void TNimbTabs::SetPinnedTabWidth(int Value) {
    Value = std::max(Value, 1);
    if (Value == FPinnedTabWidth)
        return;
    FPinnedTabWidth = Value;
    if (PinnedCount() > 0) {
        ChangingTabWidth();
        Invalidate();
    }
}

void TNimbTabs::SetGroupBandHeight(int Value) {
    Value = std::max(Value, 0);
    if (Value == FGroupBandHeight)
        return;
    FGroupBandHeight = Value;
    Invalidate();
}

void TNimbTabs::SetModifiedBitmap(const TBitmap* Value) {
    FModifiedBitmap->Assign(Value);
    Invalidate();
}

void TNimbTabs::SetBusyBitmap(const TBitmap* Value) {
    FBusyBitmap->Assign(Value);
    FBusyFrame = 0;
    Invalidate();
    UpdateBusyTimer();
}

// ---------------------------------------------------------------------------------------------
// 2. Pinned tabs
// ---------------------------------------------------------------------------------------------

int TNimbTabs::PinnedCount() const {
    int N = 0;
    while (N < FTabs->Count() && FTabs->GetItem(N)->Pinned())
        ++N;
    return N;
}

int TNimbTabs::ClampToGroup(int Index, int To) const {
    const int Count = FTabs->Count();
    if (Index < 0 || Index >= Count)
        return To;
    // The group is counted without the tab itself, which may stand anywhere while it moves.
    int Pinned = 0;
    for (int I = 0; I < Count; ++I)
        Pinned += I != Index && FTabs->GetItem(I)->Pinned();
    return FTabs->GetItem(Index)->Pinned() ? std::min(To, Pinned) : std::max(To, Pinned);
}

bool TNimbTabs::ClosesByGesture(int Index) const {
    return Index >= 0 && Index < FTabs->Count() && !FTabs->GetItem(Index)->Pinned();
}

int32_t TNimbTabs::PinnedWidthFor(int32_t Width) const {
    // A pinned tab is never wider than the tabs beside it.
    return std::clamp(FPinnedTabWidth, 1, std::max(Width, 1));
}

// ---------------------------------------------------------------------------------------------
// 3. Geometry of the dot and the spinner
// ---------------------------------------------------------------------------------------------

int TNimbTabs::BusyFrameCount() const {
    const TBitmap* Sheet = BusySheet();
    if (Sheet->Empty() || Sheet->Width() <= 0)
        return 0;
    return Sheet->Height() / Sheet->Width();
}

TStripRect TNimbTabs::SpinnerRect(int Index) const {
    const int32_t Size = BusyFrameCount() > 0 ? BusySheet()->Width() : 0;
    if (Size == 0)
        return {0, 0, 0, 0};
    // The spinner stands where the icon does, centred on it when there is one; a pinned tab
    // without an icon has it in its middle, where its initial stands while it is not busy.
    const TTNimbItem* Tab = FTabs->GetItem(Index);
    const TTabPlace P = DrawnPlace(Index);
    int64_t Left = IconLeftAt(Index, P), Top = FIconY;
    if (const TGraphic* G = Tab->Graphic()) {
        Left += (int64_t(G->Width()) - Size) / 2;
        Top += (int64_t(G->Height()) - Size) / 2;
    } else if (Tab->Pinned()) {
        Left = int64_t(P.Left) + (int64_t(P.Width) - Size) / 2;
    }
    return {Left, Top, Left + Size, Top + Size};
}

std::string TNimbTabs::CaptionInitial(const std::string& Caption) {
    // The first character that is not a space, with the continuation bytes of its UTF-8 form.
    size_t Start = Caption.find_first_not_of(" \t");
    if (Start == std::string::npos)
        return {};
    size_t End = Start + 1;
    while (End < Caption.size() && (uint8_t(Caption[End]) & 0xC0) == 0x80)
        ++End;
    return Caption.substr(Start, End - Start);
}

bool TNimbTabs::ShowsInitial(int Index) const {
    const TTNimbItem* Tab = FTabs->GetItem(Index);
    return Tab->Pinned() && !Tab->Graphic() && !(Tab->Busy() && BusyFrameCount() > 0) &&
           Tab->Caption().find_first_not_of(" \t") != std::string::npos;
}

TStripRect TNimbTabs::InitialRect(int Index) const {
    // The caption's rectangle over the whole tab, two pixels in from either edge as a caption
    // keeps.
    const TTabPlace P = DrawnPlace(Index);
    return {int64_t(P.Left) + 2, FTextY, int64_t(P.Left) + P.Width - 2, FTabHeight};
}

TStripRect TNimbTabs::ModifiedDotRect(int Index) const {
    const TBitmap* Sheet = ModifiedSheet();
    const TStripRect Button = CloseButtonAt(DrawnPlace(Index));
    const int64_t Left = Button.Left + (Button.Width() - Sheet->Width()) / 2;
    // The caption is centred in its rectangle, rows TextY to TabHeight.
    const int64_t Top = FCentreModifiedDot ? (int64_t(FTextY) + FTabHeight - Sheet->Height()) / 2
                                           : Button.Top + (Button.Height() - Sheet->Height()) / 2;
    return {Left, Top, Left + Sheet->Width(), Top + Sheet->Height()};
}

bool TNimbTabs::ModifiedDotShown(int Index) const {
    const TTNimbItem* Tab = FTabs->GetItem(Index);
    return Tab->Modified() && !Tab->Pinned() && !ModifiedSheet()->Empty() &&
           !CloseButtonShown(Index);
}

void TNimbTabs::InvalidateTab(int Index, const TRect& Before) {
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

bool TNimbTabs::BusyTimerRunning() const {
    return FBusyTimer && FBusyTimer->Running();
}

void TNimbTabs::UpdateBusyTimer() {
    // Nothing turns, and nothing wakes the loop, unless a spinner can be seen.
    auto BusyTabShown = [this] {
        for (int I = 0; I < FTabs->Count(); ++I) {
            const TTNimbItem* Tab = FTabs->GetItem(I);
            if (Tab->FBusy && Tab->FTabLeft >= 0 && Tab->FTabLeft < Width())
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

void TNimbTabs::BusyTimer(TObject*) {
    UpdateBusyTimer();
    if (!BusyTimerRunning())
        return;
    FBusyFrame = (FBusyFrame + 1) % BusyFrameCount();
    // Only the spinners change: each busy tab's spinner box is repainted, nothing else.
    for (int I = std::max(FFirstTab, 0), End = ScanEnd(); I < End; ++I) {
        const TTNimbItem* Tab = FTabs->GetItem(I);
        if (!Tab->Busy() || Tab->FTabLeft < 0)
            continue;
        const TStripRect S = SpinnerRect(I);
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

void TNimbTabs::DrawTabStates(TCanvas& C, int Index) {
    const TTNimbItem* Tab = FTabs->GetItem(Index);
    if (Tab->Color() != clNone && FGroupBandHeight > 0) {
        // The band runs along the tab's top edge, inside the slanted margins so that
        // neighbouring groups stay apart where tabs overlap.
        const TTabPlace P = DrawnPlace(Index);
        const int64_t Inset = std::min<int64_t>(FTabMargin / 2, P.Width / 4);
        C.Brush().SetColor(Tab->Color());
        C.FillRect({DrawAt(int64_t(P.Left) + Inset), 0, DrawAt(int64_t(P.Left) + P.Width - Inset),
                    std::min(FGroupBandHeight, FTabHeight)});
    }
    if (ModifiedDotShown(Index)) {
        TBitmap* Sheet = ModifiedSheet();
        const TStripRect D = ModifiedDotRect(Index);
        GdiAlphaBlend(C.Handle(), DrawAt(D.Left), DrawAt(D.Top), Sheet->Width(), Sheet->Height(),
                      Sheet->Canvas().Handle(), 0, 0, Sheet->Width(), Sheet->Height(),
                      SourceOverBlend);
    }
}

} // namespace nimb
