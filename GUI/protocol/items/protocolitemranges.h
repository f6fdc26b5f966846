#ifndef PROTOCOLITEMRANGES_H
#define PROTOCOLITEMRANGES_H

#include "measurement.h"

// Items hold durations in milliseconds and frequencies in hertz, whatever prefix the device
// library answers in.
constexpr int ProtocolTimePrefix = 4;
constexpr int ProtocolFrequencyPrefix = 5;

// The range with minimum, maximum and step rescaled to `prefix` (powers of 1000).
dvkCommLib::RangedMeasurement_t rangeInPrefix(dvkCommLib::RangedMeasurement_t range, int prefix);

#endif
