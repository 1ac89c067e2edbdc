// The default skin's five sheets and the demo's four tab icons, drawn from their description.
#pragma once

#include <nimbtabs/platform/Graphics.h>

namespace skingen {

// Three frames of 25 rows: normal (top), hot (middle), selected (bottom).
void DrawTabs(TBitmap& Sheet);
// Three frames of 16 rows: the close button plain, hot and held down.
void DrawButtons(TBitmap& Sheet);
// Three frames of 20 rows: the add button plain, hot and held down.
void DrawAddButton(TBitmap& Sheet);
// The band along the strip's bottom edge, and the scroll thumb over it.
void DrawBottom(TBitmap& Sheet);
void DrawScrollBottom(TBitmap& Sheet);

// The four 16 x 16 tab icons, Index 0 to 3.
void DrawTabIcon(int Index, TIcon& Icon);

} // namespace skingen
