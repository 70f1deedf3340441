// The test driver's Win32 part, Windows side: what only the pixels and a
// screen reader tell. Fonts and scroll bars through GDI and USER32; names
// and roles through Microsoft Active Accessibility, as Windows screen
// readers read them; pictures through the Windows Imaging Component.
#include "platform/window/win32/wwin.h"

#include <oleacc.h>
#include <wincodec.h>

#include <cmath>

#include "platform/testdriver/win32/wdriver.h"

namespace wd
{

using wn::N;
using wn::W;
namespace
{

// A COM pointer released when it goes.
template <typename T> struct Com {
    T *p = nullptr;
    ~Com()
    {
        if (p)
            p->Release();
    }
    T *operator->() const { return p; }
    // Gives the bare slot to calls that return an object through a pointer. It does not release
    // what the slot holds, so a Com is filled only once.
    T **operator&() { return &p; }
};

// A control that was never given a font answers null, and the stock GUI font stands in. The font
// stays its owner's; callers select it but never delete it.
HFONT FontOf(HWND w)
{
    auto font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Takes over the string: it is copied by its stored length, then freed. Null gives an empty text.
std::wstring Taken(BSTR text)
{
    std::wstring s = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return s;
}

// Accessibility calls take a child number; this one asks the object about itself, not about one of
// its parts.
VARIANT Self()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

// (__uuidof: the import library's IID_IAccessible is not the interface's.)
bool ObjectOf(HWND w, LONG object, Com<IAccessible> &acc)
{
    // COM must be running on this thread first; if it already is, the call changes nothing that
    // matters here.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return w && SUCCEEDED(AccessibleObjectFromWindow(w, static_cast<DWORD>(object), __uuidof(IAccessible),
                                                     reinterpret_cast<void **>(&acc)));
}

bool ClientObject(HWND w, Com<IAccessible> &acc)
{
    return ObjectOf(w, OBJID_CLIENT, acc);
}

// 0 stands for no answer, and also for a role not given as a number.
long RoleOfObject(HWND w, LONG object)
{
    Com<IAccessible> acc;
    VARIANT role;
    VariantInit(&role);
    if (!ObjectOf(w, object, acc) || acc->get_accRole(Self(), &role) != S_OK || role.vt != VT_I4)
        return 0;
    return role.lVal;
}

} // namespace

