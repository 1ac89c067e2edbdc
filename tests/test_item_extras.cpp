// What a tab keeps apart from itself: its picture, the program's Data and Tag, its hint, group
// and colour live in a block the tab makes the first time one of them takes a value. A plain
// tab stays plain through everything the strip does with it, a program that asks for a
// picture gets one of the tab's own, and the block travels and is copied with the tab.
#include "FormStrip.h"

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Accessibility.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace nimb;

namespace {

// A 16 x 16 icon of one opaque colour.
std::unique_ptr<TIcon> SolidIcon(uint32_t Pixel) {
    auto I = std::make_unique<TIcon>();
    I->Image().SetSize(16, 16);
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 16; ++X)
            I->Image().SetPixel(X, Y, Pixel);
    return I;
}

// A screen reader that listens and says nothing.
class TQuietListener : public TAccessibleListener {
  public:
    void AccessibleEvent(const TAccEvent&) override {}
};

// The demo strip on its form with four plain tabs, captioned "Plain 0" to "Plain 3", after its
// own four, which have icons: all eight fit in the demo's width.
class PlainTabs : public TFormStrip {
  protected:
    void Populate() override {
        for (int I = 0; I < 4; ++I)
            Strip->Tabs()->Add()->SetCaption("Plain " + std::to_string(I));
        Strip->ChangingTabWidth();
    }

  public:
    // The plain tabs of S, wherever they stand, are still without their block and picture.
    static void ExpectPlain(const TNimbTabs& S) {
        int Plain = 0;
        for (int I = 0; I < S.Tabs()->Count(); ++I) {
            const TTNimbItem* Tab = S.Tabs()->GetItem(I);
            if (Tab->Caption().rfind("Plain ", 0) != 0)
                continue;
            SCOPED_TRACE(Tab->Caption());
            ++Plain;
            EXPECT_FALSE(TTabItemProbe::HasExtras(Tab));
            EXPECT_EQ(Tab->Graphic(), nullptr);
        }
        EXPECT_EQ(Plain, 4);
    }
    TProbeTabs* Plain() const { return Strip; }
    TForm* Window() const { return Form; }
    // A strip a row makes for itself.
    std::unique_ptr<TProbeTabs> Kept;
};

struct TPlainRow {
    const char* Name;
    // Does something with the fixture's strip and answers the strip the plain tabs (or their
    // copies) now stand in.
    std::function<TNimbTabs*(PlainTabs& F)> Do;
};

void PrintTo(const TPlainRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class PlainTabsStayPlain : public PlainTabs, public testing::WithParamInterface<TPlainRow> {};

const TPlainRow PlainRows[] = {
    {"PaintedHotWithTheirStatesAndCloseButtons",
     [](PlainTabs& F) -> TNimbTabs* {
         TProbeTabs& S = *F.Plain();
         S.SetShowCloseButtons(true);
         S.SetHideCloseButton(false);
         S.Tabs()->GetItem(5)->SetModified(true);
         S.Tabs()->GetItem(6)->SetBusy(true);
         S.Tabs()->GetItem(7)->SetPinned(true); // drawn as its initial, first of all
         const TRect R = S.TabRect(6);
         S.Perform(WM_NCHITTEST, 0, MakeLParam((R.Left + R.Right) / 2, 12));
         Application->PaintDirtyForms();
         return &S;
     }},
    {"ScaledUpAndBack",
     [](PlainTabs& F) -> TNimbTabs* {
         F.Plain()->ChangeScale(2, 1);
         Application->PaintDirtyForms();
         F.Plain()->ChangeScale(1, 2);
         return F.Plain();
     }},
    {"ListedInTheTabList",
     [](PlainTabs& F) -> TNimbTabs* {
         F.Plain()->SetShowTabList(true);
         F.Plain()->OpenTabList();
         Application->ProcessMessages();
         F.Plain()->SetShowTabList(false);
         return F.Plain();
     }},
    {"ReadByAScreenReader",
     [](PlainTabs& F) -> TNimbTabs* {
         TQuietListener Listener;
         AccessibleListener = &Listener;
         TAccessible* A = F.Plain()->Accessible();
         std::string Heard;
         for (int I = 0; I < A->ChildCount(); ++I)
             Heard += A->Child(I)->Name() + A->Child(I)->Description();
         F.Plain()->SetSelectedIndex(6);
         AccessibleListener = nullptr;
         EXPECT_NE(Heard.find("Plain 3"), std::string::npos);
         return F.Plain();
     }},
    {"GivenTheDefaultsAgain",
     [](PlainTabs& F) -> TNimbTabs* {
         const TPicture Empty;
         for (int I = 4; I < 8; ++I) {
             TTNimbItem* Tab = F.Plain()->Tabs()->GetItem(I);
             Tab->SetData(nullptr);
             Tab->SetTag(0);
             Tab->SetHint("");
             Tab->SetGroup("");
             Tab->SetColor(clNone);
             Tab->SetPicture(nullptr);
             Tab->SetPicture(&Empty);
         }
         return F.Plain();
     }},
    {"CopiedOntoAnotherPlainTab",
     [](PlainTabs& F) -> TNimbTabs* {
         TTNimbItem* Tab = F.Plain()->Tabs()->GetItem(4);
         Tab->Assign(F.Plain()->Tabs()->GetItem(5));
         Tab->SetCaption("Plain 0");
         return F.Plain();
     }},
    {"CopiedAsACollection",
     [](PlainTabs& F) -> TNimbTabs* {
         F.Kept = std::make_unique<TProbeTabs>(nullptr);
         F.Kept->SetTabs(F.Plain()->Tabs());
         return F.Kept.get();
     }},
    {"MovedToAnotherStrip",
     [](PlainTabs& F) -> TNimbTabs* {
         TProbeTabs* Target = AddDemoStrip(F.Window()); // the form owns it
         while (F.Plain()->Tabs()->Count() > 4)
             F.Plain()->MoveTabTo(Target, 4, Target->Tabs()->Count());
         Application->PaintDirtyForms();
         return Target;
     }},
};

} // namespace

