/// \file
/// Skins as folders that designers edit: five PNG sheets with straight alpha, optional @2x
/// variants drawn for twice the pixel density, and skin.ini with the settings that go with the
/// sheets.
///
///    tabs.png  buttons.png  bottom.png  scrollbottom.png  addbutton.png     required
///    tabs@2x.png  buttons@2x.png  ...                                      optional, all or none
///    skin.ini                                                              required
///    tablist.png  tablist@2x.png      optional: the tab-list button, three frames
///    sidetabs.png  sidetabs@2x.png    optional: a column's tab faces, three frames as high as
///                                     the tab sheet's (without it a column draws tabs.png)
///
/// skin.ini holds "Key = Value" lines, optionally under a [Skin] heading; blank lines and lines
/// starting with ';' or '#' are ignored. Keys (each optional, at most once): TabMargin, TextY,
/// CloseButtonX, CloseButtonY, IconX, IconY, AddButtonX, TabsOverlapping (integers in
/// -256..256, TabMargin from 0 to half the tab sheet's width), FontColor and ShadowColor
/// (`#RRGGBB`). The numbers are in 1x pixels; a strip drawing at another scale multiplies them.
///
/// A skin may also draw the tabs' states, each file optional (with its @2x partner exactly twice
/// its size when the @2x set is there): modified.png, the unsaved-changes dot, one frame no
/// larger than 64 x 64; busy.png, the spinner, square frames stacked from the top (2 to 64 of
/// them, each at most 64 pixels wide). skin.ini may add PinnedTabWidth (1 to 256, 36 when not
/// given) and GroupBandHeight (0 to 16, 3 when not given), in 1x pixels.
///
/// The name "default" stands for the built-in skin, the demo window's, at 1x and 2x.
#pragma once

#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Graphics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nimb {

class TNimbTabs;

/// One of a skin's five sheets: the tab faces, the close buttons, the band below the tabs, that
/// band in psScroll (the scroll bar), and the add button.
enum TSkinSheetKind { skTabs, skButtons, skBottom, skScrollBottom, skAddButton };
/// How many sheets a skin has.
constexpr int SkinSheetCount = 5;
/// The file name of a sheet without its extension: "tabs", "buttons", "bottom", "scrollbottom",
/// "addbutton".
NIMB_API const char* SkinSheetName(TSkinSheetKind Kind);
/// How many frames the sheet stacks: 3 for tabs, buttons and the add button, else 1.
NIMB_API int SkinSheetFrames(TSkinSheetKind Kind);

/// The numbers and colours skin.ini gives, in 1x pixels; each key missing from the file leaves its
/// default.
struct NIMB_API TSkinSettings {
    ///@{
    /// A measure the strip draws the sheets with, each the strip's property of the same name:
    /// TabMargin the unstretched slice at either end of a tab face, TextY the caption's top,
    /// CloseButtonX the close button's right edge in from the tab's, CloseButtonY its top, IconX
    /// and IconY the icon's place in the tab, AddButtonX the add button's distance from the last
    /// tab, TabsOverlapping how far neighbouring tabs overlap.
    int32_t TabMargin = 0, TextY = 0, CloseButtonX = 0, CloseButtonY = 0, IconX = 0, IconY = 0,
            AddButtonX = 0, TabsOverlapping = 0;
    ///@}
    std::optional<TColor> FontColor; ///< The captions' colour; none leaves the strip's as it is.
    /// The colour of the captions' shadow.
    TColor ShadowColor = clWhite;
    /// The width of a pinned tab (the strip's PinnedTabWidth).
    int32_t PinnedTabWidth = 36;
    /// The rows of a tab's colour band (the strip's GroupBandHeight).
    int32_t GroupBandHeight = 3;
};

/// The sheets a skin may add for the tabs' states; either may be missing (none).
struct NIMB_API TSkinStateSheets {
    /// The unsaved-changes dot, one frame (modified.png).
    std::shared_ptr<const TBitmap> Modified;
    /// The spinner, square frames stacked from the top (busy.png).
    std::shared_ptr<const TBitmap> Busy;
};

