// The graphics' file formats: BMP and ICO reading and writing, and the stored property forms
// built on them. TBitmap's and TIcon's LoadFromBytes and SaveToBytes are defined here, beside
// the readers and writers they forward to, and so is TIcon's SelectSize, which picks among an
// icon file's entries; nothing else here touches the graphics' insides.
//
// Sections:
//   1. Little-endian access and pixel conversions
//   2. BMP: ReadBmp, WriteBmp, TBitmap's bytes
//   3. ICO: ReadIco, WriteIco, with PNG entries decoded as PNG files are; TIcon's bytes and sizes
//   4. Sheet and picture property data
//   5. Files, PNG files among them
//
// Every reader checks each length against the bytes it was given before it reads, sizes are
// multiplied in 64 bits, and the target is only changed once the whole input has been checked,
// so a malformed file raises EInvalidGraphic and leaves the graphic as it was.
#include <nimbtabs/platform/ImageCodecs.h>
#include <nimbtabs/platform/MulDiv.h>
#include <nimbtabs/platform/Png.h>

#include "PngDecode.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. Little-endian access and pixel conversions
// ---------------------------------------------------------------------------------------------

namespace {

uint16_t Get16(const uint8_t* P) {
    return uint16_t(P[0] | P[1] << 8);
}
uint32_t Get32(const uint8_t* P) {
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}
int32_t GetI32(const uint8_t* P) {
    return static_cast<int32_t>(Get32(P));
}

void Put16(std::vector<uint8_t>& Out, uint32_t V) {
    Out.push_back(uint8_t(V));
    Out.push_back(uint8_t(V >> 8));
}
void Put32(std::vector<uint8_t>& Out, uint32_t V) {
    Out.push_back(uint8_t(V));
    Out.push_back(uint8_t(V >> 8));
    Out.push_back(uint8_t(V >> 16));
    Out.push_back(uint8_t(V >> 24));
}

// The largest bitmap side TBitmap accepts; checked before any size is multiplied.
constexpr int64_t MaxSide = 32767;
// An icon directory entry stores each side in one byte, 0 meaning 256.
constexpr int32_t MaxIconSide = 256;

constexpr uint32_t BiRgb = 0, BiBitFields = 3, BiAlphaBitFields = 6;
constexpr size_t FileHeaderSize = 14, InfoHeaderSize = 40;

// Bytes in one stored row of Width pixels at BitCount bits, padded to a 4-byte boundary.
uint64_t RowBytes(int64_t Width, unsigned BitCount) {
    return (uint64_t(Width) * BitCount + 31) / 32 * 4;
}

} // namespace

uint32_t PremultiplyPixel(uint32_t Straight) {
    uint32_t A = Straight >> 24;
    auto Channel = [A](uint32_t C) { return (C * A + 127) / 255; };
    return A << 24 | Channel(Straight >> 16 & 0xFF) << 16 | Channel(Straight >> 8 & 0xFF) << 8 |
           Channel(Straight & 0xFF);
}

uint32_t UnpremultiplyPixel(uint32_t Premultiplied) {
    uint32_t A = Premultiplied >> 24;
    if (A == 0)
        return 0;
    auto Channel = [A](uint32_t C) { return std::min<uint32_t>((C * 255 + A / 2) / A, 255); };
    return A << 24 | Channel(Premultiplied >> 16 & 0xFF) << 16 |
           Channel(Premultiplied >> 8 & 0xFF) << 8 | Channel(Premultiplied & 0xFF);
}

// ---------------------------------------------------------------------------------------------
// 2. BMP: ReadBmp, WriteBmp, TBitmap's bytes
// ---------------------------------------------------------------------------------------------

namespace {

// One colour channel of a BI_BITFIELDS pixel: where its bits lie and how to widen them to 8.
struct TChannelMask {
    uint32_t Mask = 0;
    unsigned Shift = 0;
    uint64_t Max = 0; // the channel's largest value, Mask >> Shift

