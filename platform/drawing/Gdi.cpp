// Device contexts and the pixel operations over them.
//
// Sections:
//   1. TDeviceContext, TOffscreen
//   2. GdiAlphaBlend: the span kernel (SSE2 and portable) and the stretching driver
//   3. BitBlt, FillRect, WritePNG, colours and background mode
//
// Text drawing and the UTF-8 / UTF-16 conversions live in Text.cpp.
#include "DeviceCairo.h"
#include "PngEncode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. TDeviceContext, TOffscreen
// ---------------------------------------------------------------------------------------------

TDeviceContext::TDeviceContext(uint8_t* Bits, int32_t Width, int32_t Height, int32_t Stride)
    : FBits(Bits), FWidth(Width), FHeight(Height), FStride(Stride), FClip{0, 0, Width, Height} {}

// The cairo surface and context over a device context's pixels, made on first use and freed
// with the device context.
struct TDeviceSurface {
    struct TSurfaceFree {
        void operator()(cairo_surface_t* S) const { cairo_surface_destroy(S); }
    };
    struct TCairoFree {
        void operator()(cairo_t* C) const { cairo_destroy(C); }
    };
    std::unique_ptr<cairo_surface_t, TSurfaceFree> Surface;
    std::unique_ptr<cairo_t, TCairoFree> Cairo; // after Surface, so it is freed first
    // The origin and clip last applied to Cairo; none yet, so the first call applies them.
    TPoint Origin{};
    TRect Clip{-1, -1, -1, -1};

    static cairo_t* Of(TDeviceContext& DC) {
        if (!DC.FSurface) {
            if (!DC.FBits || DC.FWidth <= 0 || DC.FHeight <= 0)
                return nullptr;
            std::unique_ptr<cairo_surface_t, TSurfaceFree> S(cairo_image_surface_create_for_data(
                DC.FBits, CAIRO_FORMAT_ARGB32, DC.FWidth, DC.FHeight, DC.FStride));
            // Too large for cairo, or a stride it cannot use: no cairo drawing on this one.
            if (cairo_surface_status(S.get()) != CAIRO_STATUS_SUCCESS)
                return nullptr;
            auto New = std::make_unique<TDeviceSurface>();
            New->Cairo.reset(cairo_create(S.get()));
            New->Surface = std::move(S);
            DC.FSurface = std::move(New);
        }
        TDeviceSurface& D = *DC.FSurface;
        if (D.Origin != DC.FOrigin || D.Clip != DC.FClip) {
            cairo_t* C = D.Cairo.get();
            cairo_reset_clip(C);
            cairo_identity_matrix(C);
            cairo_rectangle(C, DC.FClip.Left, DC.FClip.Top, DC.FClip.Width(), DC.FClip.Height());
            cairo_clip(C);
            cairo_translate(C, DC.FOrigin.X, DC.FOrigin.Y);
            D.Origin = DC.FOrigin;
            D.Clip = DC.FClip;
        }
        return D.Cairo.get();
    }
};

TDeviceContext::~TDeviceContext() = default;

void TDeviceContext::SetClip(const TRect& Value) {
    FClip = IntersectRect(Value, {0, 0, FWidth, FHeight});
}

TRect TDeviceContext::LogicalClip() const {
    return {FClip.Left - FOrigin.X, FClip.Top - FOrigin.Y, FClip.Right - FOrigin.X,
            FClip.Bottom - FOrigin.Y};
}

cairo_t* DeviceCairo(HDC DC) {
    return DC ? TDeviceSurface::Of(*DC) : nullptr;
}

void TDeviceContext::FlushSurface() {
    cairo_surface_flush(FSurface->Surface.get());
}

void TDeviceContext::MarkSurfaceDirty() {
    cairo_surface_mark_dirty(FSurface->Surface.get());
}

TOffscreen::TOffscreen(int32_t Width, int32_t Height)
    : FWidth(Width), FHeight(Height), FPixels(std::make_unique<uint32_t[]>(size_t(Width) * Height)),
      FDC(std::make_unique<TDeviceContext>(reinterpret_cast<uint8_t*>(FPixels.get()), Width, Height,
                                           Width * 4)) {}

// ---------------------------------------------------------------------------------------------
// 2. GdiAlphaBlend
// ---------------------------------------------------------------------------------------------

