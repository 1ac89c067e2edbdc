// Sections:
//   1. Names
//   2. The registry
//   3. Value conversions
#include <nimbtabs/platform/TypInfo.h>

#include <algorithm>
#include <cctype>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. Names
// ---------------------------------------------------------------------------------------------

namespace {
// tolower is only defined for values an unsigned char can hold (and EOF), so a byte above 127 in a
// signed char has to be cast before it gets there. Folding goes byte by byte, so a multi-byte
// character is never folded as a whole.
int FoldCase(char C) {
    return std::tolower(static_cast<unsigned char>(C));
}
} // namespace

// Orders names by their folded characters, which makes "TLabel" and "tlabel" the same key. It must
// go on folding exactly as SameName does, or the registry's map and the linear searches would
// disagree about which names are equal.
bool TNameLess::operator()(const std::string& A, const std::string& B) const {
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(),
                                        [](char X, char Y) { return FoldCase(X) < FoldCase(Y); });
}

// The sizes are compared first because std::equal is given no end for B and would read past a
// shorter one.
bool SameName(const std::string& A, const std::string& B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return FoldCase(X) == FoldCase(Y);
           });
}

// ---------------------------------------------------------------------------------------------
// 2. The registry
// ---------------------------------------------------------------------------------------------

namespace {

// Holds what was registered for one class alone. Inherited properties are not copied in; they are
// found by following Parent, and an empty Parent ends the chain.
struct TClassProps {
    std::string Parent;
    std::vector<TPropInfo> Properties;
};

// The map is built on the first call, so registrations that run during static initialisation find
// it ready whatever the order of the source files.
std::map<std::string, TClassProps, TNameLess>& Registry() {
    static std::map<std::string, TClassProps, TNameLess> Classes;
    return Classes;
}

// A chain longer than this has a loop in it (a class registered as its own ancestor).
constexpr int MaxChain = 64;

} // namespace

// Merges into what is already registered, so a class may be registered repeatedly or in parts. An
// empty ParentName keeps the parent set earlier, and a property whose name is known replaces the
// old entry in place. Appending a new one can move the vector's storage, so pointers that
// FindProperty returned for this class must not be kept across a call.
void RegisterProperties(const std::string& ClassName, const std::string& ParentName,
                        std::vector<TPropInfo> Properties) {
    // The entry is created even when Properties is empty, so a class that adds nothing of its own
    // still links its descendants to its parent.
    TClassProps& Entry = Registry()[ClassName];
    if (!ParentName.empty())
        Entry.Parent = ParentName;
    for (TPropInfo& P : Properties) {
        // The search also sees entries added earlier in this loop, so when one call gives a name
        // twice, the later one wins.
        auto It =
            std::find_if(Entry.Properties.begin(), Entry.Properties.end(),
                         [&](const TPropInfo& Known) { return SameName(Known.Name, P.Name); });
        if (It != Entry.Properties.end())
            *It = std::move(P);
        else
            Entry.Properties.push_back(std::move(P));
    }
}

