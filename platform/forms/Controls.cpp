#include <nimbtabs/platform/Controls.h>

#include "AccessibilityPrivate.h"
#include <nimbtabs/platform/Accessibility.h>

#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/User.h>

#include <algorithm>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// TControl
// ---------------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    // A change to the font makes it the control's own, so setting a size or style is enough to
    // stop following the parent.
    FFont.OnChange = [this](TObject*) {
        FParentFont = false;
        Invalidate();
    };
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value)
        return;
    FParentFont = Value;
    Invalidate();
}

const TFont& TControl::DrawFont() const {
    return FParentFont && FParent ? FParent->DrawFont() : FFont;
}

TControl::~TControl() {
    // Screen readers hear that the control leaves its parent, then forget its description,
    // before anything of it is taken apart.
    if (FAccessible)
        AccControlGone(this, FAccessible);
    // The hook still finds the control in its parent. RemoveControl comes last, and it is what
    // lets the loop in ~TWinControl end.
    if (DestroyHook)
        DestroyHook(this);
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* Value) {
    if (FParent == Value)
        return;
    if (Value == this)
        throw EInvalidOperation("A control cannot be its own parent");
    if (FParent) {
        // Told before RemoveControl and, for the new parent, after InsertControl, so the control
        // has its place in the list at both moments.
        AccNotifyChild(FParent, this, false);
        FParent->RemoveControl(this);
    }
    if (Value) {
        Value->InsertControl(this);
        AccNotifyChild(Value, this, true);
    }
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) {
        // Setting the same bounds still counts as designing them again: the parent may have
        // another size now than when the anchors were last recorded.
        if (!FAnchoring)
            UpdateAnchorRules();
        return;
    }
    if (FParent)
        FParent->InvalidateRect(BoundsRect()); // the area the control leaves
    bool Resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // Recorded after the fields change, because UpdateAnchorRules reads them. A move made by
    // ApplyAnchorRules must not become the new design.
    if (!FAnchoring)
        UpdateAnchorRules();
    if (Resized)
        Perform(WM_SIZE, 0, MakeLParam(AWidth, AHeight));
    // The platform repaints a control after every change of its bounds.
    Invalidate();
}

void TControl::SetAnchors(TAnchors Value) {
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    FAnchorBounds = BoundsRect();
    FAnchorParentSize =
        FParent ? TPoint{FParent->ClientWidth(), FParent->ClientHeight()} : TPoint{0, 0};
}

namespace {
// One axis of an anchor rule: the designed start and extent, moved or stretched by how much
// the parent grew (Delta) since they were designed. A control anchored to neither edge keeps
// its designed centre offset by half the growth.
void AnchorAxis(bool Near, bool Far, int32_t Delta, int32_t& Start, int32_t& Extent) {
    // For a start of 10, an extent of 100 and a Delta of 31: both edges give an extent of 131, the
    // far edge alone a start of 41, neither a start of 25 (31 / 2 is 15), and the near edge alone
    // changes nothing. With both edges and a Delta of -120 the extent stops at 0.
    if (Far) {
        if (Near)
            Extent = std::max(Extent + Delta, 0);
        else
            Start += Delta;
    } else if (!Near) {
        Start += Delta / 2;
    }
}
} // namespace

void TControl::ApplyAnchorRules() {
    if (!FParent)
        return;
    // Starts from the designed bounds each time, not from the current ones, so rounding and the
    // stop at zero leave no trace: a width of 100 that shrank to 0 is 100 again once the parent
    // has its old size back.
    int32_t L = FAnchorBounds.Left, W = FAnchorBounds.Width();
    int32_t T = FAnchorBounds.Top, H = FAnchorBounds.Height();
    AnchorAxis(FAnchors.Contains(akLeft), FAnchors.Contains(akRight),
               FParent->ClientWidth() - FAnchorParentSize.X, L, W);
    AnchorAxis(FAnchors.Contains(akTop), FAnchors.Contains(akBottom),
               FParent->ClientHeight() - FAnchorParentSize.Y, T, H);
    // While the flag is set, SetBounds leaves the recorded design alone. The destructor clears it
    // even when a handler run by SetBounds throws.
    struct TAnchoringScope {
        bool& Flag;
        explicit TAnchoringScope(bool& F) : Flag(F) { Flag = true; }
        ~TAnchoringScope() { Flag = false; }
    } Scope(FAnchoring);
    SetBounds(L, T, W, H);
}

