// The showcase window as its user meets it: the title once its tabs are gone, and the smallest
// size a window manager may give it, at 1x and scaled.
#include "HeadlessScreen.h"
#include "Showcase.h"
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/Scaling.h>
#include <nimbtabs/platform/StdCtrls.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace nimb;

namespace {

// A shown showcase window on the headless screen at Scale; the scale is forgotten at the end.
struct TShownShowcase {
    THeadlessBackend* Screen;
    TShowcaseForm* Form;
    explicit TShownShowcase(double Scale = 1,
                            TShowcaseForm::ETabsAtStart Start = TShowcaseForm::tsStartTabs) {
        SetScreenScale(Scale);
        Screen = UseHeadlessScreen();
        Form = new TShowcaseForm(Application, Start);
        Form->Show();
        Application->ProcessMessages();
    }
    ~TShownShowcase() {
        delete Form;
        SetScreenScale(std::nullopt);
    }
};

} // namespace

// The title names the selected tab and then the program; with no tab left, as a browser's
// window with no page, only the program and the count.
TEST(Showcase, TitleOnceTheTabsAreGone) {
    TShownShowcase W;
    ASSERT_TRUE(W.Form->Strip()->Focused());
    EXPECT_EQ(W.Form->Caption(), "Home - NimbTabs showcase (20 tabs)");
    for (int I = 0; I < 19; ++I)
        W.Screen->PressKey(VK_DELETE, 0);
    Application->ProcessMessages();
    EXPECT_EQ(W.Form->Caption(), "Settings - NimbTabs showcase (1 tab)");
    W.Screen->PressKey(VK_DELETE, 0);
    Application->ProcessMessages();
    ASSERT_EQ(W.Form->Strip()->Tabs()->Count(), 0);
    EXPECT_EQ(W.Form->Caption(), "NimbTabs showcase (0 tabs)");
    EXPECT_EQ(W.Form->Window()->Caption(), W.Form->Caption()) << "the window's own title";
    // A tab added again is named once more.
    W.Form->Strip()->AddTab();
    Application->ProcessMessages();
    EXPECT_EQ(W.Form->Caption(), "New tab 1 - NimbTabs showcase (1 tab)");
}

TEST(Showcase, AWindowOpenedEmptyIsTitledWithoutATab) {
    TShownShowcase W(1, TShowcaseForm::tsNoTabs);
    EXPECT_EQ(W.Form->Caption(), "NimbTabs showcase (0 tabs)");
}

// However small the window manager would make the window, its client area stays at least
// 360 x 200 at 1x, scaled with the window.
TEST(Showcase, TheWindowKeepsItsMinimumSize) {
    struct {
        const char* Name;
        double Scale;
        int32_t Width, Height;
    } Rows[] = {{"1x", 1, 360, 200}, {"1.5x", 1.5, 540, 300}, {"2x", 2, 720, 400}};
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        TShownShowcase W(R.Scale);
        W.Screen->ResizeClient(1, 1);
        Application->ProcessMessages();
        EXPECT_EQ(W.Form->ClientWidth(), R.Width);
        EXPECT_EQ(W.Form->ClientHeight(), R.Height);
    }
}

// The page's notes edit takes typing: characters at its end, Backspace taking the last one away
// whole (a two-byte é too); the notes stay with their tab.
TEST(Showcase, TheNotesEditTakesTypingAndKeepsItPerTab) {
    TShownShowcase W;
    TEdit* Notes = nullptr;
    for (int I = 0; I < 4 && !Notes; ++I) {
        W.Screen->PressKey(VK_TAB, 0);
        Application->ProcessMessages();
        Notes = dynamic_cast<TEdit*>(W.Form->ActiveControl());
    }
    ASSERT_NE(Notes, nullptr) << "Tab reaches the notes";
    W.Screen->TypeText("Caf\xC3\xA9!");
    W.Screen->PressKey(VK_BACK, 0);
    W.Screen->PressKey(VK_BACK, 0);
    W.Screen->TypeText("e\t"); // a tab character types nothing
    Application->ProcessMessages();
    EXPECT_EQ(Notes->Text(), "Cafe");
    W.Form->Strip()->SetSelectedTab(2);
    Application->ProcessMessages();
    EXPECT_EQ(Notes->Text(), "");
    W.Form->Strip()->SetSelectedTab(1);
    Application->ProcessMessages();
    EXPECT_EQ(Notes->Text(), "Cafe");
    Notes->SetReadOnly(true);
    W.Screen->TypeText("x");
    W.Screen->PressKey(VK_BACK, 0);
    Application->ProcessMessages();
    EXPECT_EQ(Notes->Text(), "Cafe") << "read-only";
}

