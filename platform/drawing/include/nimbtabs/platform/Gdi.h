/// \file
/// Operating-system style drawing services, in the shape the controls call them: device
/// contexts, alpha blending, text, the built-in modules and text conversion.
///
/// The OS-like calls the framework offers, sorted. [backend] marks a call the screen backend in
/// use carries out; [helper] one that is plain code over our own pixel buffers and tables.
///
///    _TrackMouseEvent  User.h   [backend]  asks for WM_MOUSELEAVE when the pointer leaves
///    AnsiToWide        Gdi.h    [helper]   UTF-8 to UTF-16
///    BitBlt            Gdi.h    [helper]   copies a block of pixels unchanged
///    ClipCursor        User.h   [backend]  confines the pointer to a rectangle, or frees it
///    DrawShadowText    Gdi.h    [helper]   comctl32.dll's shadowed text (see LoadLibraryA)
///    DrawTextA         Gdi.h    [helper]   UTF-8 text in a rectangle
///    DrawTextW         Gdi.h    [helper]   UTF-16 text in a rectangle
///    FillRect          Gdi.h    [helper]   fills a rectangle with an opaque colour
///    GdiAlphaBlend     Gdi.h    [helper]   premultiplied source-over, stretched
///    GetClipCursor     User.h   [helper]   the rectangle last given to ClipCursor
///    GetProcAddress    Gdi.h    [helper]   an export of a built-in module
///    GetSysColor       Types.h  [helper]   the fixed table of system colours
///    LoadLibraryA      Gdi.h    [helper]   a built-in module by file name
///    SetBkColor        Gdi.h    [helper]   a device context's background colour
///    SetBkMode         Gdi.h    [helper]   a device context's background mode
///    SetTextColor      Gdi.h    [helper]   a device context's text colour
///    WideToAnsi        Gdi.h    [helper]   UTF-16 to UTF-8
///    WritePNG          Gdi.h    [helper]   a device context's buffer as a PNG file
///
/// The value packers RGB, GetRValue, GetGValue, GetBValue (Types.h) and MakeLParam, LParamX,
/// LParamY, LParamPoint (Controls.h) are constexpr helpers beside the types they pack. User.h
/// belongs to the forms layer, where the backend interface lives; every call in this header is
/// a [helper].
#pragma once

#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/FontData.h>
#include <nimbtabs/platform/Types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace nimb {

/// A 32-bit unsigned value, as the classic calls name their flags and sizes.
using DWORD = uint32_t;
/// An unsigned value, as the classic calls name their format flags and message codes.
using UINT = uint32_t;
/// One UTF-16 code unit.
using WCHAR = char16_t;
/// The classic calls' name for a rectangle.
using RECT = TRect;

// The drawing layer's private state behind a device context.
struct TDeviceSurface;

// ---------------------------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------------------------

/// The background mode (SetBkMode) in which text is drawn without filling its extent first.
constexpr int TRANSPARENT = 1;
/// The background mode in which text fills its extent with the background colour first.
constexpr int OPAQUE = 2;

/// A drawing target over 32-bit premultiplied pixels, one uint32_t 0xAARRGGBB per pixel (so
/// bytes blue, green, red, alpha in memory), rows Stride bytes apart. It does not own the
/// pixels. Logical coordinates are shifted by Origin into the buffer, and every drawing call is
/// cut to Clip (in buffer pixels).
class NIMB_API TDeviceContext {
  public:
    /// Makes a context over Width x Height pixels at Bits, rows Stride bytes apart, which must
    /// outlive it; the clip starts as the whole buffer.
    TDeviceContext(uint8_t* Bits, int32_t Width, int32_t Height, int32_t Stride);
    /// Lets the pixels go, untouched.
    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    /// The first byte of the buffer.
    uint8_t* Bits() const { return FBits; }
    /// The buffer's width in pixels.
    int32_t Width() const { return FWidth; }
    /// The buffer's height in pixels.
    int32_t Height() const { return FHeight; }
    /// The distance between two rows, in bytes.
    int32_t Stride() const { return FStride; }
    /// The pixels of buffer row Y.
    uint32_t* Row(int32_t Y) const { return reinterpret_cast<uint32_t*>(FBits + Y * FStride); }

