/*
 * Maps values to clamped bin indices and finds the bins at the 5 % and 95 % points of a cumulative
 * count.
 */
#include "histogrambins.h"

#include <QtGlobal>

#include <cmath>

int histogramBin(double x, double minimum, double width, int bins) {
    const double bin = std::floor((x - minimum) / width);
    // Negative, zero and NaN quotients all fail this test and land in bin 0.
    if (!(bin > 0.0)) { // NaN included
        return 0;
    }
    if (bin >= bins - 1) {
        return bins - 1;
    }
    return static_cast<int>(bin);
}

HistogramSpread histogramSpread(const std::vector<int>& counts, int total) {
    // For total 200, lo is 10 and hi is 190.
    const long lo = qRound(0.05 * total);
    const long hi = qRound(0.95 * total);
    HistogramSpread spread;
    bool lowerFound = false;
    long before = 0; // cumulative count of the bins before b
    for (size_t b = 0; b < counts.size(); b++) {
        if (before <= hi) {
            spread.upperBin = static_cast<int>(b);
        }
        const long through = before + counts[b];
        if (!lowerFound && through >= lo) {
            spread.lowerBin = static_cast<int>(b);
            lowerFound = true;
        }
        before = through;
    }
    return spread;
}
