// Xlib and its MIT-SHM extension, reached through SDL's loader: SDL's X11 driver has loaded
// both already, so the backend needs no link to them of its own.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h> // with Xlib's types and constants

#include <X11/extensions/XShm.h>

namespace nimb {

// A shared object's functions, looked up by name. A function the object lacks stays null.
class TLoadedLibrary {
  public:
    // A library that cannot be opened raises nothing here: the handle stays null, Load then stores
    // null for each name, and Complete() answers false.
    explicit TLoadedLibrary(const char* File) : FLibrary(SDL_LoadObject(File)) {}
    ~TLoadedLibrary() {
        // The function pointers die with the library, so the object must outlive whatever calls
        // through it. TShmPresenter keeps only references and still calls FreeGC and Flush in its
        // destructor.
        if (FLibrary)
            SDL_UnloadObject(FLibrary);
    }
    // A copy would hold the same handle and unload it a second time.
    TLoadedLibrary(const TLoadedLibrary&) = delete;
    TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;

  protected:
    template <typename F> void Load(F& Function, const char* Name) {
        // The cast takes its signature from the member being filled, so each member's declared
        // type has to match the library's prototype; the name alone cannot check it.
        Function = FLibrary ? reinterpret_cast<F>(SDL_LoadFunction(FLibrary, Name)) : nullptr;
    }

  private:
    void* FLibrary;
};

// A new function needs three entries: the member, its Load line and its term in Complete().
// Without the last, a missing function would show only when called through null.
class TXlib : public TLoadedLibrary {
  public:
    TXlib() : TLoadedLibrary("libX11.so.6") {
        Load(InternAtom, "XInternAtom");
        Load(ChangeProperty, "XChangeProperty");
        Load(Flush, "XFlush");
        Load(MapRaised, "XMapRaised");
        Load(Sync, "XSync");
        Load(GrabPointer, "XGrabPointer");
        Load(CreateWindow, "XCreateWindow");
        Load(DestroyWindow, "XDestroyWindow");
        Load(MapWindow, "XMapWindow");
        Load(RootOf, "XDefaultRootWindow");
        Load(SetErrorHandler, "XSetErrorHandler");
        Load(SetIOErrorHandler, "XSetIOErrorHandler");
        Load(Pending, "XPending");
        Load(ConnectionOf, "XConnectionNumber");
        Load(CreateGC, "XCreateGC");
        Load(FreeGC, "XFreeGC");
        Load(GetWindowAttributes, "XGetWindowAttributes");
        Load(NextRequestNumber, "XNextRequest");
        Load(LastRequestDone, "XLastKnownRequestProcessed");
        Load(CheckIfEvent, "XCheckIfEvent");
        Load(GetSelectionOwner, "XGetSelectionOwner");
        Load(ScreenNumber, "XDefaultScreen");
    }

    bool Complete() const {
        return InternAtom && ChangeProperty && Flush && MapRaised && Sync && GrabPointer &&
               CreateWindow && DestroyWindow && MapWindow && RootOf && SetErrorHandler &&
               SetIOErrorHandler && Pending && ConnectionOf && CreateGC && FreeGC &&
               GetWindowAttributes && NextRequestNumber && LastRequestDone && CheckIfEvent &&
               GetSelectionOwner && ScreenNumber;
    }

    Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
    int (*ChangeProperty)(Display*, ::Window, Atom, Atom, int, int, const unsigned char*,
                          int) = nullptr;
    int (*Flush)(Display*) = nullptr;
    int (*MapRaised)(Display*, ::Window) = nullptr;
    // Returns once the server has handled the requests sent so far, so their errors have reached
    // the handler by then. False keeps the queued events.
    int (*Sync)(Display*, Bool) = nullptr;
    int (*GrabPointer)(Display*, ::Window, Bool, unsigned int, int, int, ::Window, Cursor,
                       Time) = nullptr;
    ::Window (*CreateWindow)(Display*, ::Window, int, int, unsigned, unsigned, unsigned, int,
                             unsigned, Visual*, unsigned long, XSetWindowAttributes*) = nullptr;
    int (*DestroyWindow)(Display*, ::Window) = nullptr;
    int (*MapWindow)(Display*, ::Window) = nullptr;
    ::Window (*RootOf)(Display*) = nullptr;
    // The handler belongs to the process, not to one display. The previous one is returned, and
    // MakeImage puts it back after its Sync.
    XErrorHandler (*SetErrorHandler)(XErrorHandler) = nullptr;
    XIOErrorHandler (*SetIOErrorHandler)(XIOErrorHandler) = nullptr;
    int (*Pending)(Display*) = nullptr;
    int (*ConnectionOf)(Display*) = nullptr;
    GC (*CreateGC)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
    int (*FreeGC)(Display*, GC) = nullptr;
    Status (*GetWindowAttributes)(Display*, ::Window, XWindowAttributes*) = nullptr;
    // The number the next request will get. Present subtracts one after its last put: 41 here
    // means that put was 40.
    unsigned long (*NextRequestNumber)(Display*) = nullptr;
    // FreeImage subtracts an image's serial from this: 40 - 40 = 0 is finished, 39 - 40 is
    // negative as a long and still pending.
    unsigned long (*LastRequestDone)(Display*) = nullptr;
    // Removes only an event the predicate accepts; FreeImage's predicate refuses each one.
    Bool (*CheckIfEvent)(Display*, XEvent*, Bool (*)(Display*, XEvent*, XPointer),
                         XPointer) = nullptr;
    ::Window (*GetSelectionOwner)(Display*, Atom) = nullptr;
    int (*ScreenNumber)(Display*) = nullptr; // the default screen's number
};

// The MIT shared-memory extension's client side (libXext).
class TXShm : public TLoadedLibrary {
  public:
    TXShm() : TLoadedLibrary("libXext.so.6") {
        Load(QueryExtension, "XShmQueryExtension");
        Load(CreateImage, "XShmCreateImage");
        Load(Attach, "XShmAttach");
        Load(Detach, "XShmDetach");
        Load(PutImage, "XShmPutImage");
    }

    bool Complete() const { return QueryExtension && CreateImage && Attach && Detach && PutImage; }

    Bool (*QueryExtension)(Display*) = nullptr;
    // Makes the header without pixel memory when data is null; MakeImage then sizes the segment
    // from bytes_per_line times height.
    XImage* (*CreateImage)(Display*, Visual*, unsigned int, int, char*, XShmSegmentInfo*,
                           unsigned int, unsigned int) = nullptr;
    Bool (*Attach)(Display*, XShmSegmentInfo*) = nullptr;
    Bool (*Detach)(Display*, XShmSegmentInfo*) = nullptr;
    // The four ints are source x, y and destination x, y; Present passes the same pair twice
    // because image and window share coordinates.
    Bool (*PutImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int,
                     unsigned int, Bool) = nullptr;
};

} // namespace nimb
