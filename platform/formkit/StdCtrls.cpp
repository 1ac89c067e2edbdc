// Sections:
//   1. Drawing helpers shared by the controls
//   2. TLabel, TPanel
//   3. TCheckBox
//   4. TEdit, TUpDown
//   5. TComboBox and its list
#include <nimbtabs/platform/StdCtrls.h>

#include <nimbtabs/platform/Accessibility.h>

#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Gdi.h>
#include <nimbtabs/platform/MulDiv.h>

#include <algorithm>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// 1. Drawing helpers
// ---------------------------------------------------------------------------------------------

namespace {

// The plain look of a Windows 10 dialog (colours as TColor, blue green red).
constexpr TColor BoxBorder = 0x7A7A7A;        // an unfocused edit or box frame
constexpr TColor BoxBorderHot = 0xD77800;     // the same under the pointer (0078D7)
constexpr TColor BoxBorderPressed = 0x995400; // the same, held down (005499)
constexpr TColor BoxFacePressed = 0xF7E4CC;   // a held box or button (CCE4F7)
constexpr TColor ButtonFace = 0xE1E1E1;       // an arrow or drop-down button
constexpr TColor ButtonBorder = 0xADADAD;
constexpr TColor ButtonFaceHot = 0xFBF1E5; // a button under the pointer (E5F1FB)
constexpr TColor ArrowColor = 0x606060;
constexpr TColor CheckColor = 0x333333;

void DrawCaption(TCanvas& C, const TFont& Font, const std::string& Text, TRect R, UINT Format) {
    C.SetFont(Font);
    HDC DC = C.Handle();
    SetBkMode(DC, TRANSPARENT);
    DrawTextA(DC, Text.c_str(), -1, &R, Format);
}

void FillBox(TCanvas& C, const TRect& R, TColor Color) {
    C.Brush().SetColor(Color);
    C.FillRect(R);
}

// A small filled triangle pointing up (Up true) or down, centred in R, Base pixels wide (5 at
// 1x). Its sides step one pixel a row, so it is half as high as it is wide: at 1x rows of 1, 3
// and 5 pixels, at 2x of 2, 4, 6, 8 and 10.
void DrawArrow(TCanvas& C, const TRect& R, bool Up, int32_t Base) {
    const int CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
    const int Rows = (Base + 1) / 2, Top = CY - Rows / 2;
    for (int I = 0; I < Rows; ++I) {
        const int W = Base - 2 * (Rows - 1 - I), Y = Up ? Top + I : Top + Rows - 1 - I;
        C.Line(CX - W / 2, Y, CX - W / 2 + W, Y, ArrowColor);
    }
}

bool IsReading(const TComponent* C) {
    return C->ComponentState().Contains(csReading) || C->ComponentState().Contains(csLoading);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 2. TLabel, TPanel
// ---------------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 13);
}

void TLabel::SetCaption(const std::string& Value) {
    FCaption = Value;
    AdjustSize();
    Invalidate();
    AccNotify(this, TAccEventKind::NameChanged);
}

void TLabel::SetFocusControl(TWinControl* Value) {
    if (FFocusControl)
        FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustSize();
}

void TLabel::AdjustSize() {
    // A label grows to show its whole caption, as it would with its designed font.
    if (IsReading(this))
        return;
    GrowToCaption();
}

void TLabel::GrowToCaption() {
    TPoint E = CaptionExtent(DrawFont(), FCaption);
    if (E.X > Width() || E.Y > Height())
        SetBounds(Left(), Top(), std::max(E.X, Width()), std::max(E.Y, Height()));
}

void TLabel::ChangeScale(int32_t M, int32_t D) {
    TGraphicControl::ChangeScale(M, D);
    // A caption does not widen in step with its font: the stored width fits the designed face
    // (a bitmap strike at 1x), and the face that stands in at other sizes runs wider. The label
    // grows to its caption in the scaled font, so none of it is cut off.
    if (M != D && M > 0 && D > 0)
        GrowToCaption();
}

void TLabel::Paint() {
    DrawCaption(Canvas(), DrawFont(), FCaption, ClientRect(), DT_LEFT | DT_TOP | DT_SINGLELINE);
}

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 185, 41);
    SetParentColor(false);
    SetColor(clBtnFace);
}