TEST_P(PlainTabsStayPlain, WithoutTheirBlockOrAPicture) {
    ExpectPlain(*GetParam().Do(*this));
}

INSTANTIATE_TEST_SUITE_P(Rows, PlainTabsStayPlain, testing::ValuesIn(PlainRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

namespace {

// How many pixels of the form inside R have colour Pixel, once the form is painted.
int PixelsOf(TForm* Form, const TRect& R, uint32_t Pixel) {
    Application->PaintDirtyForms();
    auto* Window = static_cast<THeadlessWindow*>(Form->Window());
    int N = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X)
            N += Window->Pixel(X, Y) == (Pixel & 0xFFFFFF); // the screen keeps no alpha
    return N;
}

} // namespace

// A program that asks a plain tab for its picture gets one of the tab's own, the same on every
// call, and what it loads into it is drawn on that tab alone.
TEST_F(PlainTabs, APictureAskedForIsTheTabsOwnAndIsDrawn) {
    TTNimbItem* Tab = Strip->Tabs()->GetItem(5);
    TPicture* Own = Tab->Picture();
    ASSERT_NE(Own, nullptr);
    EXPECT_EQ(Tab->Picture(), Own);
    EXPECT_NE(Strip->Tabs()->GetItem(6)->Picture(), Own);
    EXPECT_EQ(Tab->Graphic(), nullptr);

    constexpr uint32_t Magenta = 0xFFFF00FF;
    auto Icon = SolidIcon(Magenta);
    Own->SetGraphic(Icon.get());
    EXPECT_EQ(Tab->Graphic(), Own->Graphic());
    Strip->Invalidate(); // a change inside the picture object asks for no repaint itself
    EXPECT_EQ(PixelsOf(Form, Strip->TabRect(5), Magenta), 16 * 16);
    // Tab 4's rectangle shares its last columns with tab 5's first, where the icon stands.
    EXPECT_EQ(PixelsOf(Form, Strip->TabRect(3), Magenta), 0);
    EXPECT_EQ(PixelsOf(Form, Strip->TabRect(6), Magenta), 0);
}

// A copy takes every field of its source; a plain source gives them all back their defaults,
// while the copy keeps its own picture object, emptied.
TEST_F(PlainTabs, ACopyTakesTheRareFieldsAndAPlainSourceClearsThem) {
    TTNimbItem* Full = Strip->Tabs()->GetItem(4);
    TTNimbItem* Copy = Strip->Tabs()->GetItem(5);
    const TTNimbItem* Plain = Strip->Tabs()->GetItem(6);
    auto Icon = SolidIcon(0xFF00FF00);
    Full->Picture()->SetGraphic(Icon.get());
    int Page = 0;
    Full->SetData(&Page);
    Full->SetTag(-7);
    Full->SetHint("Unsaved notes");
    Full->SetGroup("Work");
    Full->SetColor(clRed);
    Full->SetModified(true);

    Copy->Assign(Full);
    ASSERT_NE(Copy->Graphic(), nullptr);
    EXPECT_NE(Copy->Picture(), Full->Picture());
    EXPECT_EQ(static_cast<const TIcon*>(Copy->Graphic())->Image().Pixel(8, 8), 0xFF00FF00u);
    EXPECT_EQ(Copy->Data(), &Page);
    EXPECT_EQ(Copy->Tag(), -7);
    EXPECT_EQ(Copy->Hint(), "Unsaved notes");
    EXPECT_EQ(Copy->Group(), "Work");
    EXPECT_EQ(Copy->Color(), clRed);
    EXPECT_TRUE(Copy->Modified());

    TPicture* Own = Copy->Picture();
    Copy->Assign(Plain);
    EXPECT_EQ(Copy->Picture(), Own);
    EXPECT_EQ(Copy->Graphic(), nullptr);
    EXPECT_EQ(Copy->Data(), nullptr);
    EXPECT_EQ(Copy->Tag(), 0);
    EXPECT_EQ(Copy->Hint(), "");
    EXPECT_EQ(Copy->Group(), "");
    EXPECT_EQ(Copy->Color(), clNone);
    EXPECT_FALSE(Copy->Modified());
    EXPECT_EQ(Copy->Caption(), Plain->Caption());
}
