// What the desktop asks of programs that animate: the environment's NIMB_REDUCE_MOTION, the
// screen's answer, and on X the XSETTINGS that desktops publish for every toolkit (GNOME's and
// Xfce's settings daemons, xsettingsd), read through libX11 loaded at run time so that the
// framework needs no X11 headers or link.
//
// Sections:
//   1. The application's question
//   2. Reading XSETTINGS data
//   3. Asking the X display
#include <nimbtabs/platform/Backend.h>
#include <nimbtabs/platform/Forms.h>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. The application's question
// ---------------------------------------------------------------------------------------------

bool TApplication::ReducedMotion() const {
    if (const char* Asked = std::getenv("NIMB_REDUCE_MOTION");
        Asked && std::strcmp(Asked, "1") == 0)
        return true;
    return FBackend && FBackend->MotionPreference() == mpReduce;
}

TMotionPreference TBackend::MotionPreference() const {
    return Interactive() ? DesktopMotionPreference() : mpNoPreference;
}

// ---------------------------------------------------------------------------------------------
// 2. Reading XSETTINGS data
// ---------------------------------------------------------------------------------------------

namespace {

// The XSETTINGS name of GTK's gtk-enable-animations.
constexpr const char* EnableAnimations = "Gtk/EnableAnimations";

// Reads the data in the byte order its first byte names, never past its end.
class TSettingsReader {
  public:
    TSettingsReader(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
    bool Has(size_t N) const { return N <= FSize - FAt; }
    bool Skip(size_t N) {
        if (!Has(N))
            return false;
        FAt += N;
        return true;
    }
    bool Card8(uint8_t& V) {
        if (!Has(1))
            return false;
        V = FData[FAt++];
        return true;
    }
    bool Card16(uint16_t& V) {
        if (!Has(2))
            return false;
        const uint8_t* P = FData + FAt;
        V = FMsbFirst ? uint16_t(P[0] << 8 | P[1]) : uint16_t(P[1] << 8 | P[0]);
        FAt += 2;
        return true;
    }
    bool Card32(uint32_t& V) {
        if (!Has(4))
            return false;
        const uint8_t* P = FData + FAt;
        V = FMsbFirst ? uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3]
                      : uint32_t(P[3]) << 24 | uint32_t(P[2]) << 16 | uint32_t(P[1]) << 8 | P[0];
        FAt += 4;
        return true;
    }
    // A string of N bytes padded to a multiple of four.
    bool Text(size_t N, std::string& V) {
        const size_t Padded = (N + 3) / 4 * 4;
        if (N > FSize || !Has(Padded))
            return false;
        V.assign(reinterpret_cast<const char*>(FData + FAt), N);
        FAt += Padded;
        return true;
    }
    void SetMsbFirst(bool Value) { FMsbFirst = Value; }

  private:
    const uint8_t* FData;
    size_t FSize;
    size_t FAt = 0;
    bool FMsbFirst = false;
};

} // namespace

TMotionPreference MotionPreferenceFromXSettings(const uint8_t* Data, size_t Size) {
    if (!Data)
        return mpNoPreference;
    TSettingsReader R(Data, Size);
    // The header: the byte order (0 least significant byte first, 1 most), three unused
    // bytes, the serial and the number of settings.
    uint8_t Order = 0;
    uint32_t Serial = 0, Count = 0;
    if (!R.Card8(Order) || Order > 1)
        return mpNoPreference;
    R.SetMsbFirst(Order == 1);
    if (!R.Skip(3) || !R.Card32(Serial) || !R.Card32(Count))
        return mpNoPreference;
    // Each setting: its type (0 integer, 1 string, 2 colour), an unused byte, its name, the
    // serial of its last change, and its value.
    for (uint32_t I = 0; I < Count; ++I) {
        uint8_t Type = 0;
        uint16_t NameLength = 0;
        uint32_t LastChange = 0;
        std::string Name;
        if (!R.Card8(Type) || !R.Skip(1) || !R.Card16(NameLength) || !R.Text(NameLength, Name) ||
            !R.Card32(LastChange))
            return mpNoPreference;
        switch (Type) {
        case 0: {
            uint32_t Value = 0;
            if (!R.Card32(Value))
                return mpNoPreference;
            if (Name == EnableAnimations)
                return Value == 0 ? mpReduce : mpNoPreference;
            break;
        }
        case 1: {
            uint32_t Length = 0;
            std::string Value;
            if (!R.Card32(Length) || !R.Text(Length, Value))
                return mpNoPreference;
            break;
        }
        case 2:
            if (!R.Skip(8))
                return mpNoPreference;
            break;
        default:
            return mpNoPreference;
        }
    }
    return mpNoPreference;
}

