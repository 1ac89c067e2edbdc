/// \file
/// Pointer services of the window system: confining the pointer and asking for a leave notice.
/// ClipCursor and _TrackMouseEvent are carried out by the screen backend in use [backend];
/// GetClipCursor answers from what ClipCursor was last given [helper]. Gdi.h indexes every
/// OS-like call the framework offers.
#pragma once

#include <nimbtabs/platform/Export.h>
#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/Types.h>

namespace nimb {

/// A window handle, as Controls.h declares it.
class TWinControl;
using HWND = TWinControl*;

/// Confines the pointer to Rect (screen coordinates, right and bottom excluded); none lifts
/// the confinement. Answers whether the backend took the request.
NIMB_API bool ClipCursor(const TRect* Rect);
/// The rectangle the pointer is confined to, or none.
NIMB_API const TRect* GetClipCursor();

/// Makes Window hold the pointer capture [helper]: until ReleaseCapture, the application sends
/// it every pointer move, press and release as the client message, in its client coordinates,
/// wherever the pointer is (over another control, or outside the window while the screen
/// reports it there). Answers the window that held it before, or none.
NIMB_API HWND SetCapture(HWND Window);
/// Ends the capture; answers whether a window held it.
NIMB_API bool ReleaseCapture();
/// The window holding the pointer capture, or none.
NIMB_API HWND GetCapture();

/// A _TrackMouseEvent flag asking for a hover notice; accepted and not carried out.
constexpr DWORD TME_HOVER = 0x00000001;
/// A _TrackMouseEvent flag asking for WM_MOUSELEAVE when the pointer leaves the window.
constexpr DWORD TME_LEAVE = 0x00000002;

/// The record's size in its original 32-bit layout, which cbSize must hold at least.
constexpr DWORD TRACKMOUSEEVENT_SIZE = 16;

/// What _TrackMouseEvent is asked for, in the classic call's record.
struct NIMB_API TRACKMOUSEEVENT {
    /// The record's size, at least TRACKMOUSEEVENT_SIZE.
    DWORD cbSize = 0;
    /// TME_LEAVE (and TME_HOVER).
    DWORD dwFlags = 0;
    /// The window to tell.
    HWND hwndTrack = nullptr;
    /// How long the pointer must rest for a hover notice; unused.
    DWORD dwHoverTime = 0;
};

/// Asks for WM_MOUSELEAVE to be sent to hwndTrack once the pointer leaves its window.
/// cbSize is at least TRACKMOUSEEVENT_SIZE.
NIMB_API bool _TrackMouseEvent(TRACKMOUSEEVENT* EventTrack);

/// What carries the two calls out: the screen backend in use installs itself here.
class NIMB_API TPointerService {
  public:
    virtual ~TPointerService() = default;
    /// Carries out ClipCursor.
    virtual bool ClipCursor(const TRect* Rect) = 0;
    /// Asks for WM_MOUSELEAVE for Window, as _TrackMouseEvent with TME_LEAVE does.
    virtual bool TrackMouseLeave(HWND Window) = 0;
    /// Carries out RetestPointer; the base does nothing.
    virtual void RetestPointer() {}
};
/// Tells the window system that what lies under the pointer may have moved while the pointer
/// stayed (a control scrolled, or laid its parts out anew) [backend]: the application, when its
/// RetestStillPointer is on, routes a move at the pointer's place once the event in hand is
/// handled and no button is held, so that hover follows. Otherwise nothing happens.
NIMB_API void RetestPointer();

/// Installs the service that carries the pointer calls out; without one they change nothing
/// and answer true.
NIMB_API void SetPointerService(TPointerService* Service);
/// The service installed, or none.
NIMB_API TPointerService* GetPointerService();

// ---------------------------------------------------------------------------------------------
// Focus drawing
// ---------------------------------------------------------------------------------------------

/// The classic focus rectangle: a frame of alternate dots along the inside of Rect. At a Width
/// past one (a denser screen's) the frame is Width pixels thick and each dot Width pixels square.
NIMB_API void DrawFocusRect(HDC DC, const TRect& Rect, int32_t Width = 1);

} // namespace nimb
