// Presentation spaces, bitmaps and text drawing.
//
// A presentation space from WinBeginPaint (or WinGetPS) inside a client's
// paintEvent draws with that event's QPainter; outside it draws nothing,
// which is what a window that is not being painted should show anyway.
// Points are measured from the window's lower-left corner: the text
// baseline and the bitmap's lower-left corner are flipped here.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <map>

#include "platform/window/pmres.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmgraphics.h"

namespace pm
{
namespace
{

struct PresentationSpace {
    HWND hwnd = NULLHANDLE;
    QPainter *painter = nullptr;
    LONG foreColour = CLR_NEUTRAL;
    LONG backColour = CLR_BACKGROUND;
    LONG backMix = BM_LEAVEALONE;
};

std::map<HWND, QPainter *> painting;
std::map<HPS, PresentationSpace> spaces;
HPS nextSpace = 0x7000;
std::map<HBITMAP, QImage> bitmaps;
HBITMAP nextBitmap = 0x9000;

PresentationSpace *SpaceOf(HPS hps)
{
    auto it = spaces.find(hps);
    return it == spaces.end() ? nullptr : &it->second;
}

HPS NewSpace(HWND hwnd)
{
    PresentationSpace ps;
    ps.hwnd = hwnd;
    auto it = painting.find(hwnd);
    ps.painter = it == painting.end() ? nullptr : it->second;
    HPS h = ++nextSpace;
    spaces[h] = ps;
    return h;
}

int HeightOf(HWND hwnd)
{
    QWidget *w = WidgetOf(hwnd);
    return w ? w->height() : 0;
}

} // namespace

void BeginClientPaint(HWND hwnd, QPainter *painter)
{
    painting[hwnd] = painter;
}

void EndClientPaint(HWND hwnd)
{
    painting.erase(hwnd);
    for (auto &[h, ps] : spaces)
        if (ps.hwnd == hwnd)
            ps.painter = nullptr;
}

QColor ColourOf(LONG colour, bool foreground)
{
    QPalette palette = QApplication::palette();
    switch (colour) {
    case CLR_DEFAULT:
        return palette.color(foreground ? QPalette::WindowText : QPalette::Window);
    case CLR_BACKGROUND:
        return palette.color(QPalette::Window);
    case CLR_NEUTRAL:
        return palette.color(QPalette::WindowText);
    case CLR_WHITE:
    case CLR_FALSE:
        return Qt::white;
    case CLR_BLACK:
    case CLR_TRUE:
        return Qt::black;
    case CLR_BLUE:
        return QColor(0, 0, 255);
    case CLR_RED:
        return QColor(255, 0, 0);
    case CLR_PINK:
        return QColor(255, 0, 255);
    case CLR_GREEN:
        return QColor(0, 255, 0);
    case CLR_CYAN:
        return QColor(0, 255, 255);
    case CLR_YELLOW:
        return QColor(255, 255, 0);
    default:
        return palette.color(foreground ? QPalette::WindowText : QPalette::Window);
    }
}

} // namespace pm

using namespace pm;

HPS WinBeginPaint(HWND hwnd, HPS, PRECTL prclPaint)
{
    if (!Find(hwnd))
        return NULLHANDLE;
    if (prclPaint)
        WinQueryWindowRect(hwnd, prclPaint);
    return NewSpace(hwnd);
}

BOOL WinEndPaint(HPS hps)
{
    return spaces.erase(hps) ? TRUE : FALSE;
}

HPS WinGetPS(HWND hwnd)
{
    if (!Find(hwnd))
        return NULLHANDLE;
    return NewSpace(hwnd);
}

BOOL WinReleasePS(HPS hps)
{
    return spaces.erase(hps) ? TRUE : FALSE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest)
{
    QWidget *w = WidgetOf(hwnd);
    if (!w || !prclDest)
        return FALSE;
    *prclDest = RECTL{0, 0, w->width(), w->height()};
    return TRUE;
}

BOOL GpiSetBackColor(HPS hps, LONG lColor)
{
    PresentationSpace *ps = SpaceOf(hps);
    if (!ps)
        return FALSE;
    ps->backColour = lColor;
    return TRUE;
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode)
{
    PresentationSpace *ps = SpaceOf(hps);
    if (!ps)
        return FALSE;
    ps->backMix = lMixMode;
    return TRUE;
}

HBITMAP GpiLoadBitmap(HPS, HMODULE, ULONG idBitmap, LONG cx, LONG cy)
{
    const ImageTemplate *t = WinFindBitmap(idBitmap);
    if (!t)
        return NULLHANDLE;
    QImage image = QImage::fromData(t->bytes, static_cast<int>(t->size));
    if (image.isNull())
        return NULLHANDLE;
    if (cx > 0 && cy > 0 && (cx != image.width() || cy != image.height()))
        image = image.scaled(cx, cy);
    HBITMAP h = ++nextBitmap;
    bitmaps[h] = image;
    return h;
}

BOOL GpiDeleteBitmap(HBITMAP hbm)
{
    return bitmaps.erase(hbm) ? TRUE : FALSE;
}

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL *prclSrc, const POINTL *pptlDst, LONG clrFore,
                   LONG clrBack, ULONG fl)
{
    PresentationSpace *ps = SpaceOf(hpsDst);
    auto it = bitmaps.find(hbm);
    if (!ps || it == bitmaps.end() || !pptlDst)
        return FALSE;
    if (!ps->painter)
        return TRUE;
    QImage image = it->second;
    if (prclSrc) {
        QRect source(prclSrc->xLeft, image.height() - prclSrc->yTop, prclSrc->xRight - prclSrc->xLeft,
                     prclSrc->yTop - prclSrc->yBottom);
        image = image.copy(source);
    }
    if (image.depth() == 1) {
        // Set bits in the foreground colour, clear bits in the background.
        image.setColor(0, ColourOf(clrBack, false).rgb());
        image.setColor(1, ColourOf(clrFore, true).rgb());
    }
    if (fl & DBM_INVERT)
        image.invertPixels();
    int height = HeightOf(ps->hwnd);
    if (fl & DBM_STRETCH) {
        const auto *dst = reinterpret_cast<const RECTL *>(pptlDst);
        QRect target(dst->xLeft, height - dst->yTop, dst->xRight - dst->xLeft, dst->yTop - dst->yBottom);
        ps->painter->drawImage(target, image);
    } else {
        ps->painter->drawImage(QPoint(pptlDst->x, height - (pptlDst->y + image.height())), image);
    }
    return TRUE;
}

LONG GpiCharStringAt(HPS hps, const POINTL *pptlStart, LONG lCount, PCCH pchString)
{
    PresentationSpace *ps = SpaceOf(hps);
    if (!ps || !pptlStart || !pchString || lCount < 0)
        return 0;
    if (!ps->painter)
        return 1;
    QWidget *w = WidgetOf(ps->hwnd);
    QString text = ToQString(std::string_view(pchString, static_cast<std::size_t>(lCount)));
    QFont font = w ? w->font() : QApplication::font();
    QFontMetrics fm(font);
    int baseline = HeightOf(ps->hwnd) - pptlStart->y;
    ps->painter->setFont(font);
    if (ps->backMix == BM_OVERPAINT)
        ps->painter->fillRect(
            QRect(pptlStart->x, baseline - fm.ascent(), fm.horizontalAdvance(text), fm.height()),
            ColourOf(ps->backColour, false));
    ps->painter->setPen(ColourOf(ps->foreColour, true));
    ps->painter->drawText(QPoint(pptlStart->x, baseline), text);
    return 1;
}
