// What the display says about its pixel density, for forms to scale to (Scaling.h): the X
// resource Xft.dpi that desktops set for their scale, then GDK_SCALE times GDK_DPI_SCALE, then
// the display's DPI as SDL reports it. A scale is rounded to a quarter, so a DPI near 96 stays 1.
#include "DisplayScale.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace nimb {

namespace {

std::optional<double> Quarter(double Scale) {
    if (!std::isfinite(Scale) || Scale <= 0)
        return std::nullopt;
    return std::round(Scale * 4) / 4;
}

// Xft.dpi from the X server's resource database, through libX11 loaded at run time so the
// backend needs no X11 headers or link of its own.
std::optional<double> XftDpiScale() {
    const char* Driver = SDL_GetCurrentVideoDriver();
    if (!Driver || std::strcmp(Driver, "x11") != 0)
        return std::nullopt;
    void* X11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!X11)
        return std::nullopt;
    using TOpen = void* (*)(const char*);
    using TClose = int (*)(void*);
    using TGetDefault = char* (*)(void*, const char*, const char*);
    auto Open = reinterpret_cast<TOpen>(dlsym(X11, "XOpenDisplay"));
    auto Close = reinterpret_cast<TClose>(dlsym(X11, "XCloseDisplay"));
    auto GetDefault = reinterpret_cast<TGetDefault>(dlsym(X11, "XGetDefault"));
    std::optional<double> Scale;
    if (Open && Close && GetDefault) {
        if (void* Display = Open(nullptr)) {
            if (const char* Dpi = GetDefault(Display, "Xft", "dpi")) {
                char* Stop = nullptr;
                double V = std::strtod(Dpi, &Stop);
                if (Stop != Dpi)
                    Scale = Quarter(V / 96);
            }
            Close(Display);
        }
    }
    dlclose(X11);
    return Scale;
}

std::optional<double> GdkScale() {
    const char* Scale = std::getenv("GDK_SCALE");
    const char* DpiScale = std::getenv("GDK_DPI_SCALE");
    if ((!Scale || !*Scale) && (!DpiScale || !*DpiScale))
        return std::nullopt;
    double S = Scale && *Scale ? std::strtod(Scale, nullptr) : 1;
    double D = DpiScale && *DpiScale ? std::strtod(DpiScale, nullptr) : 1;
    return Quarter(S * D);
}

std::optional<double> SdlDpiScale() {
    float Diagonal = 0, Horizontal = 0, Vertical = 0;
    if (SDL_GetDisplayDPI(0, &Diagonal, &Horizontal, &Vertical) != 0 || Horizontal <= 0)
        return std::nullopt;
    return Quarter(Horizontal / 96);
}

} // namespace

std::optional<double> DetectSdlDisplayScale() {
    if (auto S = XftDpiScale())
        return S;
    if (auto S = GdkScale())
        return S;
    return SdlDpiScale();
}

} // namespace nimb
