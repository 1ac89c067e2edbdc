// The drawing services a strip's paint leans on: our blend against cairo's OVER for the
// two shapes a paint uses most (a tab's stretched middle and an unscaled button), and a
// caption drawn from a kept layout and from a fresh one.
#include "Text.h"
#include <nimbtabs/platform/Gdi.h>

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <random>

using namespace nimb;

namespace {

// A skin-like premultiplied sheet: a clear border, a soft edge, an opaque body, and a
// little noise so the colours are not all alike.
void FillSheet(TOffscreen& Sheet) {
    std::mt19937 Rng(7);
    for (int Y = 0; Y < Sheet.Height(); ++Y)
        for (int X = 0; X < Sheet.Width(); ++X) {
            int Edge = std::min({X, Y, Sheet.Width() - 1 - X, Sheet.Height() - 1 - Y});
            uint32_t A = Edge == 0 ? 0 : Edge == 1 ? 0x60 : Edge == 2 ? 0xC0 : 0xFF;
            uint32_t C = (0xB0 + Rng() % 0x30) * A / 255;
            Sheet.Bits()[Y * Sheet.Width() + X] = A << 24 | C << 16 | C << 8 | C;
        }
}

void FillOpaque(TOffscreen& Image, uint32_t Pixel) {
    std::fill_n(Image.Bits(), Image.Width() * Image.Height(), Pixel);
}

void OurBlend(benchmark::State& State, int SW, int SH, int DW, int DH) {
    TOffscreen Sheet(SW, SH * 3), Dest(DW, DH);
    FillSheet(Sheet);
    FillOpaque(Dest, 0xFFF0F0F0);
    for (auto _ : State) {
        GdiAlphaBlend(Dest.DC(), 0, 0, DW, DH, Sheet.DC(), 0, SH, SW, SH, BLENDFUNCTION{});
        benchmark::DoNotOptimize(Dest.Bits());
    }
    State.SetItemsProcessed(State.iterations() * DW * DH);
}

// The same through cairo: the sheet as a source pattern scaled to the destination with the
// nearest filter, painted OVER within the destination rectangle.
void CairoBlend(benchmark::State& State, int SW, int SH, int DW, int DH) {
    TOffscreen Sheet(SW, SH * 3), Dest(DW, DH);
    FillSheet(Sheet);
    FillOpaque(Dest, 0xFFF0F0F0);
    cairo_surface_t* Src = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t*>(Sheet.Bits()), CAIRO_FORMAT_ARGB32, SW, SH * 3, SW * 4);
    cairo_surface_t* Dst = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t*>(Dest.Bits()), CAIRO_FORMAT_ARGB32, DW, DH, DW * 4);
    cairo_t* Cr = cairo_create(Dst);
    for (auto _ : State) {
        cairo_save(Cr);
        cairo_rectangle(Cr, 0, 0, DW, DH);
        cairo_clip(Cr);
        cairo_scale(Cr, double(DW) / SW, double(DH) / SH);
        cairo_set_source_surface(Cr, Src, 0, -SH);
        cairo_pattern_set_filter(cairo_get_source(Cr), CAIRO_FILTER_NEAREST);
        cairo_paint(Cr);
        cairo_restore(Cr);
        benchmark::DoNotOptimize(Dest.Bits());
    }
    State.SetItemsProcessed(State.iterations() * DW * DH);
    cairo_destroy(Cr);
    cairo_surface_destroy(Dst);
    cairo_surface_destroy(Src);
}

// A tab body's frame, 25 x 25, stretched to a 120-pixel tab.
void BM_Blend_Stretch25To120_Ours(benchmark::State& S) {
    OurBlend(S, 25, 25, 120, 25);
}
void BM_Blend_Stretch25To120_Cairo(benchmark::State& S) {
    CairoBlend(S, 25, 25, 120, 25);
}
// The add button's frame, 22 x 20, unscaled.
void BM_Blend_Blit22x20_Ours(benchmark::State& S) {
    OurBlend(S, 22, 20, 22, 20);
}
void BM_Blend_Blit22x20_Cairo(benchmark::State& S) {
    CairoBlend(S, 22, 20, 22, 20);
}

