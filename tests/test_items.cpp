// The tabs as items of the strip's collection: default captions, pictures, and the repaint
// every change asks for.
#include "Probe.h"

#include <gtest/gtest.h>

using namespace nimb;

namespace {

// Only pixel (3, 3) is given a colour, which is enough for a test to recognise the icon's copy by
// reading that one pixel back.
std::unique_ptr<TIcon> SomeIcon(uint32_t Pixel = 0xFF336699) {
    auto I = std::make_unique<TIcon>();
    I->Image().SetSize(16, 16);
    I->Image().SetPixel(3, 3, Pixel);
    return I;
}

} // namespace

TEST(Items, AppendedTabGetsTheNextNumberAndRepaints) {
    TProbeTabs S(nullptr);
    S.AddTabs(4);
    // The count restarts after the four set-up tabs, so the 2 expected below belongs to the single
    // Add.
    S.Invalidations = 0;
    TTNimbItem* T = S.Tabs()->Add();
    EXPECT_EQ(T->Caption(), "NimbTab 5");
    // Add itself lays nothing out: position and width are still 0 when it returns.
    EXPECT_EQ(TTabItemProbe::Left(T), 0);
    EXPECT_EQ(TTabItemProbe::Width(T), 0);
    EXPECT_EQ(T->Picture()->Graphic(), nullptr);
    // Once for the insertion, once more from the strip collection's own Add.
    EXPECT_EQ(S.Invalidations, 2);
}

// A strip hears of a new tab once the tab is whole: a program that looks at every tab when the
// strip repaints (a title, a page per tab) reads the new one's caption and picture.
TEST(Items, TheRepaintOfANewTabFindsItWhole) {
    class TLookingTabs : public TProbeTabs {
      public:
        using TProbeTabs::TProbeTabs;
        // Each repaint appends one entry per tab in index order, so the first repaint after an Add
        // fills the front of Seen. A tab without a picture would get a suffix and fail the plain
        // caption comparison.
        void Invalidate() override {
            TProbeTabs::Invalidate();
            for (int I = 0; I < Tabs()->Count(); ++I)
                Seen.push_back(Tabs()->GetItem(I)->Caption() +
                               (Tabs()->GetItem(I)->Picture() ? "" : " without a picture"));
        }
        std::vector<std::string> Seen;
    };
    TLookingTabs S(nullptr);
    S.AddTabs(1);
    S.Seen.clear();
    S.Tabs()->Add();
    ASSERT_FALSE(S.Seen.empty());
    EXPECT_EQ(S.Seen[0], "NimbTab 1");
    EXPECT_EQ(S.Seen[1], "NimbTab 2") << "the insertion's repaint sees the new tab's caption";
}

TEST(Items, CaptionsAreNeverRenumbered) {
    TProbeTabs S(nullptr);
    S.AddTabs(4);
    // Three tabs remain, captioned 2, 3 and 4. The next Add numbers by the new count, 4, so two
    // tabs end up with the same caption.
    S.Tabs()->Delete(0);
    S.Tabs()->Add();
    EXPECT_EQ(S.Tabs()->GetItem(2)->Caption(), "NimbTab 4");
    EXPECT_EQ(S.Tabs()->GetItem(3)->Caption(), "NimbTab 4");
}

TEST(Items, WritersRepaintEvenForTheSameValue) {
    TProbeTabs S(nullptr);
    S.AddTabs(1);
    TTNimbItem* T = S.Tabs()->GetItem(0);
    S.Invalidations = 0;
    T->SetCaption(T->Caption());
    EXPECT_EQ(S.Invalidations, 1);
    // The tab is handed its own picture object here, so the writer has to cope with source and
    // target being the same.
    T->SetPicture(T->Picture());
    EXPECT_EQ(S.Invalidations, 2);
}

TEST(Items, PictureIsCopiedIntoTheTabsOwnObject) {
    TProbeTabs S(nullptr);
    S.AddTabs(1);
    TTNimbItem* T = S.Tabs()->GetItem(0);
    TPicture* Own = T->Picture();
    TPicture Source;
    auto Icon = SomeIcon();
    Source.SetGraphic(Icon.get());
    T->SetPicture(&Source);
    EXPECT_EQ(T->Picture(), Own);
    ASSERT_NE(Own->Graphic(), nullptr);
    EXPECT_NE(Own->Graphic(), Source.Graphic());
    EXPECT_STREQ(Own->Graphic()->ClassName(), "TIcon");

    // Null empties the picture but keeps the object, so a pointer obtained earlier from Picture()
    // still refers to the tab's picture.
    T->SetPicture(nullptr);
    EXPECT_EQ(T->Picture(), Own);
    EXPECT_EQ(Own->Graphic(), nullptr);
}

