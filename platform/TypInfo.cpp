// Sections:
//   1. Names
//   2. The registry
//   3. Value conversions
//   4. The framework's own published properties
#include "TypInfo.h"

#include "Codecs.h"
#include "Controls.h"
#include "Graphics.h"

#include <algorithm>
#include <cctype>

// ---------------------------------------------------------------------------------------------
// 1. Names
// ---------------------------------------------------------------------------------------------

namespace {
// Turns loosely typed values into integers, enums, sets, colours, strings and bytes, and finds out
// which class publishes a property of a given name. Classes sit in one registry keyed by name,
// each entry naming its parent, so a lookup climbs from a class towards its root. Registration has
// to come before lookups, as a class without an entry ends the climb. All names compare without
// regard to case, and a value of the wrong kind or out of range raises EReadError.
int FoldCase(char C) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    return std::tolower(static_cast<unsigned char>(C));
}
} // namespace

// Orders by folded characters, so the registry's map sees the same equality as SameName: "TFont"
// and "tfont" are one key.
bool TNameLess::operator()(const std::string& A, const std::string& B) const {
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                        [](char X, char Y) { return FoldCase(X) < FoldCase(Y); });
}

bool SameName(const std::string& A, const std::string& B) {
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // from B as A has.
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return FoldCase(X) == FoldCase(Y);
           });
}

// ---------------------------------------------------------------------------------------------
// 2. The registry
// ---------------------------------------------------------------------------------------------

namespace {

struct TClassProps {
    // Empty for a root class, which ends the climb in FindProperty and InheritsFrom.
    std::string Parent;
    std::vector<TPropInfo> Properties;
};

std::map<std::string, TClassProps, TNameLess>& Registry() {
    // Built on first use, so classes can be registered from static initialisers in whatever order
    // those run.
    static std::map<std::string, TClassProps, TNameLess> Classes;
    return Classes;
}

// A chain longer than this has a loop in it (a class registered as its own ancestor).
constexpr int MaxChain = 64;

} // namespace

// Merges into an existing entry instead of replacing it, so a class's properties can be registered
// in several calls.
void RegisterProperties(const std::string& ClassName, const std::string& ParentName,
                        std::vector<TPropInfo> Properties) {
    TClassProps& Entry = Registry()[ClassName];
    // An empty parent leaves the one given earlier, so a later call that only adds properties
    // doesn't cut the class off from its ancestors.
    if (!ParentName.empty())
        Entry.Parent = ParentName;
    for (TPropInfo& P : Properties) {
        // A property already known under that name is replaced in place. The search sees those
        // added earlier in this loop too, so of two equal names in one list the last wins.
        auto It =
            std::find_if(Entry.Properties.begin(), Entry.Properties.end(),
                         [&](const TPropInfo& Known) { return SameName(Known.Name, P.Name); });
        if (It != Entry.Properties.end())
            *It = std::move(P);
        else
            Entry.Properties.push_back(std::move(P));
    }
}

// Answers a pointer into the registry, or null when neither the class nor an ancestor has the
// property. Registering more properties for the owning class may move its vector's elements, so
// the pointer shouldn't be kept across such a call.
const TPropInfo* FindProperty(const std::string& ClassName, const std::string& Name) {
    const auto& Classes = Registry();
    std::string Class = ClassName;
    // The depth limit makes a looped chain end in "not found" instead of running forever.
    for (int Depth = 0; Depth < MaxChain && !Class.empty(); ++Depth) {
        auto It = Classes.find(Class);
        if (It == Classes.end())
            return nullptr;
        // A class's own properties are searched before its parent's, so a descendant can redefine
        // an inherited property under the same name.
        for (const TPropInfo& P : It->second.Properties)
            if (SameName(P.Name, Name))
                return &P;
        Class = It->second.Parent;
    }
    return nullptr;
}

bool InheritsFrom(const std::string& ClassName, const std::string& Ancestor) {
    const auto& Classes = Registry();
    std::string Class = ClassName;
    for (int Depth = 0; Depth < MaxChain && !Class.empty(); ++Depth) {
        // Tested before the registry is consulted, so a class inherits from itself even when it
        // was never registered, and a parent that is named but not registered still counts as an
        // ancestor.
        if (SameName(Class, Ancestor))
            return true;
        auto It = Classes.find(Class);
        if (It == Classes.end())
            return false;
        Class = It->second.Parent;
    }
    return false;
}

void typinfo_detail::WrongClass(const TPersistent& Instance, const std::string& Property) {
    throw EReadError(
        Format("Property %s is not published by %s", Property.c_str(), Instance.ClassName()));
}

// ---------------------------------------------------------------------------------------------
// 3. Value conversions
// ---------------------------------------------------------------------------------------------

