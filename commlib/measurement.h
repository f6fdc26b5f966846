#ifndef DVKCOMMLIB_MEASUREMENT_H
#define DVKCOMMLIB_MEASUREMENT_H

#include <array>
#include <cstdint>
#include <string>

namespace dvkCommLib {

constexpr int UnitPfxNum = 11;
constexpr int UnitPfxNone = 5;

// Prefix texts, index 5 (a blank) meaning none; one index is a factor of 1000.
extern const std::array<std::string, UnitPfxNum> unitPrefixes;

// Exact powers of 1000, indexed by the difference of two prefix indices.
extern const std::array<double, UnitPfxNum> powersOf1000;

// Factor from prefix index `from` to `to`; out-of-table differences are clamped to the table.
double prefixFactor(int from, int to);

struct Measurement {
    double value;
    int32_t prefix;
    std::string unit;

    void convertValue(int newPrefix);
    double getNoPrefixValue() const;
};

struct RangedMeasurement_t {
    double min = 0.0;
    double max = 0.0;
    double step = 0.0;
    int32_t prefix = UnitPfxNone;
    std::string unit;

    void convertValue(int newPrefix);
};

std::string formatValue(const Measurement& meas, unsigned int maxChars);
std::string formatMeasurement(const Measurement& meas, int maxChars);
std::string formatNiceMeasurement(const Measurement& meas);
std::string formatRangeMax(const RangedMeasurement_t& range, unsigned int maxChars);
std::string formatRangedMeasurement(const RangedMeasurement_t& range, int maxChars);

} // namespace dvkCommLib

#endif
