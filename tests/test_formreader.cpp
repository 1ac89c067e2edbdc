// The form reader and the published-property registry: every value kind, writers run in
// stream order while csReading is set, sub-objects and collections filled in place, references
// resolved once the whole form is read, Loaded last, events bound by handler name, and
// malformed forms rejected with their line and without a half-built form left behind.
#include "Probe.h"

#include <nimbtabs/platform/FormReader.h>
#include <nimbtabs/platform/ImageCodecs.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/TypInfo.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace nimb;

namespace {

// ---------------------------------------------------------------------------------------------
// Test classes: a recorder that logs every writer with the state it ran in
// ---------------------------------------------------------------------------------------------

std::vector<std::string>& Log() {
    // The one log is shared by the whole test program because it is a function-local static, so
    // entries survive from one test to the next. The FormReader fixture empties it in SetUp; a
    // plain TEST has to clear it by hand before comparing.
    static std::vector<std::string> Entries;
    return Entries;
}

// Writes two uppercase digits per byte, high half first, so the bytes 0x0F 0x1A become "0F1A". It
// serves both ways: it prints the bytes a writer received, and it produces the binary data put
// into form texts.
std::string Hex(const std::vector<uint8_t>& Bytes) {
    static const char Digits[] = "0123456789ABCDEF";
    std::string S;
    for (uint8_t B : Bytes) {
        S += Digits[B >> 4];
        S += Digits[B & 15];
    }
    return S;
}

// The log prints these as ordinals (0, 1, 2), while the forms name them. The name lists given to
// EnumProp and SetProp in RegisterTestClasses must therefore keep this order, or a name would map
// to another value.
enum TMode { mdOne, mdTwo, mdThree };
using TModes = TSet<TMode>;

// A sub-object without a component name or state of its own, so its log entry carries a fixed
// "Inner." prefix and no state note.
class TInner : public TPersistent {
  public:
    const char* ClassName() const override { return "TInner"; }
    void SetDepth(int Value) { Log().push_back("Inner.Depth=" + IntToStr(Value)); }
};

class TRecorder;
class TRecItems;

class TRecItem : public TCollectionItem {
  public:
    // The constructor and destructor are defined further down, since creating and deleting
    // Children needs the full TRecItems class, which in turn needs this one.
    explicit TRecItem(TCollection* Collection);
    ~TRecItem() override;
    const char* ClassName() const override { return "TRecItem"; }
    void SetCaption(const std::string& Value) {
        Caption = Value;
        Log().push_back("Item.Caption=" + Value);
    }
    // This writer stays out of the log, unlike the recorder's SetBuddy, so tests check an item's
    // reference through the Buddy field itself.
    void SetBuddy(TRecorder* Value) { Buddy = Value; }

    // The initial text shows later whether a stored item without a Caption was left alone: it must
    // still read "default" after the form is read.
    std::string Caption = "default";
    TRecorder* Buddy = nullptr;
    // A pointer, because TRecItems is only declared at this point. Each item creates its own
    // collection and deletes it again.
    TRecItems* Children; // owned
};

// Logs the update bracket and hook, and whether its own Add was used.
class TRecItems : public TCollection {
  public:
    // The collection starts out without items. That also keeps construction finite: an item
    // creates a collection, but that collection creates no further item until one is added.
    TRecItems() : TCollection(CollectionItemClassOf<TRecItem>("TRecItem")) {}
    const char* ClassName() const override { return "TRecItems"; }
    // Hides the Add of TCollection rather than taking part in it, so the log line appears only
    // when somebody calls Add through the derived type. The collection tests compare the whole log
    // and would fail on this extra entry.
    TRecItem* Add() {
        Log().push_back("derived Add");
        return static_cast<TRecItem*>(TCollection::Add());
    }
    TRecItem* Item(int Index) const { return static_cast<TRecItem*>(GetItem(Index)); }
    // Logs first and calls the base class second, as EndUpdate does. The order matters in
    // EndUpdate: the closing Update is raised from inside the base call, so the log reads
    // "EndUpdate" and then "Update".
    void BeginUpdate() override {
        Log().push_back("BeginUpdate");
        TCollection::BeginUpdate();
    }
    void EndUpdate() override {
        Log().push_back("EndUpdate");
        TCollection::EndUpdate();
    }

  protected:
    // A null Item stands for a change of the collection as a whole, a non-null one for a change of
    // that single item. The two get different log texts, so a test can tell a bracketed fill from
    // item-by-item notices.
    void Update(TCollectionItem* Item) override {
        Log().push_back(Item ? "Update(item)" : "Update");
    }
};

// Children is allocated here and released in the destructor, so clearing a collection also frees
// the collections nested in its items.
TRecItem::TRecItem(TCollection* Collection)
    : TCollectionItem(Collection), Children(new TRecItems) {}
TRecItem::~TRecItem() {
    delete Children;
}

// Most writers here keep nothing and only log what they were given, in the form "Rec1.Count=1". A
// note is appended when the component is not in the state expected during reading, so an exact
// comparison of the log checks value, order and state at once.
class TRecorder : public TWinControl {
  public:
    explicit TRecorder(TComponent* AOwner) : TWinControl(AOwner) {}
    const char* ClassName() const override { return "TRecorder"; }

    void SetCount(int Value) { Record("Count=" + IntToStr(Value)); }
    // The narrow parameter type gives this property a range of 0 to 255: the value rows accept 255
    // and the malformed rows expect 256 to be refused before this writer runs.
    void SetSmall(uint8_t Value) { Record("Small=" + IntToStr(Value)); }
    void SetFlag(bool Value) { Record("Flag=" + IntToStr(Value)); }
    void SetTitle(const std::string& Value) { Record("Title=" + Value); }
    void SetMode(TMode Value) { Record("Mode=" + IntToStr(Value)); }
    // The elements are listed in the order of the enumeration, not of the form text: the stored
    // set [mdThree, mdOne] is logged as "[0,2]".
    void SetKinds(TModes Value) {
        std::string S;
        for (TMode M : {mdOne, mdTwo, mdThree})
            if (Value.Contains(M))
                S += (S.empty() ? "" : ",") + IntToStr(M);
        Record("Kinds=[" + S + "]");
    }
    // The cast prints a negative colour as its 32-bit pattern, and %X adds no leading zeros. So
    // -16777201 is logged as FF00000F, while 16381938 gives the six digits F9F7F2.
    void SetShade(TColor Value) { Record(Format("Shade=%X", static_cast<unsigned>(Value))); }
    // Joins the strings with a bar, so two entries 'psStretch' and 'psScroll' appear as
    // "psStretch|psScroll". An empty list leaves nothing after the equals sign.
    void SetLines(const std::vector<std::string>& Value) {
        std::string S;
        for (const std::string& L : Value)
            S += (S.empty() ? "" : "|") + L;
        Record("Lines=" + S);
    }
    void SetBlob(const std::vector<uint8_t>& Value) { Record("Blob=" + Hex(Value)); }
    // A null value is legal and logged as "nil". The reference is stored before it is logged, and
    // reading the name of the other recorder requires that one to exist already.
    void SetBuddy(TRecorder* Value) {
        Buddy = Value;
        Record("Buddy=" + (Value ? Value->Name() : std::string("nil")));
    }
    // Not logged, so a form that uses it adds no line of its own; the flag takes effect later, in
    // Loaded.
    void SetFailLoaded(bool Value) { FailLoaded = Value; }

    void Loaded() override {
        // The entry is made before the base class runs, while csLoading is still set. That is why
        // the expected lines say "not reading" but not "not loading".
        Log().push_back(Name() + ".Loaded" + StateNote());
        // Throws before the base Loaded is reached, which leaves this component half loaded and
        // lets a test watch the reader clean up after a failure this late.
        if (FailLoaded)
            throw EInvalidOperation("Refusing to load");
        TWinControl::Loaded();
    }