void TPanel::SetCaption(const std::string& Value) {
    FCaption = Value;
    Invalidate();
    AccNotify(this, TAccEventKind::NameChanged);
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    FBevelOuter = Value;
    Invalidate();
}

void TPanel::Paint() {
    TCanvas& C = Canvas();
    const TRect R = ClientRect();
    FillBox(C, R, Color());
    if (FBevelOuter == bvLowered || FBevelOuter == bvRaised) {
        // A bevel a line wide (a pixel at 1x): shadow on the top and left edges of a lowered
        // panel. The bottom and right edges are drawn last and keep the corners they share.
        const int32_t W = LineWidth();
        TColor TopLeft = FBevelOuter == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor BottomRight = FBevelOuter == bvLowered ? clBtnHighlight : clBtnShadow;
        FillBox(C, {R.Left, R.Top, R.Right, R.Top + W}, TopLeft);
        FillBox(C, {R.Left, R.Top, R.Left + W, R.Bottom}, TopLeft);
        FillBox(C, {R.Left, R.Bottom - W, R.Right, R.Bottom}, BottomRight);
        FillBox(C, {R.Right - W, R.Top, R.Right, R.Bottom}, BottomRight);
    }
    DrawCaption(C, DrawFont(), FCaption, R, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---------------------------------------------------------------------------------------------
// 3. TCheckBox
// ---------------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

void TCheckBox::SetCaption(const std::string& Value) {
    FCaption = Value;
    AdjustSize();
    Invalidate();
    AccNotify(this, TAccEventKind::NameChanged);
}

void TCheckBox::Loaded() {
    TCustomControl::Loaded();
    AdjustSize();
}

void TCheckBox::AdjustSize() {
    // With the metric-compatible faces fonts.conf maps the classic names to, captions fit the
    // widths a form stores and nothing changes here. Where those faces are missing the
    // stand-in runs wider: the box then grows rather than cut its caption short.
    if (IsReading(this))
        return;
    int32_t Needed = ScaleValue(CaptionLeft) + CaptionExtent(DrawFont(), FCaption).X + 1;
    if (Needed > Width())
        SetBounds(Left(), Top(), Needed, Height());
}

void TCheckBox::SetChecked(bool Value) {
    if (FChecked == Value)
        return;
    FChecked = Value;
    Invalidate();
    AccNotifyState(this, asChecked, Value);
    if (!IsReading(this))
        Click();
}

void TCheckBox::Paint() {
    TCanvas& C = Canvas();
    const TRect R = ClientRect();
    FillBox(C, R, Color());
    // The box is 13 pixels at 1x and its parts are measured in those pixels, scaled to the
    // control's density: drawn there, not a 1x box enlarged.
    auto S = [this](int32_t V) { return ScaleValue(V); };
    const int Side = S(13), Top = (R.Height() - Side) / 2;
    const TRect Box{0, Top, Side, Top + Side};
    // Held down it darkens; under the pointer its frame turns blue, as desktop themes draw it.
    FillBox(C, Box, FPressed ? BoxFacePressed : clWindow);
    C.FrameRect(Box, FPressed ? BoxBorderPressed : FHot ? BoxBorderHot : 0x333333, LineWidth());
    if (FChecked) {
        // A tick: a short stroke down to the right, then a long one up to the right, each a
        // stack of one-pixel lines three deep at 1x (six at 2x), which keeps its slopes smooth.
        for (int I = 0; I < S(3); ++I) {
            C.Line(S(3), Top + S(5) + I, S(5), Top + S(7) + I, CheckColor);
            C.Line(S(5), Top + S(7) + I, S(10), Top + S(2) + I, CheckColor);
        }
    }
    DrawCaption(C, DrawFont(), FCaption, {S(CaptionLeft), 0, R.Right, R.Bottom},
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void TCheckBox::MouseDown(TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft)
        return;
    FPressed = true;
    Invalidate();
}

void TCheckBox::MouseUp(TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft || !FPressed)
        return;
    FPressed = false;
    Invalidate();
    // A click counts only when the button comes up over the check box.
    if (X >= 0 && Y >= 0 && X < Width() && Y < Height())
        SetChecked(!FChecked);
}

void TCheckBox::Dispatch(TMessage& Message) {
    if ((Message.Msg == WM_CANCELMODE || Message.Msg == WM_KILLFOCUS) && FPressed) {
        FPressed = false;
        Invalidate();
    }
    // The pointer's own enter and leave (a child's would name the child in LParam).
    if ((Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) && Message.LParam == 0 &&
        FHot != (Message.Msg == CM_MOUSEENTER)) {
        FHot = Message.Msg == CM_MOUSEENTER;
        Invalidate();
    }
    TCustomControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------
// 4. TEdit, TUpDown
// ---------------------------------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

void TEdit::SetText(const std::string& Value) {
    // Text set from outside (an up-down's step) ends what was being typed.
    EndTyping();
    if (FText == Value)
        return;
    FText = Value;
    Invalidate();
    AccNotify(this, TAccEventKind::TextChanged);
    if (OnChange && !IsReading(this))
        OnChange(this);
}

void TEdit::SetReadOnly(bool Value) {
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    if (Value)
        EndTyping();
    Invalidate();
}

void TEdit::Paint() {
    TCanvas& C = Canvas();
    const TRect R = ClientRect();
    FillBox(C, R, FReadOnly ? clBtnFace : Color());
    C.FrameRect(R, BoxBorder, LineWidth());
    auto S = [this](int32_t V) { return ScaleValue(V); };
    const TRect Text{R.Left + S(4), R.Top + S(1), R.Right - S(2), R.Bottom - S(1)};
    const std::string& Shown = ShownText();
    DrawCaption(C, DrawFont(), Shown, Text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The caret stands after the last character, where typing goes; a line as tall as the
    // font, centred as the text is.
    if (Focused() && !FReadOnly) {
        const TPoint E = CaptionExtent(DrawFont(), Shown.empty() ? std::string(" ") : Shown);
        const int32_t X = std::min(Text.Left + (Shown.empty() ? 0 : E.X), Text.Right - 1);
        const int32_t Top = std::max(Text.Top, (Text.Top + Text.Bottom - E.Y) / 2);
        FillBox(C, {X, Top, X + LineWidth(), std::min(Text.Bottom, Top + E.Y)}, clWindowText);
    }
}

TUpDown::TUpDown(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 16, 24);
}

TUpDown::~TUpDown() {
    SetAssociate(nullptr);
}

void TUpDown::SetAssociate(TWinControl* Value) {
    if (FAssociate) {
        FAssociate->RemoveFreeNotification(this);
        if (auto* Edit = dynamic_cast<TEdit*>(FAssociate); Edit && Edit->FUpDown == this)
            Edit->FUpDown = nullptr;
    }
    FAssociate = Value;
    if (FAssociate) {
        FAssociate->FreeNotification(this);
        // The edit passes its arrow keys and the wheel on to the up-down.
        if (auto* Edit = dynamic_cast<TEdit*>(FAssociate))
            Edit->FUpDown = this;
        UpdateAssociate();
    }
}

void TUpDown::SetPosition(int Value) {
    FPosition = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
    Invalidate();
    UpdateAssociate();
    AccNotify(this, TAccEventKind::ValueChanged);
}

void TUpDown::Loaded() {
    TCustomControl::Loaded();
    UpdateAssociate();
}

void TUpDown::UpdateAssociate() {
    // While a form is read the edit keeps the text it stores; Loaded catches up.
    if (IsReading(this))
        return;
    if (auto* Edit = dynamic_cast<TEdit*>(FAssociate))
        Edit->SetText(IntToStr(FPosition));
}

void TUpDown::Step(int Delta) {
    int Next = FPosition + Delta;
    if (Next > FMax)
        Next = FWrap ? FMin : FMax;
    if (Next < FMin)
        Next = FWrap ? FMax : FMin;
    if (Next == FPosition)
        return;
    FPosition = Next;
    Invalidate();
    UpdateAssociate();
    AccNotify(this, TAccEventKind::ValueChanged);
    if (OnChanging)
        OnChanging(this);
}

void TUpDown::Paint() {
    TCanvas& C = Canvas();
    const int Half = Height() / 2;
    const TRect Up{0, 0, Width(), Half}, Down{0, Half, Width(), Height()};
    // (The arrows are told apart by value: a loop over {Up, Down} walks copies of them.)
    for (const int Which : {1, -1}) {
        const TRect& R = Which > 0 ? Up : Down;
        // A held arrow looks pressed while the pointer stays on it; an arrow under the
        // pointer looks hot (and a held one the pointer left looks hot when it comes back).
        const bool Pressed = FPressedHalf == Which && FPointerOnPressed;
        const bool Hot =
            !Pressed && FHotHalf == Which && (FPressedHalf == 0 || FPressedHalf == Which);
        FillBox(C, R, Pressed ? BoxFacePressed : Hot ? ButtonFaceHot : ButtonFace);
        C.FrameRect(R, Pressed ? BoxBorderPressed : Hot ? BoxBorderHot : ButtonBorder, LineWidth());
    }
    DrawArrow(C, Up, true, ScaleValue(5));
    DrawArrow(C, Down, false, ScaleValue(5));
}

void TUpDown::MouseDown(TMouseButton Button, TShiftState, int, int Y) {
    if (Button != mbLeft)
        return;
    FPressedHalf = Y < Height() / 2 ? 1 : -1;
    Invalidate();
    Step(FPressedHalf);
    StartRepeat();
}

void TUpDown::MouseUp(TMouseButton, TShiftState, int, int) {
    StopRepeat();
    if (FPressedHalf != 0) {
        FPressedHalf = 0;
        Invalidate();
    }
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAssociate)
        FAssociate = nullptr;
}

void TUpDown::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_MOUSEWHEEL) {
        Wheel(WheelDelta(Message.WParam));
        Message.Result = 1;
        return;
    }
    if (Message.Msg == WM_CANCELMODE)
        StopRepeat();
    if (Message.Msg == WM_CANCELMODE && FPressedHalf != 0) {
        FPressedHalf = 0;
        Invalidate();
    }
    // The arrow under the pointer, for the hot look.
    int Hot = FHotHalf;
    if (Message.Msg == WM_MOUSEMOVE || Message.Msg == WM_LBUTTONDOWN ||
        Message.Msg == WM_LBUTTONUP) {
        const int X = LParamX(Message.LParam), Y = LParamY(Message.LParam);
        const bool Inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
        Hot = !Inside ? 0 : Y < Height() / 2 ? 1 : -1;
    } else if (Message.Msg == CM_MOUSELEAVE && Message.LParam == 0) {
        Hot = 0;
    }
    if (Hot != FHotHalf) {
        FHotHalf = Hot;
        Invalidate();
    }
    TCustomControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------
// 5. TComboBox and its list
// ---------------------------------------------------------------------------------------------

void TStrings::Assign(const TPersistent* Source) {
    if (auto* S = dynamic_cast<const TStrings*>(Source)) {
        Strings = S->Strings;
        return;
    }
    TPersistent::Assign(Source);
}

TComboBox::TComboBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
}

