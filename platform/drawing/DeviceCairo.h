// The cairo side of a device context, for the drawing layer's own sources: the installed
// Gdi.h keeps it opaque, so no program that draws through the framework needs cairo's headers.
#pragma once

#include <nimbtabs/platform/Gdi.h>

#include <cairo.h>

namespace nimb {

// A cairo context over the context's own pixels, made on first use and kept with it, with the
// logical origin applied as a translation and the clip as a clip rectangle (both brought up
// to date on every call). None for a buffer without pixels, or one cairo cannot wrap.
cairo_t* DeviceCairo(HDC DC);

} // namespace nimb