    explicit TChannelMask(uint32_t M) : Mask(M) {
        if (M == 0)
            return;
        Shift = unsigned(std::countr_zero(M));
        Max = uint64_t(M) >> Shift;
        if ((Max & (Max + 1)) != 0)
            throw EInvalidGraphic(Format("Bitmap colour mask 0x%08X is not contiguous", M));
    }
    uint32_t Extract(uint32_t Pixel) const {
        // A colour channel whose mask is 0 has no bits in the file and reads as 0.
        if (Max == 0)
            return 0;
        uint64_t V = (Pixel & Mask) >> Shift;
        return Max == 255 ? uint32_t(V) : uint32_t((V * 255 + Max / 2) / Max);
    }
};

} // namespace

void ReadBmp(const uint8_t* Data, size_t Size, TBitmap& Into) {
    if (Size < FileHeaderSize + 4)
        throw EInvalidGraphic(Format("Bitmap file header is truncated (%zu bytes)", Size));
    if (Data[0] != 'B' || Data[1] != 'M')
        throw EInvalidGraphic("Bitmap signature is not \"BM\"");
    uint32_t PixelOffset = Get32(Data + 10);
    uint32_t HeaderSize = Get32(Data + FileHeaderSize);
    // 40 is BITMAPINFOHEADER, 52 and 56 carry its colour masks inline, 108 and 124 are the V4
    // and V5 headers image editors write for 32-bit images with alpha.
    if (HeaderSize != 40 && HeaderSize != 52 && HeaderSize != 56 && HeaderSize != 108 &&
        HeaderSize != 124)
        throw EInvalidGraphic(
            Format("Bitmap information header size %u is not supported", HeaderSize));
    if (Size < FileHeaderSize + HeaderSize)
        throw EInvalidGraphic("Bitmap information header is truncated");
    const uint8_t* H = Data + FileHeaderSize;
    int64_t Width = GetI32(H + 4);
    int64_t StoredHeight = GetI32(H + 8);
    uint16_t Planes = Get16(H + 12);
    uint16_t BitCount = Get16(H + 14);
    uint32_t Compression = Get32(H + 16);

    if (Planes != 1)
        throw EInvalidGraphic(Format("Bitmap has %u planes; only 1 is supported", Planes));
    if (BitCount != 24 && BitCount != 32)
        throw EInvalidGraphic(Format("Bitmap bit depth %u is not supported", BitCount));
    bool Masked = Compression == BiBitFields || Compression == BiAlphaBitFields;
    if (Compression != BiRgb && !(BitCount == 32 && Masked))
        throw EInvalidGraphic(
            Format("Bitmap compression %u is not supported at %u bits", Compression, BitCount));

    // A positive height stores the bottom row first, a negative one the top row first.
    bool BottomUp = StoredHeight >= 0;
    int64_t Height = BottomUp ? StoredHeight : -StoredHeight;
    if (Width < 0 || Width > MaxSide || Height > MaxSide)
        throw EInvalidGraphic(Format("Bitmap size %lld x %lld is out of range", (long long)Width,
                                     (long long)StoredHeight));

    // Colour masks: inside the larger headers, or just after the 40-byte one. Its fourth
    // (alpha) mask is present with BI_ALPHABITFIELDS, or when the pixels start after it.
    uint32_t Masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    size_t HeadersEnd = FileHeaderSize + HeaderSize;
    if (Masked) {
        const uint8_t* M = H + InfoHeaderSize;
        size_t MaskCount = HeaderSize == 52 ? 3 : 4;
        if (HeaderSize == InfoHeaderSize) {
            MaskCount = Compression == BiAlphaBitFields || PixelOffset >= HeadersEnd + 16 ? 4 : 3;
            HeadersEnd += 4 * MaskCount;
            if (Size < HeadersEnd)
                throw EInvalidGraphic("Bitmap colour masks are truncated");
        }
        for (size_t I = 0; I < 4; ++I)
            Masks[I] = I < MaskCount ? Get32(M + 4 * I) : 0;
    }
    if (PixelOffset < HeadersEnd || PixelOffset > Size)
        throw EInvalidGraphic(Format("Bitmap pixel data offset %u lies outside the file (%zu "
                                     "bytes, headers end at %zu)",
                                     PixelOffset, Size, HeadersEnd));
    // Validates the masks before any pixel is read.
    TChannelMask Red(Masks[0]), Green(Masks[1]), Blue(Masks[2]), Alpha(Masks[3]);
    uint64_t Stride = RowBytes(Width, BitCount);
    uint64_t Needed = Stride * uint64_t(Height);
    if (Needed > Size - PixelOffset)
        throw EInvalidGraphic(Format("Bitmap pixel data is truncated (%llu bytes needed, %zu "
                                     "present)",
                                     (unsigned long long)Needed, Size - PixelOffset));

    Into.SetSize(int32_t(Width), int32_t(Height));
    if (Into.Empty())
        return;
    const uint8_t* Pixels = Data + PixelOffset;
    for (int32_t Y = 0; Y < Into.Height(); ++Y) {
        const uint8_t* Src = Pixels + Stride * uint64_t(BottomUp ? Into.Height() - 1 - Y : Y);
        uint32_t* Dst = Into.ScanLine(Y);
        for (int32_t X = 0; X < Into.Width(); ++X) {
            if (BitCount == 24) {
                const uint8_t* P = Src + 3 * X;
                Dst[X] = 0xFF000000u | uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
            } else if (!Masked) {
                // Our stored form: taken as already premultiplied, bit for bit.
                Dst[X] = Get32(Src + 4 * X);
            } else {
                uint32_t P = Get32(Src + 4 * X);
                uint32_t A = Alpha.Mask ? Alpha.Extract(P) : 255;
                Dst[X] = A << 24 | Red.Extract(P) << 16 | Green.Extract(P) << 8 | Blue.Extract(P);
            }
        }
    }
}

