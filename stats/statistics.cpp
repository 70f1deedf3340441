// The statistics of the chosen golfer: the rules stated in
// stats/statistics.h, made fast. The plain version of the same rules
// (tests/support/reference.h) is run against this file on generated logs.
//
// One pass over ROUNDS.DAT, a block at a time, record by record (nothing
// of the log is kept, so memory does not grow with it). The scan is the
// whole cost of the Handicap command on a long log, so the per-round work
// is kept small:
// - the golfer: the chosen name is cut once (by the same helper that writes
//   rounds) and compared with a round's golfer field a word at a time, up to
//   its terminator, in a loop of its own over each block of the log;
// - the course: COURSE.DAT is read once per run, on the first round of the
//   golfer, into the course index (records/courseindex.h), which finds the
//   same record a scan of the file from its start would; each course's
//   rating and pars, and whether it is the chosen course, are read then
//   (stats/coursecache.h), so the scan never compares course names;
// - the holes: a round whose 18 cells all hold one digit, as typed
//   eighteen-hole rounds do, on a course of one-digit pars, is read and
//   tallied sixteen cell bytes at a time (records/bytelanes.h): the hole
//   figures come from comparing the scores with the course's pars laid out
//   the same way, in byte lanes added into the tallies every few rounds.
//   Any other round is read a hole at a time (an empty cell or one digit on
//   the spot, anything else through HoleValue), its holes counted by par
//   and score and folded into the figures at the end.
// The integer tallies are 64-bit and the sums of strokes doubles, so long
// logs neither wrap nor lose strokes.
#include "stats/statistics.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "records/bytelanes.h"
#include "records/records.h"
#include "records/roundrecord.h"
#include "state/appstate.h"
#include "stats/coursecache.h"

StatisticsResult statisticsResult;
LastFiveRing lastFiveRing;

namespace
{

// QRA rounds are eighteen-hole rounds on courses rated at least this.
constexpr int QRA_MINIMUM_RATING = 68;
// The QRA handicap is the second-lowest QRA score less this.
constexpr int QRA_BASE_SCORE = 70;
// It needs at least this many QRA rounds; below, it stays 0.
constexpr std::int64_t QRA_MINIMUM_ROUNDS = 3;
// The lowest scores start above any score a round can have been entered with.
constexpr int NO_SCORE_YET = 999;

// The hole figures of typed rounds, kept lane by lane and added into the
// tally every LANE_ROUNDS rounds, before a lane can overflow: a round adds at
// most two holes to a lane, so at most 2 to a count and 18 to a sum.
constexpr int LANE_ROUNDS = 14;
struct LaneTally {
    ByteLanes pars = {};
    ByteLanes birdies = {};
    ByteLanes bogeys = {};
    ByteLanes parStrokes[3] = {}; // par 3, 4, 5
    int rounds = 0;
};

struct Tally {
    std::int64_t roundsCounted = 0;
    std::int64_t overParSum = 0; // rounds above their par total only
    std::int64_t qraRounds = 0;
    int lowest = NO_SCORE_YET;
    int secondLowest = NO_SCORE_YET;
    double scoreSum = 0.0;
    std::int64_t eighteenHoleRounds = 0;
    double courseRounds = 0.0;
    double courseOverParSum = 0.0; // under-par rounds lower it
    double courseScoreSum = 0.0;
    std::int64_t scoredHoles = 0;
    double holeScoreSum = 0.0;
    std::int64_t parHoles[3] = {}; // par 3, 4, 5
    double parSum[3] = {};
    std::int64_t birdies = 0;
    std::int64_t pars = 0;
    std::int64_t bogeys = 0;
    // Scored holes of one-digit par and score, by par and score, folded
    // into the hole figures at the end: a count per hole instead of a
    // string of hard-to-predict tests.
    std::int64_t holesByParAndScore[10][10] = {};
    LaneTally lanes;
};

// Adds n scored holes of score s on par p to the hole figures. A hole whose
// par is not 3, 4 or 5 still counts in the holes and the percentages.
void AddScoredHoles(Tally &t, int s, int p, std::int64_t n)
{
    if (p >= 3 && p <= 5) {
        t.parHoles[p - 3] += n;
        t.parSum[p - 3] += static_cast<double>(s) * static_cast<double>(n);
    }
    t.scoredHoles += n;
    t.holeScoreSum += static_cast<double>(s) * static_cast<double>(n);
    if (s == p)
        t.pars += n;
    if (s == p + 1)
        t.bogeys += n;
    if (s == p - 1)
        t.birdies += n;
}

// The text of a name field: up to its terminator, within its width.
std::string_view FieldView(const char *field, std::size_t width)
{
    const void *end = std::memchr(field, '\0', width);
    return {field, end != nullptr ? static_cast<std::size_t>(static_cast<const char *>(end) - field) : width};
}

// The chosen golfer's name cut as a round's golfer field holds it. A field
// holds the same text when its bytes agree with the name's up to and
// including its terminator. Compared a word at a time and inline: the first
// word turns away almost every other golfer's round (about nine in ten
// records of a log) before the rest of the field is looked at.
class GolferMatch
{
  public:
    explicit GolferMatch(const char *name)
    {
        RoundRecord scratch{};
        PutRoundGolfer(scratch, name);
        // Never more than 34 characters: the field's last byte is a terminator.
        const std::size_t length = FieldView(scratch.golfer, sizeof scratch.golfer - 1).size();
        unsigned char text[BYTES] = {}, mask[BYTES] = {};
        std::memcpy(text, scratch.golfer, sizeof scratch.golfer);
        std::memset(mask, 0xFF, length + 1);
        std::memcpy(word_, text, BYTES);
        std::memcpy(mask_, mask, BYTES);
    }
    // The first of the rounds from..end that is the golfer's, or end.
    const RoundRecord *FindIn(const RoundRecord *from, const RoundRecord *end) const
    {
        for (; from != end; ++from)
            if (Matches(*from))
                return from;
        return end;
    }

