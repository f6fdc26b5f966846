/*
 * Builds the four-channel Rowan board by handing QuadrixRowanEdition to the multi-channel
 * constructor.
 */
#include "messagedispatcher_quadrixrowan.h"

MessageDispatcher_QuadrixRowan::MessageDispatcher_QuadrixRowan(std::string deviceId)
    : MessageDispatcher_MultiChannelRowan(std::move(deviceId), QuadrixRowanEdition) {
}

MessageDispatcher_QuadrixRowan::~MessageDispatcher_QuadrixRowan() = default;