FontLook FontOfWindow(Native w)
{
    FontLook look;
    HDC dc = GetDC(W(w));
    if (!dc)
        return look;
    HGDIOBJ old = SelectObject(dc, FontOf(W(w)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The em height leaves out the room for accents: a height of 16 with 3 of internal leading
    // gives 13.
    look.pixels = tm.tmHeight - tm.tmInternalLeading;
    look.fixedPitch = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0; // the bit means variable
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    look.family = face;
    // The window's font must be out of the device context before that is given back.
    SelectObject(dc, old);
    ReleaseDC(W(w), dc);
    return look;
}

// Measured in the window's own font as a single line; 0 when there is no device context.
double TextWidth(Native w, const std::wstring &text)
{
    HDC dc = GetDC(W(w));
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, FontOf(W(w)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(W(w), dc);
    return size.cx;
}

void ScrollLook(Native w, int &clientWidth, bool &verticalBar, int &horizontalRange)
{
    RECT r{};
    GetClientRect(W(w), &r);
    clientWidth = r.right - r.left;
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    // Entry 0 of rgstate is the state of the bar as a whole. A window may have a bar that is
    // hidden, so success alone does not mean that it shows.
    verticalBar = GetScrollBarInfo(W(w), static_cast<LONG>(OBJID_VSCROLL), &bar) &&
                  !(bar.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
    horizontalRange = 0;
    SCROLLBARINFO hbar{};
    hbar.cbSize = sizeof hbar;
    const bool horizontal = GetScrollBarInfo(W(w), static_cast<LONG>(OBJID_HSCROLL), &hbar) &&
                            !(hbar.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    // The range counts both ends, and one page of it is already in view: 0 to 299 with a page of
    // 200 leaves 299 - 0 + 1 - 200 = 100. A page larger than the range gives 0.
    if (horizontal && GetScrollInfo(W(w), SB_HORZ, &info))
        horizontalRange = std::max(0, info.nMax - info.nMin + 1 - static_cast<int>(info.nPage));
}

std::wstring AccessibleName(Native w)
{
    Com<IAccessible> acc;
    BSTR name = nullptr;
    // An object without a name answers S_FALSE, not an error, so only S_OK counts.
    if (!ClientObject(W(w), acc) || acc->get_accName(Self(), &name) != S_OK)
        return std::wstring();
    return Taken(name);
}

std::wstring AccessibleDescription(Native w)
{
    Com<IAccessible> acc;
    BSTR text = nullptr;
    if (!ClientObject(W(w), acc) || acc->get_accDescription(Self(), &text) != S_OK)
        return std::wstring();
    return Taken(text);
}

long AccessibleRole(Native w)
{
    // The window object tells a dialog or an alert; a plain window's kind
    // is its client's.
    const long window = RoleOfObject(W(w), OBJID_WINDOW);
    if (window != 0 && window != ROLE_SYSTEM_WINDOW)
        return window;
    const long client = RoleOfObject(W(w), OBJID_CLIENT);
    // Here the window object said "window" or nothing, so its answer serves only when the client
    // has none.
    return client != 0 ? client : window;
}

Role RoleOf(long msaaRole)
{
    switch (msaaRole) {
    case ROLE_SYSTEM_WINDOW:
        return Role::Window;
    case ROLE_SYSTEM_CLIENT:
        return Role::Client;
    case ROLE_SYSTEM_DIALOG:
        return Role::Dialog;
    case ROLE_SYSTEM_ALERT:
        return Role::Alert;
    case ROLE_SYSTEM_STATUSBAR:
        return Role::StatusBar;
    case ROLE_SYSTEM_PANE:
    // Groupings count as panes, so a caller that must tell them apart needs the number from
    // AccessibleRole.
    case ROLE_SYSTEM_GROUPING:
        return Role::Pane;
    default:
        return Role::Other;
    }
}

// Children covers all levels, so a status bar deep inside is found too. The search ends at the
// first one: if it has no accessible name its window text is used, even when that is empty.
std::wstring StatusBarName(Native w)
{
    for (Native child : Children(w))
        if (AccessibleRole(child) == ROLE_SYSTEM_STATUSBAR) {
            std::wstring name = AccessibleName(child);
            return name.empty() ? wn::GetText(child) : name;
        }
    return std::wstring();
}

// Fills `out` step by step, so after a false it may already hold the size, depth and palette; use
// it only after true.
bool DecodeImage(const unsigned char *bytes, std::size_t size, bool icon, Image &out)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Com<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void **>(&factory))))
        return false;
    Com<IWICStream> stream;
    // The stream reads the caller's bytes in place, without a copy, so they must stay valid until
    // the pixels are copied below.
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE *>(bytes), static_cast<DWORD>(size))))
        return false;
    Com<IWICBitmapDecoder> decoder;
    const GUID &container = icon ? GUID_ContainerFormatIco : GUID_ContainerFormatBmp;
    if (FAILED(factory->CreateDecoder(container, nullptr, &decoder)) ||
        FAILED(decoder->Initialize(stream.p, WICDecodeMetadataCacheOnDemand)))
        return false;
    Com<IWICBitmapFrameDecode> frame;
    // Only the first picture is read; further sizes in an icon file are ignored.
    if (FAILED(decoder->GetFrame(0, &frame)))
        return false;
    UINT width = 0, height = 0;
    frame->GetSize(&width, &height);
    WICPixelFormatGUID format{};
    frame->GetPixelFormat(&format);
    Com<IWICComponentInfo> info;
    Com<IWICPixelFormatInfo2> formatInfo;
    UINT bits = 0;
    BOOL transparency = FALSE;
    // The depth is a detail that may be missing: without this information it stays 0 and decoding
    // goes on.
    if (SUCCEEDED(factory->CreateComponentInfo(format, &info)) &&
        SUCCEEDED(info->QueryInterface(IID_IWICPixelFormatInfo2, reinterpret_cast<void **>(&formatInfo)))) {
        formatInfo->GetBitsPerPixel(&bits);
        formatInfo->SupportsTransparency(&transparency);
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.depth = static_cast<int>(bits);
    out.alpha = transparency != FALSE || IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) ||
                IsEqualGUID(format, GUID_WICPixelFormat32bppPBGRA);
    Com<IWICPalette> palette;
    UINT colours = 0;
    // The colour table is taken from the frame itself, as the converted pixels below no longer
    // refer to it.
    if (bits <= 8 && SUCCEEDED(factory->CreatePalette(&palette)) &&
        SUCCEEDED(frame->CopyPalette(palette.p)) && SUCCEEDED(palette->GetColorCount(&colours)) &&
        colours > 0) {
        std::vector<WICColor> table(colours);
        palette->GetColors(colours, table.data(), &colours);
        // GetColors writes back how many colours it delivered, and only those are kept.
        out.palette.assign(table.begin(), table.begin() + colours);
    }
    Com<IWICFormatConverter> converter;
    // The bytes lie as blue, green, red, alpha, which a little-endian 32-bit read turns into
    // 0xAARRGGBB: opaque red, 00 00 FF FF, becomes 0xFFFF0000.
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0, WICBitmapPaletteTypeCustom)))
        return false;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    // Rows follow each other without gaps: a 16 by 16 picture has 64 bytes a row and 1024 in all.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(out.pixels.size() * 4),
                                     reinterpret_cast<BYTE *>(out.pixels.data()))))
        return false;
    return true;
}

