#ifndef HISTOGRAMBINS_H
#define HISTOGRAMBINS_H

#include <vector>

// The bin of value x among `bins` bins of `width` from `minimum`: values below the first bin
// fall into it, values at or above the last bin's end (and NaN) into an end bin. The bin is
// limited before it becomes an integer, so far-off values are well defined.
int histogramBin(double x, double minimum, double width, int bins);

// Bins holding the 5 % and 95 % points of `total` counted values: the first bin whose
// cumulative count reaches qRound(0.05 total), and the last bin whose preceding cumulative
// count is at most qRound(0.95 total).
struct HistogramSpread {
    int lowerBin = 0;
    int upperBin = 0;
};
HistogramSpread histogramSpread(const std::vector<int>& counts, int total);

#endif
