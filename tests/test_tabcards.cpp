// The card on hover on the headless screen with an injected clock: when it opens and goes, what
// it shows at 1x and 2x, and what screen readers hear of it.
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/Forms.h>

#include <gtest/gtest.h>

using namespace nimb;

namespace {

const std::string Long = "A caption far too long for any tab";
constexpr uint32_t PreviewColour = 0xFF2060A0; // opaque, premultiplied ARGB

// The demo strip with cards on, on a form that shows hints; tab 1's caption is cut short and
// tab 2 has a hint of its own. The program's preview is one colour.
class Cards : public testing::Test {
  protected:
    // The order matters: the headless screen and the clock come before the form, so nothing the
    // form or strip does can read another time, and the first messages run only once the cards,
    // hint and preview handler are set.
    void SetUp() override {
        Screen = UseHeadlessScreen();
        Application->SetClock([this] { return Now; });
        Form = new TForm(Application);
        Form->SetClientSize(1000, 200);
        Form->SetShowHint(true);
        Strip = AddDemoStrip(Form);
        Strip->Tabs()->GetItem(1)->SetCaption(Long);
        Strip->Tabs()->GetItem(2)->SetHint("Built at noon");
        Strip->SetShowTabCards(true);
        // Each call adds one entry to both Asked and Sizes, so entry N of either belongs to the
        // same card. Filling the bitmap to its last pixel lets the tests find the preview's exact
        // edges on the screen.
        Strip->OnTabCardImage = [this](TObject*, int Index, TBitmap* Image, bool& Drawn) {
            Asked.push_back(Index);
            Sizes.push_back({Image->Width(), Image->Height()});
            for (int Y = 0; Y < Image->Height(); ++Y)
                for (int X = 0; X < Image->Width(); ++X)
                    Image->SetPixel(X, Y, PreviewColour);
            Drawn = true;
        };
        Form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        delete Form;
        // The clock's lambda holds this fixture's address, and Application outlives the fixture,
        // so the clock must be taken back before the fixture is gone.
        Application->SetClock(nullptr);
    }
    // The middle of tab Index, or a point Dy rows down from the strip's top in its column.
    TPoint OnTab(int Index, int Dy = -1) const {
        // A negative Dy asks for the tab's middle row, so 0 still means the strip's top row. The
        // column is the tab's middle either way.
        const TRect R = Strip->TabRect(Index);
        return {(R.Left + R.Right) / 2, Dy < 0 ? (R.Top + R.Bottom) / 2 : Dy};
    }
    // Moving delivers the pointer's messages but leaves Now alone. A card that shows straight
    // after MoveTo has therefore opened without any pause.
    void MoveTo(TPoint P) {
        const TPoint S = Strip->ClientToScreen(P);
        Screen->MovePointer(S.X, S.Y);
        Application->ProcessMessages();
    }
    void Wait(uint64_t Ms) {
        // The clock jumps by the whole of Ms before the timers run, so no timer sees a time in
        // between.
        Now += Ms;
        Application->ProcessTimers();
        Application->ProcessMessages();
    }
    // Rests on tab Index until its card shows.
    void ShowCard(int Index) {
        // The assertion leaves only this helper when it fails; the calling test runs on. Waiting
        // exactly the delay also means that the card must open on the last millisecond of the
        // pause, not after it.
        MoveTo(OnTab(Index));
        Wait(Strip->TabCardDelay());
        ASSERT_EQ(Strip->TabCardTab(), Index);
    }
    // Reads what the screen shows, as 0xRRGGBB without alpha, so colours from bitmaps need their
    // top byte masked off first. A card window must be open, since W is used unchecked.
    uint32_t CardPixel(int X, int Y) const {
        TPopupWindow* W = Strip->TabCard();
        return Screen->ScreenPixel(W->ClientToScreen({X, Y}));
    }

    THeadlessBackend* Screen = nullptr;
    TForm* Form = nullptr;
    TProbeTabs* Strip = nullptr;
    // Only Wait moves this, so between waits the time stands still however many messages are
    // processed.
    uint64_t Now = 1000;
    std::vector<int> Asked;
    std::vector<TPoint> Sizes;
};

} // namespace

TEST_F(Cards, OffByDefault) {
    auto Plain = MakeDemoStrip();
    EXPECT_FALSE(Plain->ShowTabCards());
    EXPECT_EQ(Plain->TabCardDelay(), 500);
    Strip->SetShowTabCards(false);
    MoveTo(OnTab(1));
    Wait(5000);
    EXPECT_EQ(Strip->TabCardTab(), -1);
    EXPECT_EQ(Strip->TabCard(), nullptr);
    EXPECT_EQ(Application->HintText(), Long) << "the cut caption's hint is back";
}

