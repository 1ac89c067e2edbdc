// Construction, the published properties and their writers, the skin metrics, the prototype
// and the shadow-text binding.
#include <nimbtabs/NimbTabs.h>

#include "StripPrivate.h"
#include "TabAnimation.h"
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

bool LoadDrawShadowText() {
    // The module is never released; every call looks the routine up anew, and a failed
    // lookup unbinds it for every strip.
    HMODULE Module = LoadLibraryA("comctl32.dll");
    DrawShadowTextProc =
        reinterpret_cast<TDrawShadowText>(GetProcAddress(Module, "DrawShadowText"));
    return DrawShadowTextProc != nullptr;
}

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
    : TCustomControl(AOwner), FFont(std::make_unique<TFont>()),
      FTabsBitmap(std::make_unique<TBitmap>()), FButtonsBitmap(std::make_unique<TBitmap>()),
      FBottomBitmap(std::make_unique<TBitmap>()), FScrollBottomBitmap(std::make_unique<TBitmap>()),
      FAddButtonBitmap(std::make_unique<TBitmap>()), FTabs(std::make_unique<TTNimbItems>(this)),
      FTabImages(std::make_unique<TTabImages>(*this)),
      FHitGeometry(std::make_unique<THitGeometry>()) {
    // Room for a run of tabs as wide as a window shows, so that the hit test of a strip that
    // stands still never allocates.
    FHitGeometry->Tabs.reserve(32);
    SetDoubleBuffered(true);
    SetTabStop(true);
}

TNimbTabs::~TNimbTabs() {
    // Nothing slides in a strip that goes: its slides' timer stops first.
    FAnimation.reset();
    // A strip that goes mid-drag must not leave the pointer confined.
    if (FScrolling)
        EndScrolling();
    FDragScroll.reset();
    ForgetDragOut();
    // The tabs go first, while the rest of the strip is still whole.
    FTabs.reset();
}

void TNimbTabs::Loaded() {
    TCustomControl::Loaded();
    ChangingTabWidth();
    MeasureSheets(FPrototype ? FPrototype : this);
    Invalidate();
}

void TNimbTabs::MeasureSheets(const TNimbTabs* From) {
    FTabHeight = SheetFrameHeight(*From->FTabsBitmap);
    FCloseButtonHeight = SheetFrameHeight(*From->FButtonsBitmap);
    FBottomHeight = From->FBottomBitmap->Height();
    FAddButtonWidth = From->FAddButtonBitmap->Width();
    FTabListWidth = From->FTabListBitmap->Width();
    MeasureCloseInk(*From->FButtonsBitmap);
}

