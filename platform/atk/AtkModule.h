// The screen-reader module's file name and entry point, for the module and the programs that
// load it.
#pragma once

namespace nimb {

/// The module's file name: beside the window module, in the build tree and once installed.
constexpr const char* AtkModuleFile = "nimbtabs-atk.so";
/// The entry point: starts the bridge to the accessibility bus for the running application and
/// answers whether it did. Called once, after the application has its screen.
constexpr const char* AtkModuleEntry = "nimb_atk_start";
/// The entry point's type.
using TAtkModuleStart = int (*)();

} // namespace nimb