    bool Matches(const RoundRecord &round) const
    {
        const auto *field = reinterpret_cast<const unsigned char *>(&round) + offsetof(RoundRecord, golfer);
        std::uint64_t w;
        std::memcpy(&w, field, sizeof w);
        if (((w ^ word_[0]) & mask_[0]) != 0)
            return false;
        std::uint64_t differ = 0;
        for (std::size_t i = 1; i < WORDS; ++i) {
            std::memcpy(&w, field + i * sizeof w, sizeof w);
            differ |= (w ^ word_[i]) & mask_[i];
        }
        return differ == 0;
    }

  private:
    // Whole words over the 35-byte field; the bytes read past it are the
    // course field's, within the record, and masked out.
    static constexpr std::size_t WORDS = 5;
    static constexpr std::size_t BYTES = WORDS * sizeof(std::uint64_t);
    static_assert(sizeof(RoundRecord::golfer) <= BYTES &&
                  offsetof(RoundRecord, golfer) + BYTES <= sizeof(RoundRecord));
    std::uint64_t word_[WORDS];
    std::uint64_t mask_[WORDS];
};

// Adds the lane tally into the tally's hole figures and clears it.
void FlushLanes(Tally &t)
{
    LaneTally &l = t.lanes;
    t.pars += WideLaneSum(l.pars);
    t.birdies += WideLaneSum(l.birdies);
    t.bogeys += WideLaneSum(l.bogeys);
    for (int i = 0; i < 3; ++i)
        t.parSum[i] += static_cast<double>(WideLaneSum(l.parStrokes[i]));
    l = LaneTally{};
}

// True when every hole's cell holds one digit 1 to 9 and its terminator, as
// typed rounds of eighteen holes do (what follows the terminator does not
// count); value[] then holds each hole's value, the one HoleValue gives, at
// its lane, and zero at every other lane.
bool ReadPlainRound(const RoundRecord &round, ByteLanes (&value)[CELL_LOADS])
{
    // Each load is read twice, from a cell's first byte and from its second,
    // so that both bytes of a cell meet in one lane; the second reads reach
    // one byte further, still within the record.
    static_assert(offsetof(RoundRecord, score) + CELL_LOAD_START[CELL_LOADS - 1] + 1 + LANES <=
                  sizeof(RoundRecord));
    const unsigned char *cells = CellBytes(round);
    ByteLanes odd = {};
    for (int load = 0; load < CELL_LOADS; ++load) {
        const ByteLanes first = LoadLanes(cells + CELL_LOAD_START[load]);
        const ByteLanes second = LoadLanes(cells + CELL_LOAD_START[load] + 1);
        const ByteLanes holes = HoleLanes(load);
        const ByteLanes digit = first - '0';
        odd |= ~(LanesAtMost(digit - 1, EachLane(8)) & LanesEqual(second, EachLane(0))) & holes;
        value[load] = digit & holes;
    }
    return !AnyLane(odd);
}

// A hole's value as HoleValue gives it, read on the spot for an empty cell
// and for one digit and its terminator.
int CellValue(const RoundRecord &round, int hole)
{
    const char *cell = round.score[hole - 1];
    if (cell[0] == '\0')
        return 0;
    if (cell[0] >= '0' && cell[0] <= '9' && cell[1] == '\0')
        return cell[0] - '0';
    return HoleValue(round, hole);
}

// The text of a figure as "%<width>.1f" in the C locale would give it: the
// program's own locale must not turn the point into a comma.
void FormatFigure(char *text, std::size_t size, double quotient, int width)
{
    char digits[400]; // room for any double in fixed notation
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, quotient, std::chars_format::fixed, 1);
    std::size_t length = ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0;
    std::size_t pad = length < static_cast<std::size_t>(width) ? width - length : 0;
    std::size_t out = 0;
    for (; out < pad && out + 1 < size; ++out)
        text[out] = ' ';
    for (std::size_t i = 0; i < length && out + 1 < size; ++i)
        text[out++] = digits[i];
    text[out] = '\0';
}

