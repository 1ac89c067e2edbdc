// Components beyond the standard controls: the timer.
#pragma once

#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Export.h>

namespace nimb {

// Raises OnTimer every Interval milliseconds while Enabled, served by the application's loop:
// the loop sleeps until the next timer is due, so a window with no running timer costs nothing
// while idle. A timer that falls behind fires once, not once for every period it missed.
class NIMB_API TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    const char* ClassName() const override { return "TTimer"; }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Milliseconds between two OnTimer events; 0 stops the timer. A change starts the period
    // anew.
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);
    // Whether the loop is serving the timer now.
    bool Running() const { return FRunning; }

    TNotifyEvent OnTimer;

    void Loaded() override;

  protected:
    // Raises OnTimer.
    virtual void Timer();

  private:
    friend class TApplication;
    void UpdateTimer();
    bool FEnabled = true;
    unsigned FInterval = 1000;
    bool FRunning = false;
};

// TTimer, by name, for the form reader.
NIMB_API void RegisterExtControls();

} // namespace nimb