    // Inner and Items are members held by value, so the reader has to fill the existing objects;
    // their registration passes pointers to these members instead of writer methods.
    TInner Inner;
    TRecItems Items;
    TNotifyEvent OnPing;
    TRecorder* Buddy = nullptr;
    bool FailLoaded = false;

  private:
    // Empty while the reader holds the component in csLoading and csReading.
    std::string StateNote() const {
        // Each flag is reported only when it is missing, so a writer running in the normal reading
        // state logs just its value. An unexpected state shows up as extra text and breaks the
        // comparison.
        std::string S;
        if (!ComponentState().Contains(csReading))
            S += " not reading";
        if (!ComponentState().Contains(csLoading))
            S += " not loading";
        return S;
    }
    void Record(const std::string& What) { Log().push_back(Name() + "." + What + StateNote()); }
};

// A component that is no control: objects inside it get no parent.
class TPlain : public TComponent {
  public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TPlain"; }
};

class TLeaf : public TGraphicControl {
  public:
    using TGraphicControl::TGraphicControl;
    const char* ClassName() const override { return "TLeaf"; }
};

// A strip that notes what it held when its Loaded began.
class TLoadProbe : public TProbeTabs {
  public:
    using TProbeTabs::TProbeTabs;
    // The snapshot has to come before the base call, because Loaded is where the strip derives its
    // metrics from the sheets. Taken afterwards, it could not show that the sheets were filled
    // without computing anything.
    void Loaded() override {
        Log().push_back(Name() + ".Loaded");
        MetricsAtLoaded = {State().FTabHeight, State().FCloseButtonHeight, State().FBottomHeight,
                           State().FAddButtonWidth};
        PrototypeAtLoaded = Prototype();
        ReadingAtLoaded = ComponentState().Contains(csReading);
        TProbeTabs::Loaded();
    }
    // Starts empty, not as four zeros, so comparing it with {0, 0, 0, 0} fails if Loaded did not
    // run at all.
    std::vector<int> MetricsAtLoaded;
    TNimbTabs* PrototypeAtLoaded = nullptr;
    // Starts true for the same reason: the test expects false, which only a call of Loaded can
    // have put there.
    bool ReadingAtLoaded = true;
};

// The root that forms are read into. It is created by the fixture rather than by the reader, so
// its class has registered properties but no entry among the creatable classes.
class TTestForm : public TWinControl {
  public:
    using TWinControl::TWinControl;
    const char* ClassName() const override { return "TTestForm"; }
    // Logs with a fixed "Form." prefix instead of the component's name, and without a state note,
    // so the entry does not depend on when the root receives its name.
    void SetCaption(const std::string& Value) { Log().push_back("Form.Caption=" + Value); }
    void Loaded() override {
        Log().push_back("Form.Loaded");
        TWinControl::Loaded();
    }
    // A method rather than a lambda, so the tests can also bind an event through MethodHandler;
    // Pings counts the calls.
    void Ping(TObject*) { ++Pings; }
    int Pings = 0;
};

// Safe to repeat before each test, since registering a class again replaces properties of the same
// name. The library's classes come first, because the test classes name some of them as parents.
void RegisterTestClasses() {
    RegisterNimbTabsClasses();
    // Only classes that a form names after "object" need an entry here. TInner is a member of its
    // recorder and TRecItem is made by its collection, so both have properties registered below
    // but no creatable class.
    RegisterClasses({ComponentClassOf<TRecorder>("TRecorder"), ComponentClassOf<TPlain>("TPlain"),
                     ComponentClassOf<TLeaf>("TLeaf"), ComponentClassOf<TLoadProbe>("TLoadProbe")});
    // The second argument names the parent class where a lookup continues. With it a TTestForm
    // also accepts the properties published for TWinControl and its ancestors, without listing
    // them here.
    RegisterProperties("TTestForm", "TWinControl",
                       {StringProp<TTestForm>("Caption", &TTestForm::SetCaption)});
    RegisterProperties("TInner", "TPersistent", {IntProp<TInner>("Depth", &TInner::SetDepth)});
    // Children and Buddy give items the two difficult cases: a collection inside a collection, and
    // a reference that stays open while its item may still be deleted.
    RegisterProperties("TRecItem", "TCollectionItem",
                       {
                           StringProp<TRecItem>("Caption", &TRecItem::SetCaption),
                           CollectionProp<TRecItem>("Children", &TRecItem::Children),
                           RefProp<TRecItem>("Buddy", &TRecItem::SetBuddy),
                       });
    // One property for each kind of value the reader knows. The enumeration and the set carry
    // their names in ordinal order; Inner and Items have no writer and are filled in place; OnPing
    // is a plain event member.
    RegisterProperties(
        "TRecorder", "TWinControl",
        {
            IntProp<TRecorder>("Count", &TRecorder::SetCount),
            IntProp<TRecorder>("Small", &TRecorder::SetSmall),
            BoolProp<TRecorder>("Flag", &TRecorder::SetFlag),
            StringProp<TRecorder>("Title", &TRecorder::SetTitle),
            EnumProp<TRecorder>("Mode", &TRecorder::SetMode, {"mdOne", "mdTwo", "mdThree"}),
            SetProp<TRecorder>("Kinds", &TRecorder::SetKinds, {"mdOne", "mdTwo", "mdThree"}),
            ColorProp<TRecorder>("Shade", &TRecorder::SetShade),
            StringListProp<TRecorder>("Lines", &TRecorder::SetLines),
            BinaryProp<TRecorder>("Blob", &TRecorder::SetBlob),
            ObjectProp<TRecorder>("Inner", &TRecorder::Inner),
            CollectionProp<TRecorder>("Items", &TRecorder::Items),
            EventProp("OnPing", &TRecorder::OnPing),
            RefProp<TRecorder>("Buddy", &TRecorder::SetBuddy),
            BoolProp<TRecorder>("FailLoaded", &TRecorder::SetFailLoaded),
        });
    // These two publish nothing of their own, yet have to be registered so that a lookup starting
    // at their names can go on to the parent class.
    RegisterProperties("TPlain", "TComponent", {});
    RegisterProperties("TLeaf", "TGraphicControl", {});
}

// The sheet data of an empty bitmap of the given size, as hex digits broken into lines.
std::string SheetHex(int W, int H) {
    // The bytes come from the library's own writer, so the text is what the reader has to accept,
    // whatever the layout of that data. Only the size matters to the tests, as the bitmap is
    // otherwise left as created.
    std::string Digits = Hex(WriteSheetData(*SheetOfSize(W, H)));
    std::string S;
    // Cuts the digits into lines of 64, that is 32 bytes each. The last piece may be shorter,
    // since substr stops at the end of the string.
    for (size_t I = 0; I < Digits.size(); I += 64)
        S += "\n        " + Digits.substr(I, 64);
    return S;
}

// Builds the stored form of a picture holding a 16 by 16 icon with a single pixel set. The strip
// test later recognises the picture by that width of 16.
std::string IconPictureHex() {
    TIcon Icon;
    Icon.Image().SetSize(16, 16);
    Icon.Image().SetPixel(3, 3, 0xFF336699);
    TPicture Picture;
    Picture.SetGraphic(&Icon);
    return Hex(WritePictureData(Picture));
}

// The test framework makes a new fixture for each test, so each one starts with an empty form,
// registered classes and an empty log.
class FormReader : public testing::Test {
  protected:
    void SetUp() override {
        RegisterTestClasses();
        Log().clear();
    }
    // Fills the fixture's existing form instead of getting a new one back. After an error the form
    // is therefore still there to be checked for leftovers.
    void Read(const std::string& Text, const THandlerTable& Handlers = {}) {
        ReadComponentRes(&Form, Text, Handlers);
    }
    // Gives null both for an unknown name and for a component of another class, so a wrong type in
    // a test shows up as a null pointer and not as a bad cast.
    template <typename T> T* Find(const char* Name) {
        return dynamic_cast<T*>(Form.FindComponent(Name));
    }

