// The message map: which of the strip's handlers each message reaches, pointer, key, size and
// focus alike. The handlers live with their concern (Pointer.cpp, Scroll.cpp, Keyboard.cpp,
// Reorder.cpp); everything the strip does not take goes on to the control.
#include "StripPrivate.h"

namespace nimb {

void TNimbTabsPrivate::Dispatch(TMessage& Message) {
    // The card hears first: a handler below may free the strip (a click that closes its
    // window), after which nothing here may be touched.
    if (FTabCards)
        TabCardMessage(Message);
    switch (Message.Msg) {
    case WM_SIZE:
        Q.TCustomControl::Dispatch(Message);
        TabsResize();
        break;
    case WM_ERASEBKGND:
        break; // the paint fills the whole background itself
    case WM_NCHITTEST:
        // No control between the strip and the root takes the hit test: it goes straight to
        // the default answer, which the strip then refines. It comes before every pointer
        // message, so the walk through the inherited dispatchers is worth skipping.
        Q.DefaultHandler(Message);
        NCHitTest(Message);
        break;
    case WM_NCMOUSEMOVE:
        NCMouseMove(Message);
        break;
    case WM_NCLBUTTONDOWN:
        NCMouseDown(Message);
        break;
    case WM_NCLBUTTONUP:
        NCMouseUp(Message);
        break;
    case CM_MOUSEENTER:
        MouseEnter();
        ColumnEnter();
        break;
    case CM_MOUSELEAVE:
        MouseLeave();
        ColumnLeave();
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        MouseWheel(Message);
        break;
    case CM_SHORTCUT:
        Shortcut(Message);
        break;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
        // The window lost the pointer mid-drag: the release will never come here.
        if (FScrolling)
            EndScrolling();
        CancelReorder();
        Q.TCustomControl::Dispatch(Message);
        break;
    default:
        Q.TCustomControl::Dispatch(Message);
    }
}

} // namespace nimb