TColor TControl::Color() const {
    return FParentColor && FParent ? FParent->Color() : FColor;
}

void TControl::SetColor(TColor Value) {
    FColor = Value;
    FParentColor = false;
    Invalidate();
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value)
        return;
    if (!Value && FParent)
        FColor = FParent->Color(); // keep showing what it showed
    FParentColor = Value;
    Invalidate();
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value)
        return;
    FVisible = Value;
    // Goes through the parent because the control's own Invalidate gives up on a control that is
    // not visible, and hiding has to repaint the area too.
    if (FParent)
        FParent->InvalidateRect(BoundsRect());
    AccNotifyState(this, asVisible, Value);
    AccNotifyState(this, asShowing, Value);
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Invalidate();
    AccNotifyState(this, asEnabled, Value);
}

void TControl::SetControlStateFlag(TControlStateFlag Flag, bool On) {
    if (On)
        FControlState.Include(Flag);
    else
        FControlState.Exclude(Flag);
}

intptr_t TControl::Perform(UINT Msg, intptr_t WParam, intptr_t LParam) {
    TMessage M{Msg, WParam, LParam, 0};
    WndProc(M);
    return M.Result;
}

void TControl::WndProc(TMessage& Message) {
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
        DoMouseMessage(Message);
        break;
    // LParam 0 marks the control where the message began: it puts its own address in, and the
    // parents pass that on unchanged, so the topmost still learns which control it was.
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // The parent hears of every enter and leave below it.
        if (FParent)
            FParent->Perform(Message.Msg, 0,
                             Message.LParam ? Message.LParam : reinterpret_cast<intptr_t>(this));
        break;
    default:
        DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    if (Message.Msg == WM_NCHITTEST)
        Message.Result = HTCLIENT;
}

void TControl::DoMouseMessage(TMessage& Message) {
    TShiftState Shift;
    if (Message.WParam & MK_SHIFT)
        Shift.Include(ssShift);
    if (Message.WParam & MK_CONTROL)
        Shift.Include(ssCtrl);
    if (Message.WParam & MK_LBUTTON)
        Shift.Include(ssLeft);
    if (Message.WParam & MK_RBUTTON)
        Shift.Include(ssRight);
    if (Message.WParam & MK_MBUTTON)
        Shift.Include(ssMiddle);
    int X = LParamX(Message.LParam), Y = LParamY(Message.LParam);
    // A double click arrives as a button press with ssDouble added, through the same MouseDown as
    // a single one.
    switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        Shift.Include(ssDouble);
        break;
    default:
        break;
    }
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDown(mbLeft, Shift, X, Y);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        MouseDown(mbRight, Shift, X, Y);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        MouseDown(mbMiddle, Shift, X, Y);
        break;
    case WM_LBUTTONUP:
        MouseUp(mbLeft, Shift, X, Y);
        break;
    case WM_RBUTTONUP:
        MouseUp(mbRight, Shift, X, Y);
        // The menu comes after MouseUp, so OnMouseUp has run before it opens.
        if (FPopupMenu)
            ContextPopup({X, Y}, false);
        break;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, Shift, X, Y);
        break;
    // Only WM_MOUSEMOVE is left here, given the messages Dispatch passes on.
    default:
        MouseMove(Shift, X, Y);
    }
}

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* P = dynamic_cast<TWinControl*>(Value))
        SetParent(P);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState, int, int) {}

void TControl::Click() {
    if (OnClick)
        OnClick(this);
}

TWinControl* TControl::WindowOf() {
    return FParent;
}

