// The sheets for the tabs' states: the unsaved-changes dot and the busy spinner's frames.
#include "Art.h"
#include "Skin.h"

#include <cmath>

namespace skingen {

namespace {

// The caption colour of the default skin, so the marks read as part of the tab's text.
constexpr uint32_t MarkColour = 0x445059;

// Coverage of a disc at (CX, CY) with radius R, in design pixels, over device pixel (X, Y) of
// a picture at Scale, from 8 x 8 samples.
double DiscCover(int X, int Y, int Scale, double CX, double CY, double R) {
    int Inside = 0;
    for (int SY = 0; SY < 8; ++SY)
        for (int SX = 0; SX < 8; ++SX) {
            double PX = (X + (SX + 0.5) / 8) / Scale, PY = (Y + (SY + 0.5) / 8) / Scale;
            Inside += std::hypot(PX - CX, PY - CY) <= R;
        }
    return Inside / 64.0;
}

} // namespace

void DrawModifiedDot(TBitmap& Sheet, int Scale) {
    TArt Art(ModifiedSize, ModifiedSize, Scale);
    const double Mid = ModifiedSize / 2.0;
    for (int Y = 0; Y < ModifiedSize * Scale; ++Y)
        for (int X = 0; X < ModifiedSize * Scale; ++X)
            Art.Device(X, Y) = Straight(MarkColour, 255 * DiscCover(X, Y, Scale, Mid, Mid, 3.5));
    Sheet.SetSize(ModifiedSize * Scale, ModifiedSize * Scale);
    Art.CopyTo(Sheet, 0);
}

void DrawSpinner(TBitmap& Sheet, int Scale) {
    // Eight dots on a ring; in frame F the dot at F is the brightest and the ones behind it fade,
    // so the ring seems to turn clockwise.
    TArt Art(SpinnerSize, SpinnerSize * SpinnerFrames, Scale);
    const double Mid = SpinnerSize / 2.0, Ring = 5.5, Dot = 1.6;
    constexpr double Pi = 3.14159265358979323846;
    for (int F = 0; F < SpinnerFrames; ++F)
        for (int Y = 0; Y < SpinnerSize * Scale; ++Y)
            for (int X = 0; X < SpinnerSize * Scale; ++X) {
                TPm Px;
                for (int D = 0; D < SpinnerFrames; ++D) {
                    const double Angle = 2 * Pi * D / SpinnerFrames - Pi / 2;
                    const double Cover = DiscCover(X, Y, Scale, Mid + Ring * std::cos(Angle),
                                                   Mid + Ring * std::sin(Angle), Dot);
                    if (Cover == 0)
                        continue;
                    const int Behind = (F - D + SpinnerFrames) % SpinnerFrames;
                    const double Alpha = 255 * Cover * (1.0 - 0.8 * Behind / (SpinnerFrames - 1));
                    Px = Over(Straight(MarkColour, Alpha), Px);
                }
                Art.Device(X, F * SpinnerSize * Scale + Y) = Px;
            }
    Sheet.SetSize(SpinnerSize * Scale, SpinnerSize * SpinnerFrames * Scale);
    Art.CopyTo(Sheet, 0);
}

} // namespace skingen
