// The loaded-library handles behind DosLoadModule: an HMODULE is a 32-bit
// number, a loaded library a pointer, so the core keeps the libraries in a
// small table (dosmodule.cpp) over the three calls each backend gives.
// Private to platform/system.
#pragma once

#include <vector>

#include "platform/system/dos.h"

namespace dosinternal
{

// Provided by each backend: loads a library by its file name (null when
// there is none), finds one of its functions (null when it has none), and
// lets it go.
void *LoadLibraryNamed(const char *name);
void *LibraryFunction(void *library, const char *name);
void FreeLibraryLoaded(void *library);

// Slot i + 1 holds the library handle i; a freed slot holds null.
inline std::vector<void *> &LoadedModules()
{
    static std::vector<void *> modules;
    return modules;
}

// The handle for a loaded library.
inline HMODULE KeepModule(void *library)
{
    std::vector<void *> &modules = LoadedModules();
    for (std::size_t i = 0; i < modules.size(); ++i)
        if (!modules[i]) {
            modules[i] = library;
            return static_cast<HMODULE>(i + 1);
        }
    modules.push_back(library);
    return static_cast<HMODULE>(modules.size());
}

// The library of a handle, or null for one that is not loaded.
inline void *ModuleOf(HMODULE module)
{
    std::vector<void *> &modules = LoadedModules();
    return module >= 1 && module <= modules.size() ? modules[module - 1] : nullptr;
}

inline void ForgetModule(HMODULE module)
{
    if (ModuleOf(module))
        LoadedModules()[module - 1] = nullptr;
}

} // namespace dosinternal
