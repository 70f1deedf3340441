// The Qt side of pointers, alarms and message boxes (the contract's calls
// and their test-hook counts are the core's, pmfeedback.cpp).
//
// The wait pointer is one application override cursor at most: showing it
// twice stacks nothing, and the arrow takes it away whatever happened in
// between.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/window/pmres.h"
#include "platform/window/qt/pmcore.h"

using namespace pm;

namespace
{

bool waitShown = false;

} // namespace

void pm::ShowPointer(bool wait)
{
    EnsureApplication();
    if (wait) {
        if (!waitShown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        waitShown = true;
    } else {
        if (waitShown)
            QApplication::restoreOverrideCursor();
        waitShown = false;
    }
}

void pm::Alarm(bool)
{
    EnsureApplication();
    QApplication::beep();
}

ULONG pm::RunMessageBox(const MessageBoxCall &call)
{
    EnsureApplication();
    const ULONG flStyle = call.style;
    QPointer<QWidget> owner = WidgetOf(call.owner);
    QMessageBox box(owner ? owner->window() : nullptr);
    box.setWindowTitle(ToQString(call.caption));
    box.setText(ToQString(call.text));
    // Read out with the box, not only found among its children.
    box.setAccessibleDescription(box.text());
    switch (flStyle & 0x00F0) {
    case MB_ERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_WARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_INFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    case MB_QUERY:
        box.setIcon(QMessageBox::Question);
        break;
    default:
        break;
    }
    switch (flStyle & 0x000F) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    NestedLoopScope scope;
    ULONG answer = MBID_OK;
    if (Hooks().messageBox) {
        // The test driver answers in the user's place: the box comes and
        // goes with its answer.
        box.show();
        QApplication::setActiveWindow(&box);
        answer = Hooks().messageBox(call);
        box.hide();
        ReturnFocus(previouslyActive, owner);
        return answer;
    }
    box.exec();
    box.hide();
    ReturnFocus(previouslyActive, owner);
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Cancel:
        return MBID_CANCEL;
    case QMessageBox::Yes:
        return MBID_YES;
    case QMessageBox::No:
        return MBID_NO;
    default:
        return MBID_OK;
    }
}
