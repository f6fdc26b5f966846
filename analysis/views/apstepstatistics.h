#ifndef APSTEPSTATISTICS_H
#define APSTEPSTATISTICS_H

#include "apstatisticsresult.h"

#include <QPointF>
#include <QVector>

// The statistics of one window of the AP statistics analysis, with the points of the drawings
// that show them. Times in seconds, frequencies in hertz, voltages in the result's unit and
// slopes in that unit per second. For n action potentials the interval lists hold n - 1
// entries (none for n < 2), the per-AP lists n.
struct ApStepStatistics {
    QVector<double> frequencies;
    QVector<double> periods;
    QVector<double> firstApds;   // 0 where the level is not crossed before the trough
    QVector<double> secondApds;
    QVector<double> slopes;      // 0 where a slope level is not crossed on the AP's rise
    QVector<double> maxSlopes;   // 0 where the rise has no increasing sample pair
    double meanFrequency = 0.0;  // interval means over max(n - 1, 1)
    double meanPeriod = 0.0;
    double meanFirstApd = 0.0;   // per-AP means over max(n, 1)
    double meanSecondApd = 0.0;
    double meanSlope = 0.0;
    double meanMaxSlope = 0.0;

    // Staircase from peak to peak: two points per interval.
    QVector<QPointF> frequencyPoints;
    // Per AP, nine points: down from the peak to each duration level, out by its duration and
    // back, then to the trough.
    QVector<QVector<QPointF>> apdDrawings;
    // Per AP, the slope triangle then the tangent at the steepest rise; a drawing that has
    // nothing to show is empty.
    QVector<QVector<QPointF>> slopeDrawings;
};

// Fractions, not percentages: slope levels lie at activation + fraction x (peak - activation),
// duration levels at peak - fraction x (peak - trough).
ApStepStatistics apStepStatistics(const ApStatisticsResult_t& result, double activation, double slopeFrom,
                                  double slopeTo, double firstApd, double secondApd);

#endif
