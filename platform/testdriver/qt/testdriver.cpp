// The GUI test driver over the window layer's test hooks.
#include "platform/testdriver/testdriver.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>

#include "platform/system/cp437.h"
#include "platform/testdriver/driverstate.h"
#include "platform/testdriver/qt/driverinternal.h"
#include "platform/window/qt/pmcontrols.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmlistbox.h"
#include "platform/window/qt/pmmenu.h"

namespace pmtest
{

namespace
{

// Looks the control up in the window table. An unknown id goes to Fail and comes back as null
// instead of stopping the script, so callers must test the result before using it.
QWidget *Control(HWND dialog, ULONG id)
{
    QWidget *w = pm::WidgetOf(WinWindowFromID(dialog, id));
    if (!w)
        Fail("no control " + std::to_string(id) + " in the dialog");
    return w;
}

// Makes the dialog the active window, as the user's attention is there.
void Attend(HWND dialog)
{
    QWidget *w = pm::WidgetOf(dialog);
    // Activation is skipped for a hidden dialog and for one whose window is already active, so a
    // series of actions on the same dialog doesn't activate it again at each step.
    if (w && w->isVisible() && QApplication::activeWindow() != w->window())
        QApplication::setActiveWindow(w->window());
}

QWidget *FocusTarget(HWND dialog)
{
    // The application's focus wins even when it lies outside `dialog`; the dialog's own widget is
    // only the fallback when nothing has the focus.
    if (QWidget *f = QApplication::focusWidget())
        return f;
    return pm::WidgetOf(dialog);
}

void SendKey(QWidget *target, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    // Callers pass the result of a widget lookup straight in, so a null target simply means that
    // no key is sent.
    if (!target)
        return;
    QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
    // The press may have moved the focus (auto-tab) or ended the window.
    QWidget *now = QApplication::focusWidget() ? QApplication::focusWidget() : target;
    QTest::sendKeyEvent(QTest::Release, now, key, text, modifiers);
}

// Turns one code page 437 byte into a key press. Qt numbers letter keys by their upper-case code
// while the text keeps its case: 'a' (0x61) is sent as key 0x41, Qt::Key_A, with the text "a", and
// 'A' as the same key with the text "A". No Shift is reported for either.
void TypeByte(HWND dialog, unsigned char byte)
{
    char32_t u = Cp437ToUnicode(byte);
    QChar ch(static_cast<char16_t>(u));
    Qt::Key key = static_cast<Qt::Key>(ch.toUpper().unicode());
    if (byte == ' ')
        key = Qt::Key_Space;
    SendKey(FocusTarget(dialog), key, QString(ch), Qt::NoModifier);
}

QAbstractItemView *ListView(HWND dialog, ULONG listId)
{
    auto *view = qobject_cast<QAbstractItemView *>(Control(dialog, listId));
    // Control has already reported a missing widget, so this reports only a widget that exists but
    // is of another kind. Either way there is one failure for one mistake.
    if (!view && pm::WidgetOf(WinWindowFromID(dialog, listId)))
        Fail("control " + std::to_string(listId) + " is not a list box");
    return view;
}

QPoint ItemCentre(QAbstractItemView *view, int index)
{
    QModelIndex idx = view->model()->index(index, 0);
    // Scrolling must come before visualRect, which gives the item's place in the viewport as it is
    // scrolled now. The point is in viewport coordinates, so callers must aim their mouse events
    // at view->viewport() and not at the view.
    view->scrollTo(idx);
    return view->visualRect(idx).center();
}

} // namespace

void Type(HWND dialog, ULONG id, const std::string &cp437)
{
    QWidget *w = Control(dialog, id);
    if (!w)
        return;
    Attend(dialog);
    // A line edit selects its whole text when it gets the focus by Tab, and the first typed
    // character would then replace it. The mouse reason avoids that selection.
    w->setFocus(Qt::MouseFocusReason);
    // Moves the cursor to the end without selecting, so typing appends: "AB" in the field and "C"
    // typed give "ABC".
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->end(false);
    // TypeByte looks up the focus afresh for each character, so when a full field passes the focus
    // on, the rest of the string goes into the next field.
    for (char c : cp437)
        TypeByte(dialog, static_cast<unsigned char>(c));
}

void TypeKeys(HWND dialog, const std::string &cp437)
{
    Attend(dialog);
    for (char c : cp437)
        TypeByte(dialog, static_cast<unsigned char>(c));
}

void Key(HWND dialog, KeyName key)
{
    Attend(dialog);
    SendNamedKey(FocusTarget(dialog), key);
}

// Unlike Key, this neither activates the window nor asks where the focus is when it picks the
// target.
void KeyToWindow(HWND window, KeyName key)
{
    SendNamedKey(pm::WidgetOf(window), key);
}

// Keys that produce a character on a keyboard carry it as their text; cursor and function keys
// carry an empty string, so that no field takes them for input.
void SendNamedKey(QWidget *target, KeyName key)
{
    switch (key) {
    case KeyName::Enter:
        SendKey(target, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        break;
    case KeyName::Escape:
        SendKey(target, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier);
        break;
    case KeyName::Tab:
        SendKey(target, Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier);
        break;
    // Qt reports Shift+Tab as a key of its own with the Shift modifier still set, so both are
    // given here.
    case KeyName::Backtab:
        SendKey(target, Qt::Key_Backtab, QString(), Qt::ShiftModifier);
        break;
    case KeyName::Space:
        SendKey(target, Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier);
        break;
    case KeyName::Up:
        SendKey(target, Qt::Key_Up, QString(), Qt::NoModifier);
        break;
    case KeyName::Down:
        SendKey(target, Qt::Key_Down, QString(), Qt::NoModifier);
        break;
    case KeyName::Left:
        SendKey(target, Qt::Key_Left, QString(), Qt::NoModifier);
        break;
    case KeyName::Right:
        SendKey(target, Qt::Key_Right, QString(), Qt::NoModifier);
        break;
    case KeyName::Home:
        SendKey(target, Qt::Key_Home, QString(), Qt::NoModifier);
        break;
    case KeyName::End:
        SendKey(target, Qt::Key_End, QString(), Qt::NoModifier);
        break;
    case KeyName::Backspace:
        SendKey(target, Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier);
        break;
    case KeyName::Delete:
        SendKey(target, Qt::Key_Delete, QString(), Qt::NoModifier);
        break;
    case KeyName::AltSpace:
        SendKey(target, Qt::Key_Space, QStringLiteral(" "), Qt::AltModifier);
        break;
    case KeyName::F1:
        SendKey(target, Qt::Key_F1, QString(), Qt::NoModifier);
        break;
    case KeyName::F10:
        SendKey(target, Qt::Key_F10, QString(), Qt::NoModifier);
        break;
    }
}

void Click(HWND dialog, ULONG id)
{
    QWidget *w = Control(dialog, id);
    if (!w)
        return;
    Attend(dialog);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void SelectItem(HWND dialog, ULONG listId, int index)
{
    QAbstractItemView *view = ListView(dialog, listId);
    if (!view)
        return;
    Attend(dialog);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(view, index));
}

void DoubleClickItem(HWND dialog, ULONG listId, int index)
{
    QAbstractItemView *view = ListView(dialog, listId);
    if (!view)
        return;
    Attend(dialog);
    // The point is worked out once, before the first press, so all the mouse events below land on
    // the same spot.
    QPoint at = ItemCentre(view, index);
    // A double click as the system delivers it: press, release, then the
    // second press arrives as a double click.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void Paste(HWND dialog, ULONG id, const std::string &utf8)
{
    QWidget *w = Control(dialog, id);
    if (!w)
        return;
    Attend(dialog);
    // This replaces what the clipboard held, and the text stays there afterwards. The explicit
    // length means the conversion doesn't depend on a terminating zero.
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    w->setFocus(Qt::MouseFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->end(false);
    // The key goes to the control itself. Its text is empty because Ctrl+V is a command and must
    // not type a letter.
    SendKey(w, Qt::Key_V, QString(), Qt::ControlModifier);
}

// Works in one of two ways, depending on the menu that holds the item: an item directly on the
// action bar is clicked on the bar, and any other has its menu popped up first and is clicked
// there. Each lookup that fails is reported and ends the call.
void ChooseMenuItem(HWND window, USHORT id)
{
    HWND holder = NULLHANDLE;
    if (!pm::LocateMenuItem(window, id, holder)) {
        Fail("no menu item " + std::to_string(id));
        return;
    }
    Attend(window);
    if (pm::IsActionBar(holder)) {
        QAction *a = pm::ActionOfItem(holder, id, nullptr);
        QMenuBar *bar = pm::WidgetOf(window) ? pm::WidgetOf(window)->findChild<QMenuBar *>() : nullptr;
        if (!a || !bar) {
            Fail("menu item " + std::to_string(id) + " is not on the action bar");
            return;
        }
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(a).center());
        return;
    }
    QMenu *menu = pm::QtMenuOf(holder);
    QWidget *w = pm::WidgetOf(window);
    menu->popup(w ? w->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0)); // WM_INITMENU, then the items
    QMenu *container = nullptr;
    // Looked up only after the popup, because the program may change the items while the menu
    // opens. The click below uses `container`, the menu that the lookup names for the action,
    // since the action's geometry is relative to that menu.
    QAction *a = pm::ActionOfItem(holder, id, &container);
    if (!a || !container) {
        // Without this the failed call would leave the popup open, and it would catch the input of
        // later steps.
        menu->hide();
        Fail("menu item " + std::to_string(id) + " is not shown");
        return;
    }
    QTest::mouseClick(container, Qt::LeftButton, Qt::NoModifier, container->actionGeometry(a).center());
    // A click on a disabled item doesn't close a menu, so it is hidden here in any case.
    menu->hide();
}

void AltKey(HWND window, char letter)
{
    QWidget *w = pm::WidgetOf(window);
    if (!w) {
        Fail("AltKey: no such window");
        return;
    }
    Attend(window);
    // Asks the window for its own focus widget, which it remembers even while it isn't the active
    // one.
    QWidget *target = w->window()->focusWidget() ? w->window()->focusWidget() : w;
    const QChar ch = QChar::fromLatin1(letter);
    // QTest hands a press to the shortcut map first, as the window system does.
    QTest::keyClick(target, static_cast<Qt::Key>(ch.toUpper().unicode()), Qt::AltModifier);
}

bool TypeInMenu(const std::string &cp437)
{
    for (char c : cp437) {
        // Looked up again for each character, because a mnemonic can open another menu or choose
        // an item and close this one. If the first of two letters closes the last popup, the
        // second isn't sent and the result is false. An empty string gives true without any check.
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return false;
        const QChar ch(static_cast<char16_t>(Cp437ToUnicode(static_cast<unsigned char>(c))));
        SendKey(popup, static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
    }
    return true;
}

void Flush()
{
    pm::NestedLoopScope scope;
    // Handling a message can post more of them, so rounds repeat until one delivers nothing and
    // nothing waits. A single message that causes no other takes two rounds: one delivers it, the
    // next finds the queue empty. The limit keeps messages that post each other endlessly from
    // hanging the test.
    for (int round = 0; round < 10000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bool delivered = false;
        while (pm::DeliverOnePosted())
            delivered = true;
        if (!delivered && !pm::HasPostedMessages())
            break;
    }
}

std::string Text(HWND dialog, ULONG id)
{
    HWND h = WinWindowFromID(dialog, id);
    LONG n = WinQueryWindowTextLength(h);
    // One byte more than the length, for the terminating zero that the query writes. For "ABC", n
    // is 3, the buffer has 4 bytes, and the resize to the 3 copied cuts the zero off again.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    LONG got = WinQueryWindowText(h, n + 1, text.data());
    text.resize(static_cast<std::size_t>(got));
    return text;
}

// Asks by message, as a program would, so the count is the list box's own answer and not one read
// from the Qt model.
int ItemCount(HWND dialog, ULONG listId)
{
    return static_cast<int>(
        LONGFROMMR(WinSendDlgItemMsg(dialog, listId, LM_QUERYITEMCOUNT, nullptr, nullptr)));
}

std::string ItemText(HWND dialog, ULONG listId, int index)
{
    std::string text;
    // The sign is tested before the cast, which would turn -1 into a huge index. A failed lookup
    // and an item without text both give an empty string.
    if (index < 0 ||
        !pm::ListItemText(WinWindowFromID(dialog, listId), static_cast<std::size_t>(index), text))
        return std::string();
    return text;
}

int SelectedItem(HWND dialog, ULONG listId)
{
    auto s = static_cast<LONG>(
        LONGFROMMR(WinSendDlgItemMsg(dialog, listId, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr)));
    // Any negative answer means that nothing is selected and is reported as -1.
    return s < 0 ? -1 : static_cast<int>(s);
}

ULONG FocusId(HWND dialog)
{
    QWidget *w = pm::WidgetOf(dialog);
    if (!w)
        return 0;
    QWidget *focus = w->window()->focusWidget();
    HWND h = pm::HandleOfWidget(focus);
    pm::WindowRecord *r = pm::Find(h);
    // Only a direct child of `dialog` counts. Focus in a control nested deeper, or in the dialog
    // itself, gives 0.
    return (r && r->parent == dialog) ? r->id : 0;
}

namespace
{
std::string AccessibleText(HWND window, QAccessible::Text which)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(pm::WidgetOf(window));
    return a ? a->text(which).toStdString() : std::string();
}
} // namespace

std::string AccessibleName(HWND window)
{
    return AccessibleText(window, QAccessible::Name);
}

std::string AccessibleDescription(HWND window)
{
    return AccessibleText(window, QAccessible::Description);
}

std::string AccessibleRole(HWND window)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(pm::WidgetOf(window));
    // An empty string means that there is no accessible object at all, as distinct from "other", a
    // role not listed below.
    if (!a)
        return std::string();
    switch (a->role()) {
    case QAccessible::Window:
        return "frame"; // what AT-SPI makes of it
    case QAccessible::Dialog:
        return "dialog";
    case QAccessible::AlertMessage:
        return "alert";
    case QAccessible::Client:
        return "filler";
    case QAccessible::StatusBar:
        return "status bar";
    default:
        return "other";
    }
}

namespace
{
// Searches depth first and returns the first status bar met, which may be the starting object
// itself. The starting object has depth 0 and objects below depth 20 aren't visited, which bounds
// the recursion.
QAccessibleInterface *FindStatusBar(QAccessibleInterface *a, int depth)
{
    if (!a || depth > 20)
        return nullptr;
    if (a->role() == QAccessible::StatusBar)
        return a;
    for (int i = 0; i < a->childCount(); ++i)
        if (QAccessibleInterface *found = FindStatusBar(a->child(i), depth + 1))
            return found;
    return nullptr;
}
} // namespace

std::string StatusBarText(HWND window)
{
    QAccessibleInterface *bar = FindStatusBar(QAccessible::queryAccessibleInterface(pm::WidgetOf(window)), 0);
    return bar ? bar->text(QAccessible::Name).toStdString() : std::string();
}

bool Grab(HWND window, const std::string &pngPath, double scale)
{
    QWidget *w = pm::WidgetOf(window);
    if (!w || scale <= 0)
        return false;
    // The pixmap is sized in device pixels and then told its ratio, so the widget still paints in
    // its own units. At scale 2 a 200 by 100 widget gives a 400 by 200 picture with finer detail,
    // not an enlarged copy.
    QPixmap picture(w->size() * scale);
    picture.setDevicePixelRatio(scale);
    // A new pixmap's contents are undefined, so parts that the widget doesn't paint need this
    // background.
    picture.fill(w->palette().color(QPalette::Window));
    w->render(&picture);
    return picture.save(QString::fromStdString(pngPath), "PNG");
}

void ResetBackend()
{
    // Qt's part keeps nothing of its own.
}

void FrameEnding(HWND)
{
    // Qt's pull-downs end with their frame.
}

} // namespace pmtest
