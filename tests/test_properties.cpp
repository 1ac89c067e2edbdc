// The strip as a whole: a new strip's state, every writer's compare rule, layout re-run and
// repaint guard, the skin metrics, the prototype and the shadow-text binding.
#include "Probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace nimb;

TEST(Strip, NewStripDefaults) {
    TProbeTabs S(nullptr);
    EXPECT_EQ(S.Tabs()->Count(), 0);
    EXPECT_EQ(S.MaxTabWidth(), 120);
    EXPECT_TRUE(S.HideCloseButton());
    // 16777215 is 0xFFFFFF, white, the same value the TextShadowColor row below writes back as the
    // stored one.
    EXPECT_EQ(S.TextShadowColor(), 16777215);
    EXPECT_EQ(S.State().FHotTab, -1);
    EXPECT_EQ(S.State().FHotCloseButton, -1);
    EXPECT_EQ(S.State().FPressedCloseButton, -1);
    EXPECT_TRUE(S.DoubleBuffered());
    EXPECT_FALSE(S.ShowCloseButtons());
    EXPECT_FALSE(S.TextShadow());
    EXPECT_FALSE(S.ShowAddButton());
    EXPECT_FALSE(S.State().FMouseOutside);
    EXPECT_FALSE(S.State().FScrolling);
    // The selected index is 0 even though there is no tab yet, so it must not be used as proof
    // that a tab exists.
    EXPECT_EQ(S.SelectedTab(), 0);
    for (int V :
         {S.TabMargin(), S.TextY(), S.CloseButtonX(), S.CloseButtonY(), S.IconX(), S.IconY(),
          S.AddButtonX(), S.TabsOverlapping(), S.State().FTabHeight, S.State().FCloseButtonHeight,
          S.State().FBottomHeight, S.State().FAddButtonWidth, S.State().FFirstTab,
          S.State().FEndTab, S.State().FThumbLeft, S.State().FThumbWidth})
        EXPECT_EQ(V, 0);
    EXPECT_EQ(S.PaintStyle(), psStretch);
    EXPECT_EQ(S.State().FAddButtonState, tsNormal);
    EXPECT_EQ(S.Prototype(), nullptr);
    // The sheet bitmaps exist from the start and are empty, not null, which lets other tests size
    // them in place.
    for (TBitmap* B : {S.TabsBitmap(), S.ButtonsBitmap(), S.BottomBitmap(), S.ScrollBottomBitmap(),
                       S.AddButtonBitmap()})
        EXPECT_TRUE(B->Empty());
    EXPECT_FALSE(S.OnTabChange || S.OnDeleteTab || S.OnCanAddTab);
}

// ---------------------------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------------------------

enum Guard { GuardC, GuardR, Always };

// Describes how one property writer behaves. ComparesFirst means that writing the stored value
// does nothing, and Lays that the layout runs again. Repaint names the state that holds the
// repaint back: GuardC while creating, GuardR while reading, Always for neither.
struct WriterRow {
    const char* Name;
    bool ComparesFirst;
    bool Lays;
    Guard Repaint;
    int Extra; // repaints the tab collection asks for by itself on a change
    // Writes the property: a different value when Change is true, else the stored one.
    std::function<void(TProbeTabs&, bool Change)> Write;
};

