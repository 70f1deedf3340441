// Sound through PlaySoundW: what the command processor's play does on
// Windows.
#include "platform/system/win32/winheaders.h"

#include <mmsystem.h>

namespace wsys
{

bool PlaySoundFile(const std::wstring &name)
{
    if (!Intercept("play", false))
        return false;
    return PlaySoundW(name.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT) ? true : Failed();
}

void StopSound()
{
    PlaySoundW(nullptr, nullptr, 0);
}

} // namespace wsys