// A tab torn off a scaled window gets a window at the same scale: its client area and its strip
// scaled as the first window's, the strip's top-left corner at the drop point (one where the
// whole window fits on the screen, which a window dropped nearer the edge is kept on).
TEST(Showcase, ATabTornOffAtTwiceTheScaleGetsAWindowAtThatScale) {
    TShownShowcase W(2);
    uint64_t Now = 1000;
    Application->SetClock([&] { return Now; });
    TForm* WasMain = Application->MainForm();
    Application->SetMainForm(W.Form);
    auto Step = [&](TPoint P, bool Press, bool Release) {
        const TPoint At = W.Form->Strip()->ClientToScreen(P);
        W.Screen->MovePointer(At.X, At.Y);
        if (Press)
            W.Screen->Press();
        if (Release)
            W.Screen->Release();
        Application->ProcessMessages();
        Now += 10;
        Application->ProcessTimers();
    };
    // Tab 2 ("Weather ...", its middle at 430 at 2x) pulled down and dropped on the page.
    Step({430, 28}, true, false);
    Step({430, 240}, false, false);
    Step({300, 200}, false, true);
    TShowcaseForm* Torn = nullptr;
    for (TForm* F : Application->ShownForms())
        if (F != W.Form)
            Torn = dynamic_cast<TShowcaseForm*>(F);
    ASSERT_NE(Torn, nullptr);
    EXPECT_EQ(Torn->PixelsPerInch(), 192);
    EXPECT_EQ(Torn->ClientWidth(), 2 * TShowcaseForm::TornOffWidth);
    EXPECT_EQ(Torn->ClientHeight(), 2 * TShowcaseForm::TornOffHeight);
    EXPECT_EQ(Torn->Strip()->SkinPixelsPerInch(), 192);
    EXPECT_EQ(Torn->Strip()->Height(), W.Form->Strip()->Height());
    EXPECT_EQ(Torn->Strip()->ClientToScreen({0, 0}), W.Form->Strip()->ClientToScreen({300, 200}));
    EXPECT_EQ(Torn->Strip()->Tabs()->Count(), 1);
    Application->SetMainForm(WasMain);
    delete Torn;
    Application->SetClock(nullptr);
}

// The tab menu puts the tabs in a column down either side, the page beside it, and back along
// the top; the column keeps to its side as the window grows.
TEST(Showcase, TheTabMenuMovesTheTabsToEitherSideAndBack) {
    TShownShowcase W;
    TShowcaseTabs* S = W.Form->Strip();
    const TRect Top = S->BoundsRect();
    auto Choose = [&](const std::string& Caption) {
        TPopupMenu* Menu = S->PopupMenu();
        for (int I = 0; I < Menu->Count(); ++I)
            if (Menu->Items(I)->Caption() == Caption)
                Menu->Items(I)->Click();
        Application->ProcessMessages();
    };
    Choose("Tabs down the left");
    EXPECT_EQ(S->GetTabPosition(), tpLeft);
    EXPECT_EQ(S->BoundsRect(), Bounds(0, 0, TShowcaseForm::ColumnWidth, 600));
    EXPECT_EQ(S->TabRect(1), Bounds(0, 25, TShowcaseForm::ColumnWidth - 5, 25));
    Choose("Tabs down the right");
    EXPECT_EQ(S->BoundsRect(),
              Bounds(900 - TShowcaseForm::ColumnWidth, 0, TShowcaseForm::ColumnWidth, 600));
    W.Form->SetClientSize(1000, 700);
    Application->ProcessMessages();
    EXPECT_EQ(S->BoundsRect(),
              Bounds(1000 - TShowcaseForm::ColumnWidth, 0, TShowcaseForm::ColumnWidth, 700));
    Choose("Tabs along the top");
    EXPECT_EQ(S->GetTabPosition(), tpTop);
    EXPECT_EQ(S->BoundsRect(), Bounds(0, 0, 1000, Top.Height()));
}

