#ifndef APFIXTURES_H
#define APFIXTURES_H

#include "apstatisticsresult.h"
#include "apthresholdresult.h"

#include <QVector>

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

#endif
