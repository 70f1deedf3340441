// DosLoadModule, DosQueryProcAddr and DosFreeModule over LoadLibraryW.
#include "platform/system/modules.h"
#include "platform/system/win32/wsys.h"

APIRET DosLoadModule(PSZ, ULONG, PCSZ pszModName, PHMODULE phmod)
{
    std::wstring name;
    if (!pszModName || !*pszModName || !phmod || !wsys::Widen(pszModName, &name))
        return ERROR_INVALID_PARAMETER;
    void *library = wsys::LoadModule(name);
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
    void *address = wsys::ModuleProc(library, pszProcName);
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
    dosinternal::ForgetModule(hmod);
    wsys::FreeModule(library);
    return NO_ERROR;
}
