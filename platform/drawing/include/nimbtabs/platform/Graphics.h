// Graphic objects: fonts, brushes, canvases, bitmaps, icons and pictures.
//
// Sections:
//   1. TFont, TBrush
//   2. TCanvas
//   3. TGraphic, TBitmap, TIcon
//   4. TPicture
#pragma once

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/Types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nimb {

using TFontStyles = TSet<TFontStyle>;

// ---------------------------------------------------------------------------------------------
// 1. TFont, TBrush
// ---------------------------------------------------------------------------------------------

class NIMB_API TFont : public TPersistent {
  public:
    TFont() = default;
    const char* ClassName() const override { return "TFont"; }

    const std::string& Name() const { return FData.Name; }
    void SetName(const std::string& Value);
    // Below 0: a character height of -Height pixels.
    int32_t Height() const { return FData.Height; }
    void SetHeight(int32_t Value);
    // Point size at 96 pixels per inch, as the classic framework derives it from Height.
    int32_t Size() const;
    void SetSize(int32_t Points);
    uint8_t Charset() const { return FData.Charset; }
    void SetCharset(uint8_t Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);

    const TFontData& Data() const { return FData; }

    // Copies another font's face, size, charset, style and colour.
    void Assign(const TPersistent* Source) override;

    // Raised after every change.
    std::function<void(TObject*)> OnChange;

  private:
    void Changed();
    TFontData FData;
    TColor FColor = clWindowText;
};

class NIMB_API TBrush : public TPersistent {
  public:
    const char* ClassName() const override { return "TBrush"; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

  private:
    TColor FColor = clWhite;
};

// ---------------------------------------------------------------------------------------------
// 2. TCanvas
// ---------------------------------------------------------------------------------------------

class TGraphic;

// Drawing on a device context with a brush and a font. A canvas either owns its target (a
// bitmap's) or is bound to one for the span of a paint.
class NIMB_API TCanvas : public TPersistent {
  public:
    TCanvas() = default;
    const char* ClassName() const override { return "TCanvas"; }

    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    // Copies a font into the canvas font.
    void SetFont(const TFont& Value) { FFont.Assign(&Value); }

    // The device context, with the canvas font selected and its text colour set (system
    // colours resolved). None while the canvas is unbound.
    HDC Handle();
    void SetHandle(HDC Value) { FHandle = Value; }
    bool HandleAllocated() const { return FHandle != nullptr; }

    // The rectangle the current paint may change, in logical coordinates.
    TRect ClipRect() const;

    void FillRect(const TRect& Rect);
    // Draws a graphic unscaled at (X, Y) with its own transparency.
    void Draw(int32_t X, int32_t Y, const TGraphic* Graphic);
    void TextOut(int32_t X, int32_t Y, const std::string& Text);
    TPoint TextExtent(const std::string& Text);
    // A one-pixel frame along the inside of Rect.
    void FrameRect(const TRect& Rect, TColor Color);
    void Line(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor Color);

  private:
    HDC FHandle = nullptr;
    TBrush FBrush;
    TFont FFont;
};

/// The width and height of one line of Text drawn in Font: the one text measure behind the
/// standard controls' captions, the menus' rows and the strip's hints. It measures on a scratch
/// context kept for the purpose, so a call allocates nothing of its own.
NIMB_API TPoint CaptionExtent(const TFont& Font, const std::string& Text);

// ---------------------------------------------------------------------------------------------
// 3. TGraphic, TBitmap, TIcon
// ---------------------------------------------------------------------------------------------

class NIMB_API TGraphic : public TPersistent {
  public:
    const char* ClassName() const override { return "TGraphic"; }
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    virtual bool Empty() const = 0;
    // A new graphic of the same class holding a copy of this one.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
    // Draws the graphic unscaled with its top-left corner at (X, Y).
    virtual void Draw(TCanvas& Canvas, int32_t X, int32_t Y) const = 0;
    // Reads the graphic from the bytes of its file; EInvalidGraphic when they are malformed.
    virtual void LoadFromBytes(const uint8_t* Data, size_t Size) = 0;
    virtual std::vector<uint8_t> SaveToBytes() const = 0;
};

// A 32-bit image with premultiplied alpha, rows top first, each row Width pixels of
// 0xAARRGGBB (bytes blue, green, red, alpha), so a device context can draw from it directly.
class NIMB_API TBitmap : public TGraphic {
  public:
    TBitmap();
    ~TBitmap() override;
    const char* ClassName() const override { return "TBitmap"; }

    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    // Resizes to Width x Height transparent pixels; either 0 makes the bitmap empty.
    // EInvalidGraphic for a negative or too large size.
    void SetSize(int32_t Width, int32_t Height);

    uint32_t* ScanLine(int32_t Y) { return FPixels.data() + size_t(Y) * FWidth; }
    const uint32_t* ScanLine(int32_t Y) const { return FPixels.data() + size_t(Y) * FWidth; }
    uint32_t Pixel(int32_t X, int32_t Y) const { return FPixels[size_t(Y) * FWidth + X]; }
    void SetPixel(int32_t X, int32_t Y, uint32_t Value) { FPixels[size_t(Y) * FWidth + X] = Value; }

    // A canvas over the bitmap's own pixels (its handle serves as a blend source).
    TCanvas& Canvas();

    // Copies another bitmap; none empties this one.
    void Assign(const TPersistent* Source) override;
    std::unique_ptr<TGraphic> Clone() const override;
    void Draw(TCanvas& Canvas, int32_t X, int32_t Y) const override;
    void LoadFromBytes(const uint8_t* Data, size_t Size) override;
    std::vector<uint8_t> SaveToBytes() const override;

  private:
    void DropCanvas();
    int32_t FWidth = 0, FHeight = 0;
    std::vector<uint32_t> FPixels;
    std::unique_ptr<TDeviceContext> FDC;
    std::unique_ptr<TCanvas> FCanvas;
};

// An icon: one image with premultiplied alpha, drawn through its alpha. An icon file with
// several sizes keeps them all as entries; the image drawn is the largest until SelectSize
// picks the entry that fits a pixel density.
class NIMB_API TIcon : public TGraphic {
  public:
    const char* ClassName() const override { return "TIcon"; }
    int32_t Width() const override { return FImage.Width(); }
    int32_t Height() const override { return FImage.Height(); }
    bool Empty() const override { return FImage.Empty(); }
    const TBitmap& Image() const { return FImage; }
    TBitmap& Image() { return FImage; }

    // The sizes read from a file with more than one (smallest first); none for an icon of one.
    int EntryCount() const { return int(FEntries.size()); }
    const TBitmap& Entry(int Index) const { return *FEntries.at(Index); }
    // Makes the image the one for drawing at PixelsPerInch (96 is 1x): the entry of the
    // smallest size times the scale when there is one, else the nearest size scaled to it with
    // a smooth filter. An icon of one size counts as its own smallest entry, so choosing 96
    // again gives back the image it was read with. Nothing happens for an empty icon.
    void SelectSize(int32_t PixelsPerInch);
    // Replaces the icon with Image and the sizes a file held beside it (smallest first, the
    // largest being Image; none for an icon of one size). The icon reader's way in.
    void SetImages(const TBitmap& Image, std::vector<std::unique_ptr<TBitmap>> Entries);

    void Assign(const TPersistent* Source) override;
    std::unique_ptr<TGraphic> Clone() const override;
    void Draw(TCanvas& Canvas, int32_t X, int32_t Y) const override;
    void LoadFromBytes(const uint8_t* Data, size_t Size) override;
    std::vector<uint8_t> SaveToBytes() const override;

  private:
    TBitmap FImage;
    std::vector<std::unique_ptr<TBitmap>> FEntries; // smallest first; empty for one size
};

// ---------------------------------------------------------------------------------------------
// 4. TPicture
// ---------------------------------------------------------------------------------------------

// Holds one graphic of any class, or none.
class NIMB_API TPicture : public TPersistent {
  public:
    const char* ClassName() const override { return "TPicture"; }
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Takes a copy of Value (none empties the picture).
    void SetGraphic(const TGraphic* Value);
    int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // Accepts a picture, a graphic or none.
    void Assign(const TPersistent* Source) override;

    std::function<void(TObject*)> OnChange;

  private:
    std::unique_ptr<TGraphic> FGraphic;
};

} // namespace nimb