// A column collapses to icons from the tab menu with the page moving up to it, and its inner
// edge drags its width with the page following.
TEST(Showcase, AColumnCollapsesAndResizesWithThePageBesideIt) {
    TShownShowcase W;
    TShowcaseTabs* S = W.Form->Strip();
    W.Form->SetTabPosition(tpLeft);
    // The window holds the strip and the page.
    ASSERT_EQ(W.Form->ControlCount(), 2);
    TControl* Page = W.Form->Controls(W.Form->Controls(0) == S ? 1 : 0);
    ASSERT_EQ(Page->Left(), TShowcaseForm::ColumnWidth);
    TPopupMenu* Menu = S->PopupMenu();
    Menu->Items(Menu->Count() - 1)->Click();
    Application->ProcessMessages();
    EXPECT_TRUE(S->Collapsed());
    EXPECT_EQ(S->Width(), 36 + 5);
    EXPECT_EQ(Page->Left(), 41);
    Menu->Items(Menu->Count() - 1)->Click();
    Application->ProcessMessages();
    EXPECT_EQ(S->Width(), TShowcaseForm::ColumnWidth);
    // The grip: the band's two outer columns; dragged 100 pixels right.
    const TPoint Grip = S->ClientToScreen({TShowcaseForm::ColumnWidth - 1, 300});
    W.Screen->MovePointer(Grip.X, Grip.Y);
    W.Screen->Press();
    W.Screen->MovePointer(Grip.X + 100, Grip.Y);
    W.Screen->Release();
    Application->ProcessMessages();
    EXPECT_EQ(S->Width(), TShowcaseForm::ColumnWidth + 100);
    EXPECT_EQ(Page->Left(), TShowcaseForm::ColumnWidth + 100);
}

// With its cards on, each tab's card shows a preview of that tab's page, drawn by the window
// at the size the strip names: opaque, with a heading band of the page's own colour.
TEST(Showcase, CardsShowAPreviewOfEachPage) {
    for (double Scale : {1.0, 2.0}) {
        SCOPED_TRACE(Scale);
        TShownShowcase W(Scale);
        W.Form->ShowTabCards();
        TShowcaseTabs* S = W.Form->Strip();
        ASSERT_TRUE(S->ShowTabCards());
        ASSERT_TRUE(S->OnTabCardImage);
        const TPoint Size = S->TabCardImageSize();
        EXPECT_EQ(Size.X, int(TNimbTabs::TabCardImageWidth * Scale));
        auto Preview = [&](int Index) {
            auto Image = std::make_unique<TBitmap>();
            Image->SetSize(Size.X, Size.Y);
            bool Drawn = false;
            S->OnTabCardImage(S, Index, Image.get(), Drawn);
            EXPECT_TRUE(Drawn);
            return Image;
        };
        const auto Home = Preview(0), News = Preview(1);
        EXPECT_EQ(Home->Pixel(Size.X - 1, Size.Y - 1) >> 24, 0xFFu) << "opaque";
        const TPoint Band{Size.X - 2, 2};
        EXPECT_NE(Home->Pixel(Band.X, Band.Y), Home->Pixel(Size.X - 1, Size.Y - 1))
            << "the heading's band";
        EXPECT_NE(Home->Pixel(Band.X, Band.Y), News->Pixel(Band.X, Band.Y))
            << "each page its colour";
    }
}

