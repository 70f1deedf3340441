/*
 * Fills the working directory with roughened golf data and recomputes from it the statistics, list
 * order and report that tests compare with the program's results. WriteRoughData comes first: it
 * has the files generated, then rewrites COURSE.DAT and ROUNDS.DAT with awkward records, and
 * PlainStatistics and PlainReport read those two afresh at each call. Both find a round's course
 * by the name RoundName cuts to size; where names collide, PlainStatistics takes the first record
 * and PlainReport the last. The key, order and line functions work on records handed to them.
 */
#include "tests/support/reference.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <tuple>

#include "bench/generate.h"
#include "records/records.h"

namespace reference
{

namespace
{

// A file that cannot be opened gives an empty vector, just as an empty file does.
template <typename Record> std::vector<Record> ReadAll(const char *fileName)
{
    std::vector<Record> records;
    std::FILE *in = std::fopen(fileName, "rb");
    if (in == nullptr)
        return records;
    Record record;
    std::size_t got;
    // Clearing before each read keeps the previous record's bytes out of a short last one. fread
    // counts single bytes here, so a tail of 50 bytes still yields a 133-byte round, its last 83
    // bytes zero.
    while (std::memset(&record, 0, sizeof record), (got = std::fread(&record, 1, sizeof record, in)) > 0)
        records.push_back(record);
    std::fclose(in);
    return records;
}

template <typename Record> void WriteAll(const char *fileName, const std::vector<Record> &records)
{
    std::FILE *out = std::fopen(fileName, "wb");
    // The close is checked too, because buffered bytes may not reach the file before it.
    if (out == nullptr ||
        std::fwrite(records.data(), sizeof(Record), records.size(), out) != records.size() ||
        std::fclose(out) != 0)
        throw std::runtime_error(std::string("cannot write ") + fileName);
}

// Text as long as the field or longer fills it with no terminator; shorter text gets zeros behind
// it, so nothing of the old content remains.
void PutText(char *field, std::size_t width, const std::string &text)
{
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width));
}

// The name of a course as its rounds hold it: cut to a round's course field.
std::string RoundName(const CourseRecord &course)
{
    // One byte of the round's field is kept for the terminator, so its 30 bytes give 29
    // characters; a shorter name passes unchanged.
    return FieldText(course.name, sizeof course.name).substr(0, sizeof(RoundRecord::course) - 1);
}

// printf's "%2d%3d...%3d = %3d" of 18 values and a total, after `label`.
std::string HoleLine(const char *label, const int (&v)[18], unsigned total, const char *end)
{
    char block[79] = {};
    std::snprintf(block, sizeof block, "%s%2d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d%3d = %3u%s",
                  label, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12],
                  v[13], v[14], v[15], v[16], v[17], total, end);
    // The length is given so that the zeros behind the text stay in the block. A score line with
    // values of normal width has 71 characters and 8 zeros.
    return std::string(block, sizeof block);
}

// The text is rounded from the double, not from the float stored beside it. The width is a
// minimum: with 3, a quotient of 72 still comes out as "72.0".
void SetFigure(StatisticValue &figure, double quotient, int width)
{
    figure.value = static_cast<float>(quotient);
    std::snprintf(figure.text, sizeof figure.text, "%*.1f", width, quotient);
}

} // namespace

