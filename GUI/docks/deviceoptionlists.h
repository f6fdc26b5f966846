#ifndef DEVICEOPTIONLISTS_H
#define DEVICEOPTIONLISTS_H

#include <vector>

#include "commlib.h"

// The option lists a connected model offers: ranges of both clamp modes, sampling rates and
// ratios, index for index as the device library numbers them.
struct DeviceOptionLists {
    std::vector<dvkCommLib::RangedMeasurement_t> vcCurrentRanges;
    std::vector<dvkCommLib::RangedMeasurement_t> ccCurrentRanges;
    std::vector<dvkCommLib::RangedMeasurement_t> vcVoltageRanges;
    std::vector<dvkCommLib::RangedMeasurement_t> ccVoltageRanges;
    std::vector<dvkCommLib::Measurement> samplingRates;
    std::vector<dvkCommLib::Measurement> realSamplingRates;
    std::vector<dvkCommLib::Measurement> filterRatios;
    std::vector<dvkCommLib::Measurement> upsamplingRatios;

    // Reads every list afresh; a list the model refuses stays empty.
    void readFrom(dvkCommLib::CommLib& library);
};

#endif
