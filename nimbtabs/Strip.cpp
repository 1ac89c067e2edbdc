// Construction, the published properties and their writers, the skin metrics, the prototype
// and the shadow-text binding.
#include "StripPrivate.h"

#include "TabAnimation.h"
#include "TabCards.h"
#include "TabGeometry.h"
#include "TabImages.h"

#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Menus.h>
#include <nimbtabs/platform/User.h>

#include <algorithm>
#include <cstdlib>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// Shadow text
// ---------------------------------------------------------------------------------------------

TDrawShadowText DrawShadowTextProc = nullptr;

// Binds the routine at run time because not every comctl32.dll a process may load exports it. The
// result tells SetTextShadow whether the shadow setting can stay on.
bool LoadDrawShadowText() {
    // The module is never released; every call looks the routine up anew, and a failed
    // lookup unbinds it for every strip.
    HMODULE Module = LoadLibraryA("comctl32.dll");
    DrawShadowTextProc =
        reinterpret_cast<TDrawShadowText>(GetProcAddress(Module, "DrawShadowText"));
    return DrawShadowTextProc != nullptr;
}

// Keeps the unbound case in one place: with no routine bound nothing is drawn and the answer is 0,
// the value DrawShadowText itself gives on failure. A caller can therefore treat both cases alike.
// The arguments are passed on unchanged, so Rect may be written to when Format asks for measuring.
int CallDrawShadowText(HDC DC, const WCHAR* Text, int Length, RECT* Rect, DWORD Format,
                       COLORREF TextColor, COLORREF ShadowColor, int XOffset, int YOffset) {
    if (!DrawShadowTextProc)
        return 0;
    return DrawShadowTextProc(DC, Text, Length, Rect, Format, TextColor, ShadowColor, XOffset,
                              YOffset);
}

void Register() {
    RegisterComponents("Samples", {ComponentClassOf<TNimbTabs>("TNimbTabs")});
}

// ---------------------------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------------------------

TNimbTabs::TNimbTabs(TComponent* AOwner)
    : TCustomControl(AOwner), FState(std::make_unique<TNimbTabsPrivate>(*this)) {
    SetDoubleBuffered(true);
    SetTabStop(true);
}

TNimbTabsPrivate::TNimbTabsPrivate(TNimbTabs& Strip)
    : Q(Strip), FFont(std::make_unique<TFont>()), FTabs(std::make_unique<TTNimbItems>(&Strip)),
      FTabImages(std::make_unique<TTabImages>(*this)),
      FHitGeometry(std::make_unique<THitGeometry>()) {
    for (std::unique_ptr<TBitmap>& Sheet : FSheets)
        Sheet = std::make_unique<TBitmap>();
    // Room for a run of tabs as wide as a window shows, so that the hit test of a strip that
    // stands still never allocates.
    FHitGeometry->Tabs.reserve(32);
}

TNimbTabs::~TNimbTabs() {
    TNimbTabsPrivate& S = *FState;
    // Nothing slides in a strip that goes: its slides' timer stops first.
    S.FAnimation.reset();
    // A strip that goes mid-drag must not leave the pointer confined.
    if (S.FScrolling)
        S.EndScrolling();
    S.FDragScroll.reset();
    S.ForgetDragOut();
    // The tabs go first, while the rest of the strip is still whole.
    S.FTabs.reset();
}

TNimbTabsPrivate::~TNimbTabsPrivate() = default;

void TNimbTabsPrivate::Loaded() {
    Q.TCustomControl::Loaded();
    ChangingTabWidth();
    MeasureSheets(SheetSource());
    Invalidate();
}

void TNimbTabsPrivate::MeasureSheets(const TNimbTabsPrivate& From) {
    for (int K = 0; K < SkinSheetCount; ++K)
        MeasureSheet(TSkinSheetKind(K), *From.FSheets[K]);
    FTabListWidth = From.FTabListBitmap->Width();
}

void TNimbTabsPrivate::MeasureSheet(TSkinSheetKind Kind, const TBitmap& Sheet) {
    switch (Kind) {
    case skTabs:
        FTabHeight = SheetFrameHeight(Sheet);
        break;
    case skButtons:
        FCloseButtonHeight = SheetFrameHeight(Sheet);
        MeasureCloseInk(Sheet);
        break;
    case skBottom:
        FBottomHeight = Sheet.Height();
        break;
    case skAddButton:
        FAddButtonWidth = Sheet.Width();
        break;
    case skScrollBottom:
        break;
    }
}

