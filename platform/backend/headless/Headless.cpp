#include <nimbtabs/backend/Headless.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace nimb {

namespace {

// An event of Kind for window W; the caller fills in the rest.
TBackendEvent EventFor(TBackendEventKind Kind, TScreenWindow* W) {
    TBackendEvent E;
    E.Kind = Kind;
    E.Window = W;
    return E;
}

// The shift state of the modifiers a test gives with a key, as kmShift, kmCtrl and kmAlt.
TShiftState ShiftStateOf(uint8_t Modifiers) {
    TShiftState Shift;
    if (Modifiers & kmShift)
        Shift.Include(ssShift);
    if (Modifiers & kmCtrl)
        Shift.Include(ssCtrl);
    if (Modifiers & kmAlt)
        Shift.Include(ssAlt);
    return Shift;
}

} // namespace

std::unique_ptr<THeadlessBackend> CreateHeadlessBackend() {
    return std::make_unique<THeadlessBackend>();
}

std::unique_ptr<TScreenWindow> THeadlessBackend::CreateWindow(const TWindowSpec& Spec) {
    TPoint Origin = Spec.Position;
    // On a desktop 1000 wide, a client 400 wide starts at (1000 - 400) / 2 = 300. One larger than
    // the desktop gets a negative origin and overhangs on both sides.
    if (Spec.Centered)
        Origin = {(DesktopWidth - Spec.ClientWidth) / 2, (DesktopHeight - Spec.ClientHeight) / 2};
    return std::make_unique<THeadlessWindow>(this, Spec, Origin);
}

bool THeadlessBackend::NextEvent(TBackendEvent& Event, bool) {
    // Nothing ever arrives on its own here, so waiting would wait forever: never block.
    if (FQueue.empty())
        return false;
    Event = FQueue.front();
    FQueue.pop_front();
    return true;
}

TRect THeadlessBackend::WorkAreaAt(TPoint P) const {
    if (FMonitors.empty())
        return Desktop();
    // The monitor nearest to P, by the distance from P to its bounds: 0 for one that holds it.
    auto Distance = [P](const TRect& R) {
        const int64_t DX =
            std::max<int64_t>({int64_t(R.Left) - P.X, 0, int64_t(P.X) - (R.Right - 1)});
        const int64_t DY =
            std::max<int64_t>({int64_t(R.Top) - P.Y, 0, int64_t(P.Y) - (R.Bottom - 1)});
        return double(DX) * double(DX) + double(DY) * double(DY);
    };
    const THeadlessMonitor* Best = &FMonitors.front();
    for (const THeadlessMonitor& M : FMonitors)
        if (Distance(M.Bounds) < Distance(Best->Bounds))
            Best = &M;
    return Best->WorkArea;
}

// Each message takes two entries in FMessages, the title and then the text.
void THeadlessBackend::ShowMessage(const std::string& Title, const std::string& Text) {
    FMessages.push_back(Title);
    FMessages.push_back(Text);
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
}

// Null lifts the confinement. An empty rectangle is refused, and the confinement in force before
// stays.
bool THeadlessBackend::ConfinePointer(const TRect* Rect) {
    if (!Rect) {
        FConfinement.reset();
        return true;
    }
    // An empty rectangle has no point to hold the pointer at, and would give std::clamp in Held an
    // upper bound below the lower one.
    if (Rect->IsEmpty())
        return false;
    FConfinement = *Rect;
    // A confinement holds the pointer at once: one outside is brought in.
    TPoint P = Held(FPointer);
    // A pointer already inside stays put and causes no PointerMove event.
    if (!(P == FPointer))
        MovePointer(P.X, P.Y);
    return true;
}

TPoint THeadlessBackend::Held(TPoint P) const {
    if (!FConfinement)
        return P;
    // Right and Bottom lie just outside the rectangle, hence the - 1: between Left 10 and Right
    // 20, an X of 25 becomes 19.
    return {std::clamp(P.X, FConfinement->Left, FConfinement->Right - 1),
            std::clamp(P.Y, FConfinement->Top, FConfinement->Bottom - 1)};
}

THeadlessWindow* THeadlessBackend::WindowAt(TPoint Screen) const {
    // Walks from the newest window to the oldest, so where windows overlap the top one is found.
    for (auto It = FWindows.rbegin(); It != FWindows.rend(); ++It) {
        TPoint O = (*It)->ClientOrigin();
        if (Bounds(O.X, O.Y, (*It)->ClientWidth(), (*It)->ClientHeight()).Contains(Screen))
            return *It;
    }
    return nullptr;
}

