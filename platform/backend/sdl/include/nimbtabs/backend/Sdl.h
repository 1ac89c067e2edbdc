/// \file
/// A real window on the desktop through SDL2.
#pragma once

#include <nimbtabs/platform/Backend.h>
#include <nimbtabs/platform/Export.h>

namespace nimb {

/// Opens the SDL video subsystem; EInvalidOperation when no display can be reached.
NIMB_API std::unique_ptr<TBackend> CreateSdlBackend();

} // namespace nimb