TEST_F(Cards, OpensOnceThePointerHasRested) {
    struct {
        const char* Name;
        int Delay;
        uint64_t Short;
    } Rows[] = {
        {"Default", 500, 499},
        {"Shorter", 120, 119},
        {"NegativeCountsAsNone", -5, 0},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        Strip->SetTabCardDelay(R.Delay);
        // Each row needs a full pause. Were the last card's grace still running, the next card
        // would open at once, so the wait has to outlast TabCardGrace.
        MoveTo({Strip->Width() - 2, 5}); // past the tabs
        Wait(1000);
        MoveTo(OnTab(1));
        Wait(R.Short);
        if (R.Delay > 0) {
            EXPECT_EQ(Strip->TabCardTab(), -1) << "still resting";
            // Moving within the tab lets the pause run on.
            MoveTo(OnTab(1, 5));
            // 499 + 1 reaches the delay of 500 exactly. Had the move within the tab begun the
            // pause anew, the card would still be closed here.
            Wait(1);
        }
        EXPECT_EQ(Strip->TabCardTab(), 1);
        ASSERT_NE(Strip->TabCard(), nullptr);
        EXPECT_EQ(Strip->TabCard()->Role(), TWindowRole::Tooltip);
        // It stays while the pointer does.
        Wait(10000);
        EXPECT_EQ(Strip->TabCardTab(), 1);
        Strip->TabCard()->Dismiss();
    }
}

TEST_F(Cards, TheNextTabsCardFollowsAtOnceUntilTheGraceRunsOut) {
    ShowCard(1);
    MoveTo(OnTab(2));
    EXPECT_EQ(Strip->TabCardTab(), 2) << "from card to card at once";
    // The strip's lowest row lies in tab 1's column but on no tab, so the card goes although the
    // pointer has not left the strip.
    MoveTo(OnTab(1, Strip->Height() - 1)); // the band
    EXPECT_EQ(Strip->TabCardTab(), -1);
    // One short of the grace still counts as within it; the wait of the full TabCardGrace further
    // down counts as over. Together they fix the limit to the millisecond.
    Wait(TNimbTabs::TabCardGrace - 1);
    MoveTo(OnTab(3));
    EXPECT_EQ(Strip->TabCardTab(), 3) << "back within the grace";
    MoveTo({Strip->Width() - 2, 5});
    EXPECT_EQ(Strip->TabCardTab(), -1);
    Wait(TNimbTabs::TabCardGrace);
    MoveTo(OnTab(2));
    EXPECT_EQ(Strip->TabCardTab(), -1) << "the grace is over: a full pause again";
    Wait(Strip->TabCardDelay());
    EXPECT_EQ(Strip->TabCardTab(), 2);
    // One request for each card that opened. The moves onto the band, past the tabs and onto tab 2
    // after the grace asked for nothing.
    EXPECT_EQ(Asked, (std::vector<int>{1, 2, 3, 2}));
}

TEST_F(Cards, GoesOnPressLeaveDragWheelAndKey) {
    // Without reordering, the Drag row would have no drag to test.
    Strip->SetAllowReorder(true);
    struct {
        const char* Name;
        std::function<void()> Act;
        bool SameTabStaysBare; // the pointer stays on the tab: no card comes back there
    } Rows[] = {
        {"LeftPress",
         [&] {
             Screen->Press(TPointerButton::Left);
             Screen->Release(TPointerButton::Left);
         },
         true},
        {"RightPress",
         [&] {
             Screen->Press(TPointerButton::Right);
             Screen->Release(TPointerButton::Right);
         },
         true},
        {"Leave",
         [&] {
             MoveTo({OnTab(2).X, 150});
         },
         false},
        {"Drag",
         [&] {
             Screen->Press(TPointerButton::Left);
             // The press is handled while the pointer is still on tab 2, so the move that follows
             // is seen as a drag of that tab.
             Application->ProcessMessages();
             MoveTo({OnTab(2).X + 30, 10});
             EXPECT_EQ(Strip->TabCardTab(), -1) << "none while dragging";
             Wait(5000);
             EXPECT_EQ(Strip->TabCardTab(), -1) << "none while dragging";
             Screen->Release(TPointerButton::Left);
         },
         false},
        {"Wheel", [&] { Screen->Wheel(0, -1); }, false},
        {"Key", [&] { Screen->PressKey('A'); }, false},
        {"WindowLosesTheFocus",
         [&] {
             Screen->LoseFocus();
             Application->ProcessMessages();
             // Checked before the focus returns, to show that losing it closes the card. The
             // loop's own check then shows that regaining it brings no card back.
             EXPECT_EQ(Strip->TabCardTab(), -1);
             Screen->GainFocus();
         },
         false},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        MoveTo({Strip->Width() - 2, 5});
        Wait(1000);
        ShowCard(2);
        R.Act();
        Application->ProcessMessages();
        EXPECT_EQ(Strip->TabCardTab(), -1);
        EXPECT_EQ(Strip->TabCard(), nullptr);
        if (R.SameTabStaysBare) {
            // The pressed tab shows no card again until the pointer has been elsewhere.
            MoveTo(OnTab(2, 6));
            Wait(5000);
            EXPECT_EQ(Strip->TabCardTab(), -1);
            // A visit to another tab gives that tab its card after the usual pause, so the press
            // has silenced tab 2 alone and not the whole strip.
            MoveTo(OnTab(3));
            Wait(Strip->TabCardDelay());
            EXPECT_EQ(Strip->TabCardTab(), 3);
        }
    }
}

