/*
 * Finds the running program's folder and loads the window backend from a shared module at run
 * time. The folder is the base of both paths tried, and the first module that loads decides the
 * outcome.
 */
#include "SdlLoader.h"

#include "SdlModule.h"

#include <nimbtabs/platform/Classes.h>

#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace nimb;

std::string ProgramFolder() {
    std::vector<char> Path(4096);
    // The result is not null-terminated, so its length is kept; a result that fills the buffer may
    // be cut short and counts as a failure.
    const ssize_t N = readlink("/proc/self/exe", Path.data(), Path.size());
    if (N <= 0 || size_t(N) >= Path.size())
        return {};
    std::string Folder(Path.data(), size_t(N));
    // Keeps the slash: /opt/bin/app gives /opt/bin/.
    return Folder.substr(0, Folder.rfind('/') + 1);
}

// NIMB_SDL_MODULE_DIR is the module's install folder relative to the program's.
const char* const InstalledModuleFolder = NIMB_SDL_MODULE_DIR;

std::unique_ptr<TBackend> LoadSdlBackend(const char* ModuleFolder) {
    const std::string Folder = ProgramFolder();
    // The module beside the program comes first, so it wins over an installed one.
    const std::string Candidates[] = {
        Folder + SdlModuleFile,
        Folder + (ModuleFolder ? ModuleFolder : InstalledModuleFolder) + "/" + SdlModuleFile,
    };
    std::string Errors;
    for (const std::string& Path : Candidates) {
        // The module stays loaded to the end: the backend's code must outlive every window.
        void* Module = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!Module) {
            Errors += Format("\n  %s", dlerror());
            continue;
        }
        auto Create = reinterpret_cast<TSdlModuleCreateBackend>(dlsym(Module, SdlModuleEntry));
        // A module that loads but lacks the entry point ends the search; the second path is not
        // tried.
        if (!Create)
            throw EInvalidOperation(
                Format("The window module %s has no entry point %s", Path.c_str(), SdlModuleEntry));
        return std::unique_ptr<TBackend>(Create());
    }
    throw EInvalidOperation(
        Format("The window module %s cannot be loaded:%s", SdlModuleFile, Errors.c_str()));
}
