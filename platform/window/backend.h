// Inside the window layer: every call a window backend gives the portable
// core, grouped by the core file that calls it, each with its contract.
// A backend defines these (and the contract calls listed at the end) in
// its own folder; the core never includes a backend's header, and the core
// headers hold only what the core gives. A backend's own core header
// (qt/pmcore.h, win32/wincore.h) includes this one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/pmdlgmanager.h"
#include "platform/window/pmhelpmanager.h"
#include "platform/window/pmmenumodel.h"
#include "platform/window/pmres.h"
#include "platform/window/pmtable.h"

namespace pm
{

// ---- native windows and the loop (pmtable.cpp, pmdlgrun.cpp) -----------------------------
// Enters (or, with null, forgets) the native window of a live record.
void SetNative(HWND hwnd, void *native);
// The record is ending: the backend forgets its native window and returns
// what is to be done to it once the window's extra data has gone.
std::function<void()> ReleaseNative(WindowRecord &r, bool now);
// Makes the native loop ready (once) before a message is posted or awaited.
void EnsureLoop();
// Wakes the native loop for one posted message (it calls WakeUp).
void WakeLoop();
// Waits for and handles native events inside WinGetMsg; false when the
// system asked the program to end (WinGetMsg then returns WM_QUIT).
bool WaitNative();
// A one-shot timer of `ms` milliseconds, seen through TimerExpired once it
// has run out (a dialog's loop polls it); StopTimer ends it (0: none).
unsigned StartTimer(unsigned ms);
bool TimerExpired(unsigned id);
void StopTimer(unsigned id);
// A window's text as WinQueryWindowText gives it (an entry field's lives in
// its native window).
std::string WindowText(const WindowRecord &r);

// ---- dialogs (pmdlgmanager.cpp, pmdlgrun.cpp) ---------------------------------------------
// Whether a control can take the focus now.
bool CanTakeFocus(HWND control);
// Gives a control the focus from a dialog key: Tab and Backtab (`tabStops`)
// or an arrow, forwards (+1) or backwards (-1).
void FocusFromKey(HWND control, int direction, bool tabStops);
// A click on a push button, as the mouse or Enter gives it.
void PressButton(HWND button);
// Takes a dismissed dialog off the screen (its window ends when WinDlgBox
// returns).
void HideDialog(HWND dialog);
// Makes the window system ready for a dialog (once).
void EnsureDialogSystem();
// The dialog of template t, hidden and modal to its owner's window, with
// its controls in template order and nothing sent to its procedure yet;
// NULLHANDLE when the system refuses it.
HWND BuildDialog(HWND parent, HWND owner, PFNWP proc, const DlgTemplate *t);
// Whether a control may take the first focus while its dialog is hidden.
bool CanTakeFirstFocus(HWND control);
// The control the focus starts at, chosen before WM_INITDLG (the procedure
// may move it with WinSetFocus).
void SetFirstFocus(HWND dialog, HWND control);
// WM_INITDLG returned: `placed` when the procedure says it placed the focus
// itself; `first` is the control SetFirstFocus was given.
void FirstFocusAfterInit(HWND dialog, HWND first, bool placed);
// Shows the dialog, makes it active and gives it its first focus.
void ShowDialog(HWND dialog);
// What a backend keeps of a dialog's run to end it with (the window active
// before it, ...).
struct DialogRun {
    virtual ~DialogRun() = default;
};
// The dialog begins its run, its owner's window `ownerTop` (may be
// NULLHANDLE) disabled: the backend notes what EndDialogRun needs.
std::unique_ptr<DialogRun> BeginDialogRun(HWND dialog, HWND ownerTop);
// The run has ended: the dialog's windows go now (whatever of them is left)
// and the focus goes back to the window active before it, else its owner's.
void EndDialogRun(HWND dialog, std::unique_ptr<DialogRun> run);

// ---- menus (pmmenumodel.cpp) ----------------------------------------------------------------
// A menu window's data, of the backend's own type.
std::unique_ptr<MenuModel> NewMenuData();
// Rebuilds the native face of a menu window from its items (as far as it
// shows now).
void RebuildMenu(HWND menu);
// A pull-down of the action bar was built from its template.
void PullDownBuilt(HWND pullDown);

// ---- pointers, alarms, message boxes, repainting (pmfeedback.cpp) -------------------------
// Shows the wait pointer (wait) or takes it away (the windows' own pointers
// come back).
void ShowPointer(bool wait);
// Sounds the alarm: an error's (error) or a warning's.
void Alarm(bool error);
// Shows a message box modal to the owner's window and returns the user's
// answer (MBID_*), or the test hook's when it is set; the focus goes back
// to the window active before it.
ULONG RunMessageBox(const MessageBoxCall &call);
// Repaints a window with a native window: all of it (rect null) or the
// rectangle (the platform's coordinates, lower-left origin).
void Invalidate(WindowRecord &r, const RECTL *rect);

// ---- help (pmhelpmanager.cpp) ----------------------------------------------------------------
// a help window (not yet shown) over `library`, with
// the title `title` (code page 437), placed by HelpWindowPlace.
std::unique_ptr<HelpWindow> MakeHelpWindow(std::shared_ptr<const HelpLibrary> library,
                                           const std::string &title, const RECTL &coverPage);

// whether a file is there, and its bytes (false when
// it cannot be read). Paths are the folders' strings joined with "/".
bool HelpFileExists(const std::string &path);
bool ReadHelpFile(const std::string &path, std::string &bytes);
// whether a library name is a whole path.
bool IsAbsoluteHelpPath(const std::string &name);
// the usual folders searched for the help library
// (the working directory, the program's own folder, the installed data).
std::vector<std::string> DefaultHelpLibraryFolders();
// tells the developer why a library was refused.
void WarnHelpLibrary(const std::string &path, const std::string &error);

} // namespace pm

// ---- the contract's calls a backend defines ------------------------------------------------
// Of pm.h and pminternal.h, the core defines all but these, which touch the
// native windows: WinInitialize, WinTerminate, WinCreateMsgQueue,
// WinQuerySysValue; WinCreateStdWindow, WinQueryTaskSizePos; WinSetFocus,
// WinQueryFocus, WinQueryActiveWindow; WinEnableWindow, WinIsWindowEnabled,
// WinIsWindowVisible; WinSetWindowText; WinSetWindowPos, WinQueryWindowPos,
// WinQueryWindowRect; WinDrawBitmap, GpiLoadBitmap, GpiDeleteBitmap,
// GpiCharStringAt; PmSetWindowDescription. Its window procedures answer
// the controls' messages (entry fields, buttons, list boxes over the list
// store with pmlistproc.h, menus over MenuModel), and it installs the modal
// wait into the process services' wait hook (dos.h).