    // Has no owner and belongs to the fixture; whatever a form text creates is owned by it and
    // goes away with it.
    TTestForm Form{nullptr};
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------

struct ValueRow {
    // Also becomes part of the test's name, so it has to be unique within the suite and made of
    // letters and digits.
    const char* Name;
    const char* Line; // one property of Rec, as the form stores it
    // The complete first log entry, with the "Rec." prefix. Any state note would make it differ,
    // so each row also checks that the value arrived while csReading and csLoading were set.
    const char* Logged;
};

// Failures name the row rather than dump its bytes.
void PrintTo(const ValueRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class FormReaderValues : public FormReader, public testing::WithParamInterface<ValueRow> {};

TEST_P(FormReaderValues, ParsesAndHandsToTheWriter) {
    // The row's text is put in unchanged and may itself span several lines, as the list and binary
    // rows do.
    Read(std::string("object Form: TTestForm\n  object Rec: TRecorder\n    ") + GetParam().Line +
         "\n  end\nend\n");
    // Guards the call of front() below, which must not be made on an empty log. The Loaded entries
    // come after the value, hence only the first entry is compared.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), GetParam().Logged);
}

// Character codes are UTF-16 units and the result is UTF-8. Code 233 becomes the two bytes C3 A9.
// The pair 55357 and 56832 (D83D and DE00) combines to 10000 + (3D << 10) + 200 = 1F600 in hex,
// which takes four bytes. In binary data blanks may fall anywhere, even within a byte: "0 0FF1a"
// and "2B" give 00FF1A2B. Names of properties, values and constants ignore case.
INSTANTIATE_TEST_SUITE_P(
    FormReader, FormReaderValues,
    testing::Values(ValueRow{"Negative", "Count = -5", "Rec.Count=-5"},
                    ValueRow{"Hex", "Count = $7fFFffFF", "Rec.Count=2147483647"},
                    ValueRow{"NegativeHex", "Count = -$10", "Rec.Count=-16"},
                    ValueRow{"SmallestInt", "Count = -2147483648", "Rec.Count=-2147483648"},
                    ValueRow{"ByteAtItsTop", "Small = 255", "Rec.Small=255"},
                    ValueRow{"DoubledQuote", "Title = 'It''s'", "Rec.Title=It's"},
                    ValueRow{"CharacterCodes", "Title = 'a'#13#10'b'", "Rec.Title=a\r\nb"},
                    ValueRow{"HexCharacterCode", "Title = #$41'B'", "Rec.Title=AB"},
                    ValueRow{"CodeAbove127IsUtf8", "Title = 'caf'#233", "Rec.Title=caf\xC3\xA9"},
                    ValueRow{"SurrogatePair", "Title = #55357#56832", "Rec.Title=\xF0\x9F\x98\x80"},
                    ValueRow{"RawUtf8", "Title = '\xD0\x9F\xD1\x80'", "Rec.Title=\xD0\x9F\xD1\x80"},
                    ValueRow{"Concatenated", "Title = 'ab' +\n      'cd' + #33", "Rec.Title=abcd!"},
                    ValueRow{"EmptyString", "Title = ''", "Rec.Title="},
                    ValueRow{"True", "Flag = True", "Rec.Flag=1"},
                    ValueRow{"FalseAnyCase", "Flag = fALSE", "Rec.Flag=0"},
                    ValueRow{"Enumeration", "Mode = mdThree", "Rec.Mode=2"},
                    ValueRow{"EnumerationAnyCase", "Mode = MDTWO", "Rec.Mode=1"},
                    ValueRow{"EmptySet", "Kinds = []", "Rec.Kinds=[]"},
                    ValueRow{"Set", "Kinds = [mdThree, mdOne]", "Rec.Kinds=[0,2]"},
                    ValueRow{"ColourName", "Shade = clBtnFace", "Rec.Shade=FF00000F"},
                    ValueRow{"ColourNumber", "Shade = 16381938", "Rec.Shade=F9F7F2"},
                    ValueRow{"ColourNegative", "Shade = -16777201", "Rec.Shade=FF00000F"},
                    ValueRow{"ColourHex", "Shade = $FF00000F", "Rec.Shade=FF00000F"},
                    ValueRow{"List", "Lines = (\n      'psStretch'\n      'psScroll')",
                             "Rec.Lines=psStretch|psScroll"},
                    ValueRow{"EmptyList", "Lines = ()", "Rec.Lines="},
                    ValueRow{"Binary", "Blob = {\n      0 0FF1a\n      2B}", "Rec.Blob=00FF1A2B"},
                    ValueRow{"EmptyBinary", "Blob = {}", "Rec.Blob="},
                    ValueRow{"SubObject", "Inner.Depth = 7", "Inner.Depth=7"},
                    ValueRow{"NameAnyCase", "cOUNT = 3", "Rec.Count=3"}),
    [](const testing::TestParamInfo<ValueRow>& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------------------------
// Components, order and state
// ---------------------------------------------------------------------------------------------

TEST_F(FormReader, WritersRunInStreamOrderWhileReadingThenLoadedAfterwards) {
    // Rec2 sits between two properties of Rec1, so the log shows whether a nested object is read
    // completely before its parent's remaining properties.
    Read("object Form: TTestForm\n"
         "  Caption = 'Title'\n"
         "  object Rec1: TRecorder\n"
         "    Count = 1\n"
         "    object Rec2: TRecorder\n"
         "      Count = 2\n"
         "    end\n"
         "    Flag = True\n"
         "  end\n"
         "end\n");
    // Loaded runs in the order the components were created, with the root last: Rec1, Rec2, Form.
    // By then csReading is gone from all of them, not just from the one being called.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Form.Caption=Title", "Rec1.Count=1", "Rec2.Count=2",
                                               "Rec1.Flag=1", "Rec1.Loaded not reading",
                                               "Rec2.Loaded not reading", "Form.Loaded"}));
    EXPECT_EQ(Form.Name(), "Form");
    // The cast on the first element gives the braced list a single element type; otherwise
    // TTestForm* and TComponent* would not agree.
    for (TComponent* C : {static_cast<TComponent*>(&Form), Form.FindComponent("Rec1"),
                          Form.FindComponent("Rec2")}) {
        EXPECT_FALSE(C->ComponentState().Contains(csReading)) << C->Name();
        EXPECT_FALSE(C->ComponentState().Contains(csLoading)) << C->Name();
    }
}

TEST_F(FormReader, OwnerIsTheRootAndParentTheEnclosingWindowedControl) {
    // Covers both kinds of enclosing object: a windowed control, which becomes the parent of what
    // it contains, and a plain component, which cannot be one.
    Read("object Form: TTestForm\n"
         "  object Rec1: TRecorder\n"
         "    object Leaf1: TLeaf\n"
         "    end\n"
         "  end\n"
         "  object Plain1: TPlain\n"
         "    object Leaf2: TLeaf\n"
         "    end\n"
         "  end\n"
         "end\n");
    // The root owns nested objects as well, so all four are counted here and are listed in the
    // order in which they appear in the text.
    ASSERT_EQ(Form.ComponentCount(), 4);
    std::vector<std::string> Names;
    for (int I = 0; I < Form.ComponentCount(); ++I)
        Names.push_back(Form.Components(I)->Name());
    EXPECT_EQ(Names, (std::vector<std::string>{"Rec1", "Leaf1", "Plain1", "Leaf2"}));
    auto* Rec1 = Find<TRecorder>("Rec1");
    EXPECT_EQ(Rec1->Parent(), &Form);
    EXPECT_EQ(Find<TLeaf>("Leaf1")->Parent(), Rec1);
    // Inside a plain component a control stays without a parent; the reader does not fall back to
    // the next windowed control further out, which would be the form.
    EXPECT_EQ(Find<TLeaf>("Leaf2")->Parent(), nullptr);
    // Rec1 is the only direct child. Leaf1 belongs to Rec1 and Leaf2 has no parent, although the
    // form owns both.
    EXPECT_EQ(Form.ControlCount(), 1);
}

TEST_F(FormReader, CollectionIsClearedAndFilledInsideOneUpdate) {
    // The second item holds a collection of its own, so its update bracket opens and closes while
    // the outer one is still open.
    Read("object Form: TTestForm\n"
         "  object Rec: TRecorder\n"
         "    Items = <\n"
         "      item\n"
         "        Caption = 'a'\n"
         "      end\n"
         "      item\n"
         "        Caption = 'b'\n"
         "        Children = <\n"
         "          item\n"
         "          end>\n"
         "      end>\n"
         "  end\n"
         "end\n");
    auto* Rec = Find<TRecorder>("Rec");
    ASSERT_EQ(Rec->Items.Count(), 2);
    EXPECT_EQ(Rec->Items.Item(0)->Caption, "a");
    EXPECT_EQ(Rec->Items.Item(1)->Caption, "b");
    EXPECT_EQ(Rec->Items.Item(1)->Children->Count(), 1);
    // This item was stored without properties, so its caption is still the one from its
    // initialiser.
    EXPECT_EQ(Rec->Items.Item(1)->Children->Item(0)->Caption, "default");
    // The framework's own Add, one update bracket per collection, one Update at its end.
    EXPECT_EQ(Log(), (std::vector<std::string>{"BeginUpdate", "Item.Caption=a", "Item.Caption=b",
                                               "BeginUpdate", "EndUpdate", "Update", "EndUpdate",
                                               "Update", "Rec.Loaded not reading", "Form.Loaded"}));
}

TEST_F(FormReader, CollectionReadAgainReplacesItsItemsAndTheirReferences) {
    // The first list leaves a reference open in an item that the second list then deletes.
    // References are set only at the end of the form, so the reader has to drop that one, or it
    // would write into a freed item.
    Read("object Form: TTestForm\n"
         "  object Rec: TRecorder\n"
         "    Items = <\n"
         "      item\n"
         "        Buddy = Rec\n"
         "      end\n"
         "      item\n"
         "      end>\n"
         "    Items = <\n"
         "      item\n"
         "        Caption = 'c'\n"
         "        Buddy = Rec\n"
         "      end>\n"
         "  end\n"
         "end\n");
    auto* Rec = Find<TRecorder>("Rec");
    // Two items were read the first time and one the second. A count of 1 shows that the list was
    // replaced and not extended to three.
    ASSERT_EQ(Rec->Items.Count(), 1);
    EXPECT_EQ(Rec->Items.Item(0)->Caption, "c");
    EXPECT_EQ(Rec->Items.Item(0)->Buddy, Rec);
}

TEST_F(FormReader, ReferencesResolveAfterTheWholeFormBeforeLoaded) {
    // Rec1 refers forward to a component that does not exist yet when the line is read, so the
    // reference can only be noted at that point.
    Read("object Form: TTestForm\n"
         "  object Rec1: TRecorder\n"
         "    Buddy = Rec2\n"
         "    Count = 1\n"
         "  end\n"
         "  object Rec2: TRecorder\n"
         "    Count = 2\n"
         "    Buddy = nil\n"
         "  end\n"
         "end\n");
    // Even nil is held back: "Rec2.Buddy=nil" follows all the plain values, and the references
    // keep their stream order among themselves.
    EXPECT_EQ(Find<TRecorder>("Rec1")->Buddy, Find<TRecorder>("Rec2"));
    EXPECT_EQ(Log(), (std::vector<std::string>{"Rec1.Count=1", "Rec2.Count=2", "Rec1.Buddy=Rec2",
                                               "Rec2.Buddy=nil", "Rec1.Loaded not reading",
                                               "Rec2.Loaded not reading", "Form.Loaded"}));
}

TEST_F(FormReader, EventsBindByHandlerName) {
    int Pings = 0;
    TCollectionItem* Changed = nullptr;
    // The table mixes event types on purpose: two plain notifications, one from a lambda and one
    // from a method, and a collection's item event with another signature.
    THandlerTable Handlers{
        {"RecPing", TNotifyEvent([&](TObject*) { ++Pings; })},
        {"FormPing", MethodHandler<TNotifyEvent>(&Form, &TTestForm::Ping)},
        {"TabChanged", TItemChangeEvent([&](TCollectionItem* Item) { Changed = Item; })},
    };
    // Handler names ignore case, as "recping" shows. A path such as Tabs.OnItemChange reaches an
    // event of a sub-object, and a later nil replaces a binding made earlier.
    Read("object Form: TTestForm\n"
         "  object Rec1: TRecorder\n"
         "    OnPing = recping\n"
         "    OnClick = FormPing\n"
         "  end\n"
         "  object Rec2: TRecorder\n"
         "    OnPing = RecPing\n"
         "    OnPing = nil\n"
         "  end\n"
         "  object S: TNimbTabs\n"
         "    Tabs.OnItemChange = TabChanged\n"
         "  end\n"
         "end\n",
         Handlers);
    auto* Rec1 = Find<TRecorder>("Rec1");
    // Fatal if either is missing, because the next two lines call both events.
    ASSERT_TRUE(Rec1->OnPing && Rec1->OnClick);
    Rec1->OnPing(Rec1);
    Rec1->OnClick(Rec1);
    EXPECT_EQ(Pings, 1);
    EXPECT_EQ(Form.Pings, 1);
    // Bound first and set to nil on the following line, so the last assignment has won.
    EXPECT_FALSE(Find<TRecorder>("Rec2")->OnPing);
    // An event of a collection, reached through the strip's Tabs.
    auto* S = Find<TNimbTabs>("S");
    // The form stored no tabs, so one is added to have an item to report; ItemChange is then
    // called directly with it.
    S->Tabs()->Add();
    S->Tabs()->ItemChange(S->Tabs()->GetItem(0));
    EXPECT_EQ(Changed, S->Tabs()->GetItem(0));
}

TEST_F(FormReader, TheStripsOptionsAndHintsAreRead) {
    int Moves = 0;
    THandlerTable Handlers{
        {"Moved", TTabMovedEvent([&](TObject*, int, int) { ++Moves; })},
    };
    Read("object Form: TTestForm\n"
         "  object S: TNimbTabs\n"
         "    Width = 300\n"
         "    Hint = 'Tabs'\n"
         "    ShowHint = True\n"
         "    PaintStyle = psFit\n"
         "    MinTabWidth = 30\n"
         "    CloseOnMiddleClick = True\n"
         "    AllowReorder = True\n"
         "    OnTabMoved = Moved\n"
         "  end\n"
         "end\n",
         Handlers);
    auto* S = Find<TNimbTabs>("S");
    EXPECT_EQ(S->PaintStyle(), psFit);
    EXPECT_EQ(S->MinTabWidth(), 30);
    EXPECT_TRUE(S->CloseOnMiddleClick());
    EXPECT_TRUE(S->AllowReorder());
    EXPECT_EQ(S->Hint(), "Tabs");
    EXPECT_TRUE(S->ShowHint());
    // Storing ShowHint makes the strip's own setting count, so it no longer follows its parent.
    EXPECT_FALSE(S->ParentShowHint());
    ASSERT_TRUE(S->OnTabMoved);
    S->OnTabMoved(S, 0, 1);
    EXPECT_EQ(Moves, 1);
}

TEST_F(FormReader, ErrorInLoadedFreesEveryComponentRead) {
    // Rec1 has already been through Loaded when Rec2 throws. The exception keeps its own type and
    // is not turned into a read error, and components that loaded without trouble are removed
    // along with the failing one.
    EXPECT_THROW(Read("object Form: TTestForm\n"
                      "  object Rec1: TRecorder\n"
                      "  end\n"
                      "  object Rec2: TRecorder\n"
                      "    FailLoaded = True\n"
                      "  end\n"
                      "end\n"),
                 EInvalidOperation);
    // The form itself belongs to the fixture and survives; only what was read into it is gone.
    EXPECT_EQ(Form.ComponentCount(), 0);
    EXPECT_EQ(Form.ControlCount(), 0);
}

TEST_F(FormReader, NestingUpToTheLimitIsRead) {
    // The form counts as the first level, so the loop adds one recorder fewer than the limit. With
    // a limit of 3 it would write R1 and R2, followed by three "end" lines.
    std::string Text = "object Form: TTestForm\n";
    for (int I = 1; I < MaxFormNesting; ++I)
        Text += "object R" + IntToStr(I) + ": TRecorder\n";
    for (int I = 0; I < MaxFormNesting; ++I)
        Text += "end\n";
    Read(Text);
    EXPECT_EQ(Form.ComponentCount(), MaxFormNesting - 1);
}

// ---------------------------------------------------------------------------------------------
// The strip
// ---------------------------------------------------------------------------------------------

namespace {

// Places the given text before or after a fixed list of two tabs, so a test can choose whether a
// property is read while the strip is still empty. Both arguments must be empty or consist of
// whole lines, each with its line break. Only the first tab has a picture.
std::string StripForm(const std::string& Before, const std::string& After) {
    return "object Form: TTestForm\n"
           "  object NimbTabs1: TLoadProbe\n" +
           Before +
           "    Tabs = <\n"
           "      item\n"
           "        Picture.Data = {\n"
           "          " +
           IconPictureHex() +
           "}\n"
           "        Caption = 'First'\n"
           "      end\n"
           "      item\n"
           "        Caption = 'Second'\n"
           "      end>\n" +
           After + "  end\nend\n";
}

} // namespace

// A tab's group name, given to screen readers, is stored with its other states.
TEST_F(FormReader, ATabsGroupIsStored) {
    // Color is stored before Group, and both are checked, so neither of them disturbs the other
    // while the item is read.
    Read("object Form: TTestForm\n  object S: TNimbTabs\n    Tabs = <\n      item\n"
         "        Color = clBlue\n        Group = 'Work'\n      end>\n  end\nend\n");
    auto* S = Find<TNimbTabs>("S");
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->Tabs()->GetItem(0)->Group(), "Work");
    EXPECT_EQ(S->Tabs()->GetItem(0)->Color(), clBlue);
}

// Whether a tab is enabled, shown and closable is stored with its other states; a form's
// hidden tab takes no room once the strip is laid out.
TEST_F(FormReader, ATabsAvailabilityIsStored) {
    Read("object Form: TTestForm\n  object S: TNimbTabs\n    Width = 300\n    Tabs = <\n"
         "      item\n        Enabled = False\n      end\n"
         "      item\n        Visible = False\n        Closable = False\n      end\n"
         "      item\n      end>\n  end\nend\n");
    auto* S = Find<TNimbTabs>("S");
    ASSERT_NE(S, nullptr);
    // Each item changes only what its lines name: the third one stores nothing and must come out
    // enabled and visible.
    EXPECT_FALSE(S->Tabs()->GetItem(0)->Enabled());
    EXPECT_FALSE(S->Tabs()->GetItem(1)->Visible());
    EXPECT_FALSE(S->Tabs()->GetItem(1)->Closable());
    EXPECT_TRUE(S->Tabs()->GetItem(2)->Enabled() && S->Tabs()->GetItem(2)->Visible());
    // Without sheets the tabs have no rows: their columns tell where they stand.
    EXPECT_EQ(S->TabRect(1).Right, 0);
    EXPECT_GT(S->TabRect(2).Right, S->TabRect(2).Left);
    // The third tab starts exactly where the first one ends, so the hidden tab between them leaves
    // no gap.
    EXPECT_EQ(S->TabRect(2).Left, S->TabRect(0).Right);
}

TEST_F(FormReader, StripFillsFontSheetsAndTabsInPlace) {
    int TabChanges = 0;
    // The second handler allows a further tab up to a count of 7; the call with 8 at the end of
    // the test relies on that limit.
    THandlerTable Handlers{
        {"NimbTabs1TabChange", TNotifyEvent([&](TObject*) { ++TabChanges; })},
        {"NimbTabs1CanAddTab",
         TCanAddTabEvent([](TObject*, int Count, bool& CanAdd) { CanAdd = Count <= 7; })},
    };
    // The order of this stream matters: font and size come before the tabs, SelectedTab after them
    // so that it has tabs to select, and the events near the end so that no earlier property can
    // raise them.
    Read(StripForm("    Left = 0\n"
                   "    Top = 7\n"
                   "    Width = 492\n"
                   "    Height = 28\n"
                   "    TextShadow = True\n"
                   "    ShowAddButton = True\n"
                   "    Font.Charset = RUSSIAN_CHARSET\n"
                   "    Font.Color = 5853252\n"
                   "    Font.Height = -12\n"
                   "    Font.Name = 'Segoe UI'\n"
                   "    Font.Style = []\n",
                   "    SelectedTab = 1\n"
                   "    TabMargin = 7\n"
                   "    AddButtonX = -5\n"
                   "    TabsOverlapping = 5\n"
                   "    TextShadowColor = clWhite\n"
                   "    PaintStyle = psScroll\n"
                   "    TabsBitmap.Data = {" +
                       SheetHex(25, 75) +
                       "}\n"
                       "    ButtonsBitmap.Data = {" +
                       SheetHex(31, 48) +
                       "}\n"
                       "    BottomBitmap.Data = {" +
                       SheetHex(1, 5) +
                       "}\n"
                       "    ScrollBottomBitmap.Data = {" +
                       SheetHex(1, 5) +
                       "}\n"
                       "    AddButtonBitmap.Data = {" +
                       SheetHex(22, 60) +
                       "}\n"
                       "    OnTabChange = NimbTabs1TabChange\n"
                       "    OnCanAddTab = NimbTabs1CanAddTab\n"
                       "    Anchors = [akLeft, akTop, akRight]\n"
                       "    TabOrder = 0\n"),
         Handlers);
    auto* S = Find<TLoadProbe>("NimbTabs1");
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->Parent(), &Form);
    // Bounds takes a position followed by a size, so these are the stored Left, Top, Width and
    // Height in that order.
    EXPECT_EQ(S->BoundsRect(), Bounds(0, 7, 492, 28));

