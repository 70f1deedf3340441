// Fuzz harnesses over the program's readers and writers.
//
// Each harness takes arbitrary bytes, lays them out as the program's data
// files in the working directory, runs the program's own code over them and
// checks what must hold for any input (records read whole and zero-padded,
// a report's size from its rounds, percentages between 0 and 100 ...).
// A harness returns null when everything held, else a text saying what did
// not. libFuzzer drives them through fuzz/entry.cpp; the normal build
// replays the committed corpus and regression cases through
// tests/robustness/fuzz_replay_test.cpp.
//
// Inputs that make several files are split at the separator "@@@@": part 0
// before the first separator, and so on; missing parts are empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzing
{

using HarnessFunction = const char *(*)(const std::uint8_t *data, std::size_t size);

// ROUNDS.DAT, COURSE.DAT, GOLFER.DAT: ReadRounds, ReadRecords, CourseTable.
const char *FuzzRecordReaders(const std::uint8_t *data, std::size_t size);
// One round record from 133 bytes: FormatRoundLine, HoleValue, RoundTotal.
const char *FuzzRoundLine(const std::uint8_t *data, std::size_t size);
// Chosen golfer, chosen course, ROUNDS.DAT, COURSE.DAT: ComputeStatistics
// and the four last-five operations.
const char *FuzzStatistics(const std::uint8_t *data, std::size_t size);
// Chosen golfer, chosen course, selected line, ROUNDS.DAT, COURSE.DAT:
// the report file of each kind.
const char *FuzzReports(const std::uint8_t *data, std::size_t size);

struct Harness {
    const char *name; // also the folder of its corpus and regression cases
    HarnessFunction run;
};
const std::vector<Harness> &Harnesses();

// The parts of an input (see above); always `parts` of them.
std::vector<std::string> Split(const std::uint8_t *data, std::size_t size, std::size_t parts);
// Writes bytes as the file `name` of the working directory.
void Lay(const char *name, const std::string &bytes);
// The bytes of the file `name` ("" when there is none).
std::string Slurp(const char *name);
// A text as a C string: up to its first NUL.
std::string Text(const std::string &bytes);

} // namespace fuzzing
