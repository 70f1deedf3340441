// The course register's dialogs: Course Addition (3000), Course Choose
// (402) and Course Delete (403), run by the main window with WinDlgBox.
#pragma once

#include "platform/window/pm.h"
#include "resources/catalogue.h"

// OK appends the course (every field the text typed, cut to its width less
// one) to COURSE.DAT when it has a name, makes it the chosen course and
// ends the dialog. A failed append is shown and keeps the dialog open.
MRESULT CourseAdditionDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Enter or a double-click on a name makes it the chosen course (none
// selected: "Course not choosen") and ends the dialog.
MRESULT CourseChooseDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// OK removes every record of the selected name from COURSE.DAT and then
// every round on that course from ROUNDS.DAT, both through the rewrite with
// backup; a failed step is shown and stops the deletion.
MRESULT CourseDeleteDialog(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