/// A skin's five sheets, by TSkinSheetKind; shared, as strips that draw the same skin hold the same
/// sheets.
using TSkinSheets = std::array<std::shared_ptr<const TBitmap>, SkinSheetCount>;

/// A skin read from a folder: its settings and its sheets at 1x and, where drawn, at 2x.
class NIMB_API TSkin {
  public:
    std::string Name; ///< The folder it was read from, or "default".
    /// The settings of skin.ini.
    TSkinSettings Settings;
    /// The sheets drawn for 96 pixels per inch.
    TSkinSheets Sheets1x;
    TSkinSheets Sheets2x; ///< The sheets drawn for 192 pixels per inch; empty without an @2x set.
    /// The state sheets drawn for 96 pixels per inch.
    TSkinStateSheets States1x;
    /// The state sheets drawn for 192 pixels per inch, where the @2x set has them.
    TSkinStateSheets States2x;

    /// The tab-list button's sheet (tablist.png, three frames); none when the folder has none.
    std::shared_ptr<const TBitmap> TabList1x;
    /// tablist@2x.png; none without one.
    std::shared_ptr<const TBitmap> TabList2x;
    /// The side-tab sheet (sidetabs.png, three frames as high as the tab sheet's), which a column
    /// of tabs draws its faces with; none when the folder has none, and a column then draws the
    /// tab sheet's faces.
    std::shared_ptr<const TBitmap> SideTabs1x;
    /// sidetabs@2x.png; none without one.
    std::shared_ptr<const TBitmap> SideTabs2x;

    /// Whether the folder has the @2x set.
    bool Has2x() const { return Sheets2x[0] != nullptr; }
    /// The sheets for drawing at PixelsPerInch (96 is 1x): the drawn set at 96 and, when there
    /// is one, at 192; otherwise the 1x sheets scaled frame by frame with a smooth filter.
    TSkinSheets SheetsFor(int32_t PixelsPerInch) const;
    /// The tab-list sheet for PixelsPerInch, chosen as SheetsFor chooses; a skin without one
    /// lends the built-in skin's.
    std::shared_ptr<const TBitmap> TabListFor(int32_t PixelsPerInch) const;
    /// The side-tab sheet for PixelsPerInch, chosen or scaled as SheetsFor does; none without
    /// one.
    std::shared_ptr<const TBitmap> SideTabsFor(int32_t PixelsPerInch) const;
    /// The state sheets for drawing at PixelsPerInch, chosen or scaled as SheetsFor does.
    TSkinStateSheets StatesFor(int32_t PixelsPerInch) const;
};

/// One problem found in a skin folder: the file it concerns and what is wrong.
struct NIMB_API TSkinProblem {
    /// The file the problem concerns, such as "tabs.png" or "skin.ini".
    std::string File;
    /// What is wrong with it.
    std::string Problem;
};

/// Reads a skin folder (or "default"), collecting every problem found. Answers the skin, or
/// none when there was any problem.
NIMB_API std::shared_ptr<const TSkin> ReadSkin(const std::string& Folder,
                                               std::vector<TSkinProblem>& Problems);
/// The same, raising EInvalidGraphic with the message `<file>: <problem>` for the first problem.
NIMB_API std::shared_ptr<const TSkin> ReadSkin(const std::string& Folder);
/// The built-in skin, the demo window's at 1x and 2x, read once and shared.
NIMB_API std::shared_ptr<const TSkin> BuiltInSkin();

/// Reads the skin in Folder and gives it to Strip at the strip's scale: its sheets and settings
/// (scaled from 1x), its caption and shadow colours. A missing or malformed file raises
/// EInvalidGraphic naming the file and the problem, and the strip stays as it was.
/// EInvalidOperation for no strip.
NIMB_API void LoadSkin(TNimbTabs* Strip, const std::string& Folder);
/// Gives an already read skin to Strip, as LoadSkin does.
NIMB_API void ApplySkin(TNimbTabs* Strip, std::shared_ptr<const TSkin> Skin);

} // namespace nimb
