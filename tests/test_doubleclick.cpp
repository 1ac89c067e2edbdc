// Double clicks on the strip, as the screen delivers them (the second press of a double click
// comes as WM_LBUTTONDBLCLK): OnTabDblClick over a tab, and with AddOnDoubleClick a new tab
// over the empty strip through OnCanAddTab. On a button the second press is one more press.
#include "FormStrip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nimb;

namespace {

using TLog = std::vector<std::string>;

class DoubleClick : public TFormStrip {
  protected:
    void SetUp() override {
        TFormStrip::SetUp();
        // Tabs 80 wide (at 0, 75, 150, 225), the add button from 300 to 322, the empty strip
        // past it.
        Strip->SetMaxTabWidth(80);
        Strip->OnTabDblClick = [this](TObject* Sender, int Index) {
            Spy.Log.push_back("TabDblClick " + std::to_string(Index) +
                              TEventSpy::State(*Strip, Sender));
        };
        Application->ProcessMessages();
    }
    void DoubleClickAt(int X, int Y) {
        Click(X, Y);
        Click(X, Y, 2);
    }
};

} // namespace

TEST_F(DoubleClick, RaisesItsEventOrAddsATab) {
    struct {
        const char* Name;
        bool AddOnDoubleClick, Veto;
        int X, Y;
        TLog Events;
    } Rows[] = {
        {"ATab",
         false,
         false,
         110,
         10,
         {"TabChange [selected 2 of 4, first 0 end 4]",
          "TabDblClick 1 [selected 2 of 4, first 0 end 4]"}},
        {"TheSelectedTab",
         false,
         false,
         30,
         10,
         {"TabDblClick 0 [selected 1 of 4, first 0 end 4]"}},
        {"TheEmptyStripWithoutTheOption", false, false, 420, 10, {}},
        {"TheEmptyStripAdds",
         true,
         false,
         420,
         10,
         {"CanAddTab 4 [selected 1 of 4, first 0 end 4]",
          "TabChange [selected 5 of 5, first 0 end 4]"}},
        {"BelowTheTabsAdds",
         true,
         false,
         420,
         22,
         {"CanAddTab 4 [selected 1 of 4, first 0 end 4]",
          "TabChange [selected 5 of 5, first 0 end 4]"}},
        {"TheHostVetoes", true, true, 420, 10, {"CanAddTab 4 [selected 1 of 4, first 0 end 4]"}},
        {"ATabWithTheOptionIsStillATab",
         true,
         false,
         180,
         10,
         {"TabChange [selected 3 of 4, first 0 end 4]",
          "TabDblClick 2 [selected 3 of 4, first 0 end 4]"}},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Name);
        while (Strip->Tabs()->Count() > 4)
            Strip->DeleteTab(4);
        Strip->SetSelectedTab(1);
        MoveTo(480, 200); // off the strip, so the next click starts afresh
        Strip->SetAddOnDoubleClick(R.AddOnDoubleClick);
        Spy.Veto = R.Veto;
        Spy.Log.clear();
        DoubleClickAt(R.X, R.Y);
        EXPECT_EQ(Spy.Log, R.Events);
    }
}

TEST_F(DoubleClick, OnTheAddButtonItIsTwoPresses) {
    // The host refuses, so the button stays where it is for the second press.
    Strip->SetAddOnDoubleClick(true);
    Spy.Veto = true;
    Spy.Log.clear();
    DoubleClickAt(310, 12);
    EXPECT_EQ(Spy.Log, (TLog{"CanAddTab 4 [selected 1 of 4, first 0 end 4]",
                             "CanAddTab 4 [selected 1 of 4, first 0 end 4]"}));
}

TEST_F(DoubleClick, OnCloseButtonsItClosesTwoTabs) {
    Strip->SetShowCloseButtons(true);
    Strip->SetHideCloseButton(false);
    Application->ProcessMessages();
    // Tab 1's close button: its right edge 4 in from the tab's (155), 31 wide, rows 1 to 17.
    DoubleClickAt(140, 8);
    EXPECT_EQ(Strip->Tabs()->Count(), 2);
}
