/*
 * Computes the statistics of one window from a result's peak and trough lists, together with the
 * points of the drawings that show them. For each action potential it finds the rise slope between
 * two activation-relative levels, the steepest slope between neighbouring samples, and two
 * repolarisation durations. For each pair of consecutive peaks it finds the period and the
 * frequency. Each rise scan starts at the previous AP's trough index, so the scans follow one
 * another along the trace. Means divide by at least 1, so an empty window gives zero means.
 */
#include "apstepstatistics.h"

#include <algorithm>

namespace {

// Time at which the straight line from sample i - 1 to sample i passes the level.
double crossingTime(const QVector<QPointF>& trace, int i, double level) {
    // Linear interpolation between the two samples, so i must be at least 1; e.g. a = (0, -60), b
    // = (1, -40) and level -50 give 0.5.
    const QPointF& a = trace[i - 1];
    const QPointF& b = trace[i];
    return a.x() + (b.x() - a.x()) * (level - a.y()) / (b.y() - a.y());
}

// Result of one rise scan: whether each slope level was passed and the interpolated time it was
// first passed, plus the steepest central difference seen.
struct Rise {
    bool lowCrossed = false;
    bool highCrossed = false;
    double tLow = 0.0;
    double tHigh = 0.0;
    int steepest = -1;  // m: the sample whose neighbours differ most, -1 without a rise
    double steepestRise = 0.0;
};

// The rising scan from `start` up to (not including) the peak.
Rise scanRise(const QVector<QPointF>& trace, int start, int peak, double low, double high) {
    Rise rise;
    const int end = std::min(peak, trace.size() - 1);
    // Starting at index 1 keeps i - 1 valid, and ending one before the last sample keeps i + 1
    // valid; a peak at index 0 or 1 gives no iterations.
    for (int i = std::max(start, 1); i < end; ++i) {
        const double v = trace[i].y();
        // Only the first sample above each level counts, so a later dip and recrossing does not
        // move tLow or tHigh.
        if (!rise.lowCrossed && v > low) {
            rise.lowCrossed = true;
            rise.tLow = crossingTime(trace, i, low);
        }
        if (!rise.highCrossed && v > high) {
            rise.highCrossed = true;
            rise.tHigh = crossingTime(trace, i, high);
        }
        // Central difference over two sample spacings; only positive values are kept, so a flat or
        // falling rise leaves steepest at -1.
        const double d = trace[i + 1].y() - trace[i - 1].y();
        if (d > 0.0 && d > rise.steepestRise) {
            rise.steepestRise = d;
            rise.steepest = i;
        }
    }
    return rise;
}

// Time from the peak until the voltage first falls below the level before the trough; 0 when
// it does not.
double duration(const QVector<QPointF>& trace, int peak, double peakTime, int trough, double level) {
    // Searches from the peak up to, but not including, the trough; the first sample below the
    // level gives the interpolated crossing time minus the peak time.
    const int end = std::min(trough, trace.size());
    for (int i = std::max(peak, 1); i < end; ++i) {
        if (trace[i].y() < level) {
            return crossingTime(trace, i, level) - peakTime;
        }
    }
    return 0.0;
}

double sum(const QVector<double>& values) {
    double total = 0.0;
    for (double v : values) {
        total += v;
    }
    return total;
}

// Maps an index into 0 .. size - 1; the caller only reaches this with a non-empty trace.
int clampIndex(int index, int size) {
    return std::max(0, std::min(index, size - 1));
}

} // namespace

