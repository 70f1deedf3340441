// DosLoadModule, DosQueryProcAddr and DosFreeModule over the backend's
// library calls (modules.h).
#include "platform/system/modules.h"

// Loads a library, finds functions in it and frees it again, with the table in modules.h turning
// each 32-bit handle back into the library's pointer. A handle is its slot number plus one, so the
// first is 1 and 0 names nothing.
APIRET DosLoadModule(PSZ, ULONG, PCSZ pszModName, PHMODULE phmod)
{
    if (!pszModName || !*pszModName || !phmod)
        return ERROR_INVALID_PARAMETER;
    void *library = dosinternal::LoadLibraryNamed(pszModName);
    if (!library)
        return ERROR_MOD_NOT_FOUND;
    *phmod = dosinternal::KeepModule(library);
    return NO_ERROR;
}

APIRET DosQueryProcAddr(HMODULE hmod, ULONG ulOrdinal, PCSZ pszProcName, PFN *ppfn)
{
    void *library = dosinternal::ModuleOf(hmod);
    if (!library)
        return ERROR_INVALID_HANDLE;
    if (ulOrdinal != 0 || !pszProcName || !ppfn)
        return ERROR_INVALID_PARAMETER;
    void *address = dosinternal::LibraryFunction(library, pszProcName);
    if (!address)
        return ERROR_PROC_NOT_FOUND;
    *ppfn = reinterpret_cast<PFN>(address);
    return NO_ERROR;
}

APIRET DosFreeModule(HMODULE hmod)
{
    void *library = dosinternal::ModuleOf(hmod);
    if (!library)
        return ERROR_INVALID_HANDLE;
    // The pointer was fetched first because this empties the slot, which the next load may reuse
    // under the same handle number.
    dosinternal::ForgetModule(hmod);
    dosinternal::FreeLibraryLoaded(library);
    return NO_ERROR;
}
