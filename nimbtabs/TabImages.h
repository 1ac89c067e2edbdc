// The strip's tab images: each tab's finished look (the strip's background with the tab's frame,
// close button, icon and caption drawn on it) kept per state. Where nothing drawn before a tab
// lies beneath it, the strip copies the tab's pixels from its image instead of blending them
// anew, so that a hover, which repaints two tabs and their neighbours' columns, blends only
// where tabs overlap.
#pragma once

#include "StripPrivate.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace nimb {

class TTabImages {
  public:
    explicit TTabImages(TNimbTabsPrivate& Strip) : FStrip(Strip) {}

    // The image of tab Index (0-based) in State, made first when the tab's look is not the one
    // kept, and the rectangle it covers in strip coordinates; none for a tab that is drawn
    // directly (its image would be too large to keep, or it stands far off).
    // Parts are the tab's as drawn now.
    const TOffscreen* Find(int Index, ETabState State, const TNimbTabsPrivate::TTabParts& Parts,
                           TRect& Box);
    // Forgets every image.
    void Clear();
    // Whether images are used; the strip draws every tab directly while they are not.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // How many images have been drawn so far, for the tests that follow their reuse.
    int64_t Made() const { return FMade; }

  private:
    // What a tab's image depends on, besides its caption and font (compared apart, so that
    // asking allocates nothing) and the pixels of the sheets and the picture (a change to those
    // in place comes with a repaint request, which clears the images). The tab's states are
    // held as what they draw: a busy tab's spinner frame, a modified tab's dot only while it
    // shows, the band's colour only where one is drawn.
    struct TLook {
        int64_t Width = 0;                     // the tab's width
        int64_t Left = 0, Right = 0;           // the columns drawn, from the tab's left edge
        int32_t Top = 0, Bottom = 0;           // the rows drawn
        int64_t ButtonLeft = 0, ButtonTop = 0; // the close button, from the tab's left edge
        int64_t ButtonRight = 0, ButtonBottom = 0;
        int32_t ButtonLook = -1;           // -1: not shown; else its sheet frame's first row
        int64_t IconLeft = 0;              // from the tab's left edge
        const TGraphic* Graphic = nullptr; // the picture
        const TBitmap* Frames = nullptr;   // the sheets
        const TBitmap* Buttons = nullptr;
        int32_t TabHeight = 0, Margin = 0, IconY = 0, TextY = 0;
        int64_t TextLeft = 0, TextRight = 0; // from the tab's left edge
        TColor Background = 0, FontColor = 0, ShadowColor = 0;
        bool Shadow = false;
        bool Pinned = false;
        TColor Band = clNone;                    // clNone: no band drawn
        int32_t BandHeight = 0;                  // its rows, from the top
        const TBitmap* Dot = nullptr;            // the dot's sheet while the dot shows, else none
        int64_t DotLeft = 0, DotTop = 0;         // from the tab's left edge
        const TBitmap* Spinner = nullptr;        // the spinner's sheet while one turns, else none
        int32_t SpinnerFrame = -1;               // the frame it shows; -1 without a spinner
        int64_t SpinnerLeft = 0, SpinnerTop = 0; // from the tab's left edge
        bool operator==(const TLook&) const = default;
    };
    struct TImage {
        bool Kept = false; // Look, Caption and Font describe the tab
        TLook Look;
        std::string Caption;
        TFontData Font;
        std::unique_ptr<TOffscreen> Pixels; // none: the tab in that look is drawn directly
    };

    // A tab's images: one per state, and for a busy tab one per state and spinner frame, so
    // that a turning spinner steps through images it has made before.
    using TSlots = std::vector<TImage>;

    TLook LookOf(int Index, const TNimbTabsPrivate::TTabParts& Parts) const;
    // Draws tab Index in State with Look into Image, when it may be kept.
    void Make(TImage& Image, int Index, ETabState State, const TLook& Look,
              const TNimbTabsPrivate::TTabParts& Parts);
    // Lets go of Image's pixels.
    void Drop(TImage& Image);

    TNimbTabsPrivate& FStrip;
    std::unordered_map<const TTNimbItem*, std::array<TSlots, 3>> FImages;
    int64_t FPixels = 0;
    int64_t FMade = 0;
    bool FEnabled = true;
};

} // namespace nimb