uint32_t THeadlessBackend::ScreenPixel(TPoint Screen) const {
    const THeadlessWindow* W = WindowAt(Screen);
    // The bare desktop reads as 0.
    if (!W)
        return 0;
    const TPoint O = W->ClientOrigin();
    return W->Pixel(Screen.X - O.X, Screen.Y - O.Y);
}

void THeadlessBackend::Push(TBackendEvent Event) {
    // A real screen reports the modifiers held with every pointer and wheel event; this one
    // holds those of the last key event, as a keyboard that still holds them down.
    switch (Event.Kind) {
    case TBackendEventKind::PointerMove:
    case TBackendEventKind::ButtonDown:
    case TBackendEventKind::ButtonUp:
    case TBackendEventKind::Wheel:
        // Replaces whatever the caller put there. Key events are not in this group; they set their
        // own state.
        Event.Shift = FShift;
        break;
    default:
        break;
    }
    FQueue.push_back(Event);
}

// Applies the confinement and then moves; WarpPointer alone ignores it.
void THeadlessBackend::MovePointer(int32_t X, int32_t Y) {
    const TPoint P = Held({X, Y});
    WarpPointer(P.X, P.Y);
}

void THeadlessBackend::WarpPointer(int32_t X, int32_t Y) {
    FPointer = {X, Y};
    THeadlessWindow* Over = WindowAt(FPointer);
    // The window left hears of it before the new one gets its move, and E.Screen already holds the
    // new position.
    if (FPointerWindow && FPointerWindow != Over) {
        TBackendEvent E = EventFor(TBackendEventKind::PointerLeft, FPointerWindow);
        E.Screen = FPointer;
        Push(E);
    }
    FPointerWindow = Over;
    // Over the bare desktop, moves go on to the window holding the grab, so a drag can leave its
    // window. Over another window the move goes to that window, grab or not.
    THeadlessWindow* To = Over ? Over : FGrabWindow;
    if (To) {
        TBackendEvent E = EventFor(TBackendEventKind::PointerMove, To);
        E.Screen = FPointer;
        Push(E);
    }
}

void THeadlessBackend::MovePointerBy(int32_t DX, int32_t DY) {
    MovePointer(FPointer.X + DX, FPointer.Y + DY);
}

void THeadlessBackend::Press(TPointerButton Button, int Clicks) {
    PushButton(TBackendEventKind::ButtonDown, Button, Clicks);
}

void THeadlessBackend::Release(TPointerButton Button) {
    PushButton(TBackendEventKind::ButtonUp, Button, 1);
}

void THeadlessBackend::PushButton(TBackendEventKind Kind, TPointerButton Button, int Clicks) {
    // One bit per button, so several can be held at once.
    const int Bit = 1 << int(Button);
    const bool Down = Kind == TBackendEventKind::ButtonDown;
    // Buttons act on the window under the pointer; a press over the bare desktop does
    // nothing, a release there goes to the window that had the press.
    THeadlessWindow* To = FPointerWindow;
    // Has to be settled before the code below clears the grab, or the release that ends a drag
    // outside would have no window to go to.
    if (!To && !Down && (FButtonsHeld & Bit))
        To = FGrabWindow;
    if (Down && FPointerWindow) {
        // Only the first button sets the grab; a second one pressed over another window leaves it
        // where it is.
        if (!FButtonsHeld)
            FGrabWindow = FPointerWindow;
        FButtonsHeld |= Bit;
    } else if (!Down) {
        FButtonsHeld &= ~Bit;
        // The grab lasts until the last button is up: after left down, right down and left up, the
        // right button's bit still keeps it.
        if (!FButtonsHeld)
            FGrabWindow = nullptr;
    }
    if (!To)
        return;
    TBackendEvent E = EventFor(Kind, To);
    E.Screen = FPointer;
    E.Button = Button;
    E.Clicks = Clicks;
    Push(E);
}

void THeadlessBackend::LoseFocus() {
    // The window system drops any pointer grab together with the focus.
    FConfinement.reset();
    FFocusWindow = nullptr;
    // Pop-ups hear it too, not only the window that had the focus.
    for (THeadlessWindow* W : FWindows) {
        TBackendEvent E = EventFor(TBackendEventKind::FocusLost, W);
        Push(E);
    }
}