    /// Where logical (0, 0) lands in the buffer; a control paints at its own (0, 0) this way.
    TPoint Origin() const { return FOrigin; }
    /// Moves logical (0, 0) to buffer point Value.
    void SetOrigin(TPoint Value) { FOrigin = Value; }
    /// The buffer rectangle drawing may touch.
    const TRect& Clip() const { return FClip; }
    /// Cuts Value to the buffer.
    void SetClip(const TRect& Value);
    /// The clip rectangle in logical coordinates.
    TRect LogicalClip() const;

    /// The font text is drawn in.
    const TFontData& Font() const { return FFont; }
    /// Makes Value the font text is drawn in.
    void SelectFont(const TFontData& Value) { FFont = Value; }
    /// The colour text is drawn in (SetTextColor).
    COLORREF TextColor() const { return FTextColor; }
    /// TRANSPARENT or OPAQUE: whether text fills its extent first (SetBkMode).
    int BkMode() const { return FBkMode; }
    /// The colour an OPAQUE background fills with (SetBkColor).
    COLORREF BkColor() const { return FBkColor; }

    /// Code that reads or writes Bits() directly calls Flush first and, after writing,
    /// MarkDirty, so that the vector renderer's view of the same pixels stays coherent with
    /// them. Both cost a test and nothing more until the drawing layer has made that view.
    void Flush() {
        if (FSurface)
            FlushSurface();
    }
    /// Tells the vector renderer that Bits() were written directly; see Flush.
    void MarkDirty() {
        if (FSurface)
            MarkSurfaceDirty();
    }

  private:
    friend struct TDeviceSurface;
    friend COLORREF SetTextColor(TDeviceContext*, COLORREF);
    friend int SetBkMode(TDeviceContext*, int);
    friend COLORREF SetBkColor(TDeviceContext*, COLORREF);
    void FlushSurface();
    void MarkSurfaceDirty();

    uint8_t* FBits;
    int32_t FWidth, FHeight, FStride;
    TPoint FOrigin{};
    TRect FClip;
    TFontData FFont;
    COLORREF FTextColor = 0;
    COLORREF FBkColor = 0xFFFFFF;
    int FBkMode = OPAQUE;
    std::unique_ptr<TDeviceSurface> FSurface; // the renderer's view, made on first use
};

/// An owned off-screen image and a device context over it, for double buffering and tests.
class NIMB_API TOffscreen {
  public:
    /// Makes a Width x Height image of transparent black pixels.
    TOffscreen(int32_t Width, int32_t Height);
    /// The image's width in pixels.
    int32_t Width() const { return FWidth; }
    /// The image's height in pixels.
    int32_t Height() const { return FHeight; }
    /// The device context that draws on the image.
    HDC DC() const { return FDC.get(); }
    /// The premultiplied 0xAARRGGBB pixel at (X, Y), which must lie inside.
    uint32_t Pixel(int32_t X, int32_t Y) const { return FPixels[size_t(Y) * FWidth + X]; }
    /// The pixels, Width a row, rows top first.
    uint32_t* Bits() { return FPixels.get(); }

  private:
    int32_t FWidth, FHeight;
    std::unique_ptr<uint32_t[]> FPixels;
    std::unique_ptr<TDeviceContext> FDC;
};

// ---------------------------------------------------------------------------------------------
// Drawing calls [helper]
// ---------------------------------------------------------------------------------------------

/// The one blend operation GdiAlphaBlend carries out: the source over the destination.
constexpr uint8_t AC_SRC_OVER = 0;
/// The alpha format of a source with premultiplied alpha per pixel, the one GdiAlphaBlend takes.
constexpr uint8_t AC_SRC_ALPHA = 1;