TComboBox::~TComboBox() {
    SetDroppedDown(false);
}

void TComboBox::SetItems(const std::vector<std::string>& Value) {
    FItems.Strings = Value;
    if (FItemIndex >= Count())
        FItemIndex = -1;
    Invalidate();
}

void TComboBox::SetItemIndex(int Value) {
    // A form may store the index before the items; Loaded checks it against them.
    if (IsReading(this))
        FItemIndex = Value;
    else
        FItemIndex = Value >= 0 && Value < Count() ? Value : -1;
    Invalidate();
    AccNotify(this, TAccEventKind::SelectionChanged);
}

std::string TComboBox::Text() const {
    return FItemIndex >= 0 && FItemIndex < Count() ? Item(FItemIndex) : std::string();
}

void TComboBox::SetText(const std::string& Value) {
    if (IsReading(this)) {
        FPendingText = Value;
        return;
    }
    // A drop-down list shows only its items: the text picks the item it names.
    auto It = std::find(FItems.Strings.begin(), FItems.Strings.end(), Value);
    SetItemIndex(It == FItems.Strings.end() ? -1 : int(It - FItems.Strings.begin()));
}

void TComboBox::Loaded() {
    TCustomControl::Loaded();
    if (FItemIndex >= Count())
        FItemIndex = -1;
    if (FItemIndex < 0 && !FPendingText.empty())
        SetText(FPendingText);
    FPendingText.clear();
}

