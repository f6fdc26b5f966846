#ifndef DVKCOMMLIB_ALDERTABLES_H
#define DVKCOMMLIB_ALDERTABLES_H

// Tables of the Alder board that the Birch board repeats: voltage-clamp current
// ranges, sampling rates, the offset control and the protocol limits.

#include <vector>

#include "commlibtypes.h"

namespace dvkCommLib {
namespace alder {

// +-200 pA, +-2 nA, +-20 nA, +-200 nA, each in 32768 steps per sign.
std::vector<RangedMeasurement_t> vcCurrentRanges();
// Nominal and real rates (kHz), entry by entry.
std::vector<Measurement> samplingRates();
std::vector<Measurement> realSamplingRates();
// The liquid-junction offset: -50 to 49.90234375 mV in 1024 codes.
CompensationControl_t offsetControl();
constexpr double OffsetCodeResolution = 0.09765625; // mV per code
constexpr double OffsetZeroCode = 512.0;

// Protocol limits in base units (V, s, Hz).
constexpr double VoltageProtocolMin = -0.5;
constexpr double VoltageProtocolMax = 0.5;
constexpr double VoltageProtocolStep = 0.001;
constexpr double VoltageProtocolResolution = 0.001;
constexpr double TimeProtocolMin = 0.001;
constexpr double TimeProtocolMax = 180000.0;
constexpr double TimeProtocolStep = 0.0001;
constexpr double FrequencyProtocolMin = 0.1;
constexpr double FrequencyProtocolMax = 20000.0;
constexpr double FrequencyProtocolStep = 0.1;
// Hz per code of a sine frequency.
constexpr double FrequencyProtocolResolution = 0.25 / (3.1e-06 * 2147483648.0);

constexpr uint32_t MaxProtocolItems = 15;
constexpr uint32_t OutputTriggersNum = 1;
constexpr uint32_t MaxOutputTriggers = 21;
constexpr uint16_t MaxDataMessageSize = 122;

} // namespace alder
} // namespace dvkCommLib

#endif
