/*
 * Turns the host's protocol-item messages and register-control messages into values in base units.
 * decodeGeneratorItem reads the family (voltage or current) from the type's high byte and the kind
 * from its low byte. It then scales six signed 32-bit codes by the matching level, time or
 * frequency resolution and copies four raw control words. decodeHoldingLevels scans address/value
 * word pairs for the holding-voltage and holding-current registers.
 */
#include "generatoritem.h"

#include "wireframe.h"

namespace dvkCommLib {

bool isGeneratorItemMessage(uint16_t msgType) {
    switch (msgType) {
    case MsgVoltageStepTimeStep:
    case MsgVoltageRamp:
    case MsgVoltageSin:
    case MsgCurrentStepTimeStep:
    case MsgCurrentRamp:
    case MsgCurrentSin:
        return true;
    default:
        return false;
    }
}

bool decodeGeneratorItem(uint16_t msgType, const PayloadView_t& payload, const ItemResolutions_t& res,
                         GeneratorItem_t& item) {
    // A wrong type or a short payload returns false and leaves `item` unchanged.
    if (!isGeneratorItemMessage(msgType) || payload.count < GeneratorItemWords) {
        return false;
    }
    // Any type whose high byte matches the current step's high byte uses current levels.
    const bool current = (msgType & 0xFF00) == (MsgCurrentStepTimeStep & 0xFF00);
    const double level = current ? res.current : res.voltage;
    // Per kind: the unit of p0..p3 (levels, or levels and durations) and of p4, p5.
    double unit03[4] = {level, level, level, level};
    double unit45 = 1.0;
    GeneratorItem_t out;
    // Among the six accepted types, low byte 0x02 is a step and 0x03 a ramp; the remaining types
    // are decoded as sines.
    switch (msgType & 0x00FF) {
    case 0x02: // step-time-step
        out.kind = current ? GeneratorCurrentStep : GeneratorVoltageStep;
        unit03[2] = res.time;
        unit03[3] = res.time;
        break;
    case 0x03: // ramp
        out.kind = current ? GeneratorCurrentRamp : GeneratorVoltageRamp;
        unit45 = res.time;
        break;
    default: // sine
        out.kind = current ? GeneratorCurrentSin : GeneratorVoltageSin;
        unit45 = res.frequency;
        break;
    }
    // int32At reads a signed 32-bit code from two words; a code of 100 at a voltage resolution of
    // 1e-4 gives 0.01.
    out.p0 = payload.int32At(0) * unit03[0];
    out.p1 = payload.int32At(2) * unit03[1];
    out.p2 = payload.int32At(4) * unit03[2];
    out.p3 = payload.int32At(6) * unit03[3];
    out.p4 = payload.int32At(8) * unit45;
    out.p5 = payload.int32At(10) * unit45;
    out.itemIdx = payload[12];
    out.nextItem = payload[13];
    out.repsNum = payload[14];
    out.applySteps = payload[15] != 0;
    item = out;
    return true;
}

HoldingLevels_t decodeHoldingLevels(const PayloadView_t& payload, uint16_t voltageRegister, uint16_t currentRegister,
                                    double voltageRes, double currentRes) {
    HoldingLevels_t levels;
    uint32_t pos = 0;
    // Registers come as pairs of address and value words. A 32-bit register spans two pairs: the
    // low half is at pos+1 and the high half at pos+3, and the address at pos+2 is not checked.
    while (pos + 1 < payload.count) {
        const uint16_t address = payload[pos];
        const bool voltage = address == voltageRegister;
        if (!voltage && address != currentRegister) {
            pos += 2;
            continue;
        }
        if (pos + 3 >= payload.count) {
            break; // the high half is missing
        }
        // For example, the halves 0xFFFF and 0xFFFF give code -1, which is minus one resolution.
        const int32_t code = static_cast<int32_t>(static_cast<uint32_t>(payload[pos + 1]) |
                                                  (static_cast<uint32_t>(payload[pos + 3]) << 16));
        if (voltage) {
            levels.voltageSet = true;
            levels.voltage = code * voltageRes;
        } else {
            levels.currentSet = true;
            levels.current = code * currentRes;
        }
        // A later entry for the same register overwrites an earlier one.
        pos += 4;
    }
    return levels;
}

} // namespace dvkCommLib
