#include <nimbtabs/platform/User.h>

#include <algorithm>
#include <optional>

#include <nimbtabs/platform/Gdi.h>

namespace nimb {

namespace {
TPointerService* CurrentService = nullptr;
std::optional<TRect> CurrentClip;
HWND CurrentCapture = nullptr; // forgotten by the application when it is destroyed
} // namespace

void SetPointerService(TPointerService* Service) {
    CurrentService = Service;
}
TPointerService* GetPointerService() {
    return CurrentService;
}

bool ClipCursor(const TRect* Rect) {
    if (Rect)
        CurrentClip = *Rect;
    else
        CurrentClip.reset();
    return CurrentService ? CurrentService->ClipCursor(Rect) : true;
}

const TRect* GetClipCursor() {
    return CurrentClip ? &*CurrentClip : nullptr;
}

HWND SetCapture(HWND Window) {
    HWND Old = CurrentCapture;
    CurrentCapture = Window;
    return Old;
}

bool ReleaseCapture() {
    const bool Held = CurrentCapture != nullptr;
    CurrentCapture = nullptr;
    return Held;
}

HWND GetCapture() {
    return CurrentCapture;
}

bool _TrackMouseEvent(TRACKMOUSEEVENT* EventTrack) {
    if (!EventTrack || EventTrack->cbSize < TRACKMOUSEEVENT_SIZE || !EventTrack->hwndTrack)
        return false;
    if (!(EventTrack->dwFlags & TME_LEAVE))
        return true;
    return CurrentService ? CurrentService->TrackMouseLeave(EventTrack->hwndTrack) : true;
}

void RetestPointer() {
    if (CurrentService)
        CurrentService->RetestPointer();
}

void DrawFocusRect(HDC DC, const TRect& Rect, int32_t Width) {
    if (!DC || Rect.IsEmpty())
        return;
    // Dots of Width x Width pixels, every other one along each edge, in the text colour of a
    // window: the dotted frame of the classic desktop. At one pixel these are the frame's
    // pixels whose distance from the top-left corner is even.
    const COLORREF Dot = ColorToRGB(clWindowText);
    const int64_t L = Rect.Left, T = Rect.Top, R = Rect.Right, B = Rect.Bottom;
    // A frame thicker than half the rectangle would cross itself: it is held to that.
    const int64_t W =
        std::clamp<int64_t>(Width, 1, std::max<int64_t>(1, std::min(R - L, B - T) / 2));
    // The dots' index across the bottom and the right bands, so that at one pixel the dots
    // keep the parity of their distance from the top-left corner.
    const int64_t BottomPhase = (B - T - 1) / W, RightPhase = (R - L - 1) / W;
    auto Plot = [&](int64_t X1, int64_t Y1, int64_t X2, int64_t Y2) {
        FillRect(DC, {int32_t(X1), int32_t(Y1), int32_t(X2), int32_t(Y2)}, Dot);
    };
    // The top and bottom bands run the whole width, the side bands between them.
    for (int64_t I = 0; L + I * W < R; ++I) {
        const int64_t X = L + I * W, X2 = std::min(X + W, R);
        if (I % 2 == 0)
            Plot(X, T, X2, T + W);
        if (B - W > T && (I + BottomPhase) % 2 == 0)
            Plot(X, B - W, X2, B);
    }
    for (int64_t I = 1; T + I * W < B - W; ++I) {
        const int64_t Y = T + I * W, Y2 = std::min(Y + W, B - W);
        if (I % 2 == 0)
            Plot(L, Y, L + W, Y2);
        if (R - W > L && (I + RightPhase) % 2 == 0)
            Plot(R - W, Y, R, Y2);
    }
}

} // namespace nimb
