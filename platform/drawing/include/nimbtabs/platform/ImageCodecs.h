// Stored forms of graphics beyond their own files: the property data a form resource keeps for
// a bitmap or a picture, the pixel conversions the icon format needs, and file helpers.
//
// The file formats themselves are the graphics' LoadFromBytes / SaveToBytes (ImageCodecs.cpp):
// TBitmap reads and writes BMP, TIcon reads and writes ICO (PNG-compressed entries included).
// Every reader raises EInvalidGraphic, naming the problem, for malformed data and leaves its
// target unchanged.
#pragma once

#include <nimbtabs/platform/Graphics.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Premultiplies a straight-alpha pixel 0xAARRGGBB channel by channel, rounded to nearest:
// c * a / 255 as (c * a + 127) / 255.
uint32_t PremultiplyPixel(uint32_t Straight);
// The inverse: c * 255 / a rounded to nearest and clamped to 255; alpha 0 gives 0 (all
// channels). For a pixel with no channel above its alpha, PremultiplyPixel undoes it exactly.
uint32_t UnpremultiplyPixel(uint32_t Premultiplied);

// An icon file holding Images (none gives an empty directory), each a 32-bit entry with straight
// alpha and a mask, in the order given. EInvalidGraphic for an image outside 1 to 256 pixels.
std::vector<uint8_t> WriteIconFile(const std::vector<const TBitmap*>& Images);

// Bitmap property data: a 32-bit little-endian byte count n, then a BMP file of exactly n bytes.
std::vector<uint8_t> WriteSheetData(const TBitmap& Sheet);
// EInvalidGraphic when the count disagrees with the bytes that follow or the BMP is malformed.
void ReadSheetData(const uint8_t* Data, size_t Size, TBitmap& Into);

// Picture property data: a one-byte length, that many ASCII characters naming the graphic's
// class ("TBitmap" or "TIcon"), then the graphic's own file. A picture without a graphic is
// stored as a single zero byte.
std::vector<uint8_t> WritePictureData(const TPicture& Picture);
// EInvalidGraphic for an unknown class name, a truncated name, bytes after an empty name, or a
// malformed graphic file.
void ReadPictureData(const uint8_t* Data, size_t Size, TPicture& Into);

// A whole file's bytes; EInvalidGraphic naming the file when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& Path);
// Replaces a file with Bytes; EInvalidGraphic naming the file when it cannot be written.
void WriteFileBytes(const std::string& Path, const std::vector<uint8_t>& Bytes);
void LoadGraphicFromFile(TGraphic& Graphic, const std::string& Path);
void SaveGraphicToFile(const TGraphic& Graphic, const std::string& Path);
