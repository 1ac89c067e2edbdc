/// \file
/// Graphic objects: fonts, brushes, canvases, bitmaps, icons and pictures.
//
// Sections:
//   1. TFont, TBrush
//   2. TCanvas
//   3. TGraphic, TBitmap, TIcon
//   4. TPicture
#pragma once

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/FontData.h>
#include <nimbtabs/platform/Types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nimb {

/// The styles a font adds to its face.
using TFontStyles = TSet<TFontStyle>;

// ---------------------------------------------------------------------------------------------
// 1. TFont, TBrush
// ---------------------------------------------------------------------------------------------

/// The font a control or a canvas draws text in: a face, a size, a character set, styles and
/// a colour. Its owner listens to OnChange to repaint.
class NIMB_API TFont : public TPersistent {
  public:
    /// Makes the framework's default font: 11-pixel "MS Sans Serif" in clWindowText.
    TFont() = default;
    const char* ClassName() const override { return "TFont"; }

    /// The face's family name ("Segoe UI"), which the project's font configuration maps to an
    /// installed face.
    const std::string& Name() const { return FData.Name; }
    /// Sets the face's family name.
    void SetName(const std::string& Value);
    /// Below 0: a character height of -Height pixels.
    int32_t Height() const { return FData.Height; }
    /// Sets the height in pixels, as TFontData explains it.
    void SetHeight(int32_t Value);
    /// Point size at 96 pixels per inch, as the classic framework derives it from Height.
    int32_t Size() const;
    /// Sets Height to the character height of Points points at 96 pixels per inch.
    void SetSize(int32_t Points);
    /// The character set the font names.
    uint8_t Charset() const { return FData.Charset; }
    /// Sets the character set the font names.
    void SetCharset(uint8_t Value);
    /// The colour text is drawn in; a system colour is resolved when it is drawn.
    TColor Color() const { return FColor; }
    /// Sets the colour text is drawn in.
    void SetColor(TColor Value);
    /// Bold, italic, underlined and struck through, as far as the font is any of them.
    TFontStyles Style() const;
    /// Sets the styles; those not in Value are turned off.
    void SetStyle(TFontStyles Value);

    /// The font as a device context takes it.
    const TFontData& Data() const { return FData; }

    /// Copies another font's face, size, charset, style and colour.
    void Assign(const TPersistent* Source) override;

    /// Raised after every change.
    std::function<void(TObject*)> OnChange;

  private:
    void Changed();
    TFontData FData;
    TColor FColor = clWindowText;
};

/// What a canvas fills with: a plain colour.
class NIMB_API TBrush : public TPersistent {
  public:
    const char* ClassName() const override { return "TBrush"; }
    /// The fill colour; a system colour is resolved when it is used.
    TColor Color() const { return FColor; }
    /// Sets the fill colour.
    void SetColor(TColor Value) { FColor = Value; }

  private:
    TColor FColor = clWhite;
};

// ---------------------------------------------------------------------------------------------
// 2. TCanvas
// ---------------------------------------------------------------------------------------------

class TGraphic;

/// Drawing on a device context with a brush and a font. A canvas either owns its target (a
/// bitmap's) or is bound to one for the span of a paint.
class NIMB_API TCanvas : public TPersistent {
  public:
    /// Makes an unbound canvas with a white brush and the default font.
    TCanvas() = default;
    const char* ClassName() const override { return "TCanvas"; }

    /// What FillRect fills with, and the background of TextOut.
    TBrush& Brush() { return FBrush; }
    /// The font text is drawn in.
    TFont& Font() { return FFont; }
    /// Copies a font into the canvas font.
    void SetFont(const TFont& Value) { FFont.Assign(&Value); }

    /// The device context, with the canvas font selected and its text colour set (system
    /// colours resolved). None while the canvas is unbound.
    HDC Handle();
    /// Binds the canvas to a device context (none unbinds it); the caller keeps it alive.
    void SetHandle(HDC Value) { FHandle = Value; }
    /// Whether the canvas is bound to a device context.
    bool HandleAllocated() const { return FHandle != nullptr; }

    /// The rectangle the current paint may change, in logical coordinates.
    TRect ClipRect() const;

