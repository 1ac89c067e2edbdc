// The text service behind DrawTextA, DrawTextW and DrawShadowText: fonts through our own
// fontconfig setup, and kept pango layouts. For the platform layer, its tests and benchmarks;
// controls draw text through Gdi.h.
#pragma once

#include <nimbtabs/platform/Gdi.h>

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;

namespace nimb {

namespace TextService {

// The font map all text is laid out with: pango over a fontconfig configuration made of the
// system's plus the project's fonts.conf (compiled in), without touching the process-wide
// default configuration.
PangoFontMap* FontMap();
// The context every layout is made in: grayscale antialiasing, slight hinting, hint metrics
// off, so a caption's pixels and extent do not depend on the user's desktop settings.
PangoContext* Context();

// The family that draws text in Font, e.g. "Open Sans" for "Segoe UI".
std::string ResolvedFamily(const TFontData& Font);

// Drops every kept layout. Layouts are kept per (text, font, wrap width, format) and the
// least recently used one goes when the cache is full.
void ClearLayoutCache();
// How many layouts are kept at most.
constexpr int LayoutCacheSize = 64;

// Drawn captions are kept too: the pixels of a caption drawn onto a transparent image, per
// (text, font, format, rectangle size, colour), composited over the target at every later
// draw and cut to its clip. The least recently used goes when the count or the bytes would
// pass these bounds; a caption whose image alone would pass CaptionImageMaxBytes is drawn
// straight onto its target instead.
constexpr int CaptionCacheSize = 64;
constexpr size_t CaptionCacheBytes = size_t(1) << 20;
constexpr size_t CaptionImageMaxBytes = size_t(256) << 10;

struct TCaptionCacheStats {
    int Entries = 0;       // captions kept
    size_t Bytes = 0;      // their pixels
    uint64_t Renders = 0;  // captions drawn anew into the cache since start
    uint64_t Straight = 0; // captions too large for it, drawn straight since start
};
TCaptionCacheStats CaptionCacheStats();
// Drops every kept caption image (the counters keep counting).
void ClearCaptionCache();

} // namespace TextService

} // namespace nimb
