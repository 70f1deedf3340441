// Handing the finished report to the print command.
#pragma once

// Runs "CMD.EXE /C print print.dat" and waits for it, then deletes
// PRINT.DAT. A print command that could not run or that failed is reported
// in a message box owned by the main frame; the file is deleted all the same.
void SpoolReport();
