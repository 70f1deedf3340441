// The report writer: rounds of ROUNDS.DAT written to PRINT.DAT in a fixed
// layout of blocks (reports/spool.h hands it to the print command).
#pragma once

#include "platform/system/dos.h"
#include "records/records.h"

// Which rounds a report prints.
enum class ReportKind {
    AllData,         // every round, once a round's course has been found in COURSE.DAT
    GolferAndCourse, // the chosen golfer's rounds on the chosen course
    ChosenGolfer,    // the chosen golfer's rounds
    ChosenCourse,    // the rounds on the chosen course
    ChosenRound,     // the rounds whose round line equals the selected line
};

inline constexpr char PRINT_FILE[] = "PRINT.DAT";

// What writing PRINT.DAT came to.
struct ReportFileResult {
    APIRET rc = NO_ERROR;         // NO_ERROR: PRINT.DAT holds the whole report
    bool printed = false;         // at least one round was written
    unsigned long rounds = 0;     // rounds written
    unsigned long pageBreaks = 0; // page breaks written
    // ROUNDS.DAT or COURSE.DAT could not be read whole: no report was made
    // (PRINT.DAT is removed), and rc is NO_ERROR.
    ReadStatus read;
};

// What picks a report's rounds: the golfer and the course (the chosen ones,
// for the kinds that print by them) and, for ChosenRound, the round line the
// user picked (null: no round is printed).
struct ReportChoice {
    const char *golfer = "";
    const char *course = "";
    const char *selectedLine = nullptr;
};

// Writes PRINT.DAT for `kind` and `choice` and nothing else: no global, no
// pointer, no message, no spooling. On failure PRINT.DAT is removed and rc
// (writing it) or read (reading the data files) says why.
ReportFileResult WriteReportFile(ReportKind kind, const ReportChoice &choice);

// WriteReportFile with the chosen golfer and course of the application
// state.
ReportFileResult WriteReportFile(ReportKind kind, const char *selectedLine = nullptr);
