// The demo window on the headless screen, driven through the same pointer path a user's
// pointer takes: the form resource, the option controls, the strip's own actions, resizing.
#include "HeadlessScreen.h"
#include "Probe.h"
#include "Script.h"
#include "Unit1.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Gdi.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace nimb;

namespace {

class Demo : public testing::Test {
  protected:
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Form = new TForm1(Application);
        Form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override { delete Form; }

    // A field of the strip, reached through the probe's public names for it.
    template <typename T> T Field(T TNimbTabsPrivate::*Member) {
        return TNimbTabsPrivate::Of(*Form->NimbTabs1).*Member;
    }

    // A click at client point (X, Y) of Control.
    void Click(TControl* Control, int X, int Y) {
        MoveTo(Control, X, Y);
        Screen->Press();
        Screen->Release();
        Application->ProcessMessages();
    }
    void MoveTo(TControl* Control, int X, int Y) {
        TPoint P = Control->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    }
    int FirstTab() { return Field(&TNimbTabsPrivate::FFirstTab); }

    THeadlessBackend* Screen = nullptr;
    TForm1* Form = nullptr;
};

} // namespace

TEST_F(Demo, FormResourceBuildsTheWindow) {
    EXPECT_EQ(Form->Caption(), "TNimbTabs Example");
    EXPECT_EQ(Form->ClientWidth(), 492);
    EXPECT_EQ(Form->ClientHeight(), 249);
    EXPECT_EQ(Form->Window()->Caption(), "TNimbTabs Example");
    // Centred on the 1920 x 1080 virtual desktop.
    EXPECT_EQ(Form->ClientOrigin(), (TPoint{(1920 - 492) / 2, (1080 - 249) / 2}));

    TNimbTabs* S = Form->NimbTabs1;
    EXPECT_EQ(S->BoundsRect(), Bounds(0, 7, 492, 28));
    EXPECT_EQ(S->Tabs()->Count(), 4);
    EXPECT_EQ(S->Tabs()->GetItem(3)->Caption(), "NimbTab4");
    EXPECT_STREQ(S->Tabs()->GetItem(0)->Picture()->Graphic()->ClassName(), "TIcon");
    EXPECT_EQ(S->SelectedTab(), 1);
    EXPECT_TRUE(S->TextShadow());
    EXPECT_TRUE(S->ShowAddButton());
    EXPECT_FALSE(S->ShowCloseButtons());
    EXPECT_EQ(S->TabsOverlapping(), 5);
    EXPECT_EQ(S->AddButtonX(), -5);
    EXPECT_EQ(S->Font()->Name(), "Segoe UI");
    EXPECT_EQ(S->Font()->Color(), 5853252);
    EXPECT_EQ(S->TabsBitmap()->Height(), 75);
    EXPECT_EQ(S->AddButtonBitmap()->Width(), 22);
    EXPECT_EQ(S->Anchors(), (TAnchors{akLeft, akTop, akRight}));
    EXPECT_EQ(Field(&TNimbTabsPrivate::FAddButtonWidth), 22);

    EXPECT_EQ(Form->Panel1->Caption(), "Tab1");
    EXPECT_EQ(Form->Panel1->Color(), 16381938);
    EXPECT_TRUE(Form->CheckBox2->Checked());
    EXPECT_FALSE(Form->CheckBox1->Checked());
    EXPECT_EQ(Form->Edit1->Text(), "120");
    EXPECT_EQ(Form->UpDown2->Position(), 5);
    EXPECT_EQ(Form->UpDown1->Associate(), Form->Edit1);
    EXPECT_EQ(Form->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(Form->ComboBox1->Text(), "psStretch");
    EXPECT_EQ(Form->Label3->Caption(), "TabsOverlapping");
}

TEST_F(Demo, CheckBoxesSwitchTheStripsOptions) {
    Click(Form->CheckBox1, 5, 8);
    EXPECT_TRUE(Form->CheckBox1->Checked());
    EXPECT_TRUE(Form->NimbTabs1->ShowCloseButtons());
    Click(Form->CheckBox3, 5, 8);
    EXPECT_FALSE(Form->NimbTabs1->ShowAddButton());
    Click(Form->CheckBox4, 5, 8);
    EXPECT_FALSE(Form->NimbTabs1->HideCloseButton());
    Click(Form->CheckBox2, 5, 8);
    EXPECT_FALSE(Form->NimbTabs1->TextShadow());
    Click(Form->CheckBox2, 5, 8);
    EXPECT_TRUE(Form->NimbTabs1->TextShadow());
}

TEST_F(Demo, UpDownsStepWithinTheirRanges) {
    struct Row {
        TUpDown* UpDown;
        TEdit* Edit;
        int Lowest, Highest;
        std::function<int()> Strip;
    };
    Row Rows[] = {
        {Form->UpDown1, Form->Edit1, 50, 500, [&] { return Form->NimbTabs1->MaxTabWidth(); }},
        {Form->UpDown2, Form->Edit2, -10, 20, [&] { return Form->NimbTabs1->TabsOverlapping(); }}};
    for (Row& R : Rows) {
        // The lower arrow down to the minimum and past it; then the upper one to the maximum.
        for (int I = 0; I < 600; ++I)
            Click(R.UpDown, 8, 16);
        EXPECT_EQ(R.UpDown->Position(), R.Lowest);
        EXPECT_EQ(R.Edit->Text(), std::to_string(R.Lowest));
        EXPECT_EQ(R.Strip(), R.Lowest);
        for (int I = 0; I < 600; ++I)
            Click(R.UpDown, 8, 4);
        EXPECT_EQ(R.UpDown->Position(), R.Highest);
        EXPECT_EQ(R.Strip(), R.Highest);
    }
}

TEST_F(Demo, ComboBoxSwitchesThePaintStyle) {
    Click(Form->ComboBox1, 40, 10);
    ASSERT_TRUE(Form->ComboBox1->DroppedDown());
    TControl* List = Form->ComboBox1->List();
    EXPECT_EQ(List->BoundsRect(), Bounds(58, 195 + 21, 76, 2 * 13 + 2));
    Click(List, 20, 1 + 13 + 6); // "psScroll"
    EXPECT_FALSE(Form->ComboBox1->DroppedDown());
    EXPECT_EQ(Form->NimbTabs1->PaintStyle(), psScroll);
    EXPECT_EQ(Form->ComboBox1->Text(), "psScroll");

    Click(Form->ComboBox1, 40, 10);
    Click(Form->ComboBox1->List(), 20, 1 + 6);
    EXPECT_EQ(Form->NimbTabs1->PaintStyle(), psStretch);

    // A press elsewhere closes the list without choosing.
    Click(Form->ComboBox1, 40, 10);
    Click(Form->Panel1, 200, 50);
    EXPECT_FALSE(Form->ComboBox1->DroppedDown());
    EXPECT_EQ(Form->NimbTabs1->PaintStyle(), psStretch);
}

TEST_F(Demo, TabsAreSelectedClosedAndAddedWithThePointer) {
    Click(Form->NimbTabs1, 300, 10);
    EXPECT_EQ(Form->NimbTabs1->SelectedTab(), 3);
    EXPECT_EQ(Form->Panel1->Caption(), "Tab3");

    // The add button: up to eight tabs, and not one more.
    for (int I = 0; I < 6; ++I) {
        Click(Form->NimbTabs1, 481, 12);
        MoveTo(Form->Panel1, 10, 10);
    }
    EXPECT_EQ(Form->NimbTabs1->Tabs()->Count(), 8);
    EXPECT_EQ(Form->Panel1->Caption(), "Tab8");

    // Close buttons: delete every tab through them; the panel then reads NULL.
    Click(Form->CheckBox1, 5, 8);
    Click(Form->CheckBox4, 5, 8); // on every tab
    while (Form->NimbTabs1->Tabs()->Count() > 0) {
        const TTNimbItem* Last = Form->NimbTabs1->Tabs()->GetItem(0);
        int X = TTabItemProbe::Left(Last) + TTabItemProbe::Width(Last) - 4 - 15;
        int Before = Form->NimbTabs1->Tabs()->Count();
        Click(Form->NimbTabs1, X, 8);
        ASSERT_EQ(Form->NimbTabs1->Tabs()->Count(), Before - 1);
        MoveTo(Form->Panel1, 10, 10);
    }
    EXPECT_EQ(Form->Panel1->Caption(), "NULL");
}

TEST_F(Demo, BandDragConfinesThePointerUntilTheRelease) {
    for (int I = 0; I < 4; ++I)
        Form->NimbTabs1->AddTab();
    Form->NimbTabs1->SetPaintStyle(psScroll);
    Form->NimbTabs1->SetFirstTab(0);
    MoveTo(Form->NimbTabs1, 200, 26);
    Screen->Press();
    Application->ProcessMessages();
    EXPECT_EQ(FirstTab(), 1);
    ASSERT_TRUE(Screen->Confinement());
    TPoint Origin = Form->NimbTabs1->ClientToScreen({0, 0});
    EXPECT_EQ(*Screen->Confinement(), Bounds(Origin.X, Origin.Y + 24, 492, 4));

    Screen->MovePointerBy(100, 0);
    Application->ProcessMessages();
    EXPECT_EQ(FirstTab(), 2);
    Screen->MovePointerBy(1000, -500); // held in the band
    Application->ProcessMessages();
    EXPECT_EQ(Screen->Pointer(), (TPoint{Origin.X + 491, Origin.Y + 24}));
    EXPECT_EQ(FirstTab(), 4);
    Screen->Release();
    Application->ProcessMessages();
    EXPECT_FALSE(Screen->Confinement());
}

TEST_F(Demo, LosingTheFocusMidDragFreesThePointer) {
    for (int I = 0; I < 4; ++I)
        Form->NimbTabs1->AddTab();
    Form->NimbTabs1->SetPaintStyle(psScroll);
    MoveTo(Form->NimbTabs1, 200, 26);
    Screen->Press();
    Application->ProcessMessages();
    ASSERT_TRUE(Screen->Confinement());
    Screen->LoseFocus();
    Application->ProcessMessages();
    EXPECT_FALSE(Screen->Confinement());
    EXPECT_FALSE(Field(&TNimbTabsPrivate::FScrolling));
}

TEST_F(Demo, HoverAndLeave) {
    MoveTo(Form->NimbTabs1, 200, 10);
    EXPECT_EQ(Field(&TNimbTabsPrivate::FHotTab), 1);
    EXPECT_FALSE(Field(&TNimbTabsPrivate::FMouseOutside));
    MoveTo(Form->Panel1, 200, 50);
    EXPECT_EQ(Field(&TNimbTabsPrivate::FHotTab), -1);
    EXPECT_TRUE(Field(&TNimbTabsPrivate::FMouseOutside));
}

TEST_F(Demo, ResizingKeepsEveryControlAnchored) {
    int Received = 0;
    Form->NimbTabs1->OnResize = [&](TObject*) { ++Received; };
    Screen->ResizeClient(600, 300);
    Application->ProcessMessages();
    EXPECT_EQ(Form->NimbTabs1->BoundsRect(), Bounds(0, 7, 600, 28));
    EXPECT_EQ(Received, 1) << "the strip gets WM_SIZE";
    EXPECT_EQ(Form->Panel1->BoundsRect(), Bounds(0, 35, 600, 110 + 51));
    EXPECT_EQ(Form->CheckBox1->Top(), 152 + 51);
    EXPECT_EQ(Form->ComboBox1->Top(), 195 + 51);
    EXPECT_EQ(Form->ComboBox1->Left(), 58);
    // Four tabs of 120 in a wider strip: the layout followed.
    EXPECT_EQ(TTabItemProbe::Left(Form->NimbTabs1->Tabs()->GetItem(3)), 345);

    // Never smaller than the constraints allow: 310 x 150 outside, 302 x 116 inside.
    Screen->ResizeClient(100, 50);
    Application->ProcessMessages();
    EXPECT_EQ(Form->ClientWidth(), 302);
    EXPECT_EQ(Form->ClientHeight(), 116);
}

// Anchored controls are placed from their designed bounds at every size, so whatever sizes the
// window passes through (smaller than a control's stretchable extent included), coming back to
// the designed size brings back the designed window, pixel for pixel.
TEST_F(Demo, AnyResizeSequenceReturnsToTheDesignedLayout) {
    struct TRow {
        const char* Name;
        std::vector<TPoint> Sizes; // client sizes, in order; the designed 492 x 249 follows
    };
    const TRow Rows[] = {
        {"panel squeezed below nothing", {{492, 130}}},
        {"smallest the constraints allow", {{302, 116}}},
        {"below the constraints", {{100, 50}}},
        {"wider and taller", {{800, 600}}},
        {"odd steps (half moves of centred rules)", {{493, 250}, {495, 251}, {497, 131}}},
        {"shrink in small steps, then jump back", {{480, 240}, {460, 200}, {420, 160}, {302, 116}}},
        {"width only, then height only", {{302, 249}, {302, 116}, {492, 116}}},
        {"grow, shrink below designed, grow", {{900, 700}, {310, 120}, {1000, 300}}},
    };
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    auto Bounds = [&] {
        std::vector<TRect> R;
        for (int I = 0; I < Form->ControlCount(); ++I)
            R.push_back(Form->Controls(I)->BoundsRect());
        return R;
    };
    auto Pixels = [&] {
        std::vector<uint32_t> P;
        for (int32_t Y = 0; Y < W->ClientHeight(); ++Y)
            for (int32_t X = 0; X < W->ClientWidth(); ++X)
                P.push_back(W->Pixel(X, Y));
        return P;
    };
    const std::vector<TRect> DesignedBounds = Bounds();
    const std::vector<uint32_t> DesignedPixels = Pixels();
    EXPECT_EQ(Form->Panel1->BoundsRect(), ::Bounds(0, 35, 492, 110));
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        for (TPoint Size : Row.Sizes) {
            Screen->ResizeClient(Size.X, Size.Y);
            Application->ProcessMessages();
        }
        Screen->ResizeClient(492, 249);
        Application->ProcessMessages();
        ASSERT_EQ(Form->ClientWidth(), 492);
        ASSERT_EQ(Form->ClientHeight(), 249);
        EXPECT_EQ(Bounds(), DesignedBounds);
        EXPECT_TRUE(Pixels() == DesignedPixels) << "the window differs from its designed look";
    }
}

