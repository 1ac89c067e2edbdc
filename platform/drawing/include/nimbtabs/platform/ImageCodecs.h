/// \file
/// The graphics layer's codec unit: the file formats of bitmaps and icons, the property data a
/// form resource keeps for a bitmap or a picture, the pixel conversions the icon format needs,
/// and file helpers. TBitmap::LoadFromBytes / SaveToBytes and TIcon's forward to the readers
/// and writers here.
///
/// Every reader raises EInvalidGraphic, naming the problem, for malformed data and leaves its
/// target unchanged.
#pragma once

#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Graphics.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nimb {

/// BMP: 24-bit files, and 32-bit ones stored plainly (taken as premultiplied, as WriteBmp
/// writes them) or with colour masks (BI_BITFIELDS, BI_ALPHABITFIELDS), under the 40-byte
/// information header or its larger forms up to V5, rows bottom-up or top-down.
NIMB_API void ReadBmp(const uint8_t* Data, size_t Size, TBitmap& Into);
/// A 32-bit BI_RGB file, bottom row first, holding the premultiplied pixels bit for bit.
NIMB_API std::vector<uint8_t> WriteBmp(const TBitmap& Bitmap);

/// ICO: the largest 32-bit image of the directory (else the first), stored as a DIB with its
/// AND mask or as a PNG. A directory with no images reads as an empty icon.
NIMB_API void ReadIco(const uint8_t* Data, size_t Size, TIcon& Into);
/// One 32-bit DIB image with its AND mask; an empty icon as a directory with no images.
/// EInvalidGraphic for a side beyond the format's 256.
NIMB_API std::vector<uint8_t> WriteIco(const TIcon& Icon);

/// Premultiplies a straight-alpha pixel 0xAARRGGBB channel by channel, rounded to nearest:
/// c * a / 255 as (c * a + 127) / 255.
NIMB_API uint32_t PremultiplyPixel(uint32_t Straight);
/// The inverse: c * 255 / a rounded to nearest and clamped to 255; alpha 0 gives 0 (all
/// channels). For a pixel with no channel above its alpha, PremultiplyPixel undoes it exactly.
NIMB_API uint32_t UnpremultiplyPixel(uint32_t Premultiplied);

/// An icon file holding Images (none gives an empty directory), each a 32-bit entry with straight
/// alpha and a mask, in the order given. EInvalidGraphic for an image outside 1 to 256 pixels.
NIMB_API std::vector<uint8_t> WriteIconFile(const std::vector<const TBitmap*>& Images);

/// Bitmap property data: a 32-bit little-endian byte count n, then a BMP file of exactly n bytes.
NIMB_API std::vector<uint8_t> WriteSheetData(const TBitmap& Sheet);
/// EInvalidGraphic when the count disagrees with the bytes that follow or the BMP is malformed.
NIMB_API void ReadSheetData(const uint8_t* Data, size_t Size, TBitmap& Into);

/// Picture property data: a one-byte length, that many ASCII characters naming the graphic's
/// class ("TBitmap" or "TIcon"), then the graphic's own file. A picture without a graphic is
/// stored as a single zero byte.
NIMB_API std::vector<uint8_t> WritePictureData(const TPicture& Picture);
/// EInvalidGraphic for an unknown class name, a truncated name, bytes after an empty name, or a
/// malformed graphic file.
NIMB_API void ReadPictureData(const uint8_t* Data, size_t Size, TPicture& Into);

/// A whole file's bytes; EInvalidGraphic naming the file when it cannot be read, when it is not
/// a regular file (a device, a FIFO, a folder) or when it holds more than MaxFileBytes.
NIMB_API std::vector<uint8_t> ReadFileBytes(const std::string& Path);
/// The largest file ReadFileBytes reads: 64 MiB, many times any sheet, icon or settings file (a
/// 4096 x 4096 sheet stored as an uncompressed 32-bit bitmap is 64 MiB), and a cap that turns a
/// wrong file into an error at once rather than a program that fills its memory.
constexpr uint64_t MaxFileBytes = uint64_t(64) << 20;
/// Replaces a file with Bytes; EInvalidGraphic naming the file when it cannot be written.
NIMB_API void WriteFileBytes(const std::string& Path, const std::vector<uint8_t>& Bytes);
/// Reads Graphic from the file at Path, in its class's format (LoadFromBytes); EInvalidGraphic
/// naming the file when it cannot be read, or naming the problem when it is malformed.
NIMB_API void LoadGraphicFromFile(TGraphic& Graphic, const std::string& Path);
/// Writes Graphic to the file at Path, in its class's format (SaveToBytes); EInvalidGraphic
/// naming the file when it cannot be written.
NIMB_API void SaveGraphicToFile(const TGraphic& Graphic, const std::string& Path);

} // namespace nimb
