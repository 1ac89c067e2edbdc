// A real window on the desktop through SDL2.
#pragma once

#include <nimbtabs/platform/Backend.h>

// Opens the SDL video subsystem; EInvalidOperation when no display can be reached.
std::unique_ptr<TBackend> CreateSdlBackend();
