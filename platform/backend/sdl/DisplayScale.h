// The display's scale as the SDL backend finds it out (DisplayScale.cpp).
#pragma once

#include <optional>

namespace nimb {

// Needs SDL's video subsystem running. None when the display says nothing usable.
std::optional<double> DetectSdlDisplayScale();

} // namespace nimb
