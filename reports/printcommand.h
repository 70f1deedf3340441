// The print command, without windows: the report file handed to the
// command processor's print, and what came of it in words.
#pragma once

#include <string>

// Runs "CMD.EXE /C print print.dat" and waits for it (a minute at most),
// then deletes PRINT.DAT. Returns "" when the report was printed, else the
// message for the user: "The report could not be printed. <why>".
std::string RunPrintCommand();
