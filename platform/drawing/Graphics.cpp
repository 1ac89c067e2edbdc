// Fonts, bitmaps, icons and pictures as objects. A bitmap's or icon's file form, and an icon's
// choice among its sizes, live with the codecs (ImageCodecs.cpp); canvas drawing lives in
// Canvas.cpp.
#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/Graphics.h>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// TFont
// ---------------------------------------------------------------------------------------------

void TFont::SetName(const std::string& Value) {
    FData.Name = Value;
    Changed();
}

void TFont::SetHeight(int32_t Value) {
    FData.Height = Value;
    Changed();
}

int32_t TFont::Size() const {
    // -Height * 72 / 96, rounded half away from zero as MulDiv does.
    int64_t N = -int64_t(FData.Height) * 72;
    return static_cast<int32_t>(N >= 0 ? (N + 48) / 96 : (N - 48) / 96);
}

void TFont::SetSize(int32_t Points) {
    int64_t N = int64_t(Points) * 96;
    SetHeight(-static_cast<int32_t>(N >= 0 ? (N + 36) / 72 : (N - 36) / 72));
}

void TFont::SetCharset(uint8_t Value) {
    FData.Charset = Value;
    Changed();
}

void TFont::SetColor(TColor Value) {
    FColor = Value;
    Changed();
}

TFontStyles TFont::Style() const {
    TFontStyles S;
    if (FData.Bold)
        S.Include(fsBold);
    if (FData.Italic)
        S.Include(fsItalic);
    if (FData.Underline)
        S.Include(fsUnderline);
    if (FData.StrikeOut)
        S.Include(fsStrikeOut);
    return S;
}

void TFont::SetStyle(TFontStyles Value) {
    FData.Bold = Value.Contains(fsBold);
    FData.Italic = Value.Contains(fsItalic);
    FData.Underline = Value.Contains(fsUnderline);
    FData.StrikeOut = Value.Contains(fsStrikeOut);
    Changed();
}

void TFont::Assign(const TPersistent* Source) {
    if (auto* F = dynamic_cast<const TFont*>(Source)) {
        FData = F->FData;
        FColor = F->FColor;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TFont::Changed() {
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TBitmap
// ---------------------------------------------------------------------------------------------

namespace {
// Larger images are refused rather than allocated: no skin or icon comes near this, and it
// keeps every size product within 32 bits.
constexpr int32_t MaxBitmapSide = 32767;
constexpr int64_t MaxBitmapPixels = int64_t(1) << 26;
} // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int32_t Width, int32_t Height) {
    if (Width < 0 || Height < 0 || Width > MaxBitmapSide || Height > MaxBitmapSide ||
        int64_t(Width) * Height > MaxBitmapPixels)
        throw EInvalidGraphic(Format("Bitmap size %d x %d is out of range", Width, Height));
    if (Width == 0 || Height == 0)
        Width = Height = 0;
    DropCanvas();
    FWidth = Width;
    FHeight = Height;
    FPixels.assign(size_t(Width) * Height, 0);
}

TCanvas& TBitmap::Canvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        // An empty bitmap still gets a (zero-sized) context, so a canvas always has one.
        FDC = std::make_unique<TDeviceContext>(reinterpret_cast<uint8_t*>(FPixels.data()), FWidth,
                                               FHeight, FWidth * 4);
        FCanvas->SetHandle(FDC.get());
    }
    return *FCanvas;
}

void TBitmap::DropCanvas() {
    FCanvas.reset();
    FDC.reset();
}

void TBitmap::Assign(const TPersistent* Source) {
    if (!Source) {
        SetSize(0, 0);
        return;
    }
    if (auto* B = dynamic_cast<const TBitmap*>(Source)) {
        if (B == this)
            return;
        DropCanvas();
        FWidth = B->FWidth;
        FHeight = B->FHeight;
        FPixels = B->FPixels;
        return;
    }
    if (auto* I = dynamic_cast<const TIcon*>(Source)) {
        Assign(&I->Image());
        return;
    }
    TGraphic::Assign(Source);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
    auto Copy = std::make_unique<TBitmap>();
    Copy->Assign(this);
    return Copy;
}

// Our bitmaps hold premultiplied pixels, so drawing one is a plain source-over blend. The
// source context is a temporary over the bitmap's own pixels: no copy, and the bitmap's
// canvas is not created just to be read.
void TBitmap::Draw(TCanvas& Canvas, int32_t X, int32_t Y) const {
    HDC Dest = Canvas.Handle();
    if (!Dest || Empty())
        return;
    TDeviceContext Src(reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(FPixels.data())), FWidth,
                       FHeight, FWidth * 4);
    GdiAlphaBlend(Dest, X, Y, FWidth, FHeight, &Src, 0, 0, FWidth, FHeight, BLENDFUNCTION{});
}

// ---------------------------------------------------------------------------------------------
// TIcon
// ---------------------------------------------------------------------------------------------

void TIcon::Assign(const TPersistent* Source) {
    if (auto* I = dynamic_cast<const TIcon*>(Source)) {
        if (I == this)
            return;
        FImage.Assign(&I->FImage);
        FEntries.clear();
        for (const auto& E : I->FEntries) {
            FEntries.push_back(std::make_unique<TBitmap>());
            FEntries.back()->Assign(E.get());
        }
        return;
    }
    TGraphic::Assign(Source);
}

std::unique_ptr<TGraphic> TIcon::Clone() const {
    auto Copy = std::make_unique<TIcon>();
    Copy->Assign(this);
    return Copy;
}

void TIcon::Draw(TCanvas& Canvas, int32_t X, int32_t Y) const {
    FImage.Draw(Canvas, X, Y);
}

void TIcon::SetImages(const TBitmap& Image, std::vector<std::unique_ptr<TBitmap>> Entries) {
    FImage.Assign(&Image);
    FEntries = std::move(Entries);
}

// ---------------------------------------------------------------------------------------------
// TPicture
// ---------------------------------------------------------------------------------------------

void TPicture::SetGraphic(const TGraphic* Value) {
    std::unique_ptr<TGraphic> Copy = Value ? Value->Clone() : nullptr;
    FGraphic = std::move(Copy);
    if (OnChange)
        OnChange(this);
}

void TPicture::Assign(const TPersistent* Source) {
    if (!Source) {
        SetGraphic(nullptr);
        return;
    }
    if (auto* P = dynamic_cast<const TPicture*>(Source)) {
        if (P != this)
            SetGraphic(P->Graphic());
        return;
    }
    if (auto* G = dynamic_cast<const TGraphic*>(Source)) {
        SetGraphic(G);
        return;
    }
    TPersistent::Assign(Source);
}

} // namespace nimb
