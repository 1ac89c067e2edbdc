// Whether to load the screen-reader module, and loading it. The question goes to the session
// bus through libdbus, opened only for it, so a program without an assistive technology maps
// neither ATK nor GLib's bus code, and one without a session bus asks nothing.
#include "AtkLoader.h"

#include "AtkModule.h"
#include "SdlLoader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

using namespace nimb;

namespace {

// The few libdbus calls the question needs, taken from the library at run time. The types are
// opaque here; the error structure is the size libdbus documents (two strings and padding).
struct TDBusError {
    const char* Name;
    const char* Message;
    unsigned Dummy;
    void* Padding;
};
struct TDBusIter {
    void* Opaque[14]; // DBusMessageIter: 14 pointer-sized fields at most
};

struct TDBus {
    void* Library = nullptr;
    void (*ErrorInit)(TDBusError*);
    void (*ErrorFree)(TDBusError*);
    void* (*OpenPrivate)(const char*, TDBusError*);
    int (*Register)(void*, TDBusError*);
    void (*Close)(void*);
    void (*Unref)(void*);
    void* (*NewCall)(const char*, const char*, const char*, const char*);
    int (*AppendArgs)(void*, int, ...);
    void* (*SendBlock)(void*, void*, int, TDBusError*);
    void (*MessageUnref)(void*);
    int (*IterInit)(void*, TDBusIter*);
    int (*IterType)(TDBusIter*);
    void (*IterRecurse)(TDBusIter*, TDBusIter*);
    void (*IterGet)(TDBusIter*, void*);
    int (*IterNext)(TDBusIter*);
    void (*SetAutoStart)(void*, int);

    bool Load() {
        Library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!Library)
            return false;
        auto Get = [this](auto& F, const char* Name) {
            F = reinterpret_cast<std::remove_reference_t<decltype(F)>>(dlsym(Library, Name));
            return F != nullptr;
        };
        return Get(ErrorInit, "dbus_error_init") && Get(ErrorFree, "dbus_error_free") &&
               Get(OpenPrivate, "dbus_connection_open_private") &&
               Get(Register, "dbus_bus_register") && Get(Close, "dbus_connection_close") &&
               Get(Unref, "dbus_connection_unref") &&
               Get(NewCall, "dbus_message_new_method_call") &&
               Get(AppendArgs, "dbus_message_append_args") &&
               Get(SendBlock, "dbus_connection_send_with_reply_and_block") &&
               Get(MessageUnref, "dbus_message_unref") && Get(IterInit, "dbus_message_iter_init") &&
               Get(IterType, "dbus_message_iter_get_arg_type") &&
               Get(IterRecurse, "dbus_message_iter_recurse") &&
               Get(IterGet, "dbus_message_iter_get_basic") &&
               Get(IterNext, "dbus_message_iter_next") &&
               Get(SetAutoStart, "dbus_message_set_auto_start");
    }
};

constexpr int TypeString = 's', TypeBoolean = 'b', TypeVariant = 'v', TypeArray = 'a',
              TypeDictEntry = 'e', TypeInvalid = 0;
constexpr int TimeoutMs = 500;

// Whether org.a11y.Status says accessibility or a screen reader is on, in one question to the
// accessibility bus's launcher, which is not started for it: false when it is not running.
bool StatusEnabled(TDBus& D, void* Connection) {
    void* Call =
        D.NewCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll");
    if (!Call)
        return false;
    D.SetAutoStart(Call, 0);
    const char* Interface = "org.a11y.Status";
    D.AppendArgs(Call, TypeString, &Interface, TypeInvalid);
    TDBusError Error;
    D.ErrorInit(&Error);
    void* Reply = D.SendBlock(Connection, Call, TimeoutMs, &Error);
    D.MessageUnref(Call);
    D.ErrorFree(&Error);
    if (!Reply)
        return false;
    bool Enabled = false;
    TDBusIter It, Entries;
    if (D.IterInit(Reply, &It) && D.IterType(&It) == TypeArray) {
        D.IterRecurse(&It, &Entries);
        while (D.IterType(&Entries) == TypeDictEntry) {
            TDBusIter Entry, Variant;
            D.IterRecurse(&Entries, &Entry);
            const char* Key = nullptr;
            if (D.IterType(&Entry) == TypeString)
                D.IterGet(&Entry, &Key);
            if (D.IterNext(&Entry) && D.IterType(&Entry) == TypeVariant) {
                D.IterRecurse(&Entry, &Variant);
                uint32_t Value = 0;
                if (D.IterType(&Variant) == TypeBoolean)
                    D.IterGet(&Variant, &Value);
                if (Key && Value &&
                    (std::strcmp(Key, "IsEnabled") == 0 ||
                     std::strcmp(Key, "ScreenReaderEnabled") == 0))
                    Enabled = true;
            }
            if (!D.IterNext(&Entries))
                break;
        }
    }
    D.MessageUnref(Reply);
    return Enabled;
}

} // namespace

bool AssistiveTechnologyPresent() {
    if (const char* Off = std::getenv("NO_AT_BRIDGE"); Off && std::strcmp(Off, "1") == 0)
        return false;
    if (const char* Bus = std::getenv("AT_SPI_BUS_ADDRESS"); Bus && *Bus)
        return true;
    // Asking through a bus address that is not set would make libdbus start a bus of its own.
    const char* Session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!Session || !*Session)
        return false;
    static TDBus D;
    if (!D.Library && !D.Load())
        return false;
    TDBusError Error;
    D.ErrorInit(&Error);
    void* Connection = D.OpenPrivate(Session, &Error);
    bool Present = false;
    // Only an accessibility bus already running counts: the question does not start one.
    if (Connection && D.Register(Connection, &Error))
        Present = StatusEnabled(D, Connection);
    D.ErrorFree(&Error);
    if (Connection) {
        D.Close(Connection);
        D.Unref(Connection);
    }
    return Present;
}

bool StartScreenReaderBridge() {
    if (!AssistiveTechnologyPresent())
        return false;
    const std::string Folder = ProgramFolder();
    const std::string Candidates[] = {
        Folder + AtkModuleFile,
        Folder + NIMB_SDL_MODULE_DIR "/" + AtkModuleFile,
    };
    std::string Errors;
    for (const std::string& Path : Candidates) {
        // The module stays loaded to the end: the bus may ask about the windows until then.
        void* Module = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!Module) {
            Errors += std::string("\n  ") + dlerror();
            continue;
        }
        auto Start = reinterpret_cast<TAtkModuleStart>(dlsym(Module, AtkModuleEntry));
        if (Start && Start())
            return true;
        std::fprintf(stderr, "The screen-reader module %s could not start its bridge\n",
                     Path.c_str());
        return false;
    }
    std::fprintf(stderr, "The screen-reader module %s cannot be loaded:%s\n", AtkModuleFile,
                 Errors.c_str());
    return false;
}