    /// Fills Rect (logical coordinates) with the brush colour.
    void FillRect(const TRect& Rect);
    /// Draws a graphic unscaled at (X, Y) with its own transparency.
    void Draw(int32_t X, int32_t Y, const TGraphic* Graphic);
    /// Draws one line of text with its top-left corner at (X, Y) in the canvas font, its cell
    /// filled with the brush colour unless the background mode is TRANSPARENT.
    void TextOut(int32_t X, int32_t Y, const std::string& Text);
    /// The width and height one line of Text takes in the canvas font; (0, 0) while unbound.
    TPoint TextExtent(const std::string& Text);
    /// A frame Width pixels thick (one by default) along the inside of Rect; a Width past half
    /// the rectangle fills it.
    void FrameRect(const TRect& Rect, TColor Color, int32_t Width = 1);
    /// A one-pixel line from (X1, Y1) to (X2, Y2), the end point excluded.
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

/// An image that can be drawn on a canvas and kept in a file or a form resource: the common
/// ground of bitmaps and icons, which a picture holds either of.
class NIMB_API TGraphic : public TPersistent {
  public:
    const char* ClassName() const override { return "TGraphic"; }
    /// The width in pixels.
    virtual int32_t Width() const = 0;
    /// The height in pixels.
    virtual int32_t Height() const = 0;
    /// Whether there is no image to draw.
    virtual bool Empty() const = 0;
    /// A new graphic of the same class holding a copy of this one.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;
    /// Draws the graphic unscaled with its top-left corner at (X, Y).
    virtual void Draw(TCanvas& Canvas, int32_t X, int32_t Y) const = 0;
    /// Reads the graphic from the bytes of its file; EInvalidGraphic when they are malformed.
    virtual void LoadFromBytes(const uint8_t* Data, size_t Size) = 0;
    /// The graphic as the bytes of its file (a BMP for a bitmap, an ICO for an icon).
    virtual std::vector<uint8_t> SaveToBytes() const = 0;
};

/// A 32-bit image with premultiplied alpha, rows top first, each row Width pixels of
/// 0xAARRGGBB (bytes blue, green, red, alpha), so a device context can draw from it directly.
class NIMB_API TBitmap : public TGraphic {
  public:
    /// Makes an empty bitmap.
    TBitmap();
    /// Frees the pixels and the canvas over them.
    ~TBitmap() override;
    const char* ClassName() const override { return "TBitmap"; }

    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    /// Resizes to Width x Height transparent pixels; either 0 makes the bitmap empty.
    /// EInvalidGraphic for a negative or too large size.
    void SetSize(int32_t Width, int32_t Height);

    /// The Width pixels of row Y, for writing.
    uint32_t* ScanLine(int32_t Y) { return FPixels.data() + size_t(Y) * FWidth; }
    /// The Width pixels of row Y.
    const uint32_t* ScanLine(int32_t Y) const { return FPixels.data() + size_t(Y) * FWidth; }
    /// The premultiplied pixel at (X, Y), which must lie inside.
    uint32_t Pixel(int32_t X, int32_t Y) const { return FPixels[size_t(Y) * FWidth + X]; }
    /// Sets the premultiplied pixel at (X, Y), which must lie inside.
    void SetPixel(int32_t X, int32_t Y, uint32_t Value) { FPixels[size_t(Y) * FWidth + X] = Value; }

    /// A canvas over the bitmap's own pixels (its handle serves as a blend source).
    TCanvas& Canvas();

    /// Copies another bitmap; none empties this one.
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

/// An icon: one image with premultiplied alpha, drawn through its alpha. An icon file with
/// several sizes keeps them all as entries; the image drawn is the largest until SelectSize
/// picks the entry that fits a pixel density.
class NIMB_API TIcon : public TGraphic {
  public:
    const char* ClassName() const override { return "TIcon"; }
    int32_t Width() const override { return FImage.Width(); }
    int32_t Height() const override { return FImage.Height(); }
    bool Empty() const override { return FImage.Empty(); }
    /// The image that is drawn.
    const TBitmap& Image() const { return FImage; }
    /// The image that is drawn, for writing.
    TBitmap& Image() { return FImage; }

    /// The sizes read from a file with more than one (smallest first); none for an icon of one.
    int EntryCount() const { return int(FEntries.size()); }
    /// One of the sizes, Index 0 the smallest.
    const TBitmap& Entry(int Index) const { return *FEntries.at(Index); }
    /// Makes the image the one for drawing at PixelsPerInch (96 is 1x): the entry of the
    /// smallest size times the scale when there is one, else the nearest size scaled to it with
    /// a smooth filter. An icon of one size counts as its own smallest entry, so choosing 96
    /// again gives back the image it was read with. Nothing happens for an empty icon.
    void SelectSize(int32_t PixelsPerInch);
    /// Replaces the icon with Image and the sizes a file held beside it (smallest first, the
    /// largest being Image; none for an icon of one size). The icon reader's way in.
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

/// Holds one graphic of any class, or none.
class NIMB_API TPicture : public TPersistent {
  public:
    const char* ClassName() const override { return "TPicture"; }
    /// The graphic held, or none.
    TGraphic* Graphic() const { return FGraphic.get(); }
    /// Takes a copy of Value (none empties the picture).
    void SetGraphic(const TGraphic* Value);
    /// The graphic's width, 0 without one.
    int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
    /// The graphic's height, 0 without one.
    int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }

    /// Accepts a picture, a graphic or none.
    void Assign(const TPersistent* Source) override;

    /// Raised whenever the picture takes another graphic.
    std::function<void(TObject*)> OnChange;

  private:
    std::unique_ptr<TGraphic> FGraphic;
};

} // namespace nimb
