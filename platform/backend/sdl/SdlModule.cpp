// The SDL backend as a loadable module. A program that only sometimes opens a real window
// (the demo also renders to an in-memory screen) loads this module when it needs one, so SDL
// and the display libraries behind it are not mapped into every run. The framework's own
// symbols are taken from the process: from the program that loads the module when the
// libraries are static, from the shared libraries it has loaded when they are shared.
#include <nimbtabs/backend/Sdl.h>

#include "SdlModule.h"

namespace nimb {

extern "C" __attribute__((visibility("default"))) TBackend* nimb_sdl_create_backend() {
    return CreateSdlBackend().release();
}

} // namespace nimb
