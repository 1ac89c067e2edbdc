// The four tab icons, drawn with cairo at 16 x 16 on the pixel grid: strokes of odd width sit
// on half-pixel coordinates so that their edges stay crisp at this size.
#include "Skin.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace nimb;

namespace skingen {

namespace {

constexpr int Size = 16;

struct TSurfaceFree {
    void operator()(cairo_surface_t* S) const { cairo_surface_destroy(S); }
};
struct TCairoFree {
    void operator()(cairo_t* C) const { cairo_destroy(C); }
};

void Rgb(cairo_t* Cr, uint32_t C, double Alpha = 1) {
    cairo_set_source_rgba(Cr, (C >> 16 & 0xFF) / 255.0, (C >> 8 & 0xFF) / 255.0, (C & 0xFF) / 255.0,
                          Alpha);
}

// A vertical gradient from Top (at Y0) to Bottom (at Y1) as the current source.
void Gradient(cairo_t* Cr, double Y0, uint32_t Top, double Y1, uint32_t Bottom, double Alpha = 1) {
    cairo_pattern_t* P = cairo_pattern_create_linear(0, Y0, 0, Y1);
    auto Stop = [P, Alpha](double At, uint32_t C) {
        cairo_pattern_add_color_stop_rgba(P, At, (C >> 16 & 0xFF) / 255.0, (C >> 8 & 0xFF) / 255.0,
                                          (C & 0xFF) / 255.0, Alpha);
    };
    Stop(0, Top);
    Stop(1, Bottom);
    cairo_set_source(Cr, P);
    cairo_pattern_destroy(P);
}

void RoundRect(cairo_t* Cr, double X, double Y, double W, double H, double R) {
    cairo_new_sub_path(Cr);
    cairo_arc(Cr, X + W - R, Y + R, R, -M_PI / 2, 0);
    cairo_arc(Cr, X + W - R, Y + H - R, R, 0, M_PI / 2);
    cairo_arc(Cr, X + R, Y + H - R, R, M_PI / 2, M_PI);
    cairo_arc(Cr, X + R, Y + R, R, M_PI, 3 * M_PI / 2);
    cairo_close_path(Cr);
}

void FillRect(cairo_t* Cr, double X, double Y, double W, double H, uint32_t C, double A = 1) {
    Rgb(Cr, C, A);
    cairo_rectangle(Cr, X, Y, W, H);
    cairo_fill(Cr);
}

// A page: filled, outlined on the pixel grid, with a folded top-right corner.
void Page(cairo_t* Cr, double X, double Y, double W, double H, uint32_t Fill, uint32_t Line) {
    cairo_move_to(Cr, X + 0.5, Y + 0.5);
    cairo_line_to(Cr, X + W - 3.5, Y + 0.5);
    cairo_line_to(Cr, X + W - 0.5, Y + 3.5);
    cairo_line_to(Cr, X + W - 0.5, Y + H - 0.5);
    cairo_line_to(Cr, X + 0.5, Y + H - 0.5);
    cairo_close_path(Cr);
    Gradient(Cr, Y, 0xFFFFFF, Y + H, Fill);
    cairo_fill_preserve(Cr);
    Rgb(Cr, Line);
    cairo_set_line_width(Cr, 1);
    cairo_stroke(Cr);
}

// Light blue stacked pages, a magnifying glass over their top right.
void DrawPages(cairo_t* Cr) {
    Page(Cr, 0, 0, 11, 13, 0xB9D7F0, 0x6A94BD);
    Page(Cr, 3, 3, 11, 13, 0xCFE5F8, 0x3F73A8);
    for (int I = 0; I < 4; ++I)
        FillRect(Cr, 5, 8 + 2 * I, I == 3 ? 4 : 7, 1, 0x7FA7CF);

    // The lens: a pale glass disc in a dark rim, with a glint; the handle runs down-right.
    cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
    Rgb(Cr, 0x5A3E1E);
    cairo_set_line_width(Cr, 2.4);
    cairo_move_to(Cr, 13.2, 7.8);
    cairo_line_to(Cr, 15.0, 9.8);
    cairo_stroke(Cr);
    cairo_arc(Cr, 11, 5, 3.6, 0, 2 * M_PI);
    Rgb(Cr, 0xE8F6FF, 0.75);
    cairo_fill_preserve(Cr);
    Rgb(Cr, 0x26496E);
    cairo_set_line_width(Cr, 1.3);
    cairo_stroke(Cr);
    cairo_arc(Cr, 10.2, 4.2, 1.3, M_PI, 1.5 * M_PI);
    Rgb(Cr, 0xFFFFFF);
    cairo_set_line_width(Cr, 1);
    cairo_stroke(Cr);
}

// A blue panel holding a three-by-three grid of tiles, above a grey base with small coloured
// squares.
void DrawPanel(cairo_t* Cr) {
    RoundRect(Cr, 0.5, 0.5, 15, 10, 1.5);
    Gradient(Cr, 0, 0x4F94E8, 11, 0x1B4F9E);
    cairo_fill_preserve(Cr);
    Rgb(Cr, 0x163E78);
    cairo_set_line_width(Cr, 1);
    cairo_stroke(Cr);
    for (int Row = 0; Row < 3; ++Row)
        for (int Col = 0; Col < 3; ++Col)
            FillRect(Cr, 3 + 4 * Col, 2 + 3 * Row, 3, 2, Row == 0 ? 0xEAF4FF : 0xC4DDF7);

    RoundRect(Cr, 1.5, 11.5, 13, 4, 1);
    Gradient(Cr, 11, 0xE4E4E4, 16, 0x9A9A9A);
    cairo_fill_preserve(Cr);
    Rgb(Cr, 0x666666);
    cairo_stroke(Cr);
    const uint32_t Squares[4] = {0xE53B2C, 0x3DAA3A, 0xF2C12E, 0x2F7CE0};
    for (int I = 0; I < 4; ++I)
        FillRect(Cr, 3 + 3 * I, 13, 2, 2, Squares[I]);
}

// A mobile phone: grey body, blue screen, keypad below.
void DrawPhone(cairo_t* Cr) {
    RoundRect(Cr, 3.5, 0.5, 9, 15, 2);
    cairo_pattern_t* Body = cairo_pattern_create_linear(3, 0, 13, 0);
    cairo_pattern_add_color_stop_rgb(Body, 0, 0.56, 0.57, 0.60);
    cairo_pattern_add_color_stop_rgb(Body, 0.4, 0.86, 0.87, 0.89);
    cairo_pattern_add_color_stop_rgb(Body, 1, 0.50, 0.51, 0.54);
    cairo_set_source(Cr, Body);
    cairo_pattern_destroy(Body);
    cairo_fill_preserve(Cr);
    Rgb(Cr, 0x3C3F44);
    cairo_set_line_width(Cr, 1);
    cairo_stroke(Cr);

    FillRect(Cr, 5, 2, 6, 6, 0x1F3F66);
    cairo_rectangle(Cr, 6, 3, 4, 4);
    Gradient(Cr, 3, 0x8CCBFF, 7, 0x2A78D6);
    cairo_fill(Cr);
    FillRect(Cr, 6, 3, 4, 1, 0xC9E8FF);

    for (int Row = 0; Row < 3; ++Row)
        for (int Col = 0; Col < 3; ++Col)
            FillRect(Cr, 5 + 2 * Col, 9 + 2 * Row, 1, 1, 0x2B2D31);
    FillRect(Cr, 11, 9, 1, 1, 0x2B2D31);
}

// A translucent waste bin with a blue recycling emblem.
void DrawBin(cairo_t* Cr) {
    // The body narrows towards the foot; its glass lets the background through.
    cairo_move_to(Cr, 2.5, 4.5);
    cairo_line_to(Cr, 13.5, 4.5);
    cairo_line_to(Cr, 12.5, 15.5);
    cairo_line_to(Cr, 3.5, 15.5);
    cairo_close_path(Cr);
    cairo_pattern_t* Glass = cairo_pattern_create_linear(2, 0, 14, 0);
    cairo_pattern_add_color_stop_rgba(Glass, 0, 0.70, 0.80, 0.86, 0.75);
    cairo_pattern_add_color_stop_rgba(Glass, 0.35, 0.93, 0.97, 1.00, 0.45);
    cairo_pattern_add_color_stop_rgba(Glass, 1, 0.62, 0.73, 0.80, 0.75);
    cairo_set_source(Cr, Glass);
    cairo_pattern_destroy(Glass);
    cairo_fill_preserve(Cr);
    Rgb(Cr, 0x4E6A7E, 0.95);
    cairo_set_line_width(Cr, 1);
    cairo_stroke(Cr);

    // The rim and its handle.
    RoundRect(Cr, 1.5, 2.5, 13, 2, 0.8);
    Gradient(Cr, 2, 0xF4FAFF, 5, 0xAFC3D0, 0.95);
    cairo_fill_preserve(Cr);
    Rgb(Cr, 0x4E6A7E);
    cairo_stroke(Cr);
    cairo_rectangle(Cr, 5.5, 0.5, 5, 2);
    Rgb(Cr, 0x4E6A7E);
    cairo_stroke(Cr);

    // The emblem: three arrows chasing each other round a circle.
    const double CX = 8, CY = 10.2, R = 2.9;
    cairo_set_line_width(Cr, 1.5);
    Rgb(Cr, 0x1464D2);
    for (int I = 0; I < 3; ++I) {
        double A0 = -M_PI / 2 + I * 2 * M_PI / 3 + 0.25, A1 = A0 + 2 * M_PI / 3 - 0.75;
        cairo_arc(Cr, CX, CY, R, A0, A1);
        cairo_stroke(Cr);
        // The head, pointing along the circle at the arc's end.
        double HX = CX + R * std::cos(A1), HY = CY + R * std::sin(A1);
        double TX = -std::sin(A1), TY = std::cos(A1);
        cairo_move_to(Cr, HX + 1.6 * TX, HY + 1.6 * TY);
        cairo_line_to(Cr, HX - 1.1 * TY - 0.3 * TX, HY + 1.1 * TX - 0.3 * TY);
        cairo_line_to(Cr, HX + 1.1 * TY - 0.3 * TX, HY - 1.1 * TX - 0.3 * TY);
        cairo_close_path(Cr);
        cairo_fill(Cr);
    }
}

} // namespace

void DrawTabIcon(int Index, TBitmap& Image, int Scale) {
    const int Side = Size * Scale;
    std::unique_ptr<cairo_surface_t, TSurfaceFree> Surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Side, Side));
    {
        std::unique_ptr<cairo_t, TCairoFree> Cr(cairo_create(Surface.get()));
        // The pictures are paths in a 16-pixel square; a larger icon draws the same paths.
        if (Scale != 1)
            cairo_scale(Cr.get(), Scale, Scale);
        switch (Index) {
        case 0:
            DrawPages(Cr.get());
            break;
        case 1:
            DrawPanel(Cr.get());
            break;
        case 2:
            DrawPhone(Cr.get());
            break;
        default:
            DrawBin(Cr.get());
            break;
        }
    }
    cairo_surface_flush(Surface.get());
    Image.SetSize(Side, Side);
    const uint8_t* Data = cairo_image_surface_get_data(Surface.get());
    int Stride = cairo_image_surface_get_stride(Surface.get());
    for (int Y = 0; Y < Side; ++Y)
        std::memcpy(Image.ScanLine(Y), Data + Y * Stride, Side * 4);
}

void DrawTabIcon(int Index, TIcon& Icon) {
    DrawTabIcon(Index, Icon.Image(), 1);
}

} // namespace skingen
