// The contract between the SDL backend module (nimbtabs-sdl.so) and a program that loads it
// only when it opens a real window.
#pragma once

#include <nimbtabs/platform/Backend.h>

namespace nimb {

// The module's file name.
inline constexpr const char* SdlModuleFile = "nimbtabs-sdl.so";
// The entry point's name. It opens the SDL video subsystem and answers a new backend that the
// caller owns, or throws EInvalidOperation when no display can be reached.
inline constexpr const char* SdlModuleEntry = "nimb_sdl_create_backend";
using TSdlModuleCreateBackend = TBackend* (*)();

} // namespace nimb
