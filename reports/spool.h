// The print commands: the report written to PRINT.DAT and handed to the
// print command, with what the user sees meanwhile and when it fails.
#pragma once

#include "reports/report.h"

// Writes the report of `kind` to PRINT.DAT under the wait pointer and spools
// it: AllData always, the other kinds only when a round was printed. For
// ChosenRound, selectedLine is the round line the user picked. A PRINT.DAT
// that cannot be written, or a ROUNDS.DAT or COURSE.DAT that cannot be read
// whole, leaves no PRINT.DAT: the user is told why and nothing is spooled.
void WriteReport(ReportKind kind, const char *selectedLine = nullptr);

// Runs "CMD.EXE /C print print.dat" and waits for it (a minute at most),
// then deletes PRINT.DAT. A print command that could not run, that failed or
// that was stopped at its time limit is reported in a message box owned by
// the main frame; the file is deleted all the same.
void SpoolReport();