    ASSERT_EQ(S->Tabs()->Count(), 2);
    EXPECT_EQ(S->Tabs()->GetItem(0)->Caption(), "First");
    EXPECT_EQ(S->Tabs()->GetItem(1)->Caption(), "Second");
    TGraphic* Icon = S->Tabs()->GetItem(0)->Picture()->Graphic();
    // The first tab's picture must exist before its width is read. The second tab stored none, so
    // its graphic stays null.
    ASSERT_NE(Icon, nullptr);
    EXPECT_EQ(Icon->Width(), 16);
    EXPECT_EQ(S->Tabs()->GetItem(1)->Picture()->Graphic(), nullptr);

    // The captions' font is the strip's own; the control's font keeps its defaults.
    EXPECT_EQ(S->Font()->Name(), "Segoe UI");
    EXPECT_EQ(S->Font()->Height(), -12);
    EXPECT_EQ(S->Font()->Charset(), RUSSIAN_CHARSET);
    EXPECT_EQ(S->Font()->Color(), 5853252);
    EXPECT_TRUE(S->Font()->Style().Empty());
    // The qualified call reaches the font of the base class, which the strip's own Font hides. Its
    // default name shows that "Font.Name" in the form went to the strip's font alone.
    EXPECT_EQ(S->TControl::Font().Name(), "MS Sans Serif");