// A control placed by code takes its new place as the one its anchors keep.
TEST_F(Demo, BoundsSetByCodeBecomeTheAnchoredLayout) {
    const int32_t CheckWidth = Form->CheckBox1->Width();
    Screen->ResizeClient(492, 130);
    Application->ProcessMessages();
    ASSERT_EQ(Form->Panel1->Height(), 0);
    Form->Panel1->SetBounds(0, 35, 492, 20);
    Form->CheckBox1->SetLeft(40);
    Screen->ResizeClient(492, 249);
    Application->ProcessMessages();
    EXPECT_EQ(Form->Panel1->BoundsRect(), Bounds(0, 35, 492, 20 + 119));
    EXPECT_EQ(Form->CheckBox1->BoundsRect(), Bounds(40, 152, CheckWidth, 17));
}

TEST_F(Demo, ExceptionInAHandlerIsShownAndTheLoopGoesOn) {
    Form->CheckBox1->OnClick = [](TObject*) {
        throw EConvertError("'x' is not a valid integer value");
    };
    Click(Form->CheckBox1, 5, 8);
    ASSERT_EQ(Screen->Messages().size(), 2u);
    EXPECT_EQ(Screen->Messages()[1], "'x' is not a valid integer value.");
    Click(Form->NimbTabs1, 200, 10);
    EXPECT_EQ(Form->NimbTabs1->SelectedTab(), 2);
}

