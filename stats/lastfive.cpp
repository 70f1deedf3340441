// The last-five figures. The sums are kept in floats like the ring itself:
// five round scores are small whole numbers, exact in a float. The text is
// that of the stored float value.
#include "stats/lastfive.h"

#include "stats/statistics.h"

namespace
{

// Averages test-array slots that are not 0.0: each adds strokes[slot] less
// par[slot] (par null: nothing taken off).
void AverageSlots(StatisticValue &figure, const float (&strokes)[5], const float *par)
{
    float sum = 0.0f;
    int count = 0;
    for (int slot = 0; slot < 5; ++slot) {
        if (strokes[slot] == 0.0f)
            continue;
        ++count;
        sum += par != nullptr ? strokes[slot] - par[slot] : strokes[slot];
    }
    if (count == 0)
        count = 1;
    const float value = sum / static_cast<float>(count);
    SetStatisticValue(figure, value, 3);
}

} // namespace

void ComputeLastFiveHandicap()
{
    AverageSlots(statisticsResult.lastFiveHandicap, lastFiveRing.allStrokes, lastFiveRing.allPar);
}

void ComputeLastFiveAverage()
{
    AverageSlots(statisticsResult.lastFiveAverageScore, lastFiveRing.allStrokesForAverage, nullptr);
}

void ComputeCourseLastFiveAverage()
{
    AverageSlots(statisticsResult.courseLastFiveAverageScore, lastFiveRing.courseStrokesForAverage, nullptr);
}

void ComputeCourseLastFiveHandicap()
{
    AverageSlots(statisticsResult.courseLastFiveHandicap, lastFiveRing.courseStrokes, lastFiveRing.coursePar);
}
