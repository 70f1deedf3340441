// DosExecPgm's part every backend shares: the argument block, the command
// processor's name, the wait hook and the time limits. The backend starts
// and waits for ordinary programs (RunProgram) and prints and plays for the
// command processor.
#include "platform/system/dosinternal.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{

PFNWAITHOOK waitHook = nullptr;
int waitDepth = 0;
EXECLIMITS execLimits = EXEC_STANDARD_LIMITS;

} // namespace

PFNWAITHOOK DosSetWaitHook(PFNWAITHOOK hook)
{
    PFNWAITHOOK before = waitHook;
    waitHook = hook;
    return before;
}

void DosSetExecLimits(const EXECLIMITS *limits)
{
    execLimits = limits ? *limits : EXEC_STANDARD_LIMITS;
}

namespace dosinternal
{

const EXECLIMITS &ExecLimits()
{
    return execLimits;
}

WaitScope::WaitScope()
{
    if (waitDepth++ == 0 && waitHook)
        waitHook(WAIT_BEGIN);
}

WaitScope::~WaitScope()
{
    if (--waitDepth == 0 && waitHook)
        waitHook(WAIT_END);
}

void WaitScope::Step()
{
    if (waitHook)
        waitHook(WAIT_STEP);
}

} // namespace dosinternal

namespace
{

bool IsCommandProcessor(const char *name)
{
    const char *cmd = "cmd.exe";
    for (; *name && *cmd; ++name, ++cmd)
        if (std::tolower(static_cast<unsigned char>(*name)) != *cmd)
            return false;
    return *name == 0 && *cmd == 0;
}

// The argument text of an argument block: what follows the program name.
std::string ArgumentText(const char *block)
{
    if (!block)
        return "";
    return block + std::strlen(block) + 1;
}

std::vector<std::string> SplitOnBlanks(const std::string &text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

} // namespace

APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag, PCSZ pArg, PCSZ pEnv, RESULTCODES *pRes,
                  PCSZ pName)
{
    if (pObjname && cbObjname > 0)
        pObjname[0] = 0;
    RESULTCODES ignored = {};
    RESULTCODES *res = pRes ? pRes : &ignored;
    *res = {2, 127};
    if (!pName || !*pName)
        return ERROR_INVALID_PARAMETER;
    if (execFlag != EXEC_SYNC)
        return ERROR_NOT_SUPPORTED;

    std::string text = ArgumentText(pArg);
    APIRET rc;
    if (IsCommandProcessor(pName)) {
        rc = dosinternal::RunCommandProcessor(text, res);
    } else {
        std::vector<std::string> argv = SplitOnBlanks(text);
        argv.insert(argv.begin(), pName);
        rc = dosinternal::RunProgram(pName, argv, pEnv, res);
    }
    if (rc != NO_ERROR && pObjname && cbObjname > 0) {
        // The name of what failed to load, cut to the caller's buffer.
        size_t n = std::min(std::strlen(pName), static_cast<size_t>(cbObjname - 1));
        std::memcpy(pObjname, pName, n);
        pObjname[n] = 0;
    }
    return rc;
}
