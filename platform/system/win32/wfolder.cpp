// The Windows calls of the data folder: where the user's documents are,
// making a folder and entering it, each through the fault counter.
#include "platform/system/win32/winheaders.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace wsys
{

bool DocumentsFolder(std::wstring *folder)
{
    if (!Intercept("knownfolder", false))
        return false;
    PWSTR path = nullptr;
    HRESULT hr = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &path);
    if (SUCCEEDED(hr) && path)
        folder->assign(path);
    CoTaskMemFree(path);
    if (FAILED(hr)) {
        // The shell's result carries a Windows error code where it has one.
        SetLastError(HRESULT_FACILITY(hr) == FACILITY_WIN32 ? HRESULT_CODE(hr) : ERROR_PATH_NOT_FOUND);
        return Failed();
    }
    return true;
}

bool MakeFolder(const std::wstring &name)
{
    if (!Intercept("mkdir", false))
        return false;
    return ::CreateDirectoryW(name.c_str(), nullptr) ? true : Failed();
}

bool SetWorkingFolder(const std::wstring &name)
{
    if (!Intercept("chdir", false))
        return false;
    return ::SetCurrentDirectoryW(name.c_str()) ? true : Failed();
}

} // namespace wsys