// A tab's 7-pixel edge slice, unscaled: mostly the span's tail.
void BM_Blend_Slice7x25_Ours(benchmark::State& S) {
    OurBlend(S, 7, 25, 7, 25);
}

// The strip's background: a whole 492 x 28 fill.
void BM_FillRect_492x28(benchmark::State& State) {
    TOffscreen Dest(492, 28);
    for (auto _ : State) {
        FillRect(Dest.DC(), {0, 0, 492, 28}, RGB(240, 240, 240));
        benchmark::DoNotOptimize(Dest.Bits());
    }
    State.SetItemsProcessed(State.iterations() * 492 * 28);
}

BENCHMARK(BM_Blend_Slice7x25_Ours);
BENCHMARK(BM_FillRect_492x28);
BENCHMARK(BM_Blend_Stretch25To120_Ours);
BENCHMARK(BM_Blend_Stretch25To120_Cairo);
BENCHMARK(BM_Blend_Blit22x20_Ours);
BENCHMARK(BM_Blend_Blit22x20_Cairo);

// A demo tab's caption: the strip's font, the caption rectangle and flags of a 120-pixel tab.
struct TCaptionPage {
    TCaptionPage() : Image(120, 25) {
        FillOpaque(Image, 0xFFF0F0F0);
        TFontData F;
        F.Name = "Segoe UI";
        F.Height = -12;
        Image.DC()->SelectFont(F);
        SetBkMode(Image.DC(), TRANSPARENT);
    }
    TOffscreen Image;
    const UINT Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
};

void BM_Caption_KeptLayout(benchmark::State& State) {
    TCaptionPage P;
    for (auto _ : State) {
        RECT R{19, 2, 114, 25};
        benchmark::DoNotOptimize(DrawTextA(P.Image.DC(), "Tab number 1", -1, &R, P.Flags));
    }
}

void BM_Caption_FreshLayout(benchmark::State& State) {
    TCaptionPage P;
    for (auto _ : State) {
        TextService::ClearLayoutCache();
        RECT R{19, 2, 114, 25};
        benchmark::DoNotOptimize(DrawTextA(P.Image.DC(), "Tab number 1", -1, &R, P.Flags));
    }
}

// The demo's path: the caption as UTF-16 with a white shadow, from a kept layout.
void BM_Caption_ShadowKeptLayout(benchmark::State& State) {
    TCaptionPage P;
    const std::u16string Text = AnsiToWide("Tab number 1");
    for (auto _ : State) {
        RECT R{19, 2, 114, 25};
        benchmark::DoNotOptimize(
            DrawShadowText(P.Image.DC(), Text.c_str(), -1, &R, P.Flags, 0, 0xFFFFFF, 2, 1));
    }
}

// A shadowed caption whose images (the crisp text and the blurred shadow) are drawn afresh
// from a kept layout each time: what a caption costs the first time it is shown.
void BM_Caption_ShadowFreshImages(benchmark::State& State) {
    TCaptionPage P;
    const std::u16string Text = AnsiToWide("Tab number 1");
    for (auto _ : State) {
        TextService::ClearCaptionCache();
        RECT R{19, 2, 114, 25};
        benchmark::DoNotOptimize(
            DrawShadowText(P.Image.DC(), Text.c_str(), -1, &R, P.Flags, 0, 0xFFFFFF, 2, 1));
    }
}

// The same caption without a shadow, for comparison.
void BM_Caption_PlainFreshImage(benchmark::State& State) {
    TCaptionPage P;
    for (auto _ : State) {
        TextService::ClearCaptionCache();
        RECT R{19, 2, 114, 25};
        benchmark::DoNotOptimize(DrawTextA(P.Image.DC(), "Tab number 1", -1, &R, P.Flags));
    }
}

BENCHMARK(BM_Caption_KeptLayout);
BENCHMARK(BM_Caption_FreshLayout);
BENCHMARK(BM_Caption_ShadowKeptLayout);
BENCHMARK(BM_Caption_ShadowFreshImages);
BENCHMARK(BM_Caption_PlainFreshImage);

} // namespace
