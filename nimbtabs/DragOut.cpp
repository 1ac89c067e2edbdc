// Tabs that leave their strip: MoveTabTo, which moves a tab into another strip (or to another
// place in its own) with the selection rules of DeleteTab and AddTab, and the drag out that
// ends in it.
//
// Sections:
//   1. MoveTabTo
//   2. The drag out: lifting the tab out, following the pointer, the release, cancelling
//   3. The insertion marker a strip shows while a tab is dragged over it
//
// A drag out takes the tab's item out of its collection, so the strip closes the gap with its
// usual layout and nothing else in the strip has to know of a hidden tab; the item waits in
// FOutTab. Before any event fires, and whenever the drag ends, the item goes back to the place
// it was lifted from with the selection the strip had then: the events and MoveTabTo only ever
// see the strip as it was before the drag.
#include "StripPrivate.h"

#include "TabAnimation.h"

#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/MulDiv.h>
#include <nimbtabs/platform/User.h>

#include <algorithm>

namespace nimb {

namespace {

// The strip whose tab is being dragged out: there is one pointer, so at most one.
TNimbTabsPrivate* GDragSource = nullptr;

// How opaque the dragged tab's image shows over what lies beneath it, where the screen
// blends windows; where it cannot, the image shows opaque.
constexpr uint8_t DragImageAlpha = 200;
// The insertion marker's width at 96 dpi.
constexpr int32_t DropMarkerWidth = 2;

// The pop-up that shows the dragged tab under the pointer. It never takes the focus, and as a
// hint's window it lets the pointer through to what lies beneath. Its pixels are the strip's
// own, background and all; the window system makes them translucent where it can.
class TDragImageWindow : public TPopupWindow {
  public:
    explicit TDragImageWindow(TForm* Over) : TPopupWindow(Over, TWindowRole::Tooltip) {}
    const char* ClassName() const override { return "TDragImageWindow"; }
    TBitmap& Image() { return FImage; }

  protected:
    void Paint() override {
        BitBlt(Canvas().Handle(), 0, 0, FImage.Width(), FImage.Height(), FImage.Canvas().Handle(),
               0, 0);
    }

