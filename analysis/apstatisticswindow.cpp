/*
 * Finds action potentials in one window with a single scan of the voltage channel through three
 * states. Rising tracks the peak until the voltage drops below activation. Falling tracks the
 * trough and can start a new candidate when the voltage exceeds detection again. Each candidate
 * first appends placeholder peak and trough entries, which later samples overwrite; at the end
 * only the last candidate is removed, if it is still incomplete.
 */
#include "apstatisticswindow.h"

#include <limits>

namespace {

// Where a window stands: no action potential yet, tracking the trough, tracking the peak.
enum ApState_t { ApNone = 0, ApFalling = 1, ApRising = 2 };

// Samples at or above the trough after which an action potential is complete, less one.
constexpr int HeldTroughSamples = 10;

} // namespace

void apStatisticsWindow(const QVector<double>& window, int nCh, int voltageOffset, double detection,
                        double activation, double dt, ApStatisticsResult_t& result) {
    const int frames = window.size() / nCh;
    // Integer division: values left over after the last whole frame are ignored.
    result.trace.resize(frames);
    result.peaks.resize(0);
    result.peakIndices.resize(0);
    result.troughs.resize(0);
    result.troughIndices.resize(0);
    int apState = ApNone;
    bool incomplete = false;
    int count = 0;
    const double* w = window.constData();
    QPointF* trace = result.trace.data();
    for (int k = 0; k < frames; k++) {
        const double x = w[voltageOffset + k * nCh];
        trace[k] = QPointF(k * dt, x);
        bool starts = false;
        switch (apState) {
        case ApRising:
            if (x > result.peaks.last().y()) {
                result.peaks.last() = trace[k];
                result.peakIndices.last() = k;
            }
            if (x < activation) {
                apState = ApFalling;
            }
            break;
        case ApFalling:
            if (x >= result.troughs.last().y()) {
                // Counts samples at or above the trough: with the trough at frame 50 and frames 51
                // to 61 staying at or above it, count reaches 10 at frame 61 and the candidate is
                // complete.
                if (count++ >= HeldTroughSamples) {
                    incomplete = false;
                }
            } else {
                result.troughs.last() = trace[k];
                result.troughIndices.last() = k;
                count = 0;
            }
            // A new candidate can start from the falling state, even before the previous one is
            // complete.
            starts = x > detection;
            break;
        default:
            starts = x > detection;
            break;
        }
        if (starts) {
            apState = ApRising;
            // Placeholder y values of lowest and max mean that the first real sample after the
            // crossing always replaces the peak and the trough.
            result.peaks.append(QPointF(-0.0, std::numeric_limits<double>::lowest()));
            result.peakIndices.append(-1);
            result.troughs.append(QPointF(0.0, std::numeric_limits<double>::max()));
            result.troughIndices.append(-1);
            count = 0;
            incomplete = true;
        }
    }
    // Only the candidate still open at the window's end can be dropped here; earlier entries stay
    // as they are.
    if (incomplete && apState != ApNone) {
        result.peaks.removeLast();
        result.peakIndices.removeLast();
        result.troughs.removeLast();
        result.troughIndices.removeLast();
    }
}