TEST_F(Demo, PointerScriptDrivesTheWindowInFormCoordinates) {
    // The add button, then the second tab, in the form's client coordinates: the strip's own
    // row 12 is the form's row 19.
    PlayPointerScript(ParsePointerScript("click 478 19; click 200 19"), *Screen, *Form);
    EXPECT_EQ(Form->NimbTabs1->Tabs()->Count(), 5);
    EXPECT_EQ(Form->NimbTabs1->SelectedTab(), 3);
    EXPECT_EQ(Form->Panel1->Caption(), "Tab3");
}

TEST_F(Demo, PaintsTheWindowWhenNoInputWaits) {
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    int Presents = W->Presents();
    MoveTo(Form->NimbTabs1, 200, 10);
    MoveTo(Form->NimbTabs1, 210, 10);
    EXPECT_GT(W->Presents(), Presents);
    // The strip's band shows on the screen.
    EXPECT_EQ(W->Pixel(100, 7 + 26), 0x9ED6F2u);
}

// The framework picks no screen of its own: a program that starts the application without
// one is told what to do, and nothing is shown.
TEST(Application, InitializeWithoutABackendSaysWhatIsMissing) {
    Application->SetBackend(nullptr);
    try {
        Application->Initialize();
        FAIL() << "Initialize went ahead without a backend";
    } catch (const EInvalidOperation& E) {
        EXPECT_NE(E.Message().find("SetBackend"), std::string::npos) << E.Message();
    }
    TForm Form(nullptr);
    EXPECT_THROW(Form.Show(), EInvalidOperation);
    Application->SetBackend(CreateHeadlessBackend());
}