std::vector<uint8_t> WriteBmp(const TBitmap& Bitmap) {
    const int32_t W = Bitmap.Width(), H = Bitmap.Height();
    // An empty bitmap is written as a 0 x 0 file of headers only, which reads back empty.
    uint32_t ImageSize = 4 * uint32_t(W) * uint32_t(H);
    std::vector<uint8_t> Out;
    Out.reserve(FileHeaderSize + InfoHeaderSize + ImageSize);
    Out.push_back('B');
    Out.push_back('M');
    Put32(Out, uint32_t(FileHeaderSize + InfoHeaderSize) + ImageSize);
    Put16(Out, 0);
    Put16(Out, 0);
    Put32(Out, FileHeaderSize + InfoHeaderSize);

    Put32(Out, InfoHeaderSize);
    Put32(Out, uint32_t(W));
    Put32(Out, uint32_t(H)); // positive: bottom row first
    Put16(Out, 1);
    Put16(Out, 32);
    Put32(Out, BiRgb);
    Put32(Out, ImageSize);
    Put32(Out, 2834); // 72 dots per inch, in pixels per metre
    Put32(Out, 2834);
    Put32(Out, 0);
    Put32(Out, 0);

    for (int32_t Y = H - 1; Y >= 0; --Y) {
        const uint32_t* Row = Bitmap.ScanLine(Y);
        for (int32_t X = 0; X < W; ++X)
            Put32(Out, Row[X]);
    }
    return Out;
}

void TBitmap::LoadFromBytes(const uint8_t* Data, size_t Size) {
    ReadBmp(Data, Size, *this);
}

std::vector<uint8_t> TBitmap::SaveToBytes() const {
    return WriteBmp(*this);
}

// ---------------------------------------------------------------------------------------------
// 3. ICO: ReadIco, WriteIco, with PNG entries decoded as PNG files are; TIcon's bytes and sizes
// ---------------------------------------------------------------------------------------------

