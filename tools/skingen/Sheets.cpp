// The skin sheets.
//
// Sections:
//   1. Shapes shared by the tab and the add button
//   2. Tab sheet
//   3. Close-button sheet
//   4. Add-button sheet, and the tab-list sheet in the same glass
//   5. Band sheets
//
// Colours are written as the sheet stores them: premultiplied bytes at the frame's alpha.
#include "Art.h"
#include "Skin.h"

#include <algorithm>
#include <cmath>

using namespace nimb;

namespace skingen {

namespace {

// ---------------------------------------------------------------------------------------------
// 1. Shapes shared by the tab and the add button
// ---------------------------------------------------------------------------------------------

// Far enough below any frame that the open bottom edge never comes into view.
constexpr double Below = 100;

// A tab's top corner as a cubic from the side (Side, 8) to the top edge at (Side + W, 0),
// W columns wide. Its top end stays nearly flat while the lower part leans out, so that the
// top row keeps clear of the outer four columns and the side is reached by row 8.
void CornerUp(TShape& S, double Side, double W) {
    double K = W / 7;
    S.CurveTo(Side + 0.6 * K, 5, Side + 3.2 * K, 0, Side + W, 0);
}
// The same corner mirrored, from the top edge at (Side - W, 0) down to the side (Side, 8).
void CornerDown(TShape& S, double Side, double W) {
    double K = W / 7;
    S.CurveTo(Side - 3.2 * K, 0, Side - 0.6 * K, 5, Side, 8);
}

// The colours of one glass frame: outline, highlight row, inner rim and body.
struct TGlass {
    double Alpha;
    uint32_t Outline, Highlight;
    TRamp Rim, Body;
    double SideLight; // how far the body lightens towards the rim next to a side
};

// Outline at depth 0 to 1, the highlight (upper part) or the rim (sides) from 1 to 2, then
// the body. Near a side the body leans towards the rim colour, SideDistance giving the number
// of body columns between the pixel and that side.
TPm PaintGlass(const TGlass& G, int Row, double Depth, double SampleY, double SideDistance) {
    if (Depth < 1)
        return Stored(G.Outline, G.Alpha);
    if (Depth < 2)
        return SampleY < 2 ? Stored(G.Highlight, G.Alpha) : G.Rim.At(Row, G.Alpha);
    double T = G.SideLight * std::exp(-SideDistance / 1.4);
    return Mix(G.Body.At(Row, G.Alpha), G.Rim.At(Row, G.Alpha), T);
}

// ---------------------------------------------------------------------------------------------
// 2. Tab sheet
// ---------------------------------------------------------------------------------------------

constexpr int TabW = 25, TabH = 25;

TShape TabShape() {
    TShape S;
    S.MoveTo(0, Below);
    S.LineTo(0, 8);
    CornerUp(S, 0, 7);
    S.LineTo(TabW - 7, 0);
    CornerDown(S, TabW, 7);
    S.LineTo(TabW, Below);
    S.Close();
    return S;
}

} // namespace

void DrawTabs(TBitmap& Sheet, int Scale) {
    const TGlass Frames[3] = {
        {155,
         0x596168,
         0x979A9C,
         {{2, 0x7A8B93}, {24, 0x8A969B}},
         {{2, 0x8C949A}, {23, 0x5A8599}},
         0.35},
        {222,
         0x92947E,
         0xDDDCD6,
         {{2, 0xDDDABD}, {24, 0xD1CEB2}},
         {{2, 0xC5C3B3}, {24, 0xB5AB77}},
         0.7},
        {255,
         0x909DA9,
         0xF5FAFD,
         {{2, 0xC7E3F1}, {24, 0xE1F5FD}},
         {{2, 0xE6F1F7}, {10, 0xBADEE8}, {11, 0x96C1DE}, {22, 0xAEDFF2}},
         0.35},
    };
    TShape Shape = TabShape();
    TArt Art(TabW, 3 * TabH, Scale);
    for (int F = 0; F < 3; ++F) {
        const TGlass& G = Frames[F];
        FillShape(Art, F * TabH, TabH, Shape, [&](int X, int Y, double Depth, double, double SY) {
            return PaintGlass(G, Y, Depth, SY, std::min(X - 2, TabW - 3 - X));
        });
    }
    // The selected tab opens into the band: its foot has no outline or rim.
    for (int X : {0, 1, TabW - 2, TabW - 1})
        Art.Set(X, 3 * TabH - 1, Stored(0xE5F7FE, 255));

    Sheet.SetSize(TabW * Scale, 3 * TabH * Scale);
    Art.CopyTo(Sheet, 0);
}

namespace {

// A column's tab: the top corners of a tab, the same corners mirrored at the foot, which
// stands a row above the frame's last one; every edge is outlined.
TShape SideTabShape() {
    constexpr double Foot = TabH - 1, K = 1;
    TShape S;
    S.MoveTo(0, Foot - 8);
    S.LineTo(0, 8);
    CornerUp(S, 0, 7);
    S.LineTo(TabW - 7, 0);
    CornerDown(S, TabW, 7);
    S.LineTo(TabW, Foot - 8);
    S.CurveTo(TabW - 0.6 * K, Foot - 5, TabW - 3.2 * K, Foot, TabW - 7, Foot);
    S.LineTo(7, Foot);
    S.CurveTo(3.2 * K, Foot, 0.6 * K, Foot - 5, 0, Foot - 8);
    S.Close(true);
    return S;
}

} // namespace

void DrawSideTabs(TBitmap& Sheet, int Scale) {
    // The tab sheet's glass, its selected face lit the same way but closed at the foot.
    const TGlass Frames[3] = {
        {155,
         0x596168,
         0x979A9C,
         {{2, 0x7A8B93}, {23, 0x8A969B}},
         {{2, 0x8C949A}, {22, 0x5A8599}},
         0.35},
        {222,
         0x92947E,
         0xDDDCD6,
         {{2, 0xDDDABD}, {23, 0xD1CEB2}},
         {{2, 0xC5C3B3}, {23, 0xB5AB77}},
         0.7},
        {255,
         0x909DA9,
         0xF5FAFD,
         {{2, 0xC7E3F1}, {23, 0xE1F5FD}},
         {{2, 0xE6F1F7}, {10, 0xBADEE8}, {11, 0x96C1DE}, {21, 0xAEDFF2}},
         0.35},
    };
    TShape Shape = SideTabShape();
    TArt Art(TabW, 3 * TabH, Scale);
    for (int F = 0; F < 3; ++F) {
        const TGlass& G = Frames[F];
        FillShape(Art, F * TabH, TabH, Shape, [&](int X, int Y, double Depth, double, double SY) {
            return PaintGlass(G, Y, Depth, SY, std::min(X - 2, TabW - 3 - X));
        });
    }
    Sheet.SetSize(TabW * Scale, 3 * TabH * Scale);
    Art.CopyTo(Sheet, 0);
}

// ---------------------------------------------------------------------------------------------
// 3. Close-button sheet
// ---------------------------------------------------------------------------------------------

namespace {

constexpr int ButtonW = 31, ButtonH = 16;
constexpr int BarLeft = 2, BarRight = 28, BarBottom = 13, BarMiddle = 15;

// How much of a pixel the bar covers: flat top, curved bottom corners.
double BarCoverage(int X, int Y) {
    if (Y < 0 || Y > BarBottom || X < BarLeft || X > BarRight)
        return 0;
    if (Y == BarBottom && (X == BarLeft || X == BarRight))
        return 0;
    if (Y == BarBottom - 1 && (X == BarLeft || X == BarRight))
        return 0.5;
    return 1;
}

// The X glyph: two 3-pixel diagonal strokes over rows 2 to 8 crossing at column 15, ringed by
// a 1-pixel outline, so the whole glyph covers columns 10 to 20 and rows 1 to 9.
bool GlyphFace(int X, int Y) {
    if (Y < 2 || Y > 8)
        return false;
    int K = Y - 2;
    return (X >= 11 + K && X <= 13 + K) || (X >= 17 - K && X <= 19 - K);
}
bool GlyphOutline(int X, int Y) {
    if (GlyphFace(X, Y))
        return false;
    for (int DY = -1; DY <= 1; ++DY)
        for (int DX = -1; DX <= 1; ++DX)
            if (GlyphFace(X + DX, Y + DY))
                return true;
    return false;
}

struct TButtonLook {
    double TopAlpha, Alpha; // rows 0 to 5, and the rest
    TRamp Upper;            // rows 0 to 5
    TRamp LowerMiddle;      // rows 6 to 11, in the middle column
    TRamp LowerEdge;        // rows 6 to 11, at the bar's ends
    uint32_t Line, Edge;    // rows 12 and 13
    TRamp Face;             // the glyph, rows 2 to 8
    uint32_t GlyphLine;
    bool Shadow;
};

TPm BarColour(const TButtonLook& L, int X, int Y) {
    double A = Y <= 5 ? L.TopAlpha : L.Alpha;
    if (Y <= 5)
        return L.Upper.At(Y, A);
    if (Y <= 11) {
        double T = double(X - BarMiddle) / (BarRight - BarMiddle);
        return Mix(L.LowerMiddle.At(Y, A), L.LowerEdge.At(Y, A), T * T);
    }
    return Stored(Y == 12 ? L.Line : L.Edge, A);
}

} // namespace

void DrawButtons(TBitmap& Sheet, int Scale) {
    const TButtonLook Looks[3] = {
        {243,
         243,
         {{0, 0xD7E4E8}, {5, 0xC1D6DB}},
         {{6, 0x99BCC4}, {11, 0xB8D0D6}},
         {{6, 0x8CB3BD}, {11, 0xB8D0D6}},
         0xD8E5E8,
         0x779097,
         {{2, 0xFBFCFC}, {8, 0xD9E5E9}},
         0x83A3AC,
         false},
        {255,
         255,
         {{0, 0xFB9E8C}, {5, 0xF1755F}},
         {{6, 0xD02302}, {10, 0xDB5B1A}, {11, 0xE69530}},
         {{6, 0xD02302}, {10, 0xDB5B1A}, {11, 0xE69530}},
         0xF5E878,
         0x644C17,
         {{2, 0xFFFFFF}, {8, 0xD7D7D7}},
         0x535666,
         true},
        {243,
         242,
         {{0, 0xD3AB95}, {5, 0xBE7F64}},
         {{6, 0x851600}, {10, 0x7E3E08}, {11, 0x916E22}},
         {{6, 0x851600}, {10, 0x7E3E08}, {11, 0x916E22}},
         0xF2CB1E,
         0x775F11,
         {{2, 0xD5CDC8}, {8, 0xC5B2AC}},
         0x6B656E,
         false},
    };
    TArt Art(ButtonW, 3 * ButtonH, Scale);
    for (int F = 0; F < 3; ++F) {
        const TButtonLook& L = Looks[F];
        int Top = F * ButtonH;
        for (int Y = 0; Y < ButtonH; ++Y)
            for (int X = 0; X < ButtonW; ++X) {
                TPm Under;
                if (L.Shadow && BarCoverage(X, Y) < 1) {
                    // A soft shadow two pixels wide: dark next to the bar, fainter beyond.
                    double Nearest = 9;
                    for (int BY = 0; BY <= BarBottom; ++BY)
                        for (int BX = BarLeft; BX <= BarRight; ++BX)
                            if (BarCoverage(BX, BY) > 0)
                                Nearest = std::min(Nearest, std::hypot(BX - X, BY - Y));
                    if (Nearest <= 1)
                        Under = Stored(0x401100, 66);
                    else if (Nearest <= 2.3)
                        Under = Stored(0x150500, 28);
                }
                double Cover = BarCoverage(X, Y);
                TPm Bar;
                if (Cover > 0) {
                    double A = Y <= 5 ? L.TopAlpha : L.Alpha;
                    if (GlyphFace(X, Y))
                        Bar = L.Face.At(Y, A);
                    else if (GlyphOutline(X, Y))
                        Bar = Stored(L.GlyphLine, A);
                    else
                        Bar = BarColour(L, X, Y);
                    Bar = Scaled(Bar, Cover);
                }
                Art.Set(X, Top + Y, Over(Bar, Under));
            }
    }
    Sheet.SetSize(ButtonW * Scale, 3 * ButtonH * Scale);
    Art.CopyTo(Sheet, 0);
}

// ---------------------------------------------------------------------------------------------
// 4. Add-button sheet
// ---------------------------------------------------------------------------------------------

namespace {

constexpr int AddW = 22, AddH = 20;

// The right-hand end of a tab whose left edge leans out over the top four rows. Only the top
// and the right side are outlined: the left edge meets the last tab.
TShape AddShape() {
    TShape S;
    S.MoveTo(5, Below);
    S.LineTo(5, 4, false);
    S.LineTo(4, 4, false);
    S.LineTo(4, 2, false);
    S.LineTo(3, 2, false);
    S.LineTo(3, 0, false);
    S.LineTo(14, 0);
    CornerDown(S, AddW, 8);
    S.LineTo(AddW, Below);
    S.Close();
    return S;
}

bool PlusBar(int X, int Y) {
    return (X >= 10 && X <= 12 && Y >= 5 && Y <= 15) || (X >= 6 && X <= 16 && Y >= 9 && Y <= 11);
}
bool PlusCentre(int X, int Y) {
    return (X == 11 && Y >= 5 && Y <= 15) || (Y == 10 && X >= 6 && X <= 16);
}

struct TAddLook {
    TGlass Glass;
    uint32_t Plus, PlusCentreLine;
    TPm Halo;
    double PlusTopAlpha; // the plus's top row; the rest is opaque
};

// The add button's three looks; the tab-list button wears the same glass.
const TAddLook AddLooks[3] = {
    {{155,
      0x586067,
      0x979A9C,
      {{2, 0x7A8B93}, {19, 0x8A969B}},
      {{2, 0x8C949A}, {19, 0x628799}},
      0.35},
     0xF2FAFF,
     0xA2B8C6,
     Straight(0x1C2A36, 40),
     255},
    {{222,
      0x91947E,
      0xD7D7CE,
      {{2, 0xDDDABD}, {19, 0xD1CEB2}},
      {{2, 0xC6C5B4}, {19, 0xB8B07B}},
      0.7},
     0xFFFFF2,
     0xC6C6A2,
     Straight(0x3A3418, 40),
     255},
    {{222,
      0x656E76,
      0xA5AAAC,
      {{2, 0x98A1A5}, {19, 0x7E929B}},
      {{2, 0x909A9E}, {19, 0x628693}},
      0.35},
     0xF2FAFF,
     0xA2B8C6,
     Straight(0x1C2A36, 48),
     222},
};

// A glass button of AddH-row frames in the add button's looks, with a glyph: Glyph tells the
// glyph's pixels, Centre its lighter centre line, TopRow the row drawn at the look's top alpha.
void DrawGlyphButton(TBitmap& Sheet, int Scale, int W, const TShape& Shape, bool (*Glyph)(int, int),
                     bool (*Centre)(int, int), int TopRow) {
    TArt Art(W, 3 * AddH, Scale);
    for (int F = 0; F < 3; ++F) {
        const TAddLook& L = AddLooks[F];
        int Top = F * AddH;
        FillShape(Art, Top, AddH, Shape, [&](int X, int Y, double Depth, double, double SY) {
            return PaintGlass(L.Glass, Y, Depth, SY, W - 3 - X);
        });
        for (int Y = 0; Y < AddH; ++Y)
            for (int X = 0; X < W; ++X) {
                bool Halo = false;
                for (int DY = -1; DY <= 1 && !Glyph(X, Y); ++DY)
                    for (int DX = -1; DX <= 1; ++DX)
                        Halo = Halo || Glyph(X + DX, Y + DY);
                if (Halo)
                    Art.Blend(X, Top + Y, L.Halo);
                if (Glyph(X, Y)) {
                    uint32_t C = Centre(X, Y) ? L.PlusCentreLine : L.Plus;
                    Art.Set(X, Top + Y, Straight(C, Y == TopRow ? L.PlusTopAlpha : 255));
                }
            }
    }
    Sheet.SetSize(W * Scale, 3 * AddH * Scale);
    Art.CopyTo(Sheet, 0);
}

} // namespace

void DrawAddButton(TBitmap& Sheet, int Scale) {
    DrawGlyphButton(Sheet, Scale, AddW, AddShape(), PlusBar, PlusCentre, 5);
}

// ---------------------------------------------------------------------------------------------
// 4b. Tab-list sheet
// ---------------------------------------------------------------------------------------------

namespace {

constexpr int ListW = 21;

// A small tab standing on the band, both sides outlined, rounded like a tab's top corners.
TShape ListShape() {
    TShape S;
    S.MoveTo(0, Below);
    S.LineTo(0, 8);
    CornerUp(S, 0, 6);
    S.LineTo(ListW - 6, 0);
    CornerDown(S, ListW, 6);
    S.LineTo(ListW, Below);
    S.Close();
    return S;
}

// A chevron pointing down, the sign of a list that drops open: two strokes two pixels thick
// meeting at the middle column.
bool ChevronBar(int X, int Y) {
    const int D = X < 10 ? 10 - X : X - 10;
    return Y >= 7 && Y <= 13 && D <= 5 && (Y - 7 == 5 - D || Y - 7 == 6 - D);
}
bool ChevronCentre(int X, int Y) {
    const int D = X < 10 ? 10 - X : X - 10;
    return ChevronBar(X, Y) && Y - 7 == 5 - D;
}

} // namespace

void DrawTabList(TBitmap& Sheet, int Scale) {
    DrawGlyphButton(Sheet, Scale, ListW, ListShape(), ChevronBar, ChevronCentre, 7);
}

// ---------------------------------------------------------------------------------------------
// 5. Band sheets
// ---------------------------------------------------------------------------------------------

namespace {

// One pixel per row, top row first: the stored bytes 0xRRGGBB and alpha. At 2x each row is
// two device rows of the same colour, so the band's rows stay exact.
void Band(const uint32_t (&Rows)[5][2], TBitmap& Sheet, int Scale) {
    Sheet.SetSize(Scale, 5 * Scale);
    for (int Y = 0; Y < 5 * Scale; ++Y)
        for (int X = 0; X < Scale; ++X)
            Sheet.SetPixel(X, Y, Rows[Y / Scale][1] << 24 | Rows[Y / Scale][0]);
}

} // namespace

void DrawBottom(TBitmap& Sheet, int Scale) {
    static const uint32_t Rows[5][2] = {
        {0x97A2AB, 217}, {0xCDE9F8, 255}, {0xAEDEF5, 255}, {0x9ED6F2, 255}, {0x8FC9E5, 255}};
    Band(Rows, Sheet, Scale);
}

void DrawScrollBottom(TBitmap& Sheet, int Scale) {
    static const uint32_t Rows[5][2] = {
        {0xA8A799, 217}, {0xF2EDD2, 255}, {0xECE4B7, 255}, {0xE7DDA8, 255}, {0xDAD19A, 255}};
    Band(Rows, Sheet, Scale);
}

} // namespace skingen