// Ctrl+Shift+B puts the strip along the bottom edge and back, Ctrl+Shift+R wraps its tabs into
// rows (at most three shown) and back; the page always takes the rest of the window.
TEST(Showcase, KeysMoveTheStripToTheBottomAndWrapItsTabsIntoRows) {
    TShownShowcase W;
    TShowcaseTabs* S = W.Form->Strip();
    auto PageFillsTheRest = [&] {
        const TControl* Page = S->Parent()->Controls(1); // the page, made after the strip
        ASSERT_NE(Page, nullptr);
        EXPECT_EQ(Page->Height() + S->Height(), W.Form->ClientHeight());
        EXPECT_EQ(S->GetTabPosition() == tpBottom ? Page->Top() : S->Top(), 0);
    };
    const int32_t OneRow = S->Height();
    W.Screen->PressKey('B', kmCtrl | kmShift);
    Application->ProcessMessages();
    EXPECT_EQ(S->GetTabPosition(), tpBottom);
    EXPECT_EQ(S->Top() + S->Height(), W.Form->ClientHeight());
    PageFillsTheRest();
    W.Screen->PressKey('R', kmCtrl | kmShift);
    Application->ProcessMessages();
    EXPECT_EQ(S->PaintStyle(), psRows);
    EXPECT_EQ(S->RowCount(), 3) << "twenty tabs of 120 and the add button in 900 columns";
    EXPECT_GT(S->Height(), OneRow);
    EXPECT_EQ(S->Top() + S->Height(), W.Form->ClientHeight()) << "it grew upward";
    PageFillsTheRest();
    W.Screen->PressKey('B', kmCtrl | kmShift);
    W.Screen->PressKey('R', kmCtrl | kmShift);
    Application->ProcessMessages();
    EXPECT_EQ(S->GetTabPosition(), tpTop);
    EXPECT_EQ(S->PaintStyle(), psFit);
    EXPECT_EQ(S->Top(), 0);
    EXPECT_EQ(S->Height(), OneRow) << "the rows' height given back";
    PageFillsTheRest();
}

// A window that scales (moved to a screen of another density) keeps its strip along its edge or
// down its side and the page beside it: the page is arranged once every control has scaled.
TEST(Showcase, AScaledWindowKeepsItsStripBesideThePage) {
    for (const TTabPosition Position : {tpTop, tpBottom, tpLeft, tpRight}) {
        SCOPED_TRACE(Position);
        TShownShowcase W;
        W.Form->SetTabPosition(Position);
        W.Form->ChangeScale(2, 1);
        Application->ProcessMessages();
        const TShowcaseTabs* S = W.Form->Strip();
        const TControl* Page = W.Form->Controls(W.Form->Controls(0) == S ? 1 : 0);
        const TRect Whole{0, 0, W.Form->ClientWidth(), W.Form->ClientHeight()};
        EXPECT_EQ(UnionRect(S->BoundsRect(), Page->BoundsRect()), Whole);
        EXPECT_TRUE(IntersectRect(S->BoundsRect(), Page->BoundsRect()).IsEmpty());
    }
}

// A window that closes while another stays open is freed with its strip and tabs once the
// event in hand is handled, when the program asks for it; the window that stays is kept.
TEST(Showcase, AClosedWindowIsFreedWhenTheProgramAsksForIt) {
    for (const bool Free : {false, true}) {
        SCOPED_TRACE(Free ? "freed" : "kept");
        TShowcaseForm::SetFreeClosedWindows(Free);
        TShownShowcase W;
        uint64_t Now = 1000;
        Application->SetClock([&] { return Now; });
        TForm* WasMain = Application->MainForm();
        Application->SetMainForm(W.Form);
        auto Windows = [] {
            int N = 0;
            for (int I = 0; I < Application->ComponentCount(); ++I)
                N += dynamic_cast<TShowcaseForm*>(Application->Components(I)) != nullptr;
            return N;
        };
        const int Before = Windows();
        auto* Other = new TShowcaseForm(Application, TShowcaseForm::tsNoTabs);
        Other->Show();
        Application->ProcessMessages();
        Other->Close();
        Application->ProcessMessages();
        Now += 10;
        Application->ProcessTimers();
        EXPECT_EQ(Windows(), Free ? Before : Before + 1);
        EXPECT_TRUE(W.Form->Showing());
        if (!Free)
            delete Other;
        Application->SetMainForm(WasMain);
        Application->SetClock(nullptr);
        TShowcaseForm::SetFreeClosedWindows(false);
    }
}

