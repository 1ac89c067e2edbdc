// The published properties of the framework's own classes (components, controls, fonts,
// bitmaps, pictures and collections), as the form reader sees them; the menus' are in
// MenusProps.
#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/Graphics.h>
#include <nimbtabs/platform/ImageCodecs.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/TypInfo.h>

namespace nimb {

namespace {
// The character sets a font may name, with the numbers the platform gives them.
std::vector<std::pair<std::string, int64_t>> CharsetNames() {
    // The pairs stand in ascending order of number and no number appears twice, so names and
    // values correspond one to one. A form that writes Charset = RUSSIAN_CHARSET means 204. The
    // numbers are the ones Windows defines for its fonts, so they must keep their values.
    return {
        {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
        {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
        {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
        {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
        {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
        {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
        {"OEM_CHARSET", 255},
    };
}
} // namespace

// Fills the table that the form reader searches with FindProperty, with one RegisterProperties
// call per class. Parents are registered before the classes that name them, and a class that adds
// no properties still gets an entry, so the chain up to TPersistent has no gap. ReadComponentRes
// calls this before every reading, so a repeated call must change nothing.
void RegisterPlatformProperties() {
    static bool Done = false;
    if (Done)
        return;
    // Set before the work, so a call that arrives while the registrations below are running
    // returns at once instead of starting them again.
    Done = true;

    RegisterProperties("TPersistent", "", {});
    RegisterProperties("TComponent", "TPersistent",
                       {IntProp<TComponent>("Tag", &TComponent::SetTag)});

    // Font is reached through its parts, as in Font.Size = 10; the reader refuses a value for the
    // object itself. PopupMenu is a reference and is linked only after the whole text is read,
    // because the menu may be described later than the control.
    RegisterProperties("TControl", "TComponent",
                       {
                           IntProp<TControl>("Left", &TControl::SetLeft),
                           IntProp<TControl>("Top", &TControl::SetTop),
                           IntProp<TControl>("Width", &TControl::SetWidth),
                           IntProp<TControl>("Height", &TControl::SetHeight),
                           SetProp<TControl>("Anchors", &TControl::SetAnchors,
                                             {"akLeft", "akTop", "akRight", "akBottom"}),
                           ColorProp<TControl>("Color", &TControl::SetColor),
                           BoolProp<TControl>("ParentColor", &TControl::SetParentColor),
                           ObjectProp<TControl>("Font", &TControl::Font),
                           BoolProp<TControl>("Visible", &TControl::SetVisible),
                           BoolProp<TControl>("Enabled", &TControl::SetEnabled),
                           StringProp<TControl>("Hint", &TControl::SetHint),
                           BoolProp<TControl>("ShowHint", &TControl::SetShowHint),
                           BoolProp<TControl>("ParentShowHint", &TControl::SetParentShowHint),
                           EventProp("OnClick", &TControl::OnClick),
                           EventProp("OnResize", &TControl::OnResize),
                           EventProp("OnMouseDown", &TControl::OnMouseDown),
                           EventProp("OnMouseUp", &TControl::OnMouseUp),
                           RefProp<TControl>("PopupMenu", &TControl::SetPopupMenu),
                       });
    RegisterProperties("TWinControl", "TControl",
                       {
                           IntProp<TWinControl>("TabOrder", &TWinControl::SetTabOrder),
                           BoolProp<TWinControl>("TabStop", &TWinControl::SetTabStop),
                           EventProp("OnEnter", &TWinControl::OnEnter),
                           EventProp("OnExit", &TWinControl::OnExit),
                           EventProp("OnKeyDown", &TWinControl::OnKeyDown),
                           EventProp("OnKeyUp", &TWinControl::OnKeyUp),
                           EventProp("OnKeyPress", &TWinControl::OnKeyPress),
                           BoolProp<TWinControl>("DoubleBuffered", &TWinControl::SetDoubleBuffered),
                       });
    RegisterProperties("TGraphicControl", "TControl", {});
    RegisterProperties("TCustomControl", "TWinControl", {});

    // Height and Size are both open to a form. The reader writes each value as it meets it, so
    // when a form gives both, the setter of the later one runs last.
    RegisterProperties("TFont", "TPersistent",
                       {
                           NamedIntProp<TFont>("Charset", &TFont::SetCharset, CharsetNames()),
                           ColorProp<TFont>("Color", &TFont::SetColor),
                           IntProp<TFont>("Height", &TFont::SetHeight),
                           StringProp<TFont>("Name", &TFont::SetName),
                           IntProp<TFont>("Size", &TFont::SetSize),
                           SetProp<TFont>("Style", &TFont::SetStyle,
                                          {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}),
                       });

    // A bitmap and a picture stored in a form carry their content as one binary property.
    RegisterProperties("TGraphic", "TPersistent", {});
    // The bytes between the braces go to ReadSheetData unchanged. For a BMP file of 70 bytes they
    // number 74 and begin 46 00 00 00, the count in little-endian order.
    RegisterProperties("TBitmap", "TGraphic",
                       {BinaryProp<TBitmap>("Data", [](TBitmap& B, const std::vector<uint8_t>& D) {
                           ReadSheetData(D.data(), D.size(), B);
                       })});
    // Here the bytes begin with the class name instead of a count: a bitmap's start with 07 and
    // the seven letters of TBitmap, and its file follows directly.
    RegisterProperties(
        "TPicture", "TPersistent",
        {BinaryProp<TPicture>("Data", [](TPicture& P, const std::vector<uint8_t>& D) {
            ReadPictureData(D.data(), D.size(), P);
        })});

    // Registered without properties so that derived item and collection classes can name them as
    // parents.
    RegisterProperties("TCollectionItem", "TPersistent", {});
    RegisterProperties("TCollection", "TPersistent", {});

    // Runs under the same guard as the rest and after TComponent and the other base classes are in
    // the table.
    RegisterMenuClasses();
}

} // namespace nimb
