// The window table, message delivery, the posted queue, text and dialog
// units: the contract's side of the Win32 backend's core.
//
// Sent messages call the procedure at once. Posted messages wait in one
// queue of our own; each post also wakes the native loop (a message to a
// hidden window), so whatever loop runs wakes without polling. The wake-up
// delivers the oldest message, except while the program's own WinGetMsg is
// the innermost loop: then the message is left for WinGetMsg to return, and
// the program dispatches it. WM_QUIT is only ever returned by WinGetMsg,
// never delivered.
#include "platform/window/win32/wincore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/system/cp437.h"
#include "platform/window/pmres.h"
#include "platform/window/win32/wnative.h"

namespace pm
{
namespace
{

std::vector<WindowRecord> &Table()
{
    // Kept for the process's life and never destroyed: windows still alive
    // when the program exits must not reach Windows from a static
    // destructor, after its own windows have gone.
    static auto *table = new std::vector<WindowRecord>(1); // slot 0 is never used
    return *table;
}
std::vector<std::size_t> freeSlots;
std::unordered_map<void *, HWND> byNative;

std::deque<QMSG> postedQueue;
// True while WinGetMsg waits and no nested loop runs inside it.
bool getMsgIsInnermost = false;
wn::Native waker = nullptr;

std::size_t SlotOf(HWND hwnd)
{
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
    SetNative(r.self, native);
    if (WindowRecord *p = Find(parent))
        p->children.push_back(r.self);
    return r.self;
}

void SetNative(HWND hwnd, void *native)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return;
    if (r->native)
        byNative.erase(r->native);
    r->native = native;
    if (native)
        byNative[native] = hwnd;
}

WindowRecord *Find(HWND hwnd)
{
    std::size_t slot = SlotOf(hwnd);
    auto &table = Table();
    if (slot == 0 || slot >= table.size())
        return nullptr;
    WindowRecord &r = table[slot];
    if (!r.live || r.self != hwnd)
        return nullptr;
    return &r;
}

void *NativeOf(HWND hwnd)
{
    WindowRecord *r = Find(hwnd);
    return r ? r->native : nullptr;
}

HWND HandleOfNative(void *native)
{
    for (void *w = native; w; w = wn::ParentOf(w)) {
        auto it = byNative.find(w);
        if (it != byNative.end() && Find(it->second))
            return it->second;
    }
    return NULLHANDLE;
}

HWND TopLevelOf(HWND hwnd)
{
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

void DestroyWindowTree(HWND hwnd)
{
    if (!Find(hwnd))
        return;
    Deliver(hwnd, WM_DESTROY, nullptr, nullptr);
    WindowRecord *r = Find(hwnd);
    if (!r)
        return;
    std::vector<HWND> children = r->children;
    for (HWND child : children)
        DestroyWindowTree(child);
    r = Find(hwnd);
    if (!r)
        return;
    WindowRecord *p = Find(r->parent);
    if (p) {
        auto &c = p->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    void *native = r->native;
    if (native)
        byNative.erase(native);
    r->live = false;
    r->native = nullptr;
    r->children.clear();
    std::unique_ptr<WindowExtra> extra = std::move(r->extra);
    freeSlots.push_back(SlotOf(hwnd));
    extra.reset();
    // Children first, the window last: each native window goes with its
    // record.
    if (native)
        wn::Destroy(native);
}

MRESULT Deliver(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return nullptr;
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
    auto it =
        std::find_if(postedQueue.begin(), postedQueue.end(), [](const QMSG &m) { return m.msg != WM_QUIT; });
    if (it == postedQueue.end())
        return false;
    QMSG m = *it;
    postedQueue.erase(it);
    Deliver(m.hwnd, m.msg, m.mp1, m.mp2);
    return true;
}

// The waker's event: one posted message, unless WinGetMsg takes them.
void WakeUp()
{
    if (!getMsgIsInnermost)
        DeliverOnePosted();
}

NestedLoopScope::NestedLoopScope() : saved(getMsgIsInnermost)
{
    getMsgIsInnermost = false;
}

NestedLoopScope::~NestedLoopScope()
{
    getMsgIsInnermost = saved;
}

PostedMessagesHeld::PostedMessagesHeld() : saved(getMsgIsInnermost)
{
    getMsgIsInnermost = true;
}

PostedMessagesHeld::~PostedMessagesHeld()
{
    getMsgIsInnermost = saved;
    // The wake-ups of the messages held were used up meanwhile.
    if (!saved)
        for (std::size_t n = postedQueue.size(); n > 0; --n)
            wn::Wake(waker);
}

void EnsureWindowSystem()
{
    if (!waker)
        waker = wn::CreateWaker();
}

void Pump(bool wait)
{
    EnsureWindowSystem();
    wn::PumpNative(wait);
}

// ---- text -------------------------------------------------------------------------

std::wstring Widen437(std::string_view cp437)
{
    std::wstring out;
    out.reserve(cp437.size());
    for (char c : cp437) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b == 0)
            break;
        out += static_cast<wchar_t>(Cp437ToUnicode(b)); // every glyph lies in the basic plane
    }
    return out;
}

std::wstring Widen437(const char *cp437)
{
    return cp437 ? Widen437(std::string_view(cp437)) : std::wstring();
}

std::string Narrow437(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        int b = UnicodeToCp437(static_cast<char32_t>(c));
        if (b > 0)
            out += static_cast<char>(b);
    }
    return out;
}