void TComboBox::SetDroppedDown(bool Value) {
    if (Value == DroppedDown())
        return;
    if (!Value) {
        TComboList* List = FList;
        FList = nullptr;
        if (Application && Application->Popup() == List)
            Application->SetPopup(nullptr, nullptr);
        delete List;
        Invalidate();
        return;
    }
    // The list belongs to the top-level window, so that it can hang below the combo box over
    // whatever lies there.
    TWinControl* Host = Parent();
    TPoint At{Left(), Top() + Height()};
    while (Host && Host->Parent()) {
        At = {At.X + Host->Left(), At.Y + Host->Top()};
        Host = Host->Parent();
    }
    if (!Host || Count() == 0)
        return;
    FList = new TComboList(this, Host);
    FList->SetBounds(At.X, At.Y, Width(), Count() * FItemHeight + 2 * LineWidth());
    if (Application)
        Application->SetPopup(FList, this);
    Invalidate();
}

void TComboBox::Choose(int Index) {
    SetDroppedDown(false);
    if (Index < 0 || Index >= Count())
        return;
    FItemIndex = Index;
    Invalidate();
    AccNotify(this, TAccEventKind::SelectionChanged);
    if (OnChange)
        OnChange(this);
}

void TComboBox::Paint() {
    TCanvas& C = Canvas();
    const TRect R = ClientRect();
    FillBox(C, R, ButtonFace);
    C.FrameRect(R, DroppedDown() ? BoxBorderHot : ButtonBorder, LineWidth());
    // The arrow's button is 17 pixels wide at 1x.
    auto S = [this](int32_t V) { return ScaleValue(V); };
    DrawCaption(C, DrawFont(), Text(),
                {R.Left + S(4), R.Top + S(1), R.Right - S(18), R.Bottom - S(1)},
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    DrawArrow(C, {R.Right - S(17), R.Top, R.Right, R.Bottom}, false, S(5));
}

void TComboBox::ChangeScale(int32_t M, int32_t D) {
    if (M == D || M <= 0 || D <= 0)
        return;
    TCustomControl::ChangeScale(M, D);
    // The list's rows hold captions in the scaled font.
    FItemHeight = std::max(1, MulDiv(FItemHeight, M, D));
}

void TComboBox::MouseDown(TMouseButton Button, TShiftState, int, int) {
    if (Button == mbLeft)
        SetDroppedDown(!DroppedDown());
}

void TComboBox::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_CANCELMODE)
        SetDroppedDown(false);
    TCustomControl::Dispatch(Message);
}