void ClearFigure(StatisticValue &figure)
{
    figure.value = 0.0f;
    std::memset(figure.text, 0, sizeof figure.text);
}

// The figures this file fills, cleared (the four last-five figures are
// left to stats/lastfive.cpp).
void ResetResult(StatisticsResult &r)
{
    for (StatisticValue *figure :
         {&r.averageScore, &r.courseAverageScore, &r.allRoundsHandicap, &r.courseHandicap,
          &r.birdiePercentage, &r.parPercentage, &r.bogeyPercentage, &r.averageStrokesPerHole,
          &r.averageStrokesPar3, &r.averageStrokesPar4, &r.averageStrokesPar5})
        ClearFigure(*figure);
    r.qraHandicap = 0;
    r.roundsPlayed = 0;
    r.eighteenHoleRounds = 0;
    r.notEnoughRounds = false;
}

void SetFigure(StatisticValue &figure, double quotient, int width)
{
    SetStatisticValue(figure, quotient, width);
}

SHORT NextPosition(SHORT position)
{
    return static_cast<SHORT>(position == 4 ? 0 : position + 1);
}

// Adds one counted round (the golfer's, its course found) to the tally
// and the ring.
void CountRound(Tally &t, LastFiveRing &ring, const RoundRecord &round, const CourseFigures &course)
{
    const int rating = course.rating;
    int parTotal = course.parTotal;
    ++t.roundsCounted;

    int roundScore = 0;
    bool nineHoles = false;
    ByteLanes value[CELL_LOADS];
    if (course.parsOneDigit && ReadPlainRound(round, value)) {
        // Every hole scored with one digit, every par one digit: no par leaves
        // the total, and the hole figures are counted lane by lane.
        LaneTally &l = t.lanes;
        ByteLanes strokes = {};
        for (int load = 0; load < CELL_LOADS; ++load) {
            const ByteLanes s = value[load];
            const ByteLanes p = LoadLanes(course.parLanes[load]);
            const ByteLanes overPar = s - p; // wraps below par; NOT_A_HOLE lanes match nothing
            strokes += s;
            l.pars -= LanesEqual(overPar, EachLane(0));
            l.birdies -= LanesEqual(overPar, EachLane(0xFF));
            l.bogeys -= LanesEqual(overPar, EachLane(1));
            l.parStrokes[0] += s & LanesEqual(p, EachLane(3));
            l.parStrokes[1] += s & LanesEqual(p, EachLane(4));
            l.parStrokes[2] += s & LanesEqual(p, EachLane(5));
        }
        if (++l.rounds == LANE_ROUNDS)
            FlushLanes(t);
        roundScore = static_cast<int>(LaneSum(strokes)); // at most 162
        t.scoredHoles += 18;
        t.holeScoreSum += roundScore;
        for (int i = 0; i < 3; ++i)
            t.parHoles[i] += course.parHoles[i];
    } else {
        for (int hole = 1; hole <= 18; ++hole) {
            const int s = CellValue(round, hole);
            const int p = course.par[hole - 1];
            if (s == 0) {
                parTotal -= p;
                if (hole == 1 || hole == 10)
                    nineHoles = true;
                continue;
            }
            roundScore += s;
            if (static_cast<unsigned>(s) < 10 && static_cast<unsigned>(p) < 10)
                ++t.holesByParAndScore[p][s];
            else
                AddScoredHoles(t, s, p, 1);
        }
    }

    if (nineHoles) {
        roundScore *= 2;
        parTotal *= 2;
    } else {
        ++t.eighteenHoleRounds;
    }
    if (roundScore > parTotal)
        t.overParSum += roundScore - parTotal;
    if (!nineHoles && rating >= QRA_MINIMUM_RATING) {
        ++t.qraRounds;
        // An equal score becomes the second lowest: two 80s give 80 and 80.
        if (roundScore < t.lowest) {
            t.secondLowest = t.lowest;
            t.lowest = roundScore;
        } else if (roundScore < t.secondLowest) {
            t.secondLowest = roundScore;
        }
    }
    t.scoreSum += roundScore;

    ring.allStrokes[ring.allPosition] = static_cast<float>(roundScore);
    ring.allStrokesForAverage[ring.allPosition] = static_cast<float>(roundScore);
    ring.allPar[ring.allPosition] = static_cast<float>(parTotal);

    if (course.chosen) {
        t.courseRounds += 1.0;
        t.courseOverParSum += roundScore - parTotal;
        t.courseScoreSum += roundScore;
        ring.courseStrokesForAverage[ring.coursePosition] = static_cast<float>(roundScore);
        ring.courseStrokes[ring.coursePosition] = static_cast<float>(roundScore);
        ring.coursePar[ring.coursePosition] = static_cast<float>(parTotal);
        ring.coursePosition = NextPosition(ring.coursePosition);
    }
    ring.allPosition = NextPosition(ring.allPosition);
}