// Needs at least one generated course, whose record is the pattern for the added ones, and with an
// odd seed at least one round.
Data WriteRoughData(long rounds, int golfers, int courses, unsigned seed)
{
    const std::string problem = benchdata::GenerateData(".", {rounds, golfers, courses}, seed);
    if (!problem.empty())
        throw std::runtime_error(problem);
    // One stream feeds the draws below, so an added or removed draw changes the rounds that follow
    // it for the same seed.
    std::mt19937 random(seed + 7);
    auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };

    std::vector<CourseRecord> courseRecords = ReadAll<CourseRecord>(COURSE_FILE);
    // Taken before the loop, which appends to the vector it walks; otherwise twins would get
    // twins.
    const std::size_t generated = courseRecords.size();
    // A second record, other pars and rating, for every fourth name.
    for (std::size_t i = 0; i < generated; i += 4) {
        // A copy, not a reference: push_back may move the records.
        CourseRecord twin = courseRecords[i];
        for (auto &par : twin.par)
            par[0] = par[0] == '3' ? '5' : par[0] == '5' ? '3' : par[0];
        // The twin's rating falls on the other side of 68, the limit PlainStatistics uses for the
        // qraHandicap scores, so picking the wrong record of a name can change the result.
        PutText(twin.rating, sizeof twin.rating, CourseRating(twin) >= 68 ? "66" : "71");
        courseRecords.push_back(twin);
    }
    // Two long names that a round's field cuts to the same 29 characters,
    // and a course of odd pars.
    const std::string longName = "Saint Andrews Old Course Links Number1";
    const std::string oddName = "Odd Pars Course";
    // The two long names have 38 characters and differ in the last alone, so RoundName makes
    // "Saint Andrews Old Course Link" of both. Their ratings again lie on either side of 68.
    for (const std::string &name : {longName, longName.substr(0, 37) + "2", oddName}) {
        CourseRecord course = courseRecords[0];
        PutText(course.name, sizeof course.name, name);
        PutText(course.rating, sizeof course.rating,
                name == oddName      ? "x7"
                : name.back() == '1' ? "69"
                                     : "67");
        if (name == oddName) {
            const char *odd[] = {"10", "", " 4", "-1", "x", "4", "6", "0", "99"};
            // The nine texts serve holes 1 to 9 and again 10 to 18. "10" fills its two-byte cell
            // and leaves no terminator.
            for (int hole = 0; hole < 18; ++hole)
                PutText(course.par[hole], sizeof course.par[hole], odd[hole % 9]);
        }
        courseRecords.push_back(course);
    }
    WriteAll(COURSE_FILE, courseRecords);

    // Cells of three bytes: a digit with a byte behind its terminator, and
    // three digits with none.
    const char oddCells[][3] = {"0", "10", " 4", "-2", "+3", "x", "", {'9', '\0', '7'}, {'1', '2', '3'}};
    std::vector<RoundRecord> roundRecords = ReadAllRounds();
    for (RoundRecord &round : roundRecords) {
        // A single draw gives a round at most one kind of roughness. Values 42 to 119, 78 in 120,
        // leave it as generated.
        const unsigned kind = below(120);
        if (kind < 20) {
            for (unsigned n = 1 + below(3); n > 0; --n)
                std::memcpy(round.score[below(18)], oddCells[below(9)], 3);
        } else if (kind < 26) {
            PutRoundCourse(round, "Nowhere Links");
        } else if (kind < 32) {
            // The course text stays the same and just the bytes behind its terminator change, so a
            // comparison of whole fields would tell equal names apart.
            const std::size_t length = strnlen(round.course, sizeof round.course);
            for (std::size_t i = length + 1; i < sizeof round.course; ++i)
                round.course[i] = 'Z';
        } else if (kind < 36) {
            PutRoundCourse(round, longName.c_str());
        } else if (kind < 39) {
            PutRoundCourse(round, oddName.c_str());
        } else if (kind < 40) {
            const std::size_t length = strnlen(round.golfer, sizeof round.golfer);
            if (length + 1 < sizeof round.golfer)
                round.golfer[length + 1] = 'Q';
        } else if (kind < 42) {
            round.score[below(18)][0] = '\0'; // one hole not played
        }
    }
    WriteAll(ROUNDS_FILE, roundRecords);
    // Must follow WriteAll, which truncates the file. The 50 bytes are the 35 of the golfer and 15
    // of the course, so ReadAll later returns one more round, with no date and no scores.
    if (seed % 2 == 1) {
        // A partial last record: the golfer and the start of the course.
        std::FILE *out = std::fopen(ROUNDS_FILE, "ab");
        if (out == nullptr || std::fwrite(&roundRecords[0], 1, 50, out) != 50 || std::fclose(out) != 0)
            throw std::runtime_error("cannot append to ROUNDS.DAT");
    }

    Data data;
    for (int g = 0; g < std::min(golfers, 3); ++g)
        data.golfers.push_back(benchdata::GolferName(g));
    data.courses = {benchdata::CourseName(benchdata::HomeCourse(0, courses)), longName, oddName};
    return data;
}

