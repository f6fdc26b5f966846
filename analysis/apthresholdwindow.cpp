/*
 * Scans the frames of one window once, building the voltage trace while noting any threshold
 * crossing and the highest voltage.
 */
#include "apthresholdwindow.h"

#include <limits>

void apThresholdWindow(const QVector<double>& window, int nCh, int voltageOffset, int currentOffset,
                       double threshold, double dt, ApThresholdResult_t& result) {
    const int frames = window.size() / nCh;
    result.trace.resize(frames);
    result.maximum.setY(std::numeric_limits<double>::lowest());
    result.detected = false;
    const double* w = window.constData();
    QPointF* trace = result.trace.data();
    for (int k = 0; k < frames; k++) {
        const int o = k * nCh;
        const double x = w[o + voltageOffset];
        trace[k] = QPointF(k * dt, x);
        if (x > threshold) {
            result.detected = true;
        }
        // Strict > keeps the first of equal maxima: voltages 5, 7, 7 put the maximum at frame 1.
        if (x > result.maximum.y()) {
            result.maximum = trace[k];
            result.currentAtMaximum = w[o + currentOffset];
        }
    }
}