void THeadlessBackend::GainFocus() {
    // Picks the newest window that is not a pop-up, whichever had the focus before.
    auto Last = std::find_if(FWindows.rbegin(), FWindows.rend(),
                             [](const THeadlessWindow* W) { return !W->IsPopup(); });
    if (Last == FWindows.rend() || FFocusWindow == *Last)
        return;
    FFocusWindow = *Last;
    TBackendEvent E = EventFor(TBackendEventKind::FocusGained, FFocusWindow);
    Push(E);
}

void THeadlessBackend::KeyDown(uint16_t Key, uint8_t Modifiers, bool Repeat) {
    // Without a focused window the key is lost and FShift keeps its old value.
    if (!FFocusWindow)
        return;
    // Remembered for Push, which stamps it on the pointer and wheel events that follow.
    FShift = ShiftStateOf(Modifiers);
    TBackendEvent E = EventFor(TBackendEventKind::KeyDown, FFocusWindow);
    E.Key = Key;
    E.Shift = FShift;
    E.Repeat = Repeat;
    Push(E);
}

void THeadlessBackend::KeyUp(uint16_t Key, uint8_t Modifiers) {
    if (!FFocusWindow)
        return;
    FShift = ShiftStateOf(Modifiers);
    TBackendEvent E = EventFor(TBackendEventKind::KeyUp, FFocusWindow);
    E.Key = Key;
    E.Shift = FShift;
    Push(E);
}

// Both halves carry the same modifiers, so they count as held afterwards: a click after PressKey
// with kmCtrl still reports Ctrl, until another key event changes it.
void THeadlessBackend::PressKey(uint16_t Key, uint8_t Modifiers) {
    KeyDown(Key, Modifiers);
    KeyUp(Key, Modifiers);
}

// Sends the whole text as one event, with no key events around it.
void THeadlessBackend::TypeText(const std::string& Text) {
    if (!FFocusWindow || Text.empty())
        return;
    TBackendEvent E = EventFor(TBackendEventKind::TextInput, FFocusWindow);
    E.Text = Text;
    Push(E);
}

void THeadlessBackend::Wheel(double DX, double DY) {
    // The wheel goes by the pointer alone; a grab does not redirect it.
    if (!FPointerWindow)
        return;
    TBackendEvent E = EventFor(TBackendEventKind::Wheel, FPointerWindow);
    E.Screen = FPointer;
    E.WheelX = DX;
    E.WheelY = DY;
    Push(E);
}

void THeadlessBackend::RequestClose() {
    for (THeadlessWindow* W : FWindows) {
        if (W->IsPopup())
            continue;
        // Only asks: the window stays in the list until its owner destroys it.
        TBackendEvent E = EventFor(TBackendEventKind::CloseRequest, W);
        Push(E);
    }
}

void THeadlessBackend::ResizeClient(int32_t Width, int32_t Height) {
    for (THeadlessWindow* W : FWindows) {
        if (W->IsPopup())
            continue;
        int32_t MinW = W->Spec().MinClientWidth, MinH = W->Spec().MinClientHeight;
        // The minimum wins over the request: with MinClientWidth 200, a Width of 150 gives 200.
        // The event below reads the size back from the window, so it reports 200 too.
        W->SetClientSize(std::max(Width, MinW), std::max(Height, MinH));
        TBackendEvent E = EventFor(TBackendEventKind::Resized, W);
        E.Width = W->ClientWidth();
        E.Height = W->ClientHeight();
        Push(E);
    }
}

void THeadlessBackend::MoveWindow(TScreenWindow* Window, int32_t X, int32_t Y) {
    auto It = std::find(FWindows.begin(), FWindows.end(), Window);
    if (It == FWindows.end())
        return;
    (*It)->MoveTo({X, Y});
    Push(EventFor(TBackendEventKind::Moved, *It));
    // The server's crossing events: a window that comes under the pointer or goes from
    // beneath it tells so; within one window a still pointer reports nothing.
    if (WindowAt(FPointer) != FPointerWindow)
        WarpPointer(FPointer.X, FPointer.Y);
}

THeadlessWindow::THeadlessWindow(THeadlessBackend* Owner, const TWindowSpec& Spec, TPoint Origin)
    : FOwner(Owner), FSpec(Spec), FOrigin(Origin), FWidth(Spec.ClientWidth),
      FHeight(Spec.ClientHeight), FCaption(Spec.Caption),
      FPixels(size_t(std::max(FWidth, 0)) * std::max(FHeight, 0)) {
    // Must come before the pointer test below, as WindowAt finds only listed windows.
    FOwner->FWindows.push_back(this);
    // A window opens with the keyboard focus; a pop-up leaves it where it is.
    if (!IsPopup())
        FOwner->FFocusWindow = this;
    // One that opens under the pointer takes it from the window beneath.
    if (FOwner->FPointerWindow && FOwner->WindowAt(FOwner->FPointer) == this)
        FOwner->MovePointer(FOwner->FPointer.X, FOwner->FPointer.Y);
}