namespace {

const char* TypeName(TValueType Type) {
    switch (Type) {
    case vaInteger:
        return "an integer";
    case vaString:
        return "a string";
    case vaIdent:
        return "an identifier";
    case vaSet:
        return "a set";
    case vaList:
        return "a list";
    case vaBinary:
        return "binary data";
    }
    // Reached for a type the switch doesn't list, so the error text still has something to say.
    return "a value";
}

// Because this never returns, functions such as ValueToBool can end with a call to it and need no
// return value after it.
[[noreturn]] void Expected(const char* What, const TValue& Value) {
    throw EReadError(Format("%s expected, found %s", What, TypeName(Value.Type)));
}

std::string JoinNames(const std::vector<std::string>& Names) {
    std::string S;
    for (const std::string& N : Names)
        S += (S.empty() ? "" : ", ") + N;
    return S;
}

// The position found serves as the enum value in ValueToEnum and as the bit number in
// ValueToSetBits, so the order of Names matters; -1 means not found.
int IndexOfName(const std::vector<std::string>& Names, const std::string& Name) {
    for (size_t I = 0; I < Names.size(); ++I)
        if (SameName(Names[I], Name))
            return static_cast<int>(I);
    return -1;
}

struct TColorName {
    const char* Name;
    TColor Color;
};

constexpr TColorName ColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
};

} // namespace

// Both bounds are inclusive. Checking here, in 64 bits, lets a caller narrow the result to its own
// type without losing digits, provided it passes that type's limits.
int64_t ValueToInt(const TValue& Value, int64_t Min, int64_t Max) {
    if (Value.Type != vaInteger)
        Expected("An integer", Value);
    if (Value.Integer < Min || Value.Integer > Max)
        throw EReadError(Format("%lld is out of range (%lld .. %lld)",
                                static_cast<long long>(Value.Integer), static_cast<long long>(Min),
                                static_cast<long long>(Max)));
    return Value.Integer;
}

int64_t ValueToNamedInt(const TValue& Value,
                        const std::vector<std::pair<std::string, int64_t>>& Names, int64_t Min,
                        int64_t Max) {
    // Anything but an identifier is treated as a plain number, so a font's Charset may be given as
    // RUSSIAN_CHARSET or as 204.
    if (Value.Type != vaIdent)
        return ValueToInt(Value, Min, Max);
    for (const auto& [Name, Number] : Names)
        if (SameName(Name, Value.Text)) {
            // The number is wrapped in a value again so that a named number passes the same range
            // check as a written one. Only Integer is set: this relies on a new TValue having the
            // type vaInteger.
            TValue AsNumber;
            AsNumber.Integer = Number;
            return ValueToInt(AsNumber, Min, Max);
        }
    throw EReadError(Format("'%s' is not a known name for a number", Value.Text.c_str()));
}

// Only the identifiers True and False are accepted; integers such as 0 and 1 are refused.
bool ValueToBool(const TValue& Value) {
    if (Value.Type == vaIdent) {
        if (SameName(Value.Text, "True"))
            return true;
        if (SameName(Value.Text, "False"))
            return false;
        throw EReadError(Format("True or False expected, found '%s'", Value.Text.c_str()));
    }
    Expected("True or False", Value);
}

// Answers a reference into Value, so it is good only as long as Value lives and stays unchanged.
const std::string& ValueToString(const TValue& Value) {
    if (Value.Type != vaString)
        Expected("A string", Value);
    return Value.Text;
}

// Answers the position in Names, so the list must follow the enum's order from 0 without gaps for
// the result to be cast to it.
int ValueToEnum(const TValue& Value, const std::vector<std::string>& Names) {
    if (Value.Type != vaIdent)
        Expected(Format("One of %s", JoinNames(Names).c_str()).c_str(), Value);
    int Index = IndexOfName(Names, Value.Text);
    if (Index < 0)
        throw EReadError(
            Format("'%s' is not one of %s", Value.Text.c_str(), JoinNames(Names).c_str()));
    return Index;
}

// Bit n stands for Names[n]. With the Anchors list, a set of akLeft and akBottom gives 1 | 8 = 9;
// an empty set gives 0, and a name listed twice changes nothing.
uint32_t ValueToSetBits(const TValue& Value, const std::vector<std::string>& Names) {
    if (Value.Type != vaSet)
        Expected("A set", Value);
    uint32_t Bits = 0;
    for (const std::string& Name : Value.Names) {
        int Index = IndexOfName(Names, Name);
        // A position of 32 or more has no bit in the result, and shifting by it would be
        // undefined, so it is refused like an unknown name.
        if (Index < 0 || Index >= 32)
            throw EReadError(
                Format("'%s' is not one of %s", Name.c_str(), JoinNames(Names).c_str()));
        Bits |= uint32_t(1) << Index;
    }
    return Bits;
}

