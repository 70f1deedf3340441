// The window layer's side of a wait for a child program (the print and play
// commands): a modal wait. The process services call the hook installed
// here while they wait; it keeps every window painted and refuses input,
// as a modal dialog refuses it for the windows it blocks:
//   WAIT_BEGIN  an application event filter starts eating input (keys,
//               mouse buttons, the wheel, close requests), and posted
//               messages are held;
//   WAIT_STEP   pending events are handled: paints, exposes, timers;
//   WAIT_END    the filter goes, and held messages are delivered again.
// Input made during the wait is dropped, not kept for later: a user who
// clicks on a window that seems stuck must not find those clicks acted on
// afterwards. The wait pointer is the caller's (SpoolReport shows it).
#include <QApplication>
#include <QEvent>

#include <memory>

#include "platform/system/dos.h"
#include "platform/window/qt/pmcore.h"
#include "platform/window/qt/pmwait.h"

namespace pm
{
namespace
{

class InputRefused : public QObject
{
  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

struct ModalWait {
    InputRefused filter;
    PostedMessagesHeld held;
};
std::unique_ptr<ModalWait> current;

void WaitHook(ULONG phase)
{
    if (!QCoreApplication::instance())
        return;
    switch (phase) {
    case WAIT_BEGIN:
        current = std::make_unique<ModalWait>();
        QCoreApplication::instance()->installEventFilter(&current->filter);
        break;
    case WAIT_STEP:
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        break;
    case WAIT_END:
        if (current)
            QCoreApplication::instance()->removeEventFilter(&current->filter);
        current.reset();
        break;
    default:
        break;
    }
}

} // namespace

void InstallModalWait()
{
    DosSetWaitHook(WaitHook);
}

} // namespace pm
