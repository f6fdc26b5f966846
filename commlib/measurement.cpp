/*
 * Converts measurement values between prefix indices 0 to 10, each step being a factor of 1000,
 * and turns them into short fixed-point texts. `prefixStep` picks the table power and direction,
 * and `rescale` applies it to single values or whole ranges. The formatters print with six
 * decimals, cut to a character limit without touching the integer part, trim trailing zeros, and
 * append the prefix text and unit.
 */
#include "measurement.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace dvkCommLib {

const std::array<std::string, UnitPfxNum> unitPrefixes = {"f", "p", "n", "u", "m", " ", "k", "M", "G", "T", "P"};

const std::array<double, UnitPfxNum> powersOf1000 = {1.0,  1.0e3,  1.0e6,  1.0e9,  1.0e12, 1.0e15,
                                                     1.0e18, 1.0e21, 1.0e24, 1.0e27, 1.0e30};

// The table index of moving from prefix `from` to prefix `to`, and whether that divides:
// computed in 64 bits so that prefixes far outside the table cannot overflow, and held to
// the table before anyone indexes it.
struct PrefixStep_t {
    int index;
    bool divide;
};

// Example: from 5 (none) to 4 (m), diff is -1, so index 1 with no divide, and 0.5 V becomes 500
// mV. From 0 to 20, diff is 20 and the index is clamped to 10.
static PrefixStep_t prefixStep(int from, int to) {
    const int64_t diff = static_cast<int64_t>(to) - static_cast<int64_t>(from);
    const int64_t magnitude = diff < 0 ? -diff : diff;
    const int index = magnitude >= UnitPfxNum ? UnitPfxNum - 1 : static_cast<int>(magnitude);
    return PrefixStep_t{index, diff > 0};
}

double prefixFactor(int from, int to) {
    const PrefixStep_t step = prefixStep(from, to);
    // A step up returns a reciprocal, e.g. from 5 to 6 gives 1/1000.
    return step.divide ? 1.0 / powersOf1000[step.index] : powersOf1000[step.index];
}

// Divide (rather than multiply by a reciprocal) so that 0.5 V -> 500 mV -> 0.5 V is exact.
static double rescale(double value, int from, int to) {
    const PrefixStep_t step = prefixStep(from, to);
    return step.divide ? value / powersOf1000[step.index] : value * powersOf1000[step.index];
}

void Measurement::convertValue(int newPrefix) {
    // The old prefix must still be in place while rescaling, so the prefix is updated afterwards.
    value = rescale(value, prefix, newPrefix);
    prefix = newPrefix;
}

double Measurement::getNoPrefixValue() const {
    // Returns the base-unit value and leaves the measurement itself unchanged.
    return rescale(value, prefix, UnitPfxNone);
}

void RangedMeasurement_t::convertValue(int newPrefix) {
    // All three fields are converted with the old prefix before it is replaced.
    min = rescale(min, prefix, newPrefix);
    max = rescale(max, prefix, newPrefix);
    step = rescale(step, prefix, newPrefix);
    prefix = newPrefix;
}

// `%f` always prints six decimals. The 64-byte stack buffer covers ordinary values, and a huge
// value such as 1e300 is printed again into a buffer sized from the length returned. An encoding
// error gives an empty string.
static std::string fixedText(double value) {
    char small[64];
    int len = std::snprintf(small, sizeof(small), "%f", value);
    if (len < 0) {
        return std::string();
    }
    if (static_cast<size_t>(len) < sizeof(small)) {
        return std::string(small, static_cast<size_t>(len));
    }
    std::vector<char> big(static_cast<size_t>(len) + 1);
    std::snprintf(big.data(), big.size(), "%f", value);
    return std::string(big.data(), static_cast<size_t>(len));
}

// Example: 12.345 prints "12.345000". With `maxChars` 4, `integerLen` is 2, so 4 characters are
// kept, giving "12.3". With 1234.5 and `maxChars` 3, all four integer digits are kept, giving
// "1234".
std::string formatValue(const Measurement& meas, unsigned int maxChars) {
    std::string text = fixedText(meas.value);

    // Cut to the limit, but never into the integer part: a shorter number of the
    // wrong magnitude is worse than a text that is too wide.
    size_t point = text.find('.');
    size_t integerLen = point == std::string::npos ? text.size() : point;
    size_t keep = maxChars > integerLen ? maxChars : integerLen;
    if (text.size() > keep) {
        text.resize(keep);
    }

    // Trailing zeros are trimmed only while a point remains: "12.30" becomes "12.3" and "5.000"
    // becomes "5".
    point = text.rfind('.');
    if (point != std::string::npos) {
        size_t lastNonZero = text.find_last_not_of('0');
        if (lastNonZero == std::string::npos) {
            return "0";
        }
        if (lastNonZero == point) {
            text.resize(point);
        } else if (lastNonZero > point) {
            text.resize(lastNonZero + 1);
        }
    }
    // An empty text or one of zeros only collapses to "0".
    if (text.empty() || text.find_first_not_of('0') == std::string::npos) {
        return "0";
    }
    return text;
}

std::string formatMeasurement(const Measurement& meas, int maxChars) {
    // A prefix outside the table prints as the blank prefix without rescaling the value. A limit
    // of zero or below keeps only the integer part, so 0.5 prints as "0".
    int prefix = meas.prefix >= 0 && meas.prefix < UnitPfxNum ? meas.prefix : UnitPfxNone;
    return formatValue(meas, maxChars > 0 ? static_cast<unsigned int>(maxChars) : 0u) + " " + unitPrefixes[prefix] +
           meas.unit;
}

// Moves the prefix so the magnitude lies in [1, 1000). Example: 1500 at prefix 5 becomes 1.5 at
// prefix 6, then "1.5 k" plus the unit. Likewise 0.002 becomes "2 m". The loops stop at prefixes
// 10 and 0, and NaN keeps its prefix because every comparison fails.
std::string formatNiceMeasurement(const Measurement& meas) {
    Measurement nice = meas;
    if (nice.value == 0.0 || std::isinf(nice.value)) {
        nice.prefix = UnitPfxNone;
    } else {
        while (std::fabs(nice.value) >= 1000.0 && nice.prefix < UnitPfxNum - 1) {
            nice.prefix++;
            nice.value /= 1000.0;
        }
        if (std::fabs(nice.value) < 1.0) {
            while (nice.prefix > 0) {
                nice.prefix--;
                nice.value *= 1000.0;
                if (std::fabs(nice.value) >= 1.0) {
                    break;
                }
            }
        }
    }
    return formatMeasurement(nice, 5);
}

std::string formatRangeMax(const RangedMeasurement_t& range, unsigned int maxChars) {
    // Only `max` is formatted; `min` and `step` play no part.
    Measurement max{range.max, range.prefix, range.unit};
    return formatValue(max, maxChars);
}

std::string formatRangedMeasurement(const RangedMeasurement_t& range, int maxChars) {
    // Same prefix fallback and negative-limit handling as `formatMeasurement`.
    int prefix = range.prefix >= 0 && range.prefix < UnitPfxNum ? range.prefix : UnitPfxNone;
    return formatRangeMax(range, maxChars > 0 ? static_cast<unsigned int>(maxChars) : 0u) + " " +
           unitPrefixes[prefix] + range.unit;
}

} // namespace dvkCommLib
