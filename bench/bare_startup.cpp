// The smallest program that does what the demo's screenshot start does with the same
// libraries: open a 492 x 249 window headless through SDL, draw one caption with cairo and
// pango, and write the picture as a PNG. The start-up benchmark measures the demo against it.
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* W = SDL_CreateWindow("TNimbTabs Example", SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, 492, 249, 0);
    SDL_Surface* S = SDL_GetWindowSurface(W);
    cairo_surface_t* Surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(S->pixels), CAIRO_FORMAT_RGB24, S->w, S->h, S->pitch);
    cairo_t* Cr = cairo_create(Surface);
    cairo_set_source_rgb(Cr, 0.94, 0.94, 0.94);
    cairo_paint(Cr);
    PangoLayout* Layout = pango_cairo_create_layout(Cr);
    PangoFontDescription* Font = pango_font_description_from_string("Segoe UI 9");
    pango_layout_set_font_description(Layout, Font);
    pango_layout_set_text(Layout, "NimbTab1", -1);
    cairo_set_source_rgb(Cr, 0.27, 0.31, 0.35);
    cairo_move_to(Cr, 20, 8);
    pango_cairo_show_layout(Cr, Layout);
    cairo_surface_flush(Surface);
    SDL_UpdateWindowSurface(W);
    int Result = cairo_surface_write_to_png(Surface, argv[1]) == CAIRO_STATUS_SUCCESS ? 0 : 1;
    pango_font_description_free(Font);
    g_object_unref(Layout);
    cairo_destroy(Cr);
    cairo_surface_destroy(Surface);
    SDL_DestroyWindow(W);
    SDL_Quit();
    return Result;
}
