// Text: where DrawTextA puts a caption and in which colour, what it leaves alone, the
// ellipsis, measuring, the background modes, the shadow routine, the font mapping, and the
// UTF-8 / UTF-16 conversions with ill-formed input.
#include "Text.h"
#include "Utf8.h"
#include <nimbtabs/platform/Graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <glib.h>
#include <memory>
#include <string>
#include <vector>

using namespace nimb;

namespace {

constexpr uint32_t White = 0xFFFFFFFF;
constexpr UINT Caption = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// The bounding box of the pixels that differ from Background (empty when none do).
TRect Ink(TOffscreen& Image, uint32_t Background = White) {
    TRect Box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int Y = 0; Y < Image.Height(); ++Y)
        for (int X = 0; X < Image.Width(); ++X)
            if (Image.Pixel(X, Y) != Background) {
                Box.Left = std::min(Box.Left, X);
                Box.Top = std::min(Box.Top, Y);
                Box.Right = std::max(Box.Right, X + 1);
                Box.Bottom = std::max(Box.Bottom, Y + 1);
            }
    return Box.IsEmpty() ? TRect{} : Box;
}

// A white image whose context draws black captions in the demo's font.
struct TPage {
    explicit TPage(int W = 200, int H = 40) : Image(W, H) {
        std::fill_n(Image.Bits(), W * H, White);
        TFontData F;
        F.Name = "Segoe UI";
        F.Height = -12;
        DC()->SelectFont(F);
        SetTextColor(DC(), RGB(0, 0, 0));
        SetBkMode(DC(), TRANSPARENT);
    }
    HDC DC() { return Image.DC(); }
    TOffscreen Image;
};

int CountPixels(TOffscreen& Image, bool (*Pred)(uint32_t)) {
    int N = 0;
    for (int Y = 0; Y < Image.Height(); ++Y)
        for (int X = 0; X < Image.Width(); ++X)
            N += Pred(Image.Pixel(X, Y));
    return N;
}

bool IsDark(uint32_t P) {
    return (P & 0xFF) < 0x40 && (P >> 8 & 0xFF) < 0x40 && (P >> 16 & 0xFF) < 0x40;
}

// ---------------------------------------------------------------------------------------------
// Placement and colour
// ---------------------------------------------------------------------------------------------

TEST(Text, CaptionDrawsInsideItsRectInTheTextColour) {
    TPage Page;
    SetTextColor(Page.DC(), RGB(255, 0, 0));
    RECT R{20, 5, 180, 35};
    int H = DrawTextA(Page.DC(), "Hello tabs", -1, &R, Caption);
    EXPECT_GT(H, 0);
    TRect Box = Ink(Page.Image);
    ASSERT_FALSE(Box.IsEmpty());
    EXPECT_EQ(IntersectRect(Box, R), Box) << "ink outside the rectangle";
    // Red over white: every pixel keeps full red and equal green and blue, and the glyphs'
    // cores come close to the pure colour.
    EXPECT_EQ(CountPixels(Page.Image,
                          [](uint32_t P) {
                              return (P >> 16 & 0xFF) != 0xFF || (P >> 8 & 0xFF) != (P & 0xFF);
                          }),
              0);
    EXPECT_GT(CountPixels(Page.Image, [](uint32_t P) { return (P & 0xFF) < 0x60; }), 10);
    // Centred both ways, to within a pixel or two of glyph side bearings.
    EXPECT_NEAR(Box.Left + Box.Right, R.Left + R.Right, 4);
    EXPECT_NEAR(Box.Top + Box.Bottom, R.Top + R.Bottom, 6);
}

struct PlaceRow {
    const char* Name;
    UINT Format;
    bool NearLeft, NearRight, NearTop, NearBottom;
};

