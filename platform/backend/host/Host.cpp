// The screen inside another toolkit's loop: windows that are views of the host, events the
// host delivers, paints the host schedules, timers on the host's timer.
#include <nimbtabs/backend/Host.h>

#include <nimbtabs/platform/Classes.h>
#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Gdi.h>

#include <algorithm>
#include <cstdio>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// THostBackend
// ---------------------------------------------------------------------------------------------

THostBackend::~THostBackend() {
    // Windows normally go first (the application closes them before it drops its backend);
    // any left behind must not reach back into a freed screen.
    for (THostWindow* W : FWindows)
        W->FOwner = nullptr;
}

THostWindow* THostBackend::Embed(TForm* Form, THostView* View, int32_t Width, int32_t Height) {
    if (!Form || !View)
        throw EInvalidOperation("A hosted window needs a form and a view to show it in");
    if (!Application || Application->Backend() != this)
        throw EInvalidOperation("The hosted screen is not the application's screen: give it "
                                "to Application->SetBackend before embedding forms");
    if (Form->Showing())
        throw EInvalidOperation("The form is already showing");
    // The host measures the view in its own device pixels and scales the form's contents to
    // them (the Qt widget scales its strip by the device pixel ratio).
    if (!Form->ScaledForScreen())
        Form->SetScaled(false);
    Form->SetClientSize(std::max(Width, 1), std::max(Height, 1));
    FPendingView = View;
    try {
        Form->Show();
    } catch (...) {
        FPendingView = nullptr;
        throw;
    }
    FPendingView = nullptr;
    auto* Window = static_cast<THostWindow*>(Form->Window());
    Window->FForm = Form;
    return Window;
}

std::unique_ptr<TScreenWindow> THostBackend::CreateWindow(const TWindowSpec& Spec) {
    if (!FPendingView)
        throw EInvalidOperation(
            Spec.Role == TWindowRole::Normal
                ? "A hosted screen opens windows only for THostBackend::Embed"
                : "A hosted screen opens no pop-up windows: menus and hints are the host's");
    return std::make_unique<THostWindow>(this, FPendingView, std::max(Spec.ClientWidth, 1),
                                         std::max(Spec.ClientHeight, 1));
}

void THostBackend::Forget(THostWindow* Window) {
    FWindows.erase(std::remove(FWindows.begin(), FWindows.end(), Window), FWindows.end());
    if (FConfined == Window) {
        FConfined = nullptr;
        Window->FView->ConfinePointer(nullptr);
    }
}

void THostBackend::Deliver(const TBackendEvent& Event) {
    auto It = std::find(FWindows.begin(), FWindows.end(), Event.Window);
    if (It == FWindows.end() || !Application)
        return;
    // Views are widgets of one host window, and the host may tell that the pointer entered the
    // next view before it tells that it left the last one: a late leave must not take the
    // pointer from the control it is over now.
    if (Event.Kind == TBackendEventKind::PointerLeft && Application->MouseControl() &&
        GetParentForm(Application->MouseControl()) != (*It)->FForm)
        return;
    if (Event.Kind == TBackendEventKind::Resized) {
        // The view has its new size already; the window's follows before the form's does.
        (*It)->FWidth = std::max(Event.Width, 1);
        (*It)->FHeight = std::max(Event.Height, 1);
        (*It)->FPaintPending = true;
    }
    Application->HandleEvent(Event);
}

bool THostBackend::NextEvent(TBackendEvent&, bool) {
    return false;
}

void THostBackend::ShowMessage(const std::string& Title, const std::string& Text) {
    if (OnShowMessage)
        OnShowMessage(Title, Text);
    else
        std::fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
}

bool THostBackend::ConfinePointer(const TRect* Rect) {
    if (!Rect) {
        THostWindow* Was = FConfined;
        FConfined = nullptr;
        return Was ? Was->FView->ConfinePointer(nullptr) : true;
    }
    if (Rect->IsEmpty())
        return false;
    // The window whose area holds the rectangle's top-left pixel holds the pointer.
    THostWindow* Target = nullptr;
    for (THostWindow* W : FWindows) {
        const TPoint O = W->ClientOrigin();
        if (Bounds(O.X, O.Y, W->ClientWidth(), W->ClientHeight())
                .Contains({Rect->Left, Rect->Top})) {
            Target = W;
            break;
        }
    }
    if (!Target)
        return false;
    if (FConfined && FConfined != Target)
        FConfined->FView->ConfinePointer(nullptr);
    FConfined = Target;
    if (Target->FView->ConfinePointer(Rect))
        return true;
    FConfined = nullptr;
    return false;
}

void THostBackend::TimersChanged() {
    if (OnTimersChanged && Application)
        OnTimersChanged(Application->NextTimerDelay());
}

void THostBackend::FireTimers() {
    if (!Application || Application->Backend() != this)
        return;
    Application->ProcessTimers();
    // A host timer may run out a little early; the next due time is armed again either way.
    TimersChanged();
}

THostBackend* CurrentHostScreen() {
    return Application ? dynamic_cast<THostBackend*>(Application->Backend()) : nullptr;
}

THostBackend* SharedHostScreen(const THostScreenSetup& Setup) {
    if (THostBackend* Screen = CurrentHostScreen())
        return Screen;
    if (!Application)
        throw EInvalidOperation("A hosted screen needs the application");
    // The toolkit keeps the process's fontconfig configuration; the framework's text uses its
    // own beside it.
    KeepProcessFontConfig();
    auto Screen = std::make_unique<THostBackend>();
    THostBackend* Host = Screen.get();
    Host->OnTimersChanged = Setup.OnTimersChanged;
    Host->OnShowMessage = Setup.OnShowMessage;
    Host->SetDesktop(Setup.Desktop);
    SetPopupMenuHost(Setup.OnPopupMenu);
    Application->SetBackend(std::move(Screen));
    Application->Initialize();
    Application->SetRetestStillPointer(true);
    return Host;
}

// ---------------------------------------------------------------------------------------------
// THostWindow
// ---------------------------------------------------------------------------------------------

THostWindow::THostWindow(THostBackend* Owner, THostView* View, int32_t Width, int32_t Height)
    : FOwner(Owner), FView(View), FWidth(Width), FHeight(Height) {
    FOwner->FWindows.push_back(this);
}

THostWindow::~THostWindow() {
    if (FOwner)
        FOwner->Forget(this);
}

void THostWindow::SetClientSize(int32_t Width, int32_t Height) {
    // The view decides its own size; the form follows it through Resized events.
    FWidth = std::max(Width, 1);
    FHeight = std::max(Height, 1);
    RequestPaint();
}

void THostWindow::Present(const uint32_t* Pixels, int32_t Width, int32_t Height, int32_t Stride) {
    FPaintPending = false;
    FView->Present(Pixels, Width, Height, Stride);
}

void THostWindow::PresentRects(const uint32_t* Pixels, int32_t Width, int32_t Height,
                               int32_t Stride, const TRect* Rects, size_t Count) {
    FPaintPending = false;
    FView->PresentRects(Pixels, Width, Height, Stride, Rects, Count);
}

void THostWindow::RequestPaint() {
    FPaintPending = true;
    FView->RequestPaint();
}

void THostWindow::RequestPaintRect(const TRect& Rect) {
    FPaintPending = true;
    FView->RequestPaintRect(Rect);
}

void THostWindow::Paint(bool Force) {
    if (!FForm)
        return;
    if (Force)
        FForm->PaintAll();
    else if (FPaintPending)
        FForm->PaintUpdateRegion();
    FPaintPending = false;
}

} // namespace nimb
