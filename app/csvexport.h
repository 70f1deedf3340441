// tallivar --export-csv OUTDIR [DIR] [--force]: the records and every
// golfer's statistics as CSV files for a spreadsheet.
#pragma once

#include <string>

// Writes golfers.csv, courses.csv, rounds.csv and statistics.csv of the data
// in dataDir ("": the working directory) into outputDir (made if missing),
// reading the data only. Files of those names already in outputDir are
// refused unless force. Returns 0 when all four are written, 1 when refused,
// 2 when the data cannot be read or a file not written (nothing is then
// left half written).
int RunCsvExport(const std::string &outputDir, const std::string &dataDir, bool force);
