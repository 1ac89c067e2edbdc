// The showcase window: a browser-like window whose strip along the top of the client area
// fits its tabs (psFit) and offers every extra the strip has: close buttons, the add button,
// middle-click close, reordering, hints for cut captions, the keyboard shortcuts and a context
// menu on the tabs. Below it a
// page shows the selected tab. The window title tells the state, so a script can watch it:
//
//   <selected tab caption> - NimbTabs showcase (<n> tabs)      ("NULL" when none is selected)
#pragma once

#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/StdCtrls.h>

#include <map>
#include <string>

using namespace nimb;

// The strip with one hook: every change of the tabs ends in a repaint request, so the window
// learns of the state after a change (and not in the middle of it, where OnDeleteTab and
// OnTabChange fire) by hearing of that request.
class TShowcaseTabs : public TNimbTabs {
  public:
    using TNimbTabs::TNimbTabs;
    void Invalidate() override;
    TNotifyEvent OnChanged;
};

class TShowcaseForm : public TForm {
  public:
    static constexpr int32_t StartWidth = 900, StartHeight = 600;
    static constexpr int StartTabs = 20;

    explicit TShowcaseForm(TComponent* AOwner);
    const char* ClassName() const override { return "TShowcaseForm"; }
    TShowcaseTabs* Strip() const { return FStrip; }
    // The title for the strip's present state.
    std::string Title() const;
    // Turns on the tabs' states: Home pinned, News busy for its first BusySeconds, Mail
    // modified, and two colour groups (Docs and Calendar, Photos and Music).
    void ShowTabStates();
    static constexpr unsigned BusyMilliseconds = 10000;

  private:
    // Brings the title and the page in line with the strip.
    void Sync();
    void AddTabCaptioned(const std::string& Caption);

    struct TPage {
        bool Pinned = false;
        std::string Notes;
    };

    // The tab menu's commands, on the tab it was opened on.
    void CloseOthers();
    void CloseToTheRight();

    TShowcaseTabs* FStrip;
    TPopupMenu* FTabMenu;
    TPanel* FPage;
    TLabel* FHeading;
    TLabel* FPlace;
    TCheckBox* FPinned;
    TEdit* FNotes;
    std::map<const TTNimbItem*, TPage> FPages; // what each tab's page holds
    const TTNimbItem* FShown = nullptr;        // the tab whose page shows now
    TTimer* FNewsLoaded = nullptr;             // ends News's busy spell (ShowTabStates)
    int FNextNumber = 1;                       // for the captions of new tabs
    bool FSyncing = false;
};