// Failures and test listings name the row rather than dump its bytes.
void PrintTo(const WriterRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

namespace {

// Builds a strip with the default property values, on which the "no change" branch of each table
// row relies.
std::unique_ptr<TProbeTabs> WriterStrip() {
    auto S = std::make_unique<TProbeTabs>(nullptr);
    S->SetBounds(0, 0, 492, 28);
    S->AddTabs(3);
    return S;
}

TBitmap* Sheet(int W, int H) {
    // The static list owns the bitmaps until the program ends, so a returned pointer stays valid
    // for the test. Growth of the vector moves the owning pointers, not the bitmaps.
    static std::vector<std::unique_ptr<TBitmap>> Keep;
    Keep.push_back(SheetOfSize(W, H));
    return Keep.back().get();
}

} // namespace

class Writers : public testing::TestWithParam<WriterRow> {
  protected:
    // Writes once in the given states and reports how many repaints were asked for and
    // whether the layout ran (a stretch run puts a spoiled end tab back).
    std::pair<int, bool> Run(bool Change, bool Reading, bool Creating) {
        auto S = WriterStrip();
        // With three tabs, 99 cannot be a real end tab, so any other value after the write proves
        // that the layout ran.
        S->State().FEndTab = 99;
        S->SetComponentStateFlag(csReading, Reading);
        S->SetControlStateFlag(csCreating, Creating);
        // Building the strip asks for repaints of its own, so the count restarts right before the
        // write.
        S->Invalidations = 0;
        GetParam().Write(*S, Change);
        return {S->Invalidations, S->State().FEndTab != 99};
    }
};

// Each case writes to a fresh strip four times over: plainly, while reading, while creating, and
// with the stored value. TextShadow, guarded by reading, should give 1, 0, 1 and 0 repaints;
// ShowCloseButtons, which does not compare and is guarded by creating, gives 1, 1, 0 and 1.
TEST_P(Writers, CompareLayoutAndGuard) {
    const WriterRow& R = GetParam();
    auto [Plain, PlainLaid] = Run(true, false, false);
    EXPECT_EQ(Plain, R.Extra + 1) << "a change repaints once";
    EXPECT_EQ(PlainLaid, R.Lays);

    auto [WhileReading, ReadLaid] = Run(true, true, false);
    // The guard holds back just the repaint of the writer. Those in Extra come from the tab
    // collection and still count, so Tabs gives 2 while reading and 1 while creating.
    EXPECT_EQ(WhileReading, R.Extra + (R.Repaint == GuardR ? 0 : 1)) << "while reading";
    // The layout is not subject to the guard: a writer that lays out does so in either state.
    EXPECT_EQ(ReadLaid, R.Lays);

    auto [WhileCreating, CreateLaid] = Run(true, false, true);
    EXPECT_EQ(WhileCreating, R.Extra + (R.Repaint == GuardC ? 0 : 1)) << "while creating";
    EXPECT_EQ(CreateLaid, R.Lays);

    auto [Same, SameLaid] = Run(false, false, false);
    // Extra is left out here, because handing the collection to itself changes nothing and only
    // the writer asks for a repaint.
    EXPECT_EQ(Same, R.ComparesFirst ? 0 : 1) << "the stored value again";
    EXPECT_EQ(SameLaid, R.ComparesFirst ? false : R.Lays);
}

// With C false each row must write the value a new strip already has, such as 120 for MaxTabWidth.
// HideCloseButton starts true, so its row negates the flag. Prototype has no second value to offer
// and writes null both times, which still repaints.
INSTANTIATE_TEST_SUITE_P(
    Strip, Writers,
    testing::Values(
        WriterRow{"ShowCloseButtons", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetShowCloseButtons(C); }},
        WriterRow{"TextShadow", true, false, GuardR, 0,
                  [](TProbeTabs& S, bool C) { S.SetTextShadow(C); }},
        WriterRow{"ShowAddButton", true, true, GuardR, 0,
                  [](TProbeTabs& S, bool C) { S.SetShowAddButton(C); }},
        WriterRow{"HideCloseButton", true, false, GuardR, 0,
                  [](TProbeTabs& S, bool C) { S.SetHideCloseButton(!C); }},
        WriterRow{"Font", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) {
                      TFont F;
                      // Starting from a copy of the current font makes the unchanged write an
                      // equal font in a different object. The repaint still expected then shows
                      // that the writer compares neither.
                      F.Assign(S.Font());
                      if (C)
                          F.SetHeight(-20);
                      S.SetFont(&F);
                  }},
        WriterRow{"Tabs", false, false, GuardC, 1,
                  [](TProbeTabs& S, bool C) {
                      // The donor strip is local to the lambda, so the tabs have to be taken over
                      // during the call; nothing may point into its collection afterwards.
                      TNimbTabs Other(nullptr);
                      Other.Tabs()->Add();
                      S.SetTabs(C ? Other.Tabs() : S.Tabs());
                  }},
        WriterRow{"SelectedTab", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetSelectedTab(C ? 2 : 0); }},
        WriterRow{"MaxTabWidth", false, true, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetMaxTabWidth(C ? 90 : 120); }},
        WriterRow{"TabMargin", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetTabMargin(C ? 7 : 0); }},
        WriterRow{"TextY", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetTextY(C ? 2 : 0); }},
        WriterRow{"CloseButtonX", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetCloseButtonX(C ? 4 : 0); }},
        WriterRow{"CloseButtonY", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetCloseButtonY(C ? 1 : 0); }},
        WriterRow{"IconX", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetIconX(C ? 3 : 0); }},
        WriterRow{"IconY", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetIconY(C ? 4 : 0); }},
        WriterRow{"AddButtonX", true, true, GuardR, 0,
                  [](TProbeTabs& S, bool C) { S.SetAddButtonX(C ? -5 : 0); }},
        WriterRow{"TabsOverlapping", false, true, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetTabsOverlapping(C ? 5 : 0); }},
        WriterRow{"TextShadowColor", true, false, GuardR, 0,
                  [](TProbeTabs& S, bool C) { S.SetTextShadowColor(C ? clBlack : clWhite); }},
        WriterRow{"TabsBitmap", false, false, GuardC, 0,
                  [](TProbeTabs& S, bool C) { S.SetTabsBitmap(C ? Sheet(25, 75) : nullptr); }},
        WriterRow{"ButtonsBitmap", false, false, Always, 0,
                  [](TProbeTabs& S, bool C) { S.SetButtonsBitmap(C ? Sheet(31, 48) : nullptr); }},
        WriterRow{"BottomBitmap", false, false, Always, 0,
                  [](TProbeTabs& S, bool C) { S.SetBottomBitmap(C ? Sheet(1, 5) : nullptr); }},
        WriterRow{
            "ScrollBottomBitmap", false, false, Always, 0,
            [](TProbeTabs& S, bool C) { S.SetScrollBottomBitmap(C ? Sheet(1, 5) : nullptr); }},
        WriterRow{"AddButtonBitmap", false, false, Always, 0,
                  [](TProbeTabs& S, bool C) { S.SetAddButtonBitmap(C ? Sheet(22, 60) : nullptr); }},
        WriterRow{"PaintStyle", true, true, GuardR, 0,
                  [](TProbeTabs& S, bool C) { S.SetPaintStyle(C ? psScroll : psStretch); }},
        WriterRow{"Prototype", false, false, Always, 0,
                  [](TProbeTabs& S, bool) { S.SetPrototype(nullptr); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Strip, SelectedTabClampsAndAlwaysRaisesTabChange) {
    auto S = WriterStrip();
    S->AddTabs(1);
    std::vector<int> Seen;
    // The handler reads the property back, which shows that the new index is stored before the
    // event is raised.
    S->OnTabChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, S.get());
        Seen.push_back(S->SelectedTab());
    };
    // With four tabs -3 becomes 0 and 9 becomes 4, so the upper limit is the tab count, one past
    // the last index. Writing 2 twice raises the event twice.
    for (int V : {-3, 9, 4, 2, 2})
        S->SetSelectedTab(V);
    EXPECT_EQ(Seen, (std::vector<int>{0, 4, 4, 2, 2}));
}

