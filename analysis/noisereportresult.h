#ifndef NOISEREPORTRESULT_H
#define NOISEREPORTRESULT_H

#include <vector>

#include "measurement.h"

// Mean and standard deviation of every channel over one analysis window. Each entry is in the
// unit and unit prefix of the applied range of its kind; channels in frame order.
struct NoiseReportResult_t {
    std::vector<dvkCommLib::Measurement> voltageMeans;
    std::vector<dvkCommLib::Measurement> voltageStandardDeviations;
    std::vector<dvkCommLib::Measurement> currentMeans;
    std::vector<dvkCommLib::Measurement> currentStandardDeviations;
};

#endif