namespace {

// A PNG-compressed icon image. Its size is checked from the IHDR chunk before anything is
// decompressed, so a small file cannot make the decoder allocate a huge image.
void DecodeIconPng(const uint8_t* Data, size_t Size, TBitmap& Into) {
    if (Size < 24 || std::memcmp(Data + 12, "IHDR", 4) != 0)
        throw EInvalidGraphic("Icon PNG image has no IHDR header");
    uint32_t W =
        uint32_t(Data[16]) << 24 | uint32_t(Data[17]) << 16 | uint32_t(Data[18]) << 8 | Data[19];
    uint32_t H =
        uint32_t(Data[20]) << 24 | uint32_t(Data[21]) << 16 | uint32_t(Data[22]) << 8 | Data[23];
    if (W < 1 || W > MaxIconSide || H < 1 || H > MaxIconSide)
        throw EInvalidGraphic(Format("Icon PNG image size %u x %u is out of range", W, H));

    DecodePngStream(Data, Size, W, H, "Icon PNG image", Into);
}

// A BMP-style icon image: an information header whose height counts the colour rows and the
// mask rows together, the colour rows (24-bit, or 32-bit with straight alpha), then a 1-bit
// AND mask in which a set bit makes the pixel transparent.
void DecodeIconDib(const uint8_t* Data, size_t Size, TBitmap& Into) {
    if (Size < InfoHeaderSize)
        throw EInvalidGraphic("Icon image header is truncated");
    uint32_t HeaderSize = Get32(Data);
    if (HeaderSize < InfoHeaderSize || HeaderSize > Size)
        throw EInvalidGraphic(Format("Icon image header size %u is not supported", HeaderSize));
    int32_t Width = GetI32(Data + 4);
    int32_t StoredHeight = GetI32(Data + 8);
    uint16_t Planes = Get16(Data + 12);
    uint16_t BitCount = Get16(Data + 14);
    uint32_t Compression = Get32(Data + 16);
    uint32_t ColoursUsed = Get32(Data + 32);
    int32_t Height = StoredHeight / 2;
    if (Width < 1 || Width > MaxIconSide || Height < 1 || Height > MaxIconSide)
        throw EInvalidGraphic(
            Format("Icon image size %d x %d (stored height) is out of range", Width, StoredHeight));
    if (Planes != 1)
        throw EInvalidGraphic(Format("Icon image has %u planes; only 1 is supported", Planes));
    if (BitCount != 24 && BitCount != 32)
        throw EInvalidGraphic(Format("Icon image bit depth %u is not supported", BitCount));
    if (Compression != BiRgb)
        throw EInvalidGraphic(Format("Icon image compression %u is not supported", Compression));

    // An optional colour table may sit between the header and the rows even at 24 and 32 bits.
    uint64_t ColourPos = uint64_t(HeaderSize) + 4 * uint64_t(ColoursUsed);
    uint64_t Stride = RowBytes(Width, BitCount);
    uint64_t MaskStride = RowBytes(Width, 1);
    uint64_t MaskPos = ColourPos + Stride * Height;
    if (MaskPos > Size)
        throw EInvalidGraphic("Icon image pixel data is truncated");
    if (MaskPos + MaskStride * Height > Size)
        throw EInvalidGraphic("Icon image mask is truncated");

    const uint8_t* Colour = Data + ColourPos;
    const uint8_t* Mask = Data + MaskPos;
    // A 32-bit image whose alpha bytes are all 0 predates per-pixel alpha: the mask alone
    // decides what shows.
    bool UseAlpha = false;
    if (BitCount == 32)
        for (int32_t Y = 0; Y < Height && !UseAlpha; ++Y)
            for (int32_t X = 0; X < Width && !UseAlpha; ++X)
                UseAlpha = Colour[Stride * Y + 4 * X + 3] != 0;

    Into.SetSize(Width, Height);
    for (int32_t Y = 0; Y < Height; ++Y) {
        const uint8_t* Src = Colour + Stride * (Height - 1 - Y);
        const uint8_t* MaskRow = Mask + MaskStride * (Height - 1 - Y);
        uint32_t* Dst = Into.ScanLine(Y);
        for (int32_t X = 0; X < Width; ++X) {
            if (MaskRow[X / 8] & (0x80 >> (X % 8))) {
                Dst[X] = 0;
                continue;
            }
            const uint8_t* P = Src + (BitCount / 8) * X;
            uint32_t A = UseAlpha ? P[3] : 255;
            Dst[X] = PremultiplyPixel(A << 24 | uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0]);
        }
    }
}

