/*
 * Measures one line of text by asking the drawing layer for its rectangle, without drawing
 * anything.
 */
#include "CaptionExtent.h"

namespace nimb {

TPoint CaptionExtent(const TFont& Font, const std::string& Text) {
    static TOffscreen Scratch(1, 1);
    Scratch.DC()->SelectFont(Font.Data());
    RECT R{};
    DrawTextA(Scratch.DC(), Text.c_str(), -1, &R, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
    return {R.Right, R.Bottom};
}

} // namespace nimb
