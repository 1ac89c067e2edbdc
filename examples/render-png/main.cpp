// Paints a tab strip in the default skin into an off-screen image and writes it as a PNG: no
// window and no display.
//
//   render-png OUT.png [--width N] [--tabs N] [--selected N] [--scroll] [--close-buttons]
//
// The image is the strip's size (N x 28, 492 wide unless told); where the skin is transparent,
// so is the PNG.
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/platform/Gdi.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace nimb;

namespace {

int Usage(const char* Program) {
    std::fprintf(stderr,
                 "usage: %s OUT.png [--width 1..4096] [--tabs 0..1000] [--selected 0..TABS] "
                 "[--scroll] [--close-buttons]\n",
                 Program);
    return 2;
}

// A whole number within [Min, Max], or false.
bool ParseInt(const char* Text, int Min, int Max, int& Value) {
    try {
        Value = StrToInt(Text);
    } catch (const EConvertError&) {
        return false;
    }
    return Value >= Min && Value <= Max;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-')
        return Usage(argv[0]);
    const std::string Out = argv[1];
    int Width = 492, Tabs = 4, Selected = 1;
    bool Scroll = false, CloseButtons = false;
    for (int I = 2; I < argc; ++I) {
        const bool HasValue = I + 1 < argc;
        if (std::strcmp(argv[I], "--width") == 0 && HasValue) {
            if (!ParseInt(argv[++I], 1, 4096, Width))
                return Usage(argv[0]);
        } else if (std::strcmp(argv[I], "--tabs") == 0 && HasValue) {
            if (!ParseInt(argv[++I], 0, 1000, Tabs))
                return Usage(argv[0]);
        } else if (std::strcmp(argv[I], "--selected") == 0 && HasValue) {
            if (!ParseInt(argv[++I], 0, 1000, Selected))
                return Usage(argv[0]);
        } else if (std::strcmp(argv[I], "--scroll") == 0) {
            Scroll = true;
        } else if (std::strcmp(argv[I], "--close-buttons") == 0) {
            CloseButtons = true;
        } else {
            return Usage(argv[0]);
        }
    }
    if (Selected > Tabs) {
        std::fprintf(stderr, "render-png: --selected %d names no tab (there are %d)\n", Selected,
                     Tabs);
        return 2;
    }

    try {
        TNimbTabs Strip(nullptr);
        Strip.SetBounds(0, 0, Width, DefaultSkinStripHeight);
        for (int I = 0; I < Tabs; ++I) {
            TTNimbItem* Tab = Strip.Tabs()->Add();
            Tab->SetCaption("Tab " + std::to_string(I + 1));
            Tab->Picture()->SetGraphic(&DefaultTabIcon(I % DefaultTabIconCount));
        }
        ApplyDefaultSkin(&Strip);
        Strip.SetPaintStyle(Scroll ? psScroll : psStretch);
        Strip.SetShowCloseButtons(CloseButtons);
        Strip.SetSelectedTab(Selected);

        TOffscreen Image(Width, DefaultSkinStripHeight);
        Strip.PaintTo(Image.DC());
        if (!WritePNG(Image.DC(), Out)) {
            std::fprintf(stderr, "render-png: cannot write '%s'\n", Out.c_str());
            return 1;
        }
    } catch (const Exception& E) {
        std::fprintf(stderr, "render-png: %s\n", E.Message().c_str());
        return 1;
    }
    return 0;
}