void TControl::Invalidate() {
    InvalidateArea(ClientRect());
}

void TControl::InvalidateRect(const TRect& Rect) {
    InvalidateArea(Rect);
}

void TControl::InvalidateArea(const TRect& Rect) {
    TWinControl* Window = WindowOf();
    if (!Window || !Window->HandleAllocated())
        return;
    // The rectangle climbs to the top-level window in each parent's client coordinates, cut to
    // what each parent shows of its child: nothing else of it can reach the screen.
    TRect R = IntersectRect(Rect, ClientRect());
    const TControl* C = this;
    // A control 30 wide at left 90 in a parent 100 wide turns 0 to 30 into 90 to 120, cut to 90 to
    // 100. A hidden control on the way ends the climb, since nothing below it shows.
    for (; C->FParent && !R.IsEmpty(); C = C->FParent) {
        if (!C->FVisible)
            return;
        R = IntersectRect(OffsetRect(R, C->FLeft, C->FTop), C->FParent->ClientRect());
    }
    if (R.IsEmpty())
        return;
    if (TWindowHost* Host = Window->WindowHost())
        Host->InvalidateWindowRect(R);
}

void TControl::PaintTo(HDC) {}

TPoint TControl::ClientOrigin() const {
    if (!FParent)
        return {FLeft, FTop};
    // With a form at (100, 50), a panel at (10, 20) and a button at (5, 5), the button's origin is
    // (115, 75).
    TPoint P = FParent->ClientOrigin();
    return {P.X + FLeft, P.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) const {
    TPoint O = ClientOrigin();
    return {P.X + O.X, P.Y + O.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
    TPoint O = ClientOrigin();
    return {P.X - O.X, P.Y - O.Y};
}

// ---------------------------------------------------------------------------------------------
// TWinControl
// ---------------------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// The children belong to the window and die with it. AccControlGone and RemoveControl test
// csDestroying before they report a child's removal or repaint its area.
TWinControl::~TWinControl() {
    // From here on nobody needs to hear about the children going one by one.
    SetComponentStateFlag(csDestroying, true);
    while (!FControls.empty())
        delete FControls.back(); // each one removes itself from FControls
}

void TWinControl::InsertControl(TControl* Control) {
    // The new child goes on top, at the end of the list. FParent must be set before
    // UpdateAnchorRules, which records the parent's client size.
    FControls.push_back(Control);
    Control->FParent = this;
    Control->UpdateAnchorRules();
    if (FHandleAllocated)
        if (auto* W = dynamic_cast<TWinControl*>(Control))
            W->HandleNeeded();
    if (Control->Visible())
        InvalidateRect(Control->BoundsRect());
}

void TWinControl::RemoveControl(TControl* Control) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
    Control->FParent = nullptr;
    if (!ComponentState().Contains(csDestroying) && Control->Visible())
        InvalidateRect(Control->BoundsRect());
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return this;
}

void TWinControl::HandleNeeded() {
    FHandleAllocated = true;
    for (TControl* C : FControls)
        if (auto* W = dynamic_cast<TWinControl*>(C))
            W->HandleNeeded();
}

TWindowHost* TWinControl::WindowHost() const {
    // The host is held by the topmost window; the windows inside it share that one.
    const TWinControl* W = this;
    while (W->Parent())
        W = W->Parent();
    return W->FWindowHost;
}

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    // Compared before the base overwrites the size. The base sends WM_SIZE, so OnResize runs
    // before the children are aligned, and a child the handler places takes that placement as its
    // new design.
    const bool Resized = AWidth != Width() || AHeight != Height();
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (Resized)
        AlignControls();
}

void TWinControl::AlignControls() {
    // Works on a copy, because the resize handlers run on the way may add controls and so upset a
    // loop over FControls itself.
    for (TControl* C : std::vector<TControl*>(FControls))
        C->ApplyAnchorRules();
}

