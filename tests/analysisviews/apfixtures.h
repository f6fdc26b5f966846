#ifndef APFIXTURES_H
#define APFIXTURES_H

#include "apstatisticsresult.h"
#include "apthresholdresult.h"

#include <QVector>

#include <algorithm>
#include <cmath>

// A train of triangular spikes: `lead` samples at the trough voltage, then per spike a linear
// rise over `rise` samples to the peak, a linear fall over `fall` samples to the trough and
// `holds[k]` samples held at the trough. Peaks and troughs are those the analysis finds: the
// top sample and the first sample back at the trough.
struct SpikeTrain {
    double dt = 1e-4;
    double trough = -70.0;
    double peak = 30.0;
    int lead = 20;
    int rise = 20;
    int fall = 40;
    QVector<int> holds = {20, 35, 50};

    double riseRate() const {
        return (peak - trough) / (rise * dt);
    }
    double fallRate() const {
        return (peak - trough) / (fall * dt);
    }

    ApStatisticsResult_t result(int passIndex = 0) const {
        ApStatisticsResult_t r;
        r.passIndex = passIndex;
        r.voltageUnit = QStringLiteral("mV");
        QVector<double> v(lead, trough);
        for (int hold : holds) {
            for (int i = 1; i <= rise; ++i) {
                v.append(trough + i * (peak - trough) / rise);
            }
            r.peakIndices.append(v.size() - 1);
            for (int i = 1; i <= fall; ++i) {
                v.append(peak - i * (peak - trough) / fall);
            }
            r.troughIndices.append(v.size() - 1);
            v.append(QVector<double>(hold, trough));
        }
        for (int i = 0; i < v.size(); ++i) {
            r.trace.append(QPointF(i * dt, v[i]));
        }
        for (int k = 0; k < r.peakIndices.size(); ++k) {
            r.peaks.append(r.trace[r.peakIndices[k]]);
            r.troughs.append(r.trace[r.troughIndices[k]]);
        }
        return r;
    }
};

// A result of a hand-written trace; peaks and troughs given by their frame indices.
inline ApStatisticsResult_t handResult(const QVector<double>& v, const QVector<int>& peaks, const QVector<int>& troughs,
                                       double dt = 1e-3) {
    ApStatisticsResult_t r;
    r.passIndex = 0;
    r.voltageUnit = QStringLiteral("mV");
    for (int i = 0; i < v.size(); ++i) {
        r.trace.append(QPointF(i * dt, v[i]));
    }
    for (int k = 0; k < peaks.size(); ++k) {
        r.peakIndices.append(peaks[k]);
        r.peaks.append(r.trace[peaks[k]]);
        r.troughIndices.append(troughs[k]);
        r.troughs.append(r.trace[troughs[k]]);
    }
    return r;
}

// One step of an AP threshold run: a flat trace with one maximum.
inline ApThresholdResult_t thresholdStep(int passIndex, bool detected, double maximumTime, double maximumVoltage,
                                         double current) {
    ApThresholdResult_t r;
    r.passIndex = passIndex;
    r.voltageUnit = QStringLiteral("mV");
    r.currentUnit = QStringLiteral("pA");
    r.detected = detected;
    r.maximum = QPointF(maximumTime, maximumVoltage);
    r.currentAtMaximum = current;
    for (int i = 0; i < 100; ++i) {
        const double t = i * 0.001;
        r.trace.append(QPointF(t, i == qRound(maximumTime / 0.001) ? maximumVoltage : -70.0));
    }
    return r;
}

// Membrane voltage of a smooth action potential `t` seconds after its onset: a slow
// depolarisation, the upstroke to +35, repolarisation to -75 and the recovery to rest (-65).
inline double apShape(double t) {
    const double ms = t * 1000.0;
    const double pi = 3.14159265358979323846;
    if (ms < 3.0) {
        return -65.0 + 15.0 * (ms / 3.0) * (ms / 3.0);
    }
    if (ms < 3.6) {
        const double s = std::sin(pi / 2.0 * (ms - 3.0) / 0.6);
        return -50.0 + 85.0 * s * s;
    }
    if (ms < 6.0) {
        return 35.0 - 110.0 * (1.0 - std::cos(pi * (ms - 3.6) / 2.4)) / 2.0;
    }
    return -65.0 - 10.0 * std::exp(-(ms - 6.0) / 5.0);
}