  private:
    TBitmap FImage;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. MoveTabTo
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::MoveTabTo(TNimbTabs* TargetStrip, int Index, int TargetIndex) {
    if (!TargetStrip)
        throw EInvalidOperation("A tab cannot move to no strip");
    TNimbTabsPrivate* Target = Of(TargetStrip);
    const int Count = FTabs->Count();
    if (Index < 0 || Index >= Count)
        throw EListError(Format("List index out of bounds (%d)", Index));
    // Both strips' tabs slide: the moved one narrows away here and widens in there.
    const TTabMotion Motion(*this), TargetMotion(*Target);
    // A drag under way in either strip holds positions the move would make wrong.
    CancelReorder();
    if (Target != this)
        Target->CancelReorder();
    TTNimbItem* Tab = FTabs->GetItem(Index);
    const THoverLook Before = HoverLook();
    if (ClearHover())
        InvalidateHover(Before);

    if (Target == this) {
        TTNimbItem* Selected =
            FSelectedTab >= 1 && FSelectedTab <= Count ? FTabs->GetItem(FSelectedTab - 1) : nullptr;
        Tab->SetIndex(std::clamp(TargetIndex, 0, Count - 1));
        if (Selected)
            FSelectedTab = Selected->Index() + 1;
        ChangingTabWidth();
        InvalidateUnlessCreating();
        AccSync();
        return;
    }

    // This strip loses the tab as DeleteTab would take it.
    if (FAnimation)
        FAnimation->Close(Index);
    const int NewSelection = FSelectedTab == Count ? FSelectedTab - 1 : FSelectedTab;
    bool SelectionMoves = Index + 1 <= FSelectedTab;
    const int OldSelection = FSelectedTab;
    const TTNimbItem* Selected =
        FSelectedTab >= 1 && FSelectedTab <= Count ? FTabs->GetItem(FSelectedTab - 1) : nullptr;
    FSelectedTab = NewSelection;
    TargetIndex = std::clamp(TargetIndex, 0, Target->FTabs->Count());
    Tab->SetCollection(Target->FTabs.get());
    Tab->SetIndex(TargetIndex);
    // With KeepSelectedTab the selection follows its tab here too, and the event comes only
    // when its number changed or the selected tab itself left.
    if (FKeepSelectedTab && Selected && Selected != Tab) {
        FSelectedTab = Selected->Index() + 1;
        SelectionMoves = FSelectedTab != OldSelection;
    }
    ChangingTabWidth();
    InvalidateUnlessCreating();
    AccSync();

    // The target gains it as AddTab would gain a new one: selected, and scrolled into view.
    const THoverLook TargetBefore = Target->HoverLook();
    if (Target->ClearHover())
        Target->InvalidateHover(TargetBefore);
    Target->FSelectedTab = TargetIndex + 1;
    Target->ChangingTabWidth();
    Target->ScrollIntoView(TargetIndex);
    Target->InvalidateUnlessCreating();
    Target->AccSync();

    if (SelectionMoves && OnTabChange)
        OnTabChange(&Q);
    if (Target->OnTabChange)
        Target->OnTabChange(&Target->Q);
}

// ---------------------------------------------------------------------------------------------
// 2. The drag out
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetAllowDragOut(bool Value) {
    if (!Value)
        CancelDragOut();
    FAllowDragOut = Value;
}

void TNimbTabsPrivate::SetDragOutDistance(int Value) {
    FDragOutDistance = std::max(Value, 0);
}

TPopupWindow* TNimbTabsPrivate::DragImage() const {
    return FOutImage.get();
}

bool TNimbTabsPrivate::DragOutMove(int X, int Y) {
    const TPoint Screen = ClientToScreen({X, Y});
    if (!DraggingOut()) {
        if (!FAllowDragOut)
            return false;
        // Rows beyond the strip, above or below it; a drift within the distance stays a
        // reorder.
        // A column's tab leaves by its sides instead.
        const int64_t Off = Side() ? X : Y, Size = Side() ? Width() : Height();
        const int64_t Beyond = Off < 0 ? -Off : Off - Size + 1;
        if (Beyond <= FDragOutDistance)
            return false;
        if (FDragTab < 0) {
            // A pressed tab pulled straight out is lifted without travelling sideways first.
            if (FDragCandidate < 0 || FDragCandidate >= FTabs->Count() ||
                FTabs->GetItem(FDragCandidate)->FTabLeft < 0)
                return false;
            FDragTab = FDragFrom = FDragCandidate;
            FDragOffset = FDragStartX - FTabs->GetItem(FDragTab)->FTabLeft;
            ClearHover();
        }
        FDragCandidate = -1;
        if (FDragTab >= FTabs->Count()) {
            // The program took the lifted tab away.
            CancelReorder();
            return true;
        }
        StartDragOut();
    }

    // Once open, the image's window only moves: its pixels stay as they are.
    const TPoint At{Screen.X - FOutGrab.X, Screen.Y - FOutGrab.Y};
    if (FOutImage->Showing())
        FOutImage->Window()->MoveTo(At);
    else
        FOutImage->ShowAt(Bounds(At.X, At.Y, FOutImage->Width(), FOutImage->Height()));
    TNimbTabsPrivate* Target = DropTargetAt(Screen);
    if (Target && !Target->FAllowDragOut)
        Target = nullptr;
    if (Target != FDropTarget) {
        if (FDropTarget)
            FDropTarget->SetDropIndex(-1);
        FDropTarget = Target;
    }
    if (Target)
        Target->SetDropIndex(Target->InsertionAt(Target->AlongAt(Screen)));
    return true;
}

void TNimbTabsPrivate::StartDragOut() {
    // The gap the tab leaves closes by sliding.
    const TTabMotion Motion(*this);
    // The tab first goes back to the place it was lifted from, so that the gap closes there and
    // a cancelled drag finds it at home.
    TTNimbItem* Selected = FSelectedTab >= 1 && FSelectedTab <= FTabs->Count()
                               ? FTabs->GetItem(FSelectedTab - 1)
                               : nullptr;
    if (FDragTab != FDragFrom)
        FTabs->GetItem(FDragTab)->SetIndex(FDragFrom);
    if (Selected)
        FSelectedTab = Selected->Index() + 1;
    FDragTab = FDragFrom;
    if (FDragScroll)
        FDragScroll->SetEnabled(false);
    ChangingTabWidth();

    // The image: the strip drawn with the tab lifted, cut to the tab's columns and rows.
    TTNimbItem* Tab = FTabs->GetItem(FDragFrom);
    // A column's tab is its row across the column.
    const int32_t W = std::max(Side() ? SideWidth() : Tab->FTabWidth, 1),
                  H = std::max(FTabHeight, 1);
    TForm* Form = GetParentForm(&Q);
    auto Image = std::make_unique<TDragImageWindow>(Form);
    Image->Image().SetSize(W, H);
    HDC DC = Image->Image().Canvas().Handle();
    DC->SetOrigin(Side() ? TPoint{-SideLeft(), -Tab->FTabLeft} : TPoint{-Tab->FTabLeft, 0});
    DC->SetClip({0, 0, W, H});
    Q.PaintTo(DC);
    // The image is read from its own top-left corner later on.
    DC->SetOrigin({0, 0});
    Image->SetBounds(0, 0, W, H);
    if (Application && Application->Backend() && Application->Backend()->BlendsWindows())
        Image->SetOpacity(DragImageAlpha);
    // The pointer holds the image where it held the tab: down a column FDragOffset counts rows
    // and FDragStartY is the press's column.
    FOutGrab = Side()
                   ? TPoint{std::clamp(FDragStartY - SideLeft(), 0, W - 1),
                            std::clamp(FDragOffset, 0, H - 1)}
                   : TPoint{std::clamp(FDragOffset, 0, W - 1), std::clamp(FDragStartY, 0, H - 1)};

    // Out of the collection: the neighbours close the gap and the selection moves as a
    // deletion would move it, without a word to the program until the drag ends.
    FOutSelected = FSelectedTab;
    const int Count = FTabs->Count();
    if (FSelectedTab == Count || FSelectedTab > FDragFrom + 1)
        --FSelectedTab;
    Tab->SetCollection(nullptr);
    FOutTab.reset(Tab);
    FOutImage = std::move(Image);
    FDragTab = -1;
    GDragSource = this;
    // The pointer's moves and the release must come here wherever the pointer goes.
    SetCapture(&Q);
    ChangingTabWidth();
    Invalidate();
    AccSync();
}

TTNimbItem* TNimbTabsPrivate::RestoreOutTab() {
    if (!FOutTab)
        return nullptr;
    if (FDropTarget) {
        FDropTarget->SetDropIndex(-1);
        FDropTarget = nullptr;
    }
    FOutImage.reset();
    TTNimbItem* Tab = FOutTab.release();
    Tab->SetCollection(FTabs.get());
    Tab->SetIndex(std::clamp(FDragFrom, 0, FTabs->Count() - 1));
    FSelectedTab = std::clamp(FOutSelected, 0, FTabs->Count());
    FDragTab = FDragFrom = -1;
    FDragCandidate = -1;
    if (GDragSource == this)
        GDragSource = nullptr;
    if (GetCapture() == &Q)
        ReleaseCapture();
    ChangingTabWidth();
    Invalidate();
    AccSync();
    return Tab;
}

void TNimbTabsPrivate::CancelDragOut() {
    // The tab widens back in at its home.
    const TTabMotion Motion(*this);
    RestoreOutTab();
}

bool TNimbTabsPrivate::DragOutUp(TMouseButton Button, int X, int Y) {
    if (!DraggingOut())
        return false;
    if (Button != mbLeft)
        return true;
    // The gap closed while the tab was out: put back only to be moved on, it widens in where
    // it stays in this strip, and nothing closes where it leaves.
    const TTabMotion Motion(*this);
    const TPoint Screen = ClientToScreen({X, Y});
    TNimbTabsPrivate* Target = DropTargetAt(Screen);
    // Read while the tab is still out: a landing place counts the strip without it.
    const int To = Target ? Target->InsertionAt(Target->AlongAt(Screen)) : -1;
    TTNimbItem* Tab = RestoreOutTab();
    const int Home = Tab->Index();

    if (Target == this) {
        if (To != Home) {
            MoveTabTo(&Q, Home, To);
            if (OnTabMoved)
                OnTabMoved(&Q, Home, To);
        }
    } else if (Target) {
        // A strip that does not take tabs cancels the drag: the tab is home already.
        if (Target->FAllowDragOut) {
            const int Landed = std::clamp(To, 0, Target->FTabs->Count());
            MoveTabTo(&Target->Q, Home, Landed);
            if (Target->OnTabDropped)
                Target->OnTabDropped(&Target->Q, &Q, Home, Landed);
        }
    } else if (OnTabTearOff) {
        bool Accept = false;
        OnTabTearOff(&Q, Home, Screen, Accept);
    }
    return true;
}

TNimbTabsPrivate* TNimbTabsPrivate::DropTargetAt(TPoint P) {
    TForm* Form = Application ? Application->FormAt(P) : nullptr;
    if (!Form)
        return nullptr;
    for (TControl* C = Form->ControlAtPos(Form->ScreenToClient(P)); C; C = C->Parent())
        if (auto* Strip = dynamic_cast<TNimbTabs*>(C))
            return Of(Strip);
    return nullptr;
}

void TNimbTabsPrivate::ForgetDragOut() {
    if (GDragSource == this) {
        if (FDropTarget)
            FDropTarget->SetDropIndex(-1);
        FDropTarget = nullptr;
        FOutImage.reset();
        FOutTab.reset();
        GDragSource = nullptr;
        if (GetCapture() == &Q)
            ReleaseCapture();
    } else if (GDragSource && GDragSource->FDropTarget == this) {
        GDragSource->FDropTarget = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// 3. The insertion marker
// ---------------------------------------------------------------------------------------------

int TNimbTabsPrivate::InsertionAt(int X) const {
    // Before the first laid-out tab whose middle lies right of X, else after the run.
    const int Count = FTabs->Count();
    const int First = std::clamp<int>(FFirstTab, 0, Count),
              End = std::clamp<int>(FEndTab, 0, Count);
    for (int I = First; I < End; ++I) {
        const TTNimbItem* Tab = FTabs->GetItem(I);
        if (Tab->FTabLeft >= 0 && X < TabMiddle(Tab))
            return I;
    }
    return First < End ? End : Count;
}

TRect TNimbTabsPrivate::DropMarkerRect(int Index) const {
    const int Count = FTabs->Count();
    const int32_t W = std::max(MulDiv(DropMarkerWidth, FSkinPixelsPerInch, 96), 1);
    // The marker stands in the middle of the columns two neighbours share.
    int64_t X = 0;
    if (Index < Count && Index >= 0 && FTabs->GetItem(Index)->FTabLeft >= 0) {
        X = int64_t(FTabs->GetItem(Index)->FTabLeft) + FTabsOverlapping / 2;
    } else if (Count > 0) {
        const TTNimbItem* Last = FTabs->GetItem(std::clamp<int>(FEndTab, 1, Count) - 1);
        if (Last->FTabLeft >= 0)
            X = int64_t(Last->FTabLeft) + Last->FTabWidth - FTabsOverlapping / 2;
    }
    // Down a column the marker is a line across it between two rows.
    if (Side()) {
        const int64_t Top = std::clamp<int64_t>(X - W / 2, 0, std::max(Height() - W, 0));
        return {SideLeft(), int32_t(Top), SideLeft() + std::max(SideWidth(), 1), int32_t(Top + W)};
    }
    const int64_t Left = std::clamp<int64_t>(X - W / 2, 0, std::max(Width() - W, 0));
    return {int32_t(Left), 0, int32_t(Left + W), std::max(FTabHeight, 1)};
}

void TNimbTabsPrivate::SetDropIndex(int Index) {
    if (Index == FDropIndex)
        return;
    if (FDropIndex >= 0)
        InvalidateRect(DropMarkerRect(FDropIndex));
    FDropIndex = Index;
    if (FDropIndex >= 0)
        InvalidateRect(DropMarkerRect(FDropIndex));
}

void TNimbTabsPrivate::PaintDropMarker() {
    if (FDropIndex < 0)
        return;
    TCanvas& C = Canvas();
    C.Brush().SetColor(clHighlight);
    C.FillRect(DropMarkerRect(FDropIndex));
}

} // namespace nimb
