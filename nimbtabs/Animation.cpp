// Smooth movement (TabAnimation.h): the Animate property, the slides of tabs, closing tabs and
// the add button, their timer, and the strip's questions about where things are drawn.
//
// Sections:
//   1. The strip's side: Animate, the drawn places, TTabMotion
//   2. A change: where things were, what closes, where they slide
//   3. The frames
//   4. Drawing the closing tabs
//
// A slide eases from where a tab was drawn when a change began to where the layout puts it.
// Painting asks DrawnPlace for every tab, and the slide answers for the tabs on their way, so
// the layout's fields, the hit test and everything else keep the layout's places throughout.
// The frames are computed on the slides' timer, never while painting, and each frame repaints
// only what moves, keeping the tab images: a tab's image does not depend on where it stands.
#include "TabAnimation.h"
#include "TabGeometry.h"

#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Forms.h>

#include <algorithm>
#include <cmath>

namespace nimb {

namespace {

// A closing tab's image larger than this is not made: such a tab vanishes at once.
constexpr int64_t MaxGhostPixels = int64_t(1) << 20;

// The share of its way a slide has gone Elapsed ms after it began: eased out, quick at first
// and slowing into place.
double Eased(uint64_t Elapsed) {
    const double P = std::min(1.0, double(Elapsed) / TNimbTabsPrivate::AnimationDuration);
    const double Rest = 1 - P;
    return 1 - Rest * Rest * Rest;
}

int32_t Between(int32_t From, int32_t To, double Share) {
    const double V = From + (double(To) - From) * Share;
    return int32_t(std::clamp<double>(std::lround(V), INT32_MIN, INT32_MAX));
}

int32_t Sat32(int64_t V) {
    return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

uint64_t Now() {
    return Application ? Application->TickCount() : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. The strip's side
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetAnimate(bool Value) {
    if (Value == FAnimate)
        return;
    FAnimate = Value;
    if (Value && !FAnimation)
        FAnimation = std::make_unique<TTabAnimation>(*this);
    if (!Value && FAnimation && FAnimation->Running()) {
        FAnimation->Stop();
        InvalidateUnlessReading();
    }
}

bool TNimbTabsPrivate::Animating() const {
    return FAnimation && FAnimation->Running();
}

bool TNimbTabsPrivate::SlidingPlace(int index, TTabPlace& Place) const {
    return FAnimation->Drawn(index, Place);
}

int32_t TNimbTabsPrivate::AddButtonDrawnLeft() const {
    const int32_t Left = AddButtonLeft();
    if (!FAnimation)
        return Left;
    const int64_t Drawn = int64_t(Left) + FAnimation->AddButtonOffset();
    // In rows the button slides along its row; one that changes rows stands at its place.
    if (RowOfLine(Drawn) != RowOfLine(Left))
        return Left;
    return int32_t(std::clamp<int64_t>(Drawn, INT32_MIN, INT32_MAX));
}

TTabMotion::TTabMotion(TNimbTabsPrivate& Strip) : FStrip(Strip) {
    if (FStrip.FAnimation)
        FStrip.FAnimation->Begin();
}

TTabMotion::~TTabMotion() {
    // The change may end by an exception; its slides are not worth another one.
    try {
        if (FStrip.FAnimation)
            FStrip.FAnimation->End();
    } catch (...) {
        FStrip.FAnimation->Stop();
    }
}

// ---------------------------------------------------------------------------------------------
// 2. A change
// ---------------------------------------------------------------------------------------------

TTabAnimation::TTabAnimation(TNimbTabsPrivate& Strip) : FStrip(Strip) {}

TTabAnimation::~TTabAnimation() = default;

void TTabAnimation::Begin() {
    if (FDepth++ > 0)
        return;
    // Nothing slides where nobody can see it: on a hidden strip, or in a window not open.
    const TForm* Form = GetParentForm(&FStrip.Q);
    FNoted = FStrip.FAnimate && FStrip.Visible() && (!Form || Form->Showing()) &&
             !FStrip.ComponentState().Contains(csDestroying) && !FStrip.Reading() &&
             !(Application && Application->ReducedMotion());
    if (!FNoted)
        return;
    // Only the laid-out run is drawn, so only its tabs have a place to slide from.
    FBefore.clear();
    const int First = std::max(FStrip.FFirstTab, 0), End = FStrip.ScanEnd();
    for (int I = First; I < End; ++I)
        if (const TTabPlace P = FStrip.DrawnPlace(I); FStrip.LaidOutPlace(I).Left >= 0)
            FBefore[FStrip.FTabs->GetItem(I)] = {P, I};
    FNextIDBefore = FStrip.FTabs->NextID();
    FAddBefore = FStrip.AddButtonDrawnLeft();
}

const TTabAnimation::TBefore* TTabAnimation::Before(const TTNimbItem* Tab) const {
    auto It = FBefore.find(Tab);
    return It == FBefore.end() ? nullptr : &It->second;
}

int TTabAnimation::IndexOf(const TTNimbItem* Tab, int& Hint) const {
    const int Count = FStrip.FTabs->Count();
    for (int D = 0, Reach = std::max(Hint, Count - 1 - Hint); D <= Reach; ++D)
        for (int I : {Hint - D, Hint + D})
            if (I >= 0 && I < Count && FStrip.FTabs->GetItem(I) == Tab)
                return Hint = I;
    return -1;
}

void TTabAnimation::Close(int Index) {
    if (!FNoted || Index < 0 || Index >= FStrip.FTabs->Count())
        return;
    const TTNimbItem* Tab = FStrip.FTabs->GetItem(Index);
    const TBefore* B = Before(Tab);
    if (!B)
        return;
    std::erase_if(FMoves, [Tab](const TMove& M) { return M.Tab == Tab; });
    const TTabPlace P = B->Place;
    const TTNimbItem* Next =
        Index + 1 < FStrip.FTabs->Count() ? FStrip.FTabs->GetItem(Index + 1) : nullptr;
    if (auto Image = ImageOf(Index, P))
        FGhosts.push_back({std::move(Image), P, P, gwNarrows, Next, Now(), Index + 1});
}

std::unique_ptr<TOffscreen> TTabAnimation::ImageOf(int Index, const TTabPlace& P) {
    const int32_t H = FStrip.Height();
    if (P.Width <= 0 || H <= 0 || int64_t(P.Width) * H > MaxGhostPixels)
        return nullptr;
    // The tab's drawing asks where the tab is drawn: at P, for as long as the image is made.
    FImageIndex = Index;
    FImagePlace = P;
    // The tab as it was drawn, in its look, over nothing: the image blends over what lies
    // beneath it on its way.
    const ETabState State = Index == FStrip.FSelectedTab - 1 ? tsSelected
                            : Index == FStrip.FHotTab        ? tsHot
                                                             : tsNormal;
    auto Image = std::make_unique<TOffscreen>(P.Width, H);
    HDC DC = Image->DC();
    DC->SetOrigin({-P.Left, 0});
    TCanvas Canvas;
    Canvas.SetHandle(DC);
    FStrip.DrawTabFrame(Canvas, Index, State);
    FStrip.DrawTabContent(Canvas, Index, FStrip.DrawnParts(Index));
    Canvas.SetHandle(nullptr);
    DC->Flush();
    DC->SetOrigin({0, 0});
    FImageIndex = -1;
    return Image;
}

void TTabAnimation::End() {
    if (FDepth == 0 || --FDepth > 0 || !FNoted)
        return;
    FNoted = false;
    if (FStrip.ComponentState().Contains(csDestroying)) {
        Stop();
        return;
    }
    const uint64_t T = Now();
    const int Count = FStrip.FTabs->Count();
    const int First = std::max(FStrip.FFirstTab, 0), Last = FStrip.ScanEnd();
    const int32_t Overlap = FStrip.FTabsOverlapping;
    std::unordered_map<const TTNimbItem*, const TMove*> Sliding;
    for (const TMove& M : FMoves)
        Sliding[M.Tab] = &M;
    std::vector<TMove> Moves;
    for (int I = First; I < Last; ++I) {
        const TTNimbItem* Tab = FStrip.FTabs->GetItem(I);
        // A lifted tab follows the pointer, which the layout places it at.
        const TTabPlace To = FStrip.LaidOutPlace(I);
        if (To.Left < 0 || I == FStrip.FDragTab)
            continue;
        if (const TBefore* B = Before(Tab)) {
            // A tab sent on to the place it was already sliding to keeps its course; one that
            // stands where it was drawn does not move.
            auto Old = Sliding.find(Tab);
            if (Old != Sliding.end() && Old->second->To == To) {
                Moves.push_back(*Old->second);
                Moves.back().Hint = I;
            } else if (!(B->Place == To) &&
                       FStrip.RowOfLine(B->Place.Left) == FStrip.RowOfLine(To.Left)) {
                // In rows a tab slides within its row; one that changes rows takes its place.
                Moves.push_back({Tab, B->Place, To, B->Place, T, I});
            }
            continue;
        }
        // New to the strip, it widens in; one that was scrolled out comes in at its width.
        // Either starts at the end of the tab before it, as that was drawn, or where it would
        // meet the tab after it.
        const bool New = Tab->ID() >= FNextIDBefore;
        const int32_t Width = New ? 0 : To.Width;
        const TBefore* Prev = I > 0 ? Before(FStrip.FTabs->GetItem(I - 1)) : nullptr;
        const TBefore* Next = I + 1 < Count ? Before(FStrip.FTabs->GetItem(I + 1)) : nullptr;
        TTabPlace From{To.Left, Width};
        if (Prev)
            From.Left = Sat32(int64_t(Prev->Place.Left) + Prev->Place.Width - Overlap);
        else if (Next)
            From.Left = Sat32(int64_t(Next->Place.Left) - Width + Overlap);
        else if (!New)
            continue; // nothing it stood beside was drawn: it stands at its place
        if (FStrip.RowOfLine(From.Left) != FStrip.RowOfLine(To.Left))
            From.Left = To.Left; // its neighbour stands in another row: it widens in place
        if (!(From == To))
            Moves.push_back({Tab, From, To, From, T, I});
    }
    FMoves = std::move(Moves);
    // Tabs scrolled out of the run slide away beneath their neighbours, off its end.
    for (const auto& [Tab, B] : FBefore) {
        int I = B.Index;
        if (IndexOf(Tab, I) < 0 || I == FStrip.FDragTab ||
            (I >= First && I < Last && FStrip.LaidOutPlace(I).Left >= 0))
            continue;
        const bool Left = I < First;
        const int Beside = Left ? I + 1 : I - 1;
        const TTNimbItem* By =
            Beside >= 0 && Beside < Count ? FStrip.FTabs->GetItem(Beside) : nullptr;
        if (auto Image = ImageOf(I, B.Place))
            FGhosts.push_back({std::move(Image), B.Place, B.Place,
                               Left ? gwSlidesLeft : gwSlidesRight, By, T, Beside});
    }

    const int32_t AddTo = FStrip.AddButtonLeft();
    if (!FStrip.FShowAddButton)
        FAdd.Moving = false;
    else if (!(FAdd.Moving && FAdd.To == AddTo))
        FAdd = {FAddBefore != AddTo, FAddBefore, AddTo, FAddBefore, T};
    FBefore.clear();

    Advance(T);
    if (Running())
        StartTimer();
    else if (FTimer)
        FTimer->SetEnabled(false);
    // Every change that slides tabs repaints the whole strip itself.
}

void TTabAnimation::Stop() {
    FMoves.clear();
    FGhosts.clear();
    FGhostRects.clear();
    FAdd.Moving = false;
    FDrawnTab.clear();
    FDrawnPlace.clear();
    if (FTimer)
        FTimer->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// 3. The frames
// ---------------------------------------------------------------------------------------------

void TTabAnimation::StartTimer() {
    if (!FTimer) {
        FTimer = std::make_unique<TTimer>(nullptr);
        FTimer->SetEnabled(false);
        FTimer->SetInterval(TNimbTabsPrivate::AnimationInterval);
        FTimer->OnTimer = [this](TObject*) { Frame(); };
    }
    FTimer->SetEnabled(true);
}

bool TTabAnimation::Drawn(int Index, TTabPlace& Place) const {
    if (Index == FImageIndex) {
        Place = FImagePlace;
        return true;
    }
    const int64_t I = int64_t(Index) - FDrawnFirst;
    if (I < 0 || size_t(I) >= FDrawnTab.size() || !FDrawnTab[size_t(I)] ||
        FDrawnTab[size_t(I)] != FStrip.FTabs->GetItem(Index))
        return false;
    Place = FDrawnPlace[size_t(I)];
    return true;
}

int32_t TTabAnimation::VanishAt(TGhost& G) const {
    const int Count = FStrip.FTabs->Count();
    const int Beside = G.Beside ? IndexOf(G.Beside, G.Hint) : -1;
    const TTabPlace By = Beside >= 0 ? FStrip.LaidOutPlace(Beside) : TTabPlace{-1, 0};
    const int32_t Overlap = FStrip.FTabsOverlapping;
    switch (G.Way) {
    case gwSlidesLeft:
        return Sat32(By.Left >= 0 ? int64_t(By.Left) - G.From.Width + Overlap
                                  : int64_t(G.From.Left) - G.From.Width);
    case gwSlidesRight:
        return Sat32(By.Left >= 0 ? int64_t(By.Left) + By.Width - Overlap
                                  : int64_t(G.From.Left) + G.From.Width);
    case gwNarrows:
        break;
    }
    if (By.Left >= 0)
        return By.Left;
    // It was the last: it vanishes at the end of the run.
    for (int I = std::min(FStrip.ScanEnd(), Count) - 1; I >= std::max(FStrip.FFirstTab, 0); --I)
        if (const TTabPlace P = FStrip.LaidOutPlace(I); P.Left >= 0)
            return Sat32(int64_t(P.Left) + P.Width - Overlap);
    return G.From.Left;
}

void TTabAnimation::Advance(uint64_t T) {
    const int First = std::max(FStrip.FFirstTab, 0), Last = FStrip.ScanEnd();
    FDrawnFirst = First;
    FDrawnTab.assign(size_t(std::max(Last - First, 0)), nullptr);
    FDrawnPlace.resize(FDrawnTab.size());
    std::erase_if(FMoves, [&](TMove& M) {
        const int I = IndexOf(M.Tab, M.Hint);
        // A tab the program took away, or one no longer laid out, has nowhere to go.
        if (I < First || I >= Last || FStrip.LaidOutPlace(I).Left < 0 || I == FStrip.FDragTab)
            return true;
        const double Share = Eased(T - std::min(T, M.Start));
        if (Share >= 1)
            return true;
        // The layout's place now: a change of size on the way sends the tab there.
        const TTabPlace To = FStrip.LaidOutPlace(I);
        M.Now = {Between(M.From.Left, To.Left, Share), Between(M.From.Width, To.Width, Share)};
        FDrawnTab[size_t(I - First)] = M.Tab;
        FDrawnPlace[size_t(I - First)] = M.Now;
        return false;
    });
    const int32_t H = FStrip.Height(), W = FStrip.Width();
    FGhostRects.clear();
    std::erase_if(FGhosts, [&](TGhost& G) {
        const double Share = Eased(T - std::min(T, G.Start));
        const int32_t Width = G.Way == gwNarrows ? 0 : G.From.Width;
        G.Now = {Between(G.From.Left, VanishAt(G), Share), Between(G.From.Width, Width, Share)};
        return Share >= 1 || G.Now.Width <= 0;
    });
    for (const TGhost& G : FGhosts) {
        const int64_t L = std::clamp<int64_t>(G.Now.Left, 0, W);
        const int64_t R = std::clamp<int64_t>(int64_t(G.Now.Left) + G.Now.Width, 0, W);
        if (L < R)
            FGhostRects.push_back({int32_t(L), 0, int32_t(R), H});
    }
    if (FAdd.Moving) {
        const double Share = Eased(T - std::min(T, FAdd.Start));
        FAdd.To = FStrip.AddButtonLeft();
        FAdd.Now = Between(FAdd.From, FAdd.To, Share);
        FAdd.Moving = Share < 1 && FStrip.FShowAddButton;
    }
}

void TTabAnimation::Frame() {
    // What every slide covers before this frame and after it: each tab's own columns, the
    // ghosts' together, and the add button.
    struct TDirty {
        TMove* Move;
        const TTNimbItem* Tab;
        int Hint;
        TRect Before;
    };
    std::vector<TDirty> Tabs;
    for (TMove& M : FMoves)
        if (const int I = IndexOf(M.Tab, M.Hint); I >= 0)
            Tabs.push_back({&M, M.Tab, I, FStrip.TabPaintRect(I)});
    TRect Ghosts;
    for (const TRect& R : FGhostRects)
        Ghosts = UnionRect(Ghosts, R);
    const TRect AddBefore = FAdd.Moving ? FStrip.AddButtonPaintRect() : TRect{};

    Advance(Now());

    for (TDirty& D : Tabs) {
        const int I = IndexOf(D.Tab, D.Hint);
        const TRect R = UnionRect(D.Before, I >= 0 ? FStrip.TabPaintRect(I) : TRect{});
        if (!R.IsEmpty())
            FStrip.InvalidateKeepingImages(R);
    }
    for (const TRect& R : FGhostRects)
        Ghosts = UnionRect(Ghosts, R);
    if (!Ghosts.IsEmpty())
        FStrip.InvalidateKeepingImages(Ghosts);
    const TRect Add = UnionRect(AddBefore, FStrip.AddButtonPaintRect());
    if (!AddBefore.IsEmpty() && !Add.IsEmpty())
        FStrip.InvalidateKeepingImages(Add);
    if (!Running() && FTimer)
        FTimer->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// 4. Drawing the closing tabs
// ---------------------------------------------------------------------------------------------

void TTabAnimation::PaintGhosts(TCanvas& C) const {
    for (const TGhost& G : FGhosts) {
        // The image narrows as a tab frame does: its left part up to the right margin, then
        // its right margin's columns, so that the tab keeps both its edges while it closes.
        const int32_t Full = G.Image->Width(), H = G.Image->Height(), W = G.Now.Width;
        const int32_t M = std::clamp(FStrip.FTabMargin, 0, std::min(W, Full));
        HDC Src = G.Image->DC();
        GdiAlphaBlend(C.Handle(), G.Now.Left, 0, W - M, H, Src, 0, 0, W - M, H, SourceOverBlend);
        GdiAlphaBlend(C.Handle(), G.Now.Left + W - M, 0, M, H, Src, Full - M, 0, M, H,
                      SourceOverBlend);
    }
}

} // namespace nimb