// Adds the peaks and troughs the analysis would find to a result whose spikes start at the
// given frames: the highest sample of each spike, then the lowest before the next.
inline void markSpikes(ApStatisticsResult_t& r, const QVector<int>& onsets) {
    for (int k = 0; k < onsets.size(); ++k) {
        const int end = k + 1 < onsets.size() ? onsets[k + 1] : r.trace.size();
        int peak = onsets[k];
        for (int i = onsets[k]; i < end; ++i) {
            if (r.trace[i].y() > r.trace[peak].y()) {
                peak = i;
            }
        }
        int trough = peak;
        for (int i = peak; i < end; ++i) {
            if (r.trace[i].y() < r.trace[trough].y()) {
                trough = i;
            }
        }
        r.peakIndices.append(peak);
        r.peaks.append(r.trace[peak]);
        r.troughIndices.append(trough);
        r.troughs.append(r.trace[trough]);
    }
}

// `frames` samples at `dt` holding `spikes` smooth action potentials spaced evenly after a
// tenth of the window, at rest -65 mV between them.
inline ApStatisticsResult_t shapedSpikes(int frames, int spikes, double dt, int passIndex) {
    ApStatisticsResult_t r;
    r.passIndex = passIndex;
    r.voltageUnit = QStringLiteral("mV");
    const int first = frames / 10;
    const int spacing = spikes > 0 ? (frames - first) / spikes : frames;
    QVector<int> onsets;
    for (int k = 0; k < spikes; ++k) {
        onsets.append(first + k * spacing);
    }
    r.trace.reserve(frames);
    int next = 0;
    for (int i = 0; i < frames; ++i) {
        while (next + 1 < onsets.size() && i >= onsets[next + 1]) {
            ++next;
        }
        const double v = onsets.isEmpty() || i < onsets[0] ? -65.0 : apShape((i - onsets[next]) * dt);
        r.trace.append(QPointF(i * dt, v));
    }
    markSpikes(r, onsets);
    return r;
}

// A current-clamp step: rest at -70 mV, a step of `depolarisation` mV charging with 20 ms from
// a fifth to four fifths of the window, and `spikes` action potentials on top of it.
inline ApThresholdResult_t currentStep(int passIndex, int frames, double dt, double current, double depolarisation,
                                       int spikes) {
    ApThresholdResult_t r;
    r.passIndex = passIndex;
    r.voltageUnit = QStringLiteral("mV");
    r.currentUnit = QStringLiteral("pA");
    r.detected = spikes > 0;
    const int on = frames / 5;
    const int off = frames * 4 / 5;
    const int spacing = spikes > 0 ? (off - on) / (spikes + 1) : 0;
    r.trace.reserve(frames);
    r.maximum = QPointF(0.0, -1e300);
    for (int i = 0; i < frames; ++i) {
        const double t = i * dt;
        double v = -70.0;
        if (i >= on && i < off) {
            v += depolarisation * (1.0 - std::exp(-(i - on) * dt / 0.02));
            const int k = spacing > 0 ? (i - on) / spacing : 0;
            if (spikes > 0 && k >= 1 && k <= spikes) {
                v = std::max(v, apShape((i - on - k * spacing) * dt) + 5.0);
            }
        } else if (i >= off) {
            v += depolarisation * std::exp(-(i - off) * dt / 0.02);
        }
        r.trace.append(QPointF(t, v));
        if (v > r.maximum.y()) {
            r.maximum = QPointF(t, v);
            r.currentAtMaximum = current;
        }
    }
    return r;
}

#endif
