// Scaling to the screen's pixel density: the demo form read at 1.25, 1.5 and 2, the strip's own
// pixel properties and skin sets, and pixels of the 2x strip read back from the headless screen.
#include "Assets.h"
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "Text.h"
#include "Unit1.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/Skin.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/MulDiv.h>
#include <nimbtabs/platform/Scaling.h>

#include <nimbtabs/platform/ImageCodecs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <tuple>
#include <utility>

using namespace nimb;

namespace {

// Reads the demo form with the screen at Scale; the scale is forgotten again at the end.
class ScaledDemo : public testing::Test {
  protected:
    void Open(double Scale) {
        SetScreenScale(Scale);
        Screen = UseHeadlessScreen();
        Form = new TForm1(Application);
        Form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        delete Form;
        SetScreenScale(std::nullopt);
    }
    TNimbTabsPrivate& Strip() { return TNimbTabsPrivate::Of(*Form->NimbTabs1); }

    THeadlessBackend* Screen = nullptr;
    TForm1* Form = nullptr;
};

struct TScaleRow {
    const char* Name;
    double Scale;
    int32_t Ppi;
};
const TScaleRow ScaleRows[] = {{"1.25", 1.25, 120}, {"1.5", 1.5, 144}, {"2", 2, 192}};

} // namespace

TEST(ScreenScale, ParsesAndRejects) {
    EXPECT_EQ(ParseScreenScale("1.5"), 1.5);
    EXPECT_EQ(ParseScreenScale("2"), 2.0);
    for (const char* Bad : {"", "abc", "1.5x", "0", "-2", "4.5", "nan", "inf"})
        EXPECT_THROW(ParseScreenScale(Bad), EConvertError) << Bad;
    EXPECT_EQ(ScreenPixelsPerInch(), 96);
    SetScreenScale(1.25);
    EXPECT_EQ(ScreenPixelsPerInch(), 120);
    SetScreenScale(std::nullopt);
    EXPECT_THROW(SetScreenScale(9.0), EConvertError);
    EXPECT_EQ(ScreenPixelsPerInch(), 96);
}

TEST_F(ScaledDemo, FormScalesPositionsSizesConstraintsAndFonts) {
    for (const TScaleRow& R : ScaleRows) {
        SCOPED_TRACE(R.Name);
        Open(R.Scale);
        auto S = [&](int32_t V) { return MulDiv(V, R.Ppi, 96); };
        EXPECT_EQ(Form->PixelsPerInch(), R.Ppi);
        EXPECT_EQ(Form->ClientWidth(), S(492));
        EXPECT_EQ(Form->ClientHeight(), S(249));
        EXPECT_EQ(Form->Constraints().MinWidth, S(310 - 8) + 8);
        EXPECT_EQ(Form->Constraints().MinHeight, S(150 - 34) + 34);
        EXPECT_EQ(Form->Font().Height(), S(-11));
        // Edges are scaled, so a control's size is the difference of its scaled edges.
        EXPECT_EQ(Form->NimbTabs1->BoundsRect(), Bounds(0, S(7), S(492), S(35) - S(7)));
        EXPECT_EQ(Form->Panel1->BoundsRect(), Bounds(0, S(35), S(492), S(145) - S(35)));
        EXPECT_EQ(Form->Panel1->Font().Height(), S(-12));
        EXPECT_EQ(Form->Edit1->BoundsRect(),
                  Bounds(S(202), S(172), S(242) - S(202), S(193) - S(172)));
        EXPECT_EQ(Form->UpDown1->BoundsRect().Left, Form->Edit1->BoundsRect().Right);
        // The strip's own pixel properties and caption font.
        TNimbTabs* T = Form->NimbTabs1;
        EXPECT_EQ(T->TabMargin(), S(7));
        EXPECT_EQ(T->TextY(), S(2));
        EXPECT_EQ(T->CloseButtonX(), S(4));
        EXPECT_EQ(T->CloseButtonY(), S(1));
        EXPECT_EQ(T->IconX(), S(3));
        EXPECT_EQ(T->IconY(), S(4));
        EXPECT_EQ(T->AddButtonX(), S(-5));
        EXPECT_EQ(T->TabsOverlapping(), S(5));
        EXPECT_EQ(T->MaxTabWidth(), S(120));
        EXPECT_EQ(T->Font()->Height(), S(-12));
        EXPECT_EQ(T->SkinPixelsPerInch(), R.Ppi);
        // The metrics still come from the sheets: the set for the scale.
        EXPECT_EQ(Strip().FTabHeight, S(25));
        EXPECT_EQ(Strip().FCloseButtonHeight, S(16));
        EXPECT_EQ(Strip().FBottomHeight, S(5));
        EXPECT_EQ(Strip().FAddButtonWidth, S(22));
        // Anchors still work after scaling: the strip follows the window's width and the
        // bottom-anchored controls its height.
        EXPECT_EQ(Form->CheckBox1->Top(), S(152));
        Form->SetClientSize(Form->ClientWidth() + 40, Form->ClientHeight() + 30);
        EXPECT_EQ(T->Width(), S(492) + 40);
        EXPECT_EQ(Form->CheckBox1->Top(), S(152) + 30);
        delete Form;
        Form = nullptr;
    }
}