namespace {

// x / 255 for 0 <= x <= 65535, truncated: (x * 0x8081) >> 23 is exact on that whole range
// (the tests check every product of two bytes), and it is what the SSE2 kernel computes
// with one high multiply and one shift.
inline uint32_t Div255(uint32_t X) {
    return (X * 0x8081u) >> 23;
}

// One pixel: each byte s + d * (255 - sa) / 255, saturated at 255, after scaling the source
// by Sca / 255 when Sca is below 255. The blend for processors without SSE2.
[[maybe_unused]] inline uint32_t BlendPixel(uint32_t S, uint32_t D, uint32_t Sca) {
    if (Sca != 255) {
        uint32_t Scaled = 0;
        for (int Shift = 0; Shift < 32; Shift += 8)
            Scaled |= Div255(((S >> Shift) & 0xFF) * Sca) << Shift;
        S = Scaled;
    }
    uint32_t Inv = 255 - (S >> 24);
    uint32_t R = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        uint32_t C = ((S >> Shift) & 0xFF) + Div255(((D >> Shift) & 0xFF) * Inv);
        R |= std::min(C, 255u) << Shift;
    }
    return R;
}

// Blends N source pixels over N destination pixels. Sca is the constant alpha.
void BlendSpan(uint32_t* Dst, const uint32_t* Src, int32_t N, uint32_t Sca) {
#if defined(__SSE2__)
    const __m128i Zero = _mm_setzero_si128();
    const __m128i C255 = _mm_set1_epi16(255);
    const __m128i Magic = _mm_set1_epi16(short(0x8081));
    const __m128i ScaV = _mm_set1_epi16(short(Sca));
    const bool Scaled = Sca != 255;
    // Four pixels a step, each channel widened to 16 bits: two pixels per register.
    auto Div = [&](__m128i X) { return _mm_srli_epi16(_mm_mulhi_epu16(X, Magic), 7); };
    auto Half = [&](__m128i S16, __m128i D16) {
        if (Scaled)
            S16 = Div(_mm_mullo_epi16(S16, ScaV));
        // Each pixel's alpha (word 3 of its four) copied into all four words.
        __m128i A = _mm_shufflehi_epi16(_mm_shufflelo_epi16(S16, 0xFF), 0xFF);
        __m128i Prod = _mm_mullo_epi16(D16, _mm_sub_epi16(C255, A));
        return _mm_add_epi16(S16, Div(Prod));
    };
    // Four pixels of S over four of D. Runs of fully transparent or, unscaled, fully opaque
    // pixels are common in skins: the destination stays, or the source replaces it, exactly
    // as the formula gives.
    auto Blend4 = [&](__m128i S, __m128i D) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(S, Zero)) == 0xFFFF)
            return D;
        if (!Scaled && (_mm_movemask_epi8(_mm_cmpeq_epi8(S, _mm_set1_epi8(-1))) & 0x8888) == 0x8888)
            return S;
        __m128i Lo = Half(_mm_unpacklo_epi8(S, Zero), _mm_unpacklo_epi8(D, Zero));
        __m128i Hi = Half(_mm_unpackhi_epi8(S, Zero), _mm_unpackhi_epi8(D, Zero));
        // packus saturates each sum (at most 510) to 255.
        return _mm_packus_epi16(Lo, Hi);
    };
    auto Load = [](const uint32_t* P) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
    };
    auto Store = [](uint32_t* P, __m128i V) { _mm_storeu_si128(reinterpret_cast<__m128i*>(P), V); };
    if (N < 4) {
        // Too short for one group: through a zero-padded copy, so nothing past either span
        // is read or written.
        alignas(16) uint32_t S4[4] = {}, D4[4] = {};
        std::memcpy(S4, Src, size_t(N) * 4);
        std::memcpy(D4, Dst, size_t(N) * 4);
        Store(D4, Blend4(Load(S4), Load(D4)));
        std::memcpy(Dst, D4, size_t(N) * 4);
        return;
    }
    // A length that is not a multiple of four ends in a group that overlaps the one before
    // it. That group is blended from the untouched destination before the loop runs and
    // stored after it, so the overlapping pixels are blended once, not twice.
    const int32_t Last = N - 4;
    const __m128i Tail = Blend4(Load(Src + Last), Load(Dst + Last));
    for (int32_t I = 0; I < Last; I += 4)
        Store(Dst + I, Blend4(Load(Src + I), Load(Dst + I)));
    Store(Dst + Last, Tail);
#else
    for (int32_t I = 0; I < N; ++I)
        Dst[I] = BlendPixel(Src[I], Dst[I], Sca);
#endif
}

// Walks the stretch rule, source index ((2i + 1) * S) / (2 * D) for destination index
// i = I0, I0 + 1, ..., as a quotient and remainder advanced by 2S a step, so a call
// divides twice rather than once per column and row.
class TStretchSteps {
  public:
    TStretchSteps(int64_t I0, int64_t S, int64_t D)
        : FDen(2 * D), FStepQ(2 * S / FDen), FStepR(2 * S % FDen) {
        const int64_t N = (2 * I0 + 1) * S;
        FQ = N / FDen;
        FR = N % FDen;
    }
    int32_t Next() {
        const int32_t Q = int32_t(FQ);
        FQ += FStepQ;
        FR += FStepR;
        if (FR >= FDen) {
            FR -= FDen;
            ++FQ;
        }
        return Q;
    }

