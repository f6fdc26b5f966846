#include "messagedispatcher_octrixautoplex.h"

#include "multichannelboard.h"

MessageDispatcher_OctrixAutoplex::MessageDispatcher_OctrixAutoplex(std::string deviceId)
    : MessageDispatcher_RowanFamily(std::move(deviceId)) {
    MultiChannelBoard::fillTables(*this, OctrixAutoplexEdition);
}

MessageDispatcher_OctrixAutoplex::~MessageDispatcher_OctrixAutoplex() = default;

void MessageDispatcher_OctrixAutoplex::decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out) {
    MultiChannelBoard::decodeSampleFrames(*this, firstWord, frames, out);
}
