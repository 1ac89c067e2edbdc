// TTabModel: the bar's tab records and QTabBar's rules for the current tab (TabModel.h).
#include "TabModel.h"

#include <nimbtabs/NimbTabs.h>

#include <algorithm>
#include <unordered_map>

namespace nimb {

int TTabModel::StripCount() const {
    const int N = FStrip->Tabs()->Count();
    return FDyingIndex >= 0 ? N - 1 : N;
}

const TTNimbItem* TTabModel::StripItem(int Index) const {
    return FStrip->Tabs()->GetItem(FDyingIndex >= 0 && Index >= FDyingIndex ? Index + 1 : Index);
}

// A deletion is under way while the strip still holds the dying tab where it stood, one more
// than the records; once it is gone the strip counts as the records do.
void TTabModel::CheckDeleting() {
    if (FDyingIndex < 0)
        return;
    const TTNimbItems* Tabs = FStrip->Tabs();
    if (Tabs->Count() == Count() + 1 && FDyingIndex < Tabs->Count() &&
        Tabs->GetItem(FDyingIndex) == FDying)
        return;
    FDying = nullptr;
    FDyingIndex = -1;
}

void TTabModel::Forget(const TTNimbItem* Item, const TTNimbItem* ItsLast, int At) {
    FRemoved = true;
    for (TQtTab& T : FTabs)
        if (T.Last == Item)
            T.Last = nullptr;
    if (Item == FCurrent && !FCurrentGone) {
        FCurrentGone = true;
        FGoneAt = At;
        FGoneLast = ItsLast == Item ? nullptr : ItsLast;
    }
    if (FGoneLast == Item)
        FGoneLast = nullptr;
}

void TTabModel::Sync() {
    CheckDeleting();
    const int N = StripCount(), M = Count();
    // Most changes touch one stretch: only the part between the common ends is matched up.
    int P = 0;
    while (P < N && P < M && FTabs[P].Item == StripItem(P))
        ++P;
    if (P == N && P == M)
        return;
    int S = 0;
    while (S < N - P && S < M - P && FTabs[M - 1 - S].Item == StripItem(N - 1 - S))
        ++S;
    std::unordered_map<const TTNimbItem*, int> Old;
    for (int K = P; K < M - S; ++K)
        Old.emplace(FTabs[K].Item, K);
    std::vector<TQtTab> Middle;
    Middle.reserve(size_t(N - S - P));
    std::vector<bool> Kept(size_t(M - S - P), false);
    for (int K = P; K < N - S; ++K) {
        const TTNimbItem* Item = StripItem(K);
        const auto It = Old.find(Item);
        if (It != Old.end() && !Kept[size_t(It->second - P)]) {
            Kept[size_t(It->second - P)] = true;
            Middle.push_back(std::move(FTabs[size_t(It->second)]));
        } else {
            TQtTab Fresh;
            Fresh.Item = Item;
            Middle.push_back(std::move(Fresh));
        }
    }
    // What left, each with the place it left (counted without the ones before it that left).
    std::vector<std::pair<const TTNimbItem*, const TTNimbItem*>> Left;
    std::vector<int> LeftAt;
    int Gone = 0;
    for (int K = P; K < M - S; ++K)
        if (!Kept[size_t(K - P)]) {
            Left.emplace_back(FTabs[size_t(K)].Item, FTabs[size_t(K)].Last);
            LeftAt.push_back(K - Gone++);
        }
    FTabs.erase(FTabs.begin() + P, FTabs.begin() + (M - S));
    FTabs.insert(FTabs.begin() + P, std::make_move_iterator(Middle.begin()),
                 std::make_move_iterator(Middle.end()));
    for (size_t I = 0; I < Left.size(); ++I)
        Forget(Left[I].first, Left[I].second, LeftAt[I]);
}

void TTabModel::Deleting(int Index) {
    Sync();
    if (Index < 0 || Index >= Count())
        return;
    const TQtTab Dying = std::move(FTabs[size_t(Index)]);
    FTabs.erase(FTabs.begin() + Index);
    FDying = Dying.Item;
    FDyingIndex = Index;
    Forget(Dying.Item, Dying.Last, Index);
}

TQtTab* TTabModel::Find(const TTNimbItem* Item, int Index) {
    // While a deletion is under way the strip counts the dying tab and the records do not:
    // the record sits one place earlier after it.
    for (int Pass = 0; Pass < 2; ++Pass) {
        for (const int At : {Index, Index - 1})
            if (At >= 0 && At < Count() && FTabs[size_t(At)].Item == Item)
                return &FTabs[size_t(At)];
        if (Pass == 0)
            Sync();
    }
    const int At = IndexOf(Item);
    return At >= 0 ? &FTabs[size_t(At)] : nullptr;
}

int TTabModel::IndexOf(const TTNimbItem* Item) const {
    for (int I = 0; I < Count(); ++I)
        if (FTabs[size_t(I)].Item == Item)
            return I;
    return -1;
}

bool TTabModel::Resolve(bool Chosen, bool Inserting) {
    Sync();
    const int N = Count();
    int Want = -1;
    bool ByRemoval = false;
    if (FCurrentGone) {
        ByRemoval = true;
        if (N > 0) {
            Want = Rule == rlPrevious && FGoneLast ? IndexOf(FGoneLast) : -1;
            if (Want >= 0 && !StripItem(Want)->Visible())
                Want = -1;
            // As QTabBar, a neighbour is taken within the first and the last shown tab (a
            // hidden one between them, or a disabled one, may be taken); the previous tab only
            // while it shows.
            if (Want < 0) {
                Want = Rule == rlLeft ? FGoneAt - 1 : FGoneAt;
                int First = 0, Last = N - 1;
                while (First < N && !StripItem(First)->Visible())
                    ++First;
                while (Last > First && !StripItem(Last)->Visible())
                    --Last;
                if (First < N)
                    Want = std::clamp(Want, First, Last);
            }
            Want = std::clamp(Want, 0, N - 1);
        }
    } else if (Chosen && !FRemoved && FDyingIndex < 0) {
        const int Selected = FStrip->SelectedIndex();
        Want = Selected >= 0 && Selected < N ? Selected : -1;
    } else {
        Want = FCurrent ? IndexOf(FCurrent) : -1;
        // A first tab becomes current, as in QTabBar.
        if (Want < 0 && Inserting && N == 1)
            Want = 0;
    }
    const TTNimbItem* Tab = Want >= 0 ? FTabs[size_t(Want)].Item : nullptr;
    if (FStrip->SelectedIndex() != Want) {
        ++Quiet;
        try {
            FStrip->SetSelectedIndex(Want);
        } catch (...) {
            --Quiet;
            throw;
        }
        --Quiet;
    }
    const bool Changed = Tab != FCurrent || (!Inserting && Want != FCurrentIndex);
    // Each tab remembers the one that was current before it (SelectPreviousTab); a tab chosen
    // because another was removed keeps what it remembered.
    if (Tab && Tab != FCurrent && !ByRemoval)
        FTabs[size_t(Want)].Last = FCurrent;
    FCurrent = Tab;
    FCurrentIndex = Want;
    FRemoved = false;
    FCurrentGone = false;
    FGoneAt = -1;
    FGoneLast = nullptr;
    return Changed;
}

} // namespace nimb
