// PNG reading and writing (straight alpha in the file, premultiplied in the bitmap), malformed
// files rejected with the bitmap unchanged, and the frame-by-frame sheet scaling.
#include <nimbtabs/platform/ImageCodecs.h>
#include <nimbtabs/platform/Png.h>

#include <gtest/gtest.h>

#include <cairo.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using TBytes = std::vector<uint8_t>;

// cairo may hand over one image in several pieces, so each call adds its bytes at the end of the
// vector that Closure points to. The callback does no checking and reports success; whoever calls
// the writer must pass a TBytes as the closure.
cairo_status_t Append(void* Closure, const unsigned char* Data, unsigned int Length) {
    static_cast<TBytes*>(Closure)->insert(static_cast<TBytes*>(Closure)->end(), Data,
                                          Data + Length);
    return CAIRO_STATUS_SUCCESS;
}

// A PNG without an alpha channel, written by cairo from an RGB24 surface.
TBytes OpaquePng(int W, int H, uint32_t Rgb) {
    cairo_surface_t* S = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* Cr = cairo_create(S);
    // Shifts bind tighter than the bitwise and, so 0x336699 splits into 0x33, 0x66 and 0x99, each
    // divided by 255 for cairo's 0 to 1 range.
    cairo_set_source_rgb(Cr, (Rgb >> 16 & 0xFF) / 255.0, (Rgb >> 8 & 0xFF) / 255.0,
                         (Rgb & 0xFF) / 255.0);
    cairo_paint(Cr);
    cairo_destroy(Cr);
    TBytes Out;
    cairo_surface_write_to_png_stream(S, Append, &Out);
    cairo_surface_destroy(S);
    return Out;
}

// An 8-bit RGBA PNG built by hand (straight alpha, filter 0 on every row), as any editor
// writes one.
TBytes StraightRgbaPng(uint32_t W, uint32_t H, const std::vector<uint8_t>& Rgba) {
    auto Be32 = [](TBytes& B, uint32_t V) {
        for (int I = 3; I >= 0; --I)
            B.push_back(uint8_t(V >> 8 * I));
    };
    // The length field counts the body alone, while the CRC covers the four type letters and the
    // body. That is why both are joined in Typed before the checksum is taken; the IHDR chunk, for
    // example, stores length 13 but runs its CRC over 17 bytes.
    auto Chunk = [&](TBytes& Out, const char* Type, const TBytes& Body) {
        Be32(Out, uint32_t(Body.size()));
        TBytes Typed(Type, Type + 4);
        Typed.insert(Typed.end(), Body.begin(), Body.end());
        Out.insert(Out.end(), Typed.begin(), Typed.end());
        Be32(Out, uint32_t(crc32(0, Typed.data(), uInt(Typed.size()))));
    };
    TBytes Out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes Header;
    Be32(Header, W);
    Be32(Header, H);
    // Bit depth 8 and colour type 6, which is RGBA, followed by zeros for the standard compression
    // and filter methods and for no interlacing.
    Header.insert(Header.end(), {8, 6, 0, 0, 0});
    Chunk(Out, "IHDR", Header);
    TBytes Raw;
    for (uint32_t Y = 0; Y < H; ++Y) {
        // Each row starts with its filter byte, so Raw ends up H * (1 + 4 * W) bytes long: 9 for
        // the 2 by 1 image used below. Rgba must hold at least 4 * W * H bytes, since the row
        // ranges are not checked.
        Raw.push_back(0);
        Raw.insert(Raw.end(), Rgba.begin() + 4 * W * Y, Rgba.begin() + 4 * W * (Y + 1));
    }
    // Packed goes in as the capacity of Data and comes back as the number of bytes compress wrote.
    // Without the resize that follows, the IDAT chunk would carry unused bytes after the stream.
    uLongf Packed = compressBound(uLong(Raw.size()));
    TBytes Data(Packed);
    compress(Data.data(), &Packed, Raw.data(), uLong(Raw.size()));
    Data.resize(Packed);
    Chunk(Out, "IDAT", Data);
    Chunk(Out, "IEND", {});
    return Out;
}

// Resizes the bitmap and gives each pixel the same value, written as it stands, so Pixel must
// already be premultiplied.
void Fill(TBitmap& B, int W, int H, uint32_t Pixel) {
    B.SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B.SetPixel(X, Y, Pixel);
}

} // namespace

