#ifndef DVKCOMMLIB_ROWANARITHMETIC_H
#define DVKCOMMLIB_ROWANARITHMETIC_H

#include <array>
#include <cstdint>
#include <vector>

#include "commlibtypes.h"

// Compensation arithmetic of the Rowan chip: which values the chip can encode,
// the eight register codes of one channel, and how far each value may go given
// the others. Pure functions of a board's constants and one channel's state, so
// every board built on the chip feeds them its own tables.
namespace dvkCommLib::rowan {

// Codes from `min` to `max` in steps of `step`.
struct Span_t {
    double min = 0.0;
    double step = 1.0;
    double max = 0.0;
};

Span_t spanOf(const CompensationControl_t& control);

// min - step/2 < x < max + step/2: a value is accepted up to half a step beyond either limit.
bool within(double x, const Span_t& span);

// The chip's own ranges, which no control shows.
struct RegisterRanges_t {
    Span_t membraneFine;   // membrane capacitance up to its max
    Span_t membraneCoarse; // beyond membraneFine.max; its codes carry CoarseMembraneFlag
    Span_t timeConstant;   // Cm x Rs
    Span_t correction;     // Rs x correction / correctionPercentDivisor (starts at 0)
    Span_t predictionTau;  // Cm x Rs x prediction / predictionPercentDivisor / predictionDivisor
    double correctionPercentDivisor = 100.0;
    double predictionPercentDivisor = 100.0;
    double predictionDivisor = 2.0;
};

// The limits taken from the board's controls.
struct ControlSpans_t {
    Span_t pipette;
    Span_t membrane;
    Span_t accessResistance;
    Span_t correctionPercentage;
    Span_t predictionPercentage;
    Span_t leakA; // voltage-clamp current ranges below leakBFromRange
    Span_t leakB; // the others
    Span_t ccPipette;
    Span_t bridge;
};

struct Constants_t {
    RegisterRanges_t registers;
    ControlSpans_t controls;
    uint16_t leakBFromRange = 2;
};

// The register pairs of one channel, in address order.
enum Register_t : uint16_t {
    RegPipette = 0,
    RegMembrane = 1,
    RegTimeConstant = 2,
    RegCorrection = 3,
    RegPrediction = 4,
    RegLeak = 5,
    RegCCPipette = 6,
    RegBridge = 7,
    RegistersNum = 8
};

// One channel: values in the prefixes of their controls, the two group master
// flags and the user's enable flag of each compensation.
struct ChannelState_t {
    double pipette = 0.0;          // pF
    double ccPipette = 0.0;        // pF
    double membrane = 0.0;         // pF
    double accessResistance = 0.0; // MOhm
    double correction = 0.0;       // %
    double prediction = 0.0;       // %
    double leak = 0.0;             // nS
    double bridge = 0.0;           // MOhm
    bool voltageClampOn = false;
    bool currentClampOn = false;
    bool pipetteOn = false;
    bool membraneOn = false; // also drives the time-constant register
    bool correctionOn = false;
    bool predictionOn = false;
    bool leakOn = false;
    bool ccPipetteOn = false;
    bool bridgeOn = false;
    uint16_t vcCurrentRangeIdx = 0;
};

// The leak span that serves a voltage-clamp current range.
const Span_t& leakSpan(const Constants_t& constants, uint16_t vcCurrentRangeIdx);

// True when the chip can encode the channel's values: the voltage-clamp values
// while that group is on (whether or not each compensation is), the
// current-clamp values while theirs is.
bool valuesEncodable(const Constants_t& constants, const ChannelState_t& channel);

struct MaxCompensable_t {
    double membrane = 0.0;
    double accessResistance = 0.0;
    double correctionPercentage = 0.0;
    double predictionPercentage = 0.0;
};

// How far membrane capacitance, access resistance, correction and prediction may
// go given the channel's other values. Access resistance, correction and
// prediction count as at least one step, so nothing divides by zero.
MaxCompensable_t maxCompensable(const Constants_t& constants, const ChannelState_t& channel);

using Codes_t = std::array<uint16_t, RegistersNum>;
constexpr uint16_t OffCode = 0xFF;
constexpr uint16_t CoarseMembraneFlag = 0x100;

// The eight register codes: 0xFF - round(x) where the group and the compensation are
// on, 0xFF where not. Each code is clamped to its register's span 0 to 0xFF, since a
// stored value need not pass the test any more (a leak value after a range change);
// the membrane code carries CoarseMembraneFlag beyond the fine range, on or off.
Codes_t registerCodes(const Constants_t& constants, const ChannelState_t& channel);

// Writes pair k as (base + k, codes[k]) in words 2k and 2k + 1 (the payload grows
// to eight pairs when shorter).
void writeRegisterPairs(const Codes_t& codes, uint16_t base, std::vector<uint16_t>& payload);

// The codes last written to each channel: one list per register, one entry per channel.
class WrittenCodes_t {
public:
    // `channels` entries per list, all 0.
    void reset(uint16_t channels);
    // True when any code differs from the channel's, or the channel has none.
    bool differ(uint16_t channel, const Codes_t& codes) const;
    // Takes the value words 2k + 1 of an acknowledged payload.
    void record(uint16_t channel, const std::vector<uint16_t>& payload);
    uint16_t code(uint16_t channel, Register_t reg) const;

private:
    std::array<std::vector<uint16_t>, RegistersNum> lists;
};

} // namespace dvkCommLib::rowan

#endif