std::ostream &operator<<(std::ostream &out, const LogSize &size)
{
    return out << "seed " << size.seed << ", " << size.rounds << " rounds, " << size.golfers << " golfers, "
               << size.courses << " courses";
}

std::vector<RoundRecord> ReadAllRounds()
{
    return ReadAll<RoundRecord>(ROUNDS_FILE);
}

// Bytes behind the terminator never reach the key, so rounds with the same course text get equal
// keys.
CourseKey PlainCourseKey(const RoundRecord &round)
{
    CourseKey key{};
    const std::string text = FieldText(round.course, sizeof round.course);
    std::memcpy(key.word, text.data(), text.size());
    return key;
}

std::vector<std::string> PlainRoundsOrder(const std::vector<RoundRecord> &rounds)
{
    struct Listed {
        bool yearFirst; // the date is yy/mm/dd, all digits
        int year, month, day;
        std::string line;
    };
    std::vector<Listed> listed;
    for (const RoundRecord &round : rounds) {
        const std::string date = FieldText(round.date, sizeof round.date);
        // The length is tested first, so the slashes and digits are looked up only in a date of 8
        // characters. Month and day are not checked for range: 99/99/99 counts as a date.
        Listed l{date.size() == 8 && date[2] == '/' && date[5] == '/', 0, 0, 0, FormatRoundLine(round)};
        for (int i : {0, 1, 3, 4, 6, 7})
            l.yearFirst = l.yearFirst && date[i] >= '0' && date[i] <= '9';
        if (l.yearFirst) {
            l.year = std::stoi(date.substr(0, 2));
            // The full year is needed for the order: 00/01/01 becomes 2000 and sorts ahead of
            // 99/12/31, which comparing the texts would reverse.
            l.year += l.year >= 69 ? 1900 : 2000;
            l.month = std::stoi(date.substr(3, 2));
            l.day = std::stoi(date.substr(6, 2));
        }
        listed.push_back(l);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        if (a.yearFirst != b.yearFirst)
            return a.yearFirst;
        // Equal dates, and two dates not of this form, fall through to the comparison of lines.
        if (a.yearFirst && (a.year != b.year || a.month != b.month || a.day != b.day))
            return std::tie(a.year, a.month, a.day) > std::tie(b.year, b.month, b.day);
        return a.line > b.line;
    });
    std::vector<std::string> lines;
    for (const Listed &l : listed)
        lines.push_back(l.line);
    return lines;
}

