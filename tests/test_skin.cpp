// The committed default skin and tab icons: their stored form and sizes, the two bands byte for
// byte, valid premultiplication, the tab's silhouette and the colours that name each frame.
#include <nimbtabs/platform/ImageCodecs.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace nimb;

namespace {

std::string AssetPath(const char* Name) {
    // The folder comes from the macro NIMB_ASSETS_DIR, which must expand to something std::string
    // can be built from. Name may hold a subfolder, since it is simply appended after a slash.
    return std::string(NIMB_ASSETS_DIR) + "/" + Name;
}

// Taking the base class TGraphic lets one helper fill both the TBitmap sheets and the TIcon
// pictures.
void LoadAsset(const char* Name, TGraphic& Into) {
    LoadGraphicFromFile(Into, AssetPath(Name));
}

// The premultiplication test walks this list, while the size test keeps its own table with the
// same names. A new sheet has to be entered in both.
const char* const SheetFiles[] = {"tabs.bmp", "buttons.bmp", "addbutton.bmp", "bottom.bmp",
                                  "scrollbottom.bmp"};
const char* const IconFiles[] = {"tab1.ico", "tab2.ico", "tab3.ico", "tab4.ico"};

uint32_t Alpha(uint32_t P) {
    return P >> 24;
}

// A pixel 0xAARRGGBB with the given alpha and each colour channel within Tolerance of Rgb.
testing::AssertionResult Near(uint32_t Pixel, uint32_t Rgb, uint32_t A, int Tolerance) {
    // Tolerance applies to the colour channels only; the alpha has to match exactly.
    bool Ok = Alpha(Pixel) == A;
    // Shifts 0, 8 and 16 visit blue, green and red. The casts to int come before the subtraction
    // because unsigned values would wrap: 0x10 - 0x12 must give -2, so that abs makes it 2.
    for (int Shift = 0; Shift < 24; Shift += 8)
        Ok = Ok && std::abs(int(Pixel >> Shift & 0xFF) - int(Rgb >> Shift & 0xFF)) <= Tolerance;
    if (Ok)
        return testing::AssertionSuccess();
    // std::hex stays in force on the stream, so std::dec is needed before the alpha and the
    // tolerance are printed.
    return testing::AssertionFailure() << std::hex << "pixel 0x" << Pixel << ", expected #" << Rgb
                                       << std::dec << " alpha " << A << " within " << Tolerance;
}

} // namespace

TEST(Skin, SheetsHaveTheirSizesInTheStoredForm) {
    struct {
        const char* File;
        int32_t Width, Height;
    } Cases[] = {
        {"tabs.bmp", 25, 75}, {"buttons.bmp", 31, 48},    {"addbutton.bmp", 22, 60},
        {"bottom.bmp", 1, 5}, {"scrollbottom.bmp", 1, 5},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        std::vector<uint8_t> Bytes = ReadFileBytes(AssetPath(C.File));
        // A 14-byte file header and a 40-byte info header make 54, followed by four bytes a pixel,
        // which needs no row padding. For tabs.bmp that is 54 + 4 * 25 * 75 = 7554 bytes.
        EXPECT_EQ(Bytes.size(), 54u + 4u * C.Width * C.Height);
        TBitmap Sheet;
        Sheet.LoadFromBytes(Bytes.data(), Bytes.size());
        EXPECT_EQ(Sheet.Width(), C.Width);
        EXPECT_EQ(Sheet.Height(), C.Height);
        // Written back, the sheet gives the very same file: the committed form is ours.
        EXPECT_EQ(Sheet.SaveToBytes(), Bytes);
    }
}

