// A tab's parts for each state and option that places one, and the hit test and the paint
// agreeing on every column of the strip.
#include "DemoStrip.h"
#include "TabGeometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace nimb;

namespace {

// LaidOutParts belongs to the strip's private state, so this probe reaches it through State() and
// re-exports the parts type under a name the tests can use.
class TPartsProbe : public TProbeTabs {
  public:
    using TTabParts = TNimbTabsPrivate::TTabParts;
    TTabParts LaidOutParts(int Index) const { return State().LaidOutParts(Index); }
    using TProbeTabs::TProbeTabs;
};

std::unique_ptr<TPartsProbe> DemoPartsStrip() {
    auto S = std::make_unique<TPartsProbe>(nullptr);
    ReadDemoStrip(S.get());
    S->SetBounds(0, 0, S->Width(), S->Height());
    return S;
}

// WM_NCHITTEST carries screen coordinates, so the client point is converted first. The tests here
// ignore the returned value and call this for its side effect: it moves the hot tab and the hot
// close button.
int HitTest(TNimbTabs& S, int X, int Y) {
    const TPoint P = S.ClientToScreen({X, Y});
    return S.Perform(WM_NCHITTEST, 0, MakeLParam(P.X, P.Y));
}

// A rectangle as the table writes it: {left, top, right, bottom}, or {} for none.
struct TBox {
    int64_t L = 0, T = 0, R = 0, B = 0;
    bool operator==(const TBox&) const = default;
};
// A rectangle with no width or no height becomes {}, whatever its position. A part laid out at
// 5..5 therefore compares equal to a part that is not there.
TBox BoxOf(const TStripRect& S) {
    return S.Left < S.Right && S.Top < S.Bottom ? TBox{S.Left, S.Top, S.Right, S.Bottom} : TBox{};
}
// GoogleTest prints both sides of a failed comparison through these operators, in the same order
// as the table writes its numbers.
std::ostream& operator<<(std::ostream& O, const TBox& B) {
    return O << "{" << B.L << ", " << B.T << ", " << B.R << ", " << B.B << "}";
}

// What the table states of a tab: each part's rectangle ({} for one not shown), the caption's
// columns and every column the tab paints.
struct TParts {
    TBox Frame, Close, Icon, Dot, Spinner, Initial, Band;
    int64_t TextLeft, TextRight, PaintLeft, PaintRight;
    bool operator==(const TParts&) const = default;
};
std::ostream& operator<<(std::ostream& O, const TParts& P) {
    return O << "frame " << P.Frame << " close " << P.Close << " icon " << P.Icon << " dot "
             << P.Dot << " spinner " << P.Spinner << " initial " << P.Initial << " band " << P.Band
             << " text " << P.TextLeft << ".." << P.TextRight << " paint " << P.PaintLeft << ".."
             << P.PaintRight;
}

// Close button, dot, spinner and initial have a flag of their own, and their rectangles count only
// when it is set. Frame, icon box and band have none, so for them an empty rectangle alone means
// absent.
TParts PartsOf(const TPartsProbe& S, int Index) {
    const TPartsProbe::TTabParts T = S.LaidOutParts(Index);
    TParts P{};
    P.Frame = BoxOf(T.Frame);
    if (T.CloseShown)
        P.Close = BoxOf(T.Close);
    P.Icon = BoxOf(T.IconBox);
    if (T.DotShown)
        P.Dot = BoxOf(T.Dot);
    if (T.SpinnerShown)
        P.Spinner = BoxOf(T.Spinner);
    if (T.InitialShown)
        P.Initial = BoxOf(T.Initial);
    P.Band = BoxOf(T.Band);
    P.TextLeft = T.TextLeft;
    P.TextRight = T.TextRight;
    P.PaintLeft = T.PaintLeft;
    P.PaintRight = T.PaintRight;
    return P;
}

// A dot sheet of 6 x 6 and a spinner of four 12 x 12 frames, opaque.
std::unique_ptr<TBitmap> OpaqueSheet(int W, int H, uint32_t Colour) {
    auto B = SheetOfSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B->SetPixel(X, Y, Colour);
    return B;
}

// Expected lists, in order: frame, close, icon, dot, spinner, initial, band, then the text's left
// and right and the paint's left and right. In the Demo row the second tab's frame starts at 115,
// since tabs 120 wide overlap by 5; its icon stands 3 further in at 118, and the text runs from
// the icon's right edge, 134, to 229, 6 short of the frame's end.
struct TPartsRow {
    const char* Name;
    std::function<void(TPartsProbe&)> Prepare;
    int Index; // the tab the row looks at, 0-based
    TParts Expected;
};

// GoogleTest finds this by argument type and prints the row's name instead of the bytes of the
// struct.
void PrintTo(const TPartsRow& Row, std::ostream* O) {
    *O << Row.Name;
}

class TabParts : public testing::TestWithParam<TPartsRow> {};

// Each row gets a fresh strip, so no state carries over from one row to the next. Nothing is
// painted: the parts are read straight from the layout.
TEST_P(TabParts, StandWhereTheirStateAndOptionsPutThem) {
    auto S = DemoPartsStrip();
    GetParam().Prepare(*S);
    EXPECT_EQ(PartsOf(*S, GetParam().Index), GetParam().Expected);
}

void CloseButtonsEverywhere(TPartsProbe& S) {
    S.SetShowCloseButtons(true);
    S.SetHideCloseButton(false);
}

const TPartsRow PartsRows[] = {
    {"Demo",
     [](TPartsProbe&) {},
     1,
     {{115, 0, 235, 25}, {}, {118, 4, 134, 20}, {}, {}, {}, {}, 134, 229, 115, 235}},
    {"CloseButtonsOnEveryTab",
     CloseButtonsEverywhere,
     1,
     {{115, 0, 235, 25}, {200, 1, 231, 17}, {118, 4, 134, 20}, {}, {}, {}, {}, 134, 198, 115, 235}},
    {"CloseButtonOnTheHotTabOnly",
     [](TPartsProbe& S) {
         // Column 160 lies in the second tab, 115 to 235. The hover is what brings its button out:
         // the ModifiedShowsItsDot row sets the same option without a hover and expects no button
         // on that tab.
         S.SetShowCloseButtons(true);
         S.Perform(CM_MOUSEENTER, 0, 0);
         HitTest(S, 160, 12);
     },
     1,
     {{115, 0, 235, 25}, {200, 1, 231, 17}, {118, 4, 134, 20}, {}, {}, {}, {}, 134, 198, 115, 235}},
    {"NoIcon",
     [](TPartsProbe& S) { S.Tabs()->GetItem(1)->SetPicture(nullptr); },
     1,
     {{115, 0, 235, 25}, {}, {}, {}, {}, {}, {}, 117, 229, 115, 235}},
    {"Pinned",
     [](TPartsProbe& S) { S.Tabs()->GetItem(1)->SetPinned(true); },
     0,
     {{0, 0, 36, 25}, {}, {10, 4, 26, 20}, {}, {}, {}, {}, 19, 19, 0, 36}},
    {"PinnedWithoutIcon",
     [](TPartsProbe& S) {
         // The picture has to go before the pin. Pinning moves the tab to the front, after which
         // GetItem(1) is a different tab; that is also why this row looks at index 0.
         S.Tabs()->GetItem(1)->SetPicture(nullptr);
         S.Tabs()->GetItem(1)->SetPinned(true);
     },
     0,
     {{0, 0, 36, 25}, {}, {}, {}, {}, {2, 2, 34, 25}, {}, 2, 2, 0, 36}},
    {"ModifiedShowsItsDot",
     [](TPartsProbe& S) {
         // With this option on, the dot is centred where the close button would stand, at 200 to
         // 231 across and 1 to 17 down: 200 + (31 - 6) / 2 = 212 and 1 + (16 - 6) / 2 = 6. The
         // text still ends at 198, as it does beside a button.
         S.SetShowCloseButtons(true);
         S.SetModifiedBitmap(OpaqueSheet(6, 6, 0xFF000000).get());
         S.Tabs()->GetItem(1)->SetModified(true);
     },
     1,
     {{115, 0, 235, 25}, {}, {118, 4, 134, 20}, {212, 6, 218, 12}, {}, {}, {}, 134, 198, 115, 235}},
    {"BusyTurnsInPlaceOfItsIcon",
     [](TPartsProbe& S) {
         // The spinner is centred in the 16 x 16 icon box, so a 12-wide frame starts at 118 + 2 =
         // 120 and 4 + 2 = 6. The icon box is still reported while the spinner stands in it.
         S.SetBusyBitmap(OpaqueSheet(12, 48, 0xFF000000).get());
         S.Tabs()->GetItem(1)->SetBusy(true);
     },
     1,
     {{115, 0, 235, 25}, {}, {118, 4, 134, 20}, {}, {120, 6, 132, 18}, {}, {}, 134, 229, 115, 235}},
    {"Banded",
     [](TPartsProbe& S) { S.Tabs()->GetItem(1)->SetColor(0x0000FF); },
     1,
     {{115, 0, 235, 25}, {}, {118, 4, 134, 20}, {}, {}, {}, {118, 0, 232, 3}, 134, 229, 115, 235}},
    {"SqueezedToTheNarrowest",
     [](TPartsProbe& S) {
         // Tabs at the minimum of 40 still overlap by 5, so the second one starts at 35.
         S.SetPaintStyle(psFit);
         S.SetMinTabWidth(40);
         for (int I = 0; I < 20; ++I)
             S.Tabs()->Add();
         S.ChangingTabWidth();
     },
     1,
     {{35, 0, 75, 25}, {}, {41, 4, 57, 20}, {}, {}, {}, {}, 60, 69, 35, 75}},
    {"KeepContentMargins",
     [](TPartsProbe& S) { S.SetKeepContentMargins(true); },
     1,
     {{115, 0, 235, 25}, {}, {121, 4, 137, 20}, {}, {}, {}, {}, 140, 226, 115, 235}},
    {"ScaledTwice",
     [](TPartsProbe& S) {
         // Each number is double that of the CloseButtonsOnEveryTab row except the text's right
         // end. The gap of 2 before the button does not scale, so it is 400 - 2 = 398 and not 396.
         CloseButtonsEverywhere(S);
         S.ChangeScale(2, 1);
     },
     1,
     {{230, 0, 470, 50}, {400, 2, 462, 34}, {236, 8, 268, 40}, {}, {}, {}, {}, 268, 398, 230, 470}},
};

// The names become parts of test names, so each has to be unique in its table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(States, TabParts, testing::ValuesIn(PartsRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The hit test and the paint on every column: a strip of solid sheets (each frame of the tabs and
// of the close buttons in a colour of its own) with no captions or icons, so that what a pixel
// shows tells which look is drawn there.
constexpr uint32_t HotButton = 0xFFF0F000;

// Stacks the frames from top to bottom, one colour each. The sheet has room for three, so the list
// must not be longer.
std::unique_ptr<TBitmap> Frames(int W, int FrameH, std::initializer_list<uint32_t> Colours) {
    auto B = SheetOfSize(W, 3 * FrameH);
    int Frame = 0;
    for (uint32_t C : Colours) {
        for (int Y = Frame * FrameH; Y < (Frame + 1) * FrameH; ++Y)
            for (int X = 0; X < W; ++X)
                B->SetPixel(X, Y, C);
        ++Frame;
    }
    return B;
}

void SolidSheets(TPartsProbe& S) {
    S.SetTextShadow(false);
    for (int I = 0; I < S.Tabs()->Count(); ++I) {
        S.Tabs()->GetItem(I)->SetCaption("");
        S.Tabs()->GetItem(I)->SetPicture(nullptr);
    }
    S.SetTabsBitmap(Frames(30, 22, {0xFF2040C0, 0xFFC02020, 0xFF20C040}).get());
    // HotButton fills the middle frame, the one painted for a hot close button. No other frame may
    // use that colour, because the test recognises a hot button by this pixel value alone.
    S.SetButtonsBitmap(Frames(12, 10, {0xFF101010, HotButton, 0xFF00F0F0}).get());
    S.ChangingTabWidth();
}

struct TAgreeRow {
    const char* Name;
    std::function<void(TPartsProbe&)> Prepare;
};

void PrintTo(const TAgreeRow& Row, std::ostream* O) {
    *O << Row.Name;
}

class HitAndPaint : public testing::TestWithParam<TAgreeRow> {};

// For every column, on a row through the close buttons and on one below them: the tab the hit
// test lights is the one whose parts hold the column, its close button lights exactly inside the
// button the parts place, and the paint then shows the hot button's frame exactly there.
TEST_P(HitAndPaint, AgreeOnEveryColumn) {
    auto S = DemoPartsStrip();
    SolidSheets(*S);
    // Prepare runs after the solid sheets are set, so a row that scales the strip scales them too.
    // Width, selection and button position are read only afterwards, because a row can change all
    // three.
    GetParam().Prepare(*S);
    S->Perform(CM_MOUSEENTER, 0, 0);
    TOffscreen Target(S->Width(), S->Height());
    const int Selected = S->SelectedIndex();
    // At 1x the button frames are 10 high, so 4 down falls inside a button and 11 down falls below
    // it.
    const int32_t CloseTop = int32_t(S->CloseButtonRect(0).Top);
    for (const int Y : {CloseTop + 4, CloseTop + 11}) {
        for (int X = 0; X < S->Width(); ++X) {
            // The hit test comes first in each step. It sets the hot state that the checks read
            // and the paint draws, and whether a tab shows its close button can depend on that
            // state too.
            HitTest(*S, X, Y);
            SCOPED_TRACE(testing::Message() << "at " << X << ", " << Y);
            int Holder = -1;
            // Frames overlap, so a column can lie in two of them; TabHolds is given the overlap to
            // settle it, and the first tab that holds the column counts. Tabs with a negative
            // Place.Left are passed over, and Holder stays -1 where no tab stands.
            for (int I = 0; I < S->Tabs()->Count() && Holder < 0; ++I) {
                const TPartsProbe::TTabParts T = S->LaidOutParts(I);
                if (T.Place.Left >= 0 &&
                    TabHolds(T.Frame.Left, T.Frame.Width(), S->TabsOverlapping(), X))
                    Holder = I;
            }
            ASSERT_EQ(S->TabAt({X, Y}), Holder);
            // The selected tab never becomes the hot tab, though its close button can still be the
            // hot one, as the check further down allows.
            ASSERT_EQ(S->State().FHotTab, Holder == Selected ? -1 : Holder);
            int CloseHolder = -1;
            if (Holder >= 0) {
                const TPartsProbe::TTabParts T = S->LaidOutParts(Holder);
                if (T.CloseShown && ButtonHolds(T.Close.Left, X, T.Close.Right) &&
                    ButtonHolds(T.Close.Top, Y, T.Close.Bottom))
                    CloseHolder = Holder;
            }
            ASSERT_EQ(S->State().FHotCloseButton, CloseHolder);
            S->PaintTo(Target.DC());
            // This works both ways: a hot button must show its colour under the pointer, and that
            // colour may appear at no other probed point. ASSERT stops at the first bad column,
            // which the trace names.
            ASSERT_EQ(Target.Pixel(X, Y) == HotButton, CloseHolder >= 0);
        }
    }
}

const TAgreeRow AgreeRows[] = {
    {"Demo", [](TPartsProbe&) {}},
    {"CloseButtonsOnEveryTab", CloseButtonsEverywhere},
    {"CloseButtonsOnTheHotAndSelectedTab", [](TPartsProbe& S) { S.SetShowCloseButtons(true); }},
    {"CloseButtonsOnlyWhereWideEnough",
     [](TPartsProbe& S) {
         // The demo's tabs are 120 wide, short of the minimum of 200 set here.
         CloseButtonsEverywhere(S);
         S.SetCloseButtonMinWidth(200);
     }},
    {"OptionsChangedAfterAHover",
     [](TPartsProbe& S) {
         // The hover happens under the old options, and the buttons are turned on while that hot
         // state stands. With the pinned tab 36 wide in front, column 160 falls in the third tab,
         // which starts at 31 + 115 = 146.
         S.Tabs()->GetItem(3)->SetPinned(true);
         S.Perform(CM_MOUSEENTER, 0, 0);
         HitTest(S, 160, 12);
         CloseButtonsEverywhere(S);
     }},
    {"PinnedTab",
     [](TPartsProbe& S) {
         CloseButtonsEverywhere(S);
         S.Tabs()->GetItem(2)->SetPinned(true);
     }},
    {"SqueezedAndScrolled",
     [](TPartsProbe& S) {
         CloseButtonsEverywhere(S);
         S.SetPaintStyle(psFit);
         S.SetMinTabWidth(40);
         for (int I = 0; I < 20; ++I)
             S.Tabs()->Add();
         S.ChangingTabWidth();
         S.SetFirstTab(5);
     }},
    {"NoOverlap",
     [](TPartsProbe& S) {
         CloseButtonsEverywhere(S);
         S.SetTabsOverlapping(0);
     }},
    {"OverlappingMoreThanATab",
     [](TPartsProbe& S) {
         // An overlap of 130 is wider than a tab of 120, so plain subtraction would step each tab
         // 10 to the left of the one before. The row fixes no positions; it asks only that hit
         // test, parts and paint agree.
         CloseButtonsEverywhere(S);
         S.SetTabsOverlapping(130);
     }},
    {"ScaledTwice",
     [](TPartsProbe& S) {
         CloseButtonsEverywhere(S);
         S.ChangeScale(2, 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(States, HitAndPaint, testing::ValuesIn(AgreeRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
