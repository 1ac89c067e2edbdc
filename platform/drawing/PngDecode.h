// PNG decoding shared by the drawing layer's own readers (PNG files, PNG images inside icons).
#pragma once

#include <nimbtabs/platform/Graphics.h>

#include <cstddef>
#include <cstdint>

namespace nimb {

// The eight bytes every PNG stream starts with.
inline constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Decodes the PNG stream Data (whose IHDR the caller has read and checked: Width x Height)
// into Into as premultiplied 32-bit pixels. Into changes only on success. EInvalidGraphic
// naming What ("PNG image") when the stream cannot be decoded or its size disagrees with the
// header.
void DecodePngStream(const uint8_t* Data, size_t Size, uint32_t Width, uint32_t Height,
                     const char* What, TBitmap& Into);

} // namespace nimb
