/*
 * Builds the data files that the report tests read and cuts the finished report back into texts
 * and numbers. Rounds and courses are turned into records and joined in list order, so a test can
 * match printed rounds to its own list by position. On the way back, the report is walked from the
 * front, one round or page break at a time, until the end or the first misfit. Header values and
 * line numbers are then taken from the texts found. Nothing is kept between calls.
 */
#include "tests/reports/reportfixture.h"

#include <sstream>

#include "tests/support/recordbytes.h"
#include "tests/support/tempdir.h"

namespace reporttest
{

namespace
{

// The text of a block: up to its first NUL; the rest must all be NUL.
bool BlockText(const std::string &bytes, std::size_t at, std::size_t size, std::string &text)
{
    // Checked first because substr would quietly return a shorter block at the end of the file.
    if (at + size > bytes.size())
        return false;
    std::string block = bytes.substr(at, size);
    std::size_t end = block.find('\0');
    // A block filled to its last byte is refused: at least one NUL must follow the text.
    if (end == std::string::npos)
        return false;
    text = block.substr(0, end);
    return block.find_first_not_of('\0', end) == std::string::npos;
}

} // namespace

std::string RoundBytes(const Round &round)
{
    return recordbytes::RoundBytes(
        {round.golfer, round.course, round.date, round.scores, round.cells, round.reserved, '.'});
}

std::string CourseBytes(const Course &course)
{
    // The values go by position, slope before length, whereas Course declares length before slope.
    // All are strings, so a swap would still compile.
    return recordbytes::CourseBytes(
        {course.name, course.rating, course.slope, course.length, course.pars, course.parCells, '.'});
}

void WriteRounds(const std::vector<Round> &rounds)
{
    std::string bytes;
    for (const Round &r : rounds)
        bytes += RoundBytes(r);
    testsupport::WriteFile("ROUNDS.DAT", bytes);
}

void WriteCourses(const std::vector<Course> &courses)
{
    std::string bytes;
    for (const Course &c : courses)
        bytes += CourseBytes(c);
    testsupport::WriteFile("COURSE.DAT", bytes);
}

std::string PrintedRound::Field(const char *label) const
{
    // The labels are padded to six characters: "Name  :  ", "Course:  " ...
    std::string key = std::string(label);
    // "Name" becomes "Name  ". With the line break in front, the label can't match in the middle
    // of a line.
    key.resize(6, ' ');
    key = "\r\n" + key + ":  ";
    std::size_t at = header.find(key);
    // A missing line gives "<no Date>", for example, which a test can tell from a line with an
    // empty value.
    if (at == std::string::npos)
        return "<no " + std::string(label) + ">";
    at += key.size();
    // The last header line has no line break after it, so its value runs to the end of the text.
    std::size_t end = header.find("\r\n", at);
    return header.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

ParsedReport ParseReport(const std::string &bytes)
{
    ParsedReport parsed;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] == '\f') {
            // A page break is two bytes, a form feed and a NUL.
            if (at + 1 >= bytes.size() || bytes[at + 1] != '\0') {
                parsed.error = "page break without its NUL at " + std::to_string(at);
                return parsed;
            }
            parsed.layout += 'P';
            at += 2;
            continue;
        }
        PrintedRound round;
        // The blocks start at 0, 256 and 256 + 79 = 335, and the next item at 335 + 79 = 414.
        // Rounds read before an error stay in the result.
        if (!BlockText(bytes, at, 256, round.header) || !BlockText(bytes, at + 256, 79, round.par) ||
            !BlockText(bytes, at + 335, 79, round.score)) {
            parsed.error = "a round's blocks are not whole at " + std::to_string(at);
            return parsed;
        }
        parsed.rounds.push_back(round);
        parsed.layout += 'R';
        at += 414;
    }
    return parsed;
}

std::vector<int> LineNumbers(const std::string &line)
{
    std::size_t colon = line.find(':');
    // The label before the colon is skipped, since stoi throws on a word that is no number.
    std::istringstream in(line.substr(colon == std::string::npos ? 0 : colon + 1));
    std::vector<int> numbers;
    std::string word;
    // Words are split at blanks only, so a three-digit cell runs into the one before it: "5100" is
    // read as one number.
    while (in >> word)
        if (word != "=")
            numbers.push_back(std::stoi(word));
    return numbers;
}

std::string PagedLayout(int rounds)
{
    std::string layout;
    for (int i = 1; i <= rounds; ++i) {
        layout += 'R';
        // The break follows each seventh round, even when it is the last: 8 rounds give RRRRRRRPR
        // and 7 give RRRRRRRP.
        if (i % 7 == 0)
            layout += 'P';
    }
    return layout;
}

} // namespace reporttest