// Looks at the class itself first and then at one ancestor after another, so a property registered
// again on a descendant hides the inherited one. An unregistered class anywhere in the chain ends
// the search with null, and MaxChain makes a looped chain end too.
const TPropInfo* FindProperty(const std::string& ClassName, const std::string& Name) {
    const auto& Classes = Registry();
    std::string Class = ClassName;
    for (int Depth = 0; Depth < MaxChain && !Class.empty(); ++Depth) {
        auto It = Classes.find(Class);
        if (It == Classes.end())
            return nullptr;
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
        // The name is compared before the lookup, so a class counts as its own descendant even
        // when unregistered, and a parent that is named but never registered still matches.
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

// The phrases carry their article to fit after "found" in Expected's message. The last return
// covers a Type that holds none of the listed values.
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
    return "a value";
}

// Being noreturn lets ValueToBool end with this call and no return statement.
[[noreturn]] void Expected(const char* What, const TValue& Value) {
    throw EReadError(Format("%s expected, found %s", What, TypeName(Value.Type)));
}

std::string JoinNames(const std::vector<std::string>& Names) {
    std::string S;
    for (const std::string& N : Names)
        S += (S.empty() ? "" : ", ") + N;
    return S;
}

// Gives the position of the first match. ValueToEnum returns it as the value and ValueToSetBits
// uses it as a bit number, so the order of Names matters.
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

// Both bounds are inclusive. The casts in the message are there because %lld needs a long long,
// which int64_t is not on every platform.
int64_t ValueToInt(const TValue& Value, int64_t Min, int64_t Max) {
    if (Value.Type != vaInteger)
        Expected("An integer", Value);
    if (Value.Integer < Min || Value.Integer > Max)
        throw EReadError(Format("%lld is out of range (%lld .. %lld)",
                                static_cast<long long>(Value.Integer), static_cast<long long>(Min),
                                static_cast<long long>(Max)));
    return Value.Integer;
}

// A name is turned into its number and then held to the same range as a written number, so a known
// name can still be refused.
int64_t ValueToNamedInt(const TValue& Value,
                        const std::vector<std::pair<std::string, int64_t>>& Names, int64_t Min,
                        int64_t Max) {
    if (Value.Type != vaIdent)
        return ValueToInt(Value, Min, Max);
    for (const auto& [Name, Number] : Names)
        if (SameName(Name, Value.Text)) {
            // Only Integer is set here, so this relies on a new TValue having the type vaInteger;
            // with another type, ValueToInt would throw.
            TValue AsNumber;
            AsNumber.Integer = Number;
            return ValueToInt(AsNumber, Min, Max);
        }
    throw EReadError(Format("'%s' is not a known name for a number", Value.Text.c_str()));
}

// Accepts only the two identifiers, in any case; the integers 0 and 1 are refused. A wrong
// identifier is quoted in the message, while any other kind of value is named by its type.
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

// The result refers into Value, so it must not outlive it.
const std::string& ValueToString(const TValue& Value) {
    if (Value.Type != vaString)
        Expected("A string", Value);
    return Value.Text;
}

// With Names of bvNone, bvLowered and bvRaised, the identifier bvRaised gives 2.
int ValueToEnum(const TValue& Value, const std::vector<std::string>& Names) {
    if (Value.Type != vaIdent)
        Expected(Format("One of %s", JoinNames(Names).c_str()).c_str(), Value);
    int Index = IndexOfName(Names, Value.Text);
    if (Index < 0)
        throw EReadError(
            Format("'%s' is not one of %s", Value.Text.c_str(), JoinNames(Names).c_str()));
    return Index;
}

// Each name sets the bit at its position in Names: with akLeft and akTop as the first two,
// [akLeft, akTop] gives 1 | 2 = 3. An empty set gives 0, and a repeated name changes nothing.
uint32_t ValueToSetBits(const TValue& Value, const std::vector<std::string>& Names) {
    if (Value.Type != vaSet)
        Expected("A set", Value);
    uint32_t Bits = 0;
    for (const std::string& Name : Value.Names) {
        int Index = IndexOfName(Names, Name);
        // A position of 32 or more has no bit in the result, and shifting a 32-bit value that far
        // is undefined, so it is refused like an unknown name.
        if (Index < 0 || Index >= 32)
            throw EReadError(
                Format("'%s' is not one of %s", Name.c_str(), JoinNames(Names).c_str()));
        Bits |= uint32_t(1) << Index;
    }
    return Bits;
}

// Color is written only on a match and keeps its old value when the result is false.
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
    // ValueToInt would refuse these values as well, but its message would ask for an integer
    // instead of a colour.
    if (Value.Type != vaInteger)
        Expected("A colour", Value);
    // Colours are 32-bit patterns: a system colour may be stored negative or as $FF0000nn.
    int64_t V = ValueToInt(Value, std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<uint32_t>::max());
    // The cast to uint32_t wraps modulo 2^32, so both spellings of a pattern meet: -1 and
    // 4294967295 each become $FFFFFFFF.
    return static_cast<TColor>(static_cast<uint32_t>(V));
}

// A single item that is not a string makes the whole conversion throw, so no partial list is
// returned. An empty list gives an empty vector.
std::vector<std::string> ValueToStrings(const TValue& Value) {
    if (Value.Type != vaList)
        Expected("A list of strings", Value);
    std::vector<std::string> Strings;
    Strings.reserve(Value.Items.size());
    for (const TValue& Item : Value.Items)
        Strings.push_back(ValueToString(Item));
    return Strings;
}

// Returns the bytes without copying them, so the reference is good only as long as Value is.
const std::vector<uint8_t>& ValueToBytes(const TValue& Value) {
    if (Value.Type != vaBinary)
        Expected("Binary data", Value);
    return Value.Bytes;
}

} // namespace nimb
