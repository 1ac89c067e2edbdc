// The pixel services: the blend's exact arithmetic and stretch rule against a literal
// reference, the cases that draw nothing, clipping and origins; BitBlt, FillRect, the cairo
// context over a device context, PNG writing; and the canvas over all of them.
#include "DeviceCairo.h"
#include <nimbtabs/platform/Graphics.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace nimb;

namespace {

// The source is premultiplied and carries its own alpha. A constant alpha of 255 leaves it
// unscaled, so tests using this see the plain source-over result.
constexpr BLENDFUNCTION Over{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

BLENDFUNCTION OverWithAlpha(uint8_t Sca) {
    return {AC_SRC_OVER, 0, Sca, AC_SRC_ALPHA};
}

// Writes the buffer directly, so neither the origin nor the clip of the image's context limits it.
// Widening to size_t before multiplying keeps the pixel count out of int arithmetic.
void Fill(TOffscreen& Image, uint32_t Pixel) {
    std::fill_n(Image.Bits(), size_t(Image.Width()) * Image.Height(), Pixel);
}

// Returns a copy of the rows end to end, so two images, or an image and a literal list, compare
// with one vector equality.
std::vector<uint32_t> Pixels(TOffscreen& Image) {
    return {Image.Bits(), Image.Bits() + size_t(Image.Width()) * Image.Height()};
}

// The blend as the header states it, one pixel and one channel at a time, with plain
// division: the reference the fast paths must match bit for bit.
uint32_t ReferencePixel(uint32_t S, uint32_t D, uint32_t Sca) {
    // Channel 3 is alpha. All four channels are scaled before any is combined, because the
    // destination factor 255 - Channel[3] needs the scaled alpha. Source 0xFF804020 at Sca 128
    // gives alpha 128 and red 64; over white, red becomes 64 + 255 * 127 / 255 = 191, or 0xBF.
    uint32_t Channel[4], Result = 0;
    for (int C = 0; C < 4; ++C)
        Channel[C] = (S >> (8 * C)) & 0xFF;
    for (int C = 0; C < 4; ++C)
        Channel[C] = Channel[C] * Sca / 255;
    for (int C = 0; C < 4; ++C) {
        uint32_t V = Channel[C] + ((D >> (8 * C)) & 0xFF) * (255 - Channel[3]) / 255;
        // The limit matters only where a colour channel exceeds its own alpha. When it does not,
        // channel + D * (255 - alpha) / 255 is at most alpha + (255 - alpha) = 255.
        Result |= std::min(V, 255u) << (8 * C);
    }
    return Result;
}

// Clip is in buffer coordinates and must lie within Dest, since it is the only bound on the write
// below. The source rectangle is taken as valid; refusals are tested separately.
void ReferenceBlend(TOffscreen& Dest, TPoint DOrigin, TRect Clip, int XD, int YD, int WD, int HD,
                    const TOffscreen& Src, TPoint SOrigin, int XS, int YS, int WS, int HS,
                    uint32_t Sca) {
    for (int J = 0; J < HD; ++J)
        for (int I = 0; I < WD; ++I) {
            int X = XD + DOrigin.X + I, Y = YD + DOrigin.Y + J;
            if (!Clip.Contains({X, Y}))
                continue;
            // Samples at the centre of the destination pixel: (I + 1/2) * WS / WD, in integers.
            // For 3 to 7, I = 1 gives 3 * 3 / 14 = 0 and I = 2 gives 5 * 3 / 14 = 1. As 2 * I + 1
            // is less than 2 * WD, the index stays below WS.
            int SX = XS + SOrigin.X + int(int64_t(2 * I + 1) * WS / (2 * WD));
            int SY = YS + SOrigin.Y + int(int64_t(2 * J + 1) * HS / (2 * HD));
            // P refers to the destination pixel itself, so its old value is read as the backdrop
            // before the result replaces it.
            uint32_t& P = Dest.Bits()[size_t(Y) * Dest.Width() + X];
            P = ReferencePixel(Src.Pixel(SX, SY), P, Sca);
        }
}

// Blends Source over Dest on a 1 x 1 image and on a 9 x 1 one, so the single-pixel path and
// the four-at-a-time path both meet the case.
std::vector<uint32_t> BlendBothWays(uint32_t Source, uint32_t Dest, uint8_t Sca) {
    std::vector<uint32_t> Results;
    // Nine pixels make two groups of four and one left over, so the tail after the groups is
    // checked as well. Together the two widths give ten results.
    for (int W : {1, 9}) {
        TOffscreen S(W, 1), D(W, 1);
        Fill(S, Source);
        Fill(D, Dest);
        // An EXPECT rather than an ASSERT, because gtest's fatal assertions return without a value
        // and so cannot be used in a function that returns a vector.
        EXPECT_TRUE(GdiAlphaBlend(D.DC(), 0, 0, W, 1, S.DC(), 0, 0, W, 1, OverWithAlpha(Sca)));
        for (int X = 0; X < W; ++X)
            Results.push_back(D.Pixel(X, 0));
    }
    return Results;
}

// ---------------------------------------------------------------------------------------------
// GdiAlphaBlend
// ---------------------------------------------------------------------------------------------

struct BlendRow {
    const char* Name;
    // Both are premultiplied 0xAARRGGBB values, except where a row deliberately puts a channel
    // above its alpha.
    uint32_t Source, Dest;
    uint8_t Sca;
    uint32_t Expected;
};

// Failures and test listings name the row rather than dump its bytes.
void PrintTo(const BlendRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

// The fixture adds nothing of its own; it only ties the row type to TEST_P, which fetches each row
// through GetParam().
class GdiBlendValues : public testing::TestWithParam<BlendRow> {};

// The colours are uniform across both widths, so every returned pixel must equal the one expected
// value. A mismatch on only some of them points to one of the two paths.
TEST_P(GdiBlendValues, HandComputed) {
    const BlendRow& R = GetParam();
    for (uint32_t P : BlendBothWays(R.Source, R.Dest, R.Sca))
        EXPECT_EQ(P, R.Expected) << std::hex << P;
}

// The last argument turns each row's Name into the test name, so names must be unique within the
// suite and hold only letters, digits or underscores. In the final row red is 64 + 32 * 222 / 255
// = 64 + 27 = 91, or 0x5B, which stays under the limit.
INSTANTIATE_TEST_SUITE_P(
    Gdi, GdiBlendValues,
    testing::Values(
        BlendRow{"OpaqueSourceReplaces", 0xFF102030, 0xFFFFFFFF, 255, 0xFF102030},
        BlendRow{"ClearSourceKeeps", 0x00000000, 0x80402010, 255, 0x80402010},
        // 200 * 127 / 255 = 99.6: truncated to 99 where rounding would give 100.
        BlendRow{"HalfBlackTruncates", 0x80000000, 0xC8C8C8C8, 255, 0xE3636363},
        // 128 * 191 / 255 = 95.9: 95, plus each source channel.
        BlendRow{"QuarterColourTruncates", 0x40102030, 0xFF808080, 255, 0xFF6F7F8F},
        // Source scaled to 128, 64, 32, 16 (each * 128 / 255, truncated), then over white.
        BlendRow{"ConstantAlphaScalesFirst", 0xFF804020, 0xFFFFFFFF, 128, 0xFFBF9F8F},
        // 255 * 100 / 255 = 100; 200 * 155 / 255 = 121.6 truncated to 121.
        BlendRow{"ConstantAlphaTruncates", 0xFFFFFFFF, 0xC8C8C8C8, 100, 0xDDDDDDDD},
        BlendRow{"ConstantAlphaZeroKeeps", 0xFF123456, 0x80402010, 0, 0x80402010},
        // Red 64 above alpha 33: 64 + 240 * 222 / 255 = 272, held at 255 (not wrapped to 16).
        BlendRow{"ChannelOverAlphaSaturates", 0x21400000, 0xFFF00000, 255, 0xFFFF0000},
        BlendRow{"ChannelOverAlphaBelowLimit", 0x21400000, 0xFF200000, 255, 0xFF5B0000}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(GdiBlend, EveryProductOfTwoBytesTruncates) {
    // Column x holds destination value x in every channel, row y a source of alpha y and no
    // colour: every channel must come out as x * (255 - y) / 255, alpha plus y.
    TOffscreen Dest(256, 256), Src(256, 256);
    for (int Y = 0; Y < 256; ++Y)
        for (int X = 0; X < 256; ++X) {
            // Multiplying a byte by 0x01010101 repeats it in all four channels; 255 gives
            // 0xFFFFFFFF, so nothing overflows.
            Dest.Bits()[Y * 256 + X] = uint32_t(X) * 0x01010101u;
            Src.Bits()[Y * 256 + X] = uint32_t(Y) << 24;
        }
    ASSERT_TRUE(GdiAlphaBlend(Dest.DC(), 0, 0, 256, 256, Src.DC(), 0, 0, 256, 256, Over));
    // Mismatches are counted and checked once, so a broken formula gives one failure instead of up
    // to 65536 messages.
    int Wrong = 0;
    for (int Y = 0; Y < 256; ++Y)
        for (int X = 0; X < 256; ++X) {
            uint32_t C = uint32_t(X) * (255 - Y) / 255;
            // C is at most 255 - Y, so C + Y fits in the alpha byte and the limit at 255 never
            // takes part in this test.
            uint32_t Expected = (C + Y) << 24 | C << 16 | C << 8 | C;
            Wrong += Dest.Pixel(X, Y) != Expected;
        }
    EXPECT_EQ(Wrong, 0);
}

TEST(GdiBlend, EveryConstantAlphaScalesEveryValue) {
    // A source value v in all four channels over a clear destination comes out as
    // v * alpha / 255 in each, for every constant alpha.
    TOffscreen Src(256, 1);
    for (int V = 0; V < 256; ++V)
        Src.Bits()[V] = uint32_t(V) * 0x01010101u;
    int Wrong = 0;
    for (int Sca = 0; Sca < 256; ++Sca) {
        // A new image for each alpha, because the blend works in place and the expected value
        // counts on a backdrop of zero. With that backdrop only the scaling of the source is left
        // to see.
        TOffscreen Dest(256, 1);
        ASSERT_TRUE(GdiAlphaBlend(Dest.DC(), 0, 0, 256, 1, Src.DC(), 0, 0, 256, 1,
                                  OverWithAlpha(uint8_t(Sca))));
        for (int V = 0; V < 256; ++V)
            Wrong += Dest.Pixel(V, 0) != uint32_t(V * Sca / 255) * 0x01010101u;
    }
    EXPECT_EQ(Wrong, 0);
}

struct StretchRow {
    const char* Name;
    int From, To;
    // Holds To entries, each from 0 to From - 1.
    std::vector<int> Picked; // the source index each destination index takes
};

void PrintTo(const StretchRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class GdiBlendStretch : public testing::TestWithParam<StretchRow> {};

TEST_P(GdiBlendStretch, PicksTheNearestSource) {
    const StretchRow& R = GetParam();
    // Opaque pixels that name their own index, laid out once along x and once along y.
    TOffscreen Row(R.From, 1), Column(1, R.From);
    // Full alpha makes the destination factor zero, so the index arrives unchanged in the low bits
    // and can be read back from there.
    for (int I = 0; I < R.From; ++I)
        Row.Bits()[I] = Column.Bits()[I] = 0xFF000000u | uint32_t(I);
    TOffscreen Wide(R.To, 1), Tall(1, R.To);
    // Only one axis is stretched per call while the other stays at 1, so a mistake in the x or the
    // y mapping shows up in its own list.
    ASSERT_TRUE(GdiAlphaBlend(Wide.DC(), 0, 0, R.To, 1, Row.DC(), 0, 0, R.From, 1, Over));
    ASSERT_TRUE(GdiAlphaBlend(Tall.DC(), 0, 0, 1, R.To, Column.DC(), 0, 0, 1, R.From, Over));
    std::vector<int> AlongX, AlongY;
    for (int I = 0; I < R.To; ++I) {
        AlongX.push_back(int(Wide.Pixel(I, 0) & 0xFFFF));
        AlongY.push_back(int(Tall.Pixel(0, I) & 0xFFFF));
    }
    EXPECT_EQ(AlongX, R.Picked);
    EXPECT_EQ(AlongY, R.Picked);
}

// The lists follow (2 * i + 1) * From / (2 * To), truncated. SevenToThree gives 7 / 6 = 1, 21 / 6
// = 3 and 35 / 6 = 5. In ElevenToTwelve, 121 / 24 and 143 / 24 both truncate to 5, which is why
// that index appears twice.
INSTANTIATE_TEST_SUITE_P(
    Gdi, GdiBlendStretch,
    testing::Values(StretchRow{"ThreeToSeven", 3, 7, {0, 0, 1, 1, 1, 2, 2}},
                    StretchRow{"SevenToThree", 7, 3, {1, 3, 5}},
                    StretchRow{"TwoToFive", 2, 5, {0, 0, 1, 1, 1}},
                    StretchRow{"OneToFour", 1, 4, {0, 0, 0, 0}}, StretchRow{"FourToOne", 4, 1, {2}},
                    // The demo's tab middle: source columns 7 to 17 over 106 columns.
                    StretchRow{"ElevenToTwelve", 11, 12, {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 10}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct RefusedRow {
    const char* Name;
    int XD, YD, WD, HD, XS, YS, WS, HS;
    BLENDFUNCTION Blend;
    // Applied to the source context before the call, so the source bounds are tested on shifted
    // coordinates rather than on XS and YS alone.
    TPoint SrcOrigin;
};

void PrintTo(const RefusedRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class GdiBlendRefused : public testing::TestWithParam<RefusedRow> {};

TEST_P(GdiBlendRefused, DrawsNothing) {
    const RefusedRow& R = GetParam();
    // The rows below depend on the 8 x 6 source: its size decides which rectangles fall outside.
    // Red over green makes a single stray pixel visible.
    TOffscreen Src(8, 6), Dest(10, 10);
    Fill(Src, 0xFFFF0000);
    Fill(Dest, 0xFF00FF00);
    Src.DC()->SetOrigin(R.SrcOrigin);
    EXPECT_FALSE(GdiAlphaBlend(Dest.DC(), R.XD, R.YD, R.WD, R.HD, Src.DC(), R.XS, R.YS, R.WS, R.HS,
                               R.Blend));
    // The return value alone is not enough: a call that drew part of the rectangle before refusing
    // would still return false.
    EXPECT_EQ(Pixels(Dest), std::vector<uint32_t>(100, 0xFF00FF00));
}

// Each row breaks one rule. The source rectangle must fit whole, and is not trimmed:
// SourcePastRight ends at 5 + 4 = 9, beyond 8. In HugeOffsetsDoNotWrap, INT_MAX + INT_MAX would
// come to -2 in wrapping 32-bit arithmetic and slip under a simple right-edge check.
INSTANTIATE_TEST_SUITE_P(
    Gdi, GdiBlendRefused,
    testing::Values(
        RefusedRow{"DestWidthZero", 0, 0, 0, 4, 0, 0, 4, 4, Over, {}},
        RefusedRow{"DestHeightNegative", 0, 0, 4, -1, 0, 0, 4, 4, Over, {}},
        RefusedRow{"SourceWidthZero", 0, 0, 4, 4, 0, 0, 0, 4, Over, {}},
        RefusedRow{"SourceHeightNegative", 0, 0, 4, 4, 0, 0, 4, -3, Over, {}},
        RefusedRow{"SourceLeftOutside", 0, 0, 4, 4, -1, 0, 4, 4, Over, {}},
        RefusedRow{"SourceTopOutside", 0, 0, 4, 4, 0, -1, 4, 4, Over, {}},
        RefusedRow{"SourcePastRight", 0, 0, 4, 4, 5, 0, 4, 4, Over, {}},
        RefusedRow{"SourcePastBottom", 0, 0, 4, 4, 0, 3, 4, 4, Over, {}},
        RefusedRow{"SourceWiderThanSheet", 0, 0, 4, 4, 0, 0, 9, 4, Over, {}},
        RefusedRow{"HugeOffsetsDoNotWrap", 0, 0, 4, 4, INT_MAX, 0, INT_MAX, 4, Over, {}},
        RefusedRow{"OriginMovesSourceOut", 0, 0, 4, 4, 0, 0, 8, 6, Over, {1, 0}},
        RefusedRow{"OtherBlendOp", 0, 0, 4, 4, 0, 0, 4, 4, {1, 0, 255, AC_SRC_ALPHA}, {}},
        RefusedRow{"NoSourceAlpha", 0, 0, 4, 4, 0, 0, 4, 4, {AC_SRC_OVER, 0, 255, 0}, {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(GdiBlend, KeepsToClipAndOrigins) {
    TOffscreen Src(4, 4), Dest(10, 10);
    for (int I = 0; I < 16; ++I)
        Src.Bits()[I] = 0xFF000000u | uint32_t(I);
    Fill(Dest, 0xFFFFFFFF);
    // The origin shifts logical coordinates, while the clip on the next line is given in buffer
    // coordinates and does not move with it.
    Dest.DC()->SetOrigin({3, 2});
    Dest.DC()->SetClip({4, 0, 10, 4});
    Src.DC()->SetOrigin({1, 1});
    // Source logical (0, 0) is buffer (1, 1): the 3 x 3 block at (1, 1) lands at buffer (3, 2)
    // of the destination, cut to columns 4 and up and rows up to 3.
    ASSERT_TRUE(GdiAlphaBlend(Dest.DC(), 0, 0, 3, 3, Src.DC(), 0, 0, 3, 3, Over));
    for (int Y = 0; Y < 10; ++Y)
        for (int X = 0; X < 10; ++X) {
            // The block covers buffer columns 3 to 5 and rows 2 to 4; the clip leaves columns 4
            // and 5 of rows 2 and 3.
            bool Drawn = X >= 4 && X < 6 && Y >= 2 && Y < 4;
            // Buffer (X, Y) is logical (X - 3, Y - 2), and the source origin adds one to each,
            // giving source (X - 2, Y - 1). Buffer (4, 2) therefore holds index 1 * 4 + 2 = 6.
            uint32_t Expected = Drawn ? 0xFF000000u | uint32_t((Y - 1) * 4 + (X - 2)) : 0xFFFFFFFF;
            EXPECT_EQ(Dest.Pixel(X, Y), Expected) << X << "," << Y;
        }
    // A destination wholly outside the clip is valid and draws nothing.
    EXPECT_TRUE(GdiAlphaBlend(Dest.DC(), -20, 0, 3, 3, Src.DC(), 0, 0, 3, 3, Over));
}

TEST(GdiBlend, MatchesTheReferenceOnRandomCases) {
    // The fixed seed makes a failing case number repeatable with the same standard library. The
    // distributions may map the same generator output differently in another one.
    std::mt19937 Rng(20240611);
    // Both ends are included, so Hi must not be below Lo.
    auto Int = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); };
    // Skins are mostly runs of clear and opaque pixels, with soft edges and now and then a
    // channel above its alpha; all of them appear here.
    auto RandomPixel = [&]() -> uint32_t {
        // Values 3 and 4 both reach the default, so two pixels in five on average are soft ones
        // with valid premultiplied colours. Case 2 takes raw bits, which is where channels above
        // their alpha come from.
        switch (Int(0, 4)) {
        case 0:
            return 0;
        case 1:
            return 0xFF000000u | (Rng() & 0xFFFFFF);
        case 2:
            return Rng();
        default: {
            uint32_t A = uint32_t(Int(0, 255)), P = A << 24;
            for (int C = 0; C < 3; ++C)
                P |= uint32_t(Int(0, int(A))) << (8 * C);
            return P;
        }
        }
    };
    for (int Case = 0; Case < 400; ++Case) {
        TOffscreen Src(Int(1, 40), Int(1, 12)), Dest(Int(1, 90), Int(1, 20));
        for (int I = 0; I < Src.Width() * Src.Height(); ++I) {
            // Runs, so whole groups of four take the shortcuts.
            uint32_t P = RandomPixel();
            for (int K = Int(1, 6); K > 0 && I < Src.Width() * Src.Height(); --K)
                Src.Bits()[I++] = P;
            --I;
        }
        for (int I = 0; I < Dest.Width() * Dest.Height(); ++I)
            Dest.Bits()[I] = RandomPixel();
        // The blend reads its destination, so the reference needs its own copy of the starting
        // pixels, taken before the tested call changes them.
        TOffscreen Expected(Dest.Width(), Dest.Height());
        std::copy_n(Dest.Bits(), Dest.Width() * Dest.Height(), Expected.Bits());

        // The size is drawn first and the position from what room remains, which keeps the source
        // rectangle inside the image. The call must therefore return true in each case.
        int WS = Int(1, Src.Width()), HS = Int(1, Src.Height());
        int XS = Int(0, Src.Width() - WS), YS = Int(0, Src.Height() - HS);
        // Width and height each keep the source size about one time in three, so unstretched,
        // one-axis and two-axis stretches all get a chance to occur.
        int WD = Int(0, 2) == 0 ? WS : Int(1, 130), HD = Int(0, 2) == 0 ? HS : Int(1, 25);
        // The rectangle may start before the destination or end beyond it, so clipping on each
        // side can occur, as can a call that draws nothing.
        int XD = Int(-20, Dest.Width()), YD = Int(-5, Dest.Height());
        TPoint Origin{Int(-3, 3), Int(-3, 3)};
        int CL = Int(0, Dest.Width()), CT = Int(0, Dest.Height());
        // Right and bottom are drawn from CL and CT upwards, so the clip is never inverted but may
        // be empty.
        TRect Clip{CL, CT, Int(CL, Dest.Width()), Int(CT, Dest.Height())};
        if (Int(0, 1))
            Clip = {0, 0, Dest.Width(), Dest.Height()};
        uint8_t Sca = Int(0, 1) ? 255 : uint8_t(Int(0, 255));

        Dest.DC()->SetOrigin(Origin);
        Dest.DC()->SetClip(Clip);
        ASSERT_TRUE(
            GdiAlphaBlend(Dest.DC(), XD, YD, WD, HD, Src.DC(), XS, YS, WS, HS, OverWithAlpha(Sca)));
        // The clip is read back from the context, so the reference is limited by what the context
        // holds. The empty source origin matches Src, whose origin this test leaves alone.
        ReferenceBlend(Expected, Origin, Dest.DC()->Clip(), XD, YD, WD, HD, Src, {}, XS, YS, WS, HS,
                       Sca);
        // Stops at the first differing case; the message gives the sizes and alpha needed to
        // narrow it down.
        ASSERT_EQ(Pixels(Dest), Pixels(Expected))
            << "case " << Case << ": " << WS << "x" << HS << " -> " << WD << "x" << HD << " alpha "
            << int(Sca);
    }
}

// ---------------------------------------------------------------------------------------------
// BitBlt, FillRect
// ---------------------------------------------------------------------------------------------

TEST(GdiBitBlt, CopiesWhatLiesInsideSourceAndClip) {
    TOffscreen Src(4, 4), Dest(6, 6);
    // Low alphas with no colour tell a raw copy from a blend: 0x04000000 copied over white stays
    // as it is, while blended it would become 0xFFFBFBFB.
    for (int I = 0; I < 16; ++I)
        Src.Bits()[I] = 0x01000000u * uint32_t(I);
    Fill(Dest, 0xFFFFFFFF);
    Dest.DC()->SetClip({0, 0, 6, 5});
    Dest.DC()->SetOrigin({1, 0});
    // From source (-1, 1): its first column lies outside the source and is skipped.
    BitBlt(Dest.DC(), 0, 0, 6, 6, Src.DC(), -1, 1);
    for (int Y = 0; Y < 6; ++Y)
        for (int X = 0; X < 6; ++X) {
            // Undoes the destination origin (X - 1), then adds the source start of -1. Buffer
            // column 2 is the first with a source pixel, taken from column 0.
            int SX = X - 1 - 1, SY = Y + 1;
            bool Copied = SX >= 0 && SX < 4 && SY < 4 && Y < 5;
            EXPECT_EQ(Dest.Pixel(X, Y), Copied ? Src.Pixel(SX, SY) : 0xFFFFFFFF) << X << "," << Y;
        }
}

TEST(GdiBitBlt, MovesWithinOneBufferWithoutSmearing) {
    TOffscreen Image(3, 4);
    for (int I = 0; I < 12; ++I)
        Image.Bits()[I] = uint32_t(I);
    // Source and destination overlap one row down and one column right. Copying rows from the top
    // in place would overwrite row 1 before row 2 reads it, so the last pixel of row 2 would be 0
    // instead of 4.
    BitBlt(Image.DC(), 1, 1, 3, 4, Image.DC(), 0, 0);
    EXPECT_EQ(Pixels(Image), (std::vector<uint32_t>{0, 1, 2, 3, 0, 1, 6, 3, 4, 9, 6, 7}));
}

TEST(GdiFillRect, FillsOpaqueInsideClipInLogicalCoordinates) {
    TOffscreen Image(5, 4);
    Image.DC()->SetOrigin({1, 1});
    Image.DC()->SetClip({0, 0, 4, 4});
    // With the origin added, the rectangle spans buffer columns -4 to 10 of row 1, and the clip
    // cuts it to columns 0 to 3. Red 0x11 must land in bits 16 to 23, under an alpha of 0xFF.
    FillRect(Image.DC(), {-5, 0, 10, 1}, RGB(0x11, 0x22, 0x33));
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 5; ++X)
            EXPECT_EQ(Image.Pixel(X, Y), Y == 1 && X < 4 ? 0xFF112233u : 0u) << X << "," << Y;
    FillRect(Image.DC(), {3, 3, 1, 4}, RGB(1, 2, 3)); // empty: right before left
    EXPECT_EQ(Image.Pixel(2, 3), 0u);
}

// ---------------------------------------------------------------------------------------------
// The cairo context, PNG
// ---------------------------------------------------------------------------------------------

TEST(GdiCairo, FollowsOriginAndClipAndSeesDirectWrites) {
    TOffscreen Image(6, 6);
    HDC DC = Image.DC();
    DC->SetOrigin({2, 3});
    cairo_t* Cr = DeviceCairo(DC);
    ASSERT_NE(Cr, nullptr);
    cairo_set_source_rgb(Cr, 1, 0, 0);
    // Drawn at (0, 0) in cairo's coordinates but checked at buffer (2, 3): the returned context
    // already has the origin applied.
    cairo_rectangle(Cr, 0, 0, 1, 1);
    cairo_fill(Cr);
    EXPECT_EQ(Image.Pixel(2, 3), 0xFFFF0000u);

    // A changed clip reaches the kept context on the next call.
    DC->SetOrigin({0, 0});
    DC->SetClip({0, 0, 3, 6});
    Cr = DeviceCairo(DC);
    cairo_set_source_rgb(Cr, 0, 0, 1);
    // Paint has no shape of its own and fills whatever the clip allows, so the untouched pixel in
    // column 3 shows that the new clip is in force.
    cairo_paint(Cr);
    EXPECT_EQ(Image.Pixel(2, 0), 0xFF0000FFu);
    EXPECT_EQ(Image.Pixel(3, 0), 0u);

    // cairo composites over what FillRect wrote directly.
    DC->SetClip({0, 0, 6, 6});
    FillRect(DC, {5, 5, 6, 6}, RGB(0, 255, 0));
    Cr = DeviceCairo(DC);
    cairo_set_source_rgba(Cr, 0, 0, 0, 0.5);
    cairo_paint(Cr);
    const uint32_t P = Image.Pixel(5, 5);
    // The mask leaves out green. Half-transparent black over opaque green must keep alpha at 255
    // and red and blue at zero.
    EXPECT_EQ(P & 0xFFFF00FFu, 0xFF000000u) << std::hex << P;
    // Green halves to about 128. One step of tolerance allows for how cairo rounds an alpha of 0.5
    // to eight bits.
    EXPECT_NEAR(int(P >> 8 & 0xFF), 0x80, 1) << std::hex << P;
}

TEST(GdiCairo, NoneForAnEmptyBuffer) {
    // A context without pixels must give a null pointer. cairo_create itself would return a
    // non-null context in an error state, which a null check would miss.
    TDeviceContext Empty(nullptr, 0, 0, 0);
    EXPECT_EQ(DeviceCairo(&Empty), nullptr);
}

TEST(GdiPng, WritesWhatReadsBack) {
    TOffscreen Image(3, 2);
    // Values that survive premultiplied -> straight -> premultiplied exactly.
    const std::vector<uint32_t> Expected{0xFF102030, 0x00000000, 0x80800000,
                                         0xFFFFFFFF, 0x40004000, 0xFF000000};
    // PNG stores straight colour. 0x80800000 has red 128 at alpha 128, is stored as red 255, and
    // returns as 255 * 128 / 255 = 128.
    std::copy(Expected.begin(), Expected.end(), Image.Bits());
    std::string Path = testing::TempDir() + "gdi_png_test.png";
    ASSERT_TRUE(WritePNG(Image.DC(), Path));
    cairo_surface_t* Read = cairo_image_surface_create_from_png(Path.c_str());
    // cairo returns a non-null surface even when reading fails, so the status has to be checked
    // before the size or data is used.
    ASSERT_EQ(cairo_surface_status(Read), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(Read), 3);
    ASSERT_EQ(cairo_image_surface_get_height(Read), 2);
    std::vector<uint32_t> Got;
    for (int Y = 0; Y < 2; ++Y) {
        // Rows are found through the stride, which cairo may make longer than width * 4 bytes.
        auto* Row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(Read) +
                                                      Y * cairo_image_surface_get_stride(Read));
        Got.insert(Got.end(), Row, Row + 3);
    }
    // The pixel memory belongs to the surface, so it is released only after the rows have been
    // copied into Got.
    cairo_surface_destroy(Read);
    std::remove(Path.c_str());
    EXPECT_EQ(Got, Expected);
    EXPECT_FALSE(WritePNG(Image.DC(), "/nonexistent-folder/x.png"));
}

// ---------------------------------------------------------------------------------------------
// TCanvas
// ---------------------------------------------------------------------------------------------

TEST(Canvas, HandleCarriesFontAndResolvedTextColour) {
    TOffscreen Image(4, 4);
    TCanvas C;
    EXPECT_EQ(C.Handle(), nullptr);
    C.SetHandle(Image.DC());
    C.Font().SetName("Tahoma");
    C.Font().SetHeight(-14);
    C.Font().SetStyle(TFontStyles{fsBold});
    C.Font().SetColor(clHighlight);
    // Taken after the font changes, because the checks below expect the context returned here to
    // hold the current font and colour.
    HDC DC = C.Handle();
    EXPECT_EQ(DC->Font(), C.Font().Data());
    EXPECT_EQ(DC->TextColor(), ColorToRGB(clHighlight));
    // The literal pins the colour itself; the comparison above would still pass if ColorToRGB
    // resolved it wrongly on both sides.
    EXPECT_EQ(DC->TextColor(), RGB(0x00, 0x78, 0xD7));
}

TEST(Canvas, FillsWithBrushWithinLogicalClip) {
    TOffscreen Image(6, 4);
    Image.DC()->SetOrigin({2, 1});
    Image.DC()->SetClip({2, 1, 5, 4});
    TCanvas C;
    C.SetHandle(Image.DC());
    // The buffer clip {2, 1, 5, 4} less the origin (2, 1) gives {0, 0, 3, 3}, so the result can be
    // passed straight back to FillRect.
    EXPECT_EQ(C.ClipRect(), (TRect{0, 0, 3, 3}));
    C.Brush().SetColor(clBtnFace);
    C.FillRect(C.ClipRect());
    // The first two checks are opposite corners of the filled area, the next two lie one column
    // outside it.
    EXPECT_EQ(Image.Pixel(2, 1), 0xFFF0F0F0u);
    EXPECT_EQ(Image.Pixel(4, 3), 0xFFF0F0F0u);
    EXPECT_EQ(Image.Pixel(1, 1), 0u);
    EXPECT_EQ(Image.Pixel(5, 3), 0u);
}

TEST(Canvas, DrawBlendsBitmapsAndIconsAndSkipsEmptyOnes) {
    TOffscreen Image(4, 2);
    Fill(Image, 0xFFFFFFFF);
    TCanvas C;
    C.SetHandle(Image.DC());
    TBitmap B;
    B.SetSize(2, 1);
    B.SetPixel(0, 0, 0xFF0000FF);
    B.SetPixel(1, 0, 0x80000000); // half-transparent black
    C.Draw(1, 0, &B);
    EXPECT_EQ(Image.Pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Image.Pixel(1, 0), 0xFF0000FFu);
    // Half black over white: 255 * 127 / 255 = 127 in each colour, and alpha 128 + 127 = 255.
    EXPECT_EQ(Image.Pixel(2, 0), 0xFF7F7F7Fu);
    TIcon I;
    I.Image().SetSize(1, 1);
    I.Image().SetPixel(0, 0, 0xFF00FF00);
    C.Draw(3, 1, &I);
    EXPECT_EQ(Image.Pixel(3, 1), 0xFF00FF00u);

    TBitmap Empty;
    // An empty bitmap and a null pointer are both accepted and leave the pixel at that position
    // white.
    C.Draw(0, 1, &Empty);
    C.Draw(0, 1, nullptr);
    EXPECT_EQ(Image.Pixel(0, 1), 0xFFFFFFFFu);
}

TEST(Canvas, FrameAndLinesAreOnePixelOpaque) {
    TOffscreen Image(6, 6);
    TCanvas C;
    C.SetHandle(Image.DC());
    // Right and bottom are exclusive, so the frame's last column and row are 4, and the inside
    // stays unpainted.
    C.FrameRect({1, 1, 5, 5}, clRed);
    std::string Rows;
    // Builds one text row per pixel row, closing each with a bar in the loop's step, so a failure
    // prints as a small picture. Only an exact match with On counts, so a pixel of the wrong alpha
    // shows as a dot.
    auto Picture = [&](uint32_t On) {
        std::string S;
        for (int Y = 0; Y < 6; ++Y, S += '|')
            for (int X = 0; X < 6; ++X)
                S += Image.Pixel(X, Y) == On ? '#' : '.';
        return S;
    };
    EXPECT_EQ(Picture(0xFFFF0000), "......|.####.|.#..#.|.#..#.|.####.|......|");
    Fill(Image, 0);
    // The end point is left out, as LineTo leaves it.
    C.Line(0, 0, 5, 5, clBlue);
    // Runs right to left over columns 5 to 1; the corner at (0, 0) comes from the diagonal. The
    // next line runs upwards over rows 5 to 2, leaving (0, 1) blank, so the end point is also
    // checked for lines drawn backwards.
    C.Line(5, 0, 0, 0, clBlue);
    C.Line(0, 5, 0, 1, clBlue);
    EXPECT_EQ(Picture(0xFF0000FF), "######|.#....|#.#...|#..#..|#...#.|#.....|");
}

} // namespace
