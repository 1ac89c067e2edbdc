// Drawing helpers for the skin generator.
#include "Art.h"

#include <algorithm>
#include <cmath>

using namespace nimb;

namespace skingen {

// Builds anti-aliased pictures in premultiplied floating-point colour and writes them out as
// bitmap pixels. A shape is first traced into a list of straight edges, curves included. FillShape
// then tests sample points against those edges with Contains, measures their Depth, asks the Paint
// callback for a colour and averages the results into the canvas. Set and Blend change whole
// design pixels afterwards, and CopyTo comes last, since only there are values rounded to bytes.
TPm Stored(uint32_t Rgb, double Alpha) {
    auto Channel = [Alpha](uint32_t C) { return std::min(double(C & 0xFF), Alpha); };
    return {Channel(Rgb >> 16), Channel(Rgb >> 8), Channel(Rgb), Alpha};
}

// Scales each channel by the alpha where Stored only caps it: 0x3A (58) at alpha 40 becomes about
// 9.1 here, but 40 there.
TPm Straight(uint32_t Rgb, double Alpha) {
    double F = Alpha / 255;
    return {(Rgb >> 16 & 0xFF) * F, (Rgb >> 8 & 0xFF) * F, (Rgb & 0xFF) * F, Alpha};
}

TPm Mix(const TPm& A, const TPm& B, double T) {
    return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T,
            A.A + (B.A - A.A) * T};
}

TPm Scaled(const TPm& C, double Factor) {
    return {C.R * Factor, C.G * Factor, C.B * Factor, C.A * Factor};
}

TPm Over(const TPm& Top, const TPm& Bottom) {
    double K = 1 - Top.A / 255;
    return {Top.R + Bottom.R * K, Top.G + Bottom.G * K, Top.B + Bottom.B * K, Top.A + Bottom.A * K};
}

TPm TRamp::At(double Row, double Alpha) const {
    // There must be at least one stop, and rows must ascend. Two stops on the same row cannot
    // cause a division by zero below, because the earlier one already catches that row.
    if (Row <= FStops.front().first)
        return Stored(FStops.front().second, Alpha);
    for (size_t I = 1; I < FStops.size(); ++I)
        if (Row <= FStops[I].first) {
            const auto& [R0, C0] = FStops[I - 1];
            const auto& [R1, C1] = FStops[I];
            return Mix(Stored(C0, Alpha), Stored(C1, Alpha), (Row - R0) / (R1 - R0));
        }
    return Stored(FStops.back().second, Alpha);
}

void TArt::Set(int X, int Y, const TPm& C) {
    for (int DY = 0; DY < FScale; ++DY)
        for (int DX = 0; DX < FScale; ++DX)
            Device(X * FScale + DX, Y * FScale + DY) = C;
}

void TArt::Blend(int X, int Y, const TPm& C) {
    for (int DY = 0; DY < FScale; ++DY)
        for (int DX = 0; DX < FScale; ++DX) {
            TPm& P = Device(X * FScale + DX, Y * FScale + DY);
            P = Over(C, P);
        }
}

void TArt::CopyTo(TBitmap& Sheet, int Top) const {
    for (int Y = 0; Y < FHeight * FScale; ++Y)
        for (int X = 0; X < FWidth * FScale; ++X) {
            const TPm& P = Device(X, Y);
            auto Byte = [](double V) { return uint32_t(std::clamp(std::lround(V), 0L, 255L)); };
            uint32_t A = Byte(P.A);
            auto Channel = [&](double V) { return std::min(Byte(V), A); };
            Sheet.SetPixel(X, Top + Y,
                           A << 24 | Channel(P.R) << 16 | Channel(P.G) << 8 | Channel(P.B));
        }
}

void TShape::MoveTo(double X, double Y) {
    FStartX = FX = X;
    FStartY = FY = Y;
}

void TShape::LineTo(double X, double Y, bool Outlined) {
    FEdges.push_back({FX, FY, X, Y, Outlined});
    FX = X;
    FY = Y;
}

void TShape::CurveTo(double X1, double Y1, double X2, double Y2, double X3, double Y3,
                     bool Outlined) {
    // Flattened finely enough that the polygon is within a hundredth of a pixel of the curve.
    double X0 = FX, Y0 = FY;
    constexpr int Steps = 64;
    // Starts at 1 because the current point is already the curve's start; the last step has U = 0
    // and lands exactly on (X3, Y3).
    for (int I = 1; I <= Steps; ++I) {
        double T = double(I) / Steps, U = 1 - T;
        double X = U * U * U * X0 + 3 * U * U * T * X1 + 3 * U * T * T * X2 + T * T * T * X3;
        double Y = U * U * U * Y0 + 3 * U * U * T * Y1 + 3 * U * T * T * Y2 + T * T * T * Y3;
        LineTo(X, Y, Outlined);
    }
}

void TShape::Close(bool Outlined) {
    LineTo(FStartX, FStartY, Outlined);
}

bool TShape::Contains(double X, double Y) const {
    bool In = false;
    // Each crossing to the right of the point flips the answer. The one-sided comparison counts a
    // vertex shared by two edges once and skips horizontal edges, so E.Y1 - E.Y0 is never zero
    // here.
    for (const TEdge& E : FEdges)
        if ((E.Y0 > Y) != (E.Y1 > Y) && X < E.X0 + (Y - E.Y0) * (E.X1 - E.X0) / (E.Y1 - E.Y0))
            In = !In;
    return In;
}

double TShape::Depth(double X, double Y) const {
    // Also the result when no edge is outlined.
    double Best = 1e9;
    for (const TEdge& E : FEdges) {
        if (!E.Outlined)
            continue;
        double DX = E.X1 - E.X0, DY = E.Y1 - E.Y0;
        double L = DX * DX + DY * DY;
        // Clamping keeps the nearest point on the segment; a zero-length edge is measured as a
        // point.
        double T = L > 0 ? std::clamp(((X - E.X0) * DX + (Y - E.Y0) * DY) / L, 0.0, 1.0) : 0;
        Best = std::min(Best, std::hypot(X - E.X0 - T * DX, Y - E.Y0 - T * DY));
    }
    return Best;
}

void FillShape(TArt& Art, int Top, int Height, const TShape& Shape, const TPaintFn& Paint) {
    constexpr int N = 16;
    const int S = Art.Scale();
    for (int Y = 0; Y < Height * S; ++Y)
        for (int X = 0; X < Art.Width() * S; ++X) {
            TPm Sum;
            int Covered = 0;
            for (int SY = 0; SY < N; ++SY)
                for (int SX = 0; SX < N; ++SX) {
                    double PX = (X + (SX + 0.5) / N) / S, PY = (Y + (SY + 0.5) / N) / S;
                    if (!Shape.Contains(PX, PY))
                        continue;
                    // Integer division gives the design pixel: at scale 2, device columns 2 and 3
                    // both pass X = 1, while depth and position still differ per sample.
                    TPm C = Paint(X / S, Y / S, Shape.Depth(PX, PY), PX, PY);
                    Sum = {Sum.R + C.R, Sum.G + C.G, Sum.B + C.B, Sum.A + C.A};
                    ++Covered;
                }
            // Dividing by all 256 samples, not by Covered, makes colour and alpha fade together:
            // 64 opaque hits give alpha 63.75.
            if (Covered)
                Art.Device(X, Top * S + Y) = Scaled(Sum, 1.0 / (N * N));
        }
}

} // namespace skingen
