// Text measuring for the forms layer's own controls and pop-ups: the one measure behind the
// standard controls' captions, the menus' rows and the hints.
#pragma once

#include <nimbtabs/platform/Graphics.h>

#include <string>

namespace nimb {

// The width and height of one line of Text in Font, measured on a scratch context kept for
// the purpose (no allocation per call).
TPoint CaptionExtent(const TFont& Font, const std::string& Text);

} // namespace nimb
