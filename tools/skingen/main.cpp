// skingen: draws the default skin and the four tab icons and writes them in their stored forms.
//
//   skingen ASSETS_DIR [PREVIEW_DIR]
//
// writes tabs.bmp, buttons.bmp, addbutton.bmp, bottom.bmp, scrollbottom.bmp, tablist.bmp,
// sidetabs.bmp and tab1.ico to tab4.ico into ASSETS_DIR, the icons with 16- and 32-pixel entries as
// tab1-sizes.ico to tab4-sizes.ico, and the same skin as a skin folder for designers into
// ASSETS_DIR/skin/default: the sheets as PNG files drawn at 1x and at 2x (name@2x.png) and
// skin.ini with the settings the demo window gives its strip. With PREVIEW_DIR it also writes each
// picture there as a PNG eight times enlarged, once over a checkerboard and once over the band's
// light blue, for looking at. The build compiles this tool but never runs it; its output is
// committed.
#include "Skin.h"
#include <nimbtabs/platform/ImageCodecs.h>
#include <nimbtabs/platform/Png.h>

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

using namespace nimb;

namespace {

// The picture enlarged Scale times without smoothing, over a checkerboard (left) and over the
// band colour #AEDEF5 (right), composited as the strip does: source-over, premultiplied.
void WritePreview(const TBitmap& B, const std::string& Path, int Scale = 8, int Copies = 2) {
    constexpr int Gap = 8;
    int W = B.Width() * Scale, H = B.Height() * Scale;
    cairo_surface_t* S =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, Copies == 2 ? 2 * W + Gap : W, H);
    cairo_surface_flush(S);
    uint8_t* Data = cairo_image_surface_get_data(S);
    int Stride = cairo_image_surface_get_stride(S);
    for (int Y = 0; Y < H; ++Y) {
        auto* Row = reinterpret_cast<uint32_t*>(Data + Y * Stride);
        for (int X = 0; X < (Copies == 2 ? 2 * W + Gap : W); ++X) {
            uint32_t Back;
            if (X < W)
                Back = ((X / 4 + Y / 4) & 1) ? 0x999999 : 0xDDDDDD;
            else if (X < W + Gap)
                Back = 0xFFFFFF;
            else
                Back = 0xAEDEF5;
            int SX = (X < W ? X : X - W - Gap) / Scale;
            if (X >= W && X < W + Gap) {
                Row[X] = Back;
                continue;
            }
            uint32_t P = B.Pixel(SX, Y / Scale);
            uint32_t A = P >> 24, Out = 0;
            for (int Shift = 0; Shift < 24; Shift += 8) {
                uint32_t C = (P >> Shift & 0xFF) + (Back >> Shift & 0xFF) * (255 - A) / 255;
                Out |= (C > 255 ? 255 : C) << Shift;
            }
            Row[X] = Out;
        }
    }
    cairo_surface_mark_dirty(S);
    cairo_surface_write_to_png(S, Path.c_str());
    cairo_surface_destroy(S);
}

// Source-over of a premultiplied pixel onto an opaque one, truncating as the strip's blend does.
uint32_t Blend(uint32_t Src, uint32_t Dst) {
    uint32_t A = Src >> 24, Out = 0xFF000000;
    for (int Shift = 0; Shift < 24; Shift += 8) {
        uint32_t C = (Src >> Shift & 0xFF) + (Dst >> Shift & 0xFF) * (255 - A) / 255;
        Out |= (C > 255 ? 255 : C) << Shift;
    }
    return Out;
}

// Draws rows SY.. (H of them) of a sheet, columns SX.. (SW of them), stretched to DW columns.
void Put(TBitmap& Strip, const TBitmap& Sheet, int DX, int DY, int DW, int SX, int SY, int SW,
         int H) {
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < DW; ++X) {
            int TX = DX + X, TY = DY + Y;
            if (TX < 0 || TX >= Strip.Width() || TY < 0 || TY >= Strip.Height())
                continue;
            uint32_t P = Sheet.Pixel(SX + X * SW / DW, SY + Y);
            Strip.SetPixel(TX, TY, Blend(P, Strip.Pixel(TX, TY)));
        }
}

// A mock-up of the demo's strip (28 rows, tab margin 7, tabs overlapping by 5): a plain, a
// selected and a hot tab with close buttons and icons, the add button, the band with a thumb.
void WriteStripPreview(const TBitmap* Sheets, const TIcon* Icons, const std::string& Path) {
    const TBitmap &Tabs = Sheets[0], &Buttons = Sheets[1], &Add = Sheets[2], &Bottom = Sheets[3],
                  &Thumb = Sheets[4];
    TBitmap Strip;
    Strip.SetSize(460, 28);
    for (int Y = 0; Y < 28; ++Y)
        for (int X = 0; X < 460; ++X)
            Strip.SetPixel(X, Y, 0xFFF0F0F0);
    const int Width = 110, Overlap = 5, Margin = 7;
    auto Tab = [&](int Index, int Frame) {
        int X = Index * (Width - Overlap);
        Put(Strip, Tabs, X, 0, Margin, 0, 25 * Frame, Margin, 25);
        Put(Strip, Tabs, X + Margin, 0, Width - 2 * Margin, Margin, 25 * Frame, 25 - 2 * Margin,
            25);
        Put(Strip, Tabs, X + Width - Margin, 0, Margin, 25 - Margin, 25 * Frame, Margin, 25);
        Put(Strip, Buttons, X + Width - 31 - 4, 1, 31, 0, 16 * (Index == 2 ? 1 : 0), 31, 16);
        Put(Strip, Icons[Index].Image(), X + 3, 4, 16, 0, 0, 16, 16);
    };
    // Frames: 0 plain, 1 hot, 2 selected; the selected tab goes on after the band.
    Tab(0, 0);
    Tab(2, 1);
    Tab(3, 0);
    int AddLeft = 4 * (Width - Overlap) + Overlap - 5;
    Put(Strip, Add, AddLeft, 3, 22, 0, 0, 22, 20);
    Put(Strip, Bottom, 0, 23, 460, 0, 0, 1, 5);
    Put(Strip, Thumb, 40, 23, 120, 0, 0, 1, 5);
    Tab(1, 2);
    WritePreview(Strip, Path, 3, 1);
}