THeadlessWindow::~THeadlessWindow() {
    auto& Ws = FOwner->FWindows;
    // Out of the list first, so that the MovePointer at the end cannot find this window again.
    Ws.erase(std::remove(Ws.begin(), Ws.end(), this), Ws.end());
    // The pointer is over what lay beneath the window now, which hears it come (after the
    // queue lost this window's events below).
    const bool Uncovered = FOwner->FPointerWindow == this;
    // Cleared so that WarpPointer does not send PointerLeft to a window that is going.
    if (Uncovered)
        FOwner->FPointerWindow = nullptr;
    // The focus does not pass to another window by itself; keys are dropped until GainFocus is
    // called or a new window opens.
    if (FOwner->FFocusWindow == this)
        FOwner->FFocusWindow = nullptr;
    if (FOwner->FGrabWindow == this) {
        FOwner->FGrabWindow = nullptr;
        // The buttons count as released with the grab, so the next press starts a new one.
        FOwner->FButtonsHeld = 0;
    }
    // Queued events hold plain pointers to their window and would dangle once it is gone.
    auto& Q = FOwner->FQueue;
    Q.erase(std::remove_if(Q.begin(), Q.end(), [this](auto& E) { return E.Window == this; }),
            Q.end());
    if (Uncovered)
        FOwner->MovePointer(FOwner->FPointer.X, FOwner->FPointer.Y);
}

void THeadlessWindow::SetClientSize(int32_t Width, int32_t Height) {
    FWidth = std::max(Width, 0);
    FHeight = std::max(Height, 0);
    // Clears the picture as well: the window reads as 0 until something is presented again.
    FPixels.assign(size_t(FWidth) * FHeight, 0);
}

void THeadlessWindow::Present(const uint32_t* Pixels, int32_t Width, int32_t Height,
                              int32_t Stride) {
    ++FPresents;
    Show(Pixels, Width, Height, Stride, {0, 0, FWidth, FHeight});
}

void THeadlessWindow::PresentRects(const uint32_t* Pixels, int32_t Width, int32_t Height,
                                   int32_t Stride, const TRect* Rects, size_t Count) {
    // Counts calls, not rectangles, so even a call with none adds one.
    ++FPresents;
    for (size_t I = 0; I < Count; ++I)
        Show(Pixels, Width, Height, Stride, Rects[I]);
}

// Copies one rectangle from the picture to the same place in the window. Stride is the distance
// between the picture's rows in bytes, while the window's own rows are FWidth pixels apart.
void THeadlessWindow::Show(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride,
                           TRect R) {
    // Cut to both the picture and the window, as the copy below checks nothing. For a window of
    // 100 by 80 and a picture of 120 by 60, a full-window rectangle shrinks to 100 by 60.
    R = IntersectRect(R, {0, 0, std::min(Width, FWidth), std::min(Height, FHeight)});
    if (R.IsEmpty())
        return;
    // When the record is full its older half goes, so it stays bounded and PresentedPixels covers
    // only what is left.
    if (FPresented.size() >= MaxPresentedRecord)
        FPresented.erase(FPresented.begin(), FPresented.begin() + MaxPresentedRecord / 2);
    FPresented.push_back(R);
    // The pixels are kept as they come, alpha and all, and Pixel drops the alpha on reading.
    for (int32_t Y = R.Top; Y < R.Bottom; ++Y)
        std::memcpy(FPixels.data() + size_t(Y) * FWidth + R.Left,
                    reinterpret_cast<const uint8_t*>(Pixels) + ptrdiff_t(Y) * Stride +
                        size_t(R.Left) * 4,
                    size_t(R.Width()) * 4);
}

int64_t THeadlessWindow::PresentedPixels() const {
    int64_t Sum = 0;
    // Overlaps count each time: the same 10 by 10 rectangle presented twice adds up to 200. The
    // product is taken in 64 bits so that large areas do not overflow.
    for (const TRect& R : FPresented)
        Sum += int64_t(R.Width()) * R.Height();
    return Sum;
}

} // namespace nimb
