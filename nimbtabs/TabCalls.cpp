// What a tab tells the user without being shown, and moving the shown tab from the keyboard:
// the call for attention with its pulse and its shortcut, the indicator before the caption and
// its clicks, the progress ring or bar, and Ctrl+Shift+PgUp / PgDn. Their parts are measured
// with the tab's others (Geometry.cpp); this file draws them and handles their input.
//
// Sections:
//   1. Moving the selected tab from the keyboard
//   2. Attention: its sheet, the shortcut, clearing it, the pulse
//   3. The indicator: hover, press and click
//   4. Drawing: the attention look, the indicator, the ring and the bar
//   5. The published members
#include "TabAnimation.h"
#include "TabGeometry.h"

#include <nimbtabs/platform/Forms.h>
#include <nimbtabs/platform/Png.h>

#include <algorithm>
#include <cmath>

namespace nimb {

namespace {

// Places handed to the drawing services stay within a million pixels of the origin, as the
// strip's other drawing does.
int32_t DrawAt(int64_t V) {
    return static_cast<int32_t>(std::clamp<int64_t>(V, -1000000, 1000000));
}

// The strip's columns and rows of R, cut to a strip Width x Height.
TRect Cut(const TStripRect& R, int32_t Width, int32_t Height) {
    const TRect C{DrawAt(std::clamp<int64_t>(R.Left, 0, Width)),
                  DrawAt(std::clamp<int64_t>(R.Top, 0, Height)),
                  DrawAt(std::clamp<int64_t>(R.Right, 0, Width)),
                  DrawAt(std::clamp<int64_t>(R.Bottom, 0, Height))};
    return C.IsEmpty() ? TRect{} : C;
}

// A colour as a premultiplied pixel of Alpha.
uint32_t Premultiplied(TColor Colour, double Alpha) {
    const uint32_t RGB = uint32_t(ColorToRGB(Colour));
    const auto A = uint32_t(std::lround(std::clamp(Alpha, 0.0, 1.0) * 255));
    const uint32_t R = (RGB & 0xFF) * A / 255, G = ((RGB >> 8) & 0xFF) * A / 255,
                   B = ((RGB >> 16) & 0xFF) * A / 255;
    return A << 24 | R << 16 | G << 8 | B;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 1. Moving the selected tab from the keyboard
// ---------------------------------------------------------------------------------------------

bool TNimbTabsPrivate::MoveFromKeyboard(WORD Key, TShiftState Shift) {
    if (!FKeyboardReorder || (Key != VK_PRIOR && Key != VK_NEXT) || !Shift.Contains(ssCtrl) ||
        !Shift.Contains(ssShift) || Shift.Contains(ssAlt) || Dragging() || DraggingOut())
        return false;
    const int Count = FTabs->Count(), From = FSelectedTab - 1;
    if (From < 0 || From >= Count)
        return true;
    // Nothing moves past either end, nor across the edge between pinned and other tabs.
    const int To = ClampToGroup(From, std::clamp(From + (Key == VK_PRIOR ? -1 : 1), 0, Count - 1));
    if (To == From)
        return true;
    TTNimbItem* Tab = FTabs->GetItem(From);
    {
        const TTabMotion Motion(*this);
        Tab->SetIndex(To);
        FSelectedTab = Tab->Index() + 1;
        ChangingTabWidth();
        ScrollIntoView(FSelectedTab - 1);
        Invalidate();
    }
    AccSync();
    AccTabMoved(Tab);
    if (OnTabMoved)
        OnTabMoved(&Q, From, FSelectedTab - 1);
    return true;
}

bool TNimbTabsPrivate::CallShortcut(WORD Key, TShiftState Shift) {
    if (MoveFromKeyboard(Key, Shift))
        return true;
    if (FAttentionShortcut && Key == VK_F12 && Shift.Contains(ssCtrl) && Shift.Contains(ssShift) &&
        !Shift.Contains(ssAlt)) {
        SelectNextAttention();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// 2. Attention
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetAttentionBitmap(const TBitmap* Value) {
    FAttentionBitmap->Assign(Value);
    InvalidateUnlessReading();
}

bool TNimbTabsPrivate::SelectNextAttention() {
    const int Count = FTabs->Count();
    for (int K = 1; K <= Count; ++K) {
        // After the selected tab, wrapping around; with none selected, from the first.
        const int I = ((FSelectedTab - 1 + K) % Count + Count) % Count;
        if (FTabs->GetItem(I)->NeedsAttention()) {
            ScrollIntoView(I);
            SetSelectedTab(I + 1);
            return true;
        }
    }
    return false;
}

void TNimbTabsPrivate::SelectionShown() {
    if (FSelectedTab >= 1 && FSelectedTab <= FTabs->Count()) {
        TTNimbItem* Tab = FTabs->GetItem(FSelectedTab - 1);
        if (Tab->FNeedsAttention)
            Tab->SetNeedsAttention(false);
    }
}

void TNimbTabsPrivate::AttentionRaised() {
    FCallsRaised = true;
    FAttentionStart = Application ? Application->TickCount() : 0;
    FAttentionStep = 0;
    UpdateAttentionTimer();
}

int TNimbTabsPrivate::AttentionLevel() const {
    if (!AttentionTimerRunning())
        return 255;
    // From a third to full and back over one pulse, in even steps.
    const int Half = TNimbTabs::AttentionSteps / 2;
    const int Rise =
        FAttentionStep <= Half ? FAttentionStep : TNimbTabs::AttentionSteps - FAttentionStep;
    return 85 + 170 * Rise / Half;
}

bool TNimbTabsPrivate::AttentionTimerRunning() const {
    return FAttentionTimer && FAttentionTimer->Running();
}

void TNimbTabsPrivate::UpdateAttentionTimer() {
    // The pulse runs only while it can be seen, and never where the desktop asks for stillness:
    // the look then stands at full.
    auto Shown = [this] {
        for (int I = std::max(FFirstTab, 0), End = ScanEnd(); I < End; ++I) {
            const TTNimbItem* Tab = FTabs->GetItem(I);
            if (Tab->FNeedsAttention && Tab->FTabLeft >= 0 && Tab->FTabLeft < Width())
                return true;
        }
        return false;
    };
    // A few pulses draw the eye; then the look stands at full, so that nothing on the screen
    // moves for longer than AttentionPulseTime (a moving part that goes on for more than five
    // seconds must be one the user can stop).
    const uint64_t Elapsed = (Application ? Application->TickCount() : 0) - FAttentionStart;
    const bool Wanted = Visible() && !Reading() && !ComponentState().Contains(csDestroying) &&
                        Elapsed < TNimbTabs::AttentionPulseTime && Shown() &&
                        !Application->ReducedMotion();
    if (!Wanted) {
        FAttentionStep = 0;
        if (FAttentionTimer)
            FAttentionTimer->SetEnabled(false);
        return;
    }
    if (!FAttentionTimer) {
        FAttentionTimer = std::make_unique<TTimer>(nullptr);
        FAttentionTimer->SetEnabled(false);
        FAttentionTimer->SetInterval(TNimbTabs::AttentionInterval);
        FAttentionTimer->OnTimer = [this](TObject* Sender) { AttentionTimer(Sender); };
    }
    if (!FAttentionTimer->Enabled())
        FAttentionTimer->SetEnabled(true);
}

void TNimbTabsPrivate::AttentionTimer(TObject*) {
    UpdateAttentionTimer();
    // The step follows the clock, so a late turn of the loop skips ahead rather than drags;
    // the last turn paints the look at full.
    const uint64_t Elapsed = (Application ? Application->TickCount() : 0) - FAttentionStart;
    FAttentionStep = int(Elapsed / TNimbTabs::AttentionInterval % TNimbTabs::AttentionSteps);
    // Only the calling tabs change: each one's frame is repainted, nothing else.
    for (int I = std::max(FFirstTab, 0), End = ScanEnd(); I < End; ++I) {
        const TTNimbItem* Tab = FTabs->GetItem(I);
        if (!Tab->FNeedsAttention || Tab->FTabLeft < 0)
            continue;
        const TRect R = Cut(DrawnParts(I).Frame, Width(), Height());
        if (!R.IsEmpty())
            InvalidateKeepingImages(R);
    }
}

// ---------------------------------------------------------------------------------------------
// 3. The indicator
// ---------------------------------------------------------------------------------------------

void TNimbTabsPrivate::SetIndicatorsClickable(bool Value) {
    if (Value == FIndicatorsClickable)
        return;
    FIndicatorsClickable = Value;
    ClearIndicatorHover();
    AccSync();
}

void TNimbTabsPrivate::InvalidateIndicator(int Index) {
    if (Index < 0 || Index >= FTabs->Count() || FTabs->GetItem(Index)->FTabLeft < 0)
        return;
    const TRect R = Cut(DrawnParts(Index).Indicator, Width(), Height());
    if (!R.IsEmpty())
        InvalidateKeepingImages(R);
}

void TNimbTabsPrivate::InvalidateProgress(int Index) {
    if (Index < 0 || Index >= FTabs->Count() || FTabs->GetItem(Index)->FTabLeft < 0 || Reading())
        return;
    const TRect R = Cut(DrawnParts(Index).Progress, Width(), Height());
    if (!R.IsEmpty())
        InvalidateKeepingImages(R);
}

void TNimbTabsPrivate::ScaleIndicators(int32_t M, int32_t D, int32_t PixelsPerInch) {
    for (int I = 0; I < FTabs->Count(); ++I) {
        TTNimbItem* Tab = FTabs->GetItem(I);
        const TGraphic* G = Tab->Indicator();
        if (!G || G->Empty())
            continue;
        TPicture Scaled;
        if (auto* Icon = dynamic_cast<const TIcon*>(G)) {
            Scaled.SetGraphic(Icon);
            static_cast<TIcon*>(Scaled.Graphic())->SelectSize(PixelsPerInch);
        } else if (auto* Bitmap = dynamic_cast<const TBitmap*>(G)) {
            Scaled.SetGraphic(ScaleSheetFrames(*Bitmap, 1, M, D).get());
        } else {
            continue;
        }
        Tab->SetIndicator(&Scaled);
    }
}

bool TNimbTabsPrivate::IndicatorHitTest(const THitTab* Hit, TPoint P) {
    int Now = -1;
    if (FIndicatorsClickable && Hit && FTabs->GetItem(Hit->Index)->Indicator()) {
        const TStripRect B = LaidOutParts(Hit->Index).Indicator;
        if (ButtonHolds(B.Left - 1, P.X, B.Right) && ButtonHolds(B.Top - 1, P.Y, B.Bottom))
            Now = Hit->Index;
    }
    // Moving off a pressed indicator lets go of it, as moving off a close button does.
    if (FPressedIndicator >= 0 && FPressedIndicator != Now) {
        InvalidateIndicator(FPressedIndicator);
        FPressedIndicator = -1;
    }
    if (Now == FHotIndicator || (Now >= 0 && Now == FPressedIndicator))
        return false;
    InvalidateIndicator(FHotIndicator);
    FHotIndicator = Now;
    InvalidateIndicator(FHotIndicator);
    return true;
}

void TNimbTabsPrivate::ClearIndicatorHover() {
    for (int32_t* F : {&FHotIndicator, &FPressedIndicator})
        if (*F >= 0) {
            InvalidateIndicator(*F);
            *F = -1;
        }
}

bool TNimbTabsPrivate::IndicatorDown(TMouseButton Button) {
    if (FHotIndicator < 0)
        return false;
    // Any press on a clickable indicator is the indicator's: the tab is not selected.
    if (Button == mbLeft) {
        FPressedIndicator = FHotIndicator;
        FHotIndicator = -1;
        InvalidateIndicator(FPressedIndicator);
    }
    return true;
}

bool TNimbTabsPrivate::IndicatorUp(TMouseButton Button) {
    if (FPressedIndicator < 0 || Button != mbLeft)
        return false;
    const int I = FPressedIndicator;
    FPressedIndicator = -1;
    FHotIndicator = I;
    InvalidateIndicator(I);
    if (I < FTabs->Count() && OnIndicatorClick)
        OnIndicatorClick(&Q, I);
    return true;
}

// ---------------------------------------------------------------------------------------------
// 4. Drawing
// ---------------------------------------------------------------------------------------------

bool TNimbTabsPrivate::Calls(const TTNimbItem& Tab) {
    return Tab.FNeedsAttention || Tab.Indicator() || Tab.Progress() >= 0;
}

bool TNimbTabsPrivate::Spinning(const TTNimbItem& Tab) {
    return Tab.FBusy || Tab.Progress() == TTNimbItem::IndeterminateProgress;
}

void TNimbTabsPrivate::Wash(TCanvas& C, const TStripRect& R, TColor Colour, uint8_t Alpha) const {
    if (R.Left >= R.Right || R.Top >= R.Bottom || Alpha == 0)
        return;
    if (!FWash) {
        FWash = std::make_unique<TBitmap>();
        FWash->SetSize(1, 1);
    }
    FWash->SetPixel(0, 0, Premultiplied(Colour, 1));
    const BLENDFUNCTION Blend{AC_SRC_OVER, 0, Alpha, AC_SRC_ALPHA};
    GdiAlphaBlend(C.Handle(), DrawAt(R.Left), DrawAt(R.Top), DrawAt(R.Width()), DrawAt(R.Height()),
                  FWash->Canvas().Handle(), 0, 0, 1, 1, Blend);
}

const TBitmap& TNimbTabsPrivate::RingFor(int Percent, int32_t Size, TColor Colour) const {
    if (!FRing)
        FRing = std::make_unique<TBitmap>();
    if (Percent == FRingPercent && Size == FRingSize && Colour == FRingColour)
        return *FRing;
    FRingPercent = Percent;
    FRingSize = Size;
    FRingColour = Colour;
    FRing->SetSize(Size, Size);
    // A ring an eighth of its size thick: its track faint, the share done full, clockwise from
    // the top; each pixel covered as 4 x 4 samples say. Where each sample stands on the ring
    // (its angle from the top, in turns; -1 off the ring) is measured once for a size, so a
    // step of the progress only counts.
    constexpr int Samples = 16;
    if (FRingSamplesSize != Size) {
        FRingSamplesSize = Size;
        FRingSamples.assign(size_t(Size) * Size * Samples, -1.0f);
        constexpr double Pi = 3.14159265358979323846;
        const double Mid = Size / 2.0, Outer = Size / 2.0 - 0.5;
        const double Inner = Outer - std::max(2.0, Size / 8.0);
        for (int Y = 0; Y < Size; ++Y)
            for (int X = 0; X < Size; ++X)
                for (int S = 0; S < Samples; ++S) {
                    const double PX = X + (S % 4 + 0.5) / 4 - Mid, PY = Y + (S / 4 + 0.5) / 4 - Mid;
                    const double D = std::hypot(PX, PY);
                    if (D < Inner || D > Outer)
                        continue;
                    const double A = std::atan2(PX, -PY) / (2 * Pi);
                    FRingSamples[(size_t(Y) * Size + X) * Samples + S] = float(A < 0 ? A + 1 : A);
                }
    }
    const float Done = float(Percent) / 100;
    const float* Sample = FRingSamples.data();
    for (int Y = 0; Y < Size; ++Y) {
        uint32_t* Row = FRing->ScanLine(Y);
        for (int X = 0; X < Size; ++X, Sample += Samples) {
            int Track = 0, Full = 0;
            for (int S = 0; S < Samples; ++S) {
                Full += Sample[S] >= 0 && Sample[S] < Done;
                Track += Sample[S] >= Done;
            }
            Row[X] = Full + Track ? Premultiplied(Colour, (Full + 0.3 * Track) / Samples) : 0;
        }
    }
    return *FRing;
}

void TNimbTabsPrivate::DrawTabCalls(TCanvas& C, int Index, const TTabParts& T) {
    if (T.Attention) {
        // The skin's own look, or the hot frame where it has none, over the tab's frame.
        const TBitmap* Sheet = AttentionSheet();
        const bool Own = !Sheet->Empty();
        if (!Own)
            Sheet = TabsSheet();
        const int32_t Rows = Own ? std::min(Sheet->Height(), FTabHeight) : FTabHeight;
        if (!Sheet->Empty() && Rows > 0)
            AlphaBlendSlices(C.Handle(), DrawAt(T.Place.Left), 0, DrawAt(T.Place.Width),
                             const_cast<TBitmap*>(Sheet)->Canvas().Handle(), 0,
                             Own ? 0 : FrameTop(tsHot, FTabHeight), Sheet->Width(), Rows,
                             FTabMargin, uint8_t(AttentionLevel()));
    }
    if (T.IndicatorGraphic) {
        const TColor Ink = FFont->Color();
        // Its own looks as a button: lit under the pointer, darker while held.
        if (Index == FPressedIndicator)
            Wash(C, T.Indicator, Ink, 80);
        else if (Index == FHotIndicator)
            Wash(C, T.Indicator, Ink, 40);
        const TGraphic* G = T.IndicatorGraphic;
        C.Draw(DrawAt(T.Indicator.Left + (T.Indicator.Width() - G->Width()) / 2),
               DrawAt(T.Indicator.Top + (T.Indicator.Height() - G->Height()) / 2), G);
    }
    if (T.Percent >= 0) {
        const TColor Ink = FFont->Color();
        if (FProgressStyle == pgBar) {
            const TStripRect& B = T.Progress;
            Wash(C, B, Ink, 64);
            Wash(C, {B.Left, B.Top, B.Left + B.Width() * T.Percent / 100, B.Bottom}, Ink, 255);
        } else {
            const int32_t Size = int32_t(std::min(T.Progress.Width(), T.Progress.Height()));
            if (Size > 0) {
                const TBitmap& Ring = RingFor(T.Percent, Size, Ink);
                GdiAlphaBlend(C.Handle(), DrawAt(T.Progress.Left), DrawAt(T.Progress.Top), Size,
                              Size, const_cast<TBitmap&>(Ring).Canvas().Handle(), 0, 0, Size, Size,
                              SourceOverBlend);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 5. The published members
// ---------------------------------------------------------------------------------------------

bool TNimbTabs::KeyboardReorder() const {
    return FState->KeyboardReorder();
}

void TNimbTabs::SetKeyboardReorder(bool Value) {
    FState->SetKeyboardReorder(Value);
}

bool TNimbTabs::AttentionShortcut() const {
    return FState->AttentionShortcut();
}

void TNimbTabs::SetAttentionShortcut(bool Value) {
    FState->SetAttentionShortcut(Value);
}

bool TNimbTabs::SelectNextAttention() {
    return FState->SelectNextAttention();
}

TBitmap* TNimbTabs::AttentionBitmap() const {
    return FState->AttentionBitmap();
}

void TNimbTabs::SetAttentionBitmap(const TBitmap* Value) {
    FState->SetAttentionBitmap(Value);
}

int TNimbTabs::AttentionLevel() const {
    return FState->AttentionLevel();
}

bool TNimbTabs::AttentionTimerRunning() const {
    return FState->AttentionTimerRunning();
}

bool TNimbTabs::IndicatorsClickable() const {
    return FState->IndicatorsClickable();
}

void TNimbTabs::SetIndicatorsClickable(bool Value) {
    FState->SetIndicatorsClickable(Value);
}

int TNimbTabs::HotIndicator() const {
    return FState->FHotIndicator;
}

int TNimbTabs::PressedIndicator() const {
    return FState->FPressedIndicator;
}

EProgressStyle TNimbTabs::ProgressStyle() const {
    return FState->ProgressStyle();
}

void TNimbTabs::SetProgressStyle(EProgressStyle Value) {
    FState->SetProgressStyle(Value);
}

} // namespace nimb