TEST_F(Cards, TakesThePlaceOfTheCutCaptionsHint) {
    ShowCard(1);
    // The pointer has already rested for the card's delay. This further pause gives the ordinary
    // hint its full chance to appear beside the card.
    Wait(Application->HintPause());
    EXPECT_EQ(Application->HintText(), "");
    EXPECT_EQ(Strip->HintAt(OnTab(1)), "");
    TAccessible* Card = Strip->TabCard()->Accessible();
    EXPECT_EQ(Card->Name(), Long) << "the card holds the whole caption";
}

TEST_F(Cards, ShowsTheCaptionTheHintAndThePreviewInTheSkinsColours) {
    struct {
        const char* Name;
        int Scale;
    } Rows[] = {{"AtOneX", 1}, {"AtTwoX", 2}};
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        // The change multiplies the present scale by 2/1 and stays in force, so the 1x row must
        // come first.
        if (R.Scale == 2)
            Strip->ChangeScale(2, 1);
        const int K = R.Scale;
        Sizes.clear();
        MoveTo({Strip->Width() - 2, 5});
        Wait(1000);
        ShowCard(2);
        Application->PaintDirtyForms();
        TPopupWindow* W = Strip->TabCard();
        ASSERT_NE(W, nullptr);
        // The preview is drawn at the size the strip names, scaled with it.
        const TPoint Size = Strip->TabCardImageSize();
        EXPECT_EQ(Size.X, TNimbTabs::TabCardImageWidth * K);
        EXPECT_EQ(Size.Y, TNimbTabs::TabCardImageHeight * K);
        // The count covers the paint above as well: one card asks for its preview once, and
        // painting does not ask again.
        ASSERT_EQ(Sizes.size(), 1u);
        EXPECT_EQ(Sizes[0].X, Size.X);
        EXPECT_EQ(Sizes[0].Y, Size.Y);
        EXPECT_EQ(W->Width(), Size.X + 16 * K) << "the preview and its padding";
        // Below the tab, two pixels under the strip.
        const TPoint Corner = Strip->ClientToScreen({Strip->TabRect(2).Left, Strip->Height()});
        EXPECT_EQ(W->ClientOrigin().X, Corner.X);
        EXPECT_EQ(W->ClientOrigin().Y, Corner.Y + 2 * K);

        // The face is the selected tab's colour, the frame the band's.
        const TBitmap* Tabs = Strip->TabsBitmap();
        // The sheet holds three looks one above the other, and the third is the selected tab's.
        // With 60 rows, Rows3 is 20 and the pixel is read at row 50, the middle of that look.
        const int32_t Rows3 = Tabs->Height() / 3;
        const uint32_t FaceSheet = Tabs->Pixel(Tabs->Width() / 2, 2 * Rows3 + Rows3 / 2);
        const TBitmap* Band = Strip->BottomBitmap();
        const uint32_t BandSheet = Band->Pixel(Band->Width() / 2, Band->Height() / 2);
        auto Shown = [&](uint32_t Premultiplied) {
            // The demo's sheets are opaque where these are read.
            EXPECT_EQ(Premultiplied >> 24, 0xFFu);
            return Premultiplied & 0xFFFFFF;
        };
        // Three pixels in, scaled, lies inside the frame, which is K wide, and before the content,
        // which starts at 8 * K.
        EXPECT_EQ(CardPixel(3 * K, 3 * K), Shown(FaceSheet)) << "the face";
        EXPECT_EQ(CardPixel(0, W->Height() / 2), Shown(BandSheet)) << "the frame";
        EXPECT_EQ(CardPixel(K - 1, K - 1), Shown(BandSheet)) << "the frame's width";
        // The preview below the text, the padding on either side of it.
        const int Bottom = W->Height() - 8 * K;
        EXPECT_EQ(CardPixel(W->Width() / 2, Bottom - 1), PreviewColour & 0xFFFFFF) << "preview";
        EXPECT_EQ(CardPixel(8 * K, Bottom - Size.Y), PreviewColour & 0xFFFFFF) << "its corner";
        EXPECT_EQ(CardPixel(8 * K - 1, Bottom - 1), Shown(FaceSheet)) << "left of it";
        EXPECT_EQ(CardPixel(W->Width() / 2, Bottom), Shown(FaceSheet)) << "below it";
        // The caption and the hint are drawn in ink over the face, two runs of text.
        int InkRows = 0, Runs = 0;
        bool InRun = false;
        for (int Y = 8 * K; Y < Bottom - Size.Y; ++Y) {
            bool Ink = false;
            for (int X = 8 * K; X < W->Width() - 8 * K && !Ink; ++X)
                Ink = CardPixel(X, Y) != Shown(FaceSheet);
            InkRows += Ink;
            // A run begins at an inked row that follows a bare one: bare, ink, ink, bare, ink
            // gives three ink rows and two runs. Caption and hint must each fit on one line, with
            // a bare row between them, for the count to be two.
            Runs += Ink && !InRun;
            InRun = Ink;
        }
        EXPECT_GE(InkRows, 10 * K) << "text rows";
        EXPECT_EQ(Runs, 2) << "the caption, then the hint";
        Strip->TabCard()->Dismiss();
    }
}