bool Holds437(wchar_t c)
{
    return c >= 0x20 && UnicodeToCp437(static_cast<char32_t>(c)) > 0;
}

LONG CopyOut(std::string_view text, LONG max, char *buffer)
{
    if (max <= 0 || !buffer)
        return 0;
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LONG>(n);
}

std::wstring MnemonicText(const char *cp437)
{
    std::wstring out;
    if (!cp437)
        return out;
    for (const char *p = cp437; *p; ++p) {
        if (*p == '~' && p[1] != '\0') {
            ++p;
            out += *p == '&' ? std::wstring(L"&&") : L"&" + Widen437(std::string_view(p, 1));
        } else if (*p == '&') {
            out += L"&&";
        } else {
            out += Widen437(std::string_view(p, 1));
        }
    }
    return out;
}

// ---- screen and dialog units ----------------------------------------------------------

namespace
{
double scale = 0; // 0: not yet asked of the screen
}

double Scale()
{
    if (scale <= 0)
        scale = std::max(1.0, wn::ScreenDpi() / 96.0);
    return scale;
}

void SetDpi(int dpi)
{
    if (dpi > 0)
        scale = std::max(1.0, dpi / 96.0);
}

int ToNative(LONG pels)
{
    return static_cast<int>(std::lround(pels * Scale()));
}

LONG FromNative(int pixels)
{
    return static_cast<LONG>(std::lround(pixels / Scale()));
}

ScreenSize Screen()
{
    const TestHooks &h = Hooks();
    if (h.screenCx > 0 && h.screenCy > 0)
        return {h.screenCx, h.screenCy};
    int cx = 0, cy = 0;
    wn::ScreenPixels(cx, cy);
    if (cx <= 0 || cy <= 0)
        return {1024, 768};
    return {FromNative(cx), FromNative(cy)};
}

double DialogUnitX()
{
    return DialogUnitsFor(Screen().cx).x * Scale();
}

double DialogUnitY()
{
    return DialogUnitsFor(Screen().cx).y * Scale();
}

int DialogFontPixels()
{
    const double ux = DialogUnitX(), uy = DialogUnitY();
    // Measured once for each screen class.
    static std::map<std::pair<double, double>, int> known;
    if (auto it = known.find({ux, uy}); it != known.end())
        return it->second;
    int pixels = 6;
    for (int size = pixels; size <= 96; ++size) {
        double average = 0;
        int height = 0;
        wn::FontMetrics(wn::FontOf(size, false), average, height);
        if (average > 4 * ux || height > 8 * uy)
            break;
        pixels = size;
    }
    known[{ux, uy}] = pixels;
    return pixels;
}

LONG ScreenTopFromBottom(LONG y, LONG height)
{
    return Screen().cy - (y + height);
}

int NativeTopFromBottom(int y, int height)
{
    return ToNative(Screen().cy) - (y + height);
}

// ---- focus --------------------------------------------------------------------------

HWND ActiveTopLevel()
{
    return TopLevelOf(HandleOfNative(wn::Active()));
}

void PostCommand(HWND target, USHORT id, USHORT source)
{
    WinPostMsg(target, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(source, FALSE));
}

} // namespace pm

using namespace pm;

// ---- anchor block and queue -------------------------------------------------------

HMQ WinCreateMsgQueue(HAB, LONG)
{
    EnsureWindowSystem();
    return 1;
}

BOOL WinDestroyMsgQueue(HMQ)
{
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
    EnsureWindowSystem();
    QMSG m{};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    postedQueue.push_back(m);
    wn::Wake(waker);
    return TRUE;
}

BOOL WinGetMsg(HAB, PQMSG pqmsg, HWND, ULONG, ULONG)
{
    EnsureWindowSystem();
    bool saved = getMsgIsInnermost;
    getMsgIsInnermost = true;
    for (;;) {
        if (!postedQueue.empty()) {
            *pqmsg = postedQueue.front();
            postedQueue.pop_front();
            break;
        }
        if (!wn::PumpNative(true)) {
            // Windows itself asked the program to end (a session ending):
            // the program's loop ends as on its own WM_QUIT.
            *pqmsg = QMSG{};
            pqmsg->msg = WM_QUIT;
            break;
        }
    }
    getMsgIsInnermost = saved;
    return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

MRESULT WinDispatchMsg(HAB, PQMSG pqmsg)
{
    if (pqmsg->msg == WM_QUIT)
        return nullptr;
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

// ---- window relations -------------------------------------------------------------------

BOOL WinIsWindow(HAB, HWND hwnd)
{
    return Find(hwnd) ? TRUE : FALSE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return NULLHANDLE;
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
    return static_cast<USHORT>(r->id);
}

LONG WinQuerySysValue(HWND, LONG iSysValue)
{
    switch (iSysValue) {
    case SV_CXSCREEN:
        return Screen().cx;
    case SV_CYSCREEN:
        return Screen().cy;
    default:
        return 0;
    }
}