// Fills the figures from the tally; every zero divisor counts as 1.
void Finish(Tally &t, StatisticsResult &r)
{
    FlushLanes(t);
    for (int p = 0; p < 10; ++p)
        for (int s = 0; s < 10; ++s)
            if (t.holesByParAndScore[p][s] != 0)
                AddScoredHoles(t, s, p, t.holesByParAndScore[p][s]);

    const double holes = t.scoredHoles != 0 ? static_cast<double>(t.scoredHoles) : 1.0;
    SetFigure(r.parPercentage, static_cast<double>(t.pars) * 100.0 / holes, 3);
    SetFigure(r.bogeyPercentage, static_cast<double>(t.bogeys) * 100.0 / holes, 3);
    SetFigure(r.birdiePercentage, static_cast<double>(t.birdies) * 100.0 / holes, 3);

    double rounds = static_cast<double>(t.roundsCounted);
    if (t.roundsCounted == 0) {
        r.notEnoughRounds = true;
        rounds = 1.0;
    }
    if (t.qraRounds >= QRA_MINIMUM_ROUNDS)
        r.qraHandicap = t.secondLowest - QRA_BASE_SCORE;
    SetFigure(r.allRoundsHandicap, static_cast<double>(t.overParSum) / rounds, 3);
    SetFigure(r.averageScore, t.scoreSum / rounds, 3);

    const double courseRounds = t.courseRounds != 0.0 ? t.courseRounds : 1.0;
    SetFigure(r.courseHandicap, t.courseOverParSum / courseRounds, 3);
    SetFigure(r.courseAverageScore, t.courseScoreSum / courseRounds, 3);

    SetFigure(r.averageStrokesPerHole, t.holeScoreSum / holes, 2);
    StatisticValue *byPar[3] = {&r.averageStrokesPar3, &r.averageStrokesPar4, &r.averageStrokesPar5};
    for (int i = 0; i < 3; ++i) {
        const double n = t.parHoles[i] != 0 ? static_cast<double>(t.parHoles[i]) : 1.0;
        SetFigure(*byPar[i], t.parSum[i] / n, 2);
    }

    // Kept 32-bit; a log holding more counted rounds than that is not a golf log.
    r.roundsPlayed = static_cast<LONG>(t.roundsCounted);
    r.eighteenHoleRounds = static_cast<LONG>(t.eighteenHoleRounds);
}

} // namespace

