// Pointers, alarms and message boxes.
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

// Pointer handles are the pointer numbers offset so that none is 0.
constexpr HPOINTER pointerBase = 0x5000;
bool waitShown = false;

} // namespace

HPOINTER WinQuerySysPointer(HWND, LONG iptr, BOOL)
{
    return pointerBase + static_cast<HPOINTER>(iptr);
}

BOOL WinSetPointer(HWND, HPOINTER hptrNew)
{
    EnsureApplication();
    LONG pointer = static_cast<LONG>(hptrNew - pointerBase);
    if (pointer == SPTR_WAIT) {
        if (!waitShown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        waitShown = true;
        Hooks().pointer = SPTR_WAIT;
    } else {
        if (waitShown)
            QApplication::restoreOverrideCursor();
        waitShown = false;
        Hooks().pointer = SPTR_ARROW;
    }
    return TRUE;
}

BOOL WinAlarm(HWND, ULONG)
{
    EnsureApplication();
    QApplication::beep();
    ++Hooks().alarms;
    return TRUE;
}

ULONG WinMessageBox(HWND, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG, ULONG flStyle)
{
    EnsureApplication();
    MessageBoxCall call{hwndOwner, pszText ? pszText : "", pszCaption ? pszCaption : "Tallivar", flStyle};
    QPointer<QWidget> owner = WidgetOf(hwndOwner);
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
