// The card that opens below a tab the pointer rests on (ShowTabCards): when it opens, which tab
// it shows, what it holds and where it stands. The strip makes one TTabCards when cards are
// turned on and hands it every message it has handled.
#pragma once

#include "StripPrivate.h"

#include <nimbtabs/platform/Forms.h>

namespace nimb {

// What a card shows and where each part stands in its window, worked out as it opens; the
// window's paint only reads it.
struct TTabCardLook {
    std::string Caption, Hint;
    TFont Font;
    TBitmap Image; // empty: no preview
    COLORREF Face = 0, Border = 0, Text = 0;
    int32_t BorderWidth = 1;
    TRect CaptionRect, HintRect;
    TPoint ImageAt;
};

// The card's pop-up: a tool tip, so it never takes the focus or the pointer.
class TTabCards;
class TTabCardWindow : public TPopupWindow {
  public:
    TTabCardWindow(TForm* Over, TTabCards& Owner)
        : TPopupWindow(Over, TWindowRole::Tooltip), FOwner(Owner) {}
    const char* ClassName() const override { return "TTabCardWindow"; }
    // The application closes it (its form lost the focus or went): the strip forgets it.
    void Dismiss() override;
    TTabCardLook Look;

  protected:
    void Paint() override;
    // A tool tip named by the caption and described by the hint.
    std::unique_ptr<TAccessible> CreateAccessible() override;

  private:
    TTabCards& FOwner;
};

class TTabCards {
  public:
    explicit TTabCards(TNimbTabsPrivate& Strip);
    ~TTabCards();
    TTabCards(const TTabCards&) = delete;
    TTabCards& operator=(const TTabCards&) = delete;

    void Message(const TMessage& Message);
    // The tabs were laid out again: a card whose tab went or left the run closes.
    void LaidOut();
    // Closes the card and forgets the pause and the grace: the next card waits its full pause.
    void Close();
    // The tab whose card shows, or -1.
    int Tab() const;
    TPopupWindow* Window() const;

  private:
    // A tab named by its place and its item, so a tab that moved or went since is noticed.
    struct TTabRef {
        int Index = -1;
        const TTNimbItem* Item = nullptr; // compared, never followed
        bool operator==(const TTabRef&) const = default;
    };
    // The tab as it stands now, or none when the tab has moved or gone.
    bool Valid(const TTabRef& Ref) const;
    void PointerAt(TPoint P);
    // The pointer is on the strip but off every tab: the empty part, a button or the band.
    void OffTabs();
    void Timer();
    void Open(const TTabRef& Ref);
    void Arm(unsigned Ms);
    // Closes the window, or tells the host to close its card.
    void HideCard();

    enum TPhase { cpIdle, cpWaiting, cpShowing, cpGrace };
    TNimbTabsPrivate& S;
    TPhase FPhase = cpIdle;
    TTabRef FPending;     // waiting for the pause
    TTabRef FShown;       // its card shows
    TTabRef FPressed;     // pressed: no card until the pointer has been elsewhere
    bool FHosted = false; // the card showing is the host's (OnTabCardPopup)
    std::unique_ptr<TTimer> FTimer;
    std::unique_ptr<TTabCardWindow> FWindow; // made on the first card
};

} // namespace nimb