  private:
    int64_t FDen, FStepQ, FStepR, FQ = 0, FR = 0;
};

// Column maps and gathered rows up to this width stay on the stack.
constexpr int32_t StackColumns = 1024;

} // namespace

bool GdiAlphaBlend(HDC Dest, int32_t XDest, int32_t YDest, int32_t WDest, int32_t HDest, HDC Src,
                   int32_t XSrc, int32_t YSrc, int32_t WSrc, int32_t HSrc, BLENDFUNCTION Blend) {
    if (!Dest || !Src || WDest <= 0 || HDest <= 0 || WSrc <= 0 || HSrc <= 0)
        return false;
    if (Blend.BlendOp != AC_SRC_OVER || Blend.AlphaFormat != AC_SRC_ALPHA)
        return false;
    // The source rectangle in the source's buffer; 64 bits so no sum can wrap.
    const int64_t SX = int64_t(XSrc) + Src->Origin().X;
    const int64_t SY = int64_t(YSrc) + Src->Origin().Y;
    if (SX < 0 || SY < 0 || SX + WSrc > Src->Width() || SY + HSrc > Src->Height())
        return false;

    // The destination rectangle in the destination's buffer, cut to the clip; I and J run
    // over destination columns and rows relative to the rectangle's corner.
    const int64_t DX = int64_t(XDest) + Dest->Origin().X;
    const int64_t DY = int64_t(YDest) + Dest->Origin().Y;
    const TRect& Clip = Dest->Clip();
    const int64_t I0 = std::max<int64_t>(0, Clip.Left - DX);
    const int64_t I1 = std::min<int64_t>(WDest, Clip.Right - DX);
    const int64_t J0 = std::max<int64_t>(0, Clip.Top - DY);
    const int64_t J1 = std::min<int64_t>(HDest, Clip.Bottom - DY);
    if (I0 >= I1 || J0 >= J1)
        return true;
    const int32_t N = int32_t(I1 - I0);
    const uint32_t Sca = Blend.SourceConstantAlpha;

    Src->Flush();
    Dest->Flush();
    const bool Stretched = WSrc != WDest;
    // For a horizontal stretch, the visible destination columns as runs that take the same
    // source column (the run ending before End[R] takes column Col[R]), and the source row
    // gathered through them. A widened skin slice has long runs, so a run is filled four
    // pixels a store; the last store may pass the run's end by up to three pixels, which the
    // next run overwrites or, after the last, the row's spare pixels take.
    constexpr int32_t Spare = 3;
    int32_t ColStack[StackColumns], EndStack[StackColumns];
    uint32_t RowStack[StackColumns + Spare];
    std::vector<int32_t> ColHeap, EndHeap;
    std::vector<uint32_t> RowHeap;
    int32_t* Col = ColStack;
    int32_t* End = EndStack;
    uint32_t* Gathered = RowStack;
    int32_t Runs = 0;
    if (Stretched) {
        if (N > StackColumns) {
            ColHeap.resize(N);
            EndHeap.resize(N);
            RowHeap.resize(size_t(N) + Spare);
            Col = ColHeap.data();
            End = EndHeap.data();
            Gathered = RowHeap.data();
        }
        TStretchSteps Columns(I0, WSrc, WDest);
        for (int32_t K = 0; K < N; ++K) {
            const int32_t C = int32_t(SX) + Columns.Next();
            if (Runs == 0 || Col[Runs - 1] != C)
                Col[Runs++] = C;
            End[Runs - 1] = K + 1;
        }
    }
    TStretchSteps Rows(J0, HSrc, HDest);
    int32_t GatheredRow = -1;
    for (int64_t J = J0; J < J1; ++J) {
        const int32_t Row = int32_t(SY) + Rows.Next();
        const uint32_t* SrcRow = Src->Row(Row);
        const uint32_t* Span;
        if (Stretched) {
            // Consecutive destination rows often come from the same source row.
            if (Row != GatheredRow) {
                for (int32_t R = 0, K = 0; R < Runs; K = End[R++]) {
#if defined(__SSE2__)
                    const __m128i V = _mm_set1_epi32(int(SrcRow[Col[R]]));
                    for (; K < End[R]; K += 4)
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(Gathered + K), V);
#else
                    std::fill(Gathered + K, Gathered + End[R], SrcRow[Col[R]]);
#endif
                }
                GatheredRow = Row;
            }
            Span = Gathered;
        } else {
            Span = SrcRow + SX + I0;
        }
        BlendSpan(Dest->Row(int32_t(DY + J)) + DX + I0, Span, N, Sca);
    }
    Dest->MarkDirty();
    return true;
}

