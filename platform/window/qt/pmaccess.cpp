// What a screen reader is told of the layer's own windows.
//
// Qt describes its standard widgets well, but the layer's frames, dialogs
// and clients are plain widgets, which Qt hands on as anonymous fillers.
// One interface factory, asked for every plain widget, gives them their
// roles: a frame is a frame named by its title, a dialog a dialog, and a
// dialog without a title bar that speaks a message (notices, the About box)
// an alert named by its message. The role is looked up on every question,
// not when the interface is made, because Qt may ask while the widget is
// still being built, before it is a window of this layer.
//
// The status line a client paints is a status bar object of its own, the
// client's last accessible child: its name and value are the text.
//
// A screen reader that connects (or is switched on) after the main window
// came hears nothing of it, since Qt sends no events before its link is up.
// When the link comes up, the focus is told again.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

#include "platform/window/qt/pmaccess.h"
#include "platform/window/qt/pmcore.h"

namespace pm
{
namespace
{

// The status line's object: a child of the client widget holding the text.
class StatusLine : public QObject
{
  public:
    using QObject::QObject;
    QString text;
};

StatusLine *StatusLineOf(const QWidget *client)
{
    for (QObject *child : client->children())
        if (auto *line = dynamic_cast<StatusLine *>(child))
            return line;
    return nullptr;
}

// The window record whose own widget `w` is (not an ancestor's).
const WindowRecord *RecordOf(const QWidget *w)
{
    const WindowRecord *r = Find(HandleOfWidget(w));
    return r && WidgetOf(r) == w ? r : nullptr;
}

class StatusAccessible : public QAccessibleObject
{
  public:
    explicit StatusAccessible(StatusLine *line) : QAccessibleObject(line) {}

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return static_cast<StatusLine *>(object())->text;
        return QString();
    }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        const auto *client = static_cast<const QWidget *>(object()->parent());
        if (!client->isVisible())
            s.invisible = true;
        return s;
    }
    // Where the client paints it: five pels in from its lower-left corner.
    QRect rect() const override
    {
        const auto *client = static_cast<const QWidget *>(object()->parent());
        const QFontMetrics fm(client->font());
        const QString &t = static_cast<StatusLine *>(object())->text;
        const QRect local(5, client->height() - 5 - fm.height(), fm.horizontalAdvance(t), fm.height());
        return QRect(client->mapToGlobal(local.topLeft()), local.size());
    }
};

class WindowAccessible : public QAccessibleWidget
{
  public:
    explicit WindowAccessible(QWidget *w) : QAccessibleWidget(w) {}

    QAccessible::Role role() const override
    {
        const WindowRecord *r = RecordOf(widget());
        if (!r)
            return QAccessibleWidget::role();
        switch (r->kind) {
        case WindowKind::Frame:
            return QAccessible::Window;
        case WindowKind::Dialog:
            // Only a dialog without a title bar gets a name of its own, that
            // of its message.
            if ((widget()->windowFlags() & Qt::FramelessWindowHint) && !widget()->accessibleName().isEmpty())
                return QAccessible::AlertMessage;
            return QAccessible::Dialog;
        default:
            return QAccessibleWidget::role();
        }
    }
    int childCount() const override { return QAccessibleWidget::childCount() + (Status() ? 1 : 0); }
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index == widgets)
            if (StatusLine *line = Status())
                return QAccessible::queryAccessibleInterface(line);
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (StatusLine *line = Status(); line && child && child->object() == line)
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    StatusLine *Status() const
    {
        const WindowRecord *r = RecordOf(widget());
        return r && r->kind == WindowKind::Client ? StatusLineOf(widget()) : nullptr;
    }
};

QAccessibleInterface *Factory(const QString &key, QObject *object)
{
    if (auto *line = dynamic_cast<StatusLine *>(object))
        return new StatusAccessible(line);
    if (key == QLatin1String("QWidget") && object && object->isWidgetType())
        return new WindowAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

// Tells the focus again: the active window's focused widget (or the window
// itself), as if it had just taken the focus.
void RepeatFocus()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        focus = QApplication::activeWindow();
    if (!focus || !QAccessible::isActive())
        return;
    QAccessibleEvent event(focus, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

class LinkWatch : public QAccessible::ActivationObserver
{
  public:
    void accessibilityActiveChanged(bool active) override
    {
        // Qt switches accessibility on before its link to the screen reader
        // is made; the events go once the event loop has made it.
        if (active)
            QTimer::singleShot(300, qApp, RepeatFocus);
    }
};

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(Factory);
    static LinkWatch watch;
    QAccessible::installActivationObserver(&watch);
}

void SetStatusLine(QWidget *client, const QString &text)
{
    StatusLine *line = StatusLineOf(client);
    if (!line)
        line = new StatusLine(client);
    if (line->text == text)
        return;
    line->text = text;
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent name(line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

void AnnounceCurrentRow(QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    if (!current.isValid() || !view->hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(current.row());
    QAccessible::updateAccessibility(&event);
}

} // namespace pm
