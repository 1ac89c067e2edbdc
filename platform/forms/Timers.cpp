// Timers and the application's timer service: the clock, the list of running timers, firing
// the due ones and telling the loop how long it may sleep.
#include <nimbtabs/platform/ExtCtrls.h>
#include <nimbtabs/platform/Forms.h>

#include <algorithm>
#include <chrono>
#include <climits>

namespace nimb {

// ---------------------------------------------------------------------------------------------
// TTimer
// ---------------------------------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    UpdateTimer();
}

TTimer::~TTimer() {
    if (FRunning && Application)
        Application->StopTimer(this);
}

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
    if (FInterval == Value)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (FRunning && Application)
        Application->StopTimer(this);
    FRunning = false;
    // A timer read from a form starts once the form is complete.
    const TComponentState& S = ComponentState();
    if (!FEnabled || FInterval == 0 || S.Contains(csReading) || S.Contains(csLoading) ||
        S.Contains(csDestroying) || !Application)
        return;
    Application->StartTimer(this);
    FRunning = true;
}

void TTimer::Timer() {
    if (OnTimer)
        OnTimer(this);
}

// ---------------------------------------------------------------------------------------------
// TApplication: the timer service
// ---------------------------------------------------------------------------------------------

uint64_t TApplication::TickCount() const {
    if (FClock)
        return FClock();
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void TApplication::StartTimer(TTimer* Timer) {
    DropTimer(Timer);
    FTimers.push_back({Timer, TickCount() + Timer->Interval()});
    if (FBackend)
        FBackend->TimersChanged();
}

void TApplication::StopTimer(TTimer* Timer) {
    DropTimer(Timer);
    if (FBackend)
        FBackend->TimersChanged();
}

void TApplication::DropTimer(TTimer* Timer) {
    FTimers.erase(std::remove_if(FTimers.begin(), FTimers.end(),
                                 [Timer](const TTimerEntry& E) { return E.Timer == Timer; }),
                  FTimers.end());
}

void TApplication::ProcessTimers() {
    if (FTimers.empty())
        return;
    const uint64_t Now = TickCount();
    std::vector<TTimer*> Due;
    for (TTimerEntry& E : FTimers)
        if (E.Due <= Now) {
            // The next period starts now, so a timer that fell behind does not fire in a burst.
            E.Due = Now + std::max(E.Timer->Interval(), 1u);
            Due.push_back(E.Timer);
        }
    for (TTimer* T : Due) {
        // An earlier handler may have stopped or freed this timer.
        auto Running = [T](const TTimerEntry& E) { return E.Timer == T; };
        if (std::find_if(FTimers.begin(), FTimers.end(), Running) == FTimers.end())
            continue;
        try {
            T->Timer();
        } catch (const std::exception& E) {
            ShowException(E);
        }
    }
    if (!Due.empty() && FBackend)
        FBackend->TimersChanged();
}

int TApplication::NextTimerDelay() const {
    if (FTimers.empty())
        return -1;
    uint64_t Next = UINT64_MAX;
    for (const TTimerEntry& E : FTimers)
        Next = std::min(Next, E.Due);
    const uint64_t Now = TickCount();
    if (Next <= Now)
        return 0;
    return int(std::min<uint64_t>(Next - Now, INT_MAX));
}

} // namespace nimb
