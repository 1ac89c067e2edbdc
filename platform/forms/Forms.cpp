// Sections:
//   1. TForm
//   2. TPopupWindow
//   3. TApplication: set-up and the loop
//   4. TApplication: pointer routing
//   5. TApplication: painting, pointer services, exceptions
#include <nimbtabs/platform/Accessibility.h>
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Forms.h>

#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/MulDiv.h>
#include <nimbtabs/platform/User.h>

#include <algorithm>
#include <cstdio>
#include <poll.h>

namespace nimb {

namespace {
// Defined before the application so that they outlive the forms the application frees at exit.
std::vector<TForm*> Living;
std::vector<TPopupWindow*> LivingPopups;
std::unique_ptr<TApplication> TheApplication = std::make_unique<TApplication>(nullptr);
// The form whose window took the first of the buttons held now: there is one pointer.
TForm* PressForm = nullptr;

// The client area a top-level window paints: at least one pixel each way.
TRect PaintedArea(const TWinControl& Top) {
    return {0, 0, std::max(Top.ClientWidth(), 1), std::max(Top.ClientHeight(), 1)};
}

// Paints a top-level window's update region into its surface and shows those rectangles in its
// screen window; a surface made anew (the size changed) is painted and shown whole. The region
// is taken into Painting first, so what a handler invalidates meanwhile waits for the next
// paint instead of being lost.
void PaintTopLevel(TWinControl& Top, std::unique_ptr<TOffscreen>& Surface, TScreenWindow* Window,
                   TUpdateRegion& Region, TUpdateRegion& Painting) {
    const TRect Whole = PaintedArea(Top);
    const int32_t W = Whole.Right, H = Whole.Bottom;
    Painting.Clear();
    Painting.Swap(Region);
    if (!Surface || Surface->Width() != W || Surface->Height() != H) {
        Surface = std::make_unique<TOffscreen>(W, H);
        Painting.Clear();
        Painting.Include(Whole);
    }
    Painting.ClipTo(Whole);
    if (Painting.IsEmpty())
        return;
    HDC DC = Surface->DC();
    // Each rectangle is painted on its own clip: only the controls that meet it are visited,
    // and they draw only inside it.
    for (const TRect& R : Painting.Rects()) {
        DC->SetOrigin({0, 0});
        DC->SetClip(R);
        Top.PaintTo(DC);
    }
    DC->SetClip(Whole);
    if (!Window)
        return;
    const std::vector<TRect>& Rects = Painting.Rects();
    if (Rects.size() == 1 && Rects[0] == Whole)
        Window->Present(Surface->Bits(), W, H, W * 4);
    else
        Window->PresentRects(Surface->Bits(), W, H, W * 4, Rects.data(), Rects.size());
}
} // namespace

std::vector<TForm*>& TForm::LivingForms() {
    return Living;
}

TApplication* Application = TheApplication.get();

// ---------------------------------------------------------------------------------------------
// 1. TForm
// ---------------------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetColor(clBtnFace);
    // A form built in code opens at a usable size until it is given one; a form resource sets
    // its own.
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
    LivingForms().push_back(this);
}

TForm::~TForm() {
    auto& Living = LivingForms();
    Living.erase(std::remove(Living.begin(), Living.end(), this), Living.end());
    FActiveControl = nullptr;
    SetComponentStateFlag(csDestroying, true);
    SetWindowHost(nullptr);
    if (Application)
        Application->ForgetForm(this);
    FWindow.reset();
}

void TForm::SetCaption(const std::string& Value) {
    FCaption = Value;
    if (FWindow)
        FWindow->SetCaption(Value);
    AccNotify(this, TAccEventKind::NameChanged);
}

void TForm::SetClientSize(int32_t AWidth, int32_t AHeight) {
    SetBounds(Left(), Top(), AWidth + 2 * BorderWidth, AHeight + CaptionHeight + 2 * BorderWidth);
}

TPoint TForm::ClientOrigin() const {
    if (FWindow)
        return FWindow->ClientOrigin();
    return {Left() + BorderWidth, Top() + CaptionHeight + BorderWidth};
}

