// The real-window backend, loaded from its module when a program opens a window, so a
// screenshot run never maps SDL.
#pragma once

#include <nimbtabs/platform/Backend.h>

#include <memory>
#include <string>

using namespace nimb;

// Loads nimbtabs-sdl.so from beside the program (the build tree) or from ModuleFolder, a
// folder relative to the program's (by default the library folder of the prefix the program
// is installed in), and opens the display through it. EInvalidOperation when the module
// cannot be loaded or no display can be reached.
std::unique_ptr<TBackend> LoadSdlBackend(const char* ModuleFolder = nullptr);

// The module folder relative to the program's folder once installed (<libdir>/nimbtabs seen
// from <bindir>).
extern const char* const InstalledModuleFolder;

// The folder of the running program, with a trailing slash; empty when it cannot be read.
std::string ProgramFolder();
