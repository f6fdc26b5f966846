/*
 * Builds frames and tells which message types take part in the acknowledgement exchange.
 * buildFrame writes the sync bytes and three header words, then a CRC-CCITT over the header. It
 * then writes the payload and a second CRC over the payload, seeded with the header CRC, so the
 * two checks are chained.
 */
#include "wireframe.h"

#include "crc16ccitt.h"

namespace dvkCommLib {

// MsgAck, MsgNack and MsgFpgaReset are the host types that fall to the default and are not
// acknowledged.
bool hostTypeAcknowledged(uint16_t type) {
    switch (type) {
    case MsgPing:
    case MsgSamplingRate:
    case MsgFilterRatio:
    case MsgUpsamplingRatio:
    case MsgSwitchCtrl:
    case MsgRegistersCtrl:
    case MsgVoltageProtocolStruct:
    case MsgVoltageStepTimeStep:
    case MsgVoltageRamp:
    case MsgVoltageSin:
    case MsgStartProtocol:
    case MsgCurrentProtocolStruct:
    case MsgCurrentStepTimeStep:
    case MsgCurrentRamp:
    case MsgCurrentSin:
    case MsgDigitalOffsetComp:
    case MsgDigitalOffsetCompInquiry:
    case MsgZap:
    case MsgDigitalTriggerOutput:
        return true;
    default:
        return false;
    }
}

bool deviceTypeAcknowledged(uint16_t type) {
    return type == MsgDevPing || type == MsgDevProtocolTail || type == MsgDevDigitalOffsetComp;
}

std::vector<uint8_t> buildFrame(const FramingConstants_t& framing, uint16_t id, uint16_t type,
                                const uint16_t* payload, uint16_t words) {
    std::vector<uint8_t> frame(FrameOverheadBytes + 2u * words);
    auto put = [&frame](size_t at, uint16_t word) {
        frame[at] = static_cast<uint8_t>(word & 0xFF);
        frame[at + 1] = static_cast<uint8_t>(word >> 8);
    };
    frame[0] = framing.sync0;
    frame[1] = framing.sync1;
    put(2, id);
    put(4, type);
    put(6, words);
    // The header CRC covers the id, type and length words at bytes 2 to 7, not the sync bytes.
    uint16_t headerCrc = crc16Ccitt(frame.data() + 2, FrameCrcCoveredHeaderBytes, framing.crcSeed);
    put(8, headerCrc);
    for (uint16_t i = 0; i < words; i++) {
        put(10 + 2u * i, payload[i]);
    }
    // Because the seed is the header CRC, an empty payload (zero words) gets a payload CRC equal
    // to the header CRC.
    uint16_t payloadCrc = crc16Ccitt(frame.data() + 10, 2u * words, headerCrc);
    put(10 + 2u * words, payloadCrc);
    return frame;
}

} // namespace dvkCommLib