void TForm::MakeFullyVisible() {
    TBackend* Backend = Application ? Application->Backend() : nullptr;
    if (!Backend)
        return;
    const TRect Reckoned{BorderWidth, CaptionHeight + BorderWidth, BorderWidth, BorderWidth};
    const TRect Area = Backend->WorkAreaAt(ClientOrigin());
    if (FWindow) {
        // The window's own place counts (the window manager may have moved it since), and its
        // real frame where the screen knows it.
        FWindow->MoveInside(Area, Reckoned);
        const TPoint Origin = FWindow->ClientOrigin();
        SetBounds(Origin.X - BorderWidth, Origin.Y - CaptionHeight - BorderWidth, Width(),
                  Height());
        return;
    }
    const TRect Placed = KeepInside(BoundsRect(), Area);
    SetBounds(Placed.Left, Placed.Top, Width(), Height());
}

void TForm::Show() {
    if (FWindow)
        return;
    TBackend* Backend = Application->Backend();
    if (!Backend)
        throw EInvalidOperation("The application has no screen to show a window on");
    // A form built in code is built in 96-dpi pixels, as a stored form is designed: it scales
    // to the screen now, as a form read from a resource did at the end of loading.
    ScaleForScreen();
    TWindowSpec Spec;
    Spec.Caption = FCaption;
    // A window has at least one pixel each way, whatever size the form was given.
    Spec.ClientWidth = std::max(ClientWidth(), 1);
    Spec.ClientHeight = std::max(ClientHeight(), 1);
    // The constraints are outer sizes, like Width and Height.
    Spec.MinClientWidth = std::max(FConstraints.MinWidth - 2 * BorderWidth, 0);
    Spec.MinClientHeight = std::max(FConstraints.MinHeight - CaptionHeight - 2 * BorderWidth, 0);
    Spec.Centered = FPosition == poDesktopCenter || FPosition == poScreenCenter;
    Spec.Position = {Left() + BorderWidth, Top() + CaptionHeight + BorderWidth};
    Spec.Maximizable = FBorderIcons.Contains(biMaximize);
    FWindow = Backend->CreateWindow(Spec);
    HandleNeeded();
    SetWindowHost(this);
    Application->FForms.push_back(this);
    AccNotifyChild(nullptr, this, true);
    // The window system may not give exactly the size asked for.
    if (FWindow->ClientWidth() != ClientWidth() || FWindow->ClientHeight() != ClientHeight())
        SetClientSize(FWindow->ClientWidth(), FWindow->ClientHeight());
    FUpdateRegion.Include(PaintedArea(*this));
    // A window opens with the keyboard focus, on its first control in tab order; the
    // window that had the focus loses it.
    for (TForm* F : Application->FForms)
        if (F != this)
            F->SetWindowActive(false);
    FWindowActive = false;
    SetWindowActive(true);
    if (!FActiveControl)
        SelectNext(nullptr, true);
}

void TForm::Close() {
    if (OnClose)
        OnClose(this);
    if (Application->MainForm() == this)
        Application->Terminate();
    Application->ForgetForm(this);
    SetWindowHost(nullptr);
    FWindow.reset();
    FWindowActive = false;
}

void TForm::InvalidateWindowRect(const TRect& Rect) {
    FUpdateRegion.Include(Rect);
    if (FWindow)
        FWindow->RequestPaintRect(Rect);
}

void TForm::PaintWindow(HDC DC) {
    FillRect(DC, ClientRect(), ColorToRGB(Color()));
}

void TForm::PaintAll() {
    FUpdateRegion.Clear();
    FUpdateRegion.Include(PaintedArea(*this));
    PaintTopLevel(*this, FSurface, FWindow.get(), FUpdateRegion, FPainting);
}

void TForm::PaintUpdateRegion() {
    if (!FUpdateRegion.IsEmpty())
        PaintTopLevel(*this, FSurface, FWindow.get(), FUpdateRegion, FPainting);
}

// ---------------------------------------------------------------------------------------------
// 2. TPopupWindow
// ---------------------------------------------------------------------------------------------

std::vector<TPopupWindow*>& TPopupWindow::Living() {
    return LivingPopups;
}

TPopupWindow::TPopupWindow(TForm* Over, TWindowRole Role)
    : TCustomControl(nullptr), FForm(Over), FRole(Role) {
    SetParentColor(false);
    // Menus and hints read in the desktop's interface face, 9 points at the form's density.
    TFont Face;
    Face.SetName("Segoe UI");
    Face.SetHeight(-MulDiv(12, Over ? std::max(Over->PixelsPerInch(), 1) : 96, 96));
    SetFont(&Face);
    Living().push_back(this);
}