TEST(Items, ChangingThePictureObjectItselfDoesNotRepaint) {
    TProbeTabs S(nullptr);
    S.AddTabs(1);
    S.Invalidations = 0;
    // Unlike SetPicture, loading a graphic through Picture() bypasses the tab's writer, so a
    // caller who wants it shown has to invalidate the strip.
    auto Icon = SomeIcon();
    S.Tabs()->GetItem(0)->Picture()->SetGraphic(Icon.get());
    EXPECT_EQ(S.Invalidations, 0);
}

TEST(Items, InsideAnUpdateChangesRepaintOnceAtTheEnd) {
    TProbeTabs S(nullptr);
    S.AddTabs(2);
    S.Invalidations = 0;
    // Updates nest: the caption, picture and delete changes are held back, the inner EndUpdate
    // releases nothing, and the outer one repaints once for them all.
    S.Tabs()->BeginUpdate();
    S.Tabs()->BeginUpdate();
    S.Tabs()->GetItem(0)->SetCaption("A");
    S.Tabs()->GetItem(1)->SetPicture(nullptr);
    S.Tabs()->Delete(0);
    EXPECT_EQ(S.Invalidations, 0);
    S.Tabs()->Add(); // the strip collection's Add repaints at once, inside an update too
    EXPECT_EQ(S.Invalidations, 1);
    S.Tabs()->EndUpdate();
    EXPECT_EQ(S.Invalidations, 1);
    S.Tabs()->EndUpdate();
    EXPECT_EQ(S.Invalidations, 2);
}

TEST(Items, ItemChangeIsRaisedOnlyByItsCaller) {
    TProbeTabs S(nullptr);
    int Raised = 0;
    S.Tabs()->OnItemChange = [&](TCollectionItem*) { ++Raised; };
    S.SetBounds(0, 0, 400, 28);
    S.AddTabs(3);
    S.AddTab();
    S.SetSelectedTab(2);
    S.Tabs()->GetItem(0)->SetCaption("x");
    S.DeleteTab(0);
    EXPECT_EQ(Raised, 0);
    // Calling ItemChange directly proves the handler was connected, so the 0 above is not just a
    // handler that never fires.
    S.Tabs()->ItemChange(S.Tabs()->GetItem(0));
    EXPECT_EQ(Raised, 1);
}

TEST(Items, AssigningAWholeTabCollectionCopiesCaptionsAndPictures) {
    TProbeTabs From(nullptr), To(nullptr);
    From.AddTabs(3);
    From.Tabs()->GetItem(1)->SetCaption("Second");
    TPicture P;
    auto Icon = SomeIcon(0xFF00FF00);
    P.SetGraphic(Icon.get());
    From.Tabs()->GetItem(2)->SetPicture(&P);
    // The target starts with more tabs than the source, so the copy must also drop the surplus: 5
    // become 3.
    To.AddTabs(5);
    To.Invalidations = 0;

    To.SetTabs(From.Tabs());

    ASSERT_EQ(To.Tabs()->Count(), 3);
    EXPECT_EQ(To.Tabs()->GetItem(0)->Caption(), "NimbTab 1");
    EXPECT_EQ(To.Tabs()->GetItem(1)->Caption(), "Second");
    auto* Copied = dynamic_cast<TIcon*>(To.Tabs()->GetItem(2)->Picture()->Graphic());
    ASSERT_NE(Copied, nullptr);
    EXPECT_EQ(Copied->Image().Pixel(3, 3), 0xFF00FF00u);
    // An update left open would hold back the target's later repaints.
    EXPECT_EQ(To.Tabs()->UpdateCount(), 0);
    EXPECT_EQ(To.Invalidations, 2); // the collection's closing update, then the writer's own
}

TEST(Items, OutOfRangeIndexIsAListError) {
    TProbeTabs S(nullptr);
    S.AddTabs(5);
    // With five tabs the valid indexes are 0 to 4, so -1 and 5 are the nearest misses on either
    // side.
    for (int Bad : {-1, 5, 100}) {
        try {
            S.Tabs()->GetItem(Bad);
            // Reached only if GetItem did not throw; FAIL leaves the test at once, so the
            // remaining indexes are not tried.
            FAIL() << Bad;
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message(), Format("List index out of bounds (%d)", Bad));
        }
    }
}

TEST(Items, CollectionReportsItsStrip) {
    TProbeTabs S(nullptr);
    // Ownership is followed upwards in two steps, from item to collection and from collection to
    // strip.
    EXPECT_EQ(S.Tabs()->GetOwner(), &S);
    S.AddTabs(1);
    EXPECT_EQ(S.Tabs()->GetItem(0)->GetOwner(), S.Tabs());
}