// Color is written only on success; on false it keeps what the caller had, so the result must be
// checked before it is used.
bool IdentToColor(const std::string& Name, TColor& Color) {
    for (const TColorName& C : ColorNames)
        if (SameName(Name, C.Name)) {
            Color = C.Color;
            return true;
        }
    return false;
}

TColor ValueToColor(const TValue& Value) {
    if (Value.Type == vaIdent) {
        TColor Color;
        if (!IdentToColor(Value.Text, Color))
            throw EReadError(Format("'%s' is not a colour", Value.Text.c_str()));
        return Color;
    }
    // Tested here although ValueToInt tests it again, so that the message asks for a colour and
    // not for an integer.
    if (Value.Type != vaInteger)
        Expected("A colour", Value);
    // Colours are 32-bit patterns: a system colour may be stored negative or as $FF0000nn.
    int64_t V = ValueToInt(Value, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<uint32_t>::max());
    // Going through uint32_t reduces modulo 2^32, so both spellings of a system colour meet:
    // -16777211 and 4278190085 each give the pattern $FF000005.
    return static_cast<TColor>(static_cast<uint32_t>(V));
}

// One item that isn't a string raises for the whole list, so a caller never gets part of it. An
// empty list gives an empty vector.
std::vector<std::string> ValueToStrings(const TValue& Value) {
    if (Value.Type != vaList)
        Expected("A list of strings", Value);
    std::vector<std::string> Strings;
    Strings.reserve(Value.Items.size());
    for (const TValue& Item : Value.Items)
        Strings.push_back(ValueToString(Item));
    return Strings;
}

// As with ValueToString, the reference points into Value; copy the bytes if they must outlast it.
const std::vector<uint8_t>& ValueToBytes(const TValue& Value) {
    if (Value.Type != vaBinary)
        Expected("Binary data", Value);
    return Value.Bytes;
}

// ---------------------------------------------------------------------------------------------
// 4. The framework's own published properties
// ---------------------------------------------------------------------------------------------

namespace {
// The character sets a font may name, with the numbers the platform gives them.
std::vector<std::pair<std::string, int64_t>> CharsetNames() {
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

void RegisterPlatformProperties() {
    // Registers once only. A repeated run would replace, by name, whatever had been registered
    // over these properties since.
    static bool Done = false;
    if (Done)
        return;
    Done = true;

    // The root: its empty parent is where the climbs from the classes below end.
    RegisterProperties("TPersistent", "", {});
    RegisterProperties("TComponent", "TPersistent",
                       {IntProp<TComponent>("Tag", &TComponent::SetTag)});

    // Parents are linked by name and resolved at lookup, so the order of these calls doesn't
    // matter. Looking up "Left" on TCustomControl goes through TCustomControl and TWinControl and
    // is answered here; "Tag" goes one step further, to TComponent.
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
                           EventProp("OnClick", &TControl::OnClick),
                           EventProp("OnResize", &TControl::OnResize),
                           EventProp("OnMouseDown", &TControl::OnMouseDown),
                           EventProp("OnMouseUp", &TControl::OnMouseUp),
                       });
    RegisterProperties("TWinControl", "TControl",
                       {
                           IntProp<TWinControl>("TabOrder", &TWinControl::SetTabOrder),
                           BoolProp<TWinControl>("DoubleBuffered", &TWinControl::SetDoubleBuffered),
                       });
    // An entry without properties is still needed: without it, a lookup starting at or passing
    // through this class would stop before reaching TControl.
    RegisterProperties("TGraphicControl", "TControl", {});
    RegisterProperties("TCustomControl", "TWinControl", {});

    // A control's Font is an object property, and the names inside it are those published here for
    // TFont, apart from the control's own, so "Color" and "Height" can exist in both.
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
    // The setter is a lambda because the reader is a free function that takes the bytes as pointer
    // and length and fills the bitmap it is given.
    RegisterProperties("TBitmap", "TGraphic",
                       {BinaryProp<TBitmap>("Data", [](TBitmap& B, const std::vector<uint8_t>& D) {
                           ReadSheetData(D.data(), D.size(), B);
                       })});
    RegisterProperties(
        "TPicture", "TPersistent",
        {BinaryProp<TPicture>("Data", [](TPicture& P, const std::vector<uint8_t>& D) {
            ReadPictureData(D.data(), D.size(), P);
        })});

    // These two publish nothing, but their entries let InheritsFrom climb from them, and from
    // classes registered below them, to TPersistent.
    RegisterProperties("TCollectionItem", "TPersistent", {});
    RegisterProperties("TCollection", "TPersistent", {});
}