    // The sheets were filled without their writers: no metric existed before Loaded.
    EXPECT_EQ(S->MetricsAtLoaded, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(S->ReadingAtLoaded);
    // Once loaded, the sheets yield the metrics. The tab sheet of 75 rows gives a height of 25 and
    // the button sheet of 48 rows gives 16, a third in both cases; the bottom sheet keeps its 5
    // rows and the add button the sheet's width of 22.
    EXPECT_EQ(S->State().FTabHeight, 25);
    EXPECT_EQ(S->State().FCloseButtonHeight, 16);
    EXPECT_EQ(S->State().FBottomHeight, 5);
    EXPECT_EQ(S->State().FAddButtonWidth, 22);

    EXPECT_EQ(S->SelectedTab(), 1);
    EXPECT_TRUE(S->ShowAddButton());
    // The form stores True, but the property reads true only where the platform's shadow text
    // function was found. The expectation follows that function, so the test holds with and
    // without it.
    EXPECT_EQ(S->TextShadow(), DrawShadowTextProc != nullptr);
    EXPECT_EQ(S->TabMargin(), 7);
    EXPECT_EQ(S->AddButtonX(), -5);
    EXPECT_EQ(S->TabsOverlapping(), 5);
    EXPECT_EQ(S->TextShadowColor(), clWhite);
    EXPECT_EQ(S->PaintStyle(), psScroll);
    EXPECT_EQ(S->Anchors(), (TAnchors{akLeft, akTop, akRight}));
    EXPECT_EQ(S->TabOrder(), 0);

    // The events came after SelectedTab in the stream, so reading raised none.
    EXPECT_EQ(TabChanges, 0);
    // Counts one change after the form is read, which shows that the handler was really bound and
    // that the zero above was not due to a missing one.
    S->SetSelectedTab(2);
    EXPECT_EQ(TabChanges, 1);
    // Starts as true so that the false expected below can only come from the bound handler, which
    // refuses a count of 8.
    bool CanAdd = true;
    S->OnCanAddTab(S, 8, CanAdd);
    EXPECT_FALSE(CanAdd);
}

struct SelectedRow {
    const char* Name;
    const char* Before; // properties stored before the tabs
    const char* After;  // and after them
    // Counted from 1, with 0 for no selected tab.
    int Selected;
    int TabChanges; // raised while the form was read
};

// Failures name the row rather than dump its bytes.
void PrintTo(const SelectedRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class FormReaderSelected : public FormReader, public testing::WithParamInterface<SelectedRow> {};

// SelectedTab is limited at the moment it is read, against the tabs present by then. The value is
// not kept for later, so the same line gives different results before and after the tabs.
TEST_P(FormReaderSelected, ClampsAgainstTheTabsAlreadyRead) {
    int TabChanges = 0;
    THandlerTable Handlers{{"Changed", TNotifyEvent([&](TObject*) { ++TabChanges; })}};
    Read(StripForm(GetParam().Before, GetParam().After), Handlers);
    auto* S = Find<TNimbTabs>("NimbTabs1");
    EXPECT_EQ(S->SelectedTab(), GetParam().Selected);
    EXPECT_EQ(TabChanges, GetParam().TabChanges);
}

// With two tabs read, 5 is cut to 2; with none read yet, 1 becomes 0 and stays so when the tabs
// follow. Only the last row binds the event. It does so before SelectedTab is read, so the change
// from that line is reported even during reading.
INSTANTIATE_TEST_SUITE_P(
    FormReader, FormReaderSelected,
    testing::Values(SelectedRow{"AfterTheTabs", "", "    SelectedTab = 1\n", 1, 0},
                    SelectedRow{"BeyondTheTabsRead", "", "    SelectedTab = 5\n", 2, 0},
                    SelectedRow{"BeforeAnyTab", "    SelectedTab = 1\n", "", 0, 0},
                    SelectedRow{"EventStoredFirst", "    OnTabChange = Changed\n",
                                "    SelectedTab = 2\n", 2, 1}),
    [](const testing::TestParamInfo<SelectedRow>& Info) { return std::string(Info.param.Name); });

TEST_F(FormReader, PrototypeNamedBeforeItIsDefined) {
    // The first strip stores a margin of its own and names a strip that is defined only later.
    // This tells apart a copy made when the line is read from one made when the reference is
    // resolved.
    Read("object Form: TTestForm\n"
         "  object NimbTabs1: TLoadProbe\n"
         "    TabMargin = 1\n"
         "    Prototype = NimbTabs2\n"
         "  end\n"
         "  object NimbTabs2: TNimbTabs\n"
         "    TabMargin = 9\n"
         "    MaxTabWidth = 77\n"
         "    TabsBitmap.Data = {" +
         SheetHex(25, 75) +
         "}\n"
         "  end\n"
         "end\n");
    auto* S = Find<TLoadProbe>("NimbTabs1");
    auto* P = Find<TNimbTabs>("NimbTabs2");
    EXPECT_EQ(S->Prototype(), P);
    // The reference is in place before Loaded starts, so the strip can rely on its prototype
    // there.
    EXPECT_EQ(S->PrototypeAtLoaded, P);
    // Copied when the reference was set, after NimbTabs2's own properties.
    EXPECT_EQ(S->TabMargin(), 9);
    EXPECT_EQ(S->MaxTabWidth(), 77);
    // NimbTabs1 has no sheet of its own in the form, so this height can only have come from the
    // prototype's sheet.
    EXPECT_EQ(S->State().FTabHeight, 25);
}

// ---------------------------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------------------------

TEST_F(FormReader, MenusListTheItemsReadInsideThemAndControlsReferToThem) {
    int Clicks = 0;
    THandlerTable Handlers{{"NewTab1Click", TNotifyEvent([&](TObject*) { ++Clicks; })}};
    // Covers a reference to a menu from before and after its definition, and one that is set and
    // then cleared. The three items differ in what they store: a handler, a separator's dash, and
    // a disabled state.
    Read("object Form: TTestForm\n"
         "  object NimbTabs1: TNimbTabs\n"
         "    PopupMenu = PopupMenu1\n" // named before the menu is read
         "  end\n"
         "  object PopupMenu1: TPopupMenu\n"
         "    object NewTab1: TMenuItem\n"
         "      Caption = 'New tab'\n"
         "      OnClick = NewTab1Click\n"
         "    end\n"
         "    object N1: TMenuItem\n"
         "      Caption = '-'\n"
         "    end\n"
         "    object CloseTab1: TMenuItem\n"
         "      Caption = 'Close tab'\n"
         "      Enabled = False\n"
         "    end\n"
         "  end\n"
         "  object Rec1: TRecorder\n"
         "    PopupMenu = PopupMenu1\n"
         "  end\n"
         "  object Rec2: TRecorder\n"
         "    PopupMenu = PopupMenu1\n"
         "    PopupMenu = nil\n"
         "  end\n"
         "end\n",
         Handlers);
    auto* Menu = Find<TPopupMenu>("PopupMenu1");
    ASSERT_NE(Menu, nullptr);
    ASSERT_EQ(Menu->Count(), 3);
    const char* Names[] = {"NewTab1", "N1", "CloseTab1"};
    for (int I = 0; I < 3; ++I) {
        SCOPED_TRACE(Names[I]);
        TMenuItem* Item = Menu->Items(I);
        EXPECT_EQ(Item, Find<TMenuItem>(Names[I])) << "items in the order they were read";
        EXPECT_EQ(Item->Menu(), Menu);
        EXPECT_EQ(Item->Owner(), &Form) << "owned by the form, as everything read is";
    }
    // The menu lists its items but does not own them, as its own component list is empty. Deleting
    // the items is the form's task.
    EXPECT_EQ(Menu->ComponentCount(), 0);
    EXPECT_EQ(Menu->Items(0)->Caption(), "New tab");
    EXPECT_TRUE(Menu->Items(1)->IsLine());
    EXPECT_TRUE(Menu->Items(0)->Enabled());
    EXPECT_FALSE(Menu->Items(2)->Enabled());
    Menu->Items(0)->Click();
    Menu->Items(2)->Click(); // disabled, and without a handler either way
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Find<TNimbTabs>("NimbTabs1")->PopupMenu(), Menu);
    EXPECT_EQ(Find<TRecorder>("Rec1")->PopupMenu(), Menu);
    EXPECT_EQ(Find<TRecorder>("Rec2")->PopupMenu(), nullptr);
    // The three are NimbTabs1, Rec1 and Rec2.
    EXPECT_EQ(Form.ControlCount(), 3) << "neither the menu nor its items are controls";
}

// ---------------------------------------------------------------------------------------------
// Malformed forms
// ---------------------------------------------------------------------------------------------

namespace {

std::string NestedObjects(int Depth) {
    std::string Text = "object Form: TTestForm\n";
    for (int I = 1; I < Depth; ++I)
        Text += "object R" + IntToStr(I) + ": TRecorder\n";
    for (int I = 0; I < Depth; ++I)
        Text += "end\n";
    return Text;
}

std::string NestedCollections(int Depth) {
    std::string Text = "object Form: TTestForm\nobject Rec: TRecorder\nItems = <";
    for (int I = 0; I < Depth; ++I)
        Text += " item Children = <";
    for (int I = 0; I < Depth; ++I)
        Text += " > end";
    return Text + " >\nend\nend\n";
}

// Rec1 on line 2; the row's lines start on line 3.
std::string InRecorder(const std::string& Lines) {
    // The lines are put in as they are, each needing its own line break. They may even close Rec1
    // and open another object, as the row for duplicate names does; the final "end" pair then
    // closes that object and the form.
    return "object Form: TTestForm\n  object Rec1: TRecorder\n" + Lines + "  end\nend\n";
}

} // namespace

struct BadRow {
    const char* Name;
    // An owned string and not a pointer, because many rows build their text with the helpers above
    // and the temporary results would be gone by the time the test runs.
    std::string Text;
    // Counted from 1 and, where something is missing, the line on which the reader noticed it,
    // which may lie below the line that caused it.
    int Line;
    // Only a part of the message, so a row can pick the telling words and leave the rest free.
    const char* Says;
};

// Failures name the row rather than dump its bytes.
void PrintTo(const BadRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class FormReaderBad : public FormReader, public testing::WithParamInterface<BadRow> {};

TEST_P(FormReaderBad, RaisesNamingTheLineAndLeavesNothing) {
    // Gives the rows one known name. "Pong" fails because it is not in the table, while "Ping" on
    // an event of another type fails because its signature does not fit.
    THandlerTable Handlers{{"Ping", TNotifyEvent([](TObject*) {})}};
    try {
        Read(GetParam().Text, Handlers);
        // Returns from the test at once, so the checks after the catch run only when an error was
        // raised. An exception of another class is not caught here and fails the test as well.
        FAIL() << "no error raised";
    } catch (const EReadError& E) {
        std::string Prefix = "Line " + IntToStr(GetParam().Line) + ": ";
        EXPECT_EQ(E.Message().substr(0, Prefix.size()), Prefix) << E.Message();
        EXPECT_NE(E.Message().find(GetParam().Says), std::string::npos) << E.Message();
    }
    // Covers errors at every stage, including references that fail after all components exist. The
    // surviving form must also lose both state flags, or it would go on behaving as if it were
    // being read.
    EXPECT_EQ(Form.ComponentCount(), 0);
    EXPECT_EQ(Form.ControlCount(), 0);
    EXPECT_FALSE(Form.ComponentState().Contains(csReading));
    EXPECT_FALSE(Form.ComponentState().Contains(csLoading));
}

INSTANTIATE_TEST_SUITE_P(
    FormReader, FormReaderBad,
    testing::Values(
        BadRow{"Empty", "", 1, "'object' expected"},
        BadRow{"WrongRootClass", "object Form: TForm9\nend\n", 1, "describes a TForm9"},
        BadRow{"UnknownClass", InRecorder("    object X: TNoSuchThing\n    end\n"), 3,
               "Unknown class 'TNoSuchThing'"},
        BadRow{"DuplicateName", InRecorder("  end\n  object Rec1: TRecorder\n"), 4,
               "named Rec1 already exists"},
        BadRow{"UnknownProperty", InRecorder("    Count = 1\n    Foo = 1\n"), 4,
               "Unknown property 'Foo' of TRecorder"},
        BadRow{"UnknownSubProperty", InRecorder("    Inner.Nope = 1\n"), 3,
               "Unknown property 'Nope' of TInner"},
        BadRow{"PathThroughAValue", InRecorder("    Count.Nope = 1\n"), 3,
               "Count of TRecorder has no properties"},
        BadRow{"ValueForAnObject", InRecorder("    Inner = 1\n"), 3, "Rec1.Inner"},
        BadRow{"UnknownHandler", InRecorder("    OnPing = Pong\n"), 3,
               "Unknown handler 'Pong' for OnPing of TRecorder"},
        BadRow{"HandlerOfAnotherType",
               "object Form: TTestForm\n  object S: TNimbTabs\n    OnCanAddTab = Ping\n"
               "  end\nend\n",
               3, "Handler 'Ping' does not fit event OnCanAddTab"},
        BadRow{"MalformedNumber", InRecorder("    Count = 12ab\n"), 3, "Invalid number '12ab'"},
        BadRow{"Fraction", InRecorder("    Count = 1.5\n"), 3, "Invalid number '1.5'"},
        BadRow{"LoneMinus", InRecorder("    Count = - 5\n"), 3, "Invalid number '-'"},
        BadRow{"NumberBeyond64Bits", InRecorder("    Count = 99999999999999999999\n"), 3,
               "out of range"},
        BadRow{"IntBeyondItsProperty", InRecorder("    Count = 2147483648\n"), 3,
               "Error reading Rec1.Count: 2147483648 is out of range"},
        BadRow{"ByteBeyondItsProperty", InRecorder("    Small = 256\n"), 3, "out of range"},
        BadRow{"StringForAnInteger", InRecorder("    Count = '1'\n"), 3, "An integer expected"},
        BadRow{"NumberForABool", InRecorder("    Flag = 1\n"), 3, "True or False expected"},
        BadRow{"UnknownEnumValue", InRecorder("    Mode = mdFour\n"), 3,
               "'mdFour' is not one of mdOne, mdTwo, mdThree"},
        BadRow{"UnknownSetElement", InRecorder("    Kinds = [mdOne, mdNine]\n"), 3, "mdNine"},
        BadRow{"UnclosedSet", InRecorder("    Kinds = [mdOne\n    Count = 1\n"), 4, "',' expected"},
        BadRow{"UnknownColour", InRecorder("    Shade = clPlaid\n"), 3, "not a colour"},
        BadRow{"ListOfNumbersForStrings", InRecorder("    Lines = (1 2)\n"), 3,
               "A string expected"},
        BadRow{"UnterminatedList", InRecorder("    Lines = ('a'\n"), 3, "Unterminated list"},
        BadRow{"UnterminatedString", InRecorder("    Count = 1\n    Title = 'abc\n"), 4,
               "Unterminated string"},
        BadRow{"NothingAfterPlus", InRecorder("    Title = 'abc' +\n    Count = 1\n"), 4,
               "String expected after '+'"},
        BadRow{"UnpairedSurrogate", InRecorder("    Title = #55357'x'\n"), 3, "Unpaired surrogate"},
        BadRow{"CharacterCodeTooLarge", InRecorder("    Title = #1114112\n"), 3, "out of range"},
        BadRow{"InvalidCharacter", InRecorder("    Count = @\n"), 3, "Invalid character '@'"},
        BadRow{"OddHexDigits", InRecorder("    Blob = {\n      ABC}\n"), 3,
               "odd number of hex digits"},
        BadRow{"TruncatedBinary",
               "object Form: TTestForm\n  object Rec1: TRecorder\n    Blob = {\n      ABCD\n", 3,
               "Unterminated binary data"},
        BadRow{"BinaryWithoutClose", InRecorder("    Blob = {\n      ABCD\n"), 5,
               "Invalid character 'n' in binary data"},
        BadRow{"NoHexInBinary", InRecorder("    Count = 1\n    Blob = {\n    AB XY}\n"), 5,
               "Invalid character 'X' in binary data"},
        BadRow{"MalformedSheetData",
               "object Form: TTestForm\n  object S: TNimbTabs\n    Left = 1\n"
               "    TabsBitmap.Data = {\n      0400000001020304}\n  end\nend\n",
               4, "Error reading S.TabsBitmap.Data"},
        BadRow{"MalformedPictureData",
               "object Form: TTestForm\n  object S: TNimbTabs\n    Tabs = <\n      item\n"
               "        Picture.Data = {03414243}\n      end>\n  end\nend\n",
               5, "Error reading S.Tabs[0].Picture.Data"},
        BadRow{"UnknownPropertyOfAnItem",
               InRecorder("    Items = <\n      item\n        Colour = 1\n      end>\n"), 5,
               "Unknown property 'Colour' of TRecItem"},
        BadRow{"ItemWithoutEnd",
               "object Form: TTestForm\n  object Rec1: TRecorder\n    Items = <\n      item\n"
               "        Caption = 'a'\n",
               6, "'end' expected for item Rec1.Items[0] opened on line 4"},
        BadRow{"CollectionWithoutClose", InRecorder("    Items = <\n      item\n      end\n"), 6,
               "'item' or '>' expected"},
        BadRow{"NoCollectionValue", InRecorder("    Items = 5\n"), 3, "'<' expected"},
        BadRow{"MissingEnd",
               "object Form: TTestForm\n  object Rec1: TRecorder\n    Count = 1\n"
               "  end\n",
               5, "'end' expected for object Form opened on line 1"},
        BadRow{"MissingEndOfChild",
               "object Form: TTestForm\n  object Rec1: TRecorder\n    Count = 1\n", 4,
               "'end' expected for object Rec1 opened on line 2"},
        BadRow{"TextAfterTheForm", "object Form: TTestForm\nend\nobject X: TRecorder\n", 3,
               "Text after the end of the form"},
        BadRow{"MissingColon", "object Form: TTestForm\n  object Rec1 TRecorder\n  end\nend\n", 2,
               "':' expected"},
        BadRow{"MissingEquals", InRecorder("    Count 5\n"), 3, "'=' expected"},
        BadRow{"UnknownComponent", InRecorder("    Buddy = Nobody\n    Count = 1\n"), 3,
               "unknown component 'Nobody'"},
        BadRow{"ComponentOfAnotherClass",
               "object Form: TTestForm\n  object S: TNimbTabs\n    Prototype = Rec1\n  end\n"
               "  object Rec1: TRecorder\n  end\nend\n",
               3, "TRecorder 'Rec1' cannot be assigned to Prototype"},
        BadRow{"MenuItemInTheForm", "object Form: TTestForm\n  object N1: TMenuItem\n  end\nend\n",
               2,
               "Error reading N1.Parent: TMenuItem N1 can only be placed in a TPopupMenu, not in "
               "TTestForm Form"},
        BadRow{"MenuItemInAControl", InRecorder("    object N1: TMenuItem\n    end\n"), 3,
               "not in TRecorder Rec1"},
        BadRow{"MenuItemInAMenuItem",
               "object Form: TTestForm\n  object M: TPopupMenu\n    object A1: TMenuItem\n"
               "      Caption = 'a'\n      object B1: TMenuItem\n      end\n    end\n  end\nend\n",
               5, "not in TMenuItem A1"},
        BadRow{"PopupMenuOfAnotherClass",
               "object Form: TTestForm\n  object S: TNimbTabs\n    PopupMenu = Rec1\n  end\n"
               "  object Rec1: TRecorder\n  end\nend\n",
               3, "Error reading S.PopupMenu: TRecorder 'Rec1' cannot be assigned to PopupMenu"},
        BadRow{"PopupMenuNamingAMenuItem",
               "object Form: TTestForm\n  object M: TPopupMenu\n    object A1: TMenuItem\n"
               "    end\n  end\n  object Rec1: TRecorder\n    PopupMenu = A1\n  end\nend\n",
               7, "TMenuItem 'A1' cannot be assigned to PopupMenu"},
        BadRow{"InheritedObject", InRecorder("    inherited X: TRecorder\n    end\n"), 3,
               "'inherited' objects are not supported"},
        BadRow{"ObjectsTooDeep", NestedObjects(MaxFormNesting + 5), MaxFormNesting + 1,
               "nested too deeply"},
        BadRow{"CollectionsTooDeep", NestedCollections(MaxFormNesting + 5), 3,
               "nested too deeply"}),
    [](const testing::TestParamInfo<BadRow>& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------------------------
// The registry
// ---------------------------------------------------------------------------------------------

TEST(TypInfo, LookupWalksTheChainAndTheNearestClassWins) {
    // A plain TEST has no fixture, so the classes are registered here; the test must not depend on
    // another one having run first.
    RegisterTestClasses();
    TNimbTabs S(nullptr);
    // Left is published by TControl; Font by both, and the strip's own is the captions' font.
    const TPropInfo* Left = FindProperty("TNimbTabs", "left");
    ASSERT_NE(Left, nullptr);
    // The lookup ignores case but returns the entry with its registered spelling.
    EXPECT_EQ(Left->Name, "Left");
    const TPropInfo* Font = FindProperty(S.ClassName(), "Font");
    ASSERT_NE(Font, nullptr);
    // Get returns the address of the sub-object, so comparing pointers shows which of the two
    // fonts the entry leads to. A lookup from the strip's class finds the strip's own entry before
    // that of TControl.
    EXPECT_EQ(Font->Get(S), S.Font());
    const TPropInfo* ControlFont = FindProperty("TControl", "Font");
    ASSERT_NE(ControlFont, nullptr);
    // Starting the lookup at TControl skips the strip's entry, and the same strip then yields its
    // other font.
    EXPECT_EQ(ControlFont->Get(S), &S.TControl::Font());

    EXPECT_EQ(FindProperty("TLeaf", "TabOrder"), nullptr); // no tab stop without a window
    EXPECT_NE(FindProperty("TRecorder", "TabOrder"), nullptr);
    // An unknown class gives null, just as an unknown property does, instead of raising an error.
    EXPECT_EQ(FindProperty("TNoSuchClass", "Left"), nullptr);
    EXPECT_TRUE(InheritsFrom("TNimbTabs", "TWinControl"));
    EXPECT_FALSE(InheritsFrom("TLeaf", "TWinControl"));
}

TEST(TypInfo, RegisteringAgainReplacesByNameAndKeepsTheParent) {
    // These class names exist only in the registry. Its entries are keyed by name, so the
    // properties of TInner can be registered under them without any such C++ class.
    RegisterProperties("TTypInfoBase", "", {IntProp<TInner>("Depth", &TInner::SetDepth)});
    // The last two numbers limit the accepted values, here to 0 through 5.
    RegisterProperties("TTypInfoProbe", "TTypInfoBase",
                       {IntProp<TInner>("Depth", &TInner::SetDepth, 0, 5)});
    // The empty parent does not cut the existing link to TTypInfoBase. Depth is replaced by an
    // entry with a wider range, and Flag is added beside it.
    RegisterProperties("TTypInfoProbe", "",
                       {IntProp<TInner>("Depth", &TInner::SetDepth, 0, 9),
                        BoolProp<TRecorder>("Flag", &TRecorder::SetFlag)});
    EXPECT_TRUE(InheritsFrom("TTypInfoProbe", "TTypInfoBase"));
    const TPropInfo* Depth = FindProperty("TTypInfoProbe", "Depth");
    ASSERT_NE(Depth, nullptr);
    TInner Inner;
    TValue Nine;
    // 9 lies outside the first range of 0 to 5 and at the top of the second, so the write succeeds
    // only if the newer entry has taken the place of the older one.
    Nine.Integer = 9;
    // Without the fixture, entries of earlier tests may still be in the log.
    Log().clear();
    Depth->Write(Inner, Nine);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Inner.Depth=9"}));
    // A property registered for another class refuses the object rather than misusing it.
    TValue True;
    // Spelled as the reader would deliver a Boolean, so the value itself is acceptable and the
    // error can only be due to the object: Flag belongs to TRecorder, and a TInner is passed.
    True.Type = vaIdent;
    True.Text = "True";
    EXPECT_THROW(FindProperty("TTypInfoProbe", "Flag")->Write(Inner, True), EReadError);
}
