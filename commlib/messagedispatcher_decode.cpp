// Turns queued device messages into decoded blocks.
#include <chrono>
#include <ctime>
#include <random>

#include "messagedispatcher.h"

using namespace dvkCommLib;

// Waits up to one second for a queued message, then decodes a run of consecutive messages of one
// type into rxOutput. Data messages are concatenated while they fit. Repeated protocol headers or
// tails are merged. Any other type is returned alone.
ErrorCodes_t MessageDispatcher::getNextMessage(RxOutput_t& rxOutput) {
    uint32_t available;
    {
        std::unique_lock<std::mutex> lock(rxMutex);
        // This is one timed wait, not a loop. If it wakes with the ring still empty, the call
        // returns WarningNoDataAvailable and the caller polls again.
        if (rxMsgBufferReadLength == 0) {
            rxMsgBufferNotEmpty.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::seconds(1));
            if (rxMsgBufferReadLength == 0) {
                return WarningNoDataAvailable;
            }
        }
        // The count is taken once. Messages queued after this point are left for the next call.
        available = rxMsgBufferReadLength;
    }
    if (!readDataFlag) {
        return ErrorDeviceNotConnected;
    }

    ErrorCodes_t ret = Success;
    rxOutput.dataLen = 0;
    uint32_t taken = 0;
    uint32_t wordsTaken = 0;
    bool headerInCall = false;
    bool tailInCall = false;
    bool offsetWriteBack = false;
    {
        std::lock_guard<std::mutex> params(paramsMutex);
        while (taken < available) {
            const MsgDescriptor_t& desc = rxMsgBuffer[rxMsgBufferReadOffset];
            // The first message is always taken. Later ones are taken only if they have the same
            // type and, for data, still fit.
            if (taken > 0) {
                if (desc.typeId != rxOutput.msgTypeId) {
                    break;
                }
                if (desc.typeId == MsgDevData) {
                    uint32_t values = desc.dataLength >= 2 ? desc.dataLength - 2u : 0u;
                    // Two limits apply: the message count times maxDataMessageSize, and the real
                    // value count, each against RxDataBufferLength. For example, a buffer of 1024
                    // with a maximum message size of 256 stops after four messages.
                    if ((taken + 1) * maxDataMessageSize > RxDataBufferLength ||
                        rxOutput.dataLen + values > RxDataBufferLength) {
                        break; // stays queued for the next call
                    }
                } else if (desc.typeId != MsgDevProtocolHeader && desc.typeId != MsgDevProtocolTail) {
                    break;
                }
            }
            rxOutput.msgTypeId = desc.typeId;
            ErrorCodes_t r = decodeMessage(desc, taken == 0, headerInCall, tailInCall, rxOutput, offsetWriteBack);
            if (r != Success) {
                ret = r;
            }
            wordsTaken += desc.dataLength;
            // Wrapping with RxMsgRingMask assumes the descriptor ring size is a power of two.
            rxMsgBufferReadOffset = (rxMsgBufferReadOffset + 1) & RxMsgRingMask;
            taken++;
        }
    }

    {
        std::lock_guard<std::mutex> lock(rxMutex);
        // Slots are released and writers woken only after decoding has finished reading them, so
        // new messages cannot overwrite words that are still being read.
        rxMsgBufferReadLength -= taken;
        rxDataWordsQueued -= wordsTaken;
        rxMsgBufferNotFull.notify_all();
    }

    if (offsetWriteBack) {
        // Sent outside the parameter lock: an acknowledged send can take half a second. The
        // decoded offset is delivered whether or not the write-back was acknowledged.
        (void)setDigitalOffsetCompensationOverrideValue(rxOutput.channelIdx,
                                                  Measurement{rxOutput.data[0], liquidJunctionControl.prefix, "V"});
    }
    return ret;
}