Statistics PlainStatistics(const char *golferName, const char *courseName)
{
    std::map<std::string, CourseRecord> courses; // the first record of a name counts
    // try_emplace leaves an existing entry alone, so a twin or the second long name is ignored
    // here.
    for (const CourseRecord &course : ReadAll<CourseRecord>(COURSE_FILE))
        courses.try_emplace(RoundName(course), course);

    struct Counted {
        int score;
        int par;
    };
    std::vector<Counted> all, onCourse;
    std::vector<int> qraScores;
    long long eighteen = 0, overPar = 0, courseDiff = 0, scoreSum = 0, courseScoreSum = 0;
    long long holes = 0, holeSum = 0, birdies = 0, pars = 0, bogeys = 0, byPar[3] = {}, byParSum[3] = {};
    for (const RoundRecord &round : ReadAllRounds()) {
        if (!RoundGolferIs(round, golferName))
            continue;
        const auto found = courses.find(FieldText(round.course, sizeof round.course));
        // A round on an unknown course counts in none of the figures, not even roundsPlayed.
        if (found == courses.end())
            continue;
        const CourseRecord &course = found->second;
        int score = 0, par = 0;
        bool nine = false;
        for (int hole = 1; hole <= 18; ++hole) {
            const int s = HoleValue(round, hole), p = CoursePar(course, hole);
            // An unplayed hole adds neither strokes nor par. Hole 1 or 10 unplayed marks the round
            // as nine holes; a gap elsewhere does not.
            if (s == 0) {
                nine = nine || hole == 1 || hole == 10;
                continue;
            }
            score += s;
            par += p;
            ++holes;
            holeSum += s;
            birdies += s == p - 1;
            pars += s == p;
            bogeys += s == p + 1;
            // Other pars still count in the hole total and the percentages.
            if (p >= 3 && p <= 5) {
                ++byPar[p - 3];
                byParSum[p - 3] += s;
            }
        }
        // Nine holes are doubled to compare with eighteen: 40 strokes on par 36 become 80 on 72.
        // The hole counters above keep the strokes really played.
        if (nine) {
            score *= 2;
            par *= 2;
        } else {
            ++eighteen;
            if (CourseRating(course) >= 68)
                qraScores.push_back(score);
        }
        // Rounds under par count as 0 here, but keep their sign in courseDiff. Rounds of +6 and -2
        // give 6 / 2 = 3.0 for allRoundsHandicap and 4 / 2 = 2.0 for courseHandicap.
        overPar += std::max(score - par, 0);
        scoreSum += score;
        all.push_back({score, par});
        if (RoundCourseIs(round, courseName)) {
            onCourse.push_back({score, par});
            courseDiff += score - par;
            courseScoreSum += score;
        }
    }

    Statistics out;
    StatisticsResult &r = out.result;
    // With nothing counted the divisor is 1, so the figures become 0 instead of a division by
    // zero.
    const double rounds = all.empty() ? 1.0 : static_cast<double>(all.size());
    const double courseRounds = onCourse.empty() ? 1.0 : static_cast<double>(onCourse.size());
    const double holeCount = holes == 0 ? 1.0 : static_cast<double>(holes);
    r.notEnoughRounds = all.empty();
    SetFigure(r.averageScore, static_cast<double>(scoreSum) / rounds, 3);
    SetFigure(r.allRoundsHandicap, static_cast<double>(overPar) / rounds, 3);
    SetFigure(r.courseAverageScore, static_cast<double>(courseScoreSum) / courseRounds, 3);
    SetFigure(r.courseHandicap, static_cast<double>(courseDiff) / courseRounds, 3);
    std::sort(qraScores.begin(), qraScores.end());
    // The second lowest score less 70, once there are three: 80, 74 and 78 give 78 - 70 = 8.
    r.qraHandicap = qraScores.size() >= 3 ? qraScores[1] - 70 : 0;
    SetFigure(r.birdiePercentage, 100.0 * static_cast<double>(birdies) / holeCount, 3);
    SetFigure(r.parPercentage, 100.0 * static_cast<double>(pars) / holeCount, 3);
    SetFigure(r.bogeyPercentage, 100.0 * static_cast<double>(bogeys) / holeCount, 3);
    SetFigure(r.averageStrokesPerHole, static_cast<double>(holeSum) / holeCount, 2);
    StatisticValue *perPar[3] = {&r.averageStrokesPar3, &r.averageStrokesPar4, &r.averageStrokesPar5};
    for (int i = 0; i < 3; ++i)
        SetFigure(*perPar[i], static_cast<double>(byParSum[i]) / (byPar[i] == 0 ? 1.0 : byPar[i]), 2);
    r.roundsPlayed = static_cast<LONG>(all.size());
    r.eighteenHoleRounds = static_cast<LONG>(eighteen);

    // The ring holds the last five rounds, round i at slot i mod 5.
    LastFiveRing &ring = out.ring;
    for (std::size_t i = 0; i < all.size(); ++i) {
        ring.allStrokes[i % 5] = ring.allStrokesForAverage[i % 5] = static_cast<float>(all[i].score);
        ring.allPar[i % 5] = static_cast<float>(all[i].par);
    }
    for (std::size_t i = 0; i < onCourse.size(); ++i) {
        ring.courseStrokes[i % 5] = ring.courseStrokesForAverage[i % 5] =
            static_cast<float>(onCourse[i].score);
        ring.coursePar[i % 5] = static_cast<float>(onCourse[i].par);
    }
    // The position is the slot the next round would take. After 7 rounds it is 2, which holds
    // round 2, the oldest left, while rounds 5 and 6 have replaced 0 and 1.
    ring.allPosition = static_cast<SHORT>(all.size() % 5);
    ring.coursePosition = static_cast<SHORT>(onCourse.size() % 5);
    return out;
}

