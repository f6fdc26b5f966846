#ifndef NOISEREPORTRESULT_H
#define NOISEREPORTRESULT_H

#include <QMetaType>
#include <QVector>

#include "measurement.h"

// Mean and standard deviation of every channel over one analysis window. Each entry is in the
// unit and unit prefix of the applied range of its kind; channels in frame order.
struct NoiseReportResult_t {
    QVector<dvkCommLib::Measurement> voltageMeans;
    QVector<dvkCommLib::Measurement> voltageStds;
    QVector<dvkCommLib::Measurement> currentMeans;
    QVector<dvkCommLib::Measurement> currentStds;
};

Q_DECLARE_METATYPE(NoiseReportResult_t)

#endif