// The form's "MS Sans Serif" is drawn in a metric-compatible face, so every label and check
// box keeps the width the form stores and its caption fits inside it.
TEST_F(Demo, CaptionsFitTheWidthsTheFormStores) {
    struct TRow {
        TControl* Control;
        const char* Caption;
        int32_t StoredWidth;
        int32_t CaptionLeft; // a check box's caption starts after its box and a gap
    };
    const TRow Rows[] = {
        {Form->Label1, "MaxTabWidth", 67, 0},
        {Form->Label2, "Paint style", 48, 0},
        {Form->Label3, "TabsOverlapping", 81, 0},
        {Form->CheckBox1, "ShowCloseButtons", 113, 17},
        {Form->CheckBox2, "TextShadow", 97, 17},
        {Form->CheckBox3, "ShowAddButton", 97, 17},
        {Form->CheckBox4, "HideCloseButton", 108, 17},
    };
    TOffscreen Scratch(1, 1);
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Caption);
        EXPECT_EQ(Row.Control->Width(), Row.StoredWidth) << "the control was widened";
        Scratch.DC()->SelectFont(Row.Control->DrawFont().Data());
        RECT R{};
        DrawTextA(Scratch.DC(), Row.Caption, -1, &R, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
        EXPECT_LE(Row.CaptionLeft + R.Right, Row.StoredWidth);
    }
}

