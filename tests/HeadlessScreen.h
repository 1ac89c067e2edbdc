// The in-memory screen the window tests run on.
#pragma once

#include <nimbtabs/backend/Headless.h>
#include <nimbtabs/platform/Forms.h>

using namespace nimb;

// Gives the application a fresh in-memory screen, initialised, and answers it (the
// application owns it).
inline THeadlessBackend* UseHeadlessScreen() {
    auto Backend = CreateHeadlessBackend();
    THeadlessBackend* Screen = Backend.get();
    Application->SetBackend(std::move(Backend));
    Application->Initialize();
    return Screen;
}