// Away from 1x the form's "MS Sans Serif" has no strike of the size asked for, so Tahoma
// stands in: every check box's caption still fits inside the box's scaled width, and every
// label ends before the control beside it.
TEST_F(ScaledDemo, CaptionsFitAtEveryScale) {
    for (const TScaleRow& R : ScaleRows) {
        SCOPED_TRACE(R.Name);
        Open(R.Scale);
        auto S = [&](int32_t V) { return MulDiv(V, R.Ppi, 96); };
        TOffscreen Scratch(1, 1);
        auto CaptionWidth = [&](TControl* C, const char* Caption) {
            Scratch.DC()->SelectFont(C->DrawFont().Data());
            RECT M{};
            DrawTextA(Scratch.DC(), Caption, -1, &M, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
            return M.Right;
        };
        EXPECT_EQ(TextService::ResolvedFamily(Form->Label1->DrawFont().Data()), "Tahoma");
        const std::pair<TControl*, const char*> Boxes[] = {{Form->CheckBox1, "ShowCloseButtons"},
                                                           {Form->CheckBox2, "TextShadow"},
                                                           {Form->CheckBox3, "ShowAddButton"},
                                                           {Form->CheckBox4, "HideCloseButton"}};
        for (const auto& [Box, Caption] : Boxes)
            EXPECT_LE(S(17) + CaptionWidth(Box, Caption), Box->Width()) << Caption;
        const std::tuple<TControl*, const char*, TControl*> Labels[] = {
            {Form->Label1, "MaxTabWidth", Form->Edit1},
            {Form->Label2, "Paint style", Form->ComboBox1},
            {Form->Label3, "TabsOverlapping", Form->Edit2}};
        for (const auto& [Label, Caption, Beside] : Labels) {
            EXPECT_LE(Label->Left() + CaptionWidth(Label, Caption), Beside->Left()) << Caption;
            EXPECT_LE(Label->BoundsRect().Right, Beside->Left()) << Caption;
        }
        delete Form;
        Form = nullptr;
    }
}

// Away from 1x the stand-in face runs wider than the width the form stores for a label: the
// label grows to its whole caption, and its last letters are drawn, not cut off at the scaled
// stored width.
TEST_F(ScaledDemo, LabelsShowTheirWholeCaptionAtEveryScale) {
    for (const TScaleRow& R : ScaleRows) {
        SCOPED_TRACE(R.Name);
        Open(R.Scale);
        auto S = [&](int32_t V) { return MulDiv(V, R.Ppi, 96); };
        struct {
            TLabel* Label;
            int32_t Left, Width; // as stored
        } Labels[] = {{Form->Label1, 126, 67}, {Form->Label2, 4, 48}, {Form->Label3, 3, 81}};
        for (const auto& L : Labels) {
            SCOPED_TRACE(L.Label->Caption());
            const TPoint Needed = CaptionExtent(L.Label->DrawFont(), L.Label->Caption());
            EXPECT_GE(L.Label->Width(), Needed.X) << "the label holds its caption";
            EXPECT_GE(L.Label->Width(), S(L.Left + L.Width) - S(L.Left)) << "it never shrinks";
            // The caption's last letter is drawn: ink reaches to within its side bearing of the
            // caption's end, past where the scaled stored width would have cut it.
            const TOffscreen* Surface = Form->Surface();
            ASSERT_NE(Surface, nullptr);
            int32_t LastInk = -1;
            for (int32_t X = L.Label->Left(); X < L.Label->Left() + Needed.X; ++X)
                for (int32_t Y = L.Label->Top(); Y < L.Label->Top() + L.Label->Height(); ++Y)
                    if ((Surface->Pixel(X, Y) & 0xFF) < 0x80)
                        LastInk = X;
            EXPECT_GE(LastInk, L.Label->Left() + Needed.X - S(3)) << "the caption's end is drawn";
        }
        delete Form;
        Form = nullptr;
    }
}

TEST_F(ScaledDemo, TwoTimesStripDrawsTheDrawnSetWithExactBandRows) {
    Open(2);
    ASSERT_EQ(Form->ClientWidth(), 984);
    ASSERT_EQ(Form->ClientHeight(), 498);
    // The strip's sheets are the built-in skin's drawn 2x set, not the 1x ones scaled.
    const TSkinSheets& Two = BuiltInSkin()->Sheets2x;
    const TBitmap* Own[] = {Form->NimbTabs1->TabsBitmap(), Form->NimbTabs1->ButtonsBitmap(),
                            Form->NimbTabs1->BottomBitmap(), Form->NimbTabs1->ScrollBottomBitmap(),
                            Form->NimbTabs1->AddButtonBitmap()};
    for (int K = 0; K < SkinSheetCount; ++K) {
        ASSERT_EQ(Own[K]->Width(), Two[K]->Width()) << SkinSheetName(TSkinSheetKind(K));
        ASSERT_EQ(Own[K]->Height(), Two[K]->Height()) << SkinSheetName(TSkinSheetKind(K));
        EXPECT_EQ(Own[K]->Pixel(Own[K]->Width() / 2, Own[K]->Height() - 1),
                  Two[K]->Pixel(Two[K]->Width() / 2, Two[K]->Height() - 1));
    }
    // Band rows, right of the add button: strip rows 46..55 (form rows 60..69), two device rows
    // for each of the band's five; the opaque rows show exactly.
    const TOffscreen* Surface = Form->Surface();
    ASSERT_NE(Surface, nullptr);
    int32_t X = 960, Top = 14 + 46;
    struct {
        const char* Name;
        int Row;
        uint32_t Rgb;
    } Rows[] = {{"row 1 upper", 2, 0xCDE9F8}, {"row 1 lower", 3, 0xCDE9F8},
                {"row 2", 4, 0xAEDEF5},       {"row 3", 7, 0x9ED6F2},
                {"row 4 upper", 8, 0x8FC9E5}, {"row 4 lower", 9, 0x8FC9E5}};
    for (const auto& R : Rows)
        EXPECT_EQ(Surface->Pixel(X, Top + R.Row) & 0xFFFFFF, R.Rgb) << R.Name;
    // Below the strip is the panel, not band.
    EXPECT_NE(Surface->Pixel(X, Top + 10) & 0xFFFFFF, 0x8FC9E5u);
}

// The standard controls' parts at the form's density, measured on the screen: each length is
// its 1x length scaled (S), each line a LineWidth thick; drawn at the density, not as a 1x part
// nor as one with its pixels doubled.
TEST_F(ScaledDemo, StandardControlsDrawTheirPartsAtTheFormsDensity) {
    struct {
        const char* Name;
        double Scale;
        int32_t Line; // the thickness of frames, bevels and focus frames
    } Rows[] = {{"1x", 1, 1}, {"1.5x", 1.5, 2}, {"2x", 2, 2}};
    constexpr uint32_t Dark = 0x333333, Arrow = 0x606060, Black = 0x000000;
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Open(R.Scale);
        const int32_t Ppi = Form->PixelsPerInch();
        auto S = [Ppi](int32_t V) { return MulDiv(V, Ppi, 96); };
        auto* W = static_cast<THeadlessWindow*>(Form->Window());
        auto At = [&](TControl* C, int32_t X, int32_t Y) {
            TPoint P = Form->ScreenToClient(C->ClientToScreen({X, Y}));
            return W->Pixel(P.X, P.Y) & 0xFFFFFF;
        };
        // How many pixels of Colour follow one another from (X, Y) in steps of (DX, DY).
        auto Run = [&](TControl* C, int32_t X, int32_t Y, int DX, int DY, uint32_t Colour) {
            int32_t N = 0;
            while (X >= 0 && Y >= 0 && X < C->Width() && Y < C->Height() && At(C, X, Y) == Colour)
                X += DX, Y += DY, ++N;
            return N;
        };
        // The bounds of the pixels of Colour inside Area of C.
        auto Ink = [&](TControl* C, const TRect& Area, uint32_t Colour) {
            TRect B{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
                for (int32_t X = Area.Left; X < Area.Right; ++X)
                    if (At(C, X, Y) == Colour)
                        B = {std::min(B.Left, X), std::min(B.Top, Y), std::max(B.Right, X + 1),
                             std::max(B.Bottom, Y + 1)};
            return B;
        };

        // The check box: a box of 13 pixels at 1x, its frame a line thick.
        TCheckBox* Plain = Form->CheckBox1;
        const int32_t BoxTop = (Plain->Height() - S(13)) / 2, Mid = BoxTop + S(13) / 2;
        EXPECT_EQ(Run(Plain, 0, BoxTop, 0, 1, Dark), S(13)) << "box height";
        EXPECT_EQ(Run(Plain, 0, BoxTop, 1, 0, Dark), S(13)) << "box width";
        EXPECT_EQ(Run(Plain, 0, Mid, 1, 0, Dark), R.Line) << "box frame";
        // Its tick fills the box as the 1x tick fills the 1x box: a short stroke from x 3 and a
        // long one to x 10, three deep at 1x; the long stroke rises at every device column, where
        // a doubled tick would rise at every other one.
        TCheckBox* Ticked = Form->CheckBox2;
        ASSERT_TRUE(Ticked->Checked());
        const TRect Inside{R.Line, BoxTop + R.Line, S(13) - R.Line, BoxTop + S(13) - R.Line};
        const TRect Tick = Ink(Ticked, Inside, Dark);
        EXPECT_EQ(Tick.Left, S(3)) << "tick's left";
        EXPECT_EQ(Tick.Right, S(10)) << "tick's right";
        EXPECT_GE(Tick.Height(), S(7)) << "tick's height";
        auto TopOfTick = [&](int32_t X) {
            int32_t Y = Inside.Top;
            while (Y < Inside.Bottom && At(Ticked, X, Y) != Dark)
                ++Y;
            return Y;
        };
        for (int32_t X : {S(4), S(7)})
            EXPECT_GE(Run(Ticked, X, TopOfTick(X), 0, 1, Dark), S(3)) << "stroke's depth at " << X;
        int32_t Last = INT32_MAX;
        for (int32_t X = S(5); X < S(10); ++X) {
            EXPECT_LT(TopOfTick(X), Last) << "long stroke's top at column " << X;
            Last = TopOfTick(X);
        }

        // The up-down: each arrow 5 pixels wide at 1x, its sides a pixel a row, the frames of
        // its halves a line thick.
        TUpDown* U = Form->UpDown1;
        const TRect UpArrow = Ink(U, {0, 0, U->Width(), U->Height() / 2}, Arrow);
        EXPECT_EQ(UpArrow.Width(), S(5)) << "up arrow's width";
        EXPECT_EQ(UpArrow.Height(), (S(5) + 1) / 2) << "up arrow's height";
        EXPECT_EQ(Run(U, UpArrow.Left + UpArrow.Width() / 2, UpArrow.Top, 1, 0, Arrow) +
                      Run(U, UpArrow.Left + UpArrow.Width() / 2 - 1, UpArrow.Top, -1, 0, Arrow),
                  2 - S(5) % 2)
            << "up arrow's tip";
        const TRect DownArrow = Ink(U, {0, U->Height() / 2, U->Width(), U->Height()}, Arrow);
        EXPECT_EQ(DownArrow.Width(), S(5)) << "down arrow's width";
        EXPECT_EQ(Run(U, 0, U->Height() / 4, 1, 0, 0xADADAD), R.Line) << "up-down's frame";

        // The combo box: the arrow in its button, 17 pixels wide at 1x, and a frame a line
        // thick; its list's rows grow with the font.
        TComboBox* Combo = Form->ComboBox1;
        // (Only the button is searched: the caption beside it has pixels of the arrow's colour.)
        const TRect ComboArrow =
            Ink(Combo, {Combo->Width() - S(17), 0, Combo->Width(), Combo->Height()}, Arrow);
        EXPECT_EQ(ComboArrow.Width(), S(5)) << "combo arrow's width";
        EXPECT_EQ(ComboArrow.Height(), (S(5) + 1) / 2) << "combo arrow's height";
        EXPECT_EQ(Run(Combo, 0, Combo->Height() / 2, 1, 0, 0xADADAD), R.Line) << "combo frame";
        EXPECT_EQ(Combo->ItemHeight(), S(13));

        // The edit's frame and the panel's bevel.
        EXPECT_EQ(Run(Form->Edit1, 0, Form->Edit1->Height() / 2, 1, 0, 0x7A7A7A), R.Line)
            << "edit frame";
        const uint32_t Shadow = ColorToRGB(clBtnShadow);
        EXPECT_EQ(Run(Form->Panel1, Form->Panel1->Width() / 2, 0, 0, 1, Shadow), R.Line)
            << "panel bevel";

        // The focus frame, once the keyboard moved the focus to the check box: dots a line
        // square, every other one, starting 15 pixels in at 1x.
        Screen->PressKey(VK_TAB, 0);
        Application->ProcessMessages();
        ASSERT_TRUE(Plain->Focused());
        EXPECT_EQ(Run(Plain, S(15), 0, 1, 0, Black), R.Line) << "focus dot's width";
        EXPECT_EQ(Run(Plain, S(15), 0, 0, 1, Black), R.Line) << "focus dot's height";
        EXPECT_EQ(Run(Plain, S(15) + 2 * R.Line, 0, 1, 0, Black), R.Line) << "the next dot";
        EXPECT_EQ(Run(Plain, S(15) + 2 * R.Line, R.Line - 1, 1, 0, Black), R.Line)
            << "the next dot's bottom row";
        delete Form;
        Form = nullptr;
    }
}

TEST(StripScaling, SheetsOfNoKnownSkinAreScaledFrameByFrame) {
    // A two-colour tab sheet: frames that must not bleed into each other.
    auto S = MakeDemoStrip();
    TBitmap Tabs;
    Tabs.SetSize(10, 30);
    for (int Y = 0; Y < 30; ++Y)
        for (int X = 0; X < 10; ++X)
            Tabs.SetPixel(X, Y, Y < 10 ? 0xFFFF0000 : Y < 20 ? 0xFF00FF00 : 0xFF0000FF);
    S->SetTabsBitmap(&Tabs);
    S->ChangeScale(3, 2);
    EXPECT_EQ(S->TabsBitmap()->Width(), 15);
    EXPECT_EQ(S->TabsBitmap()->Height(), 45);
    EXPECT_EQ(S->State().FTabHeight, 15);
    EXPECT_EQ(S->TabsBitmap()->Pixel(7, 14), 0xFFFF0000u);
    EXPECT_EQ(S->TabsBitmap()->Pixel(7, 15), 0xFF00FF00u);
    EXPECT_EQ(S->TabsBitmap()->Pixel(7, 44), 0xFF0000FFu);
    EXPECT_EQ(S->SkinPixelsPerInch(), 144);
    // And back: the scale is relative, 144 to 96.
    S->ChangeScale(2, 3);
    EXPECT_EQ(S->TabsBitmap()->Height(), 30);
    EXPECT_EQ(S->TabMargin(), 7);
    EXPECT_EQ(S->SkinPixelsPerInch(), 96);
}

// Which skin a strip holds is what its sheets' giver recorded: the default skin and a skin
// folder say so, and any sheet writer since forgets it, even one that writes the same pixels.
TEST(StripScaling, TheRecordedSkinDecidesWhichSheetsAScaleTakes) {
    const TSkinSheets& Drawn = BuiltInSkin()->Sheets2x;
    struct {
        const char* Name;
        std::function<void(TNimbTabs&)> Give;
        bool TakesDrawn;
    } Rows[] = {
        {"DefaultSkin", [](TNimbTabs& S) { ApplyDefaultSkin(&S); }, true},
        {"SkinFolder", [](TNimbTabs& S) { LoadSkin(&S, "default"); }, true},
        {"SameSheetWrittenAfter",
         [](TNimbTabs& S) {
             ApplyDefaultSkin(&S);
             TBitmap Same;
             Same.Assign(S.TabsBitmap());
             S.SetTabsBitmap(&Same);
         },
         false},
    };
    for (const auto& R : Rows) {
        TNimbTabs S(nullptr);
        R.Give(S);
        EXPECT_EQ(S.Skin() != nullptr, R.TakesDrawn) << R.Name;
        S.ChangeScale(2, 1);
        // A drawn 2x sheet and one scaled from 1x differ somewhere inside the tab frame.
        bool Same = true;
        for (int32_t Y = 0; Y < Drawn[skTabs]->Height() && Same; ++Y)
            for (int32_t X = 0; X < Drawn[skTabs]->Width() && Same; ++X)
                Same = S.TabsBitmap()->Pixel(X, Y) == Drawn[skTabs]->Pixel(X, Y);
        EXPECT_EQ(Same, R.TakesDrawn) << R.Name;
    }
}

TEST(StripScaling, OneToOneChangesNothing) {
    auto S = MakeDemoStrip();
    S->ChangeScale(96, 96);
    EXPECT_EQ(S->TabMargin(), 7);
    EXPECT_EQ(S->TabsBitmap()->Height(), 75);
    EXPECT_EQ(S->Invalidations, 0);
}

TEST(IconSizes, AnIconFileWithTwoSizesDrawsTheOneForTheDensity) {
    TIcon Sizes, Small;
    LoadGraphicFromFile(Sizes, AssetPath("tab1-sizes.ico"));
    LoadGraphicFromFile(Small, AssetPath("tab1.ico"));
    ASSERT_EQ(Sizes.EntryCount(), 2);
    EXPECT_EQ(Sizes.Entry(0).Width(), 16);
    EXPECT_EQ(Sizes.Entry(1).Width(), 32);
    EXPECT_EQ(Sizes.Width(), 32); // read as the largest, as before
    struct {
        const char* Name;
        int32_t Ppi, Side;
    } Rows[] = {{"1x", 96, 16}, {"2x", 192, 32}, {"1.5x", 144, 24}, {"1.25x", 120, 20}};
    for (const auto& R : Rows) {
        Sizes.SelectSize(R.Ppi);
        EXPECT_EQ(Sizes.Width(), R.Side) << R.Name;
        EXPECT_EQ(Sizes.Height(), R.Side) << R.Name;
    }
    // The 16-pixel entry is the icon the form stores; the 32-pixel one is drawn, not scaled.
    Sizes.SelectSize(96);
    for (int32_t Y = 0; Y < 16; ++Y)
        for (int32_t X = 0; X < 16; ++X)
            ASSERT_EQ(Sizes.Image().Pixel(X, Y), Small.Image().Pixel(X, Y)) << X << "," << Y;
    Sizes.SelectSize(192);
    EXPECT_EQ(Sizes.Image().Pixel(20, 20), Sizes.Entry(1).Pixel(20, 20));
    // Written out, both sizes travel.
    std::vector<uint8_t> Saved = Sizes.SaveToBytes();
    TIcon Again;
    Again.LoadFromBytes(Saved.data(), Saved.size());
    EXPECT_EQ(Again.EntryCount(), 2);
    EXPECT_EQ(Again.Width(), 32);
}

TEST(IconSizes, AnIconOfOneSizeScalesAndComesBackExactly) {
    TIcon Icon;
    LoadGraphicFromFile(Icon, AssetPath("tab3.ico"));
    TIcon Original;
    Original.Assign(&Icon);
    Icon.SelectSize(192);
    EXPECT_EQ(Icon.Width(), 32);
    Icon.SelectSize(96);
    ASSERT_EQ(Icon.Width(), 16);
    for (int32_t Y = 0; Y < 16; ++Y)
        for (int32_t X = 0; X < 16; ++X)
            ASSERT_EQ(Icon.Image().Pixel(X, Y), Original.Image().Pixel(X, Y));
    TIcon Empty;
    Empty.SelectSize(192);
    EXPECT_TRUE(Empty.Empty());
}

TEST_F(ScaledDemo, TwoTimesTabsDrawTheDrawn32PixelIcons) {
    Open(2);
    for (int I = 0; I < 4; ++I) {
        auto* Icon =
            dynamic_cast<TIcon*>(Form->NimbTabs1->Tabs()->GetItem(I)->Picture()->Graphic());
        ASSERT_NE(Icon, nullptr);
        ASSERT_EQ(Icon->Width(), 32) << "tab " << I;
        const TBitmap& Drawn = DefaultTabIconSizes(I).Entry(1);
        EXPECT_EQ(Icon->Image().Pixel(16, 16), Drawn.Pixel(16, 16)) << "tab " << I;
        EXPECT_EQ(Icon->Image().Pixel(8, 24), Drawn.Pixel(8, 24)) << "tab " << I;
    }
}

TEST(StripScaling, BorrowingStripTakesThePrototypesScaledMetrics) {
    TComponent Owner(nullptr);
    auto* Borrower = new TProbeTabs(&Owner); // scaled first, as a form may order them
    auto* Proto = new TProbeTabs(&Owner);
    ReadDemoStrip(Proto);
    Borrower->SetPrototype(Proto);
    Borrower->ChangeScale(2, 1);
    EXPECT_EQ(Borrower->State().FTabHeight, 25); // the prototype is still at 1x
    Proto->ChangeScale(2, 1);
    EXPECT_EQ(Borrower->State().FTabHeight, 50);
    EXPECT_EQ(Borrower->State().FAddButtonWidth, 44);
}

TEST(StripScaling, DefaultSkinOnAScaledStripIsTheSkinForItsScale) {
    TNimbTabs Strip(nullptr);
    Strip.ChangeScale(2, 1);
    ApplyDefaultSkin(&Strip);
    EXPECT_EQ(Strip.TabsBitmap()->Height(), 150);
    EXPECT_EQ(Strip.TabMargin(), 14);
    EXPECT_EQ(Strip.AddButtonX(), -10);
    EXPECT_EQ(Strip.Font()->Height(), -24);
    EXPECT_TRUE(Strip.TextShadow());
}

namespace {

// Sets NIMB_SCALE for one test, as a user would start a program with it.
class TScaleEnvironment {
  public:
    explicit TScaleEnvironment(const char* Value) {
        if (Value)
            setenv("NIMB_SCALE", Value, 1);
        else
            unsetenv("NIMB_SCALE");
    }
    ~TScaleEnvironment() { unsetenv("NIMB_SCALE"); }
};

// The README's window, built in code in 96-dpi pixels: a 480 x 200 client area with the strip
// along the top in the default skin and a panel below it.
struct TCodeWindow {
    TForm* Form = new TForm(Application);
    TNimbTabs* Strip = new TNimbTabs(Form);
    TPanel* Panel = new TPanel(Form);
    explicit TCodeWindow(bool Scaled = true) {
        Form->SetScaled(Scaled);
        Form->SetClientSize(480, 200);
        Strip->SetParent(Form);
        Strip->SetBounds(0, 6, 480, DefaultSkinStripHeight);
        ApplyDefaultSkin(Strip);
        for (int I = 0; I < 3; ++I)
            Strip->AddTab();
        Panel->SetParent(Form);
        Panel->SetBounds(0, 6 + DefaultSkinStripHeight, 480, 200 - 6 - DefaultSkinStripHeight);
    }
    ~TCodeWindow() { delete Form; }
};

} // namespace

// A form built in code scales to the screen when it first opens, as a stored form does at the
// end of loading: the client area, the controls' edges and the strip with the skin's sheets
// for the density.
TEST(CodeBuiltForm, ScalesToTheScreenWhenItOpens) {
    struct {
        const char* Name;
        const char* Environment; // NIMB_SCALE
        bool Scaled;
        int32_t Ppi; // the density the form ends at
    } Rows[] = {{"NIMB_SCALE=2", "2", true, 192},
                {"NIMB_SCALE=1.5", "1.5", true, 144},
                {"nothing set", nullptr, true, 96},
                {"NIMB_SCALE=2, Scaled off", "2", false, 96}};
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        TScaleEnvironment Environment(R.Environment);
        THeadlessBackend* Screen = UseHeadlessScreen();
        TCodeWindow W(R.Scaled);
        EXPECT_EQ(W.Form->ClientWidth(), 480) << "nothing scales before the window opens";
        W.Form->Show();
        Application->ProcessMessages();
        auto S = [&](int32_t V) { return MulDiv(V, R.Ppi, 96); };
        EXPECT_EQ(W.Form->PixelsPerInch(), R.Ppi);
        EXPECT_EQ(W.Form->ClientWidth(), S(480));
        EXPECT_EQ(W.Form->ClientHeight(), S(200));
        auto* Window = static_cast<THeadlessWindow*>(Screen->Windows().at(0));
        EXPECT_EQ(Window->ClientWidth(), S(480)) << "the window opens at the scaled size";
        EXPECT_EQ(W.Strip->BoundsRect(), Bounds(0, S(6), S(480), S(34) - S(6)));
        EXPECT_EQ(W.Panel->BoundsRect().Top, W.Strip->BoundsRect().Bottom);
        EXPECT_EQ(W.Strip->SkinPixelsPerInch(), R.Ppi);
        EXPECT_EQ(W.Strip->TabsBitmap()->Height(), 3 * S(25)) << "three frames";
        EXPECT_EQ(W.Strip->TabMargin(), S(7));
        EXPECT_EQ(W.Strip->Font()->Height(), S(-12));
        EXPECT_EQ(W.Form->Font().Height(), S(-11)) << "the form's font, which labels take";
        if (R.Ppi == 192) {
            // The skin's drawn 2x sheets, not its 1x ones scaled.
            const TBitmap& Two = *BuiltInSkin()->Sheets2x[skTabs];
            ASSERT_EQ(W.Strip->TabsBitmap()->Width(), Two.Width());
            EXPECT_EQ(W.Strip->TabsBitmap()->Pixel(Two.Width() / 2, Two.Height() - 1),
                      Two.Pixel(Two.Width() / 2, Two.Height() - 1));
        }
        // It scales once: opened again, it stays at its size.
        W.Form->Close();
        W.Form->Show();
        EXPECT_EQ(W.Form->ClientWidth(), S(480)) << "opened a second time";
        // A control added once the form is open is placed in the form's own pixels.
        auto* Late = new TPanel(W.Form);
        Late->SetParent(W.Form);
        Late->SetBounds(0, 0, 10, 10);
        EXPECT_EQ(Late->Width(), 10);
    }
}