// Up-down arrows and check boxes light up under the pointer and darken while held, as desktop
// themes draw them; the screen shows it.
TEST_F(Demo, ArrowsAndCheckBoxesShowHotAndPressedLooks) {
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    // A client pixel of the form as the screen shows it.
    auto At = [&](TControl* C, int X, int Y) {
        TPoint P = Form->ScreenToClient(C->ClientToScreen({X, Y}));
        return W->Pixel(P.X, P.Y);
    };
    constexpr uint32_t Face = 0xE1E1E1, FaceHot = 0xE5F1FB, FacePressed = 0xCCE4F7;
    constexpr uint32_t Border = 0xADADAD, BorderHot = 0x0078D7, BorderPressed = 0x005499;
    TUpDown* U = Form->UpDown1; // 16 x 21: the upper arrow is rows 0 to 9
    auto UpFace = [&] { return At(U, 3, 3); };
    auto UpBorder = [&] { return At(U, 0, 3); };
    auto DownFace = [&] { return At(U, 3, 15); };
    EXPECT_EQ(UpFace(), Face);
    MoveTo(U, 8, 3);
    EXPECT_EQ(UpFace(), FaceHot);
    EXPECT_EQ(UpBorder(), BorderHot);
    EXPECT_EQ(DownFace(), Face) << "only the arrow under the pointer";
    Screen->Press();
    Application->ProcessMessages();
    EXPECT_EQ(UpFace(), FacePressed);
    EXPECT_EQ(UpBorder(), BorderPressed);
    MoveTo(U, 8, 15);
    EXPECT_EQ(UpFace(), Face) << "a held arrow the pointer left looks plain";
    EXPECT_EQ(DownFace(), Face) << "and the other arrow does not light up while one is held";
    MoveTo(U, 8, 3);
    Screen->Release();
    Application->ProcessMessages();
    EXPECT_EQ(UpFace(), FaceHot);
    MoveTo(Form->Panel1, 200, 50);
    EXPECT_EQ(UpFace(), Face);
    EXPECT_EQ(UpBorder(), Border);

    TCheckBox* B = Form->CheckBox1; // 17 high: the 13-pixel box starts at row 2
    auto BoxFrame = [&] { return At(B, 0, 8); };
    auto BoxInside = [&] { return At(B, 2, 4); };
    EXPECT_EQ(BoxFrame(), 0x333333u);
    MoveTo(B, 40, 8);
    EXPECT_EQ(BoxFrame(), BorderHot);
    EXPECT_EQ(BoxInside(), 0xFFFFFFu);
    Screen->Press();
    Application->ProcessMessages();
    EXPECT_EQ(BoxFrame(), BorderPressed);
    EXPECT_EQ(BoxInside(), FacePressed);
    Screen->Release();
    Application->ProcessMessages();
    EXPECT_TRUE(B->Checked());
    EXPECT_EQ(BoxFrame(), BorderHot);
    MoveTo(Form->Panel1, 200, 50);
    EXPECT_EQ(BoxFrame(), 0x333333u);
}