void TNimbTabsPrivate::MeasureCloseInk(const TBitmap& Buttons) {
    // For CenterCloseButton: the rows of the normal frame that show anything, and among them
    // the glyph's, where the frame's opaque pixels are not all of one colour (a plate behind
    // the glyph is drawn in bands across the button). A glyph on a clear ground has no such
    // rows, and then it is all the ink.
    auto Differs = [](uint32_t A, uint32_t B) {
        for (int Shift = 0; Shift < 24; Shift += 8)
            if (std::abs(int((A >> Shift) & 0xFF) - int((B >> Shift) & 0xFF)) > 24)
                return true;
        return false;
    };
    int32_t First = -1, Last = -1, GlyphFirst = -1, GlyphLast = -1;
    for (int32_t Y = 0; Y < Buttons.Height() / 3; ++Y) {
        const uint32_t* Row = Buttons.ScanLine(Y);
        const uint32_t* End = Row + Buttons.Width();
        uint32_t Alpha = 0;
        for (const uint32_t* P = Row; P < End; ++P)
            Alpha = std::max(Alpha, *P >> 24);
        if (Alpha == 0)
            continue;
        First = First < 0 ? Y : First;
        Last = Y;
        const uint32_t* Full = std::find_if(Row, End, [&](uint32_t P) { return P >> 24 == Alpha; });
        if (std::any_of(Full, End,
                        [&](uint32_t P) { return P >> 24 == Alpha && Differs(P, *Full); })) {
            GlyphFirst = GlyphFirst < 0 ? Y : GlyphFirst;
            GlyphLast = Y;
        }
    }
    FCloseInkTop = std::max(First, 0);
    FCloseInkRows = First < 0 ? 0 : Last - First + 1;
    FCloseGlyphTop = GlyphFirst < 0 ? FCloseInkTop : GlyphFirst;
    FCloseGlyphRows = GlyphFirst < 0 ? FCloseInkRows : GlyphLast - GlyphFirst + 1;
}

void TNimbTabsPrivate::Notification(TComponent* AComponent, TOperation Operation) {
    Q.TCustomControl::Notification(AComponent, Operation);
    // The prototype is gone: paint from the strip's own sheets from now on.
    if (Operation == opRemove && AComponent == FPrototype) {
        FPrototype = nullptr;
        Invalidate();
    }
}

// ---------------------------------------------------------------------------------------------
// Invalidation guards
// ---------------------------------------------------------------------------------------------

// A value that changed may move a part even where no repaint is asked for yet: the hit test's
// geometry is made again either way.
void TNimbTabsPrivate::InvalidateUnlessCreating() {
    GeometryChanged();
    if (!Creating())
        Invalidate();
}

