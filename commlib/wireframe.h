#ifndef DVKCOMMLIB_WIREFRAME_H
#define DVKCOMMLIB_WIREFRAME_H

#include <cstdint>
#include <vector>

namespace dvkCommLib {

// Frame: sync0 sync1 | id | type | length (words) | header CRC | payload | payload CRC,
// every field a little-endian 16-bit word.
constexpr uint32_t FrameHeaderBytes = 10; // sync pair + id + type + length + header CRC
constexpr uint32_t FrameOverheadBytes = 12;
constexpr uint32_t FrameCrcCoveredHeaderBytes = 6;

struct FramingConstants_t {
    char channel = '\0';
    uint8_t sync0 = 0;
    uint8_t sync1 = 0;
    uint16_t crcSeed = 0xFFFF;
};

// Host to device.
enum HostMessageType_t : uint16_t {
    MsgAck = 0x0001,
    MsgNack = 0x0002,
    MsgPing = 0x0003,
    MsgSamplingRate = 0x0401,
    MsgFilterRatio = 0x0402,
    MsgUpsamplingRatio = 0x0403,
    MsgSwitchCtrl = 0x0801,
    MsgRegistersCtrl = 0x0802,
    MsgFpgaReset = 0x0803,
    MsgVoltageProtocolStruct = 0x0C01,
    MsgVoltageStepTimeStep = 0x0C02,
    MsgVoltageRamp = 0x0C03,
    MsgVoltageSin = 0x0C04,
    MsgStartProtocol = 0x0C05,
    MsgCurrentProtocolStruct = 0x1001,
    MsgCurrentStepTimeStep = 0x1002,
    MsgCurrentRamp = 0x1003,
    MsgCurrentSin = 0x1004,
    MsgDigitalOffsetComp = 0x1801,
    MsgDigitalOffsetCompInquiry = 0x1802,
    MsgZap = 0x1803,
    MsgDigitalTriggerOutput = 0x1804
};

// Device to host.
enum DeviceMessageType_t : uint16_t {
    MsgDirectionDeviceToPc = 0x8000,
    MsgDevAck = 0x8001,
    MsgDevNack = 0x8002,
    MsgDevPing = 0x8003,
    MsgDevFpgaResetDone = 0x8803,
    MsgDevProtocolHeader = 0x9401,
    MsgDevData = 0x9402,
    MsgDevProtocolTail = 0x9403,
    MsgDevSaturation = 0x9404,
    MsgDevDigitalOffsetComp = 0x9801,
    MsgDevInvalid = 0x9BFF // never sent: marks an output nothing was decoded into
};

// Host types whose sender waits for the device's acknowledgement.
bool hostTypeAcknowledged(uint16_t type);
// Device types that the host acknowledges (and negatively acknowledges on a payload CRC error).
bool deviceTypeAcknowledged(uint16_t type);

// Builds one whole frame; used by tests and simulated peers (the send thread builds in place).
std::vector<uint8_t> buildFrame(const FramingConstants_t& framing, uint16_t id, uint16_t type,
                                const uint16_t* payload, uint16_t words);
inline std::vector<uint8_t> buildFrame(const FramingConstants_t& framing, uint16_t id, uint16_t type,
                                       const std::vector<uint16_t>& payload) {
    return buildFrame(framing, id, type, payload.data(), static_cast<uint16_t>(payload.size()));
}

} // namespace dvkCommLib

#endif
