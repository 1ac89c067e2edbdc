// A window's pixels put on a local X server through memory the server shares with the program.
#pragma once

#include "XlibFunctions.h"

#include <nimbtabs/platform/Types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace nimb {

// Presents the changed rectangles of a window with one copy each into a shared image and one
// small request each, without waiting for the server: SDL's own framebuffer waits for a round
// trip after every present, which costs more than painting a hover change does.
//
// The server reads a shared image after the request that names it, at its own pace, so an
// image is written again only once the server has reported that request done (its completion
// event, or any later event, tells the request's number). The form's surface stays the only
// source of the pixels, and a present copies its rectangles into any image the server is done
// with: a second image is made when the first is still being read, and only when both are
// does a present wait for the server.
class TShmPresenter {
  public:
    // A presenter for the window, or none where the server cannot share memory with this
    // process (a remote display, a server without MIT-SHM, a segment the server refuses) or
    // does not take 32-bit XRGB pixels for the window.
    static std::unique_ptr<TShmPresenter> Create(const TXlib& Xlib, const TXShm& Shm, Display* D,
                                                 ::Window W);
    ~TShmPresenter();
    TShmPresenter(const TShmPresenter&) = delete;
    TShmPresenter& operator=(const TShmPresenter&) = delete;

    // Puts the rectangles of a Width x Height picture on the window. False when no shared
    // image could be made for that size (the system's shared-memory limits): nothing was sent,
    // and the caller presents another way.
    bool Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                 const TRect* Rects, size_t Count);

    // How many times a present found every image still being read and waited for the server.
    uint64_t Waits() const { return FWaits; }

  private:
    struct TImage; // one shared image and the last request that reads it
    TShmPresenter(const TXlib& Xlib, const TXShm& Shm, Display* D, ::Window W, Visual* V, int Depth,
                  GC Gc);
    std::unique_ptr<TImage> MakeImage(int32_t Width, int32_t Height) const;
    TImage* FreeImage();

    const TXlib& FXlib;
    const TXShm& FShm;
    Display* FDisplay;
    ::Window FWindow;
    Visual* FVisual;
    int FDepth;
    GC FGc;
    int32_t FWidth = 0, FHeight = 0;              // the size of the images
    std::vector<std::unique_ptr<TImage>> FImages; // at most two
    uint64_t FWaits = 0;
};

} // namespace nimb
