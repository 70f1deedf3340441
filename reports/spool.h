// Handing the finished report to the print command.
#pragma once

// Runs "CMD.EXE /C print print.dat" and waits for it (a minute at most),
// then deletes PRINT.DAT. A print command that could not run, that failed or
// that was stopped at its time limit is reported in a message box owned by
// the main frame; the file is deleted all the same.
void SpoolReport();
