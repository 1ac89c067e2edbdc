// The demo program's entry: start the application, create the window from its form resource
// and run the loop until the window closes. `nimbtabs-demo --help` lists the options; the
// start-up itself, its command line and its exit statuses are the programs' shell's
// (programs/shell/Shell.h).
#include "Shell.h"
#include "Unit1.h"

namespace {

// The sizes are written out by hand and belong together: 492 x 249 at scale 2 is 984 x 498. A
// change to the form's client size has to be carried into both.
const char* const HelpIntro =
    "\n"
    "Shows the TNimbTabs example window: a skinnable tab strip and the controls that\n"
    "change its options while it runs.\n"
    "\n"
    "Options:\n"
    "  (none)                  open the window on the desktop. The display comes from\n"
    "                          DISPLAY or WAYLAND_DISPLAY (X11 first, then Wayland);\n"
    "                          with neither, or when no server answers there, the\n"
    "                          program says so and exits with status 1.\n"
    "  --screenshot FILE.png   draw the window on an in-memory screen, write its client\n"
    "                          area (492 x 249 pixels) to FILE.png and exit. Needs no\n"
    "                          display. The name must end in .png.\n"
    "  --script \"STEPS\"        with --screenshot: play pointer steps on the window before\n"
    "                          the picture is taken.\n"
    "  --scale S               draw at scale S (1, 1.25, 1.5, 2 ...) whatever the display\n"
    "                          reports (NIMB_SCALE does the same); at 2 the window is\n"
    "                          984 x 498 pixels.\n"
    "  --editable              let the MaxTabWidth and TabsOverlapping edits take typed\n"
    "                          digits and Backspace (the form makes them read-only, so\n"
    "                          that only their arrows change them).\n"
    "  -h, --help              show this help and exit.\n"
    "\n";

// The statuses describe what Run answers, since main returns that number unchanged.
const char* const HelpOutro =
    "\n"
    "Example:\n"
    "  nimbtabs-demo --screenshot shot.png --script \"click 478 19; key ctrl+tab; wheel -1\"\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed (also after an error was shown in a message box), or the\n"
    "     screenshot was written\n"
    "  1  no display could be opened, or the screenshot could not be made or written\n"
    "  2  the command line is not understood\n";

// Adds to the shell what is the demo's own: its help texts, the --editable switch and the window.
class TDemo : public TProgramShell {
  public:
    // The flag is registered in the body because the base is constructed before FEditable gets its
    // initial value.
    TDemo()
        : TProgramShell({"nimbtabs-demo",
                         "[--scale S] [--editable] [--screenshot FILE.png [--script \"STEPS\"]]",
                         HelpIntro,
                         HelpOutro,
                         {}}) {
        AddFlag("--editable", FEditable);
    }

  protected:
    // Reads FEditable, so the switch takes effect only if the command line has been parsed by the
    // time this is called.
    TForm& CreateMainForm() override {
        // Form1 has to be set before the lines below, which dereference it. The edits
        // LetEditsTakeTyping changes are null until TForm1's constructor has looked them up.
        Application->CreateForm(Form1);
        if (FEditable)
            LetEditsTakeTyping(*Form1);
        return *Form1;
    }

  private:
    bool FEditable = false;
};

} // namespace

int main(int argc, char** argv) {
    // The temporary lives until the full expression ends, so FEditable stays valid throughout Run.
    return TDemo().Run(argc, argv);
}
