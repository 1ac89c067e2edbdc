// The strip along the bottom edge (tpBottom): drawn as the top strip mirrored top to bottom,
// pixel for pixel where what stands on the tabs is symmetric, at 1x and 2x; its hit test the top
// strip's mirrored at every point; its tabs selected, closed and reordered through the pointer
// path; a tab dragged out of a top strip into a bottom one on the headless screen; and a skin
// folder's own bottom tab sheet, drawn as it is, and checked.
#include "Assets.h"
#include "DemoStrip.h"
#include "HeadlessScreen.h"
#include "TabGeometry.h"

#include <nimbtabs/Skin.h>
#include <nimbtabs/platform/Png.h>

#include <nimbtabs/DefaultSkin.h>
#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace nimb;

namespace {

using Ints = std::vector<int>;

intptr_t MoveTo(TNimbTabs& S, int X, int Y) {
    return S.Perform(WM_NCHITTEST, 0, MakeLParam(X, Y));
}
void Press(TNimbTabs& S, int X, int Y) {
    MoveTo(S, X, Y);
    S.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(X, Y));
}
void Drag(TNimbTabs& S, int X, int Y) {
    MoveTo(S, X, Y);
    S.Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(X, Y));
}
void Release(TNimbTabs& S, int X, int Y) {
    MoveTo(S, X, Y);
    S.Perform(WM_LBUTTONUP, 0, MakeLParam(X, Y));
}

// The demo strip with nothing on its tabs that is not symmetric top to bottom: no captions, no
// icons; the demo skin's sheets, which have no bottom sheets of their own.
// Buttons stand upright, so none is shown either.
void MakeBare(TProbeTabs& S) {
    S.SetShowAddButton(false);
    for (int I = 0; I < S.Tabs()->Count(); ++I) {
        S.Tabs()->GetItem(I)->SetCaption("");
        S.Tabs()->GetItem(I)->SetPicture(nullptr);
    }
}

struct TFlipRow {
    const char* Name;
    int Scale;
    std::function<void(TProbeTabs&)> Prepare; // on both strips, before the hover
    int HoverX;                               // a hover over the top strip's row 8, or none
};

void PrintTo(const TFlipRow& Row, std::ostream* O) {
    *O << Row.Name;
}

class BottomFlip : public testing::TestWithParam<TFlipRow> {};

TEST_P(BottomFlip, IsTheTopStripMirrored) {
    const TFlipRow& R = GetParam();
    auto Top = MakeDemoStrip(), Bottom = MakeDemoStrip();
    Bottom->SetTabPosition(tpBottom);
    EXPECT_EQ(Bottom->GetTabPosition(), tpBottom);
    for (TProbeTabs* S : {Top.get(), Bottom.get()}) {
        if (R.Scale != 1)
            S->ChangeScale(R.Scale, 1);
        R.Prepare(*S);
        MakeBare(*S);
        S->Perform(CM_MOUSEENTER, 0, 0);
    }
    const int W = Top->Width(), H = Top->Height();
    if (R.HoverX >= 0) {
        MoveTo(*Top, R.HoverX * R.Scale, 8 * R.Scale);
        MoveTo(*Bottom, R.HoverX * R.Scale, H - 1 - 8 * R.Scale);
        ASSERT_GE(Top->State().FHotTab, 0);
        ASSERT_EQ(Bottom->State().FHotTab, Top->State().FHotTab);
    }
    TOffscreen A(W, H), B(W, H);
    Top->PaintTo(A.DC());
    Bottom->PaintTo(B.DC());
    int Differ = 0, First = -1;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            if (A.Pixel(X, Y) != B.Pixel(X, H - 1 - Y) && Differ++ == 0)
                First = Y * W + X;
    EXPECT_EQ(Differ, 0) << "first at " << First % W << ", " << First / W;
    // Something was drawn: the band's rows differ from the tabs'.
    EXPECT_NE(A.Pixel(W / 3, 2), A.Pixel(W / 3, H - 1));
}