// Failures and test listings name the row rather than dump its bytes.
void PrintTo(const PlaceRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class TextPlacement : public testing::TestWithParam<PlaceRow> {};

TEST_P(TextPlacement, FollowsTheFlags) {
    const PlaceRow& Row = GetParam();
    TPage Page(200, 60);
    RECT R{10, 5, 190, 55};
    DrawTextA(Page.DC(), "Placed", -1, &R, Row.Format);
    TRect Box = Ink(Page.Image);
    ASSERT_FALSE(Box.IsEmpty());
    // Within the side bearing of the glyphs, or the descent below the baseline.
    EXPECT_EQ(Box.Left - R.Left <= 3, Row.NearLeft) << Box.Left;
    EXPECT_EQ(R.Right - Box.Right <= 3, Row.NearRight) << Box.Right;
    EXPECT_EQ(Box.Top - R.Top <= 6, Row.NearTop) << Box.Top;
    EXPECT_EQ(R.Bottom - Box.Bottom <= 6, Row.NearBottom) << Box.Bottom;
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextPlacement,
    testing::Values(PlaceRow{"LeftTop", DT_LEFT | DT_TOP | DT_SINGLELINE, true, false, true, false},
                    PlaceRow{"RightBottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, false, true,
                             false, true},
                    PlaceRow{"CentreMiddle", DT_CENTER | DT_VCENTER | DT_SINGLELINE, false, false,
                             false, false},
                    // DT_VCENTER and DT_BOTTOM place single lines only.
                    PlaceRow{"BottomNeedsSingleLine", DT_BOTTOM, true, false, true, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Text, CutToTheContextClipAndToTheRectUnlessNoClip) {
    TPage Page;
    Page.DC()->SetClip({0, 0, 100, 40});
    RECT R{0, 0, 200, 40};
    DrawTextA(Page.DC(), "WWWWWWWWWWWWWWWWWWWW", -1, &R, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    TRect Box = Ink(Page.Image);
    EXPECT_EQ(Box.Right, 100);

    TPage Narrow;
    RECT Small{10, 0, 40, 40};
    DrawTextA(Narrow.DC(), "WWWWWWWWWW", -1, &Small, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    EXPECT_LE(Ink(Narrow.Image).Right, 40);
    TPage Free;
    DrawTextA(Free.DC(), "WWWWWWWWWW", -1, &Small,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink(Free.Image).Right, 60);
}

TEST(Text, TooLongEndsInAnEllipsisThatFits) {
    const char* Long = "A caption far too long for its little tab";
    RECT R{20, 0, 100, 40};
    // Drawn without the cut to the rectangle, the ellipsized text still stays inside it...
    TPage Cut;
    DrawTextA(Cut.DC(), Long, -1, &R, Caption | DT_NOCLIP);
    TRect Box = Ink(Cut.Image);
    EXPECT_GE(Box.Left, R.Left);
    EXPECT_LE(Box.Right, R.Right);
    // ...where the plain text runs past it on both sides.
    TPage Plain;
    DrawTextA(Plain.DC(), Long, -1, &R, (Caption & ~DT_END_ELLIPSIS) | DT_NOCLIP);
    TRect Full = Ink(Plain.Image);
    EXPECT_LT(Full.Left, R.Left);
    EXPECT_GT(Full.Right, R.Right);
}

// Where each ellipsis flag cuts a text of letters that rise (d) followed by letters that fall (p):
// at the end the rising ones show, at the start the falling ones, in the middle both; each
// stays inside its rectangle.
TEST(Text, EachEllipsisCutsWhereItSays) {
    const std::string Long = std::string(40, 'd') + std::string(40, 'p');
    RECT R{20, 0, 100, 40};
    auto Drawn = [&](UINT Ellipsis) {
        TPage P;
        RECT At = R;
        DrawTextA(P.DC(), Long.c_str(), -1, &At,
                  (Caption & ~DT_END_ELLIPSIS) | Ellipsis | DT_NOCLIP);
        const TRect Box = Ink(P.Image);
        EXPECT_GE(Box.Left, R.Left);
        EXPECT_LE(Box.Right, R.Right);
        return Box;
    };
    const TRect End = Drawn(DT_END_ELLIPSIS), Middle = Drawn(DT_PATH_ELLIPSIS),
                Start = Drawn(DT_START_ELLIPSIS);
    EXPECT_LT(End.Top, Start.Top) << "the end's cut shows the rising letters, the start's not";
    EXPECT_GT(Start.Bottom, End.Bottom) << "the start's cut shows the falling letters";
    EXPECT_EQ(Middle.Top, End.Top) << "the middle's cut shows both";
    EXPECT_EQ(Middle.Bottom, Start.Bottom);
}

TEST(Text, CalcRectMeasuresWithoutDrawing) {
    TPage Page;
    RECT Short{5, 7, 5, 7}, Long{5, 7, 5, 7};
    int H = DrawTextA(Page.DC(), "Tab", -1, &Short, DT_CALCRECT | DT_SINGLELINE);
    DrawTextA(Page.DC(), "Tab Tab Tab", -1, &Long, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_TRUE(Ink(Page.Image).IsEmpty());
    EXPECT_EQ(Short.Left, 5);
    EXPECT_EQ(Short.Top, 7);
    EXPECT_EQ(Short.Bottom - Short.Top, H);
    EXPECT_GT(Short.Right, 5 + 10);
    // A 12-pixel em gives a line of about 16 pixels.
    EXPECT_GE(H, 14);
    EXPECT_LE(H, 20);
    // The ellipsis does not shorten a measurement.
    EXPECT_GT(Long.Right - Long.Left, 3 * (Short.Right - Short.Left));

    // Wrapped to a narrow width, the same words take more lines.
    RECT Wrapped{0, 0, 40, 0};
    DrawTextA(Page.DC(), "Tab Tab Tab", -1, &Wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_LE(Wrapped.Right, 40);
    EXPECT_GE(Wrapped.Bottom, 2 * H);

    RECT Empty{3, 4, 50, 60};
    EXPECT_EQ(DrawTextA(Page.DC(), "", -1, &Empty, DT_CALCRECT), 0);
    EXPECT_EQ(Empty, (RECT{3, 4, 3, 4}));
}

TEST(Text, WordBreakWrapsIntoLines) {
    TPage Page(120, 80);
    RECT Line{0, 0, 0, 0};
    const int LineHeight = DrawTextA(Page.DC(), "one", -1, &Line, DT_CALCRECT | DT_SINGLELINE);
    RECT R{0, 0, 60, 80};
    int H = DrawTextA(Page.DC(), "one two three four", -1, &R, DT_WORDBREAK | DT_LEFT);
    TRect Box = Ink(Page.Image);
    EXPECT_LE(Box.Right, 60);
    EXPECT_GT(Box.Height(), LineHeight);
    EXPECT_NEAR(H, 2 * LineHeight, 1); // lines are not whole pixels tall
}

TEST(Text, VerticallyPlacedLineAnswersItsBottom) {
    TPage Page;
    RECT Measure{0, 0, 0, 0};
    int H = DrawTextA(Page.DC(), "Tab", -1, &Measure, DT_CALCRECT | DT_SINGLELINE);
    RECT R{0, 10, 100, 40};
    EXPECT_EQ(DrawTextA(Page.DC(), "Tab", -1, &R, DT_SINGLELINE | DT_BOTTOM), 30);
    EXPECT_EQ(DrawTextA(Page.DC(), "Tab", -1, &R, DT_SINGLELINE | DT_VCENTER), (30 - H) / 2 + H);
    EXPECT_EQ(DrawTextA(Page.DC(), "Tab", -1, &R, DT_SINGLELINE), H);
}

TEST(Text, OpaqueModeFillsTheTextExtentTransparentDoesNot) {
    TPage Page;
    SetBkMode(Page.DC(), OPAQUE);
    SetBkColor(Page.DC(), RGB(0, 0, 255));
    RECT R{10, 0, 190, 40};
    DrawTextA(Page.DC(), "Tab", -1, &R, Caption);
    auto IsBlue = [](uint32_t P) { return P == 0xFF0000FFu; };
    int Blue = CountPixels(Page.Image, IsBlue);
    EXPECT_GT(Blue, 100);
    EXPECT_LT(Blue, 180 * 40 / 2) << "only the text's extent, not the whole rectangle";

    TPage Clear;
    DrawTextA(Clear.DC(), "Tab", -1, &R, Caption);
    EXPECT_EQ(CountPixels(Clear.Image, IsBlue), 0);
}

// How much red a pixel of a white page carries: 255 minus its green.
int Redness(uint32_t P) {
    return 255 - int(P >> 8 & 0xFF);
}

TEST(Text, ShadowIsTheTextMovedByTheOffsetAndSoftened) {
    // The long caption is ellipsized and cut at the rectangle: the shadow is cut at the
    // rectangle moved by the offset. Drawn by hand for comparison: red text one pixel down
    // and two right, black crisp text on top.
    RECT R{10, 2, 110, 30};
    const char* Text = "A shadowed caption that is too long";
    std::u16string Wide = AnsiToWide(Text);
    TPage Shadowed;
    int H = DrawShadowText(Shadowed.DC(), Wide.c_str(), -1, &R, Caption, RGB(0, 0, 0),
                           RGB(255, 0, 0), 2, 1);
    TPage Hard;
    SetTextColor(Hard.DC(), RGB(255, 0, 0));
    RECT Moved{R.Left + 2, R.Top + 1, R.Right + 2, R.Bottom + 1};
    DrawTextA(Hard.DC(), Text, -1, &Moved, Caption);
    SetTextColor(Hard.DC(), RGB(0, 0, 0));
    EXPECT_EQ(DrawTextA(Hard.DC(), Text, -1, &R, Caption), H);

    // Nothing outside the text's rectangle and the moved one changes.
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 200; ++X)
            if (!TRect(R).Contains({X, Y}) && !TRect(Moved).Contains({X, Y})) {
                ASSERT_EQ(Shadowed.Image.Pixel(X, Y), White) << X << "," << Y;
            }
    // The black text is the same; only the red around it differs.
    EXPECT_EQ(CountPixels(Shadowed.Image, IsDark), CountPixels(Hard.Image, IsDark));
    EXPECT_GT(CountPixels(Shadowed.Image, IsDark), 10);
    // The hard copy is strongly red where a stem covers a pixel; the soft shadow spreads the
    // same colour thinner over more pixels.
    auto StrongRed = [](uint32_t P) { return (P >> 16 & 0xFF) > 0xF0 && (P >> 8 & 0xFF) < 0x40; };
    auto Reddish = [](uint32_t P) { return (P >> 16 & 0xFF) > 0xF0 && (P >> 8 & 0xFF) < 0xF8; };
    const int HardStrong = CountPixels(Hard.Image, StrongRed);
    EXPECT_GT(HardStrong, 10);
    EXPECT_LT(CountPixels(Shadowed.Image, StrongRed), HardStrong / 4);
    EXPECT_GT(CountPixels(Shadowed.Image, Reddish), CountPixels(Hard.Image, Reddish));
}

TEST(Text, SoftShadowSpreadsTheCoverageByAPixel) {
    // The shadow far below the text, so each can be seen alone: the soft shadow's ink is the
    // hard copy's grown by one pixel on every side, it carries about the same amount of
    // colour, and the text itself is exactly what DrawTextW draws.
    RECT R{0, 0, 200, 40};
    const std::u16string Wide = AnsiToWide("Shadow");
    TPage Shadowed(200, 120);
    DrawShadowText(Shadowed.DC(), Wide.c_str(), -1, &R, Caption, RGB(0, 0, 0), RGB(255, 0, 0), 3,
                   60);
    TPage Plain(200, 120);
    DrawTextW(Plain.DC(), Wide.c_str(), -1, &R, Caption);
    TPage Hard(200, 120);
    SetTextColor(Hard.DC(), RGB(255, 0, 0));
    RECT Moved{3, 60, 203, 100};
    DrawTextW(Hard.DC(), Wide.c_str(), -1, &Moved, Caption);

    for (int Y = 0; Y < 60; ++Y)
        for (int X = 0; X < 200; ++X)
            ASSERT_EQ(Shadowed.Image.Pixel(X, Y), Plain.Image.Pixel(X, Y)) << X << "," << Y;
    // The shadow's ink: the non-white pixels from row 60 down.
    TRect ShadowInk{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int Y = 60; Y < 120; ++Y)
        for (int X = 0; X < 200; ++X)
            if (Shadowed.Image.Pixel(X, Y) != White)
                ShadowInk = {std::min(ShadowInk.Left, X), std::min(ShadowInk.Top, Y),
                             std::max(ShadowInk.Right, X + 1), std::max(ShadowInk.Bottom, Y + 1)};
    const TRect HardInk = Ink(Hard.Image);
    ASSERT_FALSE(HardInk.IsEmpty());
    EXPECT_LE(Ink(Plain.Image).Bottom, 60);
    EXPECT_EQ(ShadowInk,
              (TRect{HardInk.Left - 1, HardInk.Top - 1, HardInk.Right + 1, HardInk.Bottom + 1}));
    long HardSum = 0, SoftSum = 0;
    for (int Y = 60; Y < 120; ++Y)
        for (int X = 0; X < 200; ++X) {
            HardSum += Redness(Hard.Image.Pixel(X, Y));
            SoftSum += Redness(Shadowed.Image.Pixel(X, Y));
        }
    EXPECT_NEAR(double(SoftSum), double(HardSum), HardSum * 0.05);
}

TEST(Text, KeptLayoutsDrawTheSameOnAnyContext) {
    // The first draw lays the caption out; the second, on another image of another size and
    // with an origin, reuses it; a third after the cache is dropped lays it out anew.
    RECT R{0, 0, 100, 30};
    TPage First(100, 30);
    DrawTextA(First.DC(), "Kept", -1, &R, Caption);
    TPage Second(130, 50);
    Second.DC()->SetOrigin({30, 20});
    DrawTextA(Second.DC(), "Kept", -1, &R, Caption);
    TextService::ClearLayoutCache();
    TPage Third(100, 30);
    DrawTextA(Third.DC(), "Kept", -1, &R, Caption);
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 100; ++X) {
            ASSERT_EQ(First.Image.Pixel(X, Y), Second.Image.Pixel(X + 30, Y + 20)) << X << "," << Y;
            ASSERT_EQ(First.Image.Pixel(X, Y), Third.Image.Pixel(X, Y)) << X << "," << Y;
        }
}

TEST(Text, KeptLayoutsAreToldApartByWidth) {
    // The same caption ellipsized to two widths, in both orders: each draw must use a layout
    // made for its own rectangle.
    const char* Long = "A caption far too long for its little tab";
    for (bool NarrowFirst : {true, false}) {
        TextService::ClearLayoutCache();
        TRect Extent[2];
        for (int Pass = 0; Pass < 2; ++Pass) {
            bool Narrow = (Pass == 0) == NarrowFirst;
            TPage Page;
            RECT R{0, 0, Narrow ? 60 : 190, 40};
            DrawTextA(Page.DC(), Long, -1, &R, Caption | DT_NOCLIP);
            Extent[Narrow] = Ink(Page.Image);
        }
        EXPECT_LE(Extent[true].Right, 60);
        EXPECT_GT(Extent[false].Right, 150);
    }
}

TEST(Text, ManyCaptionsOverflowTheCacheSafely) {
    TPage Page;
    RECT R{0, 0, 200, 40};
    std::vector<int> Widths;
    for (int Round = 0; Round < 2; ++Round)
        for (int I = 0; I < 3 * TextService::LayoutCacheSize; ++I) {
            RECT M = R;
            std::string S = "Tab " + std::to_string(I * 7919);
            DrawTextA(Page.DC(), S.c_str(), -1, &M, DT_CALCRECT | DT_SINGLELINE);
            if (Round == 0)
                Widths.push_back(M.Right);
            else
                ASSERT_EQ(M.Right, Widths[I]) << S;
        }
}

struct FontRow {
    const char* Name;
    void (*Change)(TFontData&);
    bool Wider, Taller;
};

void PrintTo(const FontRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class TextFontStyle : public testing::TestWithParam<FontRow> {};

TEST_P(TextFontStyle, ChangesTheMeasure) {
    TPage Page;
    RECT Base{0, 0, 0, 0};
    DrawTextA(Page.DC(), "Sample text", -1, &Base, DT_CALCRECT | DT_SINGLELINE);
    TFontData F = Page.DC()->Font();
    GetParam().Change(F);
    Page.DC()->SelectFont(F);
    RECT Changed{0, 0, 0, 0};
    DrawTextA(Page.DC(), "Sample text", -1, &Changed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(Changed.Right > Base.Right, GetParam().Wider)
        << Changed.Right << " vs " << Base.Right;
    EXPECT_EQ(Changed.Bottom > Base.Bottom, GetParam().Taller)
        << Changed.Bottom << " vs " << Base.Bottom;
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextFontStyle,
    testing::Values(FontRow{"Bold", [](TFontData& F) { F.Bold = true; }, true, false},
                    FontRow{"LargerEm", [](TFontData& F) { F.Height = -20; }, true, true},
                    // A 15-pixel cell is a 12-pixel em: the same size as -12.
                    FontRow{"CellHeight", [](TFontData& F) { F.Height = 15; }, false, false},
                    FontRow{"SmallerCell", [](TFontData& F) { F.Height = 10; }, false, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Text, UnderlineAndStrikeOutAddInk) {
    auto InkRows = [](bool Underline, bool StrikeOut) {
        TPage Page;
        TFontData F = Page.DC()->Font();
        F.Underline = Underline;
        F.StrikeOut = StrikeOut;
        Page.DC()->SelectFont(F);
        RECT R{0, 0, 200, 40};
        DrawTextA(Page.DC(), "acemnorsuvwxz", -1, &R, Caption);
        return CountPixels(Page.Image, [](uint32_t P) { return P != White; });
    };
    int Plain = InkRows(false, false);
    EXPECT_GT(InkRows(true, false), Plain + 30);
    EXPECT_GT(InkRows(false, true), Plain + 30);
}

// ---------------------------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------------------------

struct FamilyRow {
    const char* Asked;
    const char* Drawn;
    const char* DrawnBoldItalic = nullptr; // when not Drawn
};

void PrintTo(const FamilyRow& Row, std::ostream* Out) {
    *Out << Row.Asked;
}

class TextFontMapping : public testing::TestWithParam<FamilyRow> {};

TEST_P(TextFontMapping, ResolvesToTheProjectsFace) {
    TFontData F;
    F.Name = GetParam().Asked;
    EXPECT_EQ(TextService::ResolvedFamily(F), GetParam().Drawn);
    F.Bold = true;
    F.Italic = true;
    EXPECT_EQ(TextService::ResolvedFamily(F),
              GetParam().DrawnBoldItalic ? GetParam().DrawnBoldItalic : GetParam().Drawn);
}

INSTANTIATE_TEST_SUITE_P(Text, TextFontMapping,
                         testing::Values(FamilyRow{"Segoe UI", "Open Sans"},
                                         // Wine's metric-compatible faces (fonts-wine).
                                         // The bitmap face has no bold or italic strikes.
                                         FamilyRow{"MS Sans Serif", "MS Sans Serif", "Tahoma"},
                                         FamilyRow{"Tahoma", "Tahoma"},
                                         FamilyRow{"MS Shell Dlg 2", "Open Sans"},
                                         // The system's own faces are still there.
                                         FamilyRow{"DejaVu Sans", "DejaVu Sans"}),
                         [](const auto& Info) {
                             std::string S = Info.param.Asked;
                             std::erase(S, ' ');
                             return S;
                         });

// "MS Sans Serif" comes as bitmap strikes of 13, 16 and 20 pixels, drawn for ems of 11, 13 and
// 16. It is drawn at those sizes only; Tahoma, an outline face, stands in at every other.
TEST(TextFontMapping, BitmapFaceOnlyAtItsStrikes) {
    const struct {
        int32_t Height;
        const char* Drawn;
    } Rows[] = {{-11, "MS Sans Serif"}, {0, "MS Sans Serif"},  {-13, "MS Sans Serif"},
                {-16, "MS Sans Serif"}, {13, "MS Sans Serif"}, {20, "MS Sans Serif"},
                {-12, "Tahoma"},        {-14, "Tahoma"},       {-17, "Tahoma"},
                {-22, "Tahoma"},        {14, "Tahoma"},        {-1000, "Tahoma"}};
    for (const auto& Row : Rows) {
        TFontData F;
        F.Height = Row.Height;
        EXPECT_EQ(TextService::ResolvedFamily(F), Row.Drawn) << "Height " << Row.Height;
    }
}

// The glyphs drawn for the demo's labels are the 13-pixel strike's own bitmaps, each where the
// strike's advances put it: FreeType reads them here straight from the font file. Scaled, or
// drawn through unhinted metrics, strokes went missing ("TextShadow" read "lextShadow") and the
// captions came out narrower than the form's stored label widths.
TEST(TextStrikes, LabelsAreTheStrikesOwnBitmaps) {
    const char* File = "/usr/share/wine/fonts/ms_sans_serif.ttf";
    FT_Library Library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&Library), 0);
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> LibraryOwner(Library,
                                                                              FT_Done_FreeType);
    FT_Face Face = nullptr;
    ASSERT_EQ(FT_New_Face(Library, File, 0, &Face), 0) << File << " (fonts-wine)";
    int Strike = -1;
    for (int I = 0; I < Face->num_fixed_sizes; ++I)
        if (Face->available_sizes[I].height == 13)
            Strike = I;
    ASSERT_GE(Strike, 0);
    ASSERT_EQ(FT_Select_Size(Face, Strike), 0);
    const int Baseline = int(Face->size->metrics.ascender >> 6);

    for (const char* Text : {"TextShadow", "Paint style", "Tab 1 of 20", "Press the add button",
                             "MaxTabWidth", "ShowCloseButtons"}) {
        SCOPED_TRACE(Text);
        constexpr int W = 160, H = 16;
        std::vector<bool> Expected(W * H, false);
        int Pen = 0;
        for (const char* C = Text; *C; ++C) {
            ASSERT_EQ(FT_Load_Char(Face, FT_ULong(*C), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
            const FT_GlyphSlot G = Face->glyph;
            const FT_Bitmap& B = G->bitmap;
            for (unsigned Y = 0; Y < B.rows; ++Y)
                for (unsigned X = 0; X < B.width; ++X) {
                    const unsigned char* Row = B.buffer + ptrdiff_t(Y) * B.pitch;
                    const bool On = B.pixel_mode == FT_PIXEL_MODE_MONO
                                        ? Row[X / 8] & (0x80 >> (X % 8))
                                        : Row[X] >= 128;
                    const int PX = Pen + G->bitmap_left + int(X);
                    const int PY = Baseline - G->bitmap_top + int(Y);
                    if (On && PX >= 0 && PX < W && PY >= 0 && PY < H)
                        Expected[size_t(PY * W + PX)] = true;
                }
            Pen += int(G->advance.x >> 6);
        }
        TPage Page(W, H);
        TFontData F; // the form's font: 8-point "MS Sans Serif", an em of 11 pixels
        Page.DC()->SelectFont(F);
        RECT R{0, 0, W, H};
        DrawTextA(Page.DC(), Text, -1, &R, DT_LEFT | DT_SINGLELINE);
        int Wrong = 0;
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                Wrong +=
                    Page.Image.Pixel(X, Y) != (Expected[size_t(Y * W + X)] ? 0xFF000000 : White);
        EXPECT_EQ(Wrong, 0);
        // And it measures what the strike's advances add up to.
        RECT M{};
        DrawTextA(Page.DC(), Text, -1, &M, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_EQ(M.Right, Pen);
    }
}

// A strike's advances are wider than the ones pango shapes with; a layout cut to a width with an
// ellipsis still fits that width, and one centred in it stays centred.
TEST(TextStrikes, EllipsisAndCentringKeepToTheWidth) {
    TPage Page(200, 16);
    TFontData F;
    Page.DC()->SelectFont(F);
    for (int Width : {40, 61, 89, 120}) {
        SCOPED_TRACE(Width);
        std::fill_n(Page.Image.Bits(), 200 * 16, White);
        RECT R{10, 0, 10 + Width, 16};
        DrawTextA(Page.DC(), "ShowCloseButtons", -1, &R,
                  DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
        const TRect Box = Ink(Page.Image);
        ASSERT_FALSE(Box.IsEmpty());
        EXPECT_GE(Box.Left, R.Left);
        EXPECT_LE(Box.Right, R.Right);
        EXPECT_LE(std::abs((Box.Left - R.Left) - (R.Right - Box.Right)), 2) << "centred";
    }
}

// ---------------------------------------------------------------------------------------------
// UTF-8 and UTF-16
// ---------------------------------------------------------------------------------------------

struct UtfRow {
    const char* Name;
    std::string Utf8;
    std::u16string Utf16;
};

void PrintTo(const UtfRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class TextUtfRoundTrip : public testing::TestWithParam<UtfRow> {};

TEST_P(TextUtfRoundTrip, BothWays) {
    const UtfRow& R = GetParam();
    EXPECT_EQ(AnsiToWide(R.Utf8), R.Utf16);
    EXPECT_EQ(WideToAnsi(R.Utf16.c_str(), int(R.Utf16.size())), R.Utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextUtfRoundTrip,
    testing::Values(UtfRow{"Empty", "", u""}, UtfRow{"Ascii", "Tab 1", u"Tab 1"},
                    UtfRow{"TwoByte",
                           "Gr\xC3\xB6\xC3\x9F"
                           "e",
                           u"Gr\u00F6\u00DFe"},
                    UtfRow{"ThreeByte", "\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
                    UtfRow{"SurrogatePair", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
                    UtfRow{"Highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                    UtfRow{"EmbeddedZero", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct BadUtf8Row {
    const char* Name;
    std::string Utf8;
    std::u16string Utf16;
};

void PrintTo(const BadUtf8Row& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class TextBadUtf8 : public testing::TestWithParam<BadUtf8Row> {};

TEST_P(TextBadUtf8, BecomesReplacementCharacters) {
    EXPECT_EQ(AnsiToWide(GetParam().Utf8), GetParam().Utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextBadUtf8,
    testing::Values(BadUtf8Row{"StrayContinuation", "a\x80z", u"a\uFFFDz"},
                    BadUtf8Row{"InvalidLead", "\xFF\xFE", u"\uFFFD\uFFFD"},
                    BadUtf8Row{"TruncatedAtEnd", "a\xC3", u"a\uFFFD"},
                    BadUtf8Row{"TruncatedFourByte", "\xF0\x9F\x98z", u"\uFFFDz"},
                    BadUtf8Row{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    BadUtf8Row{"OverlongThreeByte", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
                    BadUtf8Row{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    BadUtf8Row{"PastUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Text, UnpairedSurrogatesBecomeReplacementCharacters) {
    const char16_t Lone[] = {u'a', 0xD800, u'b', 0xDC00, 0xDBFF, 0};
    EXPECT_EQ(WideToAnsi(Lone, -1), "a\uFFFD"
                                    "b\uFFFD\uFFFD");
    const char16_t Reversed[] = {0xDC00, 0xD800};
    EXPECT_EQ(WideToAnsi(Reversed, 2), "\uFFFD\uFFFD");
    EXPECT_EQ(WideToAnsi(nullptr, -1), "");
}

TEST(Text, IllFormedTextDrawsWithoutPangoComplaining) {
    int Complaints = 0;
    guint Handler = g_log_set_handler(
        "Pango", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer Count) {
            ++*static_cast<int*>(Count);
        },
        &Complaints);
    TPage Page;
    RECT R{0, 0, 200, 40};
    DrawTextA(Page.DC(), "bad \xFF\xC3 and \xED\xA0\x80 end", -1, &R, Caption);
    EXPECT_FALSE(Ink(Page.Image).IsEmpty());
    DrawTextA(Page.DC(), "len\0gth", 7, &R, Caption);
    const char16_t Lone[] = {u'x', 0xD800, u'y', 0};
    DrawTextW(Page.DC(), Lone, -1, &R, Caption);
    DrawShadowText(Page.DC(), Lone, 3, &R, Caption, 0, 0xFFFFFF, 2, 1);
    g_log_remove_handler("Pango", Handler);
    EXPECT_EQ(Complaints, 0);
    EXPECT_EQ(ValidUtf8("ok\xFFok"), "ok\uFFFDok");
    EXPECT_EQ(ValidUtf8(std::string("cut\0here", 8)), "cut");
}

TEST(Text, NullArgumentsDrawNothing) {
    RECT R{0, 0, 10, 10};
    EXPECT_EQ(DrawTextA(nullptr, "x", -1, &R, Caption), 0);
    TPage Page;
    EXPECT_EQ(DrawTextA(Page.DC(), "x", -1, nullptr, Caption), 0);
    EXPECT_EQ(DrawTextA(Page.DC(), nullptr, -1, &R, Caption), 0);
    EXPECT_EQ(DrawShadowText(Page.DC(), nullptr, -1, &R, Caption, 0, 0, 2, 1), 0);
    EXPECT_TRUE(Ink(Page.Image).IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Kept caption images
// ---------------------------------------------------------------------------------------------

uint64_t Renders() {
    return TextService::CaptionCacheStats().Renders;
}

bool SamePixels(TOffscreen& A, TOffscreen& B) {
    return std::equal(A.Bits(), A.Bits() + A.Width() * A.Height(), B.Bits());
}

TEST(TextCache, RepeatedCaptionComesFromTheCacheWithTheSamePixels) {
    TextService::ClearCaptionCache();
    RECT R{10, 5, 150, 35};
    TPage First;
    DrawTextA(First.DC(), "Kept pixels", -1, &R, Caption);
    const uint64_t After = Renders();
    // Another image, another place: the rectangle moves, the caption's pixels do not change.
    TPage Second(220, 60);
    Second.DC()->SetOrigin({7, 11});
    DrawTextA(Second.DC(), "Kept pixels", -1, &R, Caption);
    EXPECT_EQ(Renders(), After);
    ASSERT_FALSE(Ink(First.Image).IsEmpty());
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 200; ++X)
            ASSERT_EQ(First.Image.Pixel(X, Y), Second.Image.Pixel(X + 7, Y + 11)) << X << "," << Y;
}

struct KeyRow {
    const char* Name;
    void (*Change)(HDC, std::string&, RECT&, UINT&);
};

void PrintTo(const KeyRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class TextCacheKey : public testing::TestWithParam<KeyRow> {};

TEST_P(TextCacheKey, ChangingAnyPartDrawsAnew) {
    TextService::ClearCaptionCache();
    std::string Text = "Key part";
    RECT R{10, 5, 150, 35};
    UINT Format = Caption;
    TPage Page;
    SetTextColor(Page.DC(), RGB(0, 0, 128));
    DrawTextA(Page.DC(), Text.c_str(), -1, &R, Format);
    TPage Before;
    SetTextColor(Before.DC(), RGB(0, 0, 128));
    DrawTextA(Before.DC(), Text.c_str(), -1, &R, Format);
    const uint64_t Kept = Renders();

    GetParam().Change(Page.DC(), Text, R, Format);
    TPage Changed;
    SetTextColor(Changed.DC(), Page.DC()->TextColor());
    Changed.DC()->SelectFont(Page.DC()->Font());
    DrawTextA(Changed.DC(), Text.c_str(), -1, &R, Format);
    EXPECT_EQ(Renders(), Kept + 1);
    EXPECT_FALSE(SamePixels(Changed.Image, Before.Image));
    // And the changed caption is kept in turn.
    TPage Again;
    SetTextColor(Again.DC(), Page.DC()->TextColor());
    Again.DC()->SelectFont(Page.DC()->Font());
    DrawTextA(Again.DC(), Text.c_str(), -1, &R, Format);
    EXPECT_EQ(Renders(), Kept + 1);
    EXPECT_TRUE(SamePixels(Changed.Image, Again.Image));
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextCacheKey,
    testing::Values(
        KeyRow{"Colour",
               [](HDC DC, std::string&, RECT&, UINT&) { SetTextColor(DC, RGB(200, 0, 0)); }},
        KeyRow{"Text", [](HDC, std::string& T, RECT&, UINT&) { T = "Key parts"; }},
        // The centred caption moves within a wider rectangle, and a narrower one cuts it.
        KeyRow{"RectWidth", [](HDC, std::string&, RECT& R, UINT&) { R.Right += 9; }},
        KeyRow{"RectHeight", [](HDC, std::string&, RECT& R, UINT&) { R.Bottom -= 5; }},
        KeyRow{"RectCutsIt", [](HDC, std::string&, RECT& R, UINT&) { R.Right = R.Left + 40; }},
        KeyRow{"Format", [](HDC, std::string&, RECT&, UINT& F) { F = DT_LEFT | DT_SINGLELINE; }},
        KeyRow{"FontBold",
               [](HDC DC, std::string&, RECT&, UINT&) {
                   TFontData F = DC->Font();
                   F.Bold = true;
                   DC->SelectFont(F);
               }},
        KeyRow{"FontHeight",
               [](HDC DC, std::string&, RECT&, UINT&) {
                   TFontData F = DC->Font();
                   F.Height = -14;
                   DC->SelectFont(F);
               }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TextCache, StaysWithinItsBounds) {
    TextService::ClearCaptionCache();
    TPage Page(400, 120);
    // Many small captions pass the count; a few large ones pass the bytes.
    for (int I = 0; I < 3 * TextService::CaptionCacheSize; ++I) {
        RECT R{0, 0, 200, 40};
        std::string S = "Tab " + std::to_string(I);
        DrawTextA(Page.DC(), S.c_str(), -1, &R, Caption);
        ASSERT_LE(TextService::CaptionCacheStats().Entries, TextService::CaptionCacheSize);
    }
    TFontData Big = Page.DC()->Font();
    Big.Height = -60;
    Page.DC()->SelectFont(Big);
    for (int I = 0; I < 40; ++I) {
        RECT R{0, 0, 400, 120};
        std::string S = "Big " + std::to_string(I);
        DrawTextA(Page.DC(), S.c_str(), -1, &R, Caption);
        ASSERT_LE(TextService::CaptionCacheStats().Bytes, TextService::CaptionCacheBytes);
    }
    EXPECT_GT(TextService::CaptionCacheStats().Bytes, TextService::CaptionCacheBytes / 2);

    // A caption whose image alone is too large is drawn straight, and still drawn.
    const uint64_t Straight = TextService::CaptionCacheStats().Straight;
    TOffscreen Huge(1200, 800);
    std::fill_n(Huge.Bits(), 1200 * 800, White);
    Big.Height = -400;
    Huge.DC()->SelectFont(Big);
    RECT R{0, 0, 1200, 800};
    DrawTextA(Huge.DC(), "WW", -1, &R, Caption);
    EXPECT_EQ(TextService::CaptionCacheStats().Straight, Straight + 1);
    EXPECT_LE(TextService::CaptionCacheStats().Bytes, TextService::CaptionCacheBytes);
    EXPECT_FALSE(Ink(Huge).IsEmpty());
}

TEST(TextCache, KeptCaptionIsCutToTheContextClip) {
    TextService::ClearCaptionCache();
    RECT R{10, 5, 190, 35};
    TPage Whole;
    DrawTextA(Whole.DC(), "Cut by the clip", -1, &R, Caption);
    const TRect Box = Ink(Whole.Image);
    ASSERT_GT(Box.Width(), 20);
    // The same kept caption through a clip across its middle, and with an origin.
    const TRect Clip{Box.Left + Box.Width() / 3, 0, Box.Left + 2 * Box.Width() / 3, 40};
    TPage Cut;
    Cut.DC()->SetOrigin({3, 0});
    Cut.DC()->SetClip(Clip);
    const uint64_t Kept = Renders();
    RECT Moved{R.Left - 3, R.Top, R.Right - 3, R.Bottom};
    DrawTextA(Cut.DC(), "Cut by the clip", -1, &Moved, Caption);
    EXPECT_EQ(Renders(), Kept);
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 200; ++X) {
            const uint32_t Expected = Clip.Contains({X, Y}) ? Whole.Image.Pixel(X, Y) : White;
            ASSERT_EQ(Cut.Image.Pixel(X, Y), Expected) << X << "," << Y;
        }
}

// ---------------------------------------------------------------------------------------------
// Canvas text
// ---------------------------------------------------------------------------------------------

TEST(Canvas, TextOutAndTextExtentAgree) {
    TPage Page;
    TCanvas C;
    C.SetHandle(Page.DC());
    C.Font().SetName("Segoe UI");
    C.Font().SetColor(clBlack);
    TPoint Size = C.TextExtent("Label");
    EXPECT_GT(Size.X, 15);
    EXPECT_GT(Size.Y, 10);
    SetBkMode(Page.DC(), TRANSPARENT);
    C.TextOut(30, 10, "Label");
    TRect Box = Ink(Page.Image);
    EXPECT_GE(Box.Left, 30);
    EXPECT_LE(Box.Right, 30 + Size.X + 1);
    EXPECT_GE(Box.Top, 10);
    EXPECT_LE(Box.Bottom, 10 + Size.Y);
    EXPECT_EQ(C.TextExtent(""), (TPoint{0, 0}));
}

} // namespace