TPopupWindow::~TPopupWindow() {
    auto& L = Living();
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    // The derived window's parts are gone: screen readers hear of the closing window as of a
    // thing that has gone.
    if (auto* A = dynamic_cast<TControlAccessible*>(AccessibleIfMade()))
        A->Detach();
    Hide();
}

void TPopupWindow::ShowAt(const TRect& Bounds) {
    TBackend* Backend = Application ? Application->Backend() : nullptr;
    if (!FForm || !FForm->Showing() || !Backend || !Backend->OpensPopups())
        return;
    const int32_t W = std::max(Bounds.Width(), 1), H = std::max(Bounds.Height(), 1);
    SetBounds(Bounds.Left, Bounds.Top, W, H);
    if (FWindow) {
        FWindow->MoveTo({Bounds.Left, Bounds.Top});
        if (FWindow->ClientWidth() != W || FWindow->ClientHeight() != H)
            FWindow->SetClientSize(W, H);
    } else {
        TWindowSpec Spec;
        Spec.Role = FRole;
        Spec.ClientWidth = W;
        Spec.ClientHeight = H;
        Spec.Position = {Bounds.Left, Bounds.Top};
        Spec.Resizable = false;
        Spec.Maximizable = false;
        Spec.Opacity = FOpacity;
        FWindow = Backend->CreateWindow(Spec);
        HandleNeeded();
        SetWindowHost(this);
        Application->FPopupWindows.push_back(this);
        AccNotifyChild(nullptr, this, true);
    }
    FUpdateRegion.Include(PaintedArea(*this));
    FWindow->RequestPaint();
}

void TPopupWindow::Hide() {
    if (!FWindow)
        return;
    AccNotifyChild(nullptr, this, false);
    SetWindowHost(nullptr);
    if (Application) {
        auto& Ws = Application->FPopupWindows;
        Ws.erase(std::remove(Ws.begin(), Ws.end(), this), Ws.end());
    }
    FWindow.reset();
}

TPoint TPopupWindow::ClientOrigin() const {
    if (FWindow)
        return FWindow->ClientOrigin();
    return {Left(), Top()};
}

void TPopupWindow::PaintAll() {
    FUpdateRegion.Clear();
    FUpdateRegion.Include(PaintedArea(*this));
    PaintTopLevel(*this, FSurface, FWindow.get(), FUpdateRegion, FPainting);
}

void TPopupWindow::PaintUpdateRegion() {
    if (!FUpdateRegion.IsEmpty())
        PaintTopLevel(*this, FSurface, FWindow.get(), FUpdateRegion, FPainting);
}

void TPopupWindow::InvalidateWindowRect(const TRect& Rect) {
    FUpdateRegion.Include(Rect);
    if (FWindow)
        FWindow->RequestPaintRect(Rect);
}

void TPopupWindow::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_CANCELMODE) {
        Dismiss(); // may free this window: nothing may follow
        return;
    }
    TCustomControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------
// 3. TApplication: set-up and the loop
// ---------------------------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    TControl::DestroyHook = &TApplication::ControlDestroyed;
}

TApplication::~TApplication() {
    // The hint and its timer go while the application they are served by is whole.
    FHintTimer.reset();
    FHintWindow.reset();
    // The forms go first, while the backend their windows live on still exists.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    if (GetPointerService() == static_cast<TPointerService*>(this))
        SetPointerService(nullptr);
    TControl::DestroyHook = nullptr;
}

void TApplication::SetBackend(std::unique_ptr<TBackend> Backend) {
    // Windows of the old screen cannot move to the new one.
    for (TForm* F : std::vector<TForm*>(FForms))
        DismissPopups(F);
    for (TForm* F : std::vector<TForm*>(FForms)) {
        F->SetWindowHost(nullptr);
        F->FWindow.reset();
    }
    FForms.clear();
    FMouseControl = FCapture = nullptr;
    FTrackedLeave = nullptr;
    FButtonsDown = 0;
    FPointerForm = nullptr;
    FRetestPending = false;
    FBackend = std::move(Backend);
    SetPointerService(this);
}

void TApplication::Initialize() {
    if (!FBackend)
        throw EInvalidOperation("The application has no screen backend: call "
                                "Application->SetBackend with one (a window or headless "
                                "screen) before Initialize");
    SetPointerService(this);
    FTerminated = false;
}

