// Presentation spaces, bitmaps and text drawing.
//
// A presentation space (pmspaces.cpp) from WinBeginPaint (or WinGetPS)
// inside a client's paint draws on that paint's device context; outside it
// draws nothing, which is what a window that is not being painted should
// show anyway.
// Points are measured from the window's lower-left corner: the text
// baseline and the bitmap's lower-left corner are flipped here. A one-bit
// picture is drawn with its set bits in the foreground colour and its clear
// bits in the background colour, each pel a whole block when scaled.
#include <cmath>
#include <cstring>
#include <map>

#include "platform/window/pmres.h"
#include "platform/window/pmspaces.h"
#include "platform/window/win32/pmwin32.h"
#include "platform/window/win32/wnative.h"

namespace pm
{
namespace
{

// A one-bit picture: rows top-down, each padded to four bytes, 1 = set.
struct Picture {
    int width = 0, height = 0, stride = 0;
    std::vector<unsigned char> rows;
};

std::map<HBITMAP, Picture> pictures;
HBITMAP nextBitmap = 0x9000;

// A window's client height in pels.
int HeightOf(HWND hwnd)
{
    int cx = 0, cy = 0;
    if (void *w = NativeOf(hwnd))
        wn::ClientSize(w, cx, cy);
    return FromNative(cy);
}

// The client's text font in pels: the dialog font's size.
void *PaintFont()
{
    return wn::FontOf(static_cast<int>(std::lround(DialogFontPixels() / Scale())), false);
}

std::uint32_t Le(const unsigned char *p, int n)
{
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Reads a one-bit BMP file (bottom-up or top-down), its palette deciding
// which bit value is "set" (the darker entry: the drawing).
bool ReadOneBit(const unsigned char *b, std::size_t size, Picture &out)
{
    if (size < 62 || b[0] != 'B' || b[1] != 'M')
        return false;
    std::uint32_t offset = Le(b + 10, 4), header = Le(b + 14, 4);
    auto width = static_cast<std::int32_t>(Le(b + 18, 4));
    auto height = static_cast<std::int32_t>(Le(b + 22, 4));
    if (Le(b + 28, 2) != 1 || width <= 0 || height == 0 || 14 + header + 8 > size)
        return false;
    const bool bottomUp = height > 0;
    if (height < 0)
        height = -height;
    const unsigned char *palette = b + 14 + header;
    int light0 = palette[0] + palette[1] + palette[2], light1 = palette[4] + palette[5] + palette[6];
    const bool invert = light1 > light0; // 1 is the lighter: the clear bits
    out.width = width;
    out.height = height;
    out.stride = ((width + 31) / 32) * 4;
    if (offset + static_cast<std::uint64_t>(out.stride) * height > size)
        return false;
    out.rows.resize(static_cast<std::size_t>(out.stride) * height);
    for (int y = 0; y < height; ++y) {
        const unsigned char *src =
            b + offset + static_cast<std::size_t>(out.stride) * (bottomUp ? height - 1 - y : y);
        unsigned char *dst = out.rows.data() + static_cast<std::size_t>(out.stride) * y;
        for (int i = 0; i < out.stride; ++i)
            dst[i] = invert ? static_cast<unsigned char>(~src[i]) : src[i];
    }
    return true;
}

} // namespace

wn::Rgb ColourOf(LONG colour, bool foreground)
{
    switch (colour) {
    case CLR_BACKGROUND:
        return wn::FaceColour();
    case CLR_NEUTRAL:
        return wn::TextColour();
    case CLR_WHITE:
    case CLR_FALSE:
        return {255, 255, 255};
    case CLR_BLACK:
    case CLR_TRUE:
        return {0, 0, 0};
    case CLR_BLUE:
        return {0, 0, 255};
    case CLR_RED:
        return {255, 0, 0};
    case CLR_PINK:
        return {255, 0, 255};
    case CLR_GREEN:
        return {0, 255, 0};
    case CLR_CYAN:
        return {0, 255, 255};
    case CLR_YELLOW:
        return {255, 255, 0};
    default:
        return foreground ? wn::TextColour() : wn::FaceColour();
    }
}

void PaintClient(HWND hwnd, void *dc)
{
    BeginClientPaint(hwnd, dc);
    // The program paints in pels; the device context scales them to the
    // screen's pixels (a whole number of pixels a pel at 192 dpi: crisp).
    wn::ScaleDc(dc, Scale());
    int cx = 0, cy = 0;
    wn::ClientSize(NativeOf(hwnd), cx, cy);
    cx = FromNative(cx);
    cy = FromNative(cy);
    RECTL rect{0, 0, cx, cy};
    if (LONGFROMMR(Deliver(hwnd, WM_ERASEBACKGROUND, nullptr, MPFROMP(&rect))) != 0)
        wn::FillRect(dc, 0, 0, cx, cy, wn::FaceColour());
    Deliver(hwnd, WM_PAINT, nullptr, nullptr);
    EndClientPaint(hwnd);
}

} // namespace pm

using namespace pm;

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest)
{
    void *w = NativeOf(hwnd);
    if (!w || !prclDest)
        return FALSE;
    int cx = 0, cy = 0;
    wn::ClientSize(w, cx, cy);
    *prclDest = RECTL{0, 0, FromNative(cx), FromNative(cy)};
    return TRUE;
}