bool GrabWindow(Native w, const std::wstring &pngPath, double scale)
{
    RECT r{};
    GetWindowRect(W(w), &r);
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    const int sx = static_cast<int>(std::lround(cx * scale)), sy = static_cast<int>(std::lround(cy * scale));
    // A window of 100 by 50 at scale 1.5 gives 150 by 75. Empty sizes are turned away before any
    // GDI object exists, so this return has nothing to free.
    if (cx <= 0 || cy <= 0 || sx <= 0 || sy <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen), big = CreateCompatibleDC(screen);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = sx;
    // A negative height puts the top row first in memory, the order in which WritePixels takes the
    // rows.
    bmi.bmiHeader.biHeight = -sy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP shot = CreateCompatibleBitmap(screen, cx, cy);
    HBITMAP scaled = CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, shot), oldBig = SelectObject(big, scaled);
    // The window paints into the bitmap itself, so windows lying over it do not show in the
    // picture.
    bool ok = PrintWindow(W(w), dc, 0) != FALSE;
    SetStretchBltMode(big, HALFTONE);
    ok = ok && StretchBlt(big, 0, 0, sx, sy, dc, 0, 0, cx, cy, SRCCOPY);
    // GDI may hold drawing back in a batch; it must be finished before `bits` is read directly.
    GdiFlush();
    if (ok) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Com<IWICImagingFactory> factory;
        Com<IWICStream> stream;
        Com<IWICBitmapEncoder> encoder;
        Com<IWICBitmapFrameEncode> frame;
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
        // The chain stops at the first failure. The frame must be committed before the encoder,
        // and the objects are released at the end of this block, before the bitmap behind `bits`
        // is deleted.
        ok = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IWICImagingFactory, reinterpret_cast<void **>(&factory))) &&
             SUCCEEDED(factory->CreateStream(&stream)) &&
             SUCCEEDED(stream->InitializeFromFilename(pngPath.c_str(), GENERIC_WRITE)) &&
             SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
             SUCCEEDED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) &&
             SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
             SUCCEEDED(frame->SetSize(static_cast<UINT>(sx), static_cast<UINT>(sy))) &&
             SUCCEEDED(frame->SetPixelFormat(&format)) &&
             SUCCEEDED(frame->WritePixels(static_cast<UINT>(sy), static_cast<UINT>(sx * 4),
                                          static_cast<UINT>(sx * sy * 4), static_cast<BYTE *>(bits))) &&
             SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    // A bitmap cannot be deleted while selected, so the old ones go back in first. This runs after
    // a failed grab as well.
    SelectObject(dc, old);
    SelectObject(big, oldBig);
    DeleteObject(shot);
    DeleteObject(scaled);
    DeleteDC(dc);
    DeleteDC(big);
    ReleaseDC(nullptr, screen);
    return ok;
}

} // namespace wd