/// How GdiAlphaBlend blends, in the classic call's record.
struct NIMB_API BLENDFUNCTION {
    /// AC_SRC_OVER, the only operation.
    uint8_t BlendOp = AC_SRC_OVER;
    /// Unused; 0.
    uint8_t BlendFlags = 0;
    /// An opacity the whole source is scaled by: 255 leaves it as it is.
    uint8_t SourceConstantAlpha = 255;
    /// AC_SRC_ALPHA, the only format: the source carries premultiplied alpha per pixel.
    uint8_t AlphaFormat = AC_SRC_ALPHA;
};

/// The blend every skin image is drawn with: the source over the destination, at the opacity
/// its own pixels carry.
constexpr BLENDFUNCTION SourceOverBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

/// Premultiplied source-over: per channel (blue, green, red and alpha), result = source +
/// destination * (255 - source alpha) / 255, truncated; a source whose colour channel exceeds
/// its alpha can push a sum past 255, which saturates at 255. A SourceConstantAlpha below 255
/// scales the source first (each channel * SourceConstantAlpha / 255, truncated, alpha
/// included). The source is stretched to the destination size by nearest neighbour
/// (destination column i takes source column ((2i + 1) * SrcW) / (2 * DestW), likewise for
/// rows). Nothing is drawn when a width or height is 0 or less, when the source rectangle
/// (after the source's origin) is not wholly inside the source's buffer, or when BlendOp and
/// AlphaFormat are not AC_SRC_OVER and AC_SRC_ALPHA; the destination is cut to its clip.
/// Answers whether the arguments were valid.
NIMB_API bool GdiAlphaBlend(HDC Dest, int32_t XDest, int32_t YDest, int32_t WDest, int32_t HDest,
                            HDC Src, int32_t XSrc, int32_t YSrc, int32_t WSrc, int32_t HSrc,
                            BLENDFUNCTION Blend);

/// Copies a W x H block of pixels unchanged (no blending), cut to the destination's clip.
NIMB_API void BitBlt(HDC Dest, int32_t XDest, int32_t YDest, int32_t W, int32_t H, HDC Src,
                     int32_t XSrc, int32_t YSrc);

/// Fills Rect (logical coordinates) with an opaque colour.
NIMB_API void FillRect(HDC DC, const TRect& Rect, COLORREF Color);

/// Writes the whole buffer of DC to a PNG file, its premultiplied pixels turned back into
/// straight alpha. Answers whether the file was written.
NIMB_API bool WritePNG(HDC DC, const std::string& Path);

/// Sets the colour text is drawn in; answers the colour it had.
NIMB_API COLORREF SetTextColor(HDC DC, COLORREF Color);
/// Sets the colour an OPAQUE text background fills with; answers the colour it had.
NIMB_API COLORREF SetBkColor(HDC DC, COLORREF Color);
/// Sets the background mode, TRANSPARENT or OPAQUE; answers the mode it had.
NIMB_API int SetBkMode(HDC DC, int Mode);

///@{
/// A format flag of DrawTextA and DrawTextW; DrawTextA explains what each does.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_START_ELLIPSIS = 0x01000000; // the framework's own
///@}

/// Draws Text (UTF-8; Length -1 for zero-terminated) in the context's font and text colour
/// inside Rect (logical coordinates), cut to Rect unless DT_NOCLIP is given and always to the
/// context's clip. Ill-formed UTF-8 is drawn as U+FFFD.
///   - DT_SINGLELINE: one line; DT_VCENTER and DT_BOTTOM place it vertically (they apply to
///    single lines only). DT_CENTER and DT_RIGHT place each line horizontally.
///   - DT_WORDBREAK: lines wrap at word boundaries to Rect's width.
///   - DT_END_ELLIPSIS: text too wide for Rect ends in an ellipsis (U+2026); with DT_WORDBREAK,
///    the last line that fits Rect's height does. DT_PATH_ELLIPSIS puts the ellipsis in the
///    middle of a single line instead (its start and end stay), DT_START_ELLIPSIS at its start
///    (its end stays); the first of the three given wins.
///   - DT_CALCRECT: nothing is drawn; Rect's right and bottom are set to the text's extent
///    (wrapped to Rect's width with DT_WORDBREAK).
/// With the background mode OPAQUE the text's extent is filled with the background colour
/// first. Answers the text's height; for a single line placed by DT_VCENTER or DT_BOTTOM, the
/// distance from Rect's top to the text's bottom. Empty text draws nothing and answers 0.
NIMB_API int DrawTextA(HDC DC, const char* Text, int Length, RECT* Rect, UINT Format);