void TApplication::Run() {
    if (!FMainForm || !FBackend)
        return;
    FTerminated = false;
    FMainForm->Show();
    TBackendEvent E;
    while (!FTerminated) {
        // Due timers fire even while input keeps coming (an arrow button held under a
        // moving pointer).
        ProcessTimers();
        // Input first; windows are painted only when no input waits.
        if (FBackend->NextEvent(E, false)) {
            HandleEvent(E);
            // A steady stream of input must not keep the loop source waiting.
            ServeLoopSource();
            continue;
        }
        RetestBeforePaint();
        PaintDirtyForms();
        if (!FScreenshotPath.empty() || !FBackend->Interactive())
            break;
        Idle();
    }
    if (!FScreenshotPath.empty() && FMainForm && FMainForm->Showing())
        WriteScreenshot();
}

void TApplication::WriteScreenshot() {
    TForm* Form = FMainForm;
    // The loop has usually just painted the form; a clean form's pixels are current.
    const TOffscreen* Shown = Form->Surface();
    if (!Form->FUpdateRegion.IsEmpty() || !Shown || Shown->Width() != Form->ClientWidth() ||
        Shown->Height() != Form->ClientHeight())
        Form->PaintAll();
    Shown = Form->Surface();
    // The pop-ups over the form are windows of their own: the picture is put together the way
    // the screen shows it, the form beneath them.
    std::unique_ptr<TOffscreen> Composed;
    for (TPopupWindow* P : FPopupWindows) {
        if (P->Form() != Form)
            continue;
        if (!P->FUpdateRegion.IsEmpty() || !P->Surface())
            P->PaintAll();
        if (!Composed) {
            Composed = std::make_unique<TOffscreen>(Shown->Width(), Shown->Height());
            BitBlt(Composed->DC(), 0, 0, Shown->Width(), Shown->Height(), Shown->DC(), 0, 0);
        }
        const TPoint At = Form->ScreenToClient(P->ClientOrigin());
        BitBlt(Composed->DC(), At.X, At.Y, P->Surface()->Width(), P->Surface()->Height(),
               P->Surface()->DC(), 0, 0);
    }
    if (!WritePNG(Composed ? Composed->DC() : Shown->DC(), FScreenshotPath))
        throw EInvalidOperation(
            Format("Cannot write the screenshot to '%s'", FScreenshotPath.c_str()));
}

void TApplication::Idle() {
    TBackendEvent E;
    // Sleep until input arrives or the next timer is due, never spin.
    if (!FLoopSource) {
        if (FBackend->WaitEvent(E, NextTimerDelay()))
            HandleEvent(E);
        return;
    }
    // With a loop source the screen also wakes for its descriptors, and the source does its
    // work once the sleep ends, whatever ended it.
    TLoopSource* Source = FLoopSource;
    FWaitFds.clear();
    int Timeout = NextTimerDelay();
    Source->Prepare(FWaitFds, Timeout);
    const bool Got = FBackend->WaitWithDescriptors(E, Timeout, FWaitFds);
    Source->Dispatch(FWaitFds);
    if (Got)
        HandleEvent(E);
}

void TScreenWindow::MoveInside(const TRect& Area, const TRect& Reckoned) {
    TRect Extents = FrameExtents();
    if (Extents.Left <= 0 && Extents.Top <= 0 && Extents.Right <= 0 && Extents.Bottom <= 0)
        Extents = Reckoned;
    const TPoint Origin = ClientOrigin();
    const TRect Frame{Origin.X - Extents.Left, Origin.Y - Extents.Top,
                      Origin.X + ClientWidth() + Extents.Right,
                      Origin.Y + ClientHeight() + Extents.Bottom};
    const TRect Placed = KeepInside(Frame, Area);
    if (Placed.Left != Frame.Left || Placed.Top != Frame.Top)
        MoveTo({Placed.Left + Extents.Left, Placed.Top + Extents.Top});
}

bool TBackend::WaitWithDescriptors(TBackendEvent& Event, int TimeoutMs,
                                   std::vector<TWaitDescriptor>& Extra) {
    if (Extra.empty())
        return WaitEvent(Event, TimeoutMs);
    static_assert(sizeof(TWaitDescriptor) == sizeof(pollfd));
    auto* Fds = reinterpret_cast<pollfd*>(Extra.data());
    if (poll(Fds, nfds_t(Extra.size()), 0) > 0)
        return NextEvent(Event, false);
    const bool Got = WaitEvent(Event, TimeoutMs < 0 ? 10 : std::min(TimeoutMs, 10));
    poll(Fds, nfds_t(Extra.size()), 0);
    return Got;
}

