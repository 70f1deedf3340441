// The Windows side of alarms, pointers, message boxes, fonts and painting.
//
// Fonts: the dialog font is the system's message font face (Segoe UI on
// Windows, Tahoma under Wine) at a pixel height; the fixed-pitch one is
// Consolas, else Courier New, else whatever fixed-pitch face GDI finds.
// Each is made once per size and kept: controls share them.
#include "platform/window/win32/wwin.h"

#include <map>
#include <utility>

namespace wn
{
namespace
{

std::wstring DialogFace()
{
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof m;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0) && m.lfMessageFont.lfFaceName[0])
        return m.lfMessageFont.lfFaceName;
    return L"Tahoma";
}

int CALLBACK FaceFound(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

bool HasFace(const wchar_t *face)
{
    HDC dc = GetDC(nullptr);
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &lf, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

std::wstring FixedFace()
{
    for (const wchar_t *face : {L"Consolas", L"Courier New", L"Lucida Console"})
        if (HasFace(face))
            return face;
    return L"";
}

COLORREF Ref(Rgb c)
{
    return RGB(c.r, c.g, c.b);
}

Rgb FromRef(COLORREF c)
{
    return Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
}

} // namespace

void Beep(bool error)
{
    MessageBeep(error ? MB_ICONHAND : MB_OK);
}

namespace
{
bool waitShown = false;
}

void ShowWaitPointer(bool wait)
{
    waitShown = wait;
    SetCursor(LoadCursorW(nullptr, wait ? IDC_WAIT : IDC_ARROW));
}

bool KeepWaitPointer()
{
    if (!waitShown)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
}

int ShowMessageBox(Native owner, const std::wstring &text, const std::wstring &caption, BoxIcon icon,
                   BoxButtons buttons)
{
    UINT style = MB_SETFOREGROUND;
    switch (icon) {
    case BoxIcon::Error:
        style |= MB_ICONERROR;
        break;
    case BoxIcon::Warning:
        style |= MB_ICONWARNING;
        break;
    case BoxIcon::Information:
        style |= MB_ICONINFORMATION;
        break;
    case BoxIcon::Question:
        style |= MB_ICONQUESTION;
        break;
    case BoxIcon::None:
        break;
    }
    switch (buttons) {
    case BoxButtons::Ok:
        style |= MB_OK;
        break;
    case BoxButtons::OkCancel:
        style |= MB_OKCANCEL;
        break;
    case BoxButtons::YesNo:
        style |= MB_YESNO;
        break;
    }
    style |= owner ? MB_APPLMODAL : MB_TASKMODAL;
    return MessageBoxW(W(owner), text.c_str(), caption.c_str(), style);
}

namespace
{

// The advance of a digit in `font`, in pixels.
int Advance(HFONT font)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"0", 1, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

} // namespace

void *FontOf(int pixels, bool fixedPitch)
{
    static std::map<std::pair<int, bool>, HFONT> fonts;
    auto key = std::make_pair(pixels, fixedPitch);
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    static const std::wstring dialogFace = DialogFace();
    static const std::wstring fixedFace = FixedFace();
    LOGFONTW lf{};
    lf.lfHeight = -pixels; // the character height, without the leading
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lf.lfPitchAndFamily =
        static_cast<BYTE>(fixedPitch ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS));
    lstrcpynW(lf.lfFaceName, (fixedPitch ? fixedFace : dialogFace).c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    if (fixedPitch) {
        // The character-cell font's advance is 0.6 of its height at most,
        // as the lists of round lines are made for; a face whose whole-pixel
        // advance comes out wider is narrowed to the widest that is not.
        const double cell = 0.6021 * pixels;
        for (int width = static_cast<int>(cell + 0.01); font && width > 1 && Advance(font) > cell + 0.01;
             --width) {
            DeleteObject(font);
            lf.lfWidth = width;
            font = CreateFontIndirectW(&lf);
        }
    }
    fonts[key] = font;
    return font;
}

void SetFont(Native w, void *font)
{
    SendMessageW(W(w), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void FontMetrics(void *font, double &averageWidth, int &height)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The average of the letters, as dialog units are measured.
    static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32W(dc, letters, 52, &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    averageWidth = size.cx / 52.0;
    height = tm.tmHeight;
}

// ---- painting ---------------------------------------------------------------------

void ScaleDc(void *dc, double scale)
{
    if (scale == 1.0)
        return;
    HDC hdc = static_cast<HDC>(dc);
    SetGraphicsMode(hdc, GM_ADVANCED);
    XFORM x{static_cast<FLOAT>(scale), 0, 0, static_cast<FLOAT>(scale), 0, 0};
    SetWorldTransform(hdc, &x);
}

void FillRect(void *dc, int left, int top, int right, int bottom, Rgb colour)
{
    RECT r{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(Ref(colour));
    ::FillRect(static_cast<HDC>(dc), &r, brush);
    DeleteObject(brush);
}

void DrawString(void *dc, int x, int baseline, const std::wstring &text, Rgb colour, void *font)
{
    HDC hdc = static_cast<HDC>(dc);
    HGDIOBJ old = font ? SelectObject(hdc, static_cast<HFONT>(font)) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, Ref(colour));
    UINT align = SetTextAlign(hdc, TA_BASELINE | TA_LEFT);
    TextOutW(hdc, x, baseline, text.c_str(), static_cast<int>(text.size()));
    SetTextAlign(hdc, align);
    if (old)
        SelectObject(hdc, old);
}

void DrawBits(void *dc, const unsigned char *rows, int width, int height, int stride, int left, int top,
              int cx, int cy, Rgb fore, Rgb back)
{
    // A one-bit DIB, top-down, palette: 0 the clear colour, 1 the set one.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 2;
    info.colours[0] = RGBQUAD{back.b, back.g, back.r, 0};
    info.colours[1] = RGBQUAD{fore.b, fore.g, fore.r, 0};
    (void)stride; // rows are padded to four bytes, as DIBs are
    HDC hdc = static_cast<HDC>(dc);
    // Each pel a whole block of the same colour: no smoothing.
    int mode = SetStretchBltMode(hdc, COLORONCOLOR);
    StretchDIBits(hdc, left, top, cx, cy, 0, 0, width, height, rows, reinterpret_cast<BITMAPINFO *>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(hdc, mode);
}

Rgb WindowColour()
{
    return FromRef(GetSysColor(COLOR_WINDOW));
}

Rgb TextColour()
{
    return FromRef(GetSysColor(COLOR_WINDOWTEXT));
}

Rgb FaceColour()
{
    return FromRef(GetSysColor(COLOR_BTNFACE));
}

} // namespace wn
