#include "messagedispatcher_quadrixrowan.h"

#include "multichannelboard.h"

MessageDispatcher_QuadrixRowan::MessageDispatcher_QuadrixRowan(std::string deviceId)
    : MessageDispatcher_RowanFamily(std::move(deviceId)) {
    MultiChannelBoard::fillTables(*this, QuadrixRowanEdition);
}

MessageDispatcher_QuadrixRowan::~MessageDispatcher_QuadrixRowan() = default;

void MessageDispatcher_QuadrixRowan::decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out) {
    MultiChannelBoard::decodeSampleFrames(*this, firstWord, frames, out);
}