void TApplication::ServeLoopSource() {
    TLoopSource* Source = FLoopSource;
    if (!Source)
        return;
    FWaitFds.clear();
    int Timeout = 0;
    Source->Prepare(FWaitFds, Timeout);
    if (!FWaitFds.empty())
        poll(reinterpret_cast<pollfd*>(FWaitFds.data()), nfds_t(FWaitFds.size()), 0);
    Source->Dispatch(FWaitFds);
}

void TApplication::ProcessMessages() {
    if (!FBackend)
        return;
    TBackendEvent E;
    while (FBackend->NextEvent(E, false))
        HandleEvent(E);
    ServeLoopSource();
    ProcessTimers();
    RetestBeforePaint();
    PaintDirtyForms();
}

TForm* TApplication::FormOf(TScreenWindow* Window) const {
    for (TForm* F : FForms)
        if (F->FWindow.get() == Window)
            return F;
    return nullptr;
}

TForm* TApplication::FormAt(TPoint Screen) const {
    TForm* Top = nullptr;
    for (TForm* F : FForms) {
        const TScreenWindow* W = F->FWindow.get();
        const TPoint O = W->ClientOrigin();
        if (Bounds(O.X, O.Y, W->ClientWidth(), W->ClientHeight()).Contains(Screen) &&
            (!Top || F->FRaised > Top->FRaised))
            Top = F;
    }
    return Top;
}

TPopupWindow* TApplication::PopupWindowOf(TScreenWindow* Window) const {
    for (TPopupWindow* P : FPopupWindows)
        if (P->FWindow.get() == Window)
            return P;
    return nullptr;
}

void TApplication::HandleEvent(const TBackendEvent& Event) {
    TForm* Form = FormOf(Event.Window);
    TPopupWindow* Popup = Form ? nullptr : PopupWindowOf(Event.Window);
    if (Popup)
        Form = Popup->Form();
    if (!Form)
        return;
    // An exception from a handler is shown, and the loop goes on.
    try {
        // A pop-up's window passes on the pointer and, where the window system gave it the
        // keyboard after all, the keys; its size and the focus are the form's business.
        switch (Event.Kind) {
        case TBackendEventKind::PointerMove:
        case TBackendEventKind::ButtonDown:
        case TBackendEventKind::ButtonUp:
        case TBackendEventKind::PointerLeft:
            RoutePointer(Event, Form);
            break;
        case TBackendEventKind::Resized:
            if (!Popup) {
                // A resized window is presented whole.
                Form->SetClientSize(Event.Width, Event.Height);
                Form->FUpdateRegion.Include(PaintedArea(*Form));
                if (FPointerForm == Form)
                    RetestPointer();
            }
            break;
        case TBackendEventKind::Moved:
            // The window moved and the pointer may not have: it lies over another part of it
            // now. Pop-ups are placed by the program itself, next to what they belong to.
            if (!Popup && FPointerForm == Form)
                RetestPointer();
            break;
        case TBackendEventKind::CloseRequest:
            if (!Popup)
                Form->Close();
            break;
        case TBackendEventKind::FocusLost:
            if (!Popup) {
                DismissPopups(Form);
                CancelPointerModes(Form);
                Form->SetWindowActive(false);
            }
            break;
        case TBackendEventKind::FocusGained:
            if (!Popup)
                Form->SetWindowActive(true);
            break;
        case TBackendEventKind::Exposed:
            if (Popup)
                Popup->FUpdateRegion.Include(PaintedArea(*Popup));
            else
                Form->FUpdateRegion.Include(PaintedArea(*Form));
            break;
        case TBackendEventKind::KeyDown:
        case TBackendEventKind::KeyUp:
            RouteKey(Event, Form);
            break;
        case TBackendEventKind::TextInput:
            RouteText(Event, Form);
            break;
        case TBackendEventKind::Wheel:
            if (Popup) {
                CancelHint();
                // A pop-up that scrolls, a long menu, takes the wheel itself.
                if (const int Units = int(std::clamp(Event.WheelY, -256.0, 256.0) * WHEEL_DELTA))
                    Popup->Perform(WM_MOUSEWHEEL,
                                   MakeWheelWParam(Units, ShiftStateToKeys(Event.Shift)),
                                   MakeLParam(Event.Screen.X, Event.Screen.Y));
            } else
                RouteWheel(Event, Form);
            break;
        }
        RunPointerRetest();
    } catch (const std::exception& E) {
        ShowException(E);
    }
}

