#include "ShmPresenter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace nimb {

struct TShmPresenter::TImage {
    const TXlib& Xlib;
    const TXShm& Shm;
    Display* D;
    XImage* Image = nullptr;
    XShmSegmentInfo Segment{};
    bool Attached = false;
    unsigned long Serial = 0; // the last put of this image; 0 before the first

    TImage(const TXlib& X, const TXShm& S, Display* Dpy) : Xlib(X), Shm(S), D(Dpy) {
        Segment.shmid = -1;
        Segment.shmaddr = reinterpret_cast<char*>(-1);
    }
    ~TImage() {
        if (Attached)
            Shm.Detach(D, &Segment);
        if (Image) {
            // The data is the segment's, which shmdt lets go of, not malloc's.
            Image->data = nullptr;
            Image->f.destroy_image(Image);
        }
        if (Segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(Segment.shmaddr);
    }
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;
};

namespace {

// A shared segment the server cannot attach (another machine's server, another IPC namespace)
// is refused with an X error, which arrives later than the request: the attach is followed by
// a round trip under a handler of its own.
bool AttachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
    AttachFailed = true;
    return 0;
}

// Only a server on this machine can share its memory; a display named by host is reached
// over the network even when the host is this one.
bool LocalDisplay() {
    const char* Name = std::getenv("DISPLAY");
    if (!Name)
        return false;
    const std::string_view V(Name);
    return V.substr(0, 1) == ":" || V.substr(0, 5) == "unix:";
}

} // namespace

std::unique_ptr<TShmPresenter> TShmPresenter::Create(const TXlib& Xlib, const TXShm& Shm,
                                                     Display* D, ::Window W) {
    if (!D || !W || !Shm.Complete() || !LocalDisplay() || !Shm.QueryExtension(D))
        return nullptr;
    XWindowAttributes A{};
    if (!Xlib.GetWindowAttributes(D, W, &A) || !A.visual)
        return nullptr;
    // The framework's pixels are 32-bit words with red, green and blue in bits 16, 8 and 0.
    const Visual* V = A.visual;
    if ((A.depth != 24 && A.depth != 32) || V->red_mask != 0xff0000 || V->green_mask != 0xff00 ||
        V->blue_mask != 0xff)
        return nullptr;
    GC Gc = Xlib.CreateGC(D, W, 0, nullptr);
    if (!Gc)
        return nullptr;
    std::unique_ptr<TShmPresenter> P(new TShmPresenter(Xlib, Shm, D, W, A.visual, A.depth, Gc));
    // A first image proves the server takes the segments; it is the right size once the
    // window's first present says what that is.
    auto Probe = P->MakeImage(1, 1);
    if (!Probe)
        return nullptr;
    return P;
}

TShmPresenter::TShmPresenter(const TXlib& Xlib, const TXShm& Shm, Display* D, ::Window W, Visual* V,
                             int Depth, GC Gc)
    : FXlib(Xlib), FShm(Shm), FDisplay(D), FWindow(W), FVisual(V), FDepth(Depth), FGc(Gc) {}

TShmPresenter::~TShmPresenter() {
    FImages.clear();
    FXlib.FreeGC(FDisplay, FGc);
    FXlib.Flush(FDisplay);
}

