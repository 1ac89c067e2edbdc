// How the strip looks: the unsaved-changes dot keeps its room from the caption; and looks a
// program may choose, each off by default: the add button's disabled look, which the showcase
// shows with a tab limit, psFit tabs that fill the room a scrolling run leaves, captions that
// keep the close button's room on every tab, content clear of the tabs' edges, and the
// unsaved-changes dot level with the caption. Pixels are read
// back from the headless screen at 1x and 2x; the pointer and the clicks go through the screen, as
// the loop sends them.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "Showcase.h"
#include "Spy.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Forms.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace nimb;

namespace {

using TLog = std::vector<std::string>;

// The demo strip on a 1000 x 120 form; Scale 2 doubles it with ChangeScale.
class Looks : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Form = new TForm(Application);
        Form->SetClientSize(1000, 120);
        Strip = AddDemoStrip(Form);
        Form->Show();
        Settle();
        Spy.Attach(*Strip);
    }
    void TearDown() override { delete Form; }
    void Settle() { Application->ProcessMessages(); }
    void Scale(int S) {
        if (S != 1)
            Strip->ChangeScale(S, 1);
        Settle();
    }
    // Client pixel of the strip, as RRGGBB.
    uint32_t Px(int32_t X, int32_t Y) {
        Application->PaintDirtyForms();
        TPoint P = Form->ScreenToClient(Strip->ClientToScreen({X, Y}));
        return static_cast<THeadlessWindow*>(Form->Window())->Pixel(P.X, P.Y) & 0xFFFFFF;
    }
    void MoveTo(int X, int Y) {
        TPoint P = Strip->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Settle();
    }
    void Click(int X, int Y, int Clicks = 1) {
        MoveTo(X, Y);
        Screen->Press(TPointerButton::Left, Clicks);
        Screen->Release(TPointerButton::Left);
        Settle();
    }

    // The add button's rectangle in the strip, as screen readers are told it.
    TRect AddRect() const {
        const TRect R = Strip->Accessible()->Child(Strip->Tabs()->Count())->ScreenBounds();
        const TPoint O = Strip->ClientToScreen({0, 0});
        return {R.Left - O.X, R.Top - O.Y, R.Right - O.X, R.Bottom - O.Y};
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TProbeTabs* Strip = nullptr;
    TEventSpy Spy;
};

// How far apart two colours are, channel by channel.
int Distance(uint32_t A, uint32_t B) {
    int D = 0;
    for (int Shift : {0, 8, 16})
        D += std::abs(int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF));
    return D;
}

} // namespace

// The dot stands where the close button would, and the caption ends before that place as it
// does before a shown button: no letter reaches the columns between the two. At 1x and 2x.
TEST_F(Looks, TheModifiedDotKeepsItsRoomFromTheCaption) {
    ApplyDefaultSkin(Strip);
    Settle();
    for (int S : {1, 2}) {
        SCOPED_TRACE(S == 1 ? "1x" : "2x");
        Scale(S);
        TTNimbItem* Tab = Strip->Tabs()->GetItem(2);
        Tab->SetCaption("A caption far too long for its tab");
        Tab->SetModified(true);
        Settle();
        const TRect R = Strip->TabRect(2);
        const int32_t ButtonW = Strip->ButtonsBitmap()->Width();
        const int32_t ButtonLeft = R.Right - 4 * S - ButtonW;
        const int32_t DotLeft = ButtonLeft + (ButtonW - Strip->ModifiedBitmap()->Width()) / 2;
        ASSERT_GT(DotLeft, ButtonLeft + 2);
        // The columns from two before the button's place up to the dot, over the caption's
        // rows (its shadow reaches two columns and a row further).
        auto Gap = [&] {
            std::vector<uint32_t> V;
            for (int32_t Y = 2 * S; Y < Strip->State().FTabHeight; ++Y)
                for (int32_t X = ButtonLeft - 2 + 2; X < DotLeft; ++X)
                    V.push_back(Px(X, Y));
            return V;
        };
        const std::vector<uint32_t> WithCaption = Gap();
        Tab->SetCaption("");
        Settle();
        EXPECT_EQ(WithCaption, Gap()) << "no caption between its end and the dot";
        // Without the dot the caption takes the button's place, as before.
        Tab->SetCaption("A caption far too long for its tab");
        Tab->SetModified(false);
        Settle();
        const std::vector<uint32_t> Plain = Gap();
        Tab->SetCaption("");
        Settle();
        EXPECT_NE(Plain, Gap()) << "an unmodified tab's caption runs on";
    }
}

