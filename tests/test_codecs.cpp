// BMP and ICO reading and writing, and the sheet and picture property forms: the exact bytes
// written, the other layouts read, and malformed input rejected without reading out of bounds.
#include <nimbtabs/platform/ImageCodecs.h>

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using TBytes = std::vector<uint8_t>;

// Only the low two bytes of V are stored, low byte first, so 0x1234 becomes 34 12 and higher bits
// are dropped. Taking a uint32_t lets callers pass sizes and counts without a cast to 16 bits.
void Put16(TBytes& B, uint32_t V) {
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
}
void Put32(TBytes& B, uint32_t V) {
    // The multiplication binds before the shift, so the bytes go out at shifts 0, 8, 16 and 24:
    // little-endian order on any host.
    for (int I = 0; I < 4; ++I)
        B.push_back(uint8_t(V >> 8 * I));
}
// Nothing checks Off, so a caller has to know that B holds at least Off + 4 bytes. The tests
// assert the size before they read fields. The top byte is widened to uint32_t before its shift
// because a byte of 0x80 or more, shifted by 24 as a signed int, would not fit.
uint32_t At32(const TBytes& B, size_t Off) {
    return B[Off] | B[Off + 1] << 8 | B[Off + 2] << 16 | uint32_t(B[Off + 3]) << 24;
}
uint16_t At16(const TBytes& B, size_t Off) {
    return uint16_t(B[Off] | B[Off + 1] << 8);
}

// A BMP file with the given information header fields; masks follow the first 40 header bytes
// (inside a larger header, or after a 40-byte one), and the header is padded with zeros.
TBytes MakeBmp(uint32_t HeaderSize, int32_t W, int32_t H, uint16_t Bpp, uint32_t Compression,
               const std::vector<uint32_t>& Masks, const TBytes& Pixels) {
    // The information header is built on its own first, since both the file size and the pixel
    // offset in the file header depend on its final length.
    TBytes Info;
    Put32(Info, HeaderSize);
    Put32(Info, uint32_t(W));
    // A negative height is stored as its two's complement, so -2 becomes 0xFFFFFFFE. That is how a
    // BMP says that its top row comes first.
    Put32(Info, uint32_t(H));
    Put16(Info, 1);
    Put16(Info, Bpp);
    Put32(Info, Compression);
    Put32(Info, uint32_t(Pixels.size()));
    for (int I = 0; I < 4; ++I)
        Put32(Info, 0);
    // Exactly 40 bytes have been written by now. With HeaderSize 40, three masks bring Info to 52
    // bytes while the size field still says 40; with 124, the same masks fall inside the header.
    for (uint32_t M : Masks)
        Put32(Info, M);
    // This can pad but not shorten: masks that follow a 40-byte header must survive, as Info is
    // then longer than HeaderSize.
    if (Info.size() < HeaderSize)
        Info.resize(HeaderSize, 0);
    TBytes File = {'B', 'M'};
    Put32(File, uint32_t(14 + Info.size() + Pixels.size()));
    Put32(File, 0);
    // Info.size() is used instead of HeaderSize so that masks after the header are skipped too:
    // three masks after a 40-byte header give an offset of 14 + 52 = 66.
    Put32(File, uint32_t(14 + Info.size()));
    File.insert(File.end(), Info.begin(), Info.end());
    File.insert(File.end(), Pixels.begin(), Pixels.end());
    return File;
}

// 32-bit rows of 0xAARRGGBB pixels, given top row first, stored in the requested row order.
TBytes Rows32(const std::vector<uint32_t>& TopFirst, int W, bool BottomUp) {
    // The height comes from the pixel count, so TopFirst has to hold whole rows of W pixels. Given
    // {A, B, C, D} with W = 2, the bottom-up order is C, D, A, B. Rows of 32-bit pixels already
    // end on a 4-byte boundary and need no padding.
    TBytes B;
    int H = int(TopFirst.size()) / W;
    for (int R = 0; R < H; ++R)
        for (int X = 0; X < W; ++X)
            Put32(B, TopFirst[size_t(BottomUp ? H - 1 - R : R) * W + X]);
    return B;
}

// A BMP-style icon image: header (height doubled), colour rows bottom first, then mask rows.
TBytes MakeIconDib(int32_t W, int32_t H, uint16_t Bpp, const TBytes& ColourRows,
                   const TBytes& MaskRows) {
    // The caller passes both row blocks ready for storage, with any padding in place, and nothing
    // here checks their sizes against W, H and Bpp.
    TBytes D;
    Put32(D, 40);
    Put32(D, uint32_t(W));
    // An icon image counts its colour rows and its mask rows together, so a 2 x 2 image stores a
    // height of 4.
    Put32(D, uint32_t(2 * H));
    Put16(D, 1);
    Put16(D, Bpp);
    Put32(D, 0);
    Put32(D, uint32_t(ColourRows.size() + MaskRows.size()));
    for (int I = 0; I < 4; ++I)
        Put32(D, 0);
    D.insert(D.end(), ColourRows.begin(), ColourRows.end());
    D.insert(D.end(), MaskRows.begin(), MaskRows.end());
    return D;
}

