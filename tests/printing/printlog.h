// What the printing tests of both builds share: the log whose All Data
// report they print, and the check of the printout's text.
#pragma once

#include <string>

namespace printtest
{

// The log: one course and this many rounds, one golfer each; the report
// puts seven rounds on the first page and the eighth after a page break.
constexpr int ROUNDS = 8;

// Golfer i's name (1 <= i <= ROUNDS) as the printout shows it, in UTF-8.
// The last one holds a letter of code page 437's upper half.
std::string GolferName(int i);

// Writes COURSE.DAT and ROUNDS.DAT of the log in the working directory
// through the record code; false (with a message on stderr) when it cannot.
bool WriteLog();

// Checks the text of the printout (pdftotext's, pages ended by form feeds):
// two pages, the first with the "Name  :  " lines of rounds 1 to 7 in
// order, the second with round 8's alone. blanksCollapsed: the text shows
// every run of blanks as one (text read back from a proportional layout).
// Prints the text; returns 0 when it holds, 1 with messages on stderr.
int CheckPrintout(const std::string &text, bool blanksCollapsed);

} // namespace printtest
