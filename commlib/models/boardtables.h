#ifndef DVKCOMMLIB_BOARDTABLES_H
#define DVKCOMMLIB_BOARDTABLES_H

// Small helpers of the board constructors that fill their own compensation tables.

#include <cstdint>
#include <vector>

#include "commlibtypes.h"

namespace dvkCommLib {

// Unit prefix indices (unitPrefixes).
constexpr int32_t PfxPico = 1;
constexpr int32_t PfxNano = 2;
constexpr int32_t PfxMicro = 3;
constexpr int32_t PfxMilli = 4;
constexpr int32_t PfxKilo = 6;
constexpr int32_t PfxMega = 7;

// A compensation control as a model declares it; maxCompensable starts at the maximum.
inline CompensationControl_t compensationControl(bool implemented, double min, double max, double steps, double step,
                                                 int32_t decimals, double value, int32_t prefix, const char* unit,
                                                 const char* name) {
    CompensationControl_t c;
    c.implemented = implemented;
    c.min = min;
    c.max = max;
    c.maxCompensable = max;
    c.steps = steps;
    c.step = step;
    c.decimals = decimals;
    c.value = value;
    c.prefix = prefix;
    c.unit = unit;
    c.name = name;
    return c;
}

// The resistance-compensation controls that every board shows alike.
inline CompensationControl_t accessResistanceControl() {
    return compensationControl(true, 0.0, 100.0, 1001.0, 0.1, 1, 0.0, PfxMega, "Ohm", "Access\nResistance");
}
inline CompensationControl_t correctionPercentageControl() {
    return compensationControl(true, 0.0, 100.0, 101.0, 1.0, 1, 0.0, UnitPfxNone, "%", "Correction\nPercentage");
}
inline CompensationControl_t predictionPercentageControl() {
    return compensationControl(true, 0.0, 150.0, 151.0, 1.0, 1, 100.0, UnitPfxNone, "%", "Prediction\nPercentage");
}

// The compensation codes last written to each channel: one list per register,
// one entry per channel.
class LastWrittenCodes {
public:
    // One register per entry of `codes`, each channel at that code.
    void reset(uint16_t channels, const std::vector<uint16_t>& codes) {
        lists.assign(codes.size(), {});
        for (size_t i = 0; i < codes.size(); i++) {
            lists[i].assign(channels, codes[i]);
        }
    }

    // Writes pair i as (base + i, codes[i]) and answers whether any code differs from
    // the channel's last written ones (always true for a channel without any).
    bool fill(std::vector<uint16_t>& payload, uint16_t base, uint16_t channel,
              const std::vector<uint16_t>& codes) const {
        const size_t n = codes.size();
        if (payload.size() < 2 * n) {
            payload.resize(2 * n, 0);
        }
        bool changed = false;
        for (size_t i = 0; i < n; i++) {
            payload[2 * i] = static_cast<uint16_t>(base + i);
            payload[2 * i + 1] = codes[i];
            changed = changed || i >= lists.size() || channel >= lists[i].size() || lists[i][channel] != codes[i];
        }
        return changed;
    }

    // Takes the code words of an acknowledged payload.
    void record(const std::vector<uint16_t>& payload, uint16_t channel) {
        for (size_t i = 0; i < lists.size() && 2 * i + 1 < payload.size(); i++) {
            if (channel < lists[i].size()) {
                lists[i][channel] = payload[2 * i + 1];
            }
        }
    }

private:
    std::vector<std::vector<uint16_t>> lists;
};

} // namespace dvkCommLib

#endif