// cairo's own PNG writer over the same premultiplied pixels: the yardstick for ours.
TBytes CairoPng(const TBitmap& B) {
    cairo_surface_t* S = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, B.Width(), B.Height());
    // cairo wants a flush before its pixels are touched directly and a dirty mark afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(S);
    // Rows are copied one at a time because cairo chooses the stride of its surface, which need
    // not match that of the bitmap.
    for (int Y = 0; Y < B.Height(); ++Y)
        std::memcpy(cairo_image_surface_get_data(S) + Y * cairo_image_surface_get_stride(S),
                    B.ScanLine(Y), size_t(B.Width()) * 4);
    cairo_surface_mark_dirty(S);
    TBytes Out;
    cairo_surface_write_to_png_stream(S, Append, &Out);
    cairo_surface_destroy(S);
    return Out;
}

TEST(Png, WritesTheColourTypeAndPixelsOfCairosWriter) {
    struct TRow {
        const char* Name;
        bool Opaque;
    } Rows[] = {{"opaque", true}, {"every alpha", false}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Name);
        // Every alpha along a row (or none but 255), colours spread below it, premultiplied.
        TBitmap B;
        B.SetSize(256, 6);
        for (int Y = 0; Y < 6; ++Y)
            for (int X = 0; X < 256; ++X) {
                // In the second row of the table alpha equals X, so the 256 columns cover each
                // value from 0 to 255. Taking the colour modulo A + 1 keeps it at or below alpha,
                // as premultiplied pixels require: at X 10, Y 1, C(7) is (70 + 37) % 11 = 8,
                // within alpha 10.
                const uint32_t A = R.Opaque ? 255 : uint32_t(X);
                auto C = [&](uint32_t K) { return (uint32_t(X) * K + uint32_t(Y) * 37) % (A + 1); };
                B.SetPixel(X, Y, A << 24 | C(7) << 16 | C(13) << 8 | C(29));
            }
        const TBytes Ours = WritePng(B), Theirs = CairoPng(B);
        // Byte 25 is the colour type: 8 bytes of signature, 4 of length, 4 of type, 4 of width, 4
        // of height and 1 of bit depth come before it. The size checks must stop the test first,
        // or the index could run past the end.
        ASSERT_GT(Ours.size(), 26u);
        ASSERT_GT(Theirs.size(), 26u);
        EXPECT_EQ(Ours[25], Theirs[25]) << "IHDR colour type";
        EXPECT_EQ(Ours[25], R.Opaque ? 2 : 6) << "RGB when every pixel is opaque, else RGBA";
        TBitmap FromOurs, FromTheirs;
        // Both files go through the same reader and are compared as pixels, because two valid
        // writers may filter and compress the same image into different bytes.
        ReadPng(Ours.data(), Ours.size(), FromOurs);
        ReadPng(Theirs.data(), Theirs.size(), FromTheirs);
        ASSERT_EQ(FromOurs.Width(), 256);
        ASSERT_EQ(FromOurs.Height(), 6);
        // Differences are counted and reported once; a check inside the loop could print up to
        // 1536 failures.
        int Differ = 0;
        for (int Y = 0; Y < 6; ++Y)
            for (int X = 0; X < 256; ++X)
                Differ += FromOurs.Pixel(X, Y) != FromTheirs.Pixel(X, Y);
        EXPECT_EQ(Differ, 0) << "pixels that decode differently";
    }
}

TEST(Png, PremultipliedPixelsWriteAndReadBackExactly) {
    // Opaque, translucent, nearly transparent and fully transparent pixels.
    const uint32_t Pixels[] = {0xFF102030, 0x9B5A8599, 0x80402000, 0x01010101,
                               0x00000000, 0xD9818A92, 0xFFFFFFFF, 0x40404040};
    TBitmap B;
    B.SetSize(4, 2);
    for (int I = 0; I < 8; ++I)
        B.SetPixel(I % 4, I / 4, Pixels[I]);
    TBytes File = WritePng(B);
    TBitmap Back;
    ReadPng(File.data(), File.size(), Back);
    ASSERT_EQ(Back.Width(), 4);
    ASSERT_EQ(Back.Height(), 2);
    for (int I = 0; I < 8; ++I)
        EXPECT_EQ(Back.Pixel(I % 4, I / 4), Pixels[I]) << "pixel " << I;
}