void TNimbTabs::MeasureCloseInk(const TBitmap& Buttons) {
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

void TNimbTabs::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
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
void TNimbTabs::InvalidateUnlessCreating() {
    GeometryChanged();
    if (!Creating())
        Invalidate();
}

void TNimbTabs::InvalidateUnlessReading() {
    GeometryChanged();
    if (!Reading())
        Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------------------------

void TNimbTabs::SetShowCloseButtons(bool Value) {
    FShowCloseButtons = Value;
    InvalidateUnlessCreating();
    AccSync();
}

void TNimbTabs::SetTextShadow(bool Value) {
    if (Value == FTextShadow)
        return;
    FTextShadow = Value;
    if (FTextShadow)
        FTextShadow = LoadDrawShadowText();
    InvalidateUnlessReading();
}

void TNimbTabs::SetShowAddButton(bool Value) {
    if (Value == FShowAddButton)
        return;
    FShowAddButton = Value;
    ChangingTabWidth();
    InvalidateUnlessReading();
    AccSync();
}

void TNimbTabs::SetAddButtonEnabled(bool Value) {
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

void TNimbTabs::SetCaptionKeepsCloseRoom(bool Value) {
    if (Value == FCaptionKeepsCloseRoom)
        return;
    FCaptionKeepsCloseRoom = Value;
    InvalidateUnlessReading();
}

void TNimbTabs::SetKeepContentMargins(bool Value) {
    if (Value == FKeepContentMargins)
        return;
    FKeepContentMargins = Value;
    InvalidateUnlessReading();
}

void TNimbTabs::SetCentreModifiedDot(bool Value) {
    if (Value == FCentreModifiedDot)
        return;
    FCentreModifiedDot = Value;
    InvalidateUnlessReading();
}

void TNimbTabs::SetHideCloseButton(bool Value) {
    if (Value == FHideCloseButton)
        return;
    FHideCloseButton = Value;
    InvalidateUnlessReading();
}

void TNimbTabs::SetFont(const TFont* Value) {
    FFont->Assign(Value);
    InvalidateUnlessCreating();
}

void TNimbTabs::SetTabs(const TTNimbItems* Value) {
    FTabs->Assign(Value);
    InvalidateUnlessCreating();
}

void TNimbTabs::SetMaxTabWidth(int Value) {
    FMaxTabWidth = Value;
    ChangingTabWidth();
    InvalidateUnlessCreating();
}

void TNimbTabs::SetTabMargin(int Value) {
    FTabMargin = Value;
    InvalidateUnlessCreating();
}

void TNimbTabs::SetTextY(int Value) {
    FTextY = Value;
    InvalidateUnlessCreating();
}

void TNimbTabs::SetCloseButtonX(int Value) {
    FCloseButtonX = Value;
    InvalidateUnlessCreating();
}

void TNimbTabs::SetCloseButtonY(int Value) {
    FCloseButtonY = Value;
    InvalidateUnlessCreating();
}

void TNimbTabs::SetIconX(int Value) {
    FIconX = Value;
    InvalidateUnlessCreating();
}

void TNimbTabs::SetIconY(int Value) {
    FIconY = Value;
    InvalidateUnlessCreating();
}

void TNimbTabs::SetAddButtonX(int Value) {
    if (Value == FAddButtonX)
        return;
    FAddButtonX = Value;
    ChangingTabWidth();
    InvalidateUnlessReading();
}

void TNimbTabs::SetTabsOverlapping(int Value) {
    FTabsOverlapping = Value;
    ChangingTabWidth();
    InvalidateUnlessCreating();
}

void TNimbTabs::SetTextShadowColor(TColor Value) {
    if (Value == FTextShadowColor)
        return;
    FTextShadowColor = Value;
    InvalidateUnlessReading();
}

// The sheet writers measure the strip's own copy, also while a prototype is set. A sheet
// written here is no longer the recorded skin's (ApplySkin records its skin after writing).
void TNimbTabs::SetTabsBitmap(const TBitmap* Value) {
    FSkin.reset();
    FTabsBitmap->Assign(Value);
    FTabHeight = SheetFrameHeight(*FTabsBitmap);
    InvalidateUnlessCreating();
}

void TNimbTabs::SetButtonsBitmap(const TBitmap* Value) {
    FSkin.reset();
    FButtonsBitmap->Assign(Value);
    FCloseButtonHeight = SheetFrameHeight(*FButtonsBitmap);
    MeasureCloseInk(*FButtonsBitmap);
    Invalidate();
}

void TNimbTabs::SetBottomBitmap(const TBitmap* Value) {
    FSkin.reset();
    FBottomBitmap->Assign(Value);
    FBottomHeight = FBottomBitmap->Height();
    Invalidate();
}

void TNimbTabs::SetScrollBottomBitmap(const TBitmap* Value) {
    FSkin.reset();
    FScrollBottomBitmap->Assign(Value);
    Invalidate();
}

void TNimbTabs::SetAddButtonBitmap(const TBitmap* Value) {
    FSkin.reset();
    FAddButtonBitmap->Assign(Value);
    FAddButtonWidth = FAddButtonBitmap->Width();
    Invalidate();
}

void TNimbTabs::SetPaintStyle(EPaintStyle Value) {
    if (Value == FPaintStyle)
        return;
    FPaintStyle = Value;
    ChangingTabWidth();
    InvalidateUnlessReading();
}

void TNimbTabs::SetCloseOnMiddleClick(bool Value) {
    FCloseOnMiddleClick = Value;
    FMiddlePressedTab = -1;
}

void TNimbTabs::SetMinTabWidth(int Value) {
    if (Value == FMinTabWidth)
        return;
    FMinTabWidth = Value;
    if (FPaintStyle == psFit) {
        ChangingTabWidth();
        InvalidateUnlessCreating();
    }
}

void TNimbTabs::SetFitFillsRoom(bool Value) {
    if (Value == FFitFillsRoom)
        return;
    FFitFillsRoom = Value;
    if (FPaintStyle == psFit) {
        ChangingTabWidth();
        InvalidateUnlessReading();
    }
}

void TNimbTabs::SetAllowReorder(bool Value) {
    if (!Value && Dragging())
        CancelReorder();
    FAllowReorder = Value;
    FDragCandidate = -1;
}

void TNimbTabs::SetPrototype(TNimbTabs* Value) {
    if (FPrototype && FPrototype != Value)
        FPrototype->RemoveFreeNotification(this);
    FPrototype = Value;
    if (FPrototype) {
        FPrototype->FreeNotification(this);
        FTabMargin = FPrototype->FTabMargin;
        FTextY = FPrototype->FTextY;
        FCloseButtonX = FPrototype->FCloseButtonX;
        FCloseButtonY = FPrototype->FCloseButtonY;
        FMaxTabWidth = FPrototype->FMaxTabWidth;
        FTabsOverlapping = FPrototype->FTabsOverlapping;
        FFont->Assign(FPrototype->FFont.get());
        MeasureSheets(FPrototype);
    }
    Invalidate();
}

} // namespace nimb
