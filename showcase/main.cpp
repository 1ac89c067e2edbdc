// The showcase program: a browser-like window with the strip's extras (see Showcase.h).
//
//   nimbtabs-showcase                     the window on the desktop
//   nimbtabs-showcase --screenshot F.png  the same window on an in-memory screen, written to F.png
//       [--script "STEPS"]                after the steps of STEPS (the demo's script steps)
//   nimbtabs-showcase --tab-states ...    with the tabs' states on: pinned, busy, modified, groups,
//                                         tabs that slide into their places, and tabs that
//                                         call for the user (attention, a speaker, progress)
//   nimbtabs-showcase --tab-cards ...     with a card below a tab the pointer rests on, previews
//                                         of the pages drawn by the window
//   nimbtabs-showcase --scale S ...       at scale S whatever the display says (as NIMB_SCALE)
//   nimbtabs-showcase --bottom --rows ... the strip along the bottom edge, its tabs in rows
//
// The start-up, the command line and the exit statuses are the programs' shell's
// (programs/shell/Shell.h), so the window comes from the same module the demo loads, a
// screenshot run never maps SDL and one installed module serves both programs.
#include "Shell.h"
#include "Showcase.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

const char* const HelpIntro =
    "\n"
    "Shows a browser-like window: the tab strip along the top with close buttons, the add\n"
    "button, tabs that move when dragged, a context menu and hints, and a page below it.\n"
    "\n"
    "Options:\n"
    "  (none)                  open the window on the desktop. The display comes from\n"
    "                          DISPLAY or WAYLAND_DISPLAY (X11 or Wayland); with neither,\n"
    "                          or when no server answers there, the program says so and\n"
    "                          exits with status 1.\n"
    "  --screenshot FILE.png   draw the window on an in-memory screen, write its client\n"
    "                          area (900 x 600 pixels at scale 1) to FILE.png and exit.\n"
    "                          Needs no display.\n"
    "  --script \"STEPS\"        with --screenshot: play pointer and key steps on the\n"
    "                          window before the picture is taken (the steps of\n"
    "                          'nimbtabs-demo --help').\n"
    "  --scale S               draw at scale S (1, 1.25, 1.5, 2 ...; 0.5 to 4) whatever\n"
    "                          the display reports (NIMB_SCALE does the same); at 2 the\n"
    "                          window is 1800 x 1200 pixels.\n"
    "  --tab-states            turn on the tabs' states: Home pinned, News busy for its\n"
    "                          first 10 s, Mail modified, Docs and Calendar in the\n"
    "                          colour group Work, Photos and Music in Leisure; tabs slide\n"
    "                          into their places (unless NIMB_REDUCE_MOTION=1 or the\n"
    "                          desktop asks for reduced motion); Mail and Chat need\n"
    "                          attention, Calendar too after 6 s; Music's speaker\n"
    "                          mutes it; Maps's progress ring runs for its first 8 s.\n"
    "  --tab-cards             a card opens below a tab the pointer rests on, with its\n"
    "                          full caption, its hint and a preview of its page.\n"
    "  --max-tabs N            refuse more than N tabs (1 to 10000): the add button is\n"
    "                          drawn disabled while the window holds N.\n"
    "  --tabs POSITION         put the tabs along the top (the start) or the bottom edge,\n"
    "                          or in a column down the left or the right: top, bottom,\n"
    "                          left or right. The tab menu offers the top and the sides,\n"
    "                          Ctrl+Shift+B in the window switches the top and the bottom.\n"
    "  --bottom                the same as --tabs bottom: the strip along the window's\n"
    "                          bottom edge, its tabs opening upward.\n"
    "  --collapsed             with --tabs left or right: the column collapsed to icons.\n"
    "  --rows                  wrap the tabs into rows, at most 3 shown, the rest reached\n"
    "                          by the band or the wheel (Ctrl+Shift+R switches).\n"
    "  -h, --help              show this help and exit.\n"
    "\n";

