// Whether to load the screen-reader module, and loading it. The question goes to the session
// bus through libdbus, opened only for it, so a program without an assistive technology maps
// neither ATK nor GLib's bus code, and one without a session bus asks nothing.
#include "AtkLoader.h"

#include "AtkModule.h"
#include "SdlLoader.h"

#include <nimbtabs/platform/Forms.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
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
    // For watching the status while the program runs.
    int (*Send)(void*, void*, uint32_t*);
    void (*Flush)(void*);
    int (*UnixFd)(void*, int*);
    void (*AddMatch)(void*, const char*, TDBusError*);
    int (*ReadWrite)(void*, int);
    void* (*PopMessage)(void*);
    int (*MessageType)(void*);
    uint32_t (*ReplySerial)(void*);
    int (*IsSignal)(void*, const char*, const char*);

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
               Get(SetAutoStart, "dbus_message_set_auto_start") &&
               Get(Send, "dbus_connection_send") && Get(Flush, "dbus_connection_flush") &&
               Get(UnixFd, "dbus_connection_get_unix_fd") && Get(AddMatch, "dbus_bus_add_match") &&
               Get(ReadWrite, "dbus_connection_read_write") &&
               Get(PopMessage, "dbus_connection_pop_message") &&
               Get(MessageType, "dbus_message_get_type") &&
               Get(ReplySerial, "dbus_message_get_reply_serial") &&
               Get(IsSignal, "dbus_message_is_signal");
    }
};

constexpr int TypeString = 's', TypeBoolean = 'b', TypeVariant = 'v', TypeArray = 'a',
              TypeDictEntry = 'e', TypeInvalid = 0;
constexpr int TimeoutMs = 500;
constexpr int MessageMethodReturn = 2;

// The status's properties, an a{sv} that It points at: whether IsEnabled or
// ScreenReaderEnabled is among them and true.
bool EnabledIn(TDBus& D, TDBusIter& It) {
    if (D.IterType(&It) != TypeArray)
        return false;
    bool Enabled = false;
    TDBusIter Entries;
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
    return Enabled;
}

// The question for the status's properties, put to the launcher without starting it.
void* StatusCall(TDBus& D) {
    void* Call =
        D.NewCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll");
    if (!Call)
        return nullptr;
    D.SetAutoStart(Call, 0);
    const char* Interface = "org.a11y.Status";
    D.AppendArgs(Call, TypeString, &Interface, TypeInvalid);
    return Call;
}

// Whether org.a11y.Status says accessibility or a screen reader is on, in one question to the
// accessibility bus's launcher, which is not started for it: false when it is not running.
bool StatusEnabled(TDBus& D, void* Connection) {
    void* Call = StatusCall(D);
    if (!Call)
        return false;
    TDBusError Error;
    D.ErrorInit(&Error);
    void* Reply = D.SendBlock(Connection, Call, TimeoutMs, &Error);
    D.MessageUnref(Call);
    D.ErrorFree(&Error);
    if (!Reply)
        return false;
    TDBusIter It;
    const bool Enabled = D.IterInit(Reply, &It) && EnabledIn(D, It);
    D.MessageUnref(Reply);
    return Enabled;
}

// Opens a private connection to the session bus and says hello; none without one.
void* OpenSessionBus(TDBus& D) {
    // Asking through a bus address that is not set would make libdbus start a bus of its own.
    const char* Session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!Session || !*Session || (!D.Library && !D.Load()))
        return nullptr;
    TDBusError Error;
    D.ErrorInit(&Error);
    void* Connection = D.OpenPrivate(Session, &Error);
    if (Connection && !D.Register(Connection, &Error)) {
        D.Close(Connection);
        D.Unref(Connection);
        Connection = nullptr;
    }
    D.ErrorFree(&Error);
    return Connection;
}

TDBus DBus;

bool LoadBridge();

// Watches the accessibility status while the program runs: the answer to the question put at
// start-up, then its changes, so a screen reader started after the program finds it. The
// connection's descriptor joins the loop's wait; nothing arrives while nothing changes.
class TStatusWatch : public TLoopSource {
  public:
    // Starts watching from the loop's first sleep: the bus is asked once the window is on
    // the screen, so the question costs the program's start nothing.
    void Start() {
        FConnectPending = true;
        Application->SetLoopSource(this);
    }