void TApplication::DismissPopups(TForm* Form) {
    auto& L = TPopupWindow::Living();
    for (TPopupWindow* P : std::vector<TPopupWindow*>(L))
        // An earlier dismissal may have freed it.
        if (std::find(L.begin(), L.end(), P) != L.end() && P->FForm == Form && P->Showing())
            P->Dismiss();
}

void TApplication::ForgetForm(TForm* Form) {
    DismissPopups(Form);
    // A window that closes with the buttons held down on it takes their release along, as the
    // window system ends a pointer grab whose window goes: no release will come, so none is
    // waited for, and the next press starts afresh wherever it lands.
    if (PressForm == Form) {
        PressForm = nullptr;
        FButtonsDown = 0;
        FSwallowedButtons = 0;
        FCapture = nullptr;
    }
    // Pop-ups kept for later forget a form that is going away.
    if (Form->ComponentState().Contains(csDestroying))
        for (TPopupWindow* P : TPopupWindow::Living())
            if (P->FForm == Form)
                P->FForm = nullptr;
    if (std::find(FForms.begin(), FForms.end(), Form) != FForms.end())
        AccNotifyChild(nullptr, Form, false);
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
    if (FPointerForm == Form)
        FPointerForm = nullptr;
    if (FMainForm == Form && Form->ComponentState().Contains(csDestroying))
        FMainForm = nullptr;
}

void TApplication::ControlDestroyed(TControl* Control) {
    if (Application)
        Application->ForgetControl(Control);
}

void TApplication::ForgetControl(TControl* Control) {
    if (FMouseControl == Control)
        FMouseControl = nullptr;
    if (FCapture == Control) {
        FCapture = nullptr;
    }
    if (GetCapture() == Control)
        ReleaseCapture();
    if (FTrackedLeave == Control)
        FTrackedLeave = nullptr;
    if (FHintControl == Control) {
        FHintControl = nullptr;
        FHintPending.clear();
    }
    if (FPopup == Control || FPopupOwner == Control)
        FPopup = FPopupOwner = nullptr;
    if (FMainForm == Control)
        FMainForm = nullptr;
    for (TForm* F : TForm::LivingForms())
        if (F->FActiveControl == Control)
            F->FActiveControl = nullptr;
}

// ---------------------------------------------------------------------------------------------
// 4. TApplication: pointer routing
// ---------------------------------------------------------------------------------------------

