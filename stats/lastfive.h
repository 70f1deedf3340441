// The four "Last 5" figures, from the ring of the last five counted rounds
// that ComputeStatistics leaves behind. Each reads only lastFiveRing and
// writes one figure of statisticsResult; a slot holding 0.0 is empty and
// counts neither in the sum nor in the divisor (1 when no slot counts).
#pragma once

// lastFiveHandicap: average of round score minus par total over the
// counting all-rounds slots.
void ComputeLastFiveHandicap();
// lastFiveAverageScore: average round score over the all-rounds slots.
void ComputeLastFiveAverage();
// courseLastFiveAverageScore: average round score over the course slots.
void ComputeCourseLastFiveAverage();
// courseLastFiveHandicap: average of round score minus par total over the
// course slots.
void ComputeCourseLastFiveHandicap();
