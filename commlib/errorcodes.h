#ifndef DVKCOMMLIB_ERRORCODES_H
#define DVKCOMMLIB_ERRORCODES_H

#include <cstdint>
#include <initializer_list>

namespace dvkCommLib {

// Result of every library call; the upper half names the group. A call whose result is
// dropped without a word is a refusal nobody hears of: the type makes the compiler say so.
enum [[nodiscard]] ErrorCodes_t : uint32_t {
    Success = 0x00000000,

    ErrorNoDeviceFound = 0x00010001,
    ErrorListDeviceFailed = 0x00010002,

    ErrorEepromAlreadyConnected = 0x00020001,
    ErrorEepromConnectionFailed = 0x00020002,
    ErrorEepromDisconnectionFailed = 0x00020003,
    ErrorEepromNotConnected = 0x00020004,
    ErrorEepromReadFailed = 0x00020005,
    ErrorEepromNotRecognized = 0x00020006,

    ErrorDeviceTypeNotRecognized = 0x00030001,
    ErrorDeviceAlreadyConnected = 0x00030002,
    ErrorDeviceNotConnected = 0x00030003,
    ErrorDeviceConnectionFailed = 0x00030004,
    ErrorFtdiConfigurationFailed = 0x00030005,
    ErrorDevicePingFailed = 0x00030006,
    ErrorDeviceFpgaResetFailed = 0x00030007,
    ErrorDeviceChipResetFailed = 0x00030008,
    ErrorDeviceDisconnectionFailed = 0x00030009,

    ErrorSendMessageFailed = 0x00040001,
    ErrorCommandNotImplemented = 0x00040002,
    ErrorValueOutOfRange = 0x00040003,
    WarningNoValueChanged = 0x00040004,
    ErrorBadlyFormedProtocolLoop = 0x00040005,
    WarningNoDataAvailable = 0x00040006,
    ErrorRepeatedHeader = 0x00040007,
    ErrorRepeatedTail = 0x00040008,
    ErrorIllFormedMessage = 0x00040009,

    ErrorFeatureNotImplemented = 0x00050000,
    ErrorUpgradesNotAvailable = 0x00050001,

    ErrorUnknown = 0xFFFFFFFF
};

// Whether the device turned a call down. 0x50000 is the answer of a model that lacks the switch
// or the feature altogether: calls that every model is sent pass over it.
inline bool isRefusal(ErrorCodes_t code) {
    return code != Success && code != ErrorFeatureNotImplemented;
}

// The first refusal among results of calls that each run whatever the others answered (a
// braced list is evaluated in order), or Success.
inline ErrorCodes_t firstRefusal(std::initializer_list<ErrorCodes_t> results) {
    for (ErrorCodes_t result : results) {
        if (isRefusal(result)) {
            return result;
        }
    }
    return Success;
}

} // namespace dvkCommLib

#endif
