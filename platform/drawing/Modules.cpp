// The table of built-in modules that LoadLibraryA and GetProcAddress look routines up in.
#include <nimbtabs/platform/Gdi.h>

#include <cstring>
#include <iterator>
#include <strings.h>

namespace nimb {

// Finds built-in routines by module and name in a static table, loading nothing from disk.
// LoadLibraryA returns a pointer into that table, and GetProcAddress and SetExportHidden both
// search it through FindExport. They share each entry's hidden flag, which decides whether a
// lookup succeeds.
struct TExport {
    const char* Name;
    FARPROC Proc;
    bool Hidden;
};

struct TModule {
    const char* FileName;
    // Not const, so Hidden can change although the module table is const.
    TExport* Exports;
    size_t ExportCount;
};

namespace {

TExport Comctl32Exports[] = {
    {"DrawShadowText", reinterpret_cast<FARPROC>(&DrawShadowText), false},
};

const TModule Modules[] = {
    {"comctl32.dll", Comctl32Exports, std::size(Comctl32Exports)},
};

// Case matters here, unlike in module file names: "drawshadowtext" finds nothing.
TExport* FindExport(HMODULE Module, const char* ProcName) {
    if (!Module || !ProcName)
        return nullptr;
    for (size_t I = 0; I < Module->ExportCount; ++I)
        if (std::strcmp(Module->Exports[I].Name, ProcName) == 0)
            return &Module->Exports[I];
    return nullptr;
}

} // namespace

HMODULE LoadLibraryA(const char* FileName) {
    if (!FileName)
        return nullptr;
    for (const TModule& M : Modules)
        if (strcasecmp(M.FileName, FileName) == 0)
            return &M;
    return nullptr;
}

FARPROC GetProcAddress(HMODULE Module, const char* ProcName) {
    TExport* E = FindExport(Module, ProcName);
    // A hidden export gives null, just like a missing one.
    return E && !E->Hidden ? E->Proc : nullptr;
}

void BuiltinModules::SetExportHidden(const char* Module, const char* ProcName, bool Hidden) {
    // An unknown module gives a null handle, which FindExport treats as no match, so nothing
    // changes.
    if (TExport* E = FindExport(LoadLibraryA(Module), ProcName))
        E->Hidden = Hidden;
}

} // namespace nimb