// What the directory says about an image, next to the image's own bytes. The two are not compared,
// so a test can let the directory state a depth that differs from the one in the image header.
struct TIconEntry {
    uint8_t W, H;
    uint16_t Bpp;
    TBytes Image;
};

TBytes MakeIco(const std::vector<TIconEntry>& Entries) {
    TBytes F;
    Put16(F, 0);
    Put16(F, 1);
    Put16(F, uint32_t(Entries.size()));
    // Images start after the 6-byte header and one 16-byte entry for each image: at 22 for one
    // entry, at 54 for three.
    uint32_t Offset = uint32_t(6 + 16 * Entries.size());
    for (const TIconEntry& E : Entries) {
        F.push_back(E.W);
        F.push_back(E.H);
        F.push_back(0);
        F.push_back(0);
        Put16(F, 1);
        Put16(F, E.Bpp);
        Put32(F, uint32_t(E.Image.size()));
        Put32(F, Offset);
        // Images are appended in entry order with no gaps, so the next one starts where this one
        // ends. The loop that appends the images must keep the same order.
        Offset += uint32_t(E.Image.size());
    }
    for (const TIconEntry& E : Entries)
        F.insert(F.end(), E.Image.begin(), E.Image.end());
    return F;
}

// Flattens the bitmap top row first, the order that Fill takes, so the result can be compared
// directly with the vector that was passed to Fill.
std::vector<uint32_t> PixelsOf(const TBitmap& B) {
    std::vector<uint32_t> P;
    for (int32_t Y = 0; Y < B.Height(); ++Y)
        for (int32_t X = 0; X < B.Width(); ++X)
            P.push_back(B.Pixel(X, Y));
    return P;
}

// TopFirst needs at least W * H values, as it is indexed without a check. The size is set before
// the pixels because SetPixel needs a bitmap that already covers the coordinates.
void Fill(TBitmap& B, int32_t W, int32_t H, const std::vector<uint32_t>& TopFirst) {
    B.SetSize(W, H);
    for (int32_t Y = 0; Y < H; ++Y)
        for (int32_t X = 0; X < W; ++X)
            B.SetPixel(X, Y, TopFirst[size_t(Y) * W + X]);
}

// Premultiplied pixels of every kind: opaque, partial, transparent, and one whose red exceeds
// its alpha (the stored sheets hold a few of those and must keep them bit for bit).
const std::vector<uint32_t> Mixed = {0xFF102030, 0x80402010, 0x00000000,
                                     0x40FF0000, 0x01010101, 0xFFFFFFFF};

// Cairo may hand over the PNG in several pieces, so each call appends to what is already there.
// Closure must be the TBytes given to the write call; any status other than success would stop the
// writing.
cairo_status_t AppendToBytes(void* Closure, const unsigned char* Data, unsigned int Length) {
    static_cast<TBytes*>(Closure)->insert(static_cast<TBytes*>(Closure)->end(), Data,
                                          Data + Length);
    return CAIRO_STATUS_SUCCESS;
}

