// Switch image, register pairs and setting commands.
#include "messagedispatcher.h"

using namespace dvkCommLib;

// Placeholders until the switch image lands.
ErrorCodes_t MessageDispatcher::setChannelsSources(int16_t, int16_t) { return ErrorFeatureNotImplemented; }
ErrorCodes_t MessageDispatcher::setVCCurrentRange(uint16_t) { return ErrorFeatureNotImplemented; }
ErrorCodes_t MessageDispatcher::setCCCurrentRange(uint16_t) { return ErrorFeatureNotImplemented; }
ErrorCodes_t MessageDispatcher::setSamplingRate(uint16_t) { return ErrorFeatureNotImplemented; }
ErrorCodes_t MessageDispatcher::digitalOffsetCompensation(uint16_t) { return ErrorFeatureNotImplemented; }
ErrorCodes_t MessageDispatcher::getClampingModalities(std::vector<uint16_t>&) { return ErrorFeatureNotImplemented; }
ErrorCodes_t MessageDispatcher::resetChip(bool) { return Success; }
ErrorCodes_t MessageDispatcher::setSecondaryDeviceSwitch(bool) { return ErrorFeatureNotImplemented; }
ErrorCodes_t MessageDispatcher::setVcCurrentOffsetDelta(Measurement, uint16_t) { return ErrorFeatureNotImplemented; }
ErrorCodes_t MessageDispatcher::setDigitalOffsetCompensationOverrideValue(uint16_t, Measurement) {
    return ErrorFeatureNotImplemented;
}