void TWinControl::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_SIZE) {
        if (OnResize)
            OnResize(this);
        return;
    }
    if (DispatchKeyboard(Message))
        return;
    TControl::Dispatch(Message);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintTo(HDC DC) {
    const TPoint Origin = DC->Origin();
    const TRect Clip = DC->Clip();
    // The topmost visible opaque child that holds the whole clip hides the window's own
    // content and the children beneath it: they are not painted at all.
    size_t First = 0;
    bool Covered = false;
    for (size_t I = FControls.size(); I-- > 0 && !Covered;) {
        const TControl* C = FControls[I];
        if (C->Visible() && C->Opaque() &&
            IntersectRect(Clip, Bounds(Origin.X + C->Left(), Origin.Y + C->Top(), C->Width(),
                                       C->Height())) == Clip) {
            First = I;
            Covered = true;
        }
    }
    if (Covered) {
        // Nothing of the window's own content shows.
    } else if (FDoubleBuffered && !Opaque() && Width() > 0 && Height() > 0) {
        // Everything is drawn off-screen first and reaches the target in one copy, so no
        // half-drawn state is ever shown. Only the part the target's clip lets through is
        // drawn and copied: the rest of the buffer keeps an older state nobody sees.
        //
        // An opaque control draws straight into the target instead: every target is a
        // window's off-screen surface, shown only once the whole paint is done, and a paint
        // that covers its pixels first reads nothing of what the buffer held, so the copy would
        // change no pixel.
        if (!FBuffer || FBuffer->Width() != Width() || FBuffer->Height() != Height())
            FBuffer = std::make_unique<TOffscreen>(Width(), Height());
        const TRect Part = IntersectRect(DC->LogicalClip(), {0, 0, Width(), Height()});
        if (Part.IsEmpty())
            return;
        HDC Buffer = FBuffer->DC();
        Buffer->SetClip(Part);
        PaintWindow(Buffer);
        BitBlt(DC, Part.Left, Part.Top, Part.Width(), Part.Height(), Buffer, Part.Left, Part.Top);
    } else {
        PaintWindow(DC);
    }
    for (size_t I = First; I < FControls.size(); ++I) {
        TControl* C = FControls[I];
        if (!C->Visible())
            continue;
        TPoint ChildOrigin{Origin.X + C->Left(), Origin.Y + C->Top()};
        DC->SetOrigin(ChildOrigin);
        DC->SetClip(
            IntersectRect(Clip, Bounds(ChildOrigin.X, ChildOrigin.Y, C->Width(), C->Height())));
        if (!DC->Clip().IsEmpty())
            C->PaintTo(DC);
    }
    DC->SetOrigin(Origin);
    DC->SetClip(Clip);
}

TControl* TWinControl::ControlAtPos(TPoint P) {
    if (P.X < 0 || P.Y < 0 || P.X >= ClientWidth() || P.Y >= ClientHeight())
        return nullptr;
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        TControl* C = *It;
        if (!C->Visible() || !C->BoundsRect().Contains(P))
            continue;
        // The topmost window under the point decides, with the point turned into its own
        // coordinates; controls beneath it are not asked.
        if (auto* W = dynamic_cast<TWinControl*>(C))
            return W->ControlAtPos({P.X - C->Left(), P.Y - C->Top()});
        return C;
    }
    return this;
}

// ---------------------------------------------------------------------------------------------
// TGraphicControl, TCustomControl
// ---------------------------------------------------------------------------------------------

void TGraphicControl::PaintTo(HDC DC) {
    FCanvas.SetHandle(DC);
    Paint();
    FCanvas.SetHandle(nullptr);
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas.SetHandle(DC);
    Paint();
    // The canvas holds the context only during Paint. The focus rectangle is drawn afterwards,
    // straight on DC, so that it lies over what Paint drew.
    FCanvas.SetHandle(nullptr);
    TRect Focus;
    if (ShowsFocus() && FocusRectangle(Focus))
        DrawFocusRect(DC, Focus, LineWidth());
}

} // namespace nimb
