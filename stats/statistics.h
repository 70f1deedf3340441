// The chosen golfer's statistics: averages, handicaps, the QRA handicap,
// birdie, par and bogey percentages, strokes per hole, and the last five
// counted rounds kept for the last-five figures.
//
// ComputeStatistics reads ROUNDS.DAT and COURSE.DAT afresh on every run and
// fills statisticsResult and lastFiveRing (or, given the golfer and the
// course, the result and ring it is handed); the four last-five operations
// (stats/lastfive.h) then fill their four figures from the ring, and the
// statistics dialog (stats/statisticsdialog.h) shows them all. Nothing is
// written to disk.
//
// The rules (stats/statistics.cpp says how they are made fast):
// - A round counts when it is the golfer's (its golfer field holds the name
//   cut to 34 characters, RoundGolferIs) and its course is in COURSE.DAT:
//   the first record whose name, cut to 29 characters, is the round's
//   course text gives the pars and the rating.
// - A hole's score is the value of its cell (HoleValue). A hole scored 0,
//   or left empty, has no score, and its par leaves the round's par total.
// - A round without a score on hole 1 or on hole 10 is a nine-hole round:
//   its score and par total are doubled in every round figure; its holes
//   count once in the hole figures.
// - Average score: the sum of the round scores over the rounds counted.
// - All-rounds handicap: the sum of what each round scored above its par
//   total (rounds at or under par add nothing) over the rounds counted.
// - Course average score and course handicap: the same over the rounds on
//   the chosen course (RoundCourseIs), except that the handicap adds every
//   round's score less its par total, so rounds under par lower it.
// - QRA handicap: over the eighteen-hole rounds on courses rated 68 or
//   more, when there are at least three, the second-lowest score less 70
//   (of two equal lowest scores, one is the second lowest); 0 otherwise.
// - Hole figures, over the scored holes: the percentages of holes scored
//   one under par (birdie), at par and one over (bogey); the strokes per
//   hole; and the strokes per hole on holes of par 3, 4 and 5.
// - A divisor of 0 counts as 1; notEnoughRounds says that no round counted.
// - Each figure is its quotient kept as a float, and shown as "%3.1f" (the
//   strokes per hole "%2.1f") in the C locale.
// - The last-five ring: each counted round's score and par total go to the
//   slot at the ring's position, which then moves on by one and wraps from 4
//   to 0; the rounds on the chosen course likewise in the course ring.
#pragma once

#include <string>
#include <vector>

#include "platform/system/os2def.h"
#include "records/records.h"

// One fractional figure: its value and its text as the dialog shows it.
struct StatisticValue {
    float value = 0.0f;
    char text[32] = {}; // "%3.1f" / "%2.1f" of figures that stay far below this width
};

// The figures of the last Handicap command. The counts are 32-bit: a log may
// hold more rounds than a 16-bit counter can take.
struct StatisticsResult {
    StatisticValue averageScore;               // "%3.1f"
    StatisticValue lastFiveAverageScore;       // "%3.1f", stats/lastfive.h
    StatisticValue courseAverageScore;         // "%3.1f"
    StatisticValue courseLastFiveAverageScore; // "%3.1f", stats/lastfive.h
    StatisticValue allRoundsHandicap;          // "%3.1f"
    StatisticValue lastFiveHandicap;           // "%3.1f", stats/lastfive.h
    StatisticValue courseHandicap;             // "%3.1f"
    StatisticValue courseLastFiveHandicap;     // "%3.1f", stats/lastfive.h
    LONG qraHandicap = 0;
    StatisticValue birdiePercentage;      // "%3.1f"
    StatisticValue parPercentage;         // "%3.1f"
    StatisticValue bogeyPercentage;       // "%3.1f"
    StatisticValue averageStrokesPerHole; // "%2.1f"
    StatisticValue averageStrokesPar3;    // "%2.1f"
    StatisticValue averageStrokesPar4;    // "%2.1f"
    StatisticValue averageStrokesPar5;    // "%2.1f"
    LONG roundsPlayed = 0;
    LONG eighteenHoleRounds = 0;
    bool notEnoughRounds = false; // not a single round could be counted
};

// The last five counted rounds (all, and on the chosen course). A slot
// whose round score is 0.0 is empty. Each counted round is written at its
// position, which then moves on by one and wraps from 4 to 0.
struct LastFiveRing {
    float allStrokes[5] = {};
    float allPar[5] = {};
    float allStrokesForAverage[5] = {};
    float courseStrokesForAverage[5] = {};
    float courseStrokes[5] = {};
    float coursePar[5] = {};
    SHORT allPosition = 0;
    SHORT coursePosition = 0;
};

extern StatisticsResult statisticsResult;
extern LastFiveRing lastFiveRing;

// Sets a figure: its value the quotient kept as a float, its text the
// quotient as "%<width>.1f" gives it (always with a decimal point).
void SetStatisticValue(StatisticValue &figure, double quotient, int width);

// The statistics of golferName's rounds in ROUNDS.DAT, courseName being the
// chosen course, computed from ROUNDS.DAT and COURSE.DAT: fills result (all
// but its four last-five figures, which stay as they are) and ring. Sets
// notEnoughRounds when no round counts. Reads the two files and nothing
// else: no global, no pointer, nothing shown. Returns whether both files
// (COURSE.DAT only when a round of the golfer needed it) were read whole;
// when one was not, result and ring are left empty (no figure, and
// notEnoughRounds not set either) and the failure must be shown instead.
ReadStatus ComputeStatistics(const char *golferName, const char *courseName, StatisticsResult &result,
                             LastFiveRing &ring);

// The Handicap command's computation: the chosen golfer's statistics, with
// the chosen course, into statisticsResult and lastFiveRing (the command
// shows the wait pointer meanwhile). A golfer must be chosen.
ReadStatus ComputeStatistics();

// ComputeStatistics for each of golferNames at once, in one pass over
// ROUNDS.DAT, courseName being the chosen course: results[i] and rings[i]
// are what ComputeStatistics(golferNames[i], courseName, ...) gives (the
// four last-five figures left empty). For a figure of every golfer, where
// a run per golfer would read the log once for each. A log or course
// register that cannot be read gives no figures and its status.
ReadStatus ComputeStatisticsOfEach(const std::vector<std::string> &golferNames, const char *courseName,
                                   std::vector<StatisticsResult> &results, std::vector<LastFiveRing> &rings);
