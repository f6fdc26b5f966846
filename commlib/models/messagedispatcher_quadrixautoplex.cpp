#include "messagedispatcher_quadrixautoplex.h"

#include "multichannelboard.h"

MessageDispatcher_QuadrixAutoplex::MessageDispatcher_QuadrixAutoplex(std::string deviceId)
    : MessageDispatcher_RowanFamily(std::move(deviceId)) {
    MultiChannelBoard::fillTables(*this, QuadrixAutoplexEdition);
}

MessageDispatcher_QuadrixAutoplex::~MessageDispatcher_QuadrixAutoplex() = default;

void MessageDispatcher_QuadrixAutoplex::decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out) {
    MultiChannelBoard::decodeSampleFrames(*this, firstWord, frames, out);
}