TEST_F(Cards, WithoutAPreviewTheCardHoldsTheTextAlone) {
    Strip->OnTabCardImage = [](TObject*, int, TBitmap*, bool&) {};
    ShowCard(1);
    TPopupWindow* W = Strip->TabCard();
    // Lower than the preview alone would be, so no empty room is kept for it when the handler
    // leaves Drawn untouched.
    EXPECT_LT(W->Height(), TNimbTabs::TabCardImageHeight);
    EXPECT_LE(W->Width(), 320 + 16) << "a long caption wraps";
    Strip->OnTabCardImage = nullptr;
    MoveTo(OnTab(2));
    EXPECT_EQ(Strip->TabCardTab(), 2);
}

TEST_F(Cards, ATabThatGoesTakesItsCardAlong) {
    ShowCard(3);
    Strip->DeleteTab(3);
    EXPECT_EQ(Strip->TabCardTab(), -1);
    EXPECT_EQ(Strip->TabCard(), nullptr) << "its window closed";
    MoveTo(OnTab(2));
    // The clock has not moved since the card closed, so a grace would have opened this card at
    // once. Deleting the tab therefore leaves none, unlike moving off it.
    EXPECT_EQ(Strip->TabCardTab(), -1) << "no card is left to follow";
}

TEST_F(Cards, ScreenReadersReadTheCardWithoutEnteringIt) {
    TWinControl* Focus = Form->ActiveControl();
    ShowCard(2);
    TAccessible* Card = Strip->TabCard()->Accessible();
    EXPECT_EQ(Card->Role(), TAccRole::ToolTip);
    EXPECT_EQ(Card->Name(), Strip->Tabs()->GetItem(2)->Caption());
    EXPECT_EQ(Card->Description(), "Built at noon");
    EXPECT_FALSE(Card->States().Contains(asFocusable));
    EXPECT_EQ(Form->ActiveControl(), Focus) << "the focus stays where it was";
    EXPECT_TRUE(Form->WindowActive());
    // The tab itself carries the card's hint as its description, as before.
    TAccessible* Tab = Strip->Accessible()->Child(2);
    EXPECT_EQ(Tab->Name(), Strip->Tabs()->GetItem(2)->Caption());
    EXPECT_EQ(Tab->Description(), "Built at noon");
}

TEST_F(Cards, AHostMayShowTheCardItself) {
    std::vector<int> Told;
    Strip->OnTabCardPopup = [&](TObject*, int Index, bool& Handled) {
        Told.push_back(Index);
        Handled = true;
    };
    ShowCard(1);
    EXPECT_EQ(Strip->TabCard(), nullptr) << "no window of the strip's own";
    EXPECT_TRUE(Asked.empty()) << "the host draws its own preview";
    MoveTo(OnTab(2));
    EXPECT_EQ(Strip->TabCardTab(), 2);
    Screen->PressKey('A');
    Application->ProcessMessages();
    EXPECT_EQ(Strip->TabCardTab(), -1);
    // The host hears -1 whenever a card goes, even between two neighbouring tabs, so it can always
    // take down the old card before it shows the next.
    EXPECT_EQ(Told, (std::vector<int>{1, -1, 2, -1}));
}
