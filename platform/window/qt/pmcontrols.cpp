// Dialog controls other than the list box: static texts and icons, entry
// fields and push buttons, each a Qt widget with a window handle and a
// procedure of its own; notifications go to the owner as WM_CONTROL.
//
// Entry fields hold code page 437 text: a character the code page lacks is
// refused whether typed or pasted. The text limit is 32 until
// EM_SETTEXTLIMIT; with ES_AUTOTAB a key that fills the field moves the
// focus on as Tab would.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QValidator>

#include <cmath>
#include <cstring>

#include "platform/system/cp437.h"
#include "platform/window/qt/pmcontrols.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmdialog.h"
#include "platform/window/qt/pmlistbox.h"

namespace pm
{
namespace
{

bool ClassIs(PCSZ windowClass, PCSZ known)
{
    return windowClass && known && std::strcmp(windowClass, known) == 0;
}

// Keeps only characters that code page 437 has; a paste loses the others.
// Bytes 1 to 31 are refused in every form, as control characters (a pasted
// tab, line break or escape) and as the code page's glyphs for them (a
// pasted arrow or music note): stored in a name they would reach the
// printer as controls.
class Cp437Validator : public QValidator
{
  public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            const char16_t ch = input[i].unicode();
            if (ch >= 0x20 && ch != 0x7F && UnicodeToCp437(ch) >= 0x20)
                kept += input[i];
            else if (i < pos)
                --newPos;
        }
        input = kept;
        pos = newPos;
        return Acceptable;
    }
};

class EntryField : public QLineEdit
{
  public:
    using QLineEdit::QLineEdit;
    bool autoTab = false;
    bool changed = false;

  protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        qsizetype before = text().size();
        QLineEdit::keyPressEvent(e);
        if (autoTab && text().size() > before && text().size() >= maxLength()) {
            HWND self = HandleOfWidget(this);
            if (WindowRecord *r = Find(self))
                MoveDialogFocus(r->owner, self, +1);
        }
    }
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        Notify(HandleOfWidget(this), EN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QLineEdit::focusOutEvent(e);
        Notify(HandleOfWidget(this), EN_KILLFOCUS);
    }
};

MRESULT StaticProc(HWND, ULONG, MPARAM, MPARAM)
{
    return nullptr;
}

MRESULT ButtonProc(HWND, ULONG, MPARAM, MPARAM)
{
    return nullptr;
}

MRESULT EntryProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM)
{
    auto *edit = dynamic_cast<EntryField *>(WidgetOf(hwnd));
    if (!edit)
        return nullptr;
    switch (msg) {
    case EM_SETTEXTLIMIT:
        edit->setMaxLength(std::max(0, static_cast<int>(static_cast<SHORT>(SHORT1FROMMP(mp1)))));
        return MRFROMLONG(TRUE);
    case EM_QUERYCHANGED: {
        bool was = edit->changed;
        edit->changed = false;
        return MRFROMLONG(was ? TRUE : FALSE);
    }
    case EM_SETSEL: {
        int first = SHORT1FROMMP(mp1);
        int last = SHORT2FROMMP(mp1);
        edit->setSelection(first, last - first);
        return MRFROMLONG(TRUE);
    }
    case EM_QUERYSEL: {
        int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
        return MRFROMLONG(MAKELONG(static_cast<USHORT>(start), static_cast<USHORT>(end)));
    }
    case EM_SETREADONLY: {
        bool was = edit->isReadOnly();
        edit->setReadOnly(LONGFROMMP(mp1) != 0);
        return MRFROMLONG(was ? TRUE : FALSE);
    }
    case EM_QUERYREADONLY:
        return MRFROMLONG(edit->isReadOnly() ? TRUE : FALSE);
    default:
        return nullptr;
    }
}

QRect ControlRect(const DlgItemTemplate &item, int dialogHeight)
{
    double ux = DialogUnitX();
    double uy = DialogUnitY();
    int left = static_cast<int>(std::lround(item.x * ux));
    int top = dialogHeight - static_cast<int>(std::lround((item.y + item.cy) * uy));
    int width = static_cast<int>(std::lround(item.cx * ux));
    int height = static_cast<int>(std::lround(item.cy * uy));
    return QRect(left, top, width, height);
}

