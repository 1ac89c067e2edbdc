// Placeholder canvas; the real one replaces this file.
#include "Graphics.h"

// The canvas hands out its device context and that context's clip, while the drawing calls leave
// the surface untouched and TextExtent answers a default point whatever the text.
HDC TCanvas::Handle() { return FHandle; }
// A canvas without a context answers a default rectangle, as there is nothing to ask for a clip.
TRect TCanvas::ClipRect() const { return FHandle ? FHandle->LogicalClip() : TRect{}; }
void TCanvas::FillRect(const TRect&) {}
void TCanvas::Draw(int32_t, int32_t, const TGraphic*) {}
void TCanvas::TextOut(int32_t, int32_t, const std::string&) {}
TPoint TCanvas::TextExtent(const std::string&) { return {}; }
void TCanvas::FrameRect(const TRect&, TColor) {}
void TCanvas::Line(int32_t, int32_t, int32_t, int32_t, TColor) {}
void TBitmap::Draw(TCanvas&, int32_t, int32_t) const {}
void TIcon::Draw(TCanvas&, int32_t, int32_t) const {}
