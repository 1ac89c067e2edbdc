// The default skin's sheets and the demo's four tab icons, drawn from their description.
#pragma once

#include <nimbtabs/platform/Graphics.h>

using namespace nimb;

namespace skingen {

// Scale 1 draws the sheets as the form stores them; 2 draws the same design at twice the
// density, for the skin folder's @2x set.

// Three frames of 25 rows: normal (top), hot (middle), selected (bottom).
void DrawTabs(TBitmap& Sheet, int Scale = 1);
// Three frames of 25 rows for a column of tabs, normal, hot and selected: the tab faces closed
// all round, with a clear row below each so that neighbouring rows stand apart.
void DrawSideTabs(TBitmap& Sheet, int Scale = 1);
// Three frames of 16 rows: the close button plain, hot and held down.
void DrawButtons(TBitmap& Sheet, int Scale = 1);
// Three frames of 20 rows: the add button plain, hot and held down.
void DrawAddButton(TBitmap& Sheet, int Scale = 1);
// Three frames of 20 rows: the tab-list button plain, hot and held down.
void DrawTabList(TBitmap& Sheet, int Scale = 1);
// The band along the strip's bottom edge, and the scroll thumb over it.
void DrawBottom(TBitmap& Sheet, int Scale = 1);
void DrawScrollBottom(TBitmap& Sheet, int Scale = 1);

// The unsaved-changes dot, ModifiedSize design pixels a side, one frame.
constexpr int ModifiedSize = 8;
void DrawModifiedDot(TBitmap& Sheet, int Scale = 1);
// The busy spinner: SpinnerFrames square frames of SpinnerSize design pixels, stacked from the
// top, the size of a tab icon so it stands in the icon's place.
constexpr int SpinnerSize = 16, SpinnerFrames = 8;
void DrawSpinner(TBitmap& Sheet, int Scale = 1);

// The four 16 x 16 tab icons, Index 0 to 3.
void DrawTabIcon(int Index, TIcon& Icon);
// One of them as an image of 16 x Scale pixels a side, the same paths drawn larger.
void DrawTabIcon(int Index, TBitmap& Image, int Scale);

} // namespace skingen
