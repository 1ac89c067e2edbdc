/// \file
/// The font description the drawing layer draws with, and the name of a device context: what
/// the graphics classes need of the drawing services without their calls.
#pragma once

#include <nimbtabs/platform/Export.h>

#include <cstdint>
#include <string>

namespace nimb {

/// A drawing target over 32-bit premultiplied pixels (Gdi.h).
class TDeviceContext;
/// A device context, as the drawing calls take it.
using HDC = TDeviceContext*;

// ---------------------------------------------------------------------------------------------
// Fonts as a device context holds them
// ---------------------------------------------------------------------------------------------

/// A style a font can add to its face, as TFont::Style holds them.
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

///@{
/// A character set a font may name. Text is UTF-8 whatever the font says; the charset is kept
/// so that a form resource reads and writes it as it was designed.
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t RUSSIAN_CHARSET = 204;
///@}

/// What a device context needs to know of a font to draw with it. Height below 0 is a
/// character (em) height of -Height pixels; above 0 a cell height (em plus internal leading),
/// drawn with an em of four fifths of it; 0 the default, an em of 11 pixels. Ems are kept
/// between 1 and 1000 pixels.
struct NIMB_API TFontData {
    /// The face's family name, which the project's fontconfig configuration maps to an
    /// installed face.
    std::string Name = "MS Sans Serif";
    /// The size in pixels, as explained above.
    int32_t Height = -11;
    /// The character set the font names.
    uint8_t Charset = DEFAULT_CHARSET;
    /// Whether the text is drawn bold.
    bool Bold = false;
    /// Whether the text is drawn italic.
    bool Italic = false;
    /// Whether the text is underlined.
    bool Underline = false;
    /// Whether the text is struck through.
    bool StrikeOut = false;
    /// Two fonts are equal when every field is.
    bool operator==(const TFontData&) const = default;
};

} // namespace nimb
