#ifndef APTHRESHOLDRESULT_H
#define APTHRESHOLDRESULT_H

#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QVector>

// One window of the action-potential threshold analysis. Times in seconds from the start of
// the window, voltages and currents in the units of the applied ranges.
struct ApThresholdResult_t {
    QVector<QPointF> trace;  // the selected voltage channel
    int passIndex = -1;      // window of the run: -1 after a reset, 0 for the first
    QString voltageUnit;
    QString currentUnit;
    bool detected = false;   // some voltage lay above the detection threshold
    QPointF maximum;         // the first of equal highest voltages
    double currentAtMaximum = 0.0; // the selected current channel in the frame of the maximum
};

Q_DECLARE_METATYPE(ApThresholdResult_t)

#endif