ApStepStatistics apStepStatistics(const ApStatisticsResult_t& result, double activation, double slopeFrom,
                                  double slopeTo, double firstApd, double secondApd) {
    ApStepStatistics s;
    const QVector<QPointF>& trace = result.trace;
    // A malformed result never makes the view read outside the trace.
    const int n = trace.isEmpty() ? 0
                                  : std::min({result.peaks.size(), result.peakIndices.size(), result.troughs.size(),
                                              result.troughIndices.size()});
    s.firstApds.reserve(n);
    s.secondApds.reserve(n);
    s.slopes.reserve(n);
    s.maxSlopes.reserve(n);
    s.apdDrawings.reserve(n);
    // Two slope drawings per AP: the triangle, then the tangent.
    s.slopeDrawings.reserve(2 * n);

    // The first rise scan starts at sample 1; each later scan starts at the previous trough (see
    // the end of the loop).
    int start = 1;
    for (int k = 0; k < n; ++k) {
        const QPointF peak = result.peaks[k];
        const QPointF trough = result.troughs[k];
        const int ip = clampIndex(result.peakIndices[k], trace.size());
        const int it = clampIndex(result.troughIndices[k], trace.size());
        const double vp = peak.y();

        // E.g. activation -50, peak 30, slopeFrom 0.1 and slopeTo 0.9 give low -42 and high 22.
        const double low = activation + slopeFrom * (vp - activation);
        const double high = activation + slopeTo * (vp - activation);
        const Rise rise = scanRise(trace, start, ip, low, high);
        // Equal crossing times would divide by zero, so they also count as no slope.
        const bool bothCrossed = rise.lowCrossed && rise.highCrossed && rise.tHigh != rise.tLow;
        s.slopes.append(bothCrossed ? (high - low) / (rise.tHigh - rise.tLow) : 0.0);
        double maxSlope = 0.0;
        if (rise.steepest >= 0) {
            // The difference spans two sample intervals; e.g. a rise of 20 over 0.002 s gives a
            // slope of 10000.
            const double span = trace[rise.steepest + 1].x() - trace[rise.steepest - 1].x();
            maxSlope = span > 0.0 ? rise.steepestRise / span : 0.0;
        }
        s.maxSlopes.append(maxSlope);
        // Closed triangle: along the rise from (tLow, low) to (tHigh, high), straight down to low,
        // then back to the start.
        s.slopeDrawings.append(bothCrossed ? QVector<QPointF>{{rise.tLow, low}, {rise.tHigh, high},
                                                              {rise.tHigh, low}, {rise.tLow, low}}
                                           : QVector<QPointF>());
        if (maxSlope > 0.0) {
            // Through the sample after the steepest one.
            const QPointF through = trace[rise.steepest + 1];
            // The tangent runs from the activation level up to the peak voltage: x = through.x +
            // (y - through.y) / maxSlope.
            s.slopeDrawings.append({{through.x() + (activation - through.y()) / maxSlope, activation},
                                    {through.x() + (vp - through.y()) / maxSlope, vp}});
        } else {
            s.slopeDrawings.append(QVector<QPointF>());
        }

        // E.g. a peak at 30 and a trough at -70 give amplitude 100; fractions 0.3 and 0.7 put the
        // levels at 0 and -40.
        const double amplitude = vp - trough.y();
        const double level1 = vp - firstApd * amplitude;
        const double level2 = vp - secondApd * amplitude;
        const double apd1 = duration(trace, ip, peak.x(), it, level1);
        const double apd2 = duration(trace, ip, peak.x(), it, level2);
        s.firstApds.append(apd1);
        s.secondApds.append(apd2);
        const double tp = peak.x();
        s.apdDrawings.append({{tp, vp},
                              {tp, level1},
                              {tp + apd1, level1},
                              {tp, level1},
                              {tp, level2},
                              {tp + apd2, level2},
                              {tp, level2},
                              {tp, trough.y()},
                              {trough.x(), trough.y()}});

        // Intervals exist only between consecutive peaks, so the last AP adds none.
        if (k < n - 1) {
            const double nextPeak = result.peaks[k + 1].x();
            const double period = nextPeak - tp;
            s.periods.append(period);
            s.frequencies.append(1.0 / period);
            // Consecutive intervals alternate between the peak height and 0.9 of it.
            const double height = k % 2 == 0 ? vp : 0.9 * vp;
            s.frequencyPoints.append({tp, height});
            s.frequencyPoints.append({nextPeak, height});
        }
        // The next AP's rise scan starts at this trough.
        start = it;
    }

    // With n = 0 or 1 the interval lists are empty and the divisor is 1, so those means come out
    // as 0.
    const double intervals = std::max(n - 1, 1);
    const double aps = std::max(n, 1);
    s.meanFrequency = sum(s.frequencies) / intervals;
    s.meanPeriod = sum(s.periods) / intervals;
    s.meanFirstApd = sum(s.firstApds) / aps;
    s.meanSecondApd = sum(s.secondApds) / aps;
    s.meanSlope = sum(s.slopes) / aps;
    s.meanMaxSlope = sum(s.maxSlopes) / aps;
    return s;
}