ErrorCodes_t MessageDispatcher::decodeMessage(const MsgDescriptor_t& desc, bool firstInCall, bool& headerInCall,
                                              bool& tailInCall, RxOutput_t& rxOutput, bool& offsetWriteBack) {
    const uint16_t* words = rxDataBuffer.get();
    // word(i) wraps through RxWordRingMask, so a payload that crosses the end of the ring reads in
    // order.
    auto word = [&](uint32_t i) { return words[(desc.startDataPtr + i) & RxWordRingMask]; };
    ErrorCodes_t ret = Success;

    switch (desc.typeId) {
    case MsgDevProtocolHeader:
        // lastParsedMsgType persists across calls. A header that follows a header is reported as
        // ErrorRepeatedHeader unless this call already decoded one. In both cases the stored
        // protocol fields are kept.
        if (lastParsedMsgType == (MsgDevProtocolHeader & 0x7FFF)) {
            if (!headerInCall) {
                ret = ErrorRepeatedHeader;
            }
        } else {
            rxOutput.dataLen = 0;
            // Header words missing from a short payload read as 0.
            rxOutput.protocolId = desc.dataLength > 0 ? word(0) : 0;
            rxOutput.protocolItemIdx = desc.dataLength > 1 ? word(1) : 0;
            rxOutput.protocolRepsIdx = desc.dataLength > 2 ? word(2) : 0;
            rxOutput.protocolSweepIdx = desc.dataLength > 3 ? word(3) : 0;
            lastParsedMsgType = MsgDevProtocolHeader & 0x7FFF;
            headerInCall = true;
        }
        break;

    case MsgDevProtocolTail:
        if (lastParsedMsgType == (MsgDevProtocolTail & 0x7FFF)) {
            if (!tailInCall) {
                ret = ErrorRepeatedTail;
            }
        } else {
            rxOutput.dataLen = 0;
            rxOutput.protocolId = desc.dataLength > 0 ? word(0) : 0;
            lastParsedMsgType = MsgDevProtocolTail & 0x7FFF;
            tailInCall = true;
        }
        break;

    case MsgDevData:
        // Fewer than two words leaves no room for the first-sample offset. The message is still
        // recorded as the last parsed data message.
        if (desc.dataLength < 2) {
            ret = ErrorIllFormedMessage;
        } else {
            decodeDataMessage(desc, firstInCall, rxOutput);
        }
        lastParsedMsgType = MsgDevData & 0x7FFF;
        break;

    case MsgDevSaturation: {
        // A longer payload than the flag words would overflow them.
        uint16_t n = desc.dataLength < RxRawDataLength ? desc.dataLength : RxRawDataLength;
        rxOutput.dataLen = n;
        for (uint16_t i = 0; i < n; i++) {
            rxOutput.rawData[i] = word(i);
        }
        lastParsedMsgType = MsgDevSaturation & 0x7FFF;
        break;
    }

    case MsgDevDigitalOffsetComp:
        rxOutput.dataLen = 1;
        rxOutput.channelIdx = desc.dataLength > 0 ? word(0) : 0;
        // The value is the offset from offsetZeroCode scaled by offsetCodeResolution. For example,
        // a code 10 above the zero code gives 10 times the resolution. A missing word reads as
        // code 0.
        offsetCompensationValue = ((desc.dataLength > 1 ? word(1) : 0) - offsetZeroCode) * offsetCodeResolution;
        selectVoltageOffsetResolution();
        rxOutput.data[0] = offsetCompensationValue;
        lastParsedMsgType = MsgDevDigitalOffsetComp & 0x7FFF;
        // The write-back is only flagged here. getNextMessage sends it after both locks are
        // released.
        offsetWriteBack = offsetOverrideImplemented;
        break;

    case MsgDevFpgaResetDone:
        lastParsedMsgType = MsgDevFpgaResetDone & 0x7FFF;
        break;

    default:
        lastParsedMsgType = MsgDevInvalid & 0x7FFF;
        break;
    }
    return ret;
}

void MessageDispatcher::decodeDataMessage(const MsgDescriptor_t& desc, bool firstInCall, RxOutput_t& rxOutput) {
    const uint16_t* words = rxDataBuffer.get();
    const uint32_t start = desc.startDataPtr;
    // The first-sample offset comes from the two leading words, low half first: words 0x0001 then
    // 0x0002 give 0x00020001. Only the first data message of a call sets it.
    if (firstInCall) {
        // The repeated word after the ring's end keeps a read at the last position whole.
        rxOutput.firstSampleOffset = static_cast<uint32_t>(words[start & RxWordRingMask]) |
                                     (static_cast<uint32_t>(words[(start + 1) & RxWordRingMask]) << 16);
    }
    const uint32_t perFrame = static_cast<uint32_t>(voltageChannelsNum) + currentChannelsNum;
    // The frame count uses whole frames only. For example, 2 voltage and 2 current channels with
    // dataLength 11 leave 9 words, which is 2 frames, or 8 values; the ninth word is dropped.
    const uint32_t frames = perFrame > 0 ? (desc.dataLength - 2u) / perFrame : 0;
    decodeSampleFrames(start + 2, frames, rxOutput.data + rxOutput.dataLen);
    // Only whole frames are counted: leftover words would shift the channel interleave.
    rxOutput.dataLen = static_cast<uint16_t>(rxOutput.dataLen + frames * perFrame);
}

void MessageDispatcher::decodeSampleFrames(uint32_t firstWord, uint32_t frames, double* out) {
    const uint16_t* words = rxDataBuffer.get();
    const uint32_t nV = voltageChannelsNum;
    const uint32_t nI = currentChannelsNum;
    uint32_t in = firstWord;
    // Each frame holds the voltage channels first, then the current channels. Filter rows are v
    // for voltages and nV+i for currents. The filter's ring index moves back once, after the whole
    // frame.
    for (uint32_t f = 0; f < frames; f++) {
        for (uint32_t v = 0; v < nV; v++) {
            digitalFilter.applyVoltageFilter(static_cast<uint16_t>(v), convertVoltage(words[in++ & RxWordRingMask]));
            *out++ = digitalFilter.getFilteredValue(static_cast<uint16_t>(v));
        }
        for (uint32_t i = 0; i < nI; i++) {
            uint16_t row = static_cast<uint16_t>(nV + i);
            digitalFilter.applyCurrentFilter(row, convertCurrent(words[in++ & RxWordRingMask]));
            *out++ = digitalFilter.getFilteredValue(row);
        }
        digitalFilter.moveRingIndexBack();
    }
}

// A true flag means noise on, and initializeLsbNoise takes an off flag, hence the negation.
ErrorCodes_t MessageDispatcher::turnOnLsbNoise(bool flag) {
    std::lock_guard<std::mutex> params(paramsMutex);
    initializeLsbNoise(!flag);
    return Success;
}

void MessageDispatcher::initializeLsbNoise(bool off) {
    if (off) {
        std::fill(lsbNoiseArray.get(), lsbNoiseArray.get() + LsbNoiseArraySize, 0.0);
        return;
    }
    // The generator is seeded from the current time, so the noise pattern changes from one call to
    // the next.
    std::mt19937 gen(static_cast<std::mt19937::result_type>(std::time(nullptr)));
    for (uint32_t i = 0; i < LsbNoiseArraySize; i++) {
        // gen() returns values from 0 to 4294967295, so each entry falls in [-0.5, 0.5].
        lsbNoiseArray[i] = static_cast<double>(gen()) / 4294967295.0 - 0.5;
    }
}
