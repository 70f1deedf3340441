// What every dialog of the program has in common, and the shell's small
// services: centring, the trimmed system menu, notices, blanks removed from
// names, help panels, the start-up sound and table messages.
#pragma once

#include "platform/window/pm.h"
#include "records/records.h"
#include "records/rewrite.h"

// Moves the window to the centre of the screen (16-bit signed arithmetic,
// truncating toward zero), keeps its size, shows and activates it.
void CentreOnScreen(HWND window);

// Removes every disabled item and every separator from the dialog's system
// menu; a dialog without a system menu is left as it is.
void TrimSystemMenu(HWND dialog);

// The dialog procedure of the About box and the notices 4500, 605, 608 and
// 8300: any command ends it with result 1.
MRESULT NoticeProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// appState.statusText = chosenGolfer " @ " chosenCourse, also the main
// window's description for screen readers. Does not repaint.
void RebuildStatusText();

// Removes every blank (0x20) from a NUL-terminated text, in place.
void RemoveBlanks(char *text);

// Shows a help panel; message 9515 with the alarm when the help manager
// refuses it; nothing at all without a help instance.
void DisplayHelpPanel(USHORT panel);

// Plays golf.wav through the command processor and waits for it.
void PlayStartupSound();

// A message box with a text of the message table (owner, message id,
// style, alarm first?). Only the alarm when the text cannot be loaded.
ULONG ShowTableMessage(HWND owner, ULONG messageId, ULONG style, bool alarm);

// Tells the user that a file operation failed, with the alarm and a message
// box: "<what> <fileName>: <reason>.", where `what` reads before the file
// name, e.g. "The golfer could not be added to". When the failure lay on
// another file than the one named (a temporary file, a backup), that file
// follows the reason: "<what> <fileName>: <reason> (<onFile>).".
void ShowFileError(HWND owner, const char *what, const char *fileName, APIRET rc,
                   const char *onFile = nullptr);

// Reports a rewrite of a register or of ROUNDS.DAT that did not go through
// to the user, owned by `owner`. Returns true when the new file is in place
// (also when only flushing the directory failed, which is reported), false
// when the file was left as it was, so the deletion must stop here.
// failedText is shown for the latter, e.g. "The golfer could not be
// deleted from"; fileName names the data file being rewritten.
bool ReportRewrite(HWND owner, const RewriteResult &result, const char *failedText, const char *fileName);

// Tells the user that a data file could not be read whole, with the alarm
// and the file-error box: "The rounds could not be read from ROUNDS.DAT:
// <reason>." (the golfers from GOLFER.DAT, the courses from COURSE.DAT).
void ShowReadError(HWND owner, const ReadStatus &status);

// What a list dialog ends with when the list it would show could not be
// read: it was never shown, the failure was told, and the command stops.
constexpr ULONG DID_UNREADABLE = 0xFFFE;

// The rule of the dialogs that show a data file's records in a list: the
// list is filled in WM_INITDLG, while the dialog is still hidden, and this
// is called with what the reading came to. When the file was read whole it
// returns true. Otherwise the user is told (ShowReadError, owned by the main
// window) and the dialog ends with DID_UNREADABLE before it is ever shown,
// so no partial or empty list is taken for the file; it returns false.
bool ListReadOrEnd(HWND dialog, const ReadStatus &status);

// The system wait and arrow pointers.
void ShowWaitPointer();
void ShowArrowPointer();