HBITMAP GpiLoadBitmap(HPS, HMODULE, ULONG idBitmap, LONG, LONG)
{
    const ImageTemplate *t = WinFindBitmap(idBitmap);
    Picture picture;
    if (!t || !ReadOneBit(t->bytes, t->size, picture))
        return NULLHANDLE;
    HBITMAP h = ++nextBitmap;
    pictures[h] = std::move(picture);
    return h;
}

BOOL GpiDeleteBitmap(HBITMAP hbm)
{
    return pictures.erase(hbm) ? TRUE : FALSE;
}

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL *, const POINTL *pptlDst, LONG clrFore, LONG clrBack,
                   ULONG fl)
{
    PresentationSpace *ps = SpaceOf(hpsDst);
    auto it = pictures.find(hbm);
    if (!ps || it == pictures.end() || !pptlDst)
        return FALSE;
    if (!ps->surface)
        return TRUE;
    const Picture &p = it->second;
    wn::Rgb fore = ColourOf(clrFore, true), back = ColourOf(clrBack, false);
    if (fl & DBM_INVERT)
        std::swap(fore, back);
    int height = HeightOf(ps->hwnd);
    if (fl & DBM_STRETCH) {
        const auto *dst = reinterpret_cast<const RECTL *>(pptlDst);
        wn::DrawBits(ps->surface, p.rows.data(), p.width, p.height, p.stride, dst->xLeft, height - dst->yTop,
                     dst->xRight - dst->xLeft, dst->yTop - dst->yBottom, fore, back);
    } else {
        wn::DrawBits(ps->surface, p.rows.data(), p.width, p.height, p.stride, pptlDst->x,
                     height - (pptlDst->y + p.height), p.width, p.height, fore, back);
    }
    return TRUE;
}

LONG GpiCharStringAt(HPS hps, const POINTL *pptlStart, LONG lCount, PCCH pchString)
{
    PresentationSpace *ps = SpaceOf(hps);
    if (!ps || !pptlStart || !pchString || lCount < 0)
        return 0;
    if (!ps->surface)
        return 1;
    std::wstring text = Widen437(std::string_view(pchString, static_cast<std::size_t>(lCount)));
    void *font = PaintFont();
    int baseline = HeightOf(ps->hwnd) - pptlStart->y;
    if (ps->backMix == BM_OVERPAINT) {
        double average;
        int lineHeight;
        wn::FontMetrics(font, average, lineHeight);
        wn::FillRect(ps->surface, pptlStart->x, baseline - lineHeight,
                     pptlStart->x + wn::TextWidth(font, text), baseline + lineHeight / 4,
                     ColourOf(ps->backColour, false));
    }
    wn::DrawString(ps->surface, pptlStart->x, baseline, text, ColourOf(ps->foreColour, true), font);
    return 1;
}
