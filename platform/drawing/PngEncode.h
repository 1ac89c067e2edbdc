// PNG encoding shared by the drawing layer's writers (a device context's screenshot, a bitmap's
// PNG file).
#pragma once

#include <cstdint>
#include <vector>

namespace nimb {

// Encodes Height rows of Width premultiplied ARGB32 pixels, Stride bytes apart, as a PNG file:
// 8-bit RGB when every pixel is opaque, straight-alpha RGBA otherwise, with a white background
// colour, as cairo writes them, so the file decodes to the pixels cairo's file would. Empty when
// the size is not positive or the compressor fails.
std::vector<uint8_t> EncodePng(const uint8_t* Bits, int32_t Width, int32_t Height, int32_t Stride);

} // namespace nimb