void DecodeIconImage(const uint8_t* Image, size_t ImageSize, TBitmap& Into) {
    if (ImageSize >= sizeof PngSignature && std::memcmp(Image, PngSignature, 8) == 0)
        DecodeIconPng(Image, ImageSize, Into);
    else
        DecodeIconDib(Image, ImageSize, Into);
}

} // namespace

void ReadIco(const uint8_t* Data, size_t Size, TIcon& Into) {
    if (Size < 6)
        throw EInvalidGraphic(Format("Icon directory is truncated (%zu bytes)", Size));
    uint16_t Reserved = Get16(Data), Type = Get16(Data + 2), Count = Get16(Data + 4);
    if (Reserved != 0 || Type != 1)
        throw EInvalidGraphic(
            Format("Not an icon file (reserved %u, type %u; 0 and 1 expected)", Reserved, Type));
    // A directory with no images is what an empty icon saves; it reads back empty.
    if (Count == 0) {
        Into.Image().SetSize(0, 0);
        return;
    }
    if (Size < 6 + 16 * size_t(Count))
        throw EInvalidGraphic(Format("Icon directory of %u entries is truncated", Count));

    // The largest 32-bit image, else the first one.
    size_t Chosen = 0;
    uint32_t ChosenArea = 0;
    for (size_t I = 0; I < Count; ++I) {
        const uint8_t* E = Data + 6 + 16 * I;
        uint32_t W = E[0] ? E[0] : 256, H = E[1] ? E[1] : 256;
        if (Get16(E + 6) == 32 && W * H > ChosenArea) {
            Chosen = I;
            ChosenArea = W * H;
        }
    }
    const uint8_t* Entry = Data + 6 + 16 * Chosen;
    uint32_t ImageSize = Get32(Entry + 8), ImageOffset = Get32(Entry + 12);
    if (ImageOffset > Size || ImageSize > Size - ImageOffset)
        throw EInvalidGraphic(Format("Icon image %zu (%u bytes at offset %u) lies outside the "
                                     "file of %zu bytes",
                                     Chosen, ImageSize, ImageOffset, Size));

    TBitmap Decoded;
    DecodeIconImage(Data + ImageOffset, ImageSize, Decoded);

    // The other 32-bit sizes, for SelectSize. One that cannot be read is left out: only the
    // image drawn decides whether the file reads.
    std::vector<std::unique_ptr<TBitmap>> Entries;
    Entries.push_back(std::make_unique<TBitmap>());
    Entries.back()->Assign(&Decoded);
    for (size_t I = 0; I < Count && Count > 1; ++I) {
        const uint8_t* E = Data + 6 + 16 * I;
        uint32_t Size2 = Get32(E + 8), Offset2 = Get32(E + 12);
        if (I == Chosen || Get16(E + 6) != 32 || Offset2 > Size || Size2 > Size - Offset2)
            continue;
        auto Image = std::make_unique<TBitmap>();
        try {
            DecodeIconImage(Data + Offset2, Size2, *Image);
        } catch (const EInvalidGraphic&) {
            continue;
        }
        bool Known = false;
        for (const auto& K : Entries)
            Known = Known || K->Width() == Image->Width();
        if (!Known)
            Entries.push_back(std::move(Image));
    }
    std::sort(Entries.begin(), Entries.end(),
              [](const auto& A, const auto& B) { return A->Width() < B->Width(); });
    // Sizes are kept for square images of distinct sides only, the largest being the one
    // drawn, so a file written from them reads back to the same image.
    bool Square = true;
    for (const auto& E : Entries)
        Square = Square && E->Width() == E->Height();
    if (Entries.size() < 2 || !Square || Entries.back()->Width() != Decoded.Width() ||
        Entries.back()->Height() != Decoded.Height())
        Entries.clear();
    Into.SetImages(Decoded, std::move(Entries));
}