std::unique_ptr<TShmPresenter::TImage> TShmPresenter::MakeImage(int32_t Width,
                                                                int32_t Height) const {
    auto I = std::make_unique<TImage>(FXlib, FShm, FDisplay);
    I->Image = FShm.CreateImage(FDisplay, FVisual, unsigned(FDepth), ZPixmap, nullptr, &I->Segment,
                                unsigned(Width), unsigned(Height));
    if (!I->Image || I->Image->bits_per_pixel != 32 || I->Image->byte_order != LSBFirst)
        return nullptr;
    const size_t Bytes = size_t(I->Image->bytes_per_line) * size_t(I->Image->height);
    I->Segment.shmid = shmget(IPC_PRIVATE, Bytes, IPC_CREAT | 0600);
    if (I->Segment.shmid < 0)
        return nullptr;
    I->Segment.shmaddr = static_cast<char*>(shmat(I->Segment.shmid, nullptr, 0));
    if (I->Segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(I->Segment.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    I->Image->data = I->Segment.shmaddr;
    I->Segment.readOnly = True; // the server only reads it
    AttachFailed = false;
    const XErrorHandler Old = FXlib.SetErrorHandler(NoteAttachError);
    const bool Sent = FShm.Attach(FDisplay, &I->Segment);
    FXlib.Sync(FDisplay, False);
    FXlib.SetErrorHandler(Old);
    // Marked for removal at once: the segment goes when the last of the program and the
    // server lets go of it, even if the program ends without a word.
    shmctl(I->Segment.shmid, IPC_RMID, nullptr);
    if (!Sent || AttachFailed)
        return nullptr;
    I->Attached = true;
    return I;
}

TShmPresenter::TImage* TShmPresenter::FreeImage() {
    auto Finished = [&](const TImage& I) {
        return I.Serial == 0 || long(FXlib.LastRequestDone(FDisplay) - I.Serial) >= 0;
    };
    for (const auto& I : FImages)
        if (Finished(*I))
            return I.get();
    if (FImages.size() < 2) {
        if (auto I = MakeImage(FWidth, FHeight)) {
            FImages.push_back(std::move(I));
            return FImages.back().get();
        }
        if (FImages.empty())
            return nullptr;
    }
    // Every image is still being read. The older one's last put asked for a completion event,
    // which is on its way (or an error in its place): the connection is read until it has
    // come, every event staying queued for SDL, without a request of our own. Should nothing
    // come in good time, a round trip settles it.
    ++FWaits;
    TImage* Oldest =
        std::min_element(FImages.begin(), FImages.end(), [](const auto& A, const auto& B) {
            return A->Serial < B->Serial;
        })->get();
    const auto Keep = [](Display*, XEvent*, XPointer) -> Bool { return False; };
    XEvent Unused;
    pollfd Connection{FXlib.ConnectionOf(FDisplay), POLLIN, 0};
    for (;;) {
        FXlib.CheckIfEvent(FDisplay, &Unused, Keep, nullptr);
        if (Finished(*Oldest))
            return Oldest;
        const int Ready = poll(&Connection, 1, 200);
        if (Ready == 0 || (Ready < 0 && errno != EINTR))
            break;
    }
    FXlib.Sync(FDisplay, False);
    return Oldest;
}

bool TShmPresenter::Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                            const TRect* Rects, size_t Count) {
    if (Width <= 0 || Height <= 0)
        return true;
    if (Width != FWidth || Height != FHeight) {
        FImages.clear();
        FWidth = Width;
        FHeight = Height;
    }
    TImage* I = FreeImage();
    if (!I)
        return false;
    const TRect Whole{0, 0, Width, Height};
    XImage* Image = I->Image;
    bool Any = false;
    for (size_t K = 0; K < Count; ++K) {
        const TRect R = IntersectRect(Rects[K], Whole);
        if (R.IsEmpty())
            continue;
        for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
            std::memcpy(Image->data + size_t(Y) * size_t(Image->bytes_per_line) +
                            size_t(R.Left) * 4,
                        reinterpret_cast<const char*>(Pixels) + size_t(Y) * size_t(Stride) +
                            size_t(R.Left) * 4,
                        size_t(R.Width()) * 4);
        Any = true;
    }
    if (!Any)
        return true;
    // Only the last request asks for a completion event: the server takes requests in order,
    // so the last one done means every one is.
    size_t Last = Count;
    while (Last-- > 0 && IntersectRect(Rects[Last], Whole).IsEmpty()) {
    }
    for (size_t K = 0; K <= Last; ++K) {
        const TRect R = IntersectRect(Rects[K], Whole);
        if (R.IsEmpty())
            continue;
        FShm.PutImage(FDisplay, FWindow, FGc, Image, R.Left, R.Top, R.Left, R.Top,
                      unsigned(R.Width()), unsigned(R.Height()), K == Last ? True : False);
    }
    I->Serial = FXlib.NextRequestNumber(FDisplay) - 1;
    FXlib.Flush(FDisplay);
    return true;
}

} // namespace nimb
