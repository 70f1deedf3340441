/*
 * Builds data file records byte by byte for the tests. Each builder starts from a record of NULs
 * and puts its fields in at fixed offsets, so whatever is not given stays NUL and the record keeps
 * its size.
 */
#include "tests/support/recordbytes.h"

#include <algorithm>

namespace recordbytes
{

void Put(std::string &record, Field field, const std::string &text)
{
    // It replaces as many bytes as it writes, so nothing shifts. Text that fills the whole field
    // leaves no NUL behind it.
    record.replace(field.offset, std::min(text.size(), field.width), text.substr(0, field.width));
}

void PutCells(std::string &record, Field first, const std::string &cells, char empty)
{
    // Only the first byte of each cell is written; cells beyond the end of the string stay
    // untouched.
    for (std::size_t h = 0; h < HOLES && h < cells.size(); ++h)
        if (cells[h] != empty)
            record[first.offset + first.width * h] = cells[h];
}

void PutCellTexts(std::string &record, Field first, const std::vector<std::string> &cells)
{
    for (std::size_t h = 0; h < HOLES && h < cells.size(); ++h)
        Put(record, {first.offset + first.width * h, first.width}, cells[h]);
}

std::string RoundBytes(const Round &round)
{
    std::string record(ROUND_SIZE, '\0');
    Put(record, ROUND_GOLFER, round.golfer);
    Put(record, ROUND_COURSE, round.course);
    Put(record, ROUND_DATE, round.date);
    PutCells(record, ROUND_SCORE, round.scores, round.empty);
    // Comes after the scores so that full cell texts win over single characters.
    PutCellTexts(record, ROUND_SCORE, round.cells);
    Put(record, ROUND_RESERVED, round.reserved);
    return record;
}

std::string CourseBytes(const Course &course)
{
    std::string record(COURSE_SIZE, '\0');
    Put(record, COURSE_NAME, course.name);
    Put(record, COURSE_RATING, course.rating);
    Put(record, COURSE_SLOPE, course.slope);
    Put(record, COURSE_LENGTH, course.length);
    PutCells(record, COURSE_PAR, course.pars, course.empty);
    PutCellTexts(record, COURSE_PAR, course.parCells);
    return record;
}

std::string GolferBytes(const std::string &name)
{
    std::string record(GOLFER_SIZE, '\0');
    Put(record, GOLFER_NAME, name);
    return record;
}

std::string Join(const std::vector<std::string> &records)
{
    std::string all;
    for (const std::string &record : records)
        all += record;
    return all;
}

std::string Brim(Field field, char c)
{
    return std::string(field.width, c);
}

std::string Whole(const std::string &partial, std::size_t recordSize)
{
    // partial must not be longer than recordSize, as the unsigned subtraction would wrap round.
    return partial + std::string(recordSize - partial.size(), '\0');
}

} // namespace recordbytes