    void Prepare(std::vector<TWaitDescriptor>& Fds, int& TimeoutMs) override {
        // The loop asks for a wait of its own only when it is about to sleep, everything shown
        // painted; between input events it asks with no wait at all.
        if (FConnectPending && TimeoutMs != 0) {
            FConnectPending = false;
            if (!Connect()) {
                Stop();
                return;
            }
        }
        if (FConnection)
            Fds.push_back({FFd, POLLIN, 0});
    }

    void Dispatch(std::vector<TWaitDescriptor>&) override {
        if (!FConnection)
            return;
        // Reads what the bus sent without waiting; a closed connection ends the watch.
        if (!DBus.ReadWrite(FConnection, 0)) {
            Stop();
            return;
        }
        bool Enabled = false;
        while (void* M = DBus.PopMessage(FConnection)) {
            TDBusIter It;
            if (DBus.MessageType(M) == MessageMethodReturn && DBus.ReplySerial(M) == FQuestion) {
                Enabled = Enabled || (DBus.IterInit(M, &It) && EnabledIn(DBus, It));
            } else if (DBus.IsSignal(M, "org.freedesktop.DBus.Properties", "PropertiesChanged") &&
                       DBus.IterInit(M, &It) && DBus.IterNext(&It)) {
                Enabled = Enabled || EnabledIn(DBus, It);
            }
            DBus.MessageUnref(M);
        }
        if (!Enabled)
            return;
        // The bridge serves the loop from now on.
        Stop();
        LoadBridge();
    }

    void Stop() {
        FConnectPending = false;
        if (Application->LoopSource() == this)
            Application->SetLoopSource(nullptr);
        if (FConnection) {
            DBus.Close(FConnection);
            DBus.Unref(FConnection);
        }
        FConnection = nullptr;
        FFd = -1;
    }

  private:
    // Puts the question and watches for the answer and for changes; false without a session
    // bus to ask.
    bool Connect() {
        FConnection = OpenSessionBus(DBus);
        if (!FConnection || !DBus.UnixFd(FConnection, &FFd))
            return false;
        // The status's changes come as the launcher's PropertiesChanged signal; the rule
        // holds for a launcher that starts later too.
        DBus.AddMatch(FConnection,
                      "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                      "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
                      "arg0='org.a11y.Status'",
                      nullptr);
        if (void* Call = StatusCall(DBus)) {
            DBus.Send(FConnection, Call, &FQuestion);
            DBus.MessageUnref(Call);
        }
        DBus.Flush(FConnection);
        return true;
    }

    void* FConnection = nullptr;
    int FFd = -1;
    uint32_t FQuestion = 0;
    bool FConnectPending = false;
};

TStatusWatch StatusWatch;

// Loads nimbtabs-atk.so and starts its bridge.
bool LoadBridge() {
    const std::string Folder = ProgramFolder();
    const std::string Candidates[] = {
        Folder + AtkModuleFile,
        Folder + InstalledModuleFolder + "/" + AtkModuleFile,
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

} // namespace

bool AssistiveTechnologyPresent() {
    if (const char* Off = std::getenv("NO_AT_BRIDGE"); Off && std::strcmp(Off, "1") == 0)
        return false;
    if (const char* Bus = std::getenv("AT_SPI_BUS_ADDRESS"); Bus && *Bus)
        return true;
    void* Connection = OpenSessionBus(DBus);
    if (!Connection)
        return false;
    // Only an accessibility bus already running counts: the question does not start one.
    const bool Present = StatusEnabled(DBus, Connection);
    DBus.Close(Connection);
    DBus.Unref(Connection);
    return Present;
}

bool StartScreenReaderBridge() {
    if (const char* Off = std::getenv("NO_AT_BRIDGE"); Off && std::strcmp(Off, "1") == 0)
        return false;
    if (const char* Bus = std::getenv("AT_SPI_BUS_ADDRESS"); Bus && *Bus)
        return LoadBridge();
    // Where the screen cannot sleep on the bus's descriptor with its own, watching would wake
    // an idle program: the status is asked once, as the program starts.
    if (!Application->Backend() || !Application->Backend()->WaitsOnDescriptors())
        return AssistiveTechnologyPresent() && LoadBridge();
    StatusWatch.Start();
    return false;
}

void StopScreenReaderWatch() {
    StatusWatch.Stop();
}
