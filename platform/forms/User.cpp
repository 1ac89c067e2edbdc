#include <nimbtabs/platform/User.h>

#include <optional>

namespace {
TPointerService* CurrentService = nullptr;
std::optional<TRect> CurrentClip;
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

bool _TrackMouseEvent(TRACKMOUSEEVENT* EventTrack) {
    if (!EventTrack || EventTrack->cbSize < TRACKMOUSEEVENT_SIZE || !EventTrack->hwndTrack)
        return false;
    if (!(EventTrack->dwFlags & TME_LEAVE))
        return true;
    return CurrentService ? CurrentService->TrackMouseLeave(EventTrack->hwndTrack) : true;
}