TBytes MakePng(int W, int H, const std::vector<uint32_t>& TopFirst) {
    cairo_surface_t* S = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    // Cairo asks for a flush before the pixel memory is touched directly, and for a mark-dirty
    // call afterwards, so that it does not work from stale contents.
    cairo_surface_flush(S);
    uint8_t* Data = cairo_image_surface_get_data(S);
    int Stride = cairo_image_surface_get_stride(S);
    // The rows are copied one at a time because the distance between rows is cairo's choice and
    // need not be W * 4. ARGB32 holds premultiplied pixels as native 32-bit words, so the
    // 0xAARRGGBB values go in as they are.
    for (int Y = 0; Y < H; ++Y)
        std::memcpy(Data + Y * Stride, TopFirst.data() + Y * W, size_t(W) * 4);
    cairo_surface_mark_dirty(S);
    TBytes Png;
    cairo_surface_write_to_png_stream(S, AppendToBytes, &Png);
    cairo_surface_destroy(S);
    return Png;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// BMP
// ---------------------------------------------------------------------------------------------

TEST(Bmp, WritesTheStoredFormAndReadsItBackBitExact) {
    TBitmap B;
    Fill(B, 3, 2, Mixed);
    TBytes F = B.SaveToBytes();
    // 54 is the 14-byte file header plus the 40-byte information header. This is an assertion that
    // ends the test, because the field reads below index the bytes without a bounds check.
    ASSERT_EQ(F.size(), 54u + 4 * 3 * 2);
    EXPECT_EQ(F[0], 'B');
    EXPECT_EQ(F[1], 'M');
    EXPECT_EQ(At32(F, 2), F.size()) << "file size";
    EXPECT_EQ(At32(F, 6), 0u) << "reserved words";
    EXPECT_EQ(At32(F, 10), 54u) << "pixel offset";
    EXPECT_EQ(At32(F, 14), 40u) << "header size";
    EXPECT_EQ(At32(F, 18), 3u) << "width";
    EXPECT_EQ(At32(F, 22), 2u) << "height, positive: bottom row first";
    EXPECT_EQ(At16(F, 26), 1u) << "planes";
    EXPECT_EQ(At16(F, 28), 32u) << "bits per pixel";
    EXPECT_EQ(At32(F, 30), 0u) << "compression";
    EXPECT_EQ(At32(F, 34), 24u) << "image size";
    EXPECT_EQ(At32(F, 38), 2834u);
    EXPECT_EQ(At32(F, 42), 2834u);
    EXPECT_EQ(At32(F, 46), 0u) << "colours used";
    EXPECT_EQ(At32(F, 50), 0u) << "important colours";
    // Mixed is 3 pixels wide, so index 3 is x = 0 in the second row, which is the bottom one. It
    // is also the pixel whose red, 0xFF, exceeds its alpha, 0x40, so a writer that clamped colours
    // would fail here.
    EXPECT_EQ(At32(F, 54), Mixed[3]) << "first stored pixel is the bottom row's first";

    TBitmap Back;
    Back.LoadFromBytes(F.data(), F.size());
    EXPECT_EQ(Back.Width(), 3);
    EXPECT_EQ(Back.Height(), 2);
    EXPECT_EQ(PixelsOf(Back), Mixed);
}

TEST(Bmp, EmptyBitmapIsHeadersOnlyAndReadsBackEmpty) {
    TBitmap Empty;
    TBytes F = Empty.SaveToBytes();
    ASSERT_EQ(F.size(), 54u);
    EXPECT_EQ(At32(F, 2), 54u);
    TBitmap Back;
    // The target starts with pixels so that the check proves the load emptied it, not that it was
    // empty all along.
    Back.SetSize(2, 2);
    Back.LoadFromBytes(F.data(), F.size());
    EXPECT_TRUE(Back.Empty());
}

TEST(Bmp, ReadsOtherLayouts) {
    // Top row first: {A, B}, {C, D}.
    const std::vector<uint32_t> P = {0xFF102030, 0x80402010, 0x00000000, 0x40302010};
    // Sets the alpha and leaves the colours untouched, so 0x80402010 becomes 0xFF402010. It is the
    // expectation for layouts without an alpha channel, where colours are neither scaled nor
    // divided.
    auto Opaque = [](std::vector<uint32_t> V) {
        for (uint32_t& X : V)
            X |= 0xFF000000;
        return V;
    };
    // The same pixels with red and blue swapped, as an RGBA-ordered mask set stores them.
    std::vector<uint32_t> Swapped;
    // Alpha and green stay in place while the outer colour bytes trade places: 0xFF102030 becomes
    // 0xFF302010. Read through the Rgba masks, it must come out as the original again.
    for (uint32_t X : P)
        Swapped.push_back((X & 0xFF00FF00) | (X >> 16 & 0xFF) | (X & 0xFF) << 16);
    // The masks are listed in file order: red, green, blue, then alpha if present. Bgr has no
    // alpha mask, which is why the case that uses it expects opaque pixels.
    const std::vector<uint32_t> Bgr = {0x00FF0000, 0x0000FF00, 0x000000FF};
    const std::vector<uint32_t> Bgra = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const std::vector<uint32_t> Rgba = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    // Each pixel is stored blue, green, red, so 0x102030 appears as 30 20 10. Two pixels take 6
    // bytes and each row is filled up to 8, the next multiple of 4.
    TBytes Rgb24 = {0x00, 0x00, 0x00, 0x10, 0x20, 0x30, 0, 0,  // bottom row, padded
                    0x30, 0x20, 0x10, 0x10, 0x20, 0x40, 0, 0}; // top row

    // Each case describes the same 2 x 2 picture, so what differs is how it is stored. Cases with
    // a height of -2 pass their rows top first, those with a height of 2 bottom first; if the two
    // disagreed, the expected rows would be swapped.
    struct {
        const char* Name;
        TBytes File;
        std::vector<uint32_t> Expected;
    } Cases[] = {
        {"TopDownRows", MakeBmp(40, 2, -2, 32, 0, {}, Rows32(P, 2, false)), P},
        {"BitFieldsThreeMasksIsOpaque", MakeBmp(40, 2, 2, 32, 3, Bgr, Rows32(P, 2, true)),
         Opaque(P)},
        {"BitFieldsFourMasks", MakeBmp(40, 2, 2, 32, 3, Bgra, Rows32(P, 2, true)), P},
        {"AlphaBitFields", MakeBmp(40, 2, 2, 32, 6, Bgra, Rows32(P, 2, true)), P},
        {"V4Uncompressed", MakeBmp(108, 2, 2, 32, 0, {}, Rows32(P, 2, true)), P},
        {"V5BitFields", MakeBmp(124, 2, 2, 32, 3, Bgra, Rows32(P, 2, true)), P},
        {"V5RgbaMasks", MakeBmp(124, 2, -2, 32, 3, Rgba, Rows32(Swapped, 2, false)), P},
        // A colour mask of 0 gives that channel no bits: it reads as 0 for every pixel.
        {"ZeroRedMaskReadsNoRed", MakeBmp(40, 2, 2, 32, 3, {0, 0xFF00, 0xFF}, Rows32(P, 2, true)),
         Opaque({0x002030, 0x002010, 0x000000, 0x002010})},
        {"Rgb24PaddedRows", MakeBmp(40, 2, 2, 24, 0, {}, Rgb24),
         Opaque({0x102030, 0x402010, 0x000000, 0x302010})},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TBitmap B;
        B.LoadFromBytes(C.File.data(), C.File.size());
        // A wrong size ends the whole test, including the cases after this one, whereas a wrong
        // pixel is reported and the loop goes on.
        ASSERT_EQ(B.Width(), 2);
        ASSERT_EQ(B.Height(), 2);
        EXPECT_EQ(PixelsOf(B), C.Expected);
    }
}

// ---------------------------------------------------------------------------------------------
// ICO
// ---------------------------------------------------------------------------------------------

TEST(Ico, WritesTheStoredFormWithStraightAlphaAndMask) {
    TIcon I;
    std::vector<uint32_t> Px(256, 0);
    Px[0] = 0x80402000;   // top-left, half alpha
    Px[255] = 0xFF336699; // bottom-right, opaque
    Fill(I.Image(), 16, 16, Px);
    TBytes F = I.SaveToBytes();
    // The total is 6 for the directory header, 16 for its entry, 40 for the image header, 16 * 16
    // * 4 = 1024 for the colours and 64 for the mask. The mask needs 2 bytes for 16 pixels, padded
    // to 4, in each of 16 rows.
    ASSERT_EQ(F.size(), 1150u);
    EXPECT_EQ(At16(F, 0), 0u);
    EXPECT_EQ(At16(F, 2), 1u) << "type icon";
    EXPECT_EQ(At16(F, 4), 1u) << "one image";
    EXPECT_EQ(F[6], 16);
    EXPECT_EQ(F[7], 16);
    EXPECT_EQ(F[8], 0) << "colour count";
    EXPECT_EQ(F[9], 0);
    EXPECT_EQ(At16(F, 10), 1u) << "planes";
    EXPECT_EQ(At16(F, 12), 32u) << "bits per pixel";
    EXPECT_EQ(At32(F, 14), 1128u) << "image size";
    EXPECT_EQ(At32(F, 18), 22u) << "image offset";
    EXPECT_EQ(At32(F, 22), 40u);
    EXPECT_EQ(At32(F, 26), 16u);
    EXPECT_EQ(At32(F, 30), 32u) << "colour and mask rows";
    EXPECT_EQ(At16(F, 34), 1u);
    EXPECT_EQ(At16(F, 36), 32u);
    EXPECT_EQ(At32(F, 38), 0u);
    EXPECT_EQ(At32(F, 42), 1088u);

    // The colours start at 6 + 16 + 40 = 62 and the mask follows directly after them.
    const size_t Colour = 62, Mask = Colour + 1024;
    EXPECT_EQ(At32(F, Colour + 15 * 4), 0xFF336699u) << "bottom row stored first";
    // A colour row is 64 bytes and the top row is stored last, hence 15 * 64. Dividing by the
    // alpha 0x80 turns red 0x40 into 64 * 255 / 128 = 127.5, rounded to 0x80, and green 0x20 into
    // 63.75, rounded to 0x40.
    EXPECT_EQ(At32(F, Colour + 15 * 64), 0x80804000u) << "top-left, straight alpha";
    // Mask: a set bit for every transparent pixel, rows of 4 bytes, bottom row first.
    EXPECT_EQ(F[Mask], 0xFF);
    // The leftmost pixel is the highest bit of a byte, so pixel 15 is bit 0 of the second byte. It
    // is clear because the pixel shows, which gives 0xFE; in the same way the top-left pixel
    // clears bit 7 and gives 0x7F.
    EXPECT_EQ(F[Mask + 1], 0xFE) << "bottom-right pixel is opaque";
    EXPECT_EQ(F[Mask + 2], 0x00) << "row padding";
    EXPECT_EQ(F[Mask + 15 * 4], 0x7F) << "top-left pixel is visible";
}

TEST(Ico, RoundTripKeepsPremultipliedPixels) {
    // Every alpha with colours at, below and near the limit of that alpha.
    TIcon I;
    std::vector<uint32_t> Px;
    // For alpha 0x80 this gives 0x8080407F: red at the limit, green at half of it, blue one below.
    // No colour exceeds its alpha, which matters because the file stores colours divided by alpha,
    // and a larger one would not fit in a byte. Alpha 0 has blue forced to 0, as A - 1 would wrap
    // around.
    for (uint32_t A = 0; A < 256; ++A)
        Px.push_back(A << 24 | A << 16 | (A / 2) << 8 | (A ? A - 1 : 0));
    Fill(I.Image(), 16, 16, Px);
    TBytes F = I.SaveToBytes();
    TIcon Back;
    Back.LoadFromBytes(F.data(), F.size());
    EXPECT_EQ(PixelsOf(Back.Image()), Px);
}

TEST(Ico, EmptyIconIsAnEmptyDirectory) {
    TIcon Empty;
    TBytes F = Empty.SaveToBytes();
    // The bytes are a reserved word, type 1 and a count of 0, with no entry behind them. Reading
    // this back is a valid way to clear an icon and does not raise an error.
    EXPECT_EQ(F, (TBytes{0, 0, 1, 0, 0, 0}));
    TIcon Back;
    Fill(Back.Image(), 1, 1, {0xFFFFFFFF});
    Back.LoadFromBytes(F.data(), F.size());
    EXPECT_TRUE(Back.Empty());
}

TEST(Ico, ReadsBmpEntriesThroughAlphaAndMask) {
    // 2 x 2, bottom row first; the mask hides the top-left pixel (row 1 in storage, bit 7).
    TBytes Mask = {0, 0, 0, 0, 0x80, 0, 0, 0};
    // Bytes run blue, green, red, alpha. The top-left pixel has full alpha but is hidden by the
    // mask, and the bottom-right one has alpha 0 but is not masked; both are expected to read as
    // 0, so either source can hide a pixel.
    TBytes Straight32 = {0x10, 0x20, 0x30, 0x80, 0xFF, 0xFF, 0xFF, 0x00,  // bottom row
                         0x40, 0x50, 0x60, 0xFF, 0x80, 0x80, 0x80, 0x40}; // top row
    // Clearing the alpha bytes leaves a 32-bit image with no usable alpha. Taken literally it
    // would be invisible, so the mask alone must decide: pixels that it does not hide are expected
    // to be opaque.
    TBytes NoAlpha32 = Straight32;
    for (size_t I = 3; I < NoAlpha32.size(); I += 4)
        NoAlpha32[I] = 0;
    TBytes Rgb24 = {0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0, 0, // bottom row, padded
                    0x40, 0x50, 0x60, 0x80, 0x80, 0x80, 0, 0};
    struct {
        const char* Name;
        TBytes Image;
        std::vector<uint32_t> Expected; // top row first
    } Cases[] = {
        // (c * a + 127) / 255: 0x80 * 0x40 -> 0x20; 0x30 * 0x80 -> 0x18, 0x10 * 0x80 -> 0x08.
        {"StraightAlphaIsPremultiplied",
         MakeIconDib(2, 2, 32, Straight32, Mask),
         {0x00000000, 0x40202020, 0x80181008, 0x00000000}},
        {"AllAlphaZeroTakesTheMask",
         MakeIconDib(2, 2, 32, NoAlpha32, Mask),
         {0x00000000, 0xFF808080, 0xFF302010, 0xFFFFFFFF}},
        {"Rgb24TakesTheMask",
         MakeIconDib(2, 2, 24, Rgb24, Mask),
         {0x00000000, 0xFF808080, 0xFF302010, 0xFFFFFFFF}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The directory says 32 bits in all three cases, even for the 24-bit image. The expected
        // pixels therefore hold only if the depth is taken from the image's own header.
        TBytes F = MakeIco({{2, 2, 32, C.Image}});
        TIcon I;
        I.LoadFromBytes(F.data(), F.size());
        EXPECT_EQ(PixelsOf(I.Image()), C.Expected);
    }
}

TEST(Ico, ReadsThePngEntryThatIsTheLargest32BitOne) {
    // Opaque and clear pixels survive cairo's unpremultiplied PNG form exactly.
    const std::vector<uint32_t> P = {0xFF102030, 0x00000000, 0xFFFFFFFF, 0xFF000000, 0xFF808080,
                                     0xFF0000FF, 0x00000000, 0xFF00FF00, 0xFFFF0000};
    TBytes Small = MakeIconDib(1, 1, 32, {1, 2, 3, 4}, {0, 0, 0, 0});
    // The PNG sits between two smaller images, so a reader that simply took the first or the last
    // entry would fail the width check.
    TBytes F = MakeIco({{1, 1, 32, Small}, {3, 3, 32, MakePng(3, 3, P)}, {1, 1, 24, Small}});
    TIcon I;
    I.LoadFromBytes(F.data(), F.size());
    ASSERT_EQ(I.Width(), 3);
    EXPECT_EQ(PixelsOf(I.Image()), P);
}

// ---------------------------------------------------------------------------------------------
// Property data and files
// ---------------------------------------------------------------------------------------------

TEST(CodecData, SheetDataIsCountThenBmp) {
    TBitmap B;
    Fill(B, 3, 2, Mixed);
    TBytes D = WriteSheetData(B);
    ASSERT_EQ(D.size(), 4u + 54 + 24);
    // The count covers the BMP but not its own 4 bytes: 54 + 24 = 78 in data of 82 bytes.
    EXPECT_EQ(At32(D, 0), 78u);
    EXPECT_EQ(TBytes(D.begin() + 4, D.end()), B.SaveToBytes());
    TBitmap Back;
    ReadSheetData(D.data(), D.size(), Back);
    EXPECT_EQ(PixelsOf(Back), Mixed);
}

TEST(CodecData, PictureDataIsClassNameThenFile) {
    TIcon Icon;
    Fill(Icon.Image(), 16, 16, std::vector<uint32_t>(256, 0xFF204060));
    TBitmap Bitmap;
    Fill(Bitmap, 3, 2, Mixed);
    // Size is the length byte, the class name and the graphic's file: 1 + 5 + 1150 for the icon. A
    // picture without a graphic is a single zero byte, that is, an empty name with nothing after
    // it.
    struct {
        const char* Name;
        const TGraphic* Graphic;
        size_t Size;
    } Cases[] = {
        {"TIcon", &Icon, 1 + 5 + 1150},
        {"TBitmap", &Bitmap, 1 + 7 + 54 + 24},
        {"", nullptr, 1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TPicture P;
        P.SetGraphic(C.Graphic);
        TBytes D = WritePictureData(P);
        ASSERT_EQ(D.size(), C.Size);
        EXPECT_EQ(std::string(D.begin() + 1, D.begin() + 1 + D[0]), C.Name);

        TPicture Back;
        // The picture starts with a bitmap, so the icon case has to replace one kind of graphic
        // with another and the empty case has to remove the one that is there.
        Back.SetGraphic(&Bitmap);
        ReadPictureData(D.data(), D.size(), Back);
        if (!C.Graphic) {
            EXPECT_EQ(Back.Graphic(), nullptr);
            continue;
        }
        ASSERT_NE(Back.Graphic(), nullptr);
        EXPECT_STREQ(Back.Graphic()->ClassName(), C.Name);
        EXPECT_EQ(Back.Graphic()->SaveToBytes(), C.Graphic->SaveToBytes());
    }
}

TEST(CodecData, FilesRoundTripAndMissingFilesRaise) {
    std::string Path = testing::TempDir() + "codec_roundtrip.bmp";
    TBitmap B;
    Fill(B, 3, 2, Mixed);
    SaveGraphicToFile(B, Path);
    TBitmap Back;
    LoadGraphicFromFile(Back, Path);
    EXPECT_EQ(PixelsOf(Back), Mixed);
    // Deleting the file first makes the same path, which was readable a moment ago, serve as the
    // missing one below.
    std::remove(Path.c_str());
    EXPECT_THROW(ReadFileBytes(Path), EInvalidGraphic);
    EXPECT_THROW(WriteFileBytes(testing::TempDir() + "no/such/dir/x.bmp", {}), EInvalidGraphic);
}

// ---------------------------------------------------------------------------------------------
// Malformed input
// ---------------------------------------------------------------------------------------------

namespace {

enum TTarget { tgBmp, tgIco, tgSheet, tgPicture };

// Loads into a target that already holds an image, so a failed read can be seen to leave it.
void LoadInto(TTarget Target, const TBytes& Data) {
    // All three targets are filled whichever one is chosen, so one check after a failure covers
    // the chosen target and also shows that the others were left alone.
    TBitmap B;
    Fill(B, 1, 1, {0xFFABCDEF});
    TIcon I;
    Fill(I.Image(), 1, 1, {0xFFABCDEF});
    TPicture P;
    P.SetGraphic(&B);
    auto Unchanged = [&](const TBitmap& X) {
        EXPECT_EQ(PixelsOf(X), std::vector<uint32_t>{0xFFABCDEF}) << "target changed";
    };
    try {
        switch (Target) {
        case tgBmp:
            B.LoadFromBytes(Data.data(), Data.size());
            break;
        case tgIco:
            I.LoadFromBytes(Data.data(), Data.size());
            break;
        case tgSheet:
            ReadSheetData(Data.data(), Data.size(), B);
            break;
        case tgPicture:
            ReadPictureData(Data.data(), Data.size(), P);
            break;
        }
    } catch (const EInvalidGraphic&) {
        Unchanged(B);
        Unchanged(I.Image());
        // The cast relies on the picture still holding the bitmap set above, which is part of what
        // a failed read has to preserve.
        Unchanged(*static_cast<TBitmap*>(P.Graphic()));
        // The exception goes on to the caller, which tests its type and message. Other exception
        // types are not caught here, so they reach the test as failures.
        throw;
    }
}

// Works on its own copy, so the sample can be used again for the next case. Bytes are overwritten
// low first and the length stays the same. Width limits the change to one field: writing 4 bytes
// at offset 28 of a BMP would overwrite the compression as well as the bit depth.
TBytes Patched(TBytes B, size_t Off, uint32_t V, int Width = 4) {
    for (int I = 0; I < Width; ++I)
        B[Off + I] = uint8_t(V >> 8 * I);
    return B;
}
// Length must not exceed B.size(), or the iterator range would run past the end.
TBytes Cut(const TBytes& B, size_t Length) {
    return TBytes(B.begin(), B.begin() + Length);
}
TBytes Cat(TBytes A, const TBytes& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

} // namespace

TEST(CodecMalformed, RaisesInvalidGraphicNamingTheProblem) {
    TBitmap Sample;
    Fill(Sample, 3, 2, Mixed);
    const TBytes Bmp = Sample.SaveToBytes();
    TIcon SampleIcon;
    Fill(SampleIcon.Image(), 16, 16, std::vector<uint32_t>(256, 0x80402010));
    const TBytes Ico = SampleIcon.SaveToBytes();
    const TBytes Png = MakePng(2, 2, {0xFF000000, 0, 0, 0xFFFFFFFF});
    const TBytes Sheet = WriteSheetData(Sample);
    // Picture data begins with the length of the class name and then its letters, so this prefix
    // makes the bytes appended to it go to the icon reader.
    const TBytes IconName = {5, 'T', 'I', 'c', 'o', 'n'};

    // Most cases damage one field of a valid sample so that a particular check is reached. Where
    // an earlier check would fire first, a second field is adjusted: the icon cut to 50 bytes has
    // 28 left after offset 22, so its size is patched to 28 and the image header check gets its
    // turn. With three masks announced, the BMP cut to 60 bytes lacks the 66 it needs, while the
    // uncut one has a pixel offset of 54 that points into the masks.
    struct {
        const char* Name;
        TTarget Target;
        TBytes Data;
        // Matching a fragment leaves the rest of the wording free. In the case with the
        // unprintable name, the question marks are escaped because two of them followed by a quote
        // can be read as a trigraph.
        const char* Says; // a piece of the message
    } Cases[] = {
        {"BmpNothing", tgBmp, {}, "truncated"},
        {"BmpCutInFileHeader", tgBmp, Cut(Bmp, 13), "truncated"},
        {"BmpCutInInfoHeader", tgBmp, Cut(Bmp, 53), "truncated"},
        {"BmpCutInPixels", tgBmp, Cut(Bmp, Bmp.size() - 1), "truncated"},
        {"BmpSignature", tgBmp, Patched(Bmp, 0, 'X', 1), "signature"},
        {"BmpHeaderSize", tgBmp, Patched(Bmp, 14, 12), "header size"},
        {"BmpPlanes", tgBmp, Patched(Bmp, 26, 2, 2), "planes"},
        {"BmpEightBits", tgBmp, Patched(Bmp, 28, 8, 2), "bit depth"},
        {"BmpRle", tgBmp, Patched(Bmp, 30, 1), "compression"},
        {"BmpBitFieldsAt24", tgBmp, Patched(Patched(Bmp, 28, 24, 2), 30, 3), "compression"},
        {"BmpMasksMissing", tgBmp, Cut(Patched(Bmp, 30, 3), 60), "masks are truncated"},
        {"BmpMasksOverPixels", tgBmp, Patched(Bmp, 30, 3), "offset"},
        {"BmpMaskGap", tgBmp, MakeBmp(124, 1, 1, 32, 3, {0x00F0F000, 0xFF00, 0xFF}, {0, 0, 0, 0}),
         "not contiguous"},
        {"BmpWide", tgBmp, Patched(Bmp, 18, 40000), "out of range"},
        {"BmpNegativeWidth", tgBmp, Patched(Bmp, 18, uint32_t(-3)), "out of range"},
        {"BmpTallestTopDown", tgBmp, Patched(Bmp, 22, 0x80000000u), "out of range"},
        {"BmpHugeNeedsData", tgBmp, Patched(Patched(Bmp, 18, 32767), 22, 32767), "truncated"},
        {"BmpOffsetPastEnd", tgBmp, Patched(Bmp, 10, 1000), "offset"},
        {"BmpOffsetHuge", tgBmp, Patched(Bmp, 10, 0xFFFFFFF0u), "offset"},
        {"BmpOffsetInHeaders", tgBmp, Patched(Bmp, 10, 20), "offset"},

        {"IcoNothing", tgIco, {}, "truncated"},
        {"IcoCutInDirectory", tgIco, Cut(Ico, 5), "truncated"},
        {"IcoCutInEntry", tgIco, Cut(Ico, 21), "truncated"},
        {"IcoCutInImageHeader", tgIco, Patched(Cut(Ico, 50), 14, 28), "header is truncated"},
        {"IcoCutInPixels", tgIco, Cut(Ico, 1000), "outside the file"},
        {"IcoCutInMask", tgIco, Patched(Cut(Ico, 1140), 14, 1118), "mask is truncated"},
        {"IcoCursorType", tgIco, Patched(Ico, 2, 2, 2), "Not an icon"},
        {"IcoManyEntries", tgIco, Patched(Ico, 4, 60000, 2), "truncated"},
        {"IcoOffsetPastEnd", tgIco, Patched(Ico, 18, 0xFFFFFFFFu), "outside the file"},
        {"IcoSizePastEnd", tgIco, Patched(Ico, 14, 0xFFFFFFFFu), "outside the file"},
        {"IcoImageHeaderSize", tgIco, Patched(Ico, 22, 5000), "header size"},
        {"IcoZeroWidth", tgIco, Patched(Ico, 26, 0), "out of range"},
        {"IcoHugeWidth", tgIco, Patched(Ico, 26, 0x7FFFFFFF), "out of range"},
        {"IcoOneRow", tgIco, Patched(Ico, 30, 1), "out of range"},
        {"IcoPlanes", tgIco, Patched(Ico, 34, 0, 2), "planes"},
        {"IcoEightBits", tgIco, Patched(Ico, 36, 8, 2), "bit depth"},
        {"IcoCompressed", tgIco, Patched(Ico, 38, 3), "compression"},
        {"IcoColourTableTooLong", tgIco, Patched(Ico, 54, 0x40000000), "truncated"},
        {"IcoPngCut", tgIco, MakeIco({{2, 2, 32, Cut(Png, Png.size() - 10)}}), "PNG"},
        {"IcoPngNoHeader", tgIco, MakeIco({{2, 2, 32, Cut(Png, 20)}}), "PNG"},
        {"IcoPngHuge", tgIco, MakeIco({{2, 2, 32, Patched(Png, 16, 0x00100000)}}), "PNG"},
        {"IcoPngGarbage", tgIco, MakeIco({{2, 2, 32, Patched(Png, 33, 0x12345678)}}), "PNG"},

        {"SheetNothing", tgSheet, {1, 0}, "truncated"},
        {"SheetCountShort", tgSheet, Patched(Sheet, 0, 77), "announces"},
        {"SheetCountLong", tgSheet, Patched(Sheet, 0, 79), "announces"},
        {"SheetCountHuge", tgSheet, Patched(Sheet, 0, 0xFFFFFFFFu), "announces"},
        {"SheetBadBmp", tgSheet, Patched(Sheet, 4, 'X', 1), "signature"},

        {"PictureNothing", tgPicture, {}, "empty"},
        {"PictureNameCut", tgPicture, {7, 'T', 'B', 'i'}, "truncated"},
        {"PictureUnknownClass", tgPicture, Cat({5, 'T', 'J', 'p', 'e', 'g'}, Bmp), "Unknown"},
        {"PictureUnprintableClass", tgPicture, {3, 0, 1, 2}, "'?\?\?'"},
        {"PictureNoNameButData", tgPicture, Cat({0}, Bmp), "without a class name"},
        {"PictureBadIcon", tgPicture, Cat(IconName, Cut(Ico, 30)), "outside"},
        {"PictureBitmapAsIcon", tgPicture, Cat(IconName, Bmp), "Not an icon"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        try {
            LoadInto(C.Target, C.Data);
            // Reached when the load did not throw. It records a failure without ending the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const EInvalidGraphic& E) {
            EXPECT_NE(E.Message().find(C.Says), std::string::npos) << E.Message();
        }
    }
}

TEST(CodecMalformed, EveryTruncationIsRejected) {
    TBitmap B;
    Fill(B, 3, 2, Mixed);
    TIcon I;
    // A 4 x 4 icon takes 22 + 40 + 64 + 16 = 142 bytes, which keeps the number of loads low, as
    // there is one for each shorter length.
    Fill(I.Image(), 4, 4, std::vector<uint32_t>(16, 0x80402010));
    const TBytes PngIcon = MakeIco({{2, 2, 32, MakePng(2, 2, {0xFF000000, 0, 0, 0xFFFFFFFF})}});
    struct {
        const char* Name;
        TTarget Target;
        TBytes Data;
    } Cases[] = {
        {"Bmp", tgBmp, B.SaveToBytes()},
        {"Ico", tgIco, I.SaveToBytes()},
        {"PngIco", tgIco, PngIcon},
        {"Sheet", tgSheet, WriteSheetData(B)},
        {"Picture", tgPicture, Cat({5, 'T', 'I', 'c', 'o', 'n'}, I.SaveToBytes())},
    };
    // Lengths run from 0 to one byte short of the full data, which is left out because it is
    // valid. No shorter prefix may pass as a complete smaller file, and LoadInto also checks each
    // time that the old image is still there.
    for (const auto& C : Cases)
        for (size_t Length = 0; Length < C.Data.size(); ++Length) {
            SCOPED_TRACE(testing::Message() << C.Name << " cut to " << Length);
            // Heap copies of exactly Length bytes, so a read past the end is caught.
            EXPECT_THROW(LoadInto(C.Target, Cut(C.Data, Length)), EInvalidGraphic);
        }
}