void TNimbTabsPrivate::InvalidateUnlessReading() {
    GeometryChanged();
    if (!Reading())
        Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetShowCloseButtons(bool Value) {
    Write(FShowCloseButtons, Value, wrAccessible);
}

void TNimbTabsPrivate::SetTextShadow(bool Value) {
    if (Value == FTextShadow)
        return;
    FTextShadow = Value;
    if (FTextShadow)
        FTextShadow = LoadDrawShadowText();
    InvalidateUnlessReading();
}

void TNimbTabsPrivate::SetShowAddButton(bool Value) {
    Write(FShowAddButton, Value, wrCompare | wrLayout | wrUnlessReading | wrAccessible);
}

void TNimbTabsPrivate::SetAddButtonEnabled(bool Value) {
    if (Value == FAddButtonEnabled)
        return;
    FAddButtonEnabled = Value;
    // A disabled button is never hot or held; enabled again, it waits for the pointer's next
    // move to light up.
    FAddButtonState = tsNormal;
    if (!Reading()) {
        const TRect R = AddButtonPaintRect();
        if (!R.IsEmpty())
            InvalidateKeepingImages(R);
    }
    AccSync();
}

void TNimbTabsPrivate::SetCaptionKeepsCloseRoom(bool Value) {
    Write(FCaptionKeepsCloseRoom, Value, wrCompare | wrUnlessReading);
}

void TNimbTabsPrivate::SetKeepContentMargins(bool Value) {
    Write(FKeepContentMargins, Value, wrCompare | wrUnlessReading);
}

void TNimbTabsPrivate::SetCentreModifiedDot(bool Value) {
    Write(FCentreModifiedDot, Value, wrCompare | wrUnlessReading);
}

void TNimbTabsPrivate::SetHideCloseButton(bool Value) {
    Write(FHideCloseButton, Value, wrCompare | wrUnlessReading);
}

void TNimbTabsPrivate::SetFont(const TFont* Value) {
    FFont->Assign(Value);
    InvalidateUnlessCreating();
}

void TNimbTabsPrivate::SetTabs(const TTNimbItems* Value) {
    FTabs->Assign(Value);
    InvalidateUnlessCreating();
}

void TNimbTabsPrivate::SetMaxTabWidth(int Value) {
    Write(FMaxTabWidth, Value, wrLayout);
}

void TNimbTabsPrivate::SetTabMargin(int Value) {
    Write(FTabMargin, Value, wrPlain);
}

void TNimbTabsPrivate::SetTextY(int Value) {
    Write(FTextY, Value, wrPlain);
}

void TNimbTabsPrivate::SetCloseButtonX(int Value) {
    Write(FCloseButtonX, Value, wrPlain);
}

void TNimbTabsPrivate::SetCloseButtonY(int Value) {
    Write(FCloseButtonY, Value, wrPlain);
}

void TNimbTabsPrivate::SetIconX(int Value) {
    Write(FIconX, Value, wrPlain);
}

void TNimbTabsPrivate::SetIconY(int Value) {
    Write(FIconY, Value, wrPlain);
}

void TNimbTabsPrivate::SetAddButtonX(int Value) {
    Write(FAddButtonX, Value, wrCompare | wrLayout | wrUnlessReading);
}

void TNimbTabsPrivate::SetTabsOverlapping(int Value) {
    Write(FTabsOverlapping, Value, wrLayout);
}

void TNimbTabsPrivate::SetTextShadowColor(TColor Value) {
    Write(FTextShadowColor, Value, wrCompare | wrUnlessReading);
}

void TNimbTabsPrivate::SetSheet(TSkinSheetKind Kind, const TBitmap* Value) {
    FSkin.reset();
    FSheets[Kind]->Assign(Value);
    MeasureSheet(Kind, *FSheets[Kind]);
    // The tab sheet's writer, as the measures' writers do, asks for no repaint while the strip
    // is being made.
    if (Kind == skTabs)
        InvalidateUnlessCreating();
    else
        Invalidate();
}

void TNimbTabsPrivate::SetTabsBitmap(const TBitmap* Value) {
    SetSheet(skTabs, Value);
}

void TNimbTabsPrivate::SetButtonsBitmap(const TBitmap* Value) {
    SetSheet(skButtons, Value);
}

void TNimbTabsPrivate::SetBottomBitmap(const TBitmap* Value) {
    SetSheet(skBottom, Value);
}

void TNimbTabsPrivate::SetScrollBottomBitmap(const TBitmap* Value) {
    SetSheet(skScrollBottom, Value);
}

void TNimbTabsPrivate::SetAddButtonBitmap(const TBitmap* Value) {
    SetSheet(skAddButton, Value);
}

void TNimbTabsPrivate::SetPaintStyle(EPaintStyle Value) {
    Write(FPaintStyle, Value, wrCompare | wrLayout | wrUnlessReading);
}

void TNimbTabsPrivate::SetCloseOnMiddleClick(bool Value) {
    FCloseOnMiddleClick = Value;
    FMiddlePressedTab = -1;
}

void TNimbTabsPrivate::SetMinTabWidth(int Value) {
    if (Value == FMinTabWidth)
        return;
    FMinTabWidth = Value;
    if (FPaintStyle == psFit) {
        ChangingTabWidth();
        InvalidateUnlessCreating();
    }
}

void TNimbTabsPrivate::SetFitFillsRoom(bool Value) {
    if (Value == FFitFillsRoom)
        return;
    FFitFillsRoom = Value;
    if (FPaintStyle == psFit) {
        ChangingTabWidth();
        InvalidateUnlessReading();
    }
}

void TNimbTabsPrivate::SetAllowReorder(bool Value) {
    if (!Value && Dragging())
        CancelReorder();
    FAllowReorder = Value;
    FDragCandidate = -1;
}

void TNimbTabsPrivate::SetPrototype(TNimbTabs* Value) {
    if (FPrototype && FPrototype != Value)
        FPrototype->RemoveFreeNotification(&Q);
    FPrototype = Value;
    if (FPrototype) {
        FPrototype->FreeNotification(&Q);
        const TNimbTabsPrivate& P = Of(*FPrototype);
        FTabMargin = P.FTabMargin;
        FTextY = P.FTextY;
        FCloseButtonX = P.FCloseButtonX;
        FCloseButtonY = P.FCloseButtonY;
        FMaxTabWidth = P.FMaxTabWidth;
        FTabsOverlapping = P.FTabsOverlapping;
        FFont->Assign(P.FFont.get());
        MeasureSheets(P);
    }
    Invalidate();
}

} // namespace nimb
