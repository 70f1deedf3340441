// The window table, message delivery, the posted queue and the calls of the
// contract that need nothing but them, for every backend (pmtable.h).
#include "platform/window/pmtable.h"
#include "platform/window/backend.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace pm
{
namespace
{

std::vector<WindowRecord> &Table()
{
    // Kept for the process's life and never destroyed: windows still alive
    // when the program exits must not reach the toolkit from a static
    // destructor, after its own windows have gone.
    static auto *table = new std::vector<WindowRecord>(1); // slot 0 is never used
    return *table;
}
// Slots of ended windows; the one freed last is reused first.
std::vector<std::size_t> freeSlots;

std::deque<QMSG> postedQueue;
// True while WinGetMsg waits and no nested loop runs inside it.
bool getMsgIsInnermost = false;

void (*helpKeyHandler)(HWND) = nullptr;

std::size_t SlotOf(HWND hwnd)
{
    // The low 16 bits: 0x00030005 is slot 5 in generation 3.
    return hwnd & 0xFFFFu;
}

} // namespace

TestHooks &Hooks()
{
    static TestHooks hooks;
    return hooks;
}

HWND CreateWindowRecord(WindowKind kind, HWND parent, HWND owner, ULONG id, ULONG style, PFNWP proc,
                        void *native)
{
    auto &table = Table();
    std::size_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = table.size();
        table.emplace_back();
    }
    WindowRecord &r = table[slot];
    // Slot 5 first gives 0x00010005, on reuse 0x00020005. After 0xFFFF the count wraps to 0, which
    // is skipped, so no handle is ever a bare slot number.
    r.generation = static_cast<USHORT>(r.generation + 1);
    if (r.generation == 0)
        r.generation = 1;
    r.live = true;
    r.kind = kind;
    r.self = (static_cast<HWND>(r.generation) << 16) | static_cast<HWND>(slot);
    r.parent = parent;
    r.owner = owner;
    r.id = id;
    r.style = style;
    r.proc = proc;
    r.native = nullptr;
    r.text.clear();
    r.children.clear();
    r.extra.reset();
    // Called only once the record is live and knows its handle, so that a look-up of the handle
    // made from the backend succeeds.
    SetNative(r.self, native);
    // A parent that is not a live window stays in r.parent but gets no child entry.
    if (WindowRecord *p = Find(parent))
        p->children.push_back(r.self);
    return r.self;
}

WindowRecord *Find(HWND hwnd)
{
    std::size_t slot = SlotOf(hwnd);
    auto &table = Table();
    if (slot == 0 || slot >= table.size())
        return nullptr;
    WindowRecord &r = table[slot];
    // Comparing the whole handle checks the generation too: 0x00010005 is refused once slot 5
    // holds 0x00020005. The pointer returned is good only until a window is created, as the table
    // may then grow and move its records.
    if (!r.live || r.self != hwnd)
        return nullptr;
    return &r;
}

HWND TopLevelOf(HWND hwnd)
{
    // Climbs the parents, starting with the window itself, and gives NULLHANDLE if a parent is no
    // longer live before a top-level kind is met.
    while (WindowRecord *r = Find(hwnd)) {
        if (r->kind == WindowKind::Frame || r->kind == WindowKind::Dialog || r->kind == WindowKind::Help)
            return hwnd;
        hwnd = r->parent;
    }
    return NULLHANDLE;
}

std::size_t LiveWindowCount()
{
    const auto &table = Table();
    return static_cast<std::size_t>(
        std::count_if(table.begin(), table.end(), [](const WindowRecord &r) { return r.live; }));
}

