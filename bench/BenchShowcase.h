// The showcase window on a fresh headless screen whose timers run on an injected clock, for the
// benchmarks that step time: Now is the clock, stepped by the benchmark.
#pragma once

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

#include "Showcase.h"

#include <cstdint>

struct TBenchShowcase {
    TBenchShowcase() {
        nimb::Application->SetBackend(nimb::CreateHeadlessBackend());
        nimb::Application->Initialize();
        nimb::Application->SetClock([this] { return Now; });
        Form = new TShowcaseForm(nimb::Application);
    }
    ~TBenchShowcase() {
        delete Form;
        nimb::Application->SetClock(nullptr);
    }
    TBenchShowcase(const TBenchShowcase&) = delete;
    TBenchShowcase& operator=(const TBenchShowcase&) = delete;
    // Shows the window and paints it; answers its window on the screen.
    nimb::THeadlessWindow* Show() {
        Form->Show();
        nimb::Application->ProcessMessages();
        return static_cast<nimb::THeadlessWindow*>(Form->Window());
    }
    // Moves the clock on by Ms, fires the timers due and lets the loop paint and present.
    void Step(uint64_t Ms) {
        Now += Ms;
        nimb::Application->ProcessTimers();
        nimb::Application->ProcessMessages();
    }

    uint64_t Now = 1000;
    TShowcaseForm* Form = nullptr;
};
