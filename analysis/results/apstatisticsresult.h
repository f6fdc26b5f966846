#ifndef APSTATISTICSRESULT_H
#define APSTATISTICSRESULT_H

#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QVector>

// The complete action potentials of one window, each given by its peak and its trough, in time
// order. Times in seconds from the start of the window, voltages in the voltage range's unit;
// indices are frames within the window, so trace[peakIndices[k]] == peaks[k].
struct ApStatisticsResult_t {
    QVector<QPointF> trace;
    QVector<QPointF> peaks;
    QVector<int> peakIndices;
    QVector<QPointF> troughs;
    QVector<int> troughIndices;
    int passIndex = -1;  // window of the run: -1 after a reset, 0 for the first
    QString voltageUnit;
};

Q_DECLARE_METATYPE(ApStatisticsResult_t)

#endif
