/*
 * Builds the eight-channel automated edition by handing OctrixAutoplexEdition to the multi-channel
 * Rowan constructor.
 */
#include "messagedispatcher_octrixautoplex.h"

MessageDispatcher_OctrixAutoplex::MessageDispatcher_OctrixAutoplex(std::string deviceId)
    : MessageDispatcher_MultiChannelRowan(std::move(deviceId), OctrixAutoplexEdition) {
}

MessageDispatcher_OctrixAutoplex::~MessageDispatcher_OctrixAutoplex() = default;