const char* const HelpOutro =
    "\n"
    "Example:\n"
    "  nimbtabs-showcase --screenshot shot.png --script \"move 470 14; wait 600\"\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed, or the screenshot was written\n"
    "  1  no display could be opened, or the window or the screenshot could not be made\n"
    "  2  the command line is not understood\n";

class TShowcase : public TProgramShell {
  public:
    TShowcase()
        : TProgramShell({"nimbtabs-showcase",
                         "[--tab-states] [--tab-cards] [--scale S] [--max-tabs N] "
                         "[--tabs POSITION [--collapsed]] [--bottom] [--rows] "
                         "[--screenshot FILE.png "
                         "[--script \"STEPS\"]]",
                         HelpIntro,
                         HelpOutro,
                         {hrFirst, vrSeparate, srWrittenLast, weExitFailure}}) {
        AddFlag("--tab-states", FTabStates);
        AddFlag("--tab-cards", FTabCards);
        AddOption("--max-tabs", FMaxTabsText);
        AddOption("--tabs", FPositionText);
        AddFlag("--collapsed", FCollapsed);
        AddFlag("--bottom", FBottom);
        AddFlag("--rows", FRows);
    }

  protected:
    std::string CheckOptions() override {
        if (FPositionText) {
            const std::string& P = *FPositionText;
            if (P == "top")
                FPosition = tpTop;
            else if (P == "bottom")
                FPosition = tpBottom;
            else if (P == "left")
                FPosition = tpLeft;
            else if (P == "right")
                FPosition = tpRight;
            else
                return "--tabs needs top, bottom, left or right, not '" + P + "'";
        }
        if (FBottom) {
            if (FPositionText && FPosition != tpBottom)
                return "--bottom and --tabs " + *FPositionText + " ask for two places";
            FPosition = tpBottom;
        }
        if (FCollapsed && FPosition != tpLeft && FPosition != tpRight)
            return "--collapsed needs --tabs left or --tabs right";
        if (!FMaxTabsText)
            return "";
        const char* Text = FMaxTabsText->c_str();
        char* End = nullptr;
        errno = 0;
        const long N = std::strtol(Text, &End, 10);
        if (End == Text || *End || errno || N < 1 || N > TShowcaseForm::MaxTabLimit)
            return "--max-tabs needs a whole number from 1 to " +
                   std::to_string(TShowcaseForm::MaxTabLimit) + ", not '" + *FMaxTabsText + "'";
        FMaxTabs = int(N);
        return "";
    }

    // Hover follows what moves under a still pointer: a moved or resized window, a scrolled
    // strip, the tab that takes a closed one's place.
    void Initialized() override { Application->SetRetestStillPointer(true); }

    TForm& CreateMainForm() override {
        // A window closed for good goes with all it holds, as a browser's does.
        TShowcaseForm::SetFreeClosedWindows(true);
        TShowcaseForm* Form = nullptr;
        Application->CreateForm(Form);
        if (FTabStates) {
            Form->ShowTabStates();
            Form->ShowTabCalls();
        }
        if (FTabCards)
            Form->ShowTabCards();
        if (FMaxTabs > 0)
            Form->SetTabLimit(FMaxTabs);
        if (FRows)
            Form->SetTabRows(true);
        if (FPosition != tpTop)
            Form->SetTabPosition(FPosition);
        if (FCollapsed)
            Form->SetColumnCollapsed(true);
        return *Form;
    }

  private:
    bool FTabStates = false;
    bool FTabCards = false;
    bool FBottom = false, FRows = false;
    std::optional<std::string> FMaxTabsText;
    int FMaxTabs = 0;
    std::optional<std::string> FPositionText;
    TTabPosition FPosition = tpTop;
    bool FCollapsed = false;
};

} // namespace

int main(int argc, char** argv) {
    return TShowcase().Run(argc, argv);
}