/// The same for UTF-16 text.
NIMB_API int DrawTextW(HDC DC, const WCHAR* Text, int Length, RECT* Rect, UINT Format);

/// Leaves the process's fontconfig configuration to the toolkit that hosts the framework.
///
/// Text is laid out with a fontconfig configuration of its own: the system's plus the project's
/// fonts.conf. By default the first text drawn also makes it the process's current
/// configuration, which spares the text layout building the default one a second time. A
/// program hosted in another toolkit that uses fontconfig itself (Qt does) calls this before
/// the first text is drawn, so the process keeps the toolkit's configuration; the framework's
/// text looks the same either way. Answers false, changing nothing, once text has been drawn.
NIMB_API bool KeepProcessFontConfig();

// ---------------------------------------------------------------------------------------------
// Built-in modules [helper]
// ---------------------------------------------------------------------------------------------

struct TModule;
/// A built-in module, as LoadLibraryA finds it.
using HMODULE = const TModule*;
/// An exported routine, to be cast to its signature (such as TDrawShadowText) before the call.
using FARPROC = void (*)();

/// Looks a built-in module up by file name (case-insensitive); none when it is not built in.
NIMB_API HMODULE LoadLibraryA(const char* FileName);
/// Looks an exported routine up by name; none when absent.
NIMB_API FARPROC GetProcAddress(HMODULE Module, const char* ProcName);

/// The signature of "DrawShadowText" in "comctl32.dll": the text in the text colour over a
/// copy in the shadow colour offset by (XOffset, YOffset).
using TDrawShadowText = int (*)(HDC DC, const WCHAR* Text, int Length, RECT* Rect, DWORD Format,
                                COLORREF TextColor, COLORREF ShadowColor, int XOffset, int YOffset);
/// Ours draws the text as DrawTextW would, first in ShadowColor with the placement and the
/// cut rectangle moved by the offset, its coverage blurred over about a pixel (a soft shadow),
/// then crisp in TextColor in place, both without background. Answers the text's height as
/// DrawTextW does.
NIMB_API int DrawShadowText(HDC DC, const WCHAR* Text, int Length, RECT* Rect, DWORD Format,
                            COLORREF TextColor, COLORREF ShadowColor, int XOffset, int YOffset);

/// Controls over the built-in modules, for tests.
namespace BuiltinModules {
/// Takes an export out of its module (Hidden true) or puts it back, so tests can play a
/// system on which the routine is missing.
NIMB_API void SetExportHidden(const char* Module, const char* ProcName, bool Hidden);
} // namespace BuiltinModules

// ---------------------------------------------------------------------------------------------
// Text conversion [helper]
// ---------------------------------------------------------------------------------------------

// The framework's 8-bit code page is UTF-8; these convert to and from UTF-16. An ill-formed
// sequence (a bad UTF-8 byte run, an unpaired surrogate) becomes U+FFFD. Length -1 means
// zero-terminated; a null Text converts to empty text.

/// UTF-8 Text (the framework's 8-bit code page) as UTF-16; a bad UTF-8 byte run becomes U+FFFD.
NIMB_API std::u16string AnsiToWide(const std::string& Text);
/// UTF-16 Text of Length code units as UTF-8: Length -1 means zero-terminated, a null Text
/// converts to empty text, and an unpaired surrogate becomes U+FFFD.
NIMB_API std::string WideToAnsi(const WCHAR* Text, int Length);

} // namespace nimb
