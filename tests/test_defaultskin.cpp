// The default skin carried by the library and forms built in code: a strip made in code with
// ApplyDefaultSkin paints exactly as the demo form's strip does, and a window built without a
// form resource opens, paints and takes the pointer on the headless screen.
#include "HeadlessScreen.h"
#include "Probe.h"
#include "Unit1.h"
#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/ImageCodecs.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace nimb;

namespace {

class CodeBuilt : public testing::Test {
  protected:
    void SetUp() override { Screen = UseHeadlessScreen(); }
    void TearDown() override {
        for (TForm* F : Forms)
            delete F;
    }

    template <typename T> T* Open(T* Form) {
        Forms.push_back(Form);
        Form->Show();
        Application->ProcessMessages();
        return Form;
    }

    // The demo form's layout, built in code: the client size and the strip's place and tabs as
    // its form resource has them.
    TForm* DemoLikeForm(const std::function<void(TNimbTabs*)>& Prepare = {}) {
        auto* Form = new TForm(Application);
        Form->SetCaption("Tabs");
        Form->SetClientSize(492, 249);
        auto* Strip = new TNimbTabs(Form);
        Strip->SetParent(Form);
        Strip->SetBounds(0, 7, 492, DefaultSkinStripHeight);
        if (Prepare)
            Prepare(Strip);
        for (int I = 0; I < DefaultTabIconCount; ++I) {
            TTNimbItem* Tab = Strip->Tabs()->Add();
            Tab->SetCaption("NimbTab" + std::to_string(I + 1));
            Tab->Picture()->SetGraphic(&DefaultTabIcon(I));
        }
        Strip->SetSelectedTab(1);
        ApplyDefaultSkin(Strip);
        Built = Strip;
        return Open(Form);
    }

    static std::vector<uint32_t> Pixels(const TForm* Form, TRect R) {
        auto* W = static_cast<const THeadlessWindow*>(Form->Window());
        std::vector<uint32_t> Out;
        for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
            for (int32_t X = R.Left; X < R.Right; ++X)
                Out.push_back(W->Pixel(X, Y));
        return Out;
    }

    void Click(TControl* Control, int X, int Y) {
        TPoint P = Control->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Screen->Press();
        Screen->Release();
        Application->ProcessMessages();
    }

    THeadlessBackend* Screen = nullptr;
    TNimbTabs* Built = nullptr;
    std::vector<TForm*> Forms;
};

} // namespace

TEST_F(CodeBuilt, DefaultSkinPaintsLikeTheDemoFormsStrip) {
    TForm1* Demo = Open(new TForm1(Application));
    const TRect StripRect = Demo->NimbTabs1->BoundsRect();
    const std::vector<uint32_t> Expected = Pixels(Demo, StripRect);

    struct Row {
        const char* Name;
        std::function<void(TNimbTabs*)> Prepare;
    };
    const Row Rows[] = {
        {"a new strip", {}},
        {"a strip with other settings first",
         [](TNimbTabs* S) {
             S->SetTextShadowColor(clRed);
             S->SetTabMargin(0);
             S->SetTabsOverlapping(-3);
             S->SetTextShadow(false);
             S->SetShowAddButton(false);
             S->Font()->SetName("DejaVu Serif");
             S->Font()->SetHeight(-20);
             S->SetAddButtonX(40);
         }},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        TForm* Form = DemoLikeForm(R.Prepare);
        ASSERT_EQ(Built->BoundsRect(), StripRect);
        const std::vector<uint32_t> Got = Pixels(Form, StripRect);
        size_t Differ = 0;
        for (size_t I = 0; I < Got.size(); ++I)
            Differ += Got[I] != Expected[I];
        EXPECT_EQ(Differ, 0u) << "of " << Got.size() << " pixels";
    }
}