TEST_F(Looks, TheAddButtonIsEnabledByDefault) {
    EXPECT_TRUE(Strip->AddButtonEnabled());
}

// A disabled add button draws its normal frame faded toward the strip's colour, never lights
// up, and adds nothing by any of the user's ways; enabled again it works as before.
TEST_F(Looks, ADisabledAddButtonIsDimmedAndAddsNothing) {
    for (int S : {1, 2}) {
        SCOPED_TRACE(S == 1 ? "1x" : "2x");
        Scale(S);
        const TRect Add = AddRect();
        ASSERT_FALSE(Add.IsEmpty());
        const TPoint Mid{(Add.Left + Add.Right) / 2, (Add.Top + Add.Bottom) / 2};
        const uint32_t Back = ColorToRGB(Strip->Color()) & 0xFFFFFF;
        const uint32_t Back24 = ((Back & 0xFF) << 16) | (Back & 0xFF00) | (Back >> 16);
        const uint32_t Normal = Px(Mid.X, Mid.Y);
        MoveTo(Mid.X, Mid.Y);
        const uint32_t Hot = Px(Mid.X, Mid.Y);
        ASSERT_NE(Hot, Normal);

        Strip->SetAddButtonEnabled(false);
        EXPECT_EQ(Strip->State().FAddButtonState, tsNormal) << "the pointer over it lights nothing";
        const uint32_t Dimmed = Px(Mid.X, Mid.Y);
        EXPECT_NE(Dimmed, Normal);
        EXPECT_LT(Distance(Dimmed, Back24), Distance(Normal, Back24))
            << "faded toward the strip's colour";
        MoveTo(Mid.X + 1, Mid.Y);
        EXPECT_EQ(Px(Mid.X, Mid.Y), Dimmed) << "no hot look";

        Spy.Log.clear();
        Strip->SetAddOnDoubleClick(true);
        Click(Mid.X, Mid.Y);
        Click(Mid.X, Mid.Y, 2);
        EXPECT_EQ(Spy.Log, TLog{}) << "nothing asked, nothing added";
        EXPECT_EQ(Strip->Tabs()->Count(), 4);
        TAccessible* Button = Strip->Accessible()->Child(4);
        ASSERT_NE(Button, nullptr);
        EXPECT_FALSE(Button->States().Contains(asEnabled));
        EXPECT_FALSE(Button->DoAction(0));
        EXPECT_EQ(Strip->Tabs()->Count(), 4);

        Strip->SetAddButtonEnabled(true);
        EXPECT_TRUE(Button->States().Contains(asEnabled));
        EXPECT_EQ(Px(Mid.X, Mid.Y), Normal);
        MoveTo(Mid.X, Mid.Y);
        EXPECT_EQ(Px(Mid.X, Mid.Y), Hot);
        Click(Mid.X, Mid.Y);
        EXPECT_EQ(Strip->Tabs()->Count(), 5) << "enabled again, it adds";
        Strip->DeleteTab(4);
        MoveTo(0, 100);
    }
}

// Disabling repaints the button's own pixels and nothing else.
TEST_F(Looks, DisablingTheAddButtonRepaintsOnlyIt) {
    Application->PaintDirtyForms();
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    W->ClearPresented();
    Strip->SetAddButtonEnabled(false);
    Application->PaintDirtyForms();
    const TRect Add = AddRect();
    ASSERT_FALSE(W->Presented().empty());
    for (const TRect& R : W->Presented())
        EXPECT_TRUE(R.Left >= Add.Left && R.Right <= Add.Right && R.Top >= Add.Top &&
                    R.Bottom <= Add.Bottom)
            << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom;
}

