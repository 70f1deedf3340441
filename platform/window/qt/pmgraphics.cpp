// Presentation spaces, bitmaps and text drawing.
//
// A presentation space (pmspaces.cpp) from WinBeginPaint (or WinGetPS)
// inside a client's paintEvent draws with that event's QPainter; outside it
// draws nothing, which is what a window that is not being painted should
// show anyway.
// Points are measured from the window's lower-left corner: the text
// baseline and the bitmap's lower-left corner are flipped here.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <map>

#include "platform/window/pmres.h"
#include "platform/window/pmspaces.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmgraphics.h"

namespace pm
{
namespace
{

// Keeps loaded bitmaps and draws them, and text, through the painter of a presentation space.
// GpiLoadBitmap decodes a resource and files the image under a new handle, which WinDrawBitmap
// looks up until GpiDeleteBitmap drops it. Both drawing calls check their arguments first, then
// report success without drawing if the space has no painter. Colour indexes are resolved at
// drawing time, so the palette colours follow the application's current palette.
std::map<HBITMAP, QImage> bitmaps;
// Raised before use, so the first handle is 0x9001, and a deleted handle's number is not handed
// out again by the next load.
HBITMAP nextBitmap = 0x9000;

QPainter *PainterOf(const PresentationSpace *ps)
{
    return static_cast<QPainter *>(ps->surface);
}

int HeightOf(HWND hwnd)
{
    QWidget *w = WidgetOf(hwnd);
    return w ? w->height() : 0;
}

} // namespace

// The foreground flag matters only for CLR_DEFAULT and unknown indexes; it picks the palette's
// text or window colour.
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

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest)
{
    QWidget *w = WidgetOf(hwnd);
    if (!w || !prclDest)
        return FALSE;
    *prclDest = RECTL{0, 0, w->width(), w->height()};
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
    // Scales only when both sizes are positive, so 0 by 0 keeps the resource's own size.
    // Proportions are not kept: a 32 by 32 image asked for as 64 by 16 becomes exactly that.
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
    if (!PainterOf(ps))
        return TRUE;
    // The copy shares its pixels with the stored image until it is changed, so recolouring and
    // inverting below leave the stored bitmap as it was.
    QImage image = it->second;
    if (prclSrc) {
        // Flips the source to Qt's top-down rows: in an image 32 high, yBottom 0 and yTop 16 give
        // top row 16 and height 16, the lower half.
        QRect source(prclSrc->xLeft, image.height() - prclSrc->yTop, prclSrc->xRight - prclSrc->xLeft,
                     prclSrc->yTop - prclSrc->yBottom);
        image = image.copy(source);
    }
    if (image.depth() == 1) {
        // Set bits in the foreground colour, clear bits in the background.
        image.setColor(0, ColourOf(clrBack, false).rgb());
        image.setColor(1, ColourOf(clrFore, true).rgb());
    }
    // For a one-bit image this flips the bits after the colours are set, which swaps foreground
    // and background.
    if (fl & DBM_INVERT)
        image.invertPixels();
    int height = HeightOf(ps->hwnd);
    if (fl & DBM_STRETCH) {
        // With DBM_STRETCH the caller must pass a whole RECTL through the point argument, since
        // four coordinates are read from it.
        const auto *dst = reinterpret_cast<const RECTL *>(pptlDst);
        QRect target(dst->xLeft, height - dst->yTop, dst->xRight - dst->xLeft, dst->yTop - dst->yBottom);
        PainterOf(ps)->drawImage(target, image);
    } else {
        // In a window 200 high, a 32-high image at y 10 has its top at 200 - (10 + 32) = 158.
        PainterOf(ps)->drawImage(QPoint(pptlDst->x, height - (pptlDst->y + image.height())), image);
    }
    return TRUE;
}

LONG GpiCharStringAt(HPS hps, const POINTL *pptlStart, LONG lCount, PCCH pchString)
{
    PresentationSpace *ps = SpaceOf(hps);
    // A negative count must be refused here, as the cast to size_t below would turn it into a huge
    // length.
    if (!ps || !pptlStart || !pchString || lCount < 0)
        return 0;
    if (!PainterOf(ps))
        return 1;
    QWidget *w = WidgetOf(ps->hwnd);
    QString text = ToQString(std::string_view(pchString, static_cast<std::size_t>(lCount)));
    QFont font = w ? w->font() : QApplication::font();
    QFontMetrics fm(font);
    int baseline = HeightOf(ps->hwnd) - pptlStart->y;
    PainterOf(ps)->setFont(font);
    // The box starts one ascent above the baseline and is a full font height tall, so it also lies
    // behind descenders. It must be filled before the text, or it would cover it.
    if (ps->backMix == BM_OVERPAINT)
        PainterOf(ps)->fillRect(
            QRect(pptlStart->x, baseline - fm.ascent(), fm.horizontalAdvance(text), fm.height()),
            ColourOf(ps->backColour, false));
    PainterOf(ps)->setPen(ColourOf(ps->foreColour, true));
    PainterOf(ps)->drawText(QPoint(pptlStart->x, baseline), text);
    return 1;
}