// ---------------------------------------------------------------------------------------------
// Skin metrics
// ---------------------------------------------------------------------------------------------

TEST(Strip, LoadedMeasuresSheetsFilledInPlace) {
    // The first four numbers size the sheets, the last four are the metrics expected from them.
    // Tab and close button sheets hold three frames, so 75 and 76 rows both give 25, 50 gives 16
    // and 2 gives 0. The bottom height and the add button width are taken whole.
    struct Row {
        int TabsH, ButtonsH, BottomH, AddW;
        int TabHeight, CloseHeight, BottomHeight, AddWidth;
    };
    for (Row R : {Row{75, 48, 5, 22, 25, 16, 5, 22}, Row{76, 50, 0, 0, 25, 16, 0, 0},
                  Row{2, 0, 1, 3, 0, 0, 1, 3}}) {
        TProbeTabs S(nullptr);
        S.SetComponentStateFlag(csReading, true);
        // A size of 0 leaves the sheet empty, which covers the metric of a missing sheet as well.
        if (R.TabsH)
            S.TabsBitmap()->SetSize(25, R.TabsH);
        if (R.ButtonsH)
            S.ButtonsBitmap()->SetSize(31, R.ButtonsH);
        if (R.BottomH)
            S.BottomBitmap()->SetSize(1, R.BottomH);
        if (R.AddW)
            S.AddButtonBitmap()->SetSize(R.AddW, 60);
        EXPECT_EQ(S.State().FTabHeight, 0) << "sheets filled in place are not measured yet";
        S.SetComponentStateFlag(csReading, false);
        // Clearing the count here leaves the repaint asked for by Loaded itself as the one to be
        // checked.
        S.Invalidations = 0;
        S.Loaded();
        EXPECT_EQ(S.State().FTabHeight, R.TabHeight);
        EXPECT_EQ(S.State().FCloseButtonHeight, R.CloseHeight);
        EXPECT_EQ(S.State().FBottomHeight, R.BottomHeight);
        EXPECT_EQ(S.State().FAddButtonWidth, R.AddWidth);
        EXPECT_EQ(S.Invalidations, 1);
    }
}

