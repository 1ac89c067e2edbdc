// Drawing helpers for the skin generator: a floating-point premultiplied canvas, colour ramps,
// and outlined shapes whose edges are smoothed by supersampling.
#pragma once

#include <nimbtabs/platform/Graphics.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace nimb;

namespace skingen {

// A premultiplied colour, each channel and alpha in 0..255.
struct TPm {
    double R = 0, G = 0, B = 0, A = 0;
};

// The skin's colours are quoted as stored: premultiplied bytes #RRGGBB at a given alpha. A
// channel above the alpha is cut to it, so every sheet stays a valid premultiplied image.
TPm Stored(uint32_t Rgb, double Alpha);
// A straight (not premultiplied) colour at an alpha.
TPm Straight(uint32_t Rgb, double Alpha);
TPm Mix(const TPm& A, const TPm& B, double T);
TPm Scaled(const TPm& C, double Factor);
// Source-over in premultiplied form.
TPm Over(const TPm& Top, const TPm& Bottom);

// A colour that runs linearly between stops (row, #RRGGBB), held flat beyond the ends.
class TRamp {
  public:
    TRamp(std::initializer_list<std::pair<double, uint32_t>> Stops) : FStops(Stops) {}
    TPm At(double Row, double Alpha) const;

  private:
    std::vector<std::pair<double, uint32_t>> FStops;
};

// A picture in design pixels, held at Scale device pixels per design pixel (1 or 2): setting a
// design pixel sets its Scale x Scale block, while FillShape samples shapes at device pixels, so
// a 2x picture has the same design with smooth edges drawn at twice the density.
class TArt {
  public:
    TArt(int Width, int Height, int Scale = 1)
        : FWidth(Width), FHeight(Height), FScale(Scale),
          FPx(size_t(Width) * Height * Scale * Scale) {}
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Scale() const { return FScale; }
    // Device pixels.
    TPm& Device(int X, int Y) { return FPx[size_t(Y) * FWidth * FScale + X]; }
    const TPm& Device(int X, int Y) const { return FPx[size_t(Y) * FWidth * FScale + X]; }
    // Design pixels: At reads the block's top-left device pixel; Set and Blend cover the block.
    const TPm& At(int X, int Y) const { return Device(X * FScale, Y * FScale); }
    void Set(int X, int Y, const TPm& C);
    void Blend(int X, int Y, const TPm& C);
    // Copies into device rows Top.. of a sheet: channels rounded to nearest, none above alpha.
    void CopyTo(TBitmap& Sheet, int Top) const;

  private:
    int FWidth, FHeight, FScale;
    std::vector<TPm> FPx;
};

// A closed polygon for a shape's silhouette. Edges marked as outlined carry the shape's
// outline and inner rings; the others (a tab's open bottom) only bound it.
class TShape {
  public:
    void MoveTo(double X, double Y);
    // Edges to (X, Y) from the last point.
    void LineTo(double X, double Y, bool Outlined = true);
    void CurveTo(double X1, double Y1, double X2, double Y2, double X3, double Y3,
                 bool Outlined = true);
    void Close(bool Outlined = false);

    bool Contains(double X, double Y) const;
    // Distance to the nearest outlined edge.
    double Depth(double X, double Y) const;

  private:
    struct TEdge {
        double X0, Y0, X1, Y1;
        bool Outlined;
    };
    std::vector<TEdge> FEdges;
    double FStartX = 0, FStartY = 0, FX = 0, FY = 0;
};

// Fills a shape into design rows Top to Top + Height - 1 of Art (shape coordinates count from
// Top), sampling each device pixel,
// replacing what was there wherever the shape covers a pixel. Paint gives the colour of a point
// inside the shape from its pixel, its depth below the outline (0 at the edge) and its position.
// Each pixel averages 16 x 16 samples, so edges and ring boundaries come out smoothed.
using TPaintFn = std::function<TPm(int X, int Y, double Depth, double SampleX, double SampleY)>;
void FillShape(TArt& Art, int Top, int Height, const TShape& Shape, const TPaintFn& Paint);

} // namespace skingen
