/// \file
/// The strip inside a NimbTabBar, for C++ programs that want what the C API does not offer
/// (skins, fonts, the strip's own events beyond the bar's signals).
#pragma once

#include <nimbtabs/gtk/NimbTabBar.h>

namespace nimb {

class TNimbTabs;

/// The strip that Bar shows; it lives as long as the bar. Its OnTabChange, OnDeleteTab,
/// OnCanAddTab, OnCanCloseTab, OnTabMoved and OnTabListPopup feed the bar's signals and
/// popovers: set them only to give those up. Measures on it are device pixels (the surface's
/// scale times the logical ones). EInvalidOperation for anything that is not a NimbTabBar.
NIMB_API TNimbTabs* TabBarStrip(NimbTabBar* Bar);

} // namespace nimb
