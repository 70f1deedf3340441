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
#pragma once

#include "platform/os2def.h"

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
// else: no global, no pointer, nothing shown.
void ComputeStatistics(const char *golferName, const char *courseName, StatisticsResult &result,
                       LastFiveRing &ring);

// The Handicap command's computation: the chosen golfer's statistics, with
// the chosen course, into statisticsResult and lastFiveRing, under the wait
// pointer. A golfer must be chosen.
void ComputeStatistics();
