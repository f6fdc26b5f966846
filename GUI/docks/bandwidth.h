#ifndef BANDWIDTH_H
#define BANDWIDTH_H

#include <QString>

#include "measurement.h"

// The band of frequencies that reaches the recorded signal: the acquisition's own limit, cut
// further by the library's digital filter when it is on.
struct BandwidthEdges_t {
    dvkCommLib::Measurement low{0.0, dvkCommLib::UnitPfxNone, "Hz"};
    dvkCommLib::Measurement high{0.0, dvkCommLib::UnitPfxNone, "Hz"};
};

struct DigitalFilterSetting_t {
    bool on = false;
    bool lowPass = true;
    double cutKHz = 1.0;
};

// New edges for the settings. A low edge of 0 keeps its prefix; the high edge is normalised and
// the low edge moved to its prefix.
void updateBandwidthEdges(BandwidthEdges_t& edges, const dvkCommLib::Measurement& samplingRate,
                          double upsamplingRatio, double filterRatio, const DigitalFilterSetting_t& filter);

// Moves the value into 1 <= |value| < 1000 with the prefix as far as the prefixes reach; 0 and
// infinite values get no prefix.
void normaliseEdge(dvkCommLib::Measurement& edge);

// "low-high unit", e.g. "0-25 kHz".
QString bandwidthText(const BandwidthEdges_t& edges);

// Limits and step of the cut frequency in kHz for a sampling rate: from 1/40 to 19/40 of the
// rate, in steps of the power of ten at or below the minimum.
dvkCommLib::RangedMeasurement_t cutFrequencyRange(const dvkCommLib::Measurement& samplingRate);

// The fewest decimals (at most 6) that hold the range's minimum, maximum and step exactly.
int cutFrequencyDecimals(const dvkCommLib::RangedMeasurement_t& range);

#endif
