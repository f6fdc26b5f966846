/*
 * Builds the Alder board's tables as fresh vectors on each call: four voltage-clamp current
 * ranges, nominal and real sampling rates, and the offset control.
 */
#include "aldertables.h"

#include "boardtables.h"

namespace dvkCommLib {
namespace alder {

std::vector<RangedMeasurement_t> vcCurrentRanges() {
    // Resolution is full scale over 32768, so the 2 nA range resolves about 61 fA per code.
    return {{-200.0, 200.0, 200.0 / 32768.0, PfxPico, "A"},
            {-2.0, 2.0, 2.0 / 32768.0, PfxNano, "A"},
            {-20.0, 20.0, 20.0 / 32768.0, PfxNano, "A"},
            {-200.0, 200.0, 200.0 / 32768.0, PfxNano, "A"}};
}

std::vector<Measurement> samplingRates() {
    std::vector<Measurement> rates;
    for (double kHz : {1.25, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0}) {
        rates.push_back({kHz, PfxKilo, "Hz"});
    }
    return rates;
}

std::vector<Measurement> realSamplingRates() {
    // The four slowest rates run at 0.9765625 of their nominal value.
    std::vector<Measurement> rates;
    // For example, 1.25 x 0.9765625 = 1.220703125; the three fastest rates match their nominal
    // entries.
    for (double kHz : {1.220703125, 4.8828125, 9.765625, 19.53125, 50.0, 100.0, 200.0}) {
        rates.push_back({kHz, PfxKilo, "Hz"});
    }
    return rates;
}

CompensationControl_t offsetControl() {
    // Code 1023 is -50 + 1023 x 0.09765625 = 49.90234375 mV; code 512 gives 0 mV.
    return compensationControl(true, -50.0, 49.90234375, 1024, OffsetCodeResolution, 2, 0.0, PfxMilli, "V",
                               "Offset");
}

} // namespace alder
} // namespace dvkCommLib
