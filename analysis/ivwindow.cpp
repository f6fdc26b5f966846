/*
 * Reduces a window of interleaved frames to one I/V point. The voltage is always a mean. The
 * current is reduced by mean, running maximum, running minimum or largest distance from the mean.
 */
#include "ivwindow.h"

#include <cmath>
#include <limits>

namespace {

double meanAt(const QVector<double>& window, int nCh, int offset) {
    // Integer division drops a trailing partial frame; zero frames make the division below 0/0.
    const int frames = window.size() / nCh;
    const double* w = window.constData();
    double sum = 0.0;
    for (int o = 0; o < frames * nCh; o += nCh) {
        sum += w[o + offset];
    }
    return sum / frames; // NaN without frames
}

} // namespace

bool ivWindowPoint(const QVector<double>& window, int nCh, int voltageOffset, int currentOffset, int mode,
                   QPointF& point) {
    if (mode < IvAverage || mode > IvPeak) {
        return false;
    }
    const double voltage = meanAt(window, nCh, voltageOffset);
    const int end = window.size() / nCh * nCh;
    const double* w = window.constData();
    double y = 0.0;
    switch (mode) {
    case IvAverage:
        y = meanAt(window, nCh, currentOffset);
        break;
    case IvMaximum:
        // Starting at the lowest double lets any sample replace it; an empty window keeps this
        // start value.
        y = std::numeric_limits<double>::lowest();
        for (int o = 0; o < end; o += nCh) {
            if (w[o + currentOffset] > y) {
                y = w[o + currentOffset];
            }
        }
        break;
    case IvMinimum:
        y = std::numeric_limits<double>::max();
        for (int o = 0; o < end; o += nCh) {
            if (w[o + currentOffset] < y) {
                y = w[o + currentOffset];
            }
        }
        break;
    default: {
        const double mean = meanAt(window, nCh, currentOffset);
        // Below any distance, so a window of equal values peaks at its first one.
        double farthest = -1.0;
        for (int o = 0; o < end; o += nCh) {
            // Values 1, 5 and 2 have mean 8/3 and distances of about 1.67, 2.33 and 0.67, so y is
            // 5.
            const double distance = std::fabs(w[o + currentOffset] - mean);
            if (distance > farthest) {
                farthest = distance;
                y = w[o + currentOffset];
            }
        }
        break;
    }
    }
    point = QPointF(voltage, y);
    return true;
}
