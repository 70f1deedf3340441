// What the Win32 backend adds to the window table (pmtable.cpp): native
// windows, the wake-up of the native loop (a message to a hidden window),
// text and dialog units: the contract's side of the backend's core.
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

// Links window handles to native windows both ways and converts between the two sides: code page
// 437 to UTF-16, logical pixels to the screen's own, lower-left origin to upper-left. SetNative
// writes both directions, the record's native field and this map, and HandleOfNative reads the map
// back. WakeLoop needs the waker, so EnsureWindowSystem has to run first, as it does from
// WinCreateMsgQueue and Pump. The dialog units and the dialog font's size rest on Screen and
// Scale.
std::unordered_map<void *, HWND> byNative;
wn::Native waker = nullptr;

} // namespace

void SetNative(HWND hwnd, void *native)
{
    WindowRecord *r = Find(hwnd);
    if (!r)
        return;
    // The old entry goes first, or the former native window would still lead to this handle.
    if (r->native)
        byNative.erase(r->native);
    r->native = native;
    if (native)
        byNative[native] = hwnd;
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
        // An entry counts only while its handle still has a record; otherwise the climb goes on to
        // the parent.
        if (it != byNative.end() && Find(it->second))
            return it->second;
    }
    return NULLHANDLE;
}

std::function<void()> ReleaseNative(WindowRecord &r, bool)
{
    void *native = r.native;
    if (!native)
        return nullptr;
    byNative.erase(native);
    // The link is cut at once, but the destroying is handed to the caller to run later. The
    // closure holds the native pointer itself, so it does not need the record any more.
    return [native] { wn::Destroy(native); };
}

void EnsureLoop()
{
    EnsureWindowSystem();
}

void WakeLoop()
{
    wn::Wake(waker);
}

bool WaitNative()
{
    return wn::PumpNative(true);
}

unsigned StartTimer(unsigned ms)
{
    return wn::StartTimer(ms);
}

bool TimerExpired(unsigned id)
{
    return wn::TimerExpired(id);
}

void StopTimer(unsigned id)
{
    wn::StopTimer(id);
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

std::wstring MnemonicText(const char *cp437)
{
    std::wstring out;
    if (!cp437)
        return out;
    for (const char *p = cp437; *p; ++p) {
        // A "~" at the very end has nothing to mark and stays a plain "~". "~Save" gives "&Save",
        // and "A~&B" gives "A&&B".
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
    // 120 dots per inch give 1.25; 72 would give 0.75 and is raised to 1. The value is kept until
    // SetDpi replaces it.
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
    // At a scale of 1.25, 10 pels become 12.5, rounded to 13, and FromNative(13) is 10.4, so 10
    // again. Pels survive the round trip because the scale is at least 1; native pixels need not.
    return static_cast<int>(std::lround(pels * Scale()));
}

LONG FromNative(int pixels)
{
    return static_cast<LONG>(std::lround(pixels / Scale()));
}

ScreenSize Screen()
{
    const TestHooks &h = Hooks();
    // Both hook sizes must be positive, or the real screen is asked.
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
    // The key holds the scaled units, so a new scale is measured afresh.
    if (auto it = known.find({ux, uy}); it != known.end())
        return it->second;
    int pixels = 6;
    for (int size = pixels; size <= 96; ++size) {
        double average = 0;
        int height = 0;
        wn::FontMetrics(wn::FontOf(size, false), average, height);
        // The search stops at the first size too wide or too high. With units of 1.5 and 2 the
        // limits are 6 and 16 pixels. The result lies between 6 and 96, and 6 is returned even
        // when it does not fit.
        if (average > 4 * ux || height > 8 * uy)
            break;
        pixels = size;
    }
    known[{ux, uy}] = pixels;
    return pixels;
}

LONG ScreenTopFromBottom(LONG y, LONG height)
{
    // The sum is its own inverse: on a screen 768 high, a window at 100 and 200 high gives 468,
    // and 468 gives 100 again.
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

} // namespace pm

using namespace pm;

// ---- anchor block and queue -------------------------------------------------------

HMQ WinCreateMsgQueue(HAB, LONG)
{
    EnsureWindowSystem();
    // No queue object stands behind this handle; the call's work is making the waker.
    return 1;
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