TEST(Png, StraightAlphaFileReadsPremultiplied) {
    // As an image editor saves it: red 0x80, green 0x40 at alpha 0x80, and a transparent pixel
    // whose colour bytes are not zero.
    TBytes File = StraightRgbaPng(2, 1, {0x80, 0x40, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x00});
    TBitmap B;
    ReadPng(File.data(), File.size(), B);
    // Red is 0x80 * 0x80 / 255, about 64.3, giving 0x40, and green is 0x40 * 0x80 / 255, about
    // 32.1, giving 0x20. At alpha 0 the white colour bytes vanish altogether.
    EXPECT_EQ(B.Pixel(0, 0), 0x80402000u);
    EXPECT_EQ(B.Pixel(1, 0), 0x00000000u);
    // Written out again, the file holds the straight colour once more.
    TBytes Again = WritePng(B);
    TBitmap Back;
    ReadPng(Again.data(), Again.size(), Back);
    // Dividing the alpha back out gives 64 * 255 / 128 = 127.5, rounded to 0x80, and 32 * 255 /
    // 128 = 63.75, rounded to 0x40, so this colour survives the round trip.
    EXPECT_EQ(UnpremultiplyPixel(Back.Pixel(0, 0)), 0x80804000u);
}

TEST(Png, OpaqueFileReadsWithFullAlpha) {
    TBytes File = OpaquePng(3, 2, 0x336699);
    TBitmap B;
    ReadPng(File.data(), File.size(), B);
    EXPECT_EQ(B.Width(), 3);
    // The far corner of an image that is not square also shows mixed-up rows and columns; alpha
    // must be filled in because the file has none.
    EXPECT_EQ(B.Pixel(2, 1), 0xFF336699u);
}

TEST(Png, MalformedFilesRaiseAndLeaveTheBitmap) {
    TBytes Good = OpaquePng(2, 2, 0x112233);
    // Overwrites width at byte 16 and height at byte 20 but leaves the IHDR checksum as it was.
    // The rows built with it expect the range message, so the reader has to judge the size before
    // a checksum mismatch ends the decoding.
    auto WithSize = [&](uint32_t W, uint32_t H) {
        TBytes B = Good;
        for (int I = 0; I < 4; ++I) {
            B[16 + I] = uint8_t(W >> (24 - 8 * I));
            B[20 + I] = uint8_t(H >> (24 - 8 * I));
        }
        return B;
    };
    TBytes Truncated(Good.begin(), Good.begin() + Good.size() / 2);
    TBytes BadCrc = Good;
    // The checksum follows 8 signature bytes, 8 of length and type and 13 of header body, so its
    // first byte is at 29.
    BadCrc[29] ^= 0xFF; // inside IHDR's CRC
    TBytes BadSignature = Good;
    BadSignature[1] = 'Q';
    struct {
        const char* Name;
        TBytes Bytes;
        const char* Message;
    } Rows[] = {
        {"empty", {}, "no PNG signature"},
        {"signature", BadSignature, "no PNG signature"},
        {"signature only", TBytes(Good.begin(), Good.begin() + 8), "no IHDR"},
        {"truncated", Truncated, "cannot be decoded"},
        {"header CRC", BadCrc, "cannot be decoded"},
        {"zero width", WithSize(0, 2), "out of range"},
        {"huge", WithSize(100000, 100000), "out of range"},
        {"too many pixels", WithSize(8192, 8192), "out of range"},
    };
    for (const auto& Row : Rows) {
        // A fresh green pixel for each row is the mark that shows whether a failed read touched
        // the bitmap.
        TBitmap B;
        Fill(B, 1, 1, 0xFF00FF00);
        try {
            ReadPng(Row.Bytes.data(), Row.Bytes.size(), B);
            ADD_FAILURE() << Row.Name << ": no error";
        } catch (const EInvalidGraphic& E) {
            // Matching part of the message tells the stages of rejection apart, so a file refused
            // for a different reason than its row names still fails the test.
            EXPECT_NE(E.Message().find(Row.Message), std::string::npos)
                << Row.Name << ": " << E.Message();
        }
        EXPECT_EQ(B.Width(), 1) << Row.Name;
        EXPECT_EQ(B.Pixel(0, 0), 0xFF00FF00u) << Row.Name;
    }
}