// The skin folder's sheets for the tabs' states, at 1x and 2x.
void WriteStateSheets(const std::string& Folder, const std::string& Previews) {
    const struct {
        const char* Name;
        void (*Draw)(TBitmap&, int);
    } States[] = {{"modified", skingen::DrawModifiedDot}, {"busy", skingen::DrawSpinner}};
    for (const auto& S : States)
        for (int Scale : {1, 2}) {
            TBitmap Sheet;
            S.Draw(Sheet, Scale);
            const std::string File = std::string(S.Name) + (Scale == 2 ? "@2x.png" : ".png");
            SavePngFile(Sheet, Folder + "/" + File);
            if (!Previews.empty())
                WritePreview(Sheet, Previews + "/" + File, 8 / Scale);
        }
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc < 2 || Argc > 3) {
        std::fprintf(stderr, "usage: skingen ASSETS_DIR [PREVIEW_DIR]\n");
        return 2;
    }
    std::string Assets = Argv[1], Previews = Argc > 2 ? Argv[2] : "";
    try {
        struct {
            const char* Name;
            void (*Draw)(TBitmap&, int);
        } Sheets[] = {
            {"tabs", skingen::DrawTabs},
            {"buttons", skingen::DrawButtons},
            {"addbutton", skingen::DrawAddButton},
            {"bottom", skingen::DrawBottom},
            {"scrollbottom", skingen::DrawScrollBottom},
            {"tablist", skingen::DrawTabList},
            {"sidetabs", skingen::DrawSideTabs},
        };
        TBitmap Drawn[std::size(Sheets)];
        TIcon Icons[4];
        std::string Folder = Assets + "/skin/default";
        std::filesystem::create_directories(Folder);
        for (size_t I = 0; I < std::size(Sheets); ++I) {
            const auto& S = Sheets[I];
            TBitmap& Sheet = Drawn[I];
            S.Draw(Sheet, 1);
            SaveGraphicToFile(Sheet, Assets + "/" + S.Name + ".bmp");
            SavePngFile(Sheet, Folder + "/" + S.Name + ".png");
            TBitmap Double;
            S.Draw(Double, 2);
            SavePngFile(Double, Folder + "/" + S.Name + "@2x.png");
            if (!Previews.empty())
                WritePreview(Double, Previews + "/" + S.Name + "@2x.png", 4);
            if (!Previews.empty())
                WritePreview(Sheet, Previews + "/" + S.Name + ".png");
        }
        WriteStateSheets(Folder, Previews);
        for (int I = 0; I < 4; ++I) {
            std::string Name = "tab" + std::to_string(I + 1);
            TIcon& Icon = Icons[I];
            skingen::DrawTabIcon(I, Icon);
            SaveGraphicToFile(Icon, Assets + "/" + Name + ".ico");
            // The same icon with a 32-pixel entry, for strips drawn at twice the density.
            TBitmap Double;
            skingen::DrawTabIcon(I, Double, 2);
            WriteFileBytes(Assets + "/" + Name + "-sizes.ico",
                           WriteIconFile({&Icon.Image(), &Double}));
            if (!Previews.empty())
                WritePreview(Icon.Image(), Previews + "/" + Name + ".png");
        }
        if (!Previews.empty())
            WriteStripPreview(Drawn, Icons, Previews + "/strip.png");
        // The settings the demo window's form gives its strip for these sheets.
        WriteFileBytes(Folder + "/skin.ini", [] {
            std::string Text = "; The default skin: the settings that go with its sheets, in 1x "
                               "pixels.\n[Skin]\nTabMargin = 7\nTextY = 2\nCloseButtonX = 4\n"
                               "CloseButtonY = 1\nIconX = 3\nIconY = 4\nAddButtonX = -5\n"
                               "TabsOverlapping = 5\nFontColor = #445059\n"
                               "ShadowColor = #FFFFFF\n"
                               "; The tabs' states: a pinned tab's width and a group's band.\n"
                               "PinnedTabWidth = 36\nGroupBandHeight = 3\n";
            return std::vector<uint8_t>(Text.begin(), Text.end());
        }());
    } catch (const Exception& E) {
        std::fprintf(stderr, "skingen: %s\n", E.Message().c_str());
        return 1;
    }
    return 0;
}
