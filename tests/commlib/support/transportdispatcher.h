#ifndef TESTS_TRANSPORTDISPATCHER_H
#define TESTS_TRANSPORTDISPATCHER_H

// A bare dispatcher with the family's framing, one voltage and one current
// channel and unit resolutions: enough to drive the transport and the decoder.

#include <vector>

#include "messagedispatcher.h"

class TransportDispatcher : public MessageDispatcher {
public:
    explicit TransportDispatcher(const std::string& serial = "TEST0001") : MessageDispatcher(serial) {
        rxFraming = dvkCommLib::FramingConstants_t{'B', 0xA5, 0x5A, 0x5AA5};
        txFraming = rxFraming;
        txRawBuffer[0] = txFraming.sync0;
        txRawBuffer[1] = txFraming.sync1;
        maxDataMessageSize = 122;
        digitalFilter.initializeFilterVariables(voltageChannelsNum, currentChannelsNum, 10.0);
    }

    void selectChannelsResolutions() override {}
    void selectVoltageOffsetResolution() override { voltageOffsetCorrected = offsetCompensationValue; }

    static dvkCommLib::FramingConstants_t framing() { return dvkCommLib::FramingConstants_t{'B', 0xA5, 0x5A, 0x5AA5}; }

    // Opens the data channel and starts the transport threads, without the handshake.
    dvkCommLib::ErrorCodes_t openAndStart() {
        connected = true;
        dvkCommLib::ErrorCodes_t ret = initFtdiChannel(&ftdiRxHandle, rxFraming.channel);
        if (ret != dvkCommLib::Success) {
            return ret;
        }
        rxHandleOpen = true;
        ftdiTxHandle = ftdiRxHandle;
        startTransportThreads();
        return dvkCommLib::Success;
    }

    // Lets the decoder run without a receive thread.
    void markReceiving() { readDataFlag = true; }
    void requestStop() { stopConnectionFlag = true; }

    uint32_t queuedMessages() {
        std::lock_guard<std::mutex> lock(rxMutex);
        return rxMsgBufferReadLength;
    }
    // Forgets every queued message, as a decoder that reads nothing would.
    void discardQueued() {
        std::lock_guard<std::mutex> lock(rxMutex);
        rxMsgBufferReadOffset = (rxMsgBufferReadOffset + rxMsgBufferReadLength) & RxMsgRingMask;
        rxMsgBufferReadLength = 0;
        rxDataWordsQueued = 0;
    }
    uint32_t queuedWords() {
        std::lock_guard<std::mutex> lock(rxMutex);
        return rxDataWordsQueued;
    }

    // Where a fresh receive path starts, and how much of the rings unread messages already
    // take (as if the decoder had fallen behind), so one dispatcher serves many runs.
    struct RxRingStart_t {
        uint32_t bytePos = 0;      // the parser's first byte in the byte ring
        uint32_t wordPos = 0;      // the next message's first word in the word ring
        uint32_t messagePos = 0;   // the next descriptor
        uint32_t heldMessages = 0; // unread messages before it
        uint32_t heldWords = 0;    // words they take
    };
    // Forgets everything received, queued and sent, and starts again from `start`.
    void restartReceivePath(const RxRingStart_t& start) {
        std::lock_guard<std::mutex> rx(rxMutex);
        std::lock_guard<std::mutex> tx(txMutex);
        rxParser = RxParserState_t();
        rxParser.writePos = start.bytePos & RxByteRingMask;
        rxParser.parsePos = rxParser.writePos;
        rxRawFrameStart = rxParser.writePos;
        rxRawBuffer[RxByteRingSize] = rxRawBuffer[0];
        rxDataBufferWriteOffset = start.wordPos & RxWordRingMask;
        rxDataBuffer[RxWordRingSize] = rxDataBuffer[0];
        rxMsgBufferWriteOffset = start.messagePos & RxMsgRingMask;
        rxMsgBufferReadOffset = (start.messagePos - start.heldMessages) & RxMsgRingMask;
        rxMsgBufferReadLength = start.heldMessages;
        rxDataWordsQueued = start.heldWords;
        heldMessages = start.heldMessages;
        heldWords = start.heldWords;
        lastParsedMsgType = dvkCommLib::MsgDevInvalid & 0x7FFF;
        lsbNoiseIdx = 0;
        offsetCompensationValue = 0.0;
        voltageOffsetCorrected = 0.0;
        txMsgId = 0;
        txMsgBufferWriteOffset = 0;
        txMsgBufferReadOffset = 0;
        txMsgBufferReadLength = 0;
        txDataBufferWriteOffset = 0;
    }
    // Drops the messages held by restartReceivePath, unread; what came after them stays queued.
    void releaseHeld() {
        std::lock_guard<std::mutex> lock(rxMutex);
        rxMsgBufferReadOffset = (rxMsgBufferReadOffset + heldMessages) & RxMsgRingMask;
        rxMsgBufferReadLength -= heldMessages;
        rxDataWordsQueued -= heldWords;
        heldMessages = 0;
        heldWords = 0;
    }

    struct Queued {
        uint16_t id;
        uint16_t type;
        std::vector<uint16_t> payload;
    };
    // Host messages waiting in the send ring, oldest first.
    std::vector<Queued> pendingHostMessages() {
        std::lock_guard<std::mutex> lock(txMutex);
        std::vector<Queued> out;
        for (uint32_t i = 0; i < txMsgBufferReadLength; i++) {
            const MsgDescriptor_t& d = txMsgBuffer[(txMsgBufferReadOffset + i) & TxMsgRingMask];
            Queued q{d.heading, d.typeId, {}};
            for (uint32_t w = 0; w < d.dataLength; w++) {
                q.payload.push_back(txDataBuffer[(d.startDataPtr + w) & TxWordRingMask]);
            }
            out.push_back(q);
        }
        return out;
    }

    void setResolutions(double v, double i) {
        voltageResolution = v;
        currentResolution = i;
    }
    void setHolding(double v, double i) {
        holdingVoltageValue = v;
        holdingCurrentValue = i;
    }
    void setMaxDataMessageSize(uint16_t words) { maxDataMessageSize = words; }
    void setChannels(uint16_t nV, uint16_t nI) {
        voltageChannelsNum = nV;
        currentChannelsNum = nI;
        totalChannelsNum = static_cast<uint16_t>(nV + nI);
        digitalFilter.initializeFilterVariables(nV, nI, 10.0);
    }
    void enableFilter(double cutoffKHz) {
        digitalFilter.setVoltageFiltered(true);
        digitalFilter.setCurrentFiltered(true);
        (void)digitalFilter.setDigitalFilter(cutoffKHz, true, true);
        digitalFilter.computeFilterCoefficients();
    }
    void setOffsetCodes(double resolution, double zero) {
        offsetCodeResolution = resolution;
        offsetZeroCode = zero;
    }
    double voltageOffset() const { return voltageOffsetCorrected; }
    uint16_t nextMessageId() {
        std::lock_guard<std::mutex> lock(txMutex);
        return txMsgId;
    }

private:
    uint32_t heldMessages = 0; // rxMutex
    uint32_t heldWords = 0;
};

#endif