TComboList::TComboList(TComboBox* Combo, TWinControl* Host)
    : TCustomControl(nullptr), FCombo(Combo) {
    SetParentColor(false);
    SetColor(clWindow);
    SetParent(Host);
}

TComboList::~TComboList() {
    // Its window may free the list before the combo box closes it.
    if (FCombo->FList == this)
        FCombo->FList = nullptr;
}

int TComboList::RowAt(int Y) const {
    // The rows lie inside the list's frame, one line wide.
    const int Frame = LineWidth();
    if (Y < Frame || FCombo->FItemHeight <= 0)
        return -1;
    int Row = (Y - Frame) / FCombo->FItemHeight;
    return Row < FCombo->Count() ? Row : -1;
}

void TComboList::Paint() {
    TCanvas& C = Canvas();
    const TRect R = ClientRect();
    FillBox(C, R, clWindow);
    const int Frame = LineWidth();
    C.FrameRect(R, BoxBorder, Frame);
    const int H = FCombo->FItemHeight;
    for (int I = 0; I < FCombo->Count(); ++I) {
        TRect Row{Frame, Frame + I * H, R.Right - Frame, Frame + (I + 1) * H};
        bool Lit = I == (FHot >= 0 ? FHot : FCombo->FItemIndex);
        if (Lit)
            FillBox(C, Row, clHighlight);
        TFont F;
        F.Assign(&FCombo->DrawFont());
        F.SetColor(Lit ? clHighlightText : clWindowText);
        DrawCaption(C, F, FCombo->Item(I),
                    {Row.Left + ScaleValue(3), Row.Top, Row.Right, Row.Bottom},
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

void TComboList::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEMOVE: {
        int Row = RowAt(LParamY(Message.LParam));
        if (Row != FHot) {
            FHot = Row;
            Invalidate();
        }
        break;
    }
    case WM_CANCELMODE:
        FCombo->SetDroppedDown(false); // deletes this list: nothing may follow
        return;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

void TComboList::MouseUp(TMouseButton Button, TShiftState, int, int Y) {
    if (Button != mbLeft)
        return;
    int Row = RowAt(Y);
    if (Row >= 0)
        FCombo->Choose(Row); // deletes this list: nothing may follow
}

} // namespace nimb
