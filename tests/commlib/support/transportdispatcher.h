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
        digitalFilter.setDigitalFilter(cutoffKHz, true, true);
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
};

#endif
