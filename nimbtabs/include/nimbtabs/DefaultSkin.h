/// \file
/// The default skin, compiled into the library: its five sheets, the settings a strip needs to
/// draw them as they were designed (margins, offsets, overlap, caption font, shadowed captions,
/// the add button) and the four tab icons that go with it. A program that builds its strip in
/// code gets the demo window's look with one call and no files beside it.
#pragma once

#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Graphics.h>

#include <cstdint>

namespace nimb {

class TNimbTabs;

/// The strip height the default skin is drawn for: a tab row and the band below it.
constexpr int32_t DefaultSkinStripHeight = 28;
/// How many tab icons come with the default skin.
constexpr int DefaultTabIconCount = 4;

/// Gives Strip the default skin's sheets and settings: TabMargin 7, TextY 2, CloseButtonX/Y 4/1,
/// IconX/Y 3/4, AddButtonX -5, TabsOverlapping 5, TextShadow and ShowAddButton on, white caption
/// shadows and the captions in 12-pixel "Segoe UI" (colour 5853252). The strip's bounds, tabs,
/// selection, paint style and events are left as they are. A strip scaled to another density
/// (ChangeScale) gets the skin's sheets for it and these numbers and the font height scaled.
/// EInvalidOperation for no strip.
NIMB_API void ApplyDefaultSkin(TNimbTabs* Strip);

/// The default skin's tab icons, 16 x 16, Index 0 to DefaultTabIconCount - 1. EListError for any
/// other index.
NIMB_API const TIcon& DefaultTabIcon(int Index);

/// The same icons with 16- and 32-pixel entries (TIcon::SelectSize), for strips drawn at other
/// scales; their image is the 32-pixel one until a size is selected. EListError for an index
/// outside 0 to DefaultTabIconCount - 1.
NIMB_API const TIcon& DefaultTabIconSizes(int Index);

} // namespace nimb