void DestroyWindowTree(HWND hwnd, bool now)
{
    if (!Find(hwnd))
        return;
    Deliver(hwnd, WM_DESTROY, nullptr, nullptr);
    // The procedure may have destroyed this very window, or created others and so moved the
    // record; it is looked up again here, and once more after the children for the same reason.
    WindowRecord *r = Find(hwnd);
    if (!r)
        return;
    // A copy, because each child removes itself from the parent's list as it ends.
    std::vector<HWND> children = r->children;
    for (HWND child : children)
        DestroyWindowTree(child, false);
    r = Find(hwnd);
    if (!r)
        return;
    if (WindowRecord *p = Find(r->parent)) {
        auto &c = p->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    // Asked for while the record still has its native window; the release it returns runs last,
    // when the handle is already dead.
    std::function<void()> release = ReleaseNative(*r, now);
    r->live = false;
    r->native = nullptr;
    r->children.clear();
    // Moved out so that its destructor runs after the handle has ended and the slot is free. From
    // there on the record is not touched, as the slot may already belong to a new window.
    std::unique_ptr<WindowExtra> extra = std::move(r->extra);
    freeSlots.push_back(SlotOf(hwnd));
    extra.reset();
    // Children first, the window last: each native window goes with its
    // record.
    if (release)
        release();
}

MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return nullptr;
    // Read before the hook runs: a hook that creates windows can move the records and leave r
    // dangling.
    PFNWP proc = r->proc;
    if (Hooks().messageHook)
        Hooks().messageHook(hwnd, msg, mp1, mp2);
    return proc ? proc(hwnd, msg, mp1, mp2) : nullptr;
}

bool HasPostedMessages()
{
    return std::any_of(postedQueue.begin(), postedQueue.end(),
                       [](const QMSG &m) { return m.msg != WM_QUIT; });
}

bool DeliverOnePosted()
{
    // WM_QUIT is passed over and keeps its place: with WM_QUIT and then WM_COMMAND queued, the
    // command is delivered and WM_QUIT waits for WinGetMsg.
    auto it =
        std::find_if(postedQueue.begin(), postedQueue.end(), [](const QMSG &m) { return m.msg != WM_QUIT; });
    if (it == postedQueue.end())
        return false;
    // Copied and taken off the queue before delivery, since the procedure may post more or run a
    // loop of its own, which would upset the iterator or deliver the message twice.
    QMSG m = *it;
    postedQueue.erase(it);
    Deliver(m.hwnd, m.msg, m.mp1, m.mp2);
    return true;
}

void WakeUp()
{
    // With WinGetMsg innermost the message stays queued, and WinGetMsg finds it when its native
    // wait returns.
    if (!getMsgIsInnermost)
        DeliverOnePosted();
}

NestedLoopScope::NestedLoopScope() : saved(getMsgIsInnermost)
{
    // The earlier value comes back in the destructor, so scopes may nest but must end in reverse
    // order.
    getMsgIsInnermost = false;
}

NestedLoopScope::~NestedLoopScope()
{
    getMsgIsInnermost = saved;
}

PostedMessagesHeld::PostedMessagesHeld() : saved(getMsgIsInnermost)
{
    // Sets the flag WinGetMsg itself sets, which makes WakeUp leave the queue alone.
    getMsgIsInnermost = true;
}

PostedMessagesHeld::~PostedMessagesHeld()
{
    getMsgIsInnermost = saved;
    // The wake-ups of the messages held were used up meanwhile.
    if (!saved)
        for (std::size_t n = postedQueue.size(); n > 0; --n)
            WakeLoop();
}

void PostCommand(HWND target, USHORT id, USHORT source)
{
    // Posted, not sent, so the command runs after the caller has returned; if the target is gone
    // it is silently dropped.
    WinPostMsg(target, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(source, FALSE));
}

bool HelpKeyPressed(HWND top)
{
    if (!helpKeyHandler)
        return false;
    helpKeyHandler(top);
    return true;
}

LONG CopyOut(std::string_view text, LONG max, char *buffer)
{
    if (max <= 0 || !buffer)
        return 0;
    // One byte is kept for the NUL: with max 5, "abcdefg" gives "abcd" and returns 4. With max 1
    // only the NUL is written and the answer is 0.
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LONG>(n);
}

} // namespace pm

using namespace pm;

void PmSetHelpKeyHandler(void (*handler)(HWND))
{
    helpKeyHandler = handler;
}

HWND PmCreateObjectWindow(PFNWP proc, ULONG id)
{
    return CreateWindowRecord(WindowKind::Object, HWND_OBJECT, NULLHANDLE, id, 0, proc, nullptr);
}

// ---- the queue -------------------------------------------------------------------

BOOL WinDestroyMsgQueue(HMQ)
{
    // Messages still waiting are dropped undelivered.
    postedQueue.clear();
    return TRUE;
}