TEST(Strip, LoadedLaysOutBeforeMeasuringTheAddButton) {
    TProbeTabs S(nullptr);
    S.SetBounds(0, 0, 492, 28);
    S.AddTabs(8);
    S.SetShowAddButton(true);
    S.AddButtonBitmap()->SetSize(22, 60);
    S.Loaded();
    // The run inside Loaded still reserved an add button 0 wide.
    EXPECT_EQ(S.TabLeft(7) + S.TabWidth(7), 492);
    EXPECT_EQ(S.State().FAddButtonWidth, 22);
}

TEST(Strip, NoneEmptiesASheetAndZeroesItsMetric) {
    TProbeTabs S(nullptr);
    // The writer measures at once, unlike a sheet sized in place, which waits for Loaded.
    S.SetAddButtonBitmap(Sheet(22, 60));
    EXPECT_EQ(S.State().FAddButtonWidth, 22);
    S.SetAddButtonBitmap(nullptr);
    EXPECT_TRUE(S.AddButtonBitmap()->Empty());
    EXPECT_EQ(S.State().FAddButtonWidth, 0);
}

TEST(Strip, SheetWritersCopyTheImage) {
    TProbeTabs S(nullptr);
    TBitmap* Source = Sheet(2, 3);
    Source->SetPixel(1, 2, 0xFF102030);
    S.SetTabsBitmap(Source);
    // The source is changed after the call. The old pixel in the strip shows that it owns a
    // separate image, so callers may alter or free theirs.
    Source->SetPixel(1, 2, 0);
    EXPECT_NE(S.TabsBitmap(), Source);
    EXPECT_EQ(S.TabsBitmap()->Pixel(1, 2), 0xFF102030u);
}

// ---------------------------------------------------------------------------------------------
// Prototype
// ---------------------------------------------------------------------------------------------

namespace {

// Gives each setting a value other than its default, so that a test can tell a copied property
// from one left alone. IconX, IconY and AddButtonX are set for the same reason, although a
// borrower does not take them.
std::unique_ptr<TProbeTabs> PrototypeStrip(TComponent* Owner = nullptr) {
    auto P = std::make_unique<TProbeTabs>(Owner);
    P->SetTabMargin(7);
    P->SetTextY(2);
    P->SetCloseButtonX(4);
    P->SetCloseButtonY(1);
    P->SetMaxTabWidth(99);
    P->SetTabsOverlapping(5);
    P->SetIconX(3);
    P->SetIconY(4);
    P->SetAddButtonX(-5);
    P->Font()->SetName("Segoe UI");
    P->Font()->SetHeight(-12);
    P->SetTabsBitmap(Sheet(25, 75));
    P->SetButtonsBitmap(Sheet(31, 48));
    P->SetBottomBitmap(Sheet(1, 5));
    P->SetAddButtonBitmap(Sheet(22, 60));
    return P;
}

} // namespace