TEST(Png, FilesNameThemselvesInErrors) {
    TBitmap B;
    try {
        LoadPngFile(B, "/nonexistent/tabs.png");
        FAIL();
    } catch (const EInvalidGraphic& E) {
        EXPECT_NE(E.Message().find("/nonexistent/tabs.png"), std::string::npos);
    }
    // An empty bitmap has no image to encode, and the writer raises instead of returning an empty
    // file.
    EXPECT_THROW(WritePng(TBitmap()), EInvalidGraphic);
}

// The product is divided with rounding: 7 * 3 / 2 = 10.5 gives 11 and -5 * 3 / 2 = -7.5 gives -8,
// while 25 * 5 / 4 = 31.25 goes down to 31. A zero divisor answers -1.
TEST(Png, MulDivRoundsHalvesAwayFromZero) {
    struct {
        int32_t Value, M, D, Expected;
    } Rows[] = {
        {7, 3, 2, 11},       {-5, 3, 2, -8},   {25, 5, 4, 31}, {-12, 5, 4, -15},
        {492, 2, 1, 984},    {249, 3, 2, 374}, {5, 1, 2, 3},   {0, 3, 2, 0},
        {120, 144, 96, 180}, {-11, 3, 2, -17}, {7, 1, 0, -1},
    };
    for (const auto& R : Rows)
        EXPECT_EQ(MulDiv(R.Value, R.M, R.D), R.Expected) << R.Value << " * " << R.M << " / " << R.D;
}

TEST(Png, SheetFramesScaleWithoutBleeding) {
    // Three frames of 4 rows in three opaque colours, each with a transparent right column.
    const uint32_t Colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    TBitmap Sheet;
    // Thirteen rows over three frames leave 4 rows a frame by whole division. The spare row is
    // white, so it would show if it leaked into the last frame.
    Sheet.SetSize(5, 13); // one spare row below the frames, never taken
    for (int Y = 0; Y < 13; ++Y)
        for (int X = 0; X < 4; ++X)
            Sheet.SetPixel(X, Y, Y < 12 ? Colours[Y / 4] : 0xFFFFFFFF);
    // Width and frame height are rounded separately: at 3/2 the width 7.5 becomes 8 and the frame
    // height 6, at 5/4 the width 6.25 becomes 6 and the frame height 5. The result is three times
    // the rounded frame height, not the scaled height of the sheet.
    struct {
        int32_t M, D, W, FrameH;
    } Scales[] = {{2, 1, 10, 8}, {3, 2, 8, 6}, {5, 4, 6, 5}};
    for (const auto& S : Scales) {
        auto Result = ScaleSheetFrames(Sheet, 3, S.M, S.D);
        const TBitmap& Out = *Result;
        ASSERT_EQ(Out.Width(), S.W) << S.M << "/" << S.D;
        ASSERT_EQ(Out.Height(), 3 * S.FrameH) << S.M << "/" << S.D;
        for (int F = 0; F < 3; ++F)
            for (int Y : {0, S.FrameH - 1}) // a frame's top and bottom rows keep its colour
                EXPECT_EQ(Out.Pixel(0, F * S.FrameH + Y), Colours[F])
                    << S.M << "/" << S.D << " frame " << F << " row " << Y;
        // The edge towards the transparent column is smoothed, not cut.
        uint32_t Edge = Out.Pixel(S.W - 2, 0) >> 24;
        EXPECT_GT(Edge, 0u);
    }
    // An empty sheet is no error and gives an empty bitmap, whereas zero frames, a zero multiplier
    // and a factor of 100 raise.
    EXPECT_TRUE(ScaleSheetFrames(TBitmap(), 3, 2, 1)->Empty());
    EXPECT_THROW(ScaleSheetFrames(Sheet, 0, 2, 1), EInvalidGraphic);
    EXPECT_THROW(ScaleSheetFrames(Sheet, 3, 0, 1), EInvalidGraphic);
    EXPECT_THROW(ScaleSheetFrames(Sheet, 3, 100, 1), EInvalidGraphic);
    // Four times this size is 16384 by 4096, or 67108864 pixels, the same count as the 8192 by
    // 8192 file refused by the reader above.
    TBitmap Large;
    Large.SetSize(4096, 1024);
    EXPECT_THROW(ScaleSheetFrames(Large, 1, 4, 1), EInvalidGraphic);
}
