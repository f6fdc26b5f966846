/*
 * Builds the four-channel automated edition by handing QuadrixAutoplexEdition to the multi-channel
 * Rowan constructor.
 */
#include "messagedispatcher_quadrixautoplex.h"

MessageDispatcher_QuadrixAutoplex::MessageDispatcher_QuadrixAutoplex(std::string deviceId)
    : MessageDispatcher_MultiChannelRowan(std::move(deviceId), QuadrixAutoplexEdition) {
}

MessageDispatcher_QuadrixAutoplex::~MessageDispatcher_QuadrixAutoplex() = default;