TEST(Prototype, CopiesSettingsAndMetricsButNotTheRest) {
    auto P = PrototypeStrip();
    TProbeTabs S(nullptr);
    S.SetBounds(0, 0, 300, 28);
    S.AddTabs(2);
    // Two tabs of 120 fit into 300, so this run fixes their width at the maximum. The check after
    // the copy relies on it: the maximum drops to 99 while the tabs stay at 120.
    S.ChangingTabWidth();
    S.Invalidations = 0;
    S.SetPrototype(P.get());
    // Many settings are copied, but the assignment asks for a single repaint.
    EXPECT_EQ(S.Invalidations, 1);
    EXPECT_EQ(S.TabMargin(), 7);
    EXPECT_EQ(S.TextY(), 2);
    EXPECT_EQ(S.CloseButtonX(), 4);
    EXPECT_EQ(S.CloseButtonY(), 1);
    EXPECT_EQ(S.MaxTabWidth(), 99);
    EXPECT_EQ(S.TabsOverlapping(), 5);
    EXPECT_EQ(S.Font()->Name(), "Segoe UI");
    EXPECT_EQ(S.Font()->Height(), -12);
    EXPECT_EQ(S.State().FTabHeight, 25);
    EXPECT_EQ(S.State().FCloseButtonHeight, 16);
    EXPECT_EQ(S.State().FBottomHeight, 5);
    EXPECT_EQ(S.State().FAddButtonWidth, 22);
    // The prototype holds 3, 4 and -5 here; the zeros show that these offsets stay with the
    // borrowing strip.
    EXPECT_EQ(S.IconX(), 0);
    EXPECT_EQ(S.IconY(), 0);
    EXPECT_EQ(S.AddButtonX(), 0);
    EXPECT_TRUE(S.TabsBitmap()->Empty()) << "sheets are borrowed, not copied";
    EXPECT_EQ(S.TabWidth(0), 120) << "the layout does not re-run";

    // Letting go of the prototype repaints once more but does not undo the copy, so settings and
    // metrics keep the borrowed values.
    S.SetPrototype(nullptr);
    EXPECT_EQ(S.Invalidations, 2);
    EXPECT_EQ(S.TabMargin(), 7);
    EXPECT_EQ(S.State().FTabHeight, 25);
}

TEST(Prototype, OwnSheetWriterMeasuresTheOwnSheet) {
    auto P = PrototypeStrip();
    TProbeTabs S(nullptr);
    S.SetPrototype(P.get());
    S.SetTabsBitmap(Sheet(10, 30));
    // The new sheet gives 30 / 3 = 10, replacing the 25 taken from the prototype, which
    // nevertheless stays assigned.
    EXPECT_EQ(S.State().FTabHeight, 10);
    EXPECT_EQ(S.Prototype(), P.get());
}

TEST(Prototype, LoadedMeasuresThePrototype) {
    auto P = PrototypeStrip();
    TProbeTabs S(nullptr);
    // The strip's own sheet would measure 10. The 25 expected after Loaded is 75 / 3, so the
    // prototype's sheet takes precedence there.
    S.TabsBitmap()->SetSize(25, 30);
    S.SetPrototype(P.get());
    S.Loaded();
    EXPECT_EQ(S.State().FTabHeight, 25);
}

TEST(Prototype, DestroyedPrototypeIsDropped) {
    auto P = PrototypeStrip();
    TProbeTabs S(nullptr);
    S.SetPrototype(P.get());
    S.Invalidations = 0;
    // Destroying the prototype must reach the borrower, which clears its pointer and repaints;
    // otherwise it would go on using a freed strip.
    P.reset();
    EXPECT_EQ(S.Prototype(), nullptr);
    EXPECT_EQ(S.Invalidations, 1);
    EXPECT_EQ(S.State().FTabHeight, 25) << "the metrics stay as they were";
}