std::string PlainParLine(const CourseRecord *course)
{
    int par[18];
    unsigned short total = 0;
    for (int hole = 1; hole <= 18; ++hole) {
        par[hole - 1] = course != nullptr ? CoursePar(*course, hole) : 0;
        // The sum is cut to 16 bits at each step, so a total of -1 would print as 65535.
        total = static_cast<unsigned short>(total + par[hole - 1]);
    }
    return HoleLine("\r\nPar   : ", par, total, "");
}

std::string PlainScoreLine(const RoundRecord &round)
{
    int score[18];
    for (int hole = 1; hole <= 18; ++hole)
        score[hole - 1] = HoleValue(round, hole);
    return HoleLine("\r\nScore : ", score, RoundTotal(round), "\r\n");
}

std::string PlainReport(ReportKind kind, const ReportChoice &choice)
{
    std::map<std::string, CourseRecord> courses; // the last record of a name counts
    // Assignment replaces an earlier record of the same name, unlike the try_emplace in
    // PlainStatistics.
    for (const CourseRecord &course : ReadAll<CourseRecord>(COURSE_FILE))
        courses[RoundName(course)] = course;

    std::string report;
    bool anyCourseFound = false;
    int onPage = 0;
    for (const RoundRecord &round : ReadAllRounds()) {
        const auto found = courses.find(FieldText(round.course, sizeof round.course));
        const CourseRecord *course = found == courses.end() ? nullptr : &found->second;
        // Stays true once a round's course is found, and is set before the choice below. All Data
        // thus skips rounds ahead of the first known course, then prints the rest, those on
        // unknown courses with pars of 0.
        anyCourseFound = anyCourseFound || course != nullptr;
        bool picked = false;
        switch (kind) {
        case ReportKind::AllData:
            picked = anyCourseFound;
            break;
        case ReportKind::GolferAndCourse:
            picked = RoundGolferIs(round, choice.golfer) && RoundCourseIs(round, choice.course);
            break;
        case ReportKind::ChosenGolfer:
            picked = RoundGolferIs(round, choice.golfer);
            break;
        case ReportKind::ChosenCourse:
            picked = RoundCourseIs(round, choice.course);
            break;
        case ReportKind::ChosenRound:
            // Rounds that format to the same line are all picked; without a selected line none is.
            picked = choice.selectedLine != nullptr && FormatRoundLine(round) == choice.selectedLine;
            break;
        }
        if (picked) {
            char header[256] = {};
            const std::string length = course ? FieldText(course->length, sizeof course->length) : "";
            const std::string rating = course ? FieldText(course->rating, sizeof course->rating) : "";
            std::snprintf(header, sizeof header,
                          "\r\nName  :  %s\r\nCourse:  %s\r\nDate  :  %s\r\nLength:  %s\r\nRating:  %s",
                          FieldText(round.golfer, sizeof round.golfer).c_str(),
                          FieldText(round.course, sizeof round.course).c_str(),
                          FieldText(round.date, sizeof round.date).c_str(), length.c_str(), rating.c_str());
            // The whole zero-filled block is appended, not just its text, so a picked round takes
            // 256 + 79 + 79 = 414 bytes.
            report.append(header, sizeof header);
            report += PlainParLine(course);
            report += PlainScoreLine(round);
        }
        // All Data counts every round toward the page, printed or not.
        if ((picked || kind == ReportKind::AllData) && ++onPage == 7) {
            // The length 2 keeps the NUL after the form feed, which a plain C string append would
            // drop.
            report.append("\f\0", 2);
            onPage = 0;
        }
    }
    return report;
}

} // namespace reference