Qt::Alignment TextAlignment(ULONG style)
{
    Qt::Alignment a = (style & DT_CENTER)  ? Qt::AlignHCenter
                      : (style & DT_RIGHT) ? Qt::AlignRight
                                           : Qt::AlignLeft;
    a |= (style & DT_VCENTER) ? Qt::AlignVCenter : (style & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    return a;
}

QPixmap IconPixmap(const char *text, QSize box)
{
    // "#99" names icon 99 of the program's resources.
    if (!text || text[0] != '#')
        return QPixmap();
    const ImageTemplate *icon = WinFindIcon(static_cast<ULONG>(std::strtoul(text + 1, nullptr, 10)));
    if (!icon)
        return QPixmap();
    QImage image = QImage::fromData(icon->bytes, static_cast<int>(icon->size));
    if (image.isNull())
        return QPixmap();
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(image);
}

HWND CreateStatic(HWND dialog, QWidget *parent, const DlgItemTemplate &item, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    HWND h = CreateWindowRecord(WindowKind::Static, dialog, dialog, item.id, item.style, StaticProc, label);
    ULONG kind = item.style & 0x000F;
    if (kind == SS_ICON) {
        label->setAlignment(Qt::AlignCenter);
        label->setPixmap(IconPixmap(item.text, geometry.size()));
        Find(h)->text = item.text ? item.text : "";
    } else {
        label->setAlignment(TextAlignment(item.style));
        label->setWordWrap((item.style & DT_WORDBREAK) != 0);
        if (item.style & DT_MNEMONIC) {
            label->setTextFormat(Qt::AutoText);
            label->setText(MnemonicText(item.text));
            Find(h)->text = item.text ? item.text : "";
        } else {
            WinSetWindowText(h, item.text ? item.text : "");
        }
    }
    if (item.fontNameSize)
        label->setFont(FontFromNameSize(item.fontNameSize));
    return h;
}

HWND CreateEntry(HWND dialog, QWidget *parent, const DlgItemTemplate &item, QRect geometry)
{
    auto *edit = new EntryField(parent);
    if (item.style & ES_MARGIN) {
        // The margin lies around the text area the template gives.
        geometry.adjust(-3, -3, 3, 3);
    } else {
        edit->setFrame(false);
    }
    edit->setGeometry(geometry);
    edit->setMaxLength(ENTRYFIELD_DEFAULT_LIMIT);
    edit->setValidator(new Cp437Validator(edit));
    edit->setAlignment((item.style & ES_CENTER)  ? Qt::AlignCenter
                       : (item.style & ES_RIGHT) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                 : (Qt::AlignLeft | Qt::AlignVCenter));
    edit->setReadOnly((item.style & ES_READONLY) != 0);
    if (item.style & ES_UNREADABLE)
        edit->setEchoMode(QLineEdit::Password);
    edit->autoTab = (item.style & ES_AUTOTAB) != 0;
    edit->setFocusPolicy(Qt::StrongFocus);
    if (item.fontNameSize)
        edit->setFont(FontFromNameSize(item.fontNameSize));
    HWND h = CreateWindowRecord(WindowKind::Entry, dialog, dialog, item.id, item.style, EntryProc, edit);
    edit->setText(ToQString(item.text));
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        edit->changed = true;
        Notify(HandleOfWidget(edit), EN_CHANGE);
    });
    WatchDialogKeys(edit);
    return h;
}

HWND CreateButton(HWND dialog, QWidget *parent, const DlgItemTemplate &item, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setGeometry(geometry);
    // Only BS_DEFAULT marks the default button; Enter is the dialog's to route.
    button->setAutoDefault(false);
    button->setDefault((item.style & BS_DEFAULT) != 0);
    button->setFocusPolicy((item.style & BS_NOPOINTERFOCUS) ? Qt::TabFocus : Qt::StrongFocus);
    if (item.fontNameSize)
        button->setFont(FontFromNameSize(item.fontNameSize));
    HWND h = CreateWindowRecord(WindowKind::Button, dialog, dialog, item.id, item.style, ButtonProc, button);
    WinSetWindowText(h, item.text ? item.text : "");
    ULONG id = item.id;
    bool help = (item.style & BS_HELP) != 0;
    QObject::connect(button, &QPushButton::clicked, button, [button, id, help] {
        HWND self = HandleOfWidget(button);
        WindowRecord *r = Find(self);
        if (!r)
            return;
        Deliver(r->owner, help ? WM_HELP : WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(id)),
                MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    });
    WatchDialogKeys(button);
    return h;
}

