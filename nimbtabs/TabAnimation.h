// The strip's smooth movement (Animate): tabs that slide from where they were drawn to where the
// layout put them, tabs that narrow away as they close, and the add button that follows the
// run. The layout's fields always hold the places the layout gave; a slide only changes where
// painting draws a tab, and reaches the layout's place when it ends.
#pragma once

#include "StripPrivate.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace nimb {

class TTabAnimation {
  public:
    using TTabPlace = TNimbTabsPrivate::TTabPlace;

    explicit TTabAnimation(TNimbTabsPrivate& Strip);
    ~TTabAnimation();

    // A change that may move tabs begins: notes where every tab and the add button are drawn
    // now, unless a change already under way did (changes nest) or the strip does not animate.
    void Begin();
    // Tab Index (0-based) is about to leave the strip: where it was drawn when the change
    // began, an image of it narrows away.
    void Close(int Index);
    // The change has been laid out: every tab that stands elsewhere slides there from where it
    // was drawn, a tab new to the strip widens in, and the slides' timer runs while anything
    // moves.
    void End();
    // Puts everything in its place at once and stops the timer.
    void Stop();

    // Where tab Index (0-based) is drawn in this frame, when it is on its way; false for a tab
    // drawn at its layout's place.
    bool Drawn(int Index, TTabPlace& Place) const;
    // How far the add button is drawn from its layout's place in this frame.
    int32_t AddButtonOffset() const { return FAdd.Moving ? FAdd.Now - FAdd.To : 0; }
    // Whether anything is on its way.
    bool Running() const { return !FMoves.empty() || !FGhosts.empty() || FAdd.Moving; }
    // Draws the closing tabs, beneath every other tab.
    void PaintGhosts(TCanvas& C) const;
    // Where the closing tabs are drawn, cut to the strip, for the tab images to keep clear of.
    const std::vector<TRect>& GhostRects() const { return FGhostRects; }

  private:
    // A tab on its way from From to its layout's place, since Start; To is the place it was
    // sent to, so that a later change that sends it to the same place leaves it on its course.
    struct TMove {
        const TTNimbItem* Tab;
        TTabPlace From, To, Now;
        uint64_t Start;
        int Hint; // where the tab stood when last looked for
    };
    // The ways a tab that is no longer drawn goes: it closes, narrowing to nothing where the
    // tab after it stands, or it is scrolled out of the run and slides away at its width,
    // beneath the tab after it or before it.
    enum EGhostWay : uint8_t { gwNarrows, gwSlidesLeft, gwSlidesRight };
    // Such a tab: its image as it was drawn, on its way from From, beside Beside (the tab after
    // it, or before it when it slides right; none when there is no such tab).
    struct TGhost {
        std::unique_ptr<TOffscreen> Image;
        TTabPlace From, Now;
        EGhostWay Way;
        const TTNimbItem* Beside;
        uint64_t Start;
        int Hint; // where Beside stood when last looked for
    };
    struct TAddSlide {
        bool Moving = false;
        int32_t From = 0, To = 0, Now = 0;
        uint64_t Start = 0;
    };
    // Where a tab of the laid-out run was drawn when the change began, and its position then.
    struct TBefore {
        TTabPlace Place;
        int Index;
    };

    // One frame: every slide moves on, and what moved is repainted.
    void Frame();
    // Moves every slide to where it stands at Now, and forgets the ones that arrived.
    void Advance(uint64_t Now);
    // The repaint of what every slide covers now, one request each.
    void InvalidateMoving();
    // Where Tab was drawn when the change began; none for a tab that was not drawn then.
    const TBefore* Before(const TTNimbItem* Tab) const;
    // Where Tab stands now, looked for from Hint outwards (tabs move a few places at a time);
    // -1 once it has left the strip, and Hint then stays.
    int IndexOf(const TTNimbItem* Tab, int& Hint) const;
    // Where a ghost is headed: a closing tab to the left edge of the tab that followed it (or
    // the end of the run), a scrolled-out one to just beyond the tab beside it.
    int32_t VanishAt(TGhost& G) const;
    // Tab Index (0-based) drawn at Place in its look over nothing, or none when it is too large
    // to keep.
    std::unique_ptr<TOffscreen> ImageOf(int Index, const TTabPlace& Place);
    void StartTimer();

    TNimbTabsPrivate& FStrip;
    int FDepth = 0;      // changes under way, nested
    bool FNoted = false; // the outermost change noted where the tabs were
    std::unordered_map<const TTNimbItem*, TBefore> FBefore;
    int FNextIDBefore = 0;  // a tab with this ID or more joined the strip during the change
    int32_t FAddBefore = 0; // where the add button was drawn
    std::vector<TMove> FMoves;
    std::vector<TGhost> FGhosts;
    std::vector<TRect> FGhostRects; // where the ghosts stand now, for painting
    TAddSlide FAdd;
    // The drawn place of each tab on its way, by position from FDrawnFirst (the laid-out run),
    // with the tab it was made for (a program may change the tabs between two frames).
    int FDrawnFirst = 0;
    std::vector<const TTNimbItem*> FDrawnTab;
    std::vector<TTabPlace> FDrawnPlace;
    // The tab being drawn into a ghost's image, at the place it was drawn before the change.
    int FImageIndex = -1;
    TTabPlace FImagePlace;
    std::unique_ptr<TTimer> FTimer;
};

// Brackets a change that may move tabs: the strip notes where its tabs are drawn, and once the
// change is done they slide from there.
class TTabMotion {
  public:
    explicit TTabMotion(TNimbTabsPrivate& Strip);
    ~TTabMotion();
    TTabMotion(const TTabMotion&) = delete;
    TTabMotion& operator=(const TTabMotion&) = delete;

  private:
    TNimbTabsPrivate& FStrip;
};

} // namespace nimb