// With the edits made to take typing (nimbtabs-demo --editable), digits and Backspace typed into
// an up-down's edit reach the strip through the up-down and the edit's OnChange, as soon as the
// text reads as a number in the up-down's range; the text in between waits, and Escape or
// leaving the edit shows the last number again. Letters type nothing.
TEST_F(Demo, TypingIntoAnEditableUpDownEditSetsTheStripsProperty) {
    LetEditsTakeTyping(*Form);
    struct Row {
        const char* Name;
        TEdit* Edit;
        TUpDown* UpDown;
        std::function<int()> Strip;
    };
    Row Rows[] = {
        {"MaxTabWidth", Form->Edit1, Form->UpDown1, [&] { return Form->NimbTabs1->MaxTabWidth(); }},
        {"TabsOverlapping", Form->Edit2, Form->UpDown2,
         [&] { return Form->NimbTabs1->TabsOverlapping(); }}};
    int Changes = 0;
    for (Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        R.Edit->OnChange = [&, Handler = R.Edit->OnChange](TObject* Sender) {
            ++Changes;
            Handler(Sender);
        };
        Click(R.Edit, 20, 10);
        ASSERT_TRUE(R.Edit->Focused());
        const std::string Start = R.Edit->Text();
        // Backspace empties the edit; an empty text waits, nothing changes.
        for (size_t I = 0; I < Start.size(); ++I)
            Screen->PressKey(VK_BACK, 0);
        Application->ProcessMessages();
        EXPECT_EQ(R.Edit->ShownText(), "");
        EXPECT_EQ(R.Edit->Text(), Start);
        Changes = 0;
        Screen->TypeText("x"); // not a digit: ignored
        Screen->TypeText("1");
        Application->ProcessMessages();
        EXPECT_EQ(R.Edit->ShownText(), "1");
        Screen->TypeText("5");
        Application->ProcessMessages();
        EXPECT_EQ(R.Edit->ShownText(), "15");
        if (R.Edit == Form->Edit1) {
            // 1 and 15 are below 50: they wait. 150 is taken.
            EXPECT_EQ(Changes, 0);
            Screen->TypeText("0");
            Application->ProcessMessages();
            EXPECT_EQ(R.Strip(), 150);
            EXPECT_EQ(R.UpDown->Position(), 150);
            // Backspace to 15, below the range: the strip keeps 150 until 15 becomes 155.
            Screen->PressKey(VK_BACK, 0);
            Screen->TypeText("5");
            Application->ProcessMessages();
            EXPECT_EQ(R.Strip(), 155);
            EXPECT_EQ(Changes, 2);
            // Past 500: waits, and Escape shows the last number again.
            Screen->TypeText("5");
            Application->ProcessMessages();
            EXPECT_EQ(R.Edit->ShownText(), "1555");
            Screen->PressKey(VK_ESCAPE, 0);
            Application->ProcessMessages();
            EXPECT_EQ(R.Edit->ShownText(), "155");
        } else {
            // 1 is within -10..20 and taken at once, 15 too.
            EXPECT_EQ(R.Strip(), 15);
            EXPECT_EQ(Changes, 2);
            // A minus sign first: the range reaches below zero.
            for (int I = 0; I < 2; ++I)
                Screen->PressKey(VK_BACK, 0);
            Screen->TypeText("-7");
            Application->ProcessMessages();
            EXPECT_EQ(R.Strip(), -7);
            EXPECT_EQ(R.Edit->Text(), "-7");
            // A lone minus waits; leaving the edit shows -7 again.
            for (int I = 0; I < 2; ++I)
                Screen->PressKey(VK_BACK, 0);
            Screen->TypeText("-");
            Application->ProcessMessages();
            EXPECT_EQ(R.Edit->ShownText(), "-");
            EXPECT_EQ(R.Strip(), -7);
            Screen->PressKey(VK_TAB, 0);
            Application->ProcessMessages();
            EXPECT_FALSE(R.Edit->Focused());
            EXPECT_EQ(R.Edit->ShownText(), "-7");
        }
        // The arrows go on from the typed number.
        const int Typed = R.UpDown->Position();
        Click(R.UpDown, 8, 4);
        EXPECT_EQ(R.UpDown->Position(), Typed + 1);
        EXPECT_EQ(R.Strip(), Typed + 1);
    }
}

// As the form stores them, the edits are read-only: typing and Backspace change nothing, and
// Up and Down still step their up-downs.
TEST_F(Demo, TheStoredEditsIgnoreTyping) {
    Click(Form->Edit1, 20, 10);
    ASSERT_TRUE(Form->Edit1->Focused());
    Screen->PressKey(VK_BACK, 0);
    Screen->TypeText("7");
    Application->ProcessMessages();
    EXPECT_EQ(Form->Edit1->ShownText(), "120");
    EXPECT_EQ(Form->NimbTabs1->MaxTabWidth(), 120);
    Screen->PressKey(VK_UP, 0);
    Application->ProcessMessages();
    EXPECT_EQ(Form->NimbTabs1->MaxTabWidth(), 121);
}