// "N.System VIO", the old platform's character-cell font, is the system
// monospace font at a pixel size that grows with N: 2 -> 8, 3 -> 10,
// 4 -> 11, 5 -> 12 pels (above 5, N + 7). The round-list templates pick N by
// the screen class (2, 3, 5), and the dialog units of each class (pmcore.h)
// make their 374-unit lists wide enough for a whole 116-character round
// line, a vertical scroll bar and the row margins at that size: 592, 733
// and 913 pels for lines of 558, 698 and 837 pels in DejaVu Sans Mono,
// whose glyphs are 0.6 em wide (capitals 7, 8 and 9 pels high, lines 9, 12
// and 14 pels apart; twice as many device pixels at twice the scale). A
// monospace family with wider glyphs is taken at the largest size no wider,
// so the lines fit whatever the desktop's monospace font is.
QFont CharacterCellFont(long size)
{
    static constexpr int pixelsBySize[] = {7, 7, 8, 10, 11, 12};
    const int pixels = size < 0    ? 7
                       : size <= 5 ? pixelsBySize[size]
                                   : static_cast<int>(std::min(size, 40L)) + 7;
    const double cell = 0.6021 * pixels; // DejaVu Sans Mono's advance
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int p = pixels; p >= 6; --p) {
        font.setPixelSize(p);
        if (QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) <= cell + 0.01)
            break;
    }
    return font;
}

} // namespace

QFont FontFromNameSize(const char *nameSize)
{
    char *end = nullptr;
    long points = std::strtol(nameSize, &end, 10);
    const char *face = (end && *end == '.') ? end + 1 : "";
    if (qstricmp(face, "System VIO") == 0)
        return CharacterCellFont(points);
    QFont font(QString::fromLatin1(face));
    if (points > 0)
        font.setPointSize(static_cast<int>(points));
    return font;
}

HWND CreateControl(HWND dialog, QWidget *dialogWidget, const DlgItemTemplate &item, int dialogHeight)
{
    QRect geometry = ControlRect(item, dialogHeight);
    HWND h = NULLHANDLE;
    if (ClassIs(item.windowClass, WC_STATIC))
        h = CreateStatic(dialog, dialogWidget, item, geometry);
    else if (ClassIs(item.windowClass, WC_ENTRYFIELD))
        h = CreateEntry(dialog, dialogWidget, item, geometry);
    else if (ClassIs(item.windowClass, WC_BUTTON) || ClassIs(item.windowClass, "BorBtn"))
        h = CreateButton(dialog, dialogWidget, item, geometry);
    else if (ClassIs(item.windowClass, WC_LISTBOX))
        h = CreateListBox(dialog, dialogWidget, item, geometry);
    if (!h)
        return NULLHANDLE;
    QWidget *w = WidgetOf(h);
    if (!(item.style & WS_VISIBLE))
        w->hide();
    if (item.style & WS_DISABLED)
        w->setEnabled(false);
    return h;
}

void NameForScreenReaders(HWND dialog, const std::vector<HWND> &controls, bool titled)
{
    auto textOf = [](const WindowRecord *r) {
        return r && r->kind == WindowKind::Static && (r->style & 0x000F) != SS_ICON ? r : nullptr;
    };
    QStringList messages;
    const WindowRecord *label = nullptr;
    for (HWND c : controls) {
        const WindowRecord *r = Find(c);
        if (!r)
            continue;
        if (r->kind == WindowKind::Entry || r->kind == WindowKind::ListBox) {
            QString name;
            if (label)
                name = ToQString(label->text).simplified();
            else if (r->kind == WindowKind::ListBox && titled)
                name = ToQString(Find(dialog)->text);
            WidgetOf(r)->setAccessibleName(name);
            // The label points at its field too; a label with an "&" would
            // make the "&" a shortcut key, so it only names its field.
            auto *q = label ? qobject_cast<QLabel *>(WidgetOf(label)) : nullptr;
            if (q && !q->text().contains(QLatin1Char('&')))
                q->setBuddy(WidgetOf(r));
            label = nullptr;
            continue;
        }
        if (label)
            messages << ToQString(label->text).simplified();
        label = textOf(r);
    }
    if (label)
        messages << ToQString(label->text).simplified();
    if (!titled && !messages.isEmpty())
        if (QWidget *w = WidgetOf(dialog)) {
            w->setAccessibleName(messages.join(QLatin1Char(' ')));
            w->setAccessibleDescription(w->accessibleName());
        }
}

void PressButton(HWND button)
{
    if (auto *b = qobject_cast<QPushButton *>(WidgetOf(button)); b && b->isEnabled())
        b->click();
}

} // namespace pm
