// The GUI test driver's state that every backend's part shares: scripts for
// the dialogs a test expects, answers for message boxes and their log, the
// failures the driver found, the message spy. The public calls of
// testdriver.h that only touch this state live here too.
#include "platform/testdriver/driverstate.h"

#include <cstdio>
#include <deque>

#include "platform/window/pminternal.h"

namespace pmtest
{
namespace
{

// Keeps a queue of dialog scripts and a queue of message box answers, which tests fill and the
// window layer's hooks empty from the front. A test queues its script or answer before the action
// that opens the dialog or box, because the hook takes it at that moment. What the hooks report
// back, such as boxes, spied messages and failures, collects in the same single state until a test
// reads it. The failures and their handler survive core::Reset, while the rest returns to its
// defaults.
struct DriverState {
    std::deque<std::function<void(HWND)>> scripts;
    std::deque<std::function<ULONG(const MessageBoxRecord &)>> answers;
    std::vector<MessageBoxRecord> boxes;
    std::vector<std::string> failures;
    std::function<void(const std::string &)> failureHandler;
    std::function<void(HWND, ULONG, MPARAM, MPARAM)> userHook;
    bool spying = false;
    HWND spied = NULLHANDLE;
    std::vector<SpiedMessage> spiedMessages;
    int timeout = 20000;
};

DriverState &State()
{
    // Built on the first call, so it is ready even if another file's static initialisation uses
    // the driver.
    static DriverState state;
    return state;
}

} // namespace

void Fail(const std::string &what)
{
    DriverState &s = State();
    // Stored before the handler runs, so a handler that calls Failures() already finds this one.
    s.failures.push_back(what);
    std::fprintf(stderr, "pmtest: %s\n", what.c_str());
    if (s.failureHandler)
        s.failureHandler(what);
}

namespace core
{

void DialogShown(HWND dialog)
{
    DriverState &s = State();
    if (s.scripts.empty())
        return;
    // Taken off the queue before it runs: a script may open a second dialog, which comes back here
    // and must get the next script, not this one again.
    auto script = std::move(s.scripts.front());
    s.scripts.pop_front();
    script(dialog);
}

int DialogTimeout()
{
    return State().timeout;
}

void DialogAbandoned(const std::string &title)
{
    Fail("dialog \"" + title + "\" was left open; ended with DID_CANCEL");
}

ULONG AnswerMessageBox(const MessageBoxRecord &box)
{
    DriverState &s = State();
    s.boxes.push_back(box);
    // The mask keeps the button group and drops icon and default-button flags, so MB_YESNO
    // combined with an icon still answers MBID_YES.
    if (s.answers.empty()) // as a user in a hurry: the first button
        return (box.style & 0x000F) == MB_YESNO ? MBID_YES : MBID_OK;
    auto answer = std::move(s.answers.front());
    s.answers.pop_front();
    return answer(box);
}

void MessageDelivered(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    DriverState &s = State();
    // A spied handle of NULLHANDLE matches every window. The parameters are kept as plain numbers.
    if (s.spying && (s.spied == NULLHANDLE || s.spied == hwnd))
        s.spiedMessages.push_back(SpiedMessage{hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2)});
    if (s.userHook)
        s.userHook(hwnd, msg, mp1, mp2);
}

void Reset()
{
    DriverState &s = State();
    s.scripts.clear();
    s.answers.clear();
    s.boxes.clear();
    s.userHook = nullptr;
    s.spying = false;
    s.spied = NULLHANDLE;
    s.spiedMessages.clear();
    s.timeout = 20000;
}

} // namespace core

void OnNextDialog(std::function<void(HWND)> script)
{
    InstallHooks();
    State().scripts.push_back(std::move(script));
}

std::size_t PendingScripts()
{
    return State().scripts.size();
}

void SetDialogTimeoutForTests(int milliseconds)
{
    InstallHooks();
    State().timeout = milliseconds;
}

std::vector<std::string> Failures()
{
    return State().failures;
}

void ClearFailures()
{
    State().failures.clear();
}

void SetFailureHandler(std::function<void(const std::string &)> handler)
{
    InstallHooks();
    State().failureHandler = std::move(handler);
}

std::vector<MessageBoxRecord> MessageBoxes()
{
    InstallHooks();
    return State().boxes;
}

void ClearMessageBoxes()
{
    State().boxes.clear();
}

void OnNextMessageBox(std::function<ULONG(const MessageBoxRecord &)> answer)
{
    InstallHooks();
    State().answers.push_back(std::move(answer));
}

void SetMessageHook(std::function<void(HWND, ULONG, MPARAM, MPARAM)> hook)
{
    InstallHooks();
    State().userHook = std::move(hook);
}

void SpyOn(HWND window)
{
    InstallHooks();
    DriverState &s = State();
    s.spying = true;
    s.spied = window;
    s.spiedMessages.clear();
}

std::vector<SpiedMessage> SpiedMessages()
{
    return State().spiedMessages;
}

void StopSpy()
{
    // The recorded messages stay readable through SpiedMessages() until the next SpyOn or reset.
    State().spying = false;
}

} // namespace pmtest