void SetStatisticValue(StatisticValue &figure, double quotient, int width)
{
    figure.value = static_cast<float>(quotient);
    FormatFigure(figure.text, sizeof figure.text, quotient, width);
}

ReadStatus ComputeStatistics(const char *golferName, const char *courseName, StatisticsResult &result,
                             LastFiveRing &ring)
{
    ring = LastFiveRing{};
    ResetResult(result);
    Tally tally;

    // The same comparisons as RoundGolferIs and RoundCourseIs (by the cache).
    const GolferMatch golfer(golferName);
    CourseCache courses(courseName);
    // The log a block at a time, as ForEachRound reads it; the golfer's
    // rounds are picked out by a loop of their own, short enough to keep its
    // state in registers.
    RecordBlocks blocks(ROUNDS_FILE, sizeof(RoundRecord));
    std::size_t count = 0;
    while (const unsigned char *records = blocks.Next(count)) {
        static_assert(alignof(RoundRecord) == 1, "a round record may start at any byte");
        const auto *round = reinterpret_cast<const RoundRecord *>(records);
        const RoundRecord *end = round + count;
        for (; (round = golfer.FindIn(round, end)) != end; ++round)
            if (const CourseFigures *course = courses.Find(*round))
                CountRound(tally, ring, *round, *course);
    }

    // Figures of part of the log, or of rounds whose courses could not be
    // looked up, would be wrong figures: none are given.
    ReadStatus status = blocks.Status();
    if (!status.Failed())
        status = courses.Status();
    if (status.Failed()) {
        ring = LastFiveRing{};
        ResetResult(result);
        return status;
    }
    Finish(tally, result);
    return status;
}

ReadStatus ComputeStatistics()
{
    return ComputeStatistics(appState.chosenGolfer, appState.chosenCourse, statisticsResult, lastFiveRing);
}

namespace
{

// Names looked up by the text of a round's field, without a copy.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

} // namespace

ReadStatus ComputeStatisticsOfEach(const std::vector<std::string> &golferNames, const char *courseName,
                                   std::vector<StatisticsResult> &results, std::vector<LastFiveRing> &rings)
{
    // One tally per name as a round's golfer field holds it: two names that
    // differ only past the field's 34 characters share their rounds, as they
    // do in the Handicap command.
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> slotOf;
    std::vector<std::size_t> slotOfName;
    slotOfName.reserve(golferNames.size());
    for (const std::string &name : golferNames) {
        RoundRecord scratch{};
        PutRoundGolfer(scratch, name.c_str());
        std::string cut(FieldView(scratch.golfer, sizeof scratch.golfer - 1));
        slotOfName.push_back(slotOf.try_emplace(std::move(cut), slotOf.size()).first->second);
    }
    std::vector<Tally> tallies(slotOf.size());
    std::vector<LastFiveRing> slotRings(slotOf.size());

    CourseCache courses(courseName);
    RecordBlocks blocks(ROUNDS_FILE, sizeof(RoundRecord));
    std::size_t count = 0;
    while (const unsigned char *records = blocks.Next(count)) {
        const auto *round = reinterpret_cast<const RoundRecord *>(records);
        for (const RoundRecord *end = round + count; round != end; ++round) {
            // A field without a terminator holds no name a round is written with.
            const std::string_view golfer = FieldView(round->golfer, sizeof round->golfer);
            if (golfer.size() == sizeof round->golfer)
                continue;
            const auto slot = slotOf.find(golfer);
            if (slot == slotOf.end())
                continue;
            if (const CourseFigures *course = courses.Find(*round))
                CountRound(tallies[slot->second], slotRings[slot->second], *round, *course);
        }
    }

    results.assign(golferNames.size(), StatisticsResult{});
    rings.assign(golferNames.size(), LastFiveRing{});
    for (StatisticsResult &result : results)
        ResetResult(result);
    // As for one golfer: no figures of part of the log.
    ReadStatus status = blocks.Status();
    if (!status.Failed())
        status = courses.Status();
    if (status.Failed())
        return status;
    for (std::size_t i = 0; i < golferNames.size(); ++i) {
        // Each name's own copy of its tally: Finish folds the tally's lanes.
        Tally tally = tallies[slotOfName[i]];
        ResetResult(results[i]);
        Finish(tally, results[i]);
        rings[i] = slotRings[slotOfName[i]];
    }
    return status;
}
