/// \file
/// Components beyond the standard controls: the timer.
#pragma once

#include <nimbtabs/platform/Controls.h>
#include <nimbtabs/platform/Export.h>

namespace nimb {

/// Raises OnTimer every Interval milliseconds while Enabled, served by the application's loop:
/// the loop sleeps until the next timer is due, so a window with no running timer costs nothing
/// while idle. A timer that falls behind fires once, not once for every period it missed.
class NIMB_API TTimer : public TComponent {
  public:
    /// Makes a timer owned by AOwner, enabled with an interval of 1000 ms, so it runs at once; a
    /// timer a form resource describes starts once the form is loaded.
    explicit TTimer(TComponent* AOwner);
    /// Stops the timer.
    ~TTimer() override;
    const char* ClassName() const override { return "TTimer"; }

    /// Whether the timer is meant to run; it runs while it is enabled and has an interval.
    bool Enabled() const { return FEnabled; }
    /// Starts or stops the timer; starting begins a whole period.
    void SetEnabled(bool Value);
    /// Milliseconds between two OnTimer events; 0 stops the timer. A change starts the period
    /// anew.
    unsigned Interval() const { return FInterval; }
    /// Sets the period, starting it anew.
    void SetInterval(unsigned Value);
    /// Whether the loop is serving the timer now.
    bool Running() const { return FRunning; }

    /// Raised every Interval milliseconds while the timer runs.
    TNotifyEvent OnTimer;

    /// Starts a timer read from a form resource, once the form is complete.
    void Loaded() override;

  protected:
    /// Raises OnTimer.
    virtual void Timer();

  private:
    friend class TApplication;
    void UpdateTimer();
    bool FEnabled = true;
    unsigned FInterval = 1000;
    bool FRunning = false;
};

/// TTimer, by name, for the form reader.
NIMB_API void RegisterExtControls();

} // namespace nimb