// The showcase with a limit: the add button adds up to it and is drawn disabled from there
// on; a closed tab enables it again.
TEST(ShowcaseTabLimit, TheAddButtonIsDisabledAtTheLimit) {
    THeadlessBackend* Screen = UseHeadlessScreen();
    auto* Form = new TShowcaseForm(Application);
    Form->Show();
    Form->SetTabLimit(21);
    Application->ProcessMessages();
    TNimbTabs* S = Form->Strip();
    TAccessible* Add = S->Accessible()->Child(S->Tabs()->Count());
    ASSERT_NE(Add, nullptr);
    ASSERT_EQ(Add->Name(), "New tab");
    auto ClickAdd = [&] {
        const TRect R = S->Accessible()->Child(S->Tabs()->Count())->ScreenBounds();
        Screen->MovePointer((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        Screen->Press(TPointerButton::Left);
        Screen->Release(TPointerButton::Left);
        Application->ProcessMessages();
    };
    EXPECT_TRUE(S->AddButtonEnabled());
    ClickAdd();
    EXPECT_EQ(S->Tabs()->Count(), 21);
    EXPECT_FALSE(S->AddButtonEnabled()) << "at the limit";
    ClickAdd();
    EXPECT_EQ(S->Tabs()->Count(), 21);
    S->DeleteTab(0);
    Application->ProcessMessages();
    EXPECT_TRUE(S->AddButtonEnabled()) << "below it again";
    EXPECT_EQ(Form->Caption(), "New tab 1 - NimbTabs showcase (20 tabs)");
    delete Form;
}

// psFit scrolling on the demo strip (tabs overlapping by 5, a 22-pixel add button drawn 5
// pixels into the last tab) with the 21-pixel tab list: 12 tabs at MinTabWidth 60 leave room
// for 8, and 9 pixels over, which FitFillsRoom shares among the tabs in view.
TEST(FitFillsRoom, TheTabsInViewShareTheRoomLeftOver) {
    using Ints = std::vector<int>;
    struct {
        const char* Name;
        bool Fill;
        int MaxTabWidth, FirstTab, Pinned;
        Ints Widths, Lefts;
    } Rows[] = {
        {"Off",
         false,
         120,
         0,
         0,
         {60, 60, 60, 60, 60, 60, 60, 60},
         {0, 55, 110, 165, 220, 275, 330, 385}},
        {"On",
         true,
         120,
         0,
         0,
         {61, 61, 61, 61, 61, 61, 61, 62},
         {0, 56, 112, 168, 224, 280, 336, 392}},
        {"ScrolledToTheEnd",
         true,
         120,
         4,
         0,
         {61, 61, 61, 61, 61, 61, 61, 62},
         {0, 56, 112, 168, 224, 280, 336, 392}},
        {"NeverPastMaxTabWidth",
         true,
         61,
         0,
         0,
         {61, 61, 61, 61, 61, 61, 61, 61},
         {0, 56, 112, 168, 224, 280, 336, 392}},
        {"PinnedTabsKeepTheirWidth",
         true,
         120,
         0,
         1,
         {36, 64, 64, 65, 65, 65, 65, 65},
         {0, 31, 90, 149, 209, 269, 329, 389}},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        auto S = MakeDemoStrip();
        S->AddTabs(8);
        S->SetShowTabList(true);
        S->SetMaxTabWidth(R.MaxTabWidth);
        S->SetMinTabWidth(60);
        S->SetPaintStyle(psFit);
        for (int I = 0; I < R.Pinned; ++I)
            S->Tabs()->GetItem(I)->SetPinned(true);
        S->SetFitFillsRoom(R.Fill);
        S->SetFirstTab(R.FirstTab);
        Ints Widths, Lefts;
        for (int I = 0; I < 12; ++I) {
            const TRect T = S->TabRect(I);
            if (T.IsEmpty())
                continue;
            Widths.push_back(T.Width());
            Lefts.push_back(T.Left);
        }
        EXPECT_EQ(Widths, R.Widths);
        EXPECT_EQ(Lefts, R.Lefts);
        EXPECT_EQ(S->State().FFirstTab, R.FirstTab) << "the run holds the same tabs";
        // The hit test follows the wider tabs.
        const TRect Last = S->TabRect(S->State().FEndTab - 1);
        EXPECT_EQ(S->TabAt({Last.Right - 1, 10}), S->State().FEndTab - 1);
    }
}

// The room before the tab list: the strip's own colour with the option off, the add button
// over it with the option on. At 1x and 2x.
TEST_F(Looks, WithFitFillsRoomNoGapStandsBeforeTheTabList) {
    Strip->AddTabs(8);
    Strip->SetShowTabList(true);
    Strip->SetMinTabWidth(60);
    Strip->SetPaintStyle(psFit);
    for (int S : {1, 2}) {
        SCOPED_TRACE(S == 1 ? "1x" : "2x");
        Scale(S);
        const int Count = Strip->Tabs()->Count();
        const TRect List = Strip->Accessible()->Child(Count + 1)->ScreenBounds();
        ASSERT_EQ(Strip->Accessible()->Child(Count + 1)->Name(), "Tab list");
        const TPoint At = Strip->ScreenToClient({List.Left - 5 * S, (List.Top + List.Bottom) / 2});
        const uint32_t Back = ColorToRGB(Strip->Color()) & 0xFFFFFF;
        const uint32_t Back24 = ((Back & 0xFF) << 16) | (Back & 0xFF00) | (Back >> 16);
        Strip->SetFitFillsRoom(false);
        EXPECT_EQ(Px(At.X, At.Y), Back24) << "a gap of the strip's colour";
        Strip->SetFitFillsRoom(true);
        EXPECT_NE(Px(At.X, At.Y), Back24) << "the add button stands there";
        Strip->SetFitFillsRoom(false);
    }
}

// With close buttons on the selected and the hot tab only, the selected tab's caption is the
// shortest: its button takes the room the others' captions run into. CaptionKeepsCloseRoom
// gives every tab the same room.
TEST(CaptionKeepsCloseRoom, EveryTabsCaptionGetsTheSameRoom) {
    struct {
        const char* Name;
        bool Keep, Buttons;
        bool SameRoom;
    } Rows[] = {
        {"Off", false, true, false},
        {"On", true, true, true},
        {"OnWithoutCloseButtons", true, false, true},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        auto S = MakeDemoStrip();
        S->SetShowCloseButtons(R.Buttons);
        S->SetHideCloseButton(true);
        S->SetCaptionKeepsCloseRoom(R.Keep);
        S->SetSelectedTab(2);
        int64_t SelL, SelR, L, Rt;
        S->CaptionSpan(1, SelL, SelR);
        S->CaptionSpan(2, L, Rt);
        EXPECT_EQ(SelR - SelL == Rt - L, R.SameRoom) << SelR - SelL << " against " << Rt - L;
        if (!R.Buttons) {
            // No buttons at all: the whole room, as before.
            EXPECT_GT(Rt - L, 60);
        }
    }
}

// An unselected tab's caption stops before where its button would stand: no letter reaches
// that place, at 1x and 2x.
TEST_F(Looks, AKeptCloseRoomHoldsNoCaption) {
    Strip->SetShowCloseButtons(true);
    Strip->SetHideCloseButton(true);
    Strip->SetCaptionKeepsCloseRoom(true);
    for (int S : {1, 2}) {
        SCOPED_TRACE(S == 1 ? "1x" : "2x");
        Scale(S);
        TTNimbItem* Tab = Strip->Tabs()->GetItem(2);
        const TRect R = Strip->TabRect(2);
        const int32_t ButtonLeft =
            R.Right - Strip->CloseButtonX() - Strip->ButtonsBitmap()->Width();
        auto Place = [&] {
            std::vector<uint32_t> V;
            for (int32_t Y = 2 * S; Y < Strip->State().FTabHeight; ++Y)
                for (int32_t X = ButtonLeft; X < R.Right - Strip->CloseButtonX(); ++X)
                    V.push_back(Px(X, Y));
            return V;
        };
        Tab->SetCaption("A caption far too long for its tab");
        Settle();
        const std::vector<uint32_t> WithCaption = Place();
        Tab->SetCaption("");
        Settle();
        EXPECT_EQ(WithCaption, Place()) << "the button's place is kept clear";
        Strip->SetCaptionKeepsCloseRoom(false);
        Tab->SetCaption("A caption far too long for its tab");
        Settle();
        const std::vector<uint32_t> RunsOn = Place();
        Tab->SetCaption("");
        Settle();
        EXPECT_NE(RunsOn, Place()) << "off, the caption runs into it";
        Strip->SetCaptionKeepsCloseRoom(true);
    }
}

// Eight demo tabs share the strip: the icon stands in the left edge's slant and the caption
// runs from the icon's edge into the right edge's slant, under the next tab. KeepContentMargins
// keeps both clear. Each region is compared with the same tab drawn without its content.
TEST_F(Looks, KeepContentMarginsKeepsIconAndCaptionOffTheEdges) {
    Strip->AddTabs(4);
    Strip->SetShowCloseButtons(false);
    for (int S : {1, 2}) {
        SCOPED_TRACE(S == 1 ? "1x" : "2x");
        Scale(S);
        TTNimbItem* Tab = Strip->Tabs()->GetItem(2);
        const std::string Long = "A caption far too long for its tab";
        Tab->SetCaption(Long);
        const TRect R = Strip->TabRect(2);
        const int32_t Margin = Strip->TabMargin(), IconX = Strip->IconX();
        auto Columns = [&](int32_t From, int32_t To) {
            std::vector<uint32_t> V;
            for (int32_t Y = 0; Y < Strip->State().FTabHeight; ++Y)
                for (int32_t X = From; X < To; ++X)
                    V.push_back(Px(X, Y));
            return V;
        };
        const TGraphic* Icon = Strip->Tabs()->GetItem(2)->Picture()->Graphic();
        ASSERT_NE(Icon, nullptr);
        const int32_t IconRight = R.Left + std::max(IconX, Margin - 1) + Icon->Width();
        struct {
            const char* Name;
            int32_t From, To;
            bool Picture; // the icon is taken away too
        } Regions[] = {
            {"the left edge's slant", R.Left, R.Left + Margin - 1, true},
            {"the gap after the icon", IconRight, IconRight + IconX, false},
            {"the right edge's slant", R.Right - Margin, R.Right, false},
        };
        for (bool On : {false, true}) {
            SCOPED_TRACE(On ? "on" : "off");
            Strip->SetKeepContentMargins(On);
            for (const auto& G : Regions) {
                SCOPED_TRACE(G.Name);
                Tab->SetCaption(Long);
                Settle();
                const std::vector<uint32_t> With = Columns(G.From, G.To);
                Tab->SetCaption("");
                if (G.Picture)
                    Tab->Picture()->Assign(nullptr);
                Settle();
                // The default skin's icons keep a transparent margin of their own: the
                // visible icon stays out of the slant either way.
                if (On || !G.Picture) {
                    EXPECT_EQ(With == Columns(G.From, G.To), On) << "clear of content";
                }
                if (G.Picture)
                    Tab->Picture()->Assign(Strip->Tabs()->GetItem(1)->Picture());
            }
        }
        Strip->SetKeepContentMargins(false);
    }
}

// The dot in the close button's middle stands higher than the caption's middle in the default
// skin; CentreModifiedDot brings it level. At 1x and 2x.
TEST_F(Looks, CentreModifiedDotBringsTheDotLevelWithTheCaption) {
    constexpr uint32_t Mark = 0x445059; // the default skin's dot, in the caption's colour
    ApplyDefaultSkin(Strip);
    Settle();
    for (int S : {1, 2}) {
        SCOPED_TRACE(S == 1 ? "1x" : "2x");
        Scale(S);
        Strip->Tabs()->GetItem(2)->SetModified(true);
        const TRect R = Strip->TabRect(2);
        const int32_t ButtonW = Strip->ButtonsBitmap()->Width();
        const int32_t X = R.Right - Strip->CloseButtonX() - ButtonW / 2;
        const int32_t Dot = Strip->ModifiedBitmap()->Height();
        const int32_t OldTop =
            Strip->CloseButtonY() + (Strip->State().FCloseButtonHeight - Dot) / 2;
        const int32_t CaptionMiddle = (Strip->TextY() + Strip->State().FTabHeight) / 2;
        for (bool On : {false, true}) {
            SCOPED_TRACE(On ? "on" : "off");
            Strip->SetCentreModifiedDot(On);
            Settle();
            EXPECT_EQ(Px(X, OldTop + 2 * S) == Mark, !On) << "the dot's place in the button";
            EXPECT_EQ(Px(X, CaptionMiddle) == Mark, On) << "level with the caption's middle";
        }
        Strip->SetCentreModifiedDot(false);
        Strip->Tabs()->GetItem(2)->SetModified(false);
    }
}

// Where a caption too long for its tab is cut, with letters that rise (d) before letters that
// fall (p): the end's ellipsis shows the rising ones, the start's the falling ones, the middle's
// both; without an ellipsis the caption starts at its room's left edge and is cut at its end.
// Each cut caption's tab offers the whole caption as its hint.
TEST_F(Looks, CaptionElideCutsWhereItSays) {
    const std::string Long = std::string(30, 'd') + std::string(30, 'p');
    Strip->SetTextShadow(false);
    Strip->Tabs()->GetItem(1)->SetCaption("");
    int64_t Left, Right;
    Strip->CaptionSpan(1, Left, Right);
    auto Caption = [&] {
        std::vector<uint32_t> V;
        for (int Y = 0; Y < 25; ++Y)
            for (int64_t X = Left; X < Right; ++X)
                V.push_back(Px(int(X), Y));
        return V;
    };
    const std::vector<uint32_t> Blank = Caption();
    Strip->Tabs()->GetItem(1)->SetCaption(Long);
    // The rows and the first column the caption's letters take.
    struct TInk {
        int Top = 25, Bottom = 0;
        int64_t First = INT64_MAX;
        std::vector<uint32_t> Pixels;
    };
    auto Ink = [&](ECaptionElide Elide) {
        Strip->SetCaptionElide(Elide);
        Settle();
        TInk I;
        I.Pixels = Caption();
        const int64_t W = Right - Left;
        for (size_t K = 0; K < I.Pixels.size(); ++K)
            if (Distance(I.Pixels[K], Blank[K]) > 60) {
                const int Y = int(K / W);
                I.Top = std::min(I.Top, Y);
                I.Bottom = std::max(I.Bottom, Y + 1);
                I.First = std::min<int64_t>(I.First, int64_t(K % W));
            }
        EXPECT_EQ(Strip->HintAt({160, 12}), Long);
        return I;
    };
    EXPECT_EQ(Strip->CaptionElide(), ceEnd);
    const TInk End = Ink(ceEnd), Start = Ink(ceStart), Middle = Ink(ceMiddle), None = Ink(ceNone);
    EXPECT_LT(End.Top, Start.Top);
    EXPECT_GT(Start.Bottom, End.Bottom);
    EXPECT_EQ(Middle.Top, End.Top);
    EXPECT_EQ(Middle.Bottom, Start.Bottom);
    EXPECT_EQ(None.Top, End.Top);
    EXPECT_EQ(None.Bottom, End.Bottom) << "only the rising letters fit";
    EXPECT_LE(None.First, 1) << "the uncut start stands at the room's left edge";
    EXPECT_NE(None.Pixels, End.Pixels) << "no ellipsis";
}
