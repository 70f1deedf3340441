// The libraries of DosLoadModule, over dlopen.
#include <dlfcn.h>

#include "platform/system/modules.h"

// Loads, searches and releases shared libraries; RTLD_NOW makes unresolved symbols fail the load,
// not a later call.
void *dosinternal::LoadLibraryNamed(const char *name)
{
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void *dosinternal::LibraryFunction(void *library, const char *name)
{
    return dlsym(library, name);
}

void dosinternal::FreeLibraryLoaded(void *library)
{
    dlclose(library);
}