TEST_F(CodeBuilt, DefaultSkinCarriesTheSheetsAndIconsOfAssets) {
    // Pixels alone would pass with every sheet missing on both sides; the laid-out tabs and the
    // sheet sizes show that the skin is really there.
    DemoLikeForm();
    TNimbTabs* S = Built;
    EXPECT_EQ(S->TabsBitmap()->Height(), 75);
    EXPECT_EQ(S->AddButtonBitmap()->Width(), 22);
    EXPECT_GT(TTabItemProbe::Left(S->Tabs()->GetItem(3)), 0);
    EXPECT_EQ(DefaultTabIcon(0).Width(), 16);
    // The embedded icons are the files in assets/, not just icons of the right size.
    for (int I = 0; I < DefaultTabIconCount; ++I) {
        TIcon FromFile;
        LoadGraphicFromFile(FromFile,
                            std::string(NIMB_ASSETS_DIR) + "/tab" + std::to_string(I + 1) + ".ico");
        EXPECT_EQ(DefaultTabIcon(I).SaveToBytes(), FromFile.SaveToBytes()) << "icon " << I;
    }
}

TEST_F(CodeBuilt, BadArgumentsGetClearErrors) {
    EXPECT_THROW(ApplyDefaultSkin(nullptr), EInvalidOperation);
    for (int Index : {-1, DefaultTabIconCount, 1 << 30})
        EXPECT_THROW(DefaultTabIcon(Index), EListError) << Index;
}

TEST_F(CodeBuilt, FormWithoutResourceOpensPaintsAndTakesThePointer) {
    auto* Form = new TForm(Application);
    Form->SetCaption("Tabs");
    Form->SetClientSize(400, 120);
    Form->SetPosition(poDesktopCenter);
    auto* Strip = new TNimbTabs(Form);
    Strip->SetParent(Form);
    Strip->SetBounds(0, 0, 400, DefaultSkinStripHeight);
    ApplyDefaultSkin(Strip);
    for (int I = 0; I < 2; ++I)
        Strip->AddTab();
    std::vector<int> Changes;
    Strip->OnTabChange = [&](TObject*) { Changes.push_back(Strip->SelectedTab()); };
    Open(Form);

    EXPECT_EQ(Form->Window()->Caption(), "Tabs");
    EXPECT_EQ(Form->ClientOrigin(), (TPoint{(1920 - 400) / 2, (1080 - 120) / 2}));
    auto* W = static_cast<THeadlessWindow*>(Form->Window());
    EXPECT_EQ(W->ClientWidth(), 400);
    EXPECT_EQ(W->ClientHeight(), 120);
    // The band under the tabs and the form's face below the strip.
    EXPECT_EQ(W->Pixel(390, 26), 0x9ED6F2u);
    const COLORREF Face = ColorToRGB(clBtnFace); // 0x00BBGGRR; the screen holds 0x00RRGGBB
    EXPECT_EQ(W->Pixel(200, 100),
              ((Face & 0xFFu) << 16) | (Face & 0xFF00u) | ((Face >> 16) & 0xFFu));

    Click(Strip, TTabItemProbe::Left(Strip->Tabs()->GetItem(0)) + 20, 10);
    EXPECT_EQ(Strip->SelectedTab(), 1);
    const TTNimbItem* Last = Strip->Tabs()->GetItem(1);
    Click(Strip, TTabItemProbe::Left(Last) + TTabItemProbe::Width(Last) + 6, 12); // the add button
    EXPECT_EQ(Strip->Tabs()->Count(), 3);
    EXPECT_EQ(Changes, (std::vector<int>{1, 3}));
}

TEST_F(CodeBuilt, FormSizesAreUsableOrClamped) {
    struct Row {
        const char* Name;
        int32_t SetWidth, SetHeight; // client size given, or -1 for none
        int32_t Width, Height;       // the window's client size
    };
    const Row Rows[] = {
        {"no size given", -1, -1, TForm::DefaultWidth - 2 * TForm::BorderWidth,
         TForm::DefaultHeight - TForm::CaptionHeight - 2 * TForm::BorderWidth},
        {"empty", 0, 0, 1, 1},
        {"negative", -50, -9, 1, 1},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        auto* Form = new TForm(Application);
        if (R.SetWidth != -1)
            Form->SetClientSize(R.SetWidth, R.SetHeight);
        Open(Form);
        EXPECT_EQ(Form->Window()->ClientWidth(), R.Width);
        EXPECT_EQ(Form->Window()->ClientHeight(), R.Height);
        EXPECT_EQ(Form->ClientWidth(), R.Width);
    }
}
