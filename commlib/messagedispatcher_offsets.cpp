// Digital offset compensation, its override and the offset deltas.
#include "messagedispatcher.h"
#include "registerpairs.h"

using namespace dvkCommLib;

// The override switch is cleared first and its result ignored, so compensation is requested even
// where clearing fails.
ErrorCodes_t MessageDispatcher::digitalOffsetCompensation(uint16_t channelIdx) {
    if (channelIdx >= currentChannelsNum) {
        return ErrorValueOutOfRange;
    }
    (void)setDigitalOffsetCompensationOverrideSwitch(false); // 0x50000 on models without the override
    return sendIndex(MsgDigitalOffsetComp, channelIdx);
}

// Same channel check, but the override switch is left as it is.
ErrorCodes_t MessageDispatcher::digitalOffsetCompensationInquiry(uint16_t channelIdx) {
    if (channelIdx >= currentChannelsNum) {
        return ErrorValueOutOfRange;
    }
    return sendIndex(MsgDigitalOffsetCompInquiry, channelIdx);
}

// The code is the negated value in offset-resolution units, divided by 16, rounded and multiplied
// back, so its low four bits are zero. Example: a value of 32 resolutions gives -2 sixteenths and
// code -32, stored as 0xFFE0. Both the sixteenths and their product by 16 must pass fitsSigned16.
bool MessageDispatcher::offsetOverrideCode(Measurement value, uint16_t& code) const {
    value.convertValue(liquidJunctionControl.prefix);
    int32_t sixteenths;
    if (!roundToCode(value.value / offsetCodeResolution * -0.0625, sixteenths) ||
        !fitsSigned16(sixteenths) || !fitsSigned16(sixteenths * 16)) {
        return false; // would wrap to the opposite sign
    }
    code = static_cast<uint16_t>(sixteenths * 16);
    return true;
}

ErrorCodes_t MessageDispatcher::setDigitalOffsetCompensationOverrideValue(uint16_t channelIdx, Measurement value) {
    // The channel may come from a device answer: beyond the channels it would address another block's register.
    if (channelIdx >= currentChannelsNum) {
        return ErrorValueOutOfRange;
    }
    uint16_t code;
    if (!offsetOverrideCode(std::move(value), code)) {
        return ErrorValueOutOfRange;
    }
    std::vector<uint16_t> payload;
    // Example: with a register stride of 4 and register 2, channel 3 writes address 14.
    appendRegisterPair(payload, static_cast<uint16_t>(channelIdx * registerStride + offsetOverrideRegister), code);
    return manageOutgoingMessageLife(MsgRegistersCtrl, payload, static_cast<uint16_t>(payload.size()));
}

// Channel and value are checked before anything is sent, so bad input leaves the switch as it was.
// Then the switch is turned on, the value written and compensation run, each only if the step
// before succeeded. No earlier step is undone when a later one fails.
ErrorCodes_t MessageDispatcher::digitalOffsetCompensationOverride(uint16_t channelIdx, Measurement value) {
    if (!offsetOverrideImplemented) {
        return ErrorFeatureNotImplemented;
    }
    uint16_t code;
    if (channelIdx >= currentChannelsNum || !offsetOverrideCode(value, code)) {
        return ErrorValueOutOfRange;
    }
    ErrorCodes_t ret = setDigitalOffsetCompensationOverrideSwitch(true);
    if (ret == Success) {
        ret = setDigitalOffsetCompensationOverrideValue(channelIdx, std::move(value));
    }
    if (ret == Success) {
        ret = sendIndex(MsgDigitalOffsetComp, channelIdx);
    }
    return ret;
}

// The range is read and the value converted under paramsMutex. The value scales so the range
// maximum maps to 32767: a value equal to max gives 32767, minus max gives -32767, and 1.01 times
// max is refused.
ErrorCodes_t MessageDispatcher::setOffsetDelta(uint16_t channelIdx, Measurement value, const RangedMeasurement_t& range,
                                               uint16_t address) {
    if (!offsetDeltaImplemented) {
        return ErrorFeatureNotImplemented;
    }
    if (channelIdx >= currentChannelsNum) {
        return ErrorValueOutOfRange;
    }
    double rangeMax;
    {
        std::lock_guard<std::mutex> params(paramsMutex);
        value.convertValue(range.prefix);
        rangeMax = range.max;
    }
    int32_t code;
    // Beyond the range the 16-bit value would wrap to the opposite sign.
    if (!roundToCode(value.value * 32767.0 / rangeMax, code) || !fitsSigned16(code)) {
        return ErrorValueOutOfRange;
    }
    std::vector<uint16_t> payload;
    appendRegisterPair(payload, static_cast<uint16_t>(channelIdx * registerStride + address),
                       static_cast<uint16_t>(code));
    return manageOutgoingMessageLife(MsgRegistersCtrl, payload, static_cast<uint16_t>(payload.size()));
}

ErrorCodes_t MessageDispatcher::setVcCurrentOffsetDelta(uint16_t channelIdx, Measurement value) {
    // Current deltas scale against the voltage-clamp current range.
    return setOffsetDelta(channelIdx, std::move(value), vcCurrentRange, vcCurrentOffsetDeltaRegister);
}

ErrorCodes_t MessageDispatcher::setCcVoltageOffsetDelta(uint16_t channelIdx, Measurement value) {
    // Voltage deltas scale against the current-clamp voltage range.
    return setOffsetDelta(channelIdx, std::move(value), ccVoltageRange, ccVoltageOffsetDeltaRegister);
}
