// The desktop's motion preference read from a real X server (DesktopMotionPreference), for
// tests/xsettings.sh:
//   xsettings_probe publish VALUE   owns the XSETTINGS selection of screen 0 with
//                                   Gtk/EnableAnimations = VALUE, as a settings daemon does,
//                                   prints "ready" and waits to be ended
//   xsettings_probe ask             prints what the framework reads: "reduce" or "none"
#include <nimbtabs/platform/Backend.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// XSETTINGS data holding one integer setting, least significant byte first.
std::vector<unsigned char> Settings(const std::string& Name, int Value) {
    std::vector<unsigned char> D;
    auto Card = [&D](unsigned long V, int Bytes) {
        for (int I = 0; I < Bytes; ++I)
            D.push_back((unsigned char)(V >> (8 * I)));
    };
    D.push_back(0); // byte order
    D.insert(D.end(), 3, 0);
    Card(1, 4);     // serial
    Card(1, 4);     // settings
    D.push_back(0); // an integer
    D.push_back(0);
    Card(Name.size(), 2);
    D.insert(D.end(), Name.begin(), Name.end());
    D.insert(D.end(), (4 - Name.size() % 4) % 4, 0);
    Card(0, 4); // last change
    Card((unsigned long)(unsigned int)Value, 4);
    return D;
}

int Publish(int Value) {
    Display* D = XOpenDisplay(nullptr);
    if (!D) {
        std::fprintf(stderr, "xsettings_probe: no X display\n");
        return 1;
    }
    const Window W = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 1, 1, 0, 0, 0);
    const Atom Property = XInternAtom(D, "_XSETTINGS_SETTINGS", False);
    const std::vector<unsigned char> Data = Settings("Gtk/EnableAnimations", Value);
    XChangeProperty(D, W, Property, Property, 8, PropModeReplace, Data.data(), int(Data.size()));
    XSetSelectionOwner(D, XInternAtom(D, "_XSETTINGS_S0", False), W, CurrentTime);
    XSync(D, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (XEvent E;;)
        XNextEvent(D, &E);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "publish") == 0)
        return Publish(std::atoi(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "ask") == 0) {
        std::printf("%s\n", nimb::DesktopMotionPreference() == nimb::mpReduce ? "reduce" : "none");
        return 0;
    }
    std::fprintf(stderr, "usage: xsettings_probe publish VALUE | ask\n");
    return 2;
}
