// The showcase window: a browser-like window whose strip along the top of the client area
// fits its tabs (psFit) and offers every extra the strip has: close buttons, the add button,
// middle-click close, reordering, hints for cut captions, the keyboard shortcuts and a context
// menu on the tabs. Below it a
// page shows the selected tab. The window title tells the state, so a script can watch it:
//
//   <selected tab caption> - NimbTabs showcase (<n> tabs)
//   NimbTabs showcase (<n> tabs)                                (when no tab is selected)
//
// Tabs may be dragged out of the strip: into another showcase window's strip, or onto the
// desktop, where a new showcase window opens at the drop point holding the tab. A window whose
// last tab leaves closes, and the program ends when its last window closes. A tab's page goes
// with it.
#pragma once

#include <nimbtabs/NimbTabs.h>
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/StdCtrls.h>

#include <map>
#include <string>
#include <vector>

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
    // The client size of a window opened for a torn-off tab.
    static constexpr int32_t TornOffWidth = 640, TornOffHeight = 400;
    // The smallest client area a window may be given: room for a few tabs, the tab list and the
    // page's controls (their widest, the notes edit, ends at 344).
    static constexpr int32_t MinClientWidth = 360, MinClientHeight = 200;

    // The first window holds StartTabs tabs; a window opened for a torn-off tab starts empty.
    enum ETabsAtStart { tsStartTabs, tsNoTabs };
    explicit TShowcaseForm(TComponent* AOwner, ETabsAtStart Start = tsStartTabs);
    ~TShowcaseForm() override;
    const char* ClassName() const override { return "TShowcaseForm"; }
    TShowcaseTabs* Strip() const { return FStrip; }
    // The title for the strip's present state.
    std::string Title() const;
    // Turns on the tabs' states: Home pinned, News busy for its first BusySeconds, Mail
    // modified, and two colour groups (Docs and Calendar, Photos and Music); and tabs that
    // slide into their places (Animate).
    void ShowTabStates();
    // Turns on the cards on hover, each with a preview of its tab's page that the window draws:
    // the page's heading, whether it is kept and its notes, in the tab's own colours.
    void ShowTabCards();
    static constexpr unsigned BusyMilliseconds = 10000;
    // Turns on the tabs that call for the user (TabCalls.cpp): Mail and Chat need attention,
    // Calendar too after CallMilliseconds; Music's speaker mutes it; Maps downloads, its
    // progress ring running for its first DownloadMilliseconds.
    void ShowTabCalls();
    static constexpr unsigned CallMilliseconds = 6000;
    static constexpr unsigned DownloadMilliseconds = 8000;
    // Refuses more than Limit tabs (0: no limit), and says so ahead: the add button is drawn
    // disabled while the window holds Limit tabs or more.
    void SetTabLimit(int Limit);
    static constexpr int MaxTabLimit = 10000;
    // Whether a window that closes while others stay open is freed, its strip, tabs, pages and
    // surfaces with it, once the event in hand is handled (off: it stays, hidden, until the
    // program ends, so a session that tears off and closes windows grows by each one). The
    // program turns it on; a test that keeps a closed window to look at leaves it off.
    static void SetFreeClosedWindows(bool Value) { FFreeClosedWindows = Value; }
    // How many pages the program keeps: one for each tab of every window.
    static std::size_t PageCount() { return Pages().size(); }
    // Puts the tabs along the top (the start) or the bottom edge, or in a column down the left
    // or the right side, ColumnWidth wide, with the page beside it. The tab menu offers the top
    // and the sides; Ctrl+Shift+B switches between the top and the bottom from anywhere in the
    // window.
    void SetTabPosition(TTabPosition Position);
    static constexpr int32_t ColumnWidth = 220;
    // A column narrows to icons, widens over the page while the pointer rests on it, and is
    // dragged by its inner edge between MinColumn and MaxColumn; the page stays beside it.
    void SetColumnCollapsed(bool Collapsed);
    static constexpr int32_t MinColumn = 120, MaxColumn = 480;
    // The tabs wrapped into at most MaxShownRows rows (psRows) or fitted into one (psFit);
    // Ctrl+Shift+R switches them from anywhere in the window.
    void SetTabRows(bool Rows);
    static constexpr int MaxShownRows = 3;

    // The window's controls scale on their own: the page is arranged beside the strip once
    // they all have, not halfway through, when the strip's new size would place a page that is
    // then scaled again.
    void ChangeScale(int32_t M, int32_t D) override;

  private:
    // Brings the title and the page in line with the strip.
    void Sync();
    // Puts the strip along its edge or down its side and the page beside it, as high as the
    // strip's rows leave.
    void ArrangeStrip();
    void AddTabCaptioned(const std::string& Caption);

    struct TPage {
        bool Pinned = false;
        std::string Notes;
    };

    // The tab menu's commands, on the tab it was opened on.
    void CloseOthers();
    void CloseToTheRight();
    // Draws tab Index's page, small, into Image for its card.
    void DrawPreview(int Index, TBitmap& Image);
    // A tab dropped on the desktop: a new window there takes it.
    void TearOff(int Index, TPoint ScreenPoint, bool& Accept);
    // Closes the window once the event in hand is handled, when its last tab has left.
    void CloseIfEmptied();
    // The page of every tab of every window, so that a page goes where its tab goes.
    static std::map<const TTNimbItem*, TPage>& Pages();
    // Frees Window, which is closing, from a timer of the main window's once the event in hand
    // is handled, where no window is in the middle of handling anything.
    static void FreeLater(TShowcaseForm* Window);
    static std::vector<TShowcaseForm*>& ClosedWindows(); // closed, waiting to be freed
    static inline bool FFreeClosedWindows = false;

    TShowcaseTabs* FStrip;
    TPopupMenu* FTabMenu;
    TPanel* FPage;
    TLabel* FHeading;
    TLabel* FPlace;
    TCheckBox* FPinned;
    TEdit* FNotes;
    std::map<const TTNimbItem*, TPage>& FPages; // what each tab's page holds (Pages())
    TTimer* FCloseLater = nullptr;              // closes the window after its last tab left
    TTimer* FFreeClosed = nullptr;              // frees closed windows (FreeLater)
    const TTNimbItem* FShown = nullptr;         // the tab whose page shows now
    TTimer* FNewsLoaded = nullptr;              // ends News's busy spell (ShowTabStates)
    TTimer* FCallLater = nullptr;               // Calendar's call for attention (ShowTabCalls)
    TTimer* FDownload = nullptr;                // steps Maps's progress (ShowTabCalls)
    int FNextNumber = 1;                        // for the captions of new tabs
    int FTabLimit = 0;                          // the most tabs the add button makes; 0: any
    bool FSyncing = false;
    int32_t FRowHeight = 0; // the strip's height along the top, kept while it is a column
    bool FScaling = false;  // ChangeScale is under way
};