namespace {

int ButtonBit(TPointerButton B) {
    switch (B) {
    case TPointerButton::Right:
        return 2;
    case TPointerButton::Middle:
        return 4;
    default:
        return 1;
    }
}

intptr_t KeyState(int Buttons) {
    return ((Buttons & 1) ? MK_LBUTTON : 0) | ((Buttons & 2) ? MK_RBUTTON : 0) |
           ((Buttons & 4) ? MK_MBUTTON : 0);
}

UINT ClientButtonMessage(TPointerButton B, bool Down, bool Double) {
    switch (B) {
    case TPointerButton::Right:
        return Down ? (Double ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
    case TPointerButton::Middle:
        return Down ? (Double ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
    default:
        return Down ? (Double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
    }
}

UINT NonClientButtonMessage(TPointerButton B, bool Down, bool Double) {
    switch (B) {
    case TPointerButton::Right:
        return Down ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP;
    case TPointerButton::Middle:
        return Down ? WM_NCMBUTTONDOWN : WM_NCMBUTTONUP;
    default:
        return Down ? (Double ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN) : WM_NCLBUTTONUP;
    }
}

// The top-level window a control sits in: a form or a pop-up.
TWinControl* TopLevelOf(TControl* Control) {
    TWinControl* W = Control ? Control->Parent() : nullptr;
    if (!W)
        return dynamic_cast<TWinControl*>(Control);
    while (W->Parent())
        W = W->Parent();
    return W;
}

} // namespace

void TApplication::SetMouseControl(TControl* Control) {
    if (Control == FMouseControl)
        return;
    TControl* Old = FMouseControl;
    FMouseControl = Control;
    if (Old)
        Old->Perform(CM_MOUSELEAVE);
    // The leave handler may have destroyed the new control; it is then forgotten.
    if (FMouseControl == Control && Control)
        Control->Perform(CM_MOUSEENTER);
}

void TApplication::SendLeaveToTracked(TControl* NowOver) {
    if (!FTrackedLeave || NowOver == FTrackedLeave)
        return;
    // A control asked to hear once when the pointer leaves its window.
    HWND Tracked = FTrackedLeave;
    FTrackedLeave = nullptr;
    Tracked->Perform(WM_MOUSELEAVE);
}

void TApplication::RoutePointer(const TBackendEvent& Event, TForm* Form) {
    TControl* Over = nullptr;
    if (Event.Kind == TBackendEventKind::PointerLeft) {
        // The pointer went from one of the application's windows to another: the window it
        // left may tell so after the next one told that it came.
        TWinControl* Left = FormOf(Event.Window);
        if (!Left)
            Left = PopupWindowOf(Event.Window);
        if (FMouseControl && TopLevelOf(FMouseControl) != Left)
            return;
        FPointerForm = nullptr;
    } else {
        FPointerForm = Form;
        FPointerScreen = Event.Screen;
        FPointerShift = Event.Shift;
        // The pop-ups over the form lie above it, the newest on top; a hint lets the pointer
        // through.
        TWinControl* Top = Form;
        for (auto It = FPopupWindows.rbegin(); It != FPopupWindows.rend(); ++It) {
            TPopupWindow* P = *It;
            const TPoint O = P->ClientOrigin();
            if (P->Form() == Form && P->TakesPointer() &&
                Bounds(O.X, O.Y, P->Width(), P->Height()).Contains(Event.Screen)) {
                Top = P;
                break;
            }
        }
        Over = Top->ControlAtPos(Top->ScreenToClient(Event.Screen));
    }
    SetMouseControl(Over);
    SendLeaveToTracked(FMouseControl);
    if (Event.Kind == TBackendEventKind::PointerMove)
        HintMove(FMouseControl, Event.Screen);
    else if (Event.Kind != TBackendEventKind::ButtonUp)
        CancelHint();
    if (Event.Kind == TBackendEventKind::PointerLeft)
        return;

    const bool Down = Event.Kind == TBackendEventKind::ButtonDown;
    const bool Up = Event.Kind == TBackendEventKind::ButtonUp;
    if (Down && FButtonsDown == 0)
        PressForm = Form;
    if (Down)
        FButtonsDown |= ButtonBit(Event.Button);
    if (Up)
        FButtonsDown &= ~ButtonBit(Event.Button);

    if (Down && FPopup && FMouseControl != FPopup && FMouseControl != FPopupOwner) {
        // A press outside an open pop-up only closes it; neither the press nor its release
        // reaches the control under the pointer.
        TControl* Popup = FPopup;
        FPopup = FPopupOwner = nullptr;
        FSwallowedButtons |= ButtonBit(Event.Button);
        Popup->Perform(WM_CANCELMODE);
    }
    if ((Down || Up) && (FSwallowedButtons & ButtonBit(Event.Button))) {
        if (Up)
            FSwallowedButtons &= ~ButtonBit(Event.Button);
        if (FButtonsDown == 0)
            FCapture = nullptr;
        return;
    }
    // A left press on a control that Tab visits focuses it first, as on the classic desktop.
    if (Down && Event.Button == TPointerButton::Left && !FCapture)
        if (auto* W = dynamic_cast<TWinControl*>(FMouseControl))
            if (W->TabStop() && W->CanFocus() && !W->Focused() && GetParentForm(W) == Form)
                W->SetFocus();
    // A control that took the capture hears the pointer wherever it is, as client messages and
    // with no hit test: what lies under the pointer does not matter to it.
    if (HWND Holder = GetCapture()) {
        const TPoint C = Holder->ScreenToClient(Event.Screen);
        const UINT Msg =
            Down || Up ? ClientButtonMessage(Event.Button, Down, Event.Clicks == 2) : WM_MOUSEMOVE;
        Holder->Perform(Msg, KeyState(FButtonsDown), MakeLParam(C.X, C.Y));
        if (FButtonsDown == 0)
            FCapture = nullptr;
        return;
    }
    TControl* Target = FCapture ? FCapture : FMouseControl;
    if (Target) {
        const intptr_t ScreenParam = MakeLParam(Event.Screen.X, Event.Screen.Y);
        // Every pointer message is preceded by a hit test: its answer decides between the
        // client message and the non-client one.
        const intptr_t Hit = Target->Perform(WM_NCHITTEST, 0, ScreenParam);
        // The hit test may not destroy anything, but a handler below may.
        if (Hit == HTCLIENT) {
            TPoint C = Target->ScreenToClient(Event.Screen);
            UINT Msg = Down || Up ? ClientButtonMessage(Event.Button, Down, Event.Clicks == 2)
                                  : WM_MOUSEMOVE;
            if (Down && !FCapture)
                FCapture = Target;
            Target->Perform(Msg, KeyState(FButtonsDown) | ShiftStateToKeys(Event.Shift),
                            MakeLParam(C.X, C.Y));
        } else if (Hit != HTNOWHERE) {
            UINT Msg = Down || Up ? NonClientButtonMessage(Event.Button, Down, Event.Clicks == 2)
                                  : WM_NCMOUSEMOVE;
            Target->Perform(Msg, Hit, ScreenParam);
        }
    }
    if (FButtonsDown == 0)
        FCapture = nullptr;
}

void TApplication::CancelPointerModes(TForm* Form) {
    FCapture = nullptr;
    ReleaseCapture();
    FButtonsDown = 0;
    FSwallowedButtons = 0;
    // Every control hears that any pointer mode it is in has ended.
    std::vector<TWinControl*> Windows{Form};
    for (size_t I = 0; I < Windows.size(); ++I)
        for (int J = 0; J < Windows[I]->ControlCount(); ++J)
            if (auto* W = dynamic_cast<TWinControl*>(Windows[I]->Controls(J)))
                Windows.push_back(W);
    for (TWinControl* W : Windows)
        W->Perform(WM_CANCELMODE);
}

// ---------------------------------------------------------------------------------------------
// 5. TApplication: painting, pointer services, exceptions
// ---------------------------------------------------------------------------------------------

void TApplication::PaintDirtyForms() {
    // Idle stays idle: a window whose region is empty is neither painted nor presented. The
    // lists are copied only when something waits, since painting may open or close a window.
    bool Waiting = false;
    for (TForm* F : FForms)
        Waiting |= !F->FUpdateRegion.IsEmpty();
    for (TPopupWindow* P : FPopupWindows)
        Waiting |= !P->FUpdateRegion.IsEmpty();
    if (!Waiting)
        return;
    for (TForm* F : std::vector<TForm*>(FForms))
        F->PaintUpdateRegion();
    for (TPopupWindow* P : std::vector<TPopupWindow*>(FPopupWindows))
        P->PaintUpdateRegion();
}

void TApplication::SetPopup(TControl* Popup, TControl* PopupOwner) {
    FPopup = Popup;
    FPopupOwner = Popup ? PopupOwner : nullptr;
}

bool TApplication::ClipCursor(const TRect* Rect) {
    return FBackend ? FBackend->ConfinePointer(Rect) : false;
}

bool TApplication::TrackMouseLeave(HWND Window) {
    FTrackedLeave = Window;
    return true;
}

void TApplication::SetRetestStillPointer(bool Value) {
    FRetestStillPointer = Value;
    FRetestPending = false;
}

void TApplication::RetestPointer() {
    if (FRetestStillPointer)
        FRetestPending = true;
}

void TApplication::RunPointerRetest() {
    // While a button is held the pointer belongs to the press (a drag, a capture): the
    // re-test waits for the release.
    if (!FRetestPending || FButtonsDown != 0)
        return;
    FRetestPending = false;
    if (!FRetestStillPointer || !FPointerForm || !FPointerForm->Showing())
        return;
    // The last place may lie over another of the program's windows by now (a release after a
    // drag that ended there is reported to the window the press began in): the one on top
    // there hears it.
    TForm* Over = FormAt(FPointerScreen);
    TForm* Form = Over ? Over : FPointerForm;
    TBackendEvent Move;
    Move.Kind = TBackendEventKind::PointerMove;
    Move.Window = Form->FWindow.get();
    Move.Screen = FPointerScreen;
    Move.Shift = FPointerShift;
    RoutePointer(Move, Form);
}

void TApplication::RetestBeforePaint() {
    // Timers and the loop's other work may have moved things under the pointer too.
    try {
        RunPointerRetest();
    } catch (const std::exception& E) {
        ShowException(E);
    }
}

void TApplication::ShowException(const std::exception& E) {
    std::string Text = E.what();
    if (auto* Ex = dynamic_cast<const Exception*>(&E))
        Text = Ex->Message();
    if (!Text.empty() && Text.back() != '.')
        Text += '.';
    if (FBackend)
        FBackend->ShowMessage("NimbTabs", Text);
    else
        std::fprintf(stderr, "NimbTabs: %s\n", Text.c_str());
}

} // namespace nimb
