// PNG reading through cairo (which drives libpng), writing through PngEncode.cpp, and
// frame-by-frame sheet scaling through cairo's smooth filter. Whole PNG files are read and written
// with the other files, in ImageCodecs.cpp.
//
// Sections:
//   1. cairo surfaces over bitmaps
//   2. Reading and writing
//   3. Scaling sheets
#include <nimbtabs/platform/Png.h>

#include "PngDecode.h"
#include "PngEncode.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. cairo surfaces over bitmaps
// ---------------------------------------------------------------------------------------------

namespace {

struct TSurfaceFree {
    void operator()(cairo_surface_t* S) const { cairo_surface_destroy(S); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceFree>;
struct TCairoFree {
    void operator()(cairo_t* C) const { cairo_destroy(C); }
};
using TCairoPtr = std::unique_ptr<cairo_t, TCairoFree>;

// An ARGB32 surface holding a copy of rows Top.. (Height of them) of a bitmap. TBitmap's pixel
// layout is cairo's ARGB32 (premultiplied 0xAARRGGBB words), so rows copy as they are.
TSurfacePtr SurfaceFrom(const TBitmap& B, int32_t Top, int32_t Height) {
    TSurfacePtr S(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, B.Width(), Height));
    if (cairo_surface_status(S.get()) != CAIRO_STATUS_SUCCESS)
        throw EInvalidGraphic("Cannot create an image surface");
    cairo_surface_flush(S.get());
    uint8_t* Data = cairo_image_surface_get_data(S.get());
    int Stride = cairo_image_surface_get_stride(S.get());
    for (int32_t Y = 0; Y < Height; ++Y)
        std::memcpy(Data + size_t(Y) * Stride, B.ScanLine(Top + Y), size_t(B.Width()) * 4);
    cairo_surface_mark_dirty(S.get());
    return S;
}

// Copies an ARGB32 surface into rows Top.. of a bitmap of the same width.
void CopyRows(cairo_surface_t* S, TBitmap& Into, int32_t Top) {
    cairo_surface_flush(S);
    const uint8_t* Data = cairo_image_surface_get_data(S);
    int Stride = cairo_image_surface_get_stride(S);
    int32_t W = cairo_image_surface_get_width(S), H = cairo_image_surface_get_height(S);
    for (int32_t Y = 0; Y < H; ++Y)
        std::memcpy(Into.ScanLine(Top + Y), Data + size_t(Y) * Stride, size_t(W) * 4);
}

struct TByteCursor {
    const uint8_t* Data;
    size_t Size;
    size_t Pos = 0;
};

cairo_status_t ReadFromCursor(void* Closure, unsigned char* Into, unsigned int Length) {
    auto* C = static_cast<TByteCursor*>(Closure);
    if (Length > C->Size - C->Pos)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(Into, C->Data + C->Pos, Length);
    C->Pos += Length;
    return CAIRO_STATUS_SUCCESS;
}

uint32_t GetBE32(const uint8_t* P) {
    return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3];
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 2. Reading and writing
// ---------------------------------------------------------------------------------------------

void DecodePngStream(const uint8_t* Data, size_t Size, uint32_t W, uint32_t H, const char* What,
                     TBitmap& Into) {
    TByteCursor Cursor{Data, Size};
    TSurfacePtr Png(cairo_image_surface_create_from_png_stream(ReadFromCursor, &Cursor));
    cairo_status_t Status = cairo_surface_status(Png.get());
    if (Status != CAIRO_STATUS_SUCCESS)
        throw EInvalidGraphic(
            Format("%s cannot be decoded: %s", What, cairo_status_to_string(Status)));
    int32_t Width = cairo_image_surface_get_width(Png.get());
    int32_t Height = cairo_image_surface_get_height(Png.get());
    if (uint32_t(Width) != W || uint32_t(Height) != H)
        throw EInvalidGraphic(Format("%s size disagrees with its header", What));

    // cairo hands back ARGB32 (premultiplied) for images with alpha and RGB24 without;
    // painting onto an ARGB32 surface gives premultiplied pixels with alpha either way.
    TSurfacePtr Argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height));
    {
        TCairoPtr Cr(cairo_create(Argb.get()));
        cairo_set_operator(Cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(Cr.get(), Png.get(), 0, 0);
        cairo_paint(Cr.get());
    }
    if (cairo_surface_status(Argb.get()) != CAIRO_STATUS_SUCCESS)
        throw EInvalidGraphic(Format("%s cannot be converted", What));
    TBitmap Decoded;
    Decoded.SetSize(Width, Height);
    CopyRows(Argb.get(), Decoded, 0);
    Into.Assign(&Decoded);
}

void ReadPng(const uint8_t* Data, size_t Size, TBitmap& Into) {
    if (Size < 8 || std::memcmp(Data, PngSignature, 8) != 0)
        throw EInvalidGraphic("Not a PNG file (no PNG signature)");
    if (Size < 24 || std::memcmp(Data + 12, "IHDR", 4) != 0)
        throw EInvalidGraphic("PNG file has no IHDR header");
    uint32_t W = GetBE32(Data + 16), H = GetBE32(Data + 20);
    if (W < 1 || H < 1 || W > uint32_t(MaxPngSide) || H > uint32_t(MaxPngSide) ||
        int64_t(W) * H > MaxPngPixels)
        throw EInvalidGraphic(Format("PNG image size %u x %u is out of range (at most %d a side "
                                     "and %lld pixels)",
                                     W, H, MaxPngSide, static_cast<long long>(MaxPngPixels)));

    DecodePngStream(Data, Size, W, H, "PNG image", Into);
}

std::vector<uint8_t> WritePng(const TBitmap& Bitmap) {
    if (Bitmap.Empty())
        throw EInvalidGraphic("An empty bitmap cannot be written as a PNG file");
    std::vector<uint8_t> Out = EncodePng(reinterpret_cast<const uint8_t*>(Bitmap.ScanLine(0)),
                                         Bitmap.Width(), Bitmap.Height(), Bitmap.Width() * 4);
    if (Out.empty())
        throw EInvalidGraphic("PNG image cannot be encoded");
    return Out;
}

// ---------------------------------------------------------------------------------------------
// 3. Scaling sheets
// ---------------------------------------------------------------------------------------------

std::unique_ptr<TBitmap> ScaleSheetFrames(const TBitmap& Sheet, int Frames, int32_t M, int32_t D) {
    if (Frames < 1)
        throw EInvalidGraphic(Format("A sheet has at least one frame (%d given)", Frames));
    if (M <= 0 || D <= 0 || int64_t(M) > int64_t(D) * 16 || int64_t(D) > int64_t(M) * 16)
        throw EInvalidGraphic(Format("Sheet scale %d/%d is outside 1/16 to 16", M, D));
    auto Out = std::make_unique<TBitmap>();
    int32_t FrameH = Sheet.Height() / Frames;
    if (Sheet.Empty() || FrameH == 0)
        return Out;
    int32_t NewW = std::max(MulDiv(Sheet.Width(), M, D), 1);
    int32_t NewFH = std::max(MulDiv(FrameH, M, D), 1);
    if (int64_t(NewW) * NewFH * Frames > MaxPngPixels)
        throw EInvalidGraphic(Format("A sheet scaled to %d x %lld pixels is too large", NewW,
                                     static_cast<long long>(int64_t(NewFH) * Frames)));
    Out->SetSize(NewW, NewFH * Frames);
    for (int F = 0; F < Frames; ++F) {
        // Each frame is sampled from a surface of its own and padded at its edges, so the
        // filter never reaches into the next frame or into transparency beyond the sheet.
        TSurfacePtr Src = SurfaceFrom(Sheet, F * FrameH, FrameH);
        TSurfacePtr Dst(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, NewW, NewFH));
        {
            TCairoPtr Cr(cairo_create(Dst.get()));
            cairo_scale(Cr.get(), double(NewW) / Sheet.Width(), double(NewFH) / FrameH);
            cairo_set_source_surface(Cr.get(), Src.get(), 0, 0);
            cairo_pattern_t* P = cairo_get_source(Cr.get());
            cairo_pattern_set_extend(P, CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(P, CAIRO_FILTER_GOOD);
            cairo_set_operator(Cr.get(), CAIRO_OPERATOR_SOURCE);
            cairo_paint(Cr.get());
        }
        if (cairo_surface_status(Dst.get()) != CAIRO_STATUS_SUCCESS)
            throw EInvalidGraphic("Cannot scale a sheet frame");
        CopyRows(Dst.get(), *Out, F * NewFH);
    }
    return Out;
}

} // namespace nimb
