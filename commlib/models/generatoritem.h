#ifndef DVKCOMMLIB_GENERATORITEM_H
#define DVKCOMMLIB_GENERATORITEM_H

#include <cstdint>

namespace dvkCommLib {

// A host message payload as the demo devices read it, in place in a ring whose
// size is a power of two (`mask` = size - 1; ~0u for a plain array).
struct PayloadView_t {
    const uint16_t* ring = nullptr;
    uint32_t start = 0;
    uint32_t mask = ~0u;
    uint32_t count = 0;

    uint16_t operator[](uint32_t i) const { return ring[(start + i) & mask]; }
    // Signed 32-bit value of words i (low half) and i + 1 (high half).
    int32_t int32At(uint32_t i) const {
        return static_cast<int32_t>(static_cast<uint32_t>((*this)[i]) | (static_cast<uint32_t>((*this)[i + 1]) << 16));
    }
};

enum GeneratorItemKind_t : uint32_t {
    GeneratorVoltageStep = 0,
    GeneratorVoltageRamp = 1,
    GeneratorVoltageSin = 2,
    GeneratorCurrentStep = 3,
    GeneratorCurrentRamp = 4,
    GeneratorCurrentSin = 5
};

// One protocol item as the demo devices hold it; p0 ... p5 in volts, amperes,
// seconds or hertz. Steps: initial level, level step, initial duration,
// duration step. Ramps: start level, -, end level, -, duration. Sines: offset,
// -, amplitude, -, frequency. p5 is never used.
struct GeneratorItem_t {
    uint32_t kind = GeneratorVoltageStep;
    double p0 = 0.0;
    double p1 = 0.0;
    double p2 = 0.0;
    double p3 = 0.0;
    double p4 = 0.0;
    double p5 = 0.0;
    uint16_t itemIdx = 0;
    uint16_t nextItem = 0;
    uint16_t repsNum = 0;
    bool applySteps = false;
};

// Code units by which the host encoded an item: the protocol resolutions of the
// selected voltage-clamp voltage range and current-clamp current range, the
// time step and the frequency resolution.
struct ItemResolutions_t {
    double voltage = 1.0;
    double current = 1.0;
    double time = 1.0;
    double frequency = 1.0;
};

constexpr uint32_t GeneratorItemWords = 16;

// True for the six item message types (0x0C02 ... 0x0C04, 0x1002 ... 0x1004).
bool isGeneratorItemMessage(uint16_t msgType);

// Decodes an item message; false (item untouched) for another type or a payload
// shorter than an item.
bool decodeGeneratorItem(uint16_t msgType, const PayloadView_t& payload, const ItemResolutions_t& res,
                         GeneratorItem_t& item);

// Holding levels carried by a register-pair message (address, value, ...).
struct HoldingLevels_t {
    bool voltageSet = false;
    bool currentSet = false;
    double voltage = 0.0; // volts
    double current = 0.0; // amperes
};

// Walks the pairs: a pair at `voltageRegister` (`currentRegister`) and the pair
// after it carry the low and high halves of a holding code, times `voltageRes`
// (`currentRes`). A holding pair without its second pair, and a trailing lone
// word, are ignored. The last value of each kind wins.
HoldingLevels_t decodeHoldingLevels(const PayloadView_t& payload, uint16_t voltageRegister, uint16_t currentRegister,
                                    double voltageRes, double currentRes);

} // namespace dvkCommLib

#endif
