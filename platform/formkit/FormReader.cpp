// Sections:
//   1. Tokens: the lexer, strings and binary data
//   2. The reader: objects, properties, values, collections
//   3. After the text: references, Loaded, clean-up on error
#include <nimbtabs/platform/FormReader.h>

#include <nimbtabs/platform/Controls.h>

#include "Utf8.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace nimb {

namespace {

[[noreturn]] void Fail(int Line, const std::string& Message) {
    throw EReadError(Format("Line %d: %s", Line, Message.c_str()));
}

// ---------------------------------------------------------------------------------------------
// 1. Tokens
// ---------------------------------------------------------------------------------------------

enum TTokenKind { tkEnd, tkIdent, tkInteger, tkString, tkSymbol };

// Kind decides which of the other fields counts. Scan resets the whole token first, so the fields
// that do not belong to Kind hold their defaults.
struct TToken {
    TTokenKind Kind = tkEnd;
    std::string Text; // tkIdent, tkString (decoded, UTF-8)
    int64_t Integer = 0;
    char Symbol = 0;
    int Line = 1;
};

// Words a token for the "expected, found" messages. A string's content is left out, and an integer
// appears by value, so $FF is shown as number 255.
std::string Describe(const TToken& T) {
    switch (T.Kind) {
    case tkEnd:
        return "end of text";
    case tkIdent:
        return "'" + T.Text + "'";
    case tkInteger:
        return "number " + IntToStr(T.Integer);
    case tkString:
        return "a string";
    case tkSymbol:
        return std::string("'") + T.Symbol + "'";
    }
    return "?";
}

// Only ASCII letters and the underscore count, whatever the locale, so the bytes of an accented
// UTF-8 letter cannot be part of an identifier.
bool IsIdentStart(char C) {
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}
bool IsIdentChar(char C) {
    return IsIdentStart(C) || (C >= '0' && C <= '9');
}
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}
// The -1 doubles as a signal: ScanNumber and ScanCharCode stop at it, while TakeBinary goes on to
// test the character for the closing brace and blanks.
int HexValue(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

// Splits the text into tokens one at a time. A token is scanned only when the reader first
// looks at it, so that the reader can take the raw text after a '{' as binary data instead.
class TLexer {
  public:
    // Keeps a reference to the text, not a copy, so the text must outlive the lexer.
    explicit TLexer(const std::string& Text) : FText(Text) {}

    // Answers a reference to the lexer's single token, which the next scan overwrites. Callers
    // must use or copy what they need from it before they take it and look further. Calling this
    // again without a Take scans nothing.
    const TToken& Peek() {
        if (!FScanned) {
            Scan();
            FScanned = true;
        }
        return FToken;
    }
    // Answers a copy and only marks the token as used. The next one is not scanned yet, so FPos
    // stays directly behind the token just taken.
    TToken Take() {
        Peek();
        FScanned = false;
        return FToken;
    }
    bool PeekSymbol(char Symbol) { return Peek().Kind == tkSymbol && FToken.Symbol == Symbol; }
    bool PeekKeyword(const char* Word) {
        return Peek().Kind == tkIdent && SameName(FToken.Text, Word);
    }

    // The current token is '{': reads hex digits, blanks and line breaks up to the closing
    // '}' and answers the bytes they spell.
    std::vector<uint8_t> TakeBinary();

  private:
    void Scan();
    void ScanNumber();
    void ScanString();
    uint32_t ScanCharCode();
    // Past the end this gives NUL, which fails every identifier, digit and quote test, so scanning
    // loops stop there without a bounds check of their own. A NUL byte within the text looks the
    // same, which is why AtEnd is used where the two must be told apart.
    char At(size_t I) const { return I < FText.size() ? FText[I] : '\0'; }
    bool AtEnd(size_t I) const { return I >= FText.size(); }
    void SkipBlanks();

    const std::string& FText;
    size_t FPos = 0;
    int FLine = 1;
    TToken FToken;
    bool FScanned = false;
};

// Together with TakeBinary this is where lines are counted. No other scan passes a line break,
// since a string may not contain one. A CR and LF pair counts once because only the LF adds to
// FLine.
void TLexer::SkipBlanks() {
    while (!AtEnd(FPos)) {
        char C = FText[FPos];
        if (C == '\n')
            ++FLine;
        else if (C != ' ' && C != '\t' && C != '\r')
            return;
        ++FPos;
    }
}

// Picks the kind of token from its first character and leaves FPos just behind it. At the end of
// the text the fresh token stays tkEnd, so looking again keeps giving tkEnd. A minus sign belongs
// to a number, but '+' is a symbol that joins strings, so +5 is two tokens.
void TLexer::Scan() {
    SkipBlanks();
    FToken = TToken{};
    FToken.Line = FLine;
    if (AtEnd(FPos))
        return;
    char C = FText[FPos];
    if (IsIdentStart(C)) {
        size_t Start = FPos;
        while (IsIdentChar(At(FPos)))
            ++FPos;
        FToken.Kind = tkIdent;
        FToken.Text = FText.substr(Start, FPos - Start);
    } else if (IsDigit(C) || C == '-' || C == '$') {
        ScanNumber();
    } else if (C == '\'' || C == '#') {
        ScanString();
    } else if (std::string_view("=:.,[]()<>{}+").find(C) != std::string_view::npos) {
        FToken.Kind = tkSymbol;
        FToken.Symbol = C;
        ++FPos;
    } else if (C >= 0x21 && C <= 0x7E) {
        Fail(FLine, Format("Invalid character '%c'", C));
    } else {
        // Control characters and bytes above 0x7E are reported by number. The cast makes a byte
        // such as 0xC3 print as 195 even where char is signed.
        Fail(FLine, Format("Invalid character #%d", static_cast<unsigned char>(C)));
    }
}

// Reads an optional minus sign, then decimal digits, or '$' and hex digits. The magnitude is
// gathered unsigned and the sign applied last, so -$10 gives -16, while $FFFFFFFFFFFFFFFF is out
// of range rather than -1.
void TLexer::ScanNumber() {
    size_t Start = FPos;
    bool Negative = At(FPos) == '-';
    if (Negative)
        ++FPos;
    bool Hex = At(FPos) == '$';
    if (Hex)
        ++FPos;
    uint64_t Value = 0;
    bool Overflow = false;
    size_t Digits = 0;
    for (;; ++FPos, ++Digits) {
        int D = Hex ? HexValue(At(FPos)) : (IsDigit(At(FPos)) ? At(FPos) - '0' : -1);
        if (D < 0)
            break;
        uint64_t Base = Hex ? 16 : 10;
        // Tests for overflow before multiplying. The largest 64-bit value is 18446744073709551615,
        // so after 1844674407370955161 a final digit 5 still fits, while for 6 the quotient drops
        // to 1844674407370955160 and the flag is set. Scanning goes on after an overflow so that
        // the message can quote the whole number.
        if (Value > (std::numeric_limits<uint64_t>::max() - D) / Base)
            Overflow = true;
        else
            Value = Value * Base + D;
    }
    // A number runs up to a blank or a symbol; letters, digits or a point right after it
    // (12ab, 1.5, $FG) make it malformed rather than two tokens.
    bool Malformed = Digits == 0;
    while (IsIdentChar(At(FPos)) || At(FPos) == '.') {
        Malformed = true;
        ++FPos;
    }
    std::string Spelling = FText.substr(Start, FPos - Start);
    if (Malformed)
        Fail(FLine, Format("Invalid number '%s'", Spelling.c_str()));
    // The negative side reaches one further than the positive: -9223372036854775808 is accepted,
    // and 9223372036854775808 is not.
    uint64_t Limit = Negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                              : uint64_t(std::numeric_limits<int64_t>::max());
    if (Overflow || Value > Limit)
        Fail(FLine, Format("Number '%s' is out of range", Spelling.c_str()));
    FToken.Kind = tkInteger;
    // Subtracting from 0 in unsigned arithmetic is defined for every magnitude up to the limit.
    // Negating a signed value would overflow for the lowest number.
    FToken.Integer = Negative ? static_cast<int64_t>(0 - Value) : static_cast<int64_t>(Value);
}

// One #NNN or #$HH character code, FPos on the '#'.
uint32_t TLexer::ScanCharCode() {
    size_t Start = FPos++;
    bool Hex = At(FPos) == '$';
    if (Hex)
        ++FPos;
    uint32_t Code = 0;
    size_t Digits = 0;
    for (;; ++FPos, ++Digits) {
        int D = Hex ? HexValue(At(FPos)) : (IsDigit(At(FPos)) ? At(FPos) - '0' : -1);
        if (D < 0)
            break;
        Code = Code * (Hex ? 16 : 10) + D;
        // Tested after each digit, so Code is at most 0x10FFFF when the next one arrives and the
        // multiplication cannot wrap: 0x10FFFF * 16 + 15 is 0x10FFFFF. FPos is still on the
        // offending digit, and the + 1 includes it in the message.
        if (Code > 0x10FFFF)
            Fail(FLine, Format("Character code '%s' is out of range",
                               FText.substr(Start, FPos + 1 - Start).c_str()));
    }
    if (Digits == 0)
        Fail(FLine, "Character code expected after '#'");
    return Code;
}

// Builds one token from all the quoted runs and character codes that touch each other. Bytes
// between quotes are copied as they stand, so UTF-8 text passes through, and only the codes are
// encoded here. The first character that is neither a quote nor '#' ends the token and stays
// unread.
void TLexer::ScanString() {
    FToken.Kind = tkString;
    std::string& S = FToken.Text;
    int StartLine = FLine;
    // Quoted runs and character codes follow each other without blanks: 'a'#13#10'b'.
    for (;;) {
        if (At(FPos) == '\'') {
            ++FPos;
            for (;;) {
                if (AtEnd(FPos) || FText[FPos] == '\n' || FText[FPos] == '\r')
                    Fail(StartLine, "Unterminated string");
                char C = FText[FPos++];
                if (C == '\'') {
                    // Two quotes in a row stand for one: 'it''s' gives it's. A single quote closes
                    // the run, and the outer loop then looks for another run or code right behind
                    // it.
                    if (At(FPos) != '\'')
                        break;
                    ++FPos;
                }
                S += C;
            }
        } else if (At(FPos) == '#') {
            uint32_t Code = ScanCharCode();
            if (Code >= 0xD800 && Code <= 0xDBFF) {
                // A character beyond the basic plane, stored as two UTF-16 halves.
                uint32_t Low = At(FPos) == '#' ? ScanCharCode() : 0;
                // Low is 0 when no code follows directly. That lies outside the range of low
                // halves, so this one test also covers a missing half.
                if (Low < 0xDC00 || Low > 0xDFFF)
                    Fail(FLine, Format("Unpaired surrogate #%u in string", Code));
                // For #55357#56832 the halves are 0xD83D and 0xDE00: 0x10000 + (0x3D << 10) +
                // 0x200 gives 0x1F600.
                Code = 0x10000 + ((Code - 0xD800) << 10) + (Low - 0xDC00);
            } else if (Code >= 0xDC00 && Code <= 0xDFFF) {
                Fail(FLine, Format("Unpaired surrogate #%u in string", Code));
            }
            AppendUtf8(S, char32_t(Code));
        } else {
            return;
        }
    }
}

// Starts at FPos, which must still be directly behind the '{', so the caller may have peeked at
// that brace but not looked beyond it. Clearing FScanned drops the brace, and the next Peek scans
// from behind the closing one.
std::vector<uint8_t> TLexer::TakeBinary() {
    int StartLine = FToken.Line;
    FScanned = false;
    std::vector<uint8_t> Bytes;
    int High = -1; // the first digit of a byte whose second is still to come
    for (;;) {
        if (AtEnd(FPos))
            Fail(StartLine, "Unterminated binary data");
        char C = FText[FPos++];
        int D = HexValue(C);
        if (D >= 0) {
            if (High < 0) {
                High = D;
            } else {
                // Digits pair up across blanks and line breaks, because High is kept while those
                // are skipped: "0A 1 F" gives the two bytes 0x0A and 0x1F.
                Bytes.push_back(static_cast<uint8_t>(High << 4 | D));
                High = -1;
            }
        } else if (C == '}') {
            break;
        } else if (C == '\n') {
            ++FLine;
        } else if (C != ' ' && C != '\t' && C != '\r') {
            Fail(FLine, C >= 0x21 && C <= 0x7E ? Format("Invalid character '%c' in binary data", C)
                                               : Format("Invalid character #%d in binary data",
                                                        static_cast<unsigned char>(C)));
        }
    }
    if (High >= 0)
        Fail(StartLine, "Binary data has an odd number of hex digits");
    return Bytes;
}

// ---------------------------------------------------------------------------------------------
// 2. The reader
// ---------------------------------------------------------------------------------------------

// A component reference waiting for the end of the text.
struct TFixup {
    // A plain pointer that must still be valid when ResolveFixups runs. If Instance is a
    // collection item or lies within one, Within lets ReadCollection drop the entry before the
    // item goes.
    TPersistent* Instance;
    std::function<void(TPersistent&, TComponent*)> Link;
    std::string Target; // the component's name, or nil
    std::string Path;   // for messages: Component.Property
    int Line;
    std::vector<TCollection*> Within; // collections whose items hold Instance
};

// One reading of one form. Read descends recursively with one token of look-ahead: ReadObjectBody
// gives nested objects to ReadChild and all other names to ReadProperty, which applies values and
// events at once and queues references in FFixups. FCreated records the new components so that a
// failure at any later point can remove them. An error ends the whole reading, so the depth count
// is not restored on the way out.
class TFormReader {
  public:
    TFormReader(TComponent* Root, const std::string& Text, const THandlerTable& Handlers)
        : FRoot(Root), FLex(Text), FHandlers(Handlers) {}

    void Read();

  private:
    void ReadRoot();
    // Reads properties and nested objects up to the 'end' of the object opened on OpenLine.
    void ReadObjectBody(TComponent* Instance, int OpenLine);
    void ReadChild(TComponent* Enclosing);
    void ReadProperty(TPersistent* Instance, const std::string& Owner);
    void ReadCollection(TCollection* Collection, const std::string& Path, int Line);
    TValue ReadValue();
    TValue ReadListItem();
    std::string ReadString();

    std::string TakeIdent(const char* What);
    void TakeSymbol(char Symbol);
    void Enter(int Line);
    void Leave() { --FDepth; }

    void ResolveFixups();
    void Loaded();
    void FreeCreated();

    TComponent* FRoot;
    TLexer FLex;
    const THandlerTable& FHandlers;
    std::vector<TComponent*> FCreated; // in creation order
    std::vector<TFixup> FFixups;
    std::vector<TCollection*> FCollections; // the collections being filled, outermost first
    int FDepth = 0;
};

// Takes the token only if it is an identifier. What opens the error message: "Class name" gives
// "Class name expected, found number 5".
std::string TFormReader::TakeIdent(const char* What) {
    const TToken& T = FLex.Peek();
    if (T.Kind != tkIdent)
        Fail(T.Line, Format("%s expected, found %s", What, Describe(T).c_str()));
    return FLex.Take().Text;
}

void TFormReader::TakeSymbol(char Symbol) {
    const TToken& T = FLex.Peek();
    if (T.Kind != tkSymbol || T.Symbol != Symbol)
        Fail(T.Line, Format("'%c' expected, found %s", Symbol, Describe(T).c_str()));
    FLex.Take();
}

// Counts objects, the root included, and collections alike. Each level is a level of recursion in
// the reader, so the limit also bounds the call stack. A successful read of a level ends with
// Leave.
void TFormReader::Enter(int Line) {
    if (++FDepth > MaxFormNesting)
        Fail(Line, Format("Objects nested too deeply (more than %d levels)", MaxFormNesting));
}

void TFormReader::ReadRoot() {
    const TToken& First = FLex.Peek();
    if (First.Kind != tkIdent || !SameName(First.Text, "object"))
        Fail(First.Line, Format("'object' expected, found %s", Describe(First).c_str()));
    int Line = FLex.Take().Line;
    std::string Name = TakeIdent("Object name");
    TakeSymbol(':');
    std::string ClassName = TakeIdent("Class name");
    // The text may name the root's own class or one it descends from, so a form written for a base
    // class can be read into a derived one but not the other way round.
    if (!SameName(ClassName, FRoot->ClassName()) && !InheritsFrom(FRoot->ClassName(), ClassName))
        Fail(Line,
             Format("The form describes a %s, not a %s", ClassName.c_str(), FRoot->ClassName()));
    Enter(Line);
    // The name is set before the body is read, because ReadChild compares every new name with it
    // and the property paths in messages begin with it.
    FRoot->SetName(Name);
    ReadObjectBody(FRoot, Line);
    Leave();
    const TToken& After = FLex.Peek();
    if (After.Kind != tkEnd)
        Fail(After.Line, Format("Text after the end of the form: %s", Describe(After).c_str()));
}

// The words end, object, inherited and inline are tested before property names, so no property
// line can begin with one of them. Properties and nested objects may alternate freely, and each
// takes effect in the order of the text.
void TFormReader::ReadObjectBody(TComponent* Instance, int OpenLine) {
    for (;;) {
        const TToken& T = FLex.Peek();
        if (T.Kind == tkEnd)
            Fail(T.Line, Format("'end' expected for object %s opened on line %d",
                                Instance->Name().c_str(), OpenLine));
        if (T.Kind != tkIdent)
            Fail(T.Line, Format("Property name expected, found %s", Describe(T).c_str()));
        if (SameName(T.Text, "end")) {
            FLex.Take();
            return;
        }
        if (SameName(T.Text, "object"))
            ReadChild(Instance);
        else if (SameName(T.Text, "inherited") || SameName(T.Text, "inline"))
            Fail(T.Line, Format("'%s' objects are not supported", T.Text.c_str()));
        else
            ReadProperty(Instance, Instance->Name());
    }
}

// Creates a component and reads its body, recursively for the objects inside it. However deep the
// nesting, the component is created with the root as Create's argument and only then attached to
// Enclosing.
void TFormReader::ReadChild(TComponent* Enclosing) {
    int Line = FLex.Take().Line;
    Enter(Line);
    std::string Name = TakeIdent("Object name");
    TakeSymbol(':');
    std::string ClassName = TakeIdent("Class name");
    const TComponentClass* Class = GetClass(ClassName);
    if (!Class)
        Fail(Line, Format("Unknown class '%s'", ClassName.c_str()));
    // Names must be unique in the whole form, not just within one parent, because ResolveFixups
    // finds a component by its name alone.
    if (SameName(Name, FRoot->Name()) || FRoot->FindComponent(Name))
        Fail(Line, Format("A component named %s already exists", Name.c_str()));

    TComponent* Component = nullptr;
    try {
        Component = Class->Create(FRoot);
    } catch (const Exception& E) {
        Fail(Line, Format("Error creating %s: %s", Name.c_str(), E.Message().c_str()));
    }
    // Recorded before anything further can fail, so that FreeCreated also removes a component
    // whose naming, attaching or reading goes wrong.
    FCreated.push_back(Component);
    // Both flags are raised before the name, the parent and the properties are set, so the setters
    // already run in the loading state.
    Component->SetComponentStateFlag(csLoading, true);
    Component->SetComponentStateFlag(csReading, true);
    Component->SetName(Name);
    try {
        Component->SetParentComponent(Enclosing);
    } catch (const Exception& E) {
        Fail(Line, Format("Error reading %s.Parent: %s", Name.c_str(), E.Message().c_str()));
    }
    ReadObjectBody(Component, Line);
    Leave();
}

// Reads one "Name.Name = value" line. The loop walks the dotted names from object to object and
// leaves Prop as the last property and Target as the object that holds it; the switch then reads
// what the kind of property calls for. For Font.Size on Button1, Target is the font and Path is
// Button1.Font.Size.
void TFormReader::ReadProperty(TPersistent* Instance, const std::string& Owner) {
    int Line = FLex.Peek().Line;
    std::vector<std::string> Names{FLex.Take().Text};
    while (FLex.PeekSymbol('.')) {
        FLex.Take();
        Names.push_back(TakeIdent("Property name"));
    }
    TakeSymbol('=');

    std::string Path = Owner;
    TPersistent* Target = Instance;
    const TPropInfo* Prop = nullptr;
    for (size_t I = 0; I < Names.size(); ++I) {
        // Each name is looked up in the class of the object reached so far, so the same name can
        // mean different properties along one path.
        Prop = FindProperty(Target->ClassName(), Names[I]);
        if (!Prop)
            Fail(Line,
                 Format("Unknown property '%s' of %s", Names[I].c_str(), Target->ClassName()));
        Path += "." + Prop->Name;
        // The last property is not fetched here; the switch decides whether it is written, bound,
        // linked or filled.
        if (I + 1 == Names.size())
            break;
        if (Prop->Kind != pkObject && Prop->Kind != pkCollection)
            Fail(Line, Format("Property %s of %s has no properties of its own", Prop->Name.c_str(),
                              Target->ClassName()));
        TPersistent* Sub = nullptr;
        try {
            Sub = Prop->Get(*Target);
        } catch (const Exception& E) {
            Fail(Line, Format("Error reading %s: %s", Path.c_str(), E.Message().c_str()));
        }
        if (!Sub)
            Fail(Line, Format("Error reading %s: the object is missing", Path.c_str()));
        Target = Sub;
    }

    switch (Prop->Kind) {
    case pkCollection: {
        if (!FLex.PeekSymbol('<'))
            Fail(FLex.Peek().Line, Format("Error reading %s: '<' expected, found %s", Path.c_str(),
                                          Describe(FLex.Peek()).c_str()));
        TPersistent* Sub = nullptr;
        try {
            Sub = Prop->Get(*Target);
        } catch (const Exception& E) {
            Fail(Line, Format("Error reading %s: %s", Path.c_str(), E.Message().c_str()));
        }
        // The cast gives null both for a missing object and for one that is not a collection, so
        // the test below covers the two.
        auto* Collection = dynamic_cast<TCollection*>(Sub);
        if (!Collection)
            Fail(Line, Format("Error reading %s: the collection is missing", Path.c_str()));
        ReadCollection(Collection, Path, Line);
        return;
    }
    case pkObject:
        Fail(Line, Format("Error reading %s: a value cannot be given to an object; set its "
                          "properties instead",
                          Path.c_str()));
    case pkValue: {
        // Read outside the try block, so a syntax error in the value keeps its own message and
        // line, while a refusal by the setter is reported with the property's path.
        TValue Value = ReadValue();
        try {
            Prop->Write(*Target, Value);
        } catch (const Exception& E) {
            Fail(Line, Format("Error reading %s: %s", Path.c_str(), E.Message().c_str()));
        }
        return;
    }
    case pkEvent: {
        const TToken& T = FLex.Peek();
        if (T.Kind != tkIdent)
            Fail(T.Line, Format("Error reading %s: handler name expected, found %s", Path.c_str(),
                                Describe(T).c_str()));
        std::string Handler = FLex.Take().Text;
        // The word nil binds an empty std::any. It is tested before the handler table is searched,
        // so a handler registered under that name cannot be reached.
        std::any None;
        const std::any* Found = &None;
        if (!SameName(Handler, "nil")) {
            auto It = FHandlers.find(Handler);
            if (It == FHandlers.end())
                Fail(Line, Format("Unknown handler '%s' for %s of %s", Handler.c_str(),
                                  Prop->Name.c_str(), Target->ClassName()));
            Found = &It->second;
        }
        bool Bound = false;
        try {
            Bound = Prop->Bind(*Target, *Found);
        } catch (const Exception& E) {
            Fail(Line, Format("Error reading %s: %s", Path.c_str(), E.Message().c_str()));
        }
        if (!Bound)
            Fail(Line, Format("Handler '%s' does not fit event %s of %s", Handler.c_str(),
                              Prop->Name.c_str(), Target->ClassName()));
        return;
    }
    case pkReference: {
        TValue Value = ReadValue();
        if (Value.Type != vaIdent)
            Fail(Line, Format("Error reading %s: component name expected", Path.c_str()));
        // The target may be described further on, so the link waits for ResolveFixups.
        // FCollections is copied as it stands now, which records every collection that is open
        // around Target.
        FFixups.push_back({Target, Prop->Link, Value.Text, Path, Line, FCollections});
        return;
    }
    }
}

// Replaces the collection's content with the items between '<' and '>'. A form may give the same
// collection twice, in which case the later list wins and nothing queued for the earlier items may
// remain.
void TFormReader::ReadCollection(TCollection* Collection, const std::string& Path, int Line) {
    FLex.Take(); // '<'
    Enter(Line);
    // Items of an earlier reading of this collection go now; so do their pending references.
    std::erase_if(FFixups, [&](const TFixup& F) {
        // Within names all the enclosing collections, so refilling an outer one also drops the
        // references held by collections nested in its items.
        return std::find(F.Within.begin(), F.Within.end(), Collection) != F.Within.end();
    });
    Collection->BeginUpdate();
    FCollections.push_back(Collection);
    try {
        // Must come after the erasure above, or ResolveFixups would later follow pointers to items
        // that are gone.
        Collection->Clear();
        for (int Index = 0; FLex.PeekKeyword("item"); ++Index) {
            int ItemLine = FLex.Take().Line;
            // The framework's own Add: a derived collection's Add may do more than create.
            TCollectionItem* Item = nullptr;
            try {
                Item = Collection->TCollection::Add();
            } catch (const Exception& E) {
                Fail(ItemLine, Format("Error reading %s: %s", Path.c_str(), E.Message().c_str()));
            }
            // Index serves only this path, so messages name items from zero, as in Form1.Items[0].
            std::string ItemPath = Format("%s[%d]", Path.c_str(), Index);
            for (;;) {
                const TToken& T = FLex.Peek();
                if (T.Kind == tkEnd)
                    Fail(T.Line, Format("'end' expected for item %s opened on line %d",
                                        ItemPath.c_str(), ItemLine));
                if (T.Kind != tkIdent)
                    Fail(T.Line, Format("Property name expected, found %s", Describe(T).c_str()));
                if (SameName(T.Text, "end"))
                    break;
                // An item holds only properties. The word object has no special meaning here and
                // is looked up as a property name like any other.
                ReadProperty(Item, ItemPath);
            }
            FLex.Take(); // end
        }
        const TToken& T = FLex.Peek();
        if (T.Kind != tkSymbol || T.Symbol != '>')
            Fail(T.Line, Format("'item' or '>' expected in %s, found %s", Path.c_str(),
                                Describe(T).c_str()));
        FLex.Take();
    } catch (...) {
        // Mirrors the two steps below so that BeginUpdate is matched by an EndUpdate on failure
        // too, then passes the error on.
        FCollections.pop_back();
        Collection->EndUpdate();
        throw;
    }
    FCollections.pop_back();
    Collection->EndUpdate();
    Leave();
}

// Joins string literals split with '+', so that 'ab' + 'cd' gives abcd. The caller must already
// have seen that the next token is a string.
std::string TFormReader::ReadString() {
    std::string S = FLex.Take().Text;
    while (FLex.PeekSymbol('+')) {
        FLex.Take();
        const TToken& T = FLex.Peek();
        if (T.Kind != tkString)
            Fail(T.Line, Format("String expected after '+', found %s", Describe(T).c_str()));
        S += FLex.Take().Text;
    }
    return S;
}

// Lists are flat: an item is a number, a string or a single identifier. A nested list, a set or a
// dotted name is not accepted.
TValue TFormReader::ReadListItem() {
    const TToken& T = FLex.Peek();
    TValue V;
    switch (T.Kind) {
    case tkInteger:
        V.Type = vaInteger;
        V.Integer = FLex.Take().Integer;
        return V;
    case tkString:
        V.Type = vaString;
        V.Text = ReadString();
        return V;
    case tkIdent:
        V.Type = vaIdent;
        V.Text = FLex.Take().Text;
        return V;
    default:
        Fail(T.Line, Format("List item expected, found %s", Describe(T).c_str()));
    }
}

// Reads one value according to its first token and knows nothing of the property it is for;
// whether the type fits is left to Prop->Write. T refers to the lexer's own token, so Line is
// copied before anything is taken.
TValue TFormReader::ReadValue() {
    const TToken& T = FLex.Peek();
    int Line = T.Line;
    TValue V;
    if (T.Kind == tkInteger || T.Kind == tkString)
        return ReadListItem();
    if (T.Kind == tkIdent) {
        V.Type = vaIdent;
        V.Text = FLex.Take().Text;
        while (FLex.PeekSymbol('.')) {
            FLex.Take();
            // A dotted name is kept as one text with the points put back, and blanks around the
            // points are lost.
            V.Text += "." + TakeIdent("Identifier");
        }
        return V;
    }
    if (T.Kind != tkSymbol)
        Fail(Line, Format("Value expected, found %s", Describe(T).c_str()));
    switch (T.Symbol) {
    case '[':
        FLex.Take();
        V.Type = vaSet;
        if (FLex.PeekSymbol(']')) {
            FLex.Take();
            return V;
        }
        // An element must follow the bracket and every comma, so [akLeft,] is an error, while the
        // empty set is handled above.
        for (;;) {
            V.Names.push_back(TakeIdent("Set element"));
            if (FLex.PeekSymbol(']')) {
                FLex.Take();
                return V;
            }
            TakeSymbol(',');
        }
    case '(':
        FLex.Take();
        V.Type = vaList;
        while (!FLex.PeekSymbol(')')) {
            if (FLex.Peek().Kind == tkEnd)
                Fail(Line, "Unterminated list");
            V.Items.push_back(ReadListItem());
        }
        FLex.Take();
        return V;
    case '{':
        V.Type = vaBinary;
        // The brace has only been looked at, not taken, which is the state TakeBinary needs to
        // start right behind it.
        V.Bytes = FLex.TakeBinary();
        return V;
    default:
        Fail(Line, Format("Value expected, found %s", Describe(T).c_str()));
    }
}

// ---------------------------------------------------------------------------------------------
// 3. After the text
// ---------------------------------------------------------------------------------------------

void TFormReader::ResolveFixups() {
    // Links references in the order of the text, once all components exist. A failure here still
    // leads to FreeCreated through Read.
    for (const TFixup& F : FFixups) {
        TComponent* Target = nullptr;
        // The root is matched by its own name first and its components are searched after it. For
        // nil the search is skipped and Target stays null, so Link is called with a null
        // component.
        if (SameName(F.Target, FRoot->Name()))
            Target = FRoot;
        else if (!SameName(F.Target, "nil") && !(Target = FRoot->FindComponent(F.Target)))
            Fail(F.Line, Format("Error reading %s: unknown component '%s'", F.Path.c_str(),
                                F.Target.c_str()));
        try {
            F.Link(*F.Instance, Target);
        } catch (const Exception& E) {
            Fail(F.Line, Format("Error reading %s: %s", F.Path.c_str(), E.Message().c_str()));
        }
    }
    FFixups.clear();
}

// Clears csReading on every component before the first Loaded call, so none of them finds another
// one still marked as reading. The components are told in creation order and the root last, when
// all the others have finished.
void TFormReader::Loaded() {
    FRoot->SetComponentStateFlag(csReading, false);
    for (TComponent* C : FCreated)
        C->SetComponentStateFlag(csReading, false);
    for (TComponent* C : FCreated)
        C->Loaded();
    FRoot->Loaded();
}

// Undoes a failed reading. Each pointer leaves the list before its component is deleted. The root
// belongs to the caller, so it survives with both flags lowered, and values already written to it
// stay.
void TFormReader::FreeCreated() {
    // Last first: a control created inside another goes before its parent would free it.
    while (!FCreated.empty()) {
        TComponent* C = FCreated.back();
        FCreated.pop_back();
        delete C;
    }
    FRoot->SetComponentStateFlag(csReading, false);
    FRoot->SetComponentStateFlag(csLoading, false);
}

// The order matters: references need all the components, and Loaded must find the references
// linked. Any exception, including one from a Loaded call, removes the created components and
// reaches the caller unchanged.
void TFormReader::Read() {
    FRoot->SetComponentStateFlag(csLoading, true);
    FRoot->SetComponentStateFlag(csReading, true);
    try {
        ReadRoot();
        ResolveFixups();
        Loaded();
    } catch (...) {
        FreeCreated();
        throw;
    }
}

} // namespace

// The null check comes first because the reader uses Root without testing it. The reader is a
// temporary that lives for this one call, so the references it keeps to Text and Handlers stay
// valid throughout.
void ReadComponentRes(TComponent* Root, const std::string& Text, const THandlerTable& Handlers) {
    if (!Root)
        throw EReadError("No component to read the form into");
    RegisterPlatformProperties();
    TFormReader(Root, Text, Handlers).Read();
}

} // namespace nimb