// A window freed while one of its tabs is being dragged out frees that tab's page too.
TEST(Showcase, AWindowFreedMidDragTakesTheDraggedTabsPageAlong) {
    TShownShowcase W;
    uint64_t Now = 1000;
    Application->SetClock([&] { return Now; });
    auto* Other = new TShowcaseForm(Application, TShowcaseForm::tsNoTabs);
    Other->Show();
    W.Form->Strip()->MoveTabTo(Other->Strip(), 3, 0);
    Application->ProcessMessages();
    const std::size_t Before = TShowcaseForm::PageCount();
    for (const TPoint P : {TPoint{40, 14}, TPoint{40, 60}, TPoint{40, 160}}) {
        const TPoint At = Other->Strip()->ClientToScreen(P);
        W.Screen->MovePointer(At.X, At.Y);
        if (P.Y == 14)
            W.Screen->Press();
        Application->ProcessMessages();
        Now += 10;
        Application->ProcessTimers();
    }
    ASSERT_TRUE(Other->Strip()->DraggingOut());
    delete Other;
    EXPECT_EQ(TShowcaseForm::PageCount(), Before - 1);
    W.Screen->Release();
    Application->ProcessMessages();
    EXPECT_EQ(W.Form->Strip()->Tabs()->Count(), 19);
    Application->SetClock(nullptr);
}

// A window freed with its tab menu or its tab list open, or with a hint shown, leaves no open
// pop-up behind: the pointer and the keys still reach the window that stays.
TEST(Showcase, AWindowFreedWithAPopUpOpenLeavesNoneBehind) {
    for (const char* PopUp : {"menu", "tab list", "hint"}) {
        SCOPED_TRACE(PopUp);
        TShowcaseForm::SetFreeClosedWindows(true);
        TShownShowcase W;
        uint64_t Now = 1000;
        Application->SetClock([&] { return Now; });
        TForm* WasMain = Application->MainForm();
        Application->SetMainForm(W.Form);
        auto* Other = new TShowcaseForm(Application, TShowcaseForm::tsNoTabs);
        Other->SetPosition(poDesigned);
        Other->SetBounds(0, 0, 500, 300);
        Other->Show();
        W.Form->Strip()->MoveTabTo(Other->Strip(), 2, 0);
        auto Turn = [&] {
            Application->ProcessMessages();
            Now += 1000;
            Application->ProcessTimers();
        };
        Turn();
        const TPoint Tab = Other->Strip()->ClientToScreen({40, 14});
        W.Screen->MovePointer(Tab.X, Tab.Y);
        Turn();
        if (std::string(PopUp) == "menu") {
            W.Screen->Press(TPointerButton::Right);
            W.Screen->Release(TPointerButton::Right);
        } else if (std::string(PopUp) == "tab list") {
            Other->Strip()->OpenTabList();
        }
        Turn();
        ASSERT_GE(W.Screen->Windows().size(), std::size_t(3)) << "the two windows and the pop-up";
        Other->Close();
        Turn();
        // Away from every window, where no hint shows: only the window that stays is open.
        W.Screen->MovePointer(THeadlessBackend::DesktopWidth - 2,
                              THeadlessBackend::DesktopHeight - 2);
        Turn();
        EXPECT_EQ(W.Screen->Windows().size(), std::size_t(1));
        const TPoint Home = W.Form->Strip()->ClientToScreen({40, 14});
        W.Screen->MovePointer(Home.X, Home.Y);
        W.Screen->Press();
        W.Screen->Release();
        Turn();
        EXPECT_EQ(W.Form->Caption(), "Home - NimbTabs showcase (19 tabs)");
        Application->SetMainForm(WasMain);
        Application->SetClock(nullptr);
        TShowcaseForm::SetFreeClosedWindows(false);
    }
}