TEST(Prototype, BorrowerDestroyedFirstLeavesThePrototypeSound) {
    auto P = PrototypeStrip();
    {
        // The inner scope destroys the borrower first. The prototype is then lent again and
        // finally destroyed, so it must not still refer to the strip that is gone.
        TProbeTabs S(nullptr);
        S.SetPrototype(P.get());
    }
    auto Q = PrototypeStrip();
    TProbeTabs S2(nullptr);
    S2.SetPrototype(P.get());
    S2.SetPrototype(Q.get()); // switching lets go of the first one
    // S2 has already switched to Q, so the end of P must leave its pointer alone.
    P.reset();
    EXPECT_EQ(S2.Prototype(), Q.get());
}

TEST(Prototype, SiblingsUnderOneOwnerGoTogether) {
    TComponent Owner(nullptr);
    // Ownership passes from the smart pointer to Owner, and the test deletes P by hand. The strip
    // must then drop out of its owner's list, or Owner would free it a second time.
    auto* P = PrototypeStrip(&Owner).release();
    auto* S = new TProbeTabs(&Owner);
    S->SetPrototype(P);
    delete P;
    EXPECT_EQ(S->Prototype(), nullptr);
    // Owner frees S.
}

// ---------------------------------------------------------------------------------------------
// Shadow text binding
// ---------------------------------------------------------------------------------------------

class ShadowBinding : public testing::Test {
  protected:
    // The hidden export and the bound routine are shared by the whole process. The export has to
    // be visible again before the lookup is repeated, or later tests would start without the
    // routine.
    void TearDown() override {
        BuiltinModules::SetExportHidden("comctl32.dll", "DrawShadowText", false);
        LoadDrawShadowText();
    }
};

TEST_F(ShadowBinding, BindsWhenTheRoutineExists) {
    TProbeTabs S(nullptr);
    S.SetTextShadow(true);
    EXPECT_TRUE(S.TextShadow());
    EXPECT_NE(DrawShadowTextProc, nullptr);
}

TEST_F(ShadowBinding, MissingRoutineLeavesShadowOffAndStillRepaints) {
    // The export must be hidden before the shadow is switched on, because that write does the
    // lookup.
    BuiltinModules::SetExportHidden("comctl32.dll", "DrawShadowText", true);
    TProbeTabs S(nullptr);
    S.SetTextShadow(true);
    EXPECT_FALSE(S.TextShadow());
    EXPECT_EQ(S.Invalidations, 1);
    EXPECT_EQ(DrawShadowTextProc, nullptr);
    // With nothing bound the wrapper returns 0 and does not call through the null pointer.
    EXPECT_EQ(CallDrawShadowText(nullptr, u"x", -1, nullptr, 0, 0, 0, 2, 1), 0);
}

TEST_F(ShadowBinding, AFailedLookupUnbindsForEveryStrip) {
    TProbeTabs A(nullptr), B(nullptr);
    A.SetTextShadow(true);
    BuiltinModules::SetExportHidden("comctl32.dll", "DrawShadowText", true);
    B.SetTextShadow(true);
    // Each strip keeps its own flag but the routine is shared: the failed lookup by B clears the
    // binding, while A still reports its shadow as on.
    EXPECT_TRUE(A.TextShadow());
    EXPECT_FALSE(B.TextShadow());
    EXPECT_EQ(DrawShadowTextProc, nullptr);
}

TEST(Strip, RegisterPutsTheStripOnSamples) {
    Register();
    // Registering twice must still leave one entry on the palette page, which the size check
    // confirms.
    Register();
    auto Classes = PaletteClasses("Samples");
    ASSERT_EQ(Classes.size(), 1u);
    EXPECT_STREQ(Classes[0].Name, "TNimbTabs");
    // Created without an owner, the component belongs to the caller, so the smart pointer frees
    // it.
    std::unique_ptr<TComponent> Made(Classes[0].Create(nullptr));
    EXPECT_STREQ(Made->ClassName(), "TNimbTabs");
}
