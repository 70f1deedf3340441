// Fixtures for the report tests: round and course records written as bytes,
// and PRINT.DAT cut back into its blocks.
#pragma once

#include <string>
#include <vector>

namespace reporttest
{

// One round as the test writes it. scores: one character per hole, '.' for
// an empty cell; a cell may also hold any other character.
struct Round {
    std::string golfer;
    std::string course;
    std::string date;
    std::string scores = "444444444444444444";
    std::string reserved = std::string(4, '\0');
    std::vector<std::string> cells = {}; // when given, the 18 score cells as stored (up to 3 bytes each)
};
// One course. pars: one character per hole, '.' for an empty cell.
struct Course {
    std::string name;
    std::string rating = "72";
    std::string length = "6500";
    std::string pars = "443544345443544345";
    std::string slope = "130";
    std::vector<std::string> parCells = {}; // when given, the 18 par cells as stored (up to 2 bytes each)
};

std::string RoundBytes(const Round &round);    // the 133-byte record
std::string CourseBytes(const Course &course); // the 88-byte record
void WriteRounds(const std::vector<Round> &rounds);
void WriteCourses(const std::vector<Course> &courses);

// One printed round of PRINT.DAT: the texts of its three blocks (up to the
// first NUL of each block).
struct PrintedRound {
    std::string header;
    std::string par;
    std::string score;
    std::string Field(const char *label) const; // the value of header line `label` ("Name", "Date" ...)
};
// PRINT.DAT cut into its blocks. layout gets 'R' for a round and 'P' for a
// page break, in file order. Blocks must be filled with NULs after their
// text to their exact size; anything else fills error.
struct ParsedReport {
    std::vector<PrintedRound> rounds;
    std::string layout;
    std::string error;
};
ParsedReport ParseReport(const std::string &bytes);

// The numbers of a par or score line, the total last.
std::vector<int> LineNumbers(const std::string &line);

// The layout of n rounds when every round counts toward a page break.
std::string PagedLayout(int rounds);

} // namespace reporttest