TEST(Skin, BandsHoldTheirRowsExactly) {
    // Stored bytes 0xAARRGGBB, top row first.
    struct {
        const char* File;
        uint32_t Rows[5];
    } Cases[] = {
        {"bottom.bmp", {0xD997A2AB, 0xFFCDE9F8, 0xFFAEDEF5, 0xFF9ED6F2, 0xFF8FC9E5}},
        {"scrollbottom.bmp", {0xD9A8A799, 0xFFF2EDD2, 0xFFECE4B7, 0xFFE7DDA8, 0xFFDAD19A}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        TBitmap Band;
        LoadAsset(C.File, Band);
        // The bands are one pixel wide, so column 0 is the whole row.
        for (int Y = 0; Y < 5; ++Y)
            EXPECT_EQ(Band.Pixel(0, Y), C.Rows[Y]) << "row " << Y;
    }
}

TEST(Skin, EverySheetIsPremultiplied) {
    for (const char* File : SheetFiles) {
        SCOPED_TRACE(File);
        TBitmap Sheet;
        LoadAsset(File, Sheet);
        // This counts channels, not pixels: one bad pixel can add up to three.
        int Over = 0;
        for (int32_t Y = 0; Y < Sheet.Height(); ++Y)
            for (int32_t X = 0; X < Sheet.Width(); ++X) {
                uint32_t P = Sheet.Pixel(X, Y);
                // A premultiplied channel is colour * alpha / 255 and so cannot exceed the alpha.
                // Under alpha 0x80 a red of 0x81 counts as an error, and a fully transparent pixel
                // has to be 0 in all its channels.
                for (int Shift = 0; Shift < 24; Shift += 8)
                    Over += (P >> Shift & 0xFF) > Alpha(P);
            }
        EXPECT_EQ(Over, 0) << "colour channels above their alpha";
    }
}

TEST(Skin, TabShapeIsTheSameInEveryFrame) {
    TBitmap Tabs;
    LoadAsset("tabs.bmp", Tabs);
    const uint32_t BodyAlpha[3] = {155, 222, 255}; // normal, hot, selected
    for (int F = 0; F < 3; ++F) {
        SCOPED_TRACE(testing::Message() << "frame " << F);
        // The three frames are stacked, 25 rows each, so they start at rows 0, 25 and 50 of the
        // 75.
        int Top = 25 * F;
        for (int X = 0; X < 25; ++X) {
            // Seventeen columns are drawn in the top row, with four clear ones on either side: 0
            // to 3 and 21 to 24.
            bool OnTopEdge = X >= 4 && X <= 20;
            EXPECT_EQ(Alpha(Tabs.Pixel(X, Top)) != 0, OnTopEdge) << "row 0, column " << X;
        }
        // Corners are smoothed: partial alpha where the curve crosses a pixel.
        EXPECT_GT(Alpha(Tabs.Pixel(4, Top)), 0u);
        EXPECT_LT(Alpha(Tabs.Pixel(4, Top)), BodyAlpha[F]);
        // Row 7 is the last one before the full-width body, and its outermost pixel still has to
        // be weaker than the body.
        EXPECT_LT(Alpha(Tabs.Pixel(0, Top + 7)), BodyAlpha[F]);
        // From row 8 down the frame is a plain rectangle of one alpha. ASSERT stops at the first
        // wrong pixel, where EXPECT could print up to 425 failures a frame.
        for (int Y = 8; Y < 25; ++Y)
            for (int X = 0; X < 25; ++X)
                ASSERT_EQ(Alpha(Tabs.Pixel(X, Top + Y)), BodyAlpha[F]) << X << ", " << Y;
    }
    // The selected tab's foot opens into the band below it.
    for (int X : {0, 1, 23, 24})
        EXPECT_EQ(Tabs.Pixel(X, 74), 0xFFE5F7FEu) << "column " << X;
}

TEST(Skin, FramesCarryTheirColours) {
    TBitmap Tabs, Buttons, Add;
    LoadAsset("tabs.bmp", Tabs);
    LoadAsset("buttons.bmp", Buttons);
    LoadAsset("addbutton.bmp", Add);
    struct {
        const char* Name;
        // A reference avoids copying the sheet into each row; the three bitmaps are declared first
        // and outlive the table.
        const TBitmap& Sheet;
        // Y counts from the top of the sheet, so it includes the frame's offset: 25 a frame for
        // tabs, 16 for the close button, 20 for the add button. TabSelectedStep at 61 is row 11 of
        // frame 2.
        int X, Y;
        // Rgb is the stored, premultiplied value, so no channel is above A. TabNormalBodyTop has
        // 0x9A, which is 154, under alpha 155.
        uint32_t Rgb, A;
        int Tolerance;
    } Cases[] = {
        {"TabNormalOutline", Tabs, 0, 12, 0x596168, 155, 0},
        {"TabNormalBodyTop", Tabs, 12, 2, 0x8C949A, 155, 2},
        {"TabNormalBodyFoot", Tabs, 12, 24, 0x5A8599, 155, 2},
        {"TabHotHighlight", Tabs, 12, 26, 0xDDDCD6, 222, 0},
        {"TabHotBodyTop", Tabs, 12, 27, 0xC5C3B3, 222, 2},
        {"TabHotBodyFoot", Tabs, 12, 49, 0xB5AB77, 222, 2},
        {"TabSelectedOutline", Tabs, 24, 60, 0x909DA9, 255, 0},
        {"TabSelectedHighlight", Tabs, 12, 51, 0xF5FAFD, 255, 0},
        {"TabSelectedUpperEnd", Tabs, 12, 60, 0xBADEE8, 255, 2},
        {"TabSelectedStep", Tabs, 12, 61, 0x96C1DE, 255, 2},
        {"TabSelectedFoot", Tabs, 12, 72, 0xAEDFF2, 255, 2},

        {"CloseNormalTop", Buttons, 15, 0, 0xD7E4E8, 243, 2},
        {"CloseNormalEdge", Buttons, 15, 13, 0x779097, 243, 0},
        {"CloseNormalGlyphOutline", Buttons, 10, 2, 0x83A3AC, 243, 0},
        {"CloseNormalCornerHalf", Buttons, 2, 12, 0x6C7374, 122, 3},
        {"CloseHotRed", Buttons, 5, 16 + 7, 0xD33108, 255, 4},
        {"CloseHotYellowLine", Buttons, 5, 16 + 12, 0xF5E878, 255, 0},
        {"CloseHotGlyphWhite", Buttons, 12, 16 + 2, 0xFFFFFF, 255, 2},
        {"CloseHotShadowNear", Buttons, 15, 16 + 14, 0x401100, 66, 0},
        {"CloseHotShadowFar", Buttons, 15, 16 + 15, 0x150500, 28, 0},
        {"CloseHotShadowSide", Buttons, 1, 16 + 5, 0x401100, 66, 0},
        {"CloseNormalNoShadow", Buttons, 1, 5, 0x000000, 0, 0},
        {"CloseHeldGoldLine", Buttons, 15, 32 + 12, 0xF2CB1E, 242, 0},

        {"AddNormalPlusCentre", Add, 11, 10, 0xA2B8C6, 255, 0},
        {"AddNormalPlusTop", Add, 10, 5, 0xF2FAFF, 255, 0},
        {"AddNormalOutline", Add, 21, 10, 0x586067, 155, 0},
        {"AddHotPlusCentre", Add, 11, 20 + 10, 0xC6C6A2, 255, 0},
        {"AddHotHighlight", Add, 12, 20 + 1, 0xD7D7CE, 222, 0},
        {"AddHeldPlusCentre", Add, 11, 40 + 10, 0xA2B8C6, 255, 0},
        {"AddHeldPlusTopTranslucent", Add, 10, 40 + 5, 0xD3DADE, 222, 2},
        {"AddHeldOutline", Add, 21, 40 + 10, 0x656E76, 222, 0},
    };
    for (const auto& C : Cases)
        EXPECT_TRUE(Near(C.Sheet.Pixel(C.X, C.Y), C.Rgb, C.A, C.Tolerance)) << C.Name;
}

TEST(Skin, AddButtonLeavesItsLeftColumnsClearAndSlantsAtTheTop) {
    TBitmap Add;
    LoadAsset("addbutton.bmp", Add);
    // Sixty rows cover all three frames of 20.
    for (int Y = 0; Y < 60; ++Y)
        for (int X = 0; X < 3; ++X)
            ASSERT_EQ(Alpha(Add.Pixel(X, Y)), 0u) << X << ", " << Y;
    // First body column by row within each frame: 3 for rows 0-1, 4 for rows 2-3, then 5.
    for (int F = 0; F < 3; ++F)
        for (int Y = 0; Y < 20; ++Y) {
            // Row 3, for example, fails the first test and passes the second, which gives column
            // 4.
            int First = Y < 2 ? 3 : Y < 4 ? 4 : 5;
            // Checking both sides of the boundary pins it: a body one column wider fails here, one
            // column narrower fails on the next line.
            EXPECT_EQ(Alpha(Add.Pixel(First - 1, 20 * F + Y)), 0u) << "frame " << F << " row " << Y;
            EXPECT_GT(Alpha(Add.Pixel(First, 20 * F + Y)), 0u) << "frame " << F << " row " << Y;
        }
}

TEST(Skin, TabIconsAreDistinct16x16Pictures) {
    // Holds the pictures already read, so each icon is compared with those before it and each pair
    // is compared once.
    std::vector<std::vector<uint32_t>> Seen;
    for (const char* File : IconFiles) {
        SCOPED_TRACE(File);
        // One 32-bit image: 6 bytes of directory, 16 of entry, 40 of header, 1024 of pixels and 64
        // of mask, which has 16 rows of 4 bytes. The sum is 1150.
        EXPECT_EQ(ReadFileBytes(AssetPath(File)).size(), 1150u);
        TIcon Icon;
        LoadAsset(File, Icon);
        // The size must be certain before the loops below read 16 by 16 pixels.
        ASSERT_EQ(Icon.Width(), 16);
        ASSERT_EQ(Icon.Height(), 16);
        std::vector<uint32_t> Pixels;
        int Visible = 0, Opaque = 0;
        for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X < 16; ++X) {
                Pixels.push_back(Icon.Image().Pixel(X, Y));
                Visible += Alpha(Pixels.back()) > 0;
                Opaque += Alpha(Pixels.back()) == 255;
            }
        // A picture, not a speck, and not a filled square either.
        EXPECT_GT(Visible, 80);
        // 256 is 16 * 16, so at least one pixel has to be fully transparent.
        EXPECT_LT(Visible, 256);
        EXPECT_GT(Opaque, 16);
        for (const auto& Other : Seen)
            EXPECT_NE(Pixels, Other);
        Seen.push_back(Pixels);
    }
}
