/// \file
/// PNG files for bitmaps, and the smooth frame-by-frame scaling of skin sheets.
///
/// A PNG keeps straight alpha, as image editors save it; a TBitmap keeps premultiplied pixels.
/// Reading premultiplies (rounded to nearest) and writing undoes it, both through the drawing
/// layer's image library, so a bitmap read from a PNG writes back to the same pixels.
#pragma once

#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Graphics.h>
#include <nimbtabs/platform/MulDiv.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nimb {

/// The largest PNG read: each side up to MaxPngSide pixels and MaxPngPixels pixels in all. The
/// size is checked from the header before anything is decompressed.
constexpr int32_t MaxPngSide = 8192;
/// The most pixels a PNG read may hold; see MaxPngSide.
constexpr int64_t MaxPngPixels = int64_t(4096) * 4096;

/// Reads a PNG file's bytes into Into (any colour type libpng reads: grey, palette, RGB, with
/// or without alpha, 8 or 16 bits). EInvalidGraphic naming the problem for anything else, and
/// Into stays as it was.
NIMB_API void ReadPng(const uint8_t* Data, size_t Size, TBitmap& Into);
/// The bitmap as a PNG file with straight alpha. EInvalidGraphic for an empty bitmap.
NIMB_API std::vector<uint8_t> WritePng(const TBitmap& Bitmap);

/// Reads the PNG file at Path into Into, as ReadPng does; EInvalidGraphic naming the file.
NIMB_API void LoadPngFile(TBitmap& Into, const std::string& Path);
/// Writes Bitmap to a PNG file at Path, as WritePng does; EInvalidGraphic naming the file.
NIMB_API void SavePngFile(const TBitmap& Bitmap, const std::string& Path);

/// Whether Name ends in ".png", in any case: the programs write PNG files only under such a name,
/// so that a picture never lands in a file whose name promises another format.
NIMB_API bool HasPngName(const std::string& Name);

/// A sheet of Frames frames stacked from the top, scaled by M / D each way with a smooth filter,
/// one frame at a time so that no frame takes colour from its neighbours. Each frame becomes
/// MulDiv(frame height, M, D) rows and the sheet MulDiv(width, M, D) columns; rows below the last
/// whole frame are dropped. An empty sheet gives an empty one. EInvalidGraphic for Frames below 1,
/// a scale outside 1/16 to 16, or a result of more than MaxPngPixels pixels.
NIMB_API std::unique_ptr<TBitmap> ScaleSheetFrames(const TBitmap& Sheet, int Frames, int32_t M,
                                                   int32_t D);

} // namespace nimb