std::vector<uint8_t> WriteIco(const TIcon& Icon) {
    std::vector<const TBitmap*> Images;
    for (int I = 0; I < Icon.EntryCount(); ++I)
        Images.push_back(&Icon.Entry(I));
    if (Images.empty() && !Icon.Empty())
        Images.push_back(&Icon.Image());
    return WriteIconFile(Images);
}

std::vector<uint8_t> WriteIconFile(const std::vector<const TBitmap*>& Images) {
    std::vector<uint8_t> Out;
    Put16(Out, 0);
    Put16(Out, 1);
    Put16(Out, uint32_t(Images.size()));
    uint32_t Offset = uint32_t(6 + 16 * Images.size());
    for (const TBitmap* B : Images) {
        int32_t W = B->Width(), H = B->Height();
        if (B->Empty())
            throw EInvalidGraphic("An icon file cannot hold an empty image");
        if (W > MaxIconSide || H > MaxIconSide)
            throw EInvalidGraphic(Format("Icon size %d x %d exceeds the icon format's 256", W, H));
        uint32_t BitsSize = 4 * uint32_t(W) * H + uint32_t(RowBytes(W, 1)) * H;
        Out.push_back(uint8_t(W)); // 256 wraps to 0, which is how the directory stores it
        Out.push_back(uint8_t(H));
        Out.push_back(0); // colour count: not a palette image
        Out.push_back(0);
        Put16(Out, 1);
        Put16(Out, 32);
        Put32(Out, InfoHeaderSize + BitsSize);
        Put32(Out, Offset);
        Offset += InfoHeaderSize + BitsSize;
    }
    for (const TBitmap* B : Images) {
        int32_t W = B->Width(), H = B->Height();
        uint32_t MaskStride = uint32_t(RowBytes(W, 1));
        Put32(Out, InfoHeaderSize);
        Put32(Out, uint32_t(W));
        Put32(Out, uint32_t(2 * H)); // colour rows and mask rows together
        Put16(Out, 1);
        Put16(Out, 32);
        Put32(Out, BiRgb);
        Put32(Out, 4 * uint32_t(W) * H + MaskStride * H);
        for (int I = 0; I < 4; ++I)
            Put32(Out, 0);
        for (int32_t Y = H - 1; Y >= 0; --Y) {
            const uint32_t* Row = B->ScanLine(Y);
            for (int32_t X = 0; X < W; ++X)
                Put32(Out, UnpremultiplyPixel(Row[X]));
        }
        for (int32_t Y = H - 1; Y >= 0; --Y) {
            const uint32_t* Row = B->ScanLine(Y);
            size_t Start = Out.size();
            Out.resize(Start + MaskStride, 0);
            for (int32_t X = 0; X < W; ++X)
                if ((Row[X] >> 24) == 0)
                    Out[Start + X / 8] |= uint8_t(0x80 >> (X % 8));
        }
    }
    return Out;
}

