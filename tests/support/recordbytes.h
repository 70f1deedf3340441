// Golfer, course and round records as bytes, built from the field offsets
// the files have on disk (not from the program's structures, so that a
// test also checks their layout): a record with chosen fields, a field
// filled to the brim, a file cut in the middle of a record.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace recordbytes
{

// A field of a record: where it starts and how many bytes it has. For the
// per-hole fields, the first hole's cell; hole h lies (h - 1) widths on.
struct Field {
    std::size_t offset;
    std::size_t width;
};

inline constexpr std::size_t GOLFER_SIZE = 35;
inline constexpr Field GOLFER_NAME{0, 35};

inline constexpr std::size_t COURSE_SIZE = 88;
inline constexpr Field COURSE_NAME{0, 40};
inline constexpr Field COURSE_RATING{40, 3};
inline constexpr Field COURSE_SLOPE{43, 4};
inline constexpr Field COURSE_LENGTH{47, 5};
inline constexpr Field COURSE_PAR{52, 2};

inline constexpr std::size_t ROUND_SIZE = 133;
inline constexpr Field ROUND_GOLFER{0, 35};
inline constexpr Field ROUND_COURSE{35, 30};
inline constexpr Field ROUND_DATE{65, 10};
inline constexpr Field ROUND_SCORE{75, 3};
inline constexpr Field ROUND_RESERVED{129, 4};

inline constexpr std::size_t HOLES = 18;

// Puts at most field.width bytes of text at the field's start; the bytes
// after it are left as they are.
void Put(std::string &record, Field field, const std::string &text);

// One character per hole, each at the start of its cell (first: hole 1's
// cell); a character equal to `empty` leaves its cell alone.
void PutCells(std::string &record, Field first, const std::string &cells, char empty);

// Whole cells, one text per hole (at most the cell's width each).
void PutCellTexts(std::string &record, Field first, const std::vector<std::string> &cells);

// A round: each text put within its field, NULs elsewhere. scores holds one
// character per hole, `empty` for a cell left empty; cells, when given,
// are put after it as the cells' whole texts.
struct Round {
    std::string golfer;
    std::string course;
    std::string date;
    std::string scores;
    std::vector<std::string> cells = {};
    std::string reserved = {};
    char empty = '.';
};
std::string RoundBytes(const Round &round);

// A course, as the round: pars one character per hole, parCells whole cells.
struct Course {
    std::string name;
    std::string rating;
    std::string slope;
    std::string length;
    std::string pars;
    std::vector<std::string> parCells = {};
    char empty = '.';
};
std::string CourseBytes(const Course &course);

std::string GolferBytes(const std::string &name);

// Records one after another, as a file holds them.
std::string Join(const std::vector<std::string> &records);

// A text that fills the field to the brim: width bytes of c, no terminator.
std::string Brim(Field field, char c = 'x');

// A record cut short (the end of a file cut mid-record) as a reader hands
// it on: its bytes, then NULs up to recordSize.
std::string Whole(const std::string &partial, std::size_t recordSize);

// The bytes of one record as the program's structure of that record.
template <typename Record> Record As(const std::string &bytes)
{
    Record record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

} // namespace recordbytes