// ---------------------------------------------------------------------------------------------
// 3. BitBlt, FillRect, WritePNG, colours and background mode
// ---------------------------------------------------------------------------------------------

void BitBlt(HDC Dest, int32_t XDest, int32_t YDest, int32_t W, int32_t H, HDC Src, int32_t XSrc,
            int32_t YSrc) {
    if (!Dest || !Src || W <= 0 || H <= 0)
        return;
    const int64_t DX = int64_t(XDest) + Dest->Origin().X;
    const int64_t DY = int64_t(YDest) + Dest->Origin().Y;
    const int64_t SX = int64_t(XSrc) + Src->Origin().X;
    const int64_t SY = int64_t(YSrc) + Src->Origin().Y;
    // Offsets into the block that land inside the destination's clip and come from inside
    // the source's buffer.
    const TRect& Clip = Dest->Clip();
    const int64_t I0 = std::max({int64_t(0), Clip.Left - DX, -SX});
    const int64_t I1 = std::min({int64_t(W), Clip.Right - DX, Src->Width() - SX});
    const int64_t J0 = std::max({int64_t(0), Clip.Top - DY, -SY});
    const int64_t J1 = std::min({int64_t(H), Clip.Bottom - DY, Src->Height() - SY});
    if (I0 >= I1 || J0 >= J1)
        return;
    Src->Flush();
    Dest->Flush();
    const size_t Bytes = size_t(I1 - I0) * 4;
    // Within one buffer, a block moving down is copied bottom row first so no row is
    // overwritten before it is read; memmove covers the overlap within a row.
    const bool Upward = Src->Bits() == Dest->Bits() && DY > SY;
    for (int64_t K = 0; K < J1 - J0; ++K) {
        const int64_t J = Upward ? J1 - 1 - K : J0 + K;
        std::memmove(Dest->Row(int32_t(DY + J)) + DX + I0, Src->Row(int32_t(SY + J)) + SX + I0,
                     Bytes);
    }
    Dest->MarkDirty();
}

namespace {

// Sets N pixels to Pixel. The plain loop is left to the compiler at -O2 a pixel at a time;
// a paint fills its whole background, so it is worth a few stores of four.
void FillSpan(uint32_t* P, int64_t N, uint32_t Pixel) {
    int64_t I = 0;
#if defined(__SSE2__)
    const __m128i V = _mm_set1_epi32(int(Pixel));
    for (; I + 8 <= N; I += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(P + I), V);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(P + I + 4), V);
    }
    for (; I + 4 <= N; I += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(P + I), V);
#endif
    for (; I < N; ++I)
        P[I] = Pixel;
}

} // namespace

void FillRect(HDC DC, const TRect& Rect, COLORREF Color) {
    if (!DC)
        return;
    const TPoint O = DC->Origin();
    const TRect& Clip = DC->Clip();
    const int64_t L = std::max<int64_t>(int64_t(Rect.Left) + O.X, Clip.Left);
    const int64_t R = std::min<int64_t>(int64_t(Rect.Right) + O.X, Clip.Right);
    const int64_t T = std::max<int64_t>(int64_t(Rect.Top) + O.Y, Clip.Top);
    const int64_t B = std::min<int64_t>(int64_t(Rect.Bottom) + O.Y, Clip.Bottom);
    if (L >= R || T >= B)
        return;
    // COLORREF holds red in its low byte; a pixel holds blue there.
    const uint32_t Pixel =
        0xFF000000u | (GetRValue(Color) << 16) | (GetGValue(Color) << 8) | GetBValue(Color);
    DC->Flush();
    for (int64_t Y = T; Y < B; ++Y)
        FillSpan(DC->Row(int32_t(Y)) + L, R - L, Pixel);
    DC->MarkDirty();
}

bool WritePNG(HDC DC, const std::string& Path) {
    if (!DC || !DC->Bits() || DC->Width() <= 0 || DC->Height() <= 0)
        return false;
    DC->Flush();
    const std::vector<uint8_t> File =
        EncodePng(DC->Bits(), DC->Width(), DC->Height(), DC->Stride());
    if (File.empty())
        return false;
    std::FILE* F = std::fopen(Path.c_str(), "wb");
    if (!F)
        return false;
    const bool Written = std::fwrite(File.data(), 1, File.size(), F) == File.size();
    return std::fclose(F) == 0 && Written;
}

COLORREF SetTextColor(HDC DC, COLORREF Color) {
    COLORREF Old = DC->FTextColor;
    DC->FTextColor = Color;
    return Old;
}

COLORREF SetBkColor(HDC DC, COLORREF Color) {
    COLORREF Old = DC->FBkColor;
    DC->FBkColor = Color;
    return Old;
}

int SetBkMode(HDC DC, int Mode) {
    int Old = DC->FBkMode;
    DC->FBkMode = Mode;
    return Old;
}

} // namespace nimb