void TIcon::SelectSize(int32_t PixelsPerInch) {
    if (Empty() || PixelsPerInch <= 0)
        return;
    if (FEntries.empty()) {
        FEntries.push_back(std::make_unique<TBitmap>());
        FEntries.back()->Assign(&FImage);
    }
    int32_t Want = std::max(MulDiv(FEntries.front()->Width(), PixelsPerInch, 96), 1);
    const TBitmap* Best = FEntries.front().get();
    for (const auto& E : FEntries)
        if (std::abs(E->Width() - Want) < std::abs(Best->Width() - Want) ||
            (std::abs(E->Width() - Want) == std::abs(Best->Width() - Want) &&
             E->Width() > Best->Width()))
            Best = E.get();
    if (Best->Width() == Want) {
        FImage.Assign(Best);
        return;
    }
    std::unique_ptr<TBitmap> Scaled = ScaleSheetFrames(*Best, 1, Want, Best->Width());
    FImage.Assign(Scaled.get());
}

void TIcon::LoadFromBytes(const uint8_t* Data, size_t Size) {
    ReadIco(Data, Size, *this);
}

std::vector<uint8_t> TIcon::SaveToBytes() const {
    return WriteIco(*this);
}

// ---------------------------------------------------------------------------------------------
// 4. Sheet and picture property data
// ---------------------------------------------------------------------------------------------

std::vector<uint8_t> WriteSheetData(const TBitmap& Sheet) {
    std::vector<uint8_t> File = Sheet.SaveToBytes();
    std::vector<uint8_t> Out;
    Out.reserve(4 + File.size());
    Put32(Out, uint32_t(File.size()));
    Out.insert(Out.end(), File.begin(), File.end());
    return Out;
}

void ReadSheetData(const uint8_t* Data, size_t Size, TBitmap& Into) {
    if (Size < 4)
        throw EInvalidGraphic(Format("Bitmap data is truncated (%zu bytes)", Size));
    uint32_t Count = Get32(Data);
    if (Count != Size - 4)
        throw EInvalidGraphic(
            Format("Bitmap data announces %u bytes but carries %zu", Count, Size - 4));
    Into.LoadFromBytes(Data + 4, Count);
}

std::vector<uint8_t> WritePictureData(const TPicture& Picture) {
    const TGraphic* Graphic = Picture.Graphic();
    if (!Graphic)
        return {0};
    std::string Name = Graphic->ClassName();
    std::vector<uint8_t> File = Graphic->SaveToBytes();
    std::vector<uint8_t> Out;
    Out.reserve(1 + Name.size() + File.size());
    Out.push_back(uint8_t(Name.size()));
    Out.insert(Out.end(), Name.begin(), Name.end());
    Out.insert(Out.end(), File.begin(), File.end());
    return Out;
}

void ReadPictureData(const uint8_t* Data, size_t Size, TPicture& Into) {
    if (Size < 1)
        throw EInvalidGraphic("Picture data is empty");
    size_t NameLength = Data[0];
    if (Size < 1 + NameLength)
        throw EInvalidGraphic("Picture class name is truncated");
    if (NameLength == 0) {
        if (Size != 1)
            throw EInvalidGraphic(
                Format("Picture data without a class name carries %zu more bytes", Size - 1));
        Into.SetGraphic(nullptr);
        return;
    }
    std::string Name(reinterpret_cast<const char*>(Data + 1), NameLength);
    std::unique_ptr<TGraphic> Graphic;
    if (Name == "TBitmap")
        Graphic = std::make_unique<TBitmap>();
    else if (Name == "TIcon")
        Graphic = std::make_unique<TIcon>();
    else {
        for (char& C : Name)
            if (C < 0x20 || C > 0x7E)
                C = '?';
        throw EInvalidGraphic(Format("Unknown picture graphic class '%s'", Name.c_str()));
    }
    Graphic->LoadFromBytes(Data + 1 + NameLength, Size - 1 - NameLength);
    Into.SetGraphic(Graphic.get());
}

// ---------------------------------------------------------------------------------------------
// 5. Files
// ---------------------------------------------------------------------------------------------