// ---------------------------------------------------------------------------------------------
// 3. Asking the X display
// ---------------------------------------------------------------------------------------------

namespace {

// Xlib's types as the calls below take them; the library is reached by name only.
using XDisplay = void;
using XAtom = unsigned long;
using XWindow = unsigned long;
using XErrorHandler = int (*)(XDisplay*, void*);

// The settings owner's _XSETTINGS_SETTINGS property, from a connection of its own: the
// screen's connection (SDL's, Qt's) is not the framework's to use.
TMotionPreference AskXDisplay() {
    const char* Name = std::getenv("DISPLAY");
    if (!Name || !*Name)
        return mpNoPreference;
    void* X11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!X11)
        return mpNoPreference;
    auto Sym = [X11](const char* S) { return dlsym(X11, S); };
    auto Open = reinterpret_cast<XDisplay* (*)(const char*)>(Sym("XOpenDisplay"));
    auto Close = reinterpret_cast<int (*)(XDisplay*)>(Sym("XCloseDisplay"));
    auto DefaultScreen = reinterpret_cast<int (*)(XDisplay*)>(Sym("XDefaultScreen"));
    auto InternAtom = reinterpret_cast<XAtom (*)(XDisplay*, const char*, int)>(Sym("XInternAtom"));
    auto GetOwner = reinterpret_cast<XWindow (*)(XDisplay*, XAtom)>(Sym("XGetSelectionOwner"));
    auto GetProperty =
        reinterpret_cast<int (*)(XDisplay*, XWindow, XAtom, long, long, int, XAtom, XAtom*, int*,
                                 unsigned long*, unsigned long*, unsigned char**)>(
            Sym("XGetWindowProperty"));
    auto Free = reinterpret_cast<int (*)(void*)>(Sym("XFree"));
    auto SetHandler = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(Sym("XSetErrorHandler"));
    auto Sync = reinterpret_cast<int (*)(XDisplay*, int)>(Sym("XSync"));
    TMotionPreference Answer = mpNoPreference;
    if (Open && Close && DefaultScreen && InternAtom && GetOwner && GetProperty && Free &&
        SetHandler && Sync) {
        if (XDisplay* D = Open(Name)) {
            // The owner may go between the two requests; Xlib's own handler would end the
            // program over the error that follows, so a quiet one stands in meanwhile.
            XErrorHandler Old = SetHandler([](XDisplay*, void*) { return 0; });
            const std::string Selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(D));
            const XAtom SettingsAtom = InternAtom(D, "_XSETTINGS_SETTINGS", 0);
            if (XWindow Owner = GetOwner(D, InternAtom(D, Selection.c_str(), 0))) {
                XAtom Type = 0;
                int Format = 0;
                unsigned long Items = 0, After = 0;
                unsigned char* Data = nullptr;
                // Success is 0; the whole property, whatever its length.
                if (GetProperty(D, Owner, SettingsAtom, 0, LONG_MAX / 4, 0, SettingsAtom, &Type,
                                &Format, &Items, &After, &Data) == 0 &&
                    Data) {
                    if (Type == SettingsAtom && Format == 8)
                        Answer = MotionPreferenceFromXSettings(Data, Items);
                    Free(Data);
                }
            }
            Sync(D, 0);
            SetHandler(Old);
            Close(D);
        }
    }
    dlclose(X11);
    return Answer;
}

} // namespace

TMotionPreference DesktopMotionPreference() {
    static const TMotionPreference Answer = AskXDisplay();
    return Answer;
}

} // namespace nimb
