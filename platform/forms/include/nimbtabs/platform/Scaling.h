/// \file
/// The screen's pixel density, which forms scale themselves to at load.
///
/// The density is a scale (1 is 96 pixels per inch, 2 is 192) taken from, in this order: the
/// program's own setting (a --scale option, SetScreenScale), the NIMB_SCALE environment
/// variable, what the display reports (Xft.dpi, GDK_SCALE times GDK_DPI_SCALE, the display's DPI
/// through the window backend; SetDetectedScreenScale), else 1. The in-memory screen reports
/// nothing, so headless runs are at 1 unless asked otherwise.
#pragma once

#include <cstdint>
#include <nimbtabs/platform/Export.h>
#include <optional>
#include <string>

namespace nimb {

/// The smallest scale accepted: scales from MinScreenScale to MaxScreenScale are.
constexpr double MinScreenScale = 0.5;
/// The largest scale accepted; see MinScreenScale.
constexpr double MaxScreenScale = 4.0;

/// Reads a scale such as "1.5" or "2"; EConvertError naming the text when it is not a number in
/// MinScreenScale..MaxScreenScale.
NIMB_API double ParseScreenScale(const std::string& Text);

/// The program's own choice; EConvertError outside the accepted range. None forgets it.
NIMB_API void SetScreenScale(std::optional<double> Scale);
/// What a backend found out about its display; none when it found nothing.
NIMB_API void SetDetectedScreenScale(std::optional<double> Scale);

/// The scale in effect, by the order above. A NIMB_SCALE that does not parse is reported once on
/// stderr and ignored.
NIMB_API double ScreenScale();
/// The scale as pixels per inch, rounded: 96 at 1, 120 at 1.25, 144 at 1.5, 192 at 2.
NIMB_API int32_t ScreenPixelsPerInch();

} // namespace nimb