namespace {
struct TFileClose {
    void operator()(std::FILE* F) const { std::fclose(F); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileClose>;
} // namespace

std::vector<uint8_t> ReadFileBytes(const std::string& Path) {
    // Not blocking: opening a FIFO would otherwise wait for a writer that never comes.
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        throw EInvalidGraphic(
            Format("Cannot open file \"%s\": %s", Path.c_str(), std::strerror(errno)));
    struct TFdClose {
        int Fd;
        ~TFdClose() { ::close(Fd); }
    } Closer{Fd};
    // Only a regular file has an end: a device (a link to /dev/zero or /dev/urandom), a FIFO
    // or a folder would be read forever or not at all.
    struct stat Info {};
    if (::fstat(Fd, &Info) != 0)
        throw EInvalidGraphic(
            Format("Cannot read file \"%s\": %s", Path.c_str(), std::strerror(errno)));
    if (!S_ISREG(Info.st_mode))
        throw EInvalidGraphic(
            Format("Cannot read file \"%s\": it is not a regular file", Path.c_str()));
    if (uint64_t(Info.st_size) > MaxFileBytes)
        throw EInvalidGraphic(Format("Cannot read file \"%s\": it has %llu bytes, more than the "
                                     "%llu MiB a graphic or setting file may have",
                                     Path.c_str(), (unsigned long long)Info.st_size,
                                     (unsigned long long)(MaxFileBytes >> 20)));
    std::vector<uint8_t> Bytes;
    Bytes.reserve(size_t(Info.st_size));
    uint8_t Buffer[65536];
    for (;;) {
        const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            throw EInvalidGraphic(
                Format("Cannot read file \"%s\": %s", Path.c_str(), std::strerror(errno)));
        if (Got == 0)
            break;
        // A file that grows while it is read is held to the same cap.
        if (Bytes.size() + size_t(Got) > MaxFileBytes)
            throw EInvalidGraphic(Format("Cannot read file \"%s\": it grew past %llu MiB",
                                         Path.c_str(), (unsigned long long)(MaxFileBytes >> 20)));
        Bytes.insert(Bytes.end(), Buffer, Buffer + Got);
    }
    return Bytes;
}

void WriteFileBytes(const std::string& Path, const std::vector<uint8_t>& Bytes) {
    TFilePtr F(std::fopen(Path.c_str(), "wb"));
    if (!F)
        throw EInvalidGraphic(
            Format("Cannot create file \"%s\": %s", Path.c_str(), std::strerror(errno)));
    bool Ok = std::fwrite(Bytes.data(), 1, Bytes.size(), F.get()) == Bytes.size();
    Ok = std::fclose(F.release()) == 0 && Ok;
    if (!Ok)
        throw EInvalidGraphic(Format("Cannot write file \"%s\"", Path.c_str()));
}

void LoadGraphicFromFile(TGraphic& Graphic, const std::string& Path) {
    std::vector<uint8_t> Bytes = ReadFileBytes(Path);
    Graphic.LoadFromBytes(Bytes.data(), Bytes.size());
}

void SaveGraphicToFile(const TGraphic& Graphic, const std::string& Path) {
    WriteFileBytes(Path, Graphic.SaveToBytes());
}

void LoadPngFile(TBitmap& Into, const std::string& Path) {
    std::vector<uint8_t> Bytes = ReadFileBytes(Path);
    try {
        ReadPng(Bytes.data(), Bytes.size(), Into);
    } catch (const EInvalidGraphic& E) {
        throw EInvalidGraphic(Format("%s: %s", Path.c_str(), E.Message().c_str()));
    }
}

bool HasPngName(const std::string& Name) {
    if (Name.size() < 5)
        return false;
    std::string Tail = Name.substr(Name.size() - 4);
    for (char& C : Tail)
        C = char(std::tolower(static_cast<unsigned char>(C)));
    return Tail == ".png";
}

void SavePngFile(const TBitmap& Bitmap, const std::string& Path) {
    WriteFileBytes(Path, WritePng(Bitmap));
}

} // namespace nimb