// ---- messages -------------------------------------------------------------------------

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return Deliver(hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // NULLHANDLE posts to the queue itself (WM_QUIT); any other handle must
    // name a live window.
    if (hwnd != NULLHANDLE && !Find(hwnd))
        return FALSE;
    // The native loop must exist before WakeLoop below can wake it.
    EnsureLoop();
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    postedQueue.push_back(m);
    WakeLoop();
    return TRUE;
}

BOOL WinGetMsg(HAB, PQMSG pqmsg, HWND, ULONG, ULONG)
{
    EnsureLoop();
    // Saved because WinGetMsg may itself be called from inside a nested loop, which must find its
    // own setting again afterwards.
    bool saved = getMsgIsInnermost;
    getMsgIsInnermost = true;
    // The queue is looked at before each wait, so a message posted earlier is returned without
    // waiting. A native event that posts nothing just leads to another wait.
    for (;;) {
        if (!postedQueue.empty()) {
            *pqmsg = postedQueue.front();
            postedQueue.pop_front();
            break;
        }
        if (!WaitNative()) {
            // The system itself asked the program to end (a session
            // ending): the program's loop ends as on its own WM_QUIT.
            *pqmsg = QMSG{};
            pqmsg->msg = WM_QUIT;
            break;
        }
    }
    getMsgIsInnermost = saved;
    // FALSE for WM_QUIT is what ends a program's usual get-and-dispatch loop.
    return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg)
{
    if (pqmsg->msg == WM_QUIT)
        return nullptr;
    // If the window ended after the message was taken from the queue, Deliver finds no record and
    // answers null.
    return Deliver(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM)
{
    switch (msg) {
    case WM_CLOSE:
        // A window that does not handle its close ends the message loop.
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
        return nullptr;
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(FALSE);
    default:
        return nullptr;
    }
}

// ---- window relations and texts --------------------------------------------------------

BOOL WinIsWindow(HAB, HWND hwnd)
{
    return Find(hwnd) ? TRUE : FALSE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return NULLHANDLE;
    // Parent and owner are answered first, as they need no list of siblings; the other commands
    // need a live parent.
    switch (cmd) {
    case QW_PARENT:
        return r->parent;
    case QW_OWNER:
        return r->owner;
    default:
        break;
    }
    WindowRecord *p = Find(r->parent);
    if (!p || p->children.empty())
        return NULLHANDLE;
    // Siblings stand in the order they were created: for A, B, C, QW_NEXT of B is C and QW_PREV is
    // A. Past either end the answer is NULLHANDLE.
    const auto &c = p->children;
    auto it = std::find(c.begin(), c.end(), hwnd);
    switch (cmd) {
    case QW_NEXT:
        return (it != c.end() && it + 1 != c.end()) ? *(it + 1) : NULLHANDLE;
    case QW_PREV:
        return (it != c.end() && it != c.begin()) ? *(it - 1) : NULLHANDLE;
    case QW_TOP:
        return c.front();
    case QW_BOTTOM:
        return c.back();
    default:
        return NULLHANDLE;
    }
}

HWND WinWindowFromID(HWND hwndParent, ULONG id)
{
    WindowRecord *r = Find(hwndParent);
    if (!r)
        return NULLHANDLE;
    // Looks at direct children only; if two share an id, the one created first is found.
    for (HWND child : r->children)
        if (WindowRecord *c = Find(child); c && c->id == id)
            return child;
    return NULLHANDLE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
    WindowRecord *r = Find(hwnd);
    if (!r || index != QWS_ID)
        return 0;
    // Only the low 16 bits of the id are returned: 0x10005 reads as 5.
    return static_cast<USHORT>(r->id);
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer)
{
    WindowRecord *r = Find(hwnd);
    // A dead handle still leaves an empty string in the buffer, so the caller never reads stale
    // bytes when it has room for the NUL.
    if (!r)
        return CopyOut("", cchBufferMax, pchBuffer);
    return CopyOut(WindowText(*r), cchBufferMax, pchBuffer);
}

LONG WinQueryWindowTextLength(HWND hwnd)
{
    WindowRecord *r = Find(hwnd);
    // The NUL is not counted, so a buffer for the whole text needs one byte more.
    return r ? static_cast<LONG>(WindowText(*r).size()) : 0;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow)
{
    // Only the show or hide flag is passed; the zeros are fillers, not a position or size.
    return WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}
