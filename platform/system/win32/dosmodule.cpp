// The libraries of DosLoadModule, over LoadLibraryW.
#include "platform/system/modules.h"
#include "platform/system/win32/wsys.h"

void *dosinternal::LoadLibraryNamed(const char *name)
{
    std::wstring wide;
    // A name that Widen refuses gives nullptr, and OpenLibrary is not tried.
    return wsys::Widen(name, &wide) ? wsys::OpenLibrary(wide) : nullptr;
}

void *dosinternal::LibraryFunction(void *library, const char *name)
{
    // The function's name is passed on unwidened, unlike the library's.
    return wsys::LibraryAddress(library, name);
}

void dosinternal::FreeLibraryLoaded(void *library)
{
    wsys::CloseLibrary(library);
}