INSTANTIATE_TEST_SUITE_P(Table, BottomFlip,
                         testing::Values(TFlipRow{"Plain1x", 1, [](TProbeTabs&) {}, -1},
                                         TFlipRow{"Plain2x", 2, [](TProbeTabs&) {}, -1},
                                         TFlipRow{"Hovered1x", 1,
                                                  [](TProbeTabs& S) { S.SetSelectedTab(3); }, 175},
                                         TFlipRow{"GroupBandsAndScrolled2x", 2,
                                                  [](TProbeTabs& S) {
                                                      S.Tabs()->GetItem(1)->SetColor(clRed);
                                                      S.SetPaintStyle(psScroll);
                                                      S.AddTabs(4);
                                                      S.SetFirstTab(2);
                                                  },
                                                  300}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Every point of a bottom strip answers the hit test as the top strip's mirrored point does:
// the answer, the hot tab, the hot close button, the add button's look; and where the bottom
// strip's parts say the close button stands, the hot one lights.
TEST(BottomHitTest, IsTheTopStripsMirroredAtEveryPoint) {
    for (const bool Scroll : {false, true}) {
        auto Top = MakeDemoStrip(), Bottom = MakeDemoStrip();
        Bottom->SetTabPosition(tpBottom);
        for (TProbeTabs* S : {Top.get(), Bottom.get()}) {
            S->SetShowCloseButtons(true);
            S->SetHideCloseButton(false);
            if (Scroll) {
                S->SetPaintStyle(psScroll);
                S->AddTabs(3);
                S->SetFirstTab(1);
            }
            S->Perform(CM_MOUSEENTER, 0, 0);
        }
        const int H = Top->Height();
        for (int Y = -1; Y <= H; ++Y)
            for (int X = -1; X <= Top->Width(); ++X) {
                SCOPED_TRACE(testing::Message() << "at " << X << ", " << Y << " scroll " << Scroll);
                ASSERT_EQ(MoveTo(*Bottom, X, Y), MoveTo(*Top, X, H - 1 - Y));
                const TNimbTabsPrivate &A = Top->State(), &B = Bottom->State();
                ASSERT_EQ(B.FHotTab, A.FHotTab);
                ASSERT_EQ(B.FHotCloseButton, A.FHotCloseButton);
                ASSERT_EQ(B.FAddButtonState, A.FAddButtonState);
                ASSERT_EQ(Bottom->TabAt({X, Y}), Top->TabAt({X, H - 1 - Y}));
                if (B.FHotCloseButton >= 0) {
                    const TStripRect C = Bottom->CloseButtonRect(B.FHotCloseButton);
                    // Mirrored, the rows a button leaves out are its last and the one before
                    // its first.
                    ASSERT_TRUE(ButtonHolds(C.Top - 1, Y, C.Bottom - 1))
                        << C.Top << ".." << C.Bottom;
                }
            }
    }
}

// Pressing a tab selects it, its close button closes it, a drag reorders: all through the
// pointer path, in the bottom strip's rows; the band along its top edge is not client area.
TEST(BottomPointer, SelectsClosesAndReordersInItsOwnRows) {
    auto S = MakeDemoStrip();
    S->SetTabPosition(tpBottom);
    S->SetShowCloseButtons(true);
    S->SetAllowReorder(true);
    std::vector<std::string> Log;
    S->OnDeleteTab = [&](TObject*, int I) { Log.push_back("delete " + std::to_string(I)); };
    S->OnTabMoved = [&](TObject*, int From, int To) {
        Log.push_back("moved " + std::to_string(From) + " " + std::to_string(To));
    };
    S->Perform(CM_MOUSEENTER, 0, 0);
    const int H = S->Height();
    EXPECT_EQ(MoveTo(*S, 200, 1), HTBORDER) << "the band runs along the top";
    EXPECT_EQ(MoveTo(*S, 200, H - 2), HTCLIENT);

    Press(*S, 175, H - 8);
    Release(*S, 175, H - 8);
    EXPECT_EQ(S->SelectedTab(), 2);

    // The selected tab's close button, where its parts put it.
    const TStripRect C = S->CloseButtonRect(1);
    Press(*S, int(C.Left + C.Right) / 2, int(C.Top + C.Bottom) / 2);
    Release(*S, int(C.Left + C.Right) / 2, int(C.Top + C.Bottom) / 2);
    EXPECT_EQ(S->Tabs()->Count(), 3);

    // Tab 0 dragged by its middle past tab 1's.
    Press(*S, 60, H - 8);
    for (int X = 70; X <= 200; X += 10)
        Drag(*S, X, H - 8);
    Release(*S, 200, H - 8);
    EXPECT_EQ(Log, (std::vector<std::string>{"delete 2", "moved 0 1"}));
}

// A tab pulled out of a strip along the top and dropped on a strip along the bottom of the same
// window lands where the pointer points, and the marker stands in the bottom strip's tab rows.
TEST(BottomDragOut, ATabFromATopStripDropsIntoABottomStrip) {
    THeadlessBackend* Screen = UseHeadlessScreen();
    auto* Form = new TForm(Application);
    Form->SetClientSize(492, 200);
    TProbeTabs* Top = AddDemoStrip(Form);
    TProbeTabs* Bottom = AddDemoStrip(Form);
    Bottom->SetTop(172);
    Bottom->SetTabPosition(tpBottom);
    for (TProbeTabs* S : {Top, Bottom})
        S->SetAllowDragOut(true);
    Form->Show();
    Application->ProcessMessages();
    auto MoveOn = [&](TNimbTabs* S, int X, int Y) {
        const TPoint P = S->ClientToScreen({X, Y});
        Screen->MovePointer(P.X, P.Y);
        Application->ProcessMessages();
    };
    int Dropped = -1;
    Bottom->OnTabDropped = [&](TObject*, TNimbTabs*, int, int To) { Dropped = To; };
    MoveOn(Top, 60, 10);
    Screen->Press();
    Application->ProcessMessages();
    MoveOn(Top, 60, 90);
    MoveOn(Bottom, 300, 20);
    ASSERT_TRUE(Top->DraggingOut());
    EXPECT_EQ(Bottom->DropIndex(), 3);
    const TRect Marker = Bottom->State().DropMarkerRect(3);
    EXPECT_EQ(Marker.Bottom, Bottom->Height());
    EXPECT_EQ(Marker.Top, Bottom->Height() - Bottom->State().FTabHeight);
    Screen->Release();
    Application->ProcessMessages();
    EXPECT_EQ(Dropped, 3);
    EXPECT_EQ(Top->Tabs()->Count(), 3);
    EXPECT_EQ(Bottom->Tabs()->Count(), 5);
    delete Form;
}

// A copy of the default skin folder with a bottom tab sheet of one colour per frame, at 1x and
// 2x, the size of the tab sheets; or with the one named file changed.
class BottomSkin : public testing::Test {
  protected:
    void SetUp() override {
        Dir = std::filesystem::temp_directory_path() /
              ("nimb-bottom-skin-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        for (const auto& E : std::filesystem::directory_iterator(AssetPath("skin/default")))
            std::filesystem::copy_file(E.path(), Dir / E.path().filename());
        for (int Scale : {1, 2})
            WriteSheet(Scale == 1 ? "tabsbottom.png" : "tabsbottom@2x.png", Scale, 0);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }

  public:
    // Three frames of the tab sheet's size at Scale (and Grow rows taller), one colour each.
    void WriteSheet(const std::string& Name, int Scale, int Grow) {
        const std::shared_ptr<const TSkin> Default = ReadSkin(AssetPath("skin/default"));
        const TBitmap& Like = *(Scale == 1 ? Default->Sheets1x : Default->Sheets2x)[skTabs];
        TBitmap Sheet;
        Sheet.SetSize(Like.Width(), Like.Height() + Grow);
        for (int Y = 0; Y < Sheet.Height(); ++Y)
            for (int X = 0; X < Sheet.Width(); ++X)
                Sheet.SetPixel(X, Y, Colours[std::min(Y / (Like.Height() / 3), 2)]);
        SavePngFile(Sheet, (Dir / Name).string());
    }
    static constexpr uint32_t Colours[3] = {0xFF204080, 0xFF802040, 0xFF408020};
    std::filesystem::path Dir;
};

// A strip along the bottom draws the skin's own bottom sheet as it is, at 1x and 2x; along the
// top, and with a skin that has none, the tab sheet as ever.
TEST_F(BottomSkin, ABottomStripDrawsTheSkinsBottomSheetAsItIs) {
    for (const int Scale : {1, 2}) {
        auto S = MakeDemoStrip();
        if (Scale != 1)
            S->ChangeScale(Scale, 1);
        LoadSkin(S.get(), Dir.string());
        S->SetTabPosition(tpBottom);
        MakeBare(*S);
        S->SetSelectedTab(0);
        TOffscreen Shot(S->Width(), S->Height());
        S->PaintTo(Shot.DC());
        // The middle of the second tab, in its normal frame's colour.
        const TRect R = S->TabRect(1);
        EXPECT_EQ(Shot.Pixel((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), Colours[0])
            << Scale << "x";
        S->SetTabPosition(tpTop);
        S->PaintTo(Shot.DC());
        EXPECT_NE(Shot.Pixel((R.Left + R.Right) / 2, 10 * Scale), Colours[0]) << Scale << "x";
    }
}

// The folder's bottom sheet is checked as the other sheets are: its size is the tab sheet's,
// and its @2x partner comes with its 1x sheet.
TEST_F(BottomSkin, AWrongBottomSheetIsNamed) {
    struct Row {
        const char* Name;
        std::function<void(BottomSkin&)> Break;
        const char* File;
    };
    for (const Row& R : {
             Row{"TallerThanTheTabSheet",
                 [](BottomSkin& F) { F.WriteSheet("tabsbottom.png", 1, 3); }, "tabsbottom.png"},
             Row{"TwoTimesOutOfStep",
                 [](BottomSkin& F) { F.WriteSheet("tabsbottom@2x.png", 2, 6); },
                 "tabsbottom@2x.png"},
             Row{"NoOneTimesSheet",
                 [](BottomSkin& F) { std::filesystem::remove(F.Dir / "tabsbottom.png"); },
                 "tabsbottom.png"},
             Row{"NoTwoTimesSheet",
                 [](BottomSkin& F) { std::filesystem::remove(F.Dir / "tabsbottom@2x.png"); },
                 "tabsbottom@2x.png"},
         }) {
        SCOPED_TRACE(R.Name);
        SetUp();
        R.Break(*this);
        std::vector<TSkinProblem> Problems;
        EXPECT_EQ(ReadSkin(Dir.string(), Problems), nullptr);
        ASSERT_EQ(Problems.size(), 1u);
        EXPECT_EQ(Problems[0].File, R.File);
    }
    SetUp();
    std::vector<TSkinProblem> Problems;
    EXPECT_NE(ReadSkin(Dir.string(), Problems), nullptr) << "the good folder";
}

} // namespace
