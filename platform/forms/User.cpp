#include <nimbtabs/platform/User.h>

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

void DrawFocusRect(HDC DC, const TRect& Rect) {
    if (!DC || Rect.IsEmpty())
        return;
    // The pixels of the frame whose distance from the top-left corner is even, in the text
    // colour of a window: the dotted frame of the classic desktop.
    const COLORREF Dot = ColorToRGB(clWindowText);
    auto Plot = [&](int32_t X, int32_t Y) {
        if ((X - Rect.Left + Y - Rect.Top) % 2 == 0)
            FillRect(DC, {X, Y, X + 1, Y + 1}, Dot);
    };
    const int32_t R = Rect.Right - 1, B = Rect.Bottom - 1;
    for (int32_t X = Rect.Left; X <= R; ++X) {
        Plot(X, Rect.Top);
        if (B > Rect.Top)
            Plot(X, B);
    }
    for (int32_t Y = Rect.Top + 1; Y < B; ++Y) {
        Plot(Rect.Left, Y);
        if (R > Rect.Left)
            Plot(R, Y);
    }
}

} // namespace nimb
