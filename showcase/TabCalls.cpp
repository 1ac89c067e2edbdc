// The showcase's tabs that call for the user: Mail and Chat need attention from the start and
// Calendar a few seconds later, Music plays sound behind a speaker that mutes it, and Maps
// downloads with its progress ring running for its first seconds.
#include "Showcase.h"

#include <nimbtabs/platform/MulDiv.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace nimb;

namespace {

// The skin's caption colour, so the speaker reads as part of the tab's text.
constexpr uint32_t Ink = 0x445059;

// A speaker Size pixels square, drawn from its design on 16 units, with sound waves or, muted,
// a cross; each pixel covered as 4 x 4 samples say.
void DrawSpeaker(TBitmap& Out, int32_t Size, bool Muted) {
    Out.SetSize(Size, Size);
    auto Inside = [Muted](double X, double Y) {
        // The box and the cone.
        if (X >= 2 && X <= 5 && Y >= 6 && Y <= 10)
            return true;
        if (X >= 5 && X <= 9 && std::abs(Y - 8) <= 2 + (X - 5))
            return true;
        if (Muted) {
            // Two strokes from corner to corner, a unit wide.
            const double U = X - 13, V = Y - 8;
            return std::abs(U) <= 2.5 && std::abs(V) <= 2.5 &&
                   (std::abs(U - V) <= 0.75 || std::abs(U + V) <= 0.75);
        }
        // Two arcs in front of the cone.
        const double D = std::hypot(X - 9, Y - 8);
        const bool InFront = X > 9 && std::abs(Y - 8) < (X - 9) * 1.2;
        return InFront && (std::abs(D - 3) <= 0.6 || std::abs(D - 5.5) <= 0.6);
    };
    const double Unit = Size / 16.0;
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X) {
            int Hits = 0;
            for (int SY = 0; SY < 4; ++SY)
                for (int SX = 0; SX < 4; ++SX)
                    Hits += Inside((X + (SX + 0.5) / 4) / Unit, (Y + (SY + 0.5) / 4) / Unit);
            const uint32_t A = uint32_t(255 * Hits / 16);
            const uint32_t R = (Ink >> 16 & 0xFF) * A / 255, G = (Ink >> 8 & 0xFF) * A / 255,
                           B = (Ink & 0xFF) * A / 255;
            Out.SetPixel(X, Y, A << 24 | R << 16 | G << 8 | B);
        }
}

} // namespace

void TShowcaseForm::ShowTabCalls() {
    auto Find = [this](const char* Caption) -> TTNimbItem* {
        for (int I = 0; I < FStrip->Tabs()->Count(); ++I)
            if (FStrip->Tabs()->GetItem(I)->Caption() == Caption)
                return FStrip->Tabs()->GetItem(I);
        return nullptr;
    };
    for (const char* Caption : {"Mail", "Chat"})
        if (TTNimbItem* Tab = Find(Caption))
            Tab->SetNeedsAttention(true);
    FCallLater = new TTimer(this);
    FCallLater->SetInterval(CallMilliseconds);
    FCallLater->OnTimer = [this, Find](TObject*) {
        FCallLater->SetEnabled(false);
        if (TTNimbItem* Tab = Find("Calendar"))
            Tab->SetNeedsAttention(true);
    };

    // The speaker is drawn for the strip's density; a click on it mutes the tab or lets it
    // play again.
    auto Speaker = [this](bool Muted) {
        auto Picture = std::make_unique<TBitmap>();
        DrawSpeaker(*Picture, MulDiv(16, FStrip->SkinPixelsPerInch(), 96), Muted);
        return Picture;
    };
    if (TTNimbItem* Music = Find("Music")) {
        TPicture P;
        P.SetGraphic(Speaker(false).get());
        Music->SetIndicator(&P);
        Music->SetIndicatorHint("Mute tab");
    }
    FStrip->OnIndicatorClick = [this, Speaker](TObject*, int Index) {
        TTNimbItem* Tab = FStrip->Tabs()->GetItem(Index);
        const bool Muted = Tab->IndicatorHint() == "Mute tab";
        TPicture P;
        P.SetGraphic(Speaker(Muted).get());
        Tab->SetIndicator(&P);
        Tab->SetIndicatorHint(Muted ? "Unmute tab" : "Mute tab");
    };

    if (TTNimbItem* Maps = Find("Maps")) {
        Maps->SetProgress(0);
        Maps->SetHint("Downloading the maps");
        FDownload = new TTimer(this);
        FDownload->SetInterval(DownloadMilliseconds / 100);
        FDownload->OnTimer = [this, Find](TObject*) {
            TTNimbItem* Tab = Find("Maps");
            if (!Tab || Tab->Progress() >= 100 || Tab->Progress() < 0) {
                FDownload->SetEnabled(false);
                if (Tab) {
                    Tab->SetProgress(TTNimbItem::NoProgress);
                    Tab->SetHint("");
                }
                return;
            }
            Tab->SetProgress(Tab->Progress() + 1);
        };
    }
}
