// Receive and send threads, the send ring and acknowledged sends.
#include <chrono>
#include <cstring>
#include <iostream>

#include "crc16ccitt.h"
#include "messagedispatcher.h"

using namespace dvkCommLib;

namespace {

inline uint16_t readRawWord(const uint8_t* ring, uint32_t pos) {
    // The byte after the ring's end repeats byte 0, so a read at the last position is whole.
    pos &= RxByteRingMask;
    return static_cast<uint16_t>(ring[pos] | (ring[pos + 1] << 8));
}

} // namespace

uint16_t MessageDispatcher::rxCrc16Ccitt(uint32_t offset, uint16_t length, uint16_t crcInit) const {
    return crc16CcittRing(rxRawBuffer.get(), RxByteRingSize, offset, length, crcInit);
}

uint16_t MessageDispatcher::txCrc16Ccitt(uint32_t offset, uint16_t length, uint16_t crcInit) const {
    return crc16Ccitt(txRawBuffer.get() + offset, length, crcInit);
}

void MessageDispatcher::wrapOutgoingMessage(uint16_t msgTypeId, const std::vector<uint16_t>& txDataMessage,
                                            uint16_t dataLen) {
    std::unique_lock<std::mutex> lock(txMutex);
    while (txMsgBufferReadLength >= TxMsgRingSize) {
        if (stopConnectionFlag) {
            return; // nobody will drain the ring any more
        }
        txMsgBufferNotFull.wait_for(lock, std::chrono::milliseconds(100));
    }
    MsgDescriptor_t& desc = txMsgBuffer[txMsgBufferWriteOffset];
    desc.heading = txMsgId++;
    desc.typeId = msgTypeId;
    desc.startDataPtr = txDataBufferWriteOffset;
    desc.dataLength = dataLen;
    for (uint16_t i = 0; i < dataLen; i++) {
        txDataBuffer[(txDataBufferWriteOffset + i) & TxWordRingMask] = txDataMessage[i];
    }
    txDataBufferWriteOffset = (txDataBufferWriteOffset + dataLen) & TxWordRingMask;
    txMsgBufferWriteOffset = (txMsgBufferWriteOffset + 1) & TxMsgRingMask;
    txMsgBufferReadLength++;
    txMsgBufferNotEmpty.notify_all();
}

ErrorCodes_t MessageDispatcher::manageOutgoingMessageLife(uint16_t msgTypeId,
                                                          const std::vector<uint16_t>& txDataMessage,
                                                          uint16_t dataLen) {
    auto found = txAckMap.find(msgTypeId);
    if (found == txAckMap.end() || !found->second) {
        wrapOutgoingMessage(msgTypeId, txDataMessage, dataLen);
        return Success;
    }

    std::lock_guard<std::mutex> inFlight(ackedSendMutex);
    txAckCxtNum++;
    ErrorCodes_t ret = ErrorSendMessageFailed;
    std::unique_lock<std::mutex> ackLock(txAckMutex);
    txAckReceived = false;
    for (int attempt = 0; attempt < AckRetries; attempt++) {
        ackLock.unlock();
        wrapOutgoingMessage(msgTypeId, txDataMessage, dataLen);
        ackLock.lock();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(AckWaitMs);
        txAckCv.wait_until(ackLock, deadline, [this] { return txAckReceived; });
        if (txAckReceived) {
            ret = Success;
            break;
        }
    }
    txAckCxtNum--;
    return ret;
}

ErrorCodes_t MessageDispatcher::ack(uint16_t heading) {
    std::vector<uint16_t> payload(1, heading);
    wrapOutgoingMessage(MsgAck, payload, 1);
    return Success;
}

ErrorCodes_t MessageDispatcher::nack(uint16_t heading) {
    std::vector<uint16_t> payload(1, heading);
    wrapOutgoingMessage(MsgNack, payload, 1);
    return Success;
}

ErrorCodes_t MessageDispatcher::abort() {
    return ErrorCommandNotImplemented;
}

bool MessageDispatcher::waitRxRoom(std::unique_lock<std::mutex>& lock, uint32_t words) {
    // Room for the descriptor and for every word, so no unread sample is overwritten.
    while (rxMsgBufferReadLength >= RxMsgRingSize || rxDataWordsQueued + words > RxWordRingSize) {
        if (stopConnectionFlag) {
            return false;
        }
        rxMsgBufferNotFull.wait_for(lock, std::chrono::milliseconds(100));
    }
    return true;
}

bool MessageDispatcher::queueReceivedMessage(uint16_t heading, uint16_t typeId, uint32_t payloadBytePos,
                                             uint16_t payloadWords) {
    uint32_t length = payloadWords;
    if (typeId == MsgDevData) {
        if (payloadWords < 3) {
            return false;
        }
        length = readRawWord(rxRawBuffer.get(), payloadBytePos + 2u * (payloadWords - 1));
        if (length > payloadWords) {
            return false; // the count word claims words the frame does not hold
        }
    }
    if (length > RxMaxMessageWords) {
        return false;
    }

    {
        std::unique_lock<std::mutex> lock(rxMutex);
        if (!waitRxRoom(lock, length)) {
            return false;
        }
    }

    MsgDescriptor_t& desc = rxMsgBuffer[rxMsgBufferWriteOffset];
    desc.heading = heading;
    desc.typeId = typeId;
    desc.startDataPtr = rxDataBufferWriteOffset;
    desc.dataLength = static_cast<uint16_t>(length);

    const uint8_t* raw = rxRawBuffer.get();
    uint16_t* words = rxDataBuffer.get();
    uint32_t out = rxDataBufferWriteOffset;
    for (uint32_t i = 0; i < length; i++) {
        words[(out + i) & RxWordRingMask] = readRawWord(raw, payloadBytePos + 2 * i);
    }
    if (out + length >= RxWordRingSize) {
        words[RxWordRingSize] = words[0];
    }
    rxDataBufferWriteOffset = (out + length) & RxWordRingMask;

    auto found = rxAckMap.find(typeId);
    if (found != rxAckMap.end() && found->second) {
        ack(heading);
    }

    {
        std::lock_guard<std::mutex> lock(rxMutex);
        rxMsgBufferReadLength++;
        rxDataWordsQueued += length;
        rxMsgBufferNotEmpty.notify_all();
    }
    rxMsgBufferWriteOffset = (rxMsgBufferWriteOffset + 1) & RxMsgRingMask;
    return true;
}

void MessageDispatcher::readAndParseMessages() {
    enum ParserState { LookingForSync, ReadingHeader, ReadingPayload };

    uint32_t writePos = 0;
    uint32_t parsePos = 0;
    uint32_t unparsed = 0;
    ParserState state = LookingForSync;
    uint16_t msgId = 0;
    uint16_t msgType = 0;
    uint32_t payloadBytes = 0;
    uint16_t headerCrc = 0;
    bool waitedForFrame = false;
    uint8_t* raw = rxRawBuffer.get();
    const uint32_t wholeFrameBytes = FrameOverheadBytes + 2u * maxDataMessageSize;

    readDataFlag = true;

    while (!(stopConnectionFlag && txAckCxtNum <= 0)) {
        uint32_t queued = 0;
        if (FT_GetQueueStatus(ftdiRxHandle, &queued) != FT_OK) {
            continue;
        }
        if (queued == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if (queued < wholeFrameBytes && !waitedForFrame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            waitedForFrame = true;
            continue;
        }
        uint32_t toRead = queued;
        if (toRead > RxByteRingSize - writePos) {
            toRead = RxByteRingSize - writePos;
        }
        uint32_t got = 0;
        waitedForFrame = false;
        if (FT_Read(ftdiRxHandle, raw + writePos, toRead, &got) != FT_OK) {
            std::cout << "OOOOOOOOPPPPPPPPPSSSSS" << std::endl;
            continue;
        }
        if (got == 0) {
            continue;
        }
        if (writePos == 0) {
            raw[RxByteRingSize] = raw[0];
        }
        writePos = (writePos + got) & RxByteRingMask;
        unparsed += got;

        bool progress = true;
        while (progress) {
            progress = false;
            switch (state) {
            case LookingForSync:
                if (unparsed >= 2) {
                    progress = true;
                    if (raw[parsePos] != rxFraming.sync0) {
                        parsePos = (parsePos + 1) & RxByteRingMask;
                        unparsed -= 1;
                    } else if (raw[(parsePos + 1) & RxByteRingMask] != rxFraming.sync1) {
                        parsePos = (parsePos + 2) & RxByteRingMask;
                        unparsed -= 2;
                    } else {
                        rxRawFrameStart = parsePos;
                        parsePos = (parsePos + 2) & RxByteRingMask;
                        unparsed -= 2;
                        state = ReadingHeader;
                    }
                }
                break;

            case ReadingHeader:
                if (unparsed >= 8) {
                    progress = true;
                    msgId = readRawWord(raw, parsePos);
                    msgType = readRawWord(raw, parsePos + 2);
                    payloadBytes = 2u * readRawWord(raw, parsePos + 4);
                    uint16_t crcRead = readRawWord(raw, parsePos + 6);
                    headerCrc = rxCrc16Ccitt(parsePos, FrameCrcCoveredHeaderBytes, rxFraming.crcSeed);
                    if (headerCrc == crcRead) {
                        parsePos = (parsePos + 8) & RxByteRingMask;
                        unparsed -= 8;
                        state = ReadingPayload;
                    } else {
                        state = LookingForSync;
                    }
                }
                break;

            case ReadingPayload:
                if (unparsed >= payloadBytes + 2) {
                    progress = true;
                    uint16_t payloadCrc = rxCrc16Ccitt(parsePos, static_cast<uint16_t>(payloadBytes), headerCrc);
                    uint16_t crcRead = readRawWord(raw, parsePos + payloadBytes);
                    auto hostAcks = rxAckMap.find(msgType);
                    bool acknowledged = hostAcks != rxAckMap.end() && hostAcks->second;
                    if (payloadCrc != crcRead) {
                        parsePos = (rxRawFrameStart + 2) & RxByteRingMask;
                        unparsed += 8;
                        state = LookingForSync;
                        if (acknowledged) {
                            nack(msgId);
                        }
                    } else if (msgType == MsgDevPing) {
                        ack(msgId);
                        state = LookingForSync;
                    } else if (msgType == MsgDevNack) {
                        state = LookingForSync;
                    } else if (msgType == MsgDevAck) {
                        {
                            std::lock_guard<std::mutex> lock(txAckMutex);
                            txAckReceived = true;
                        }
                        txAckCv.notify_all();
                        state = LookingForSync;
                    } else {
                        if (queueReceivedMessage(msgId, msgType, parsePos, static_cast<uint16_t>(payloadBytes / 2))) {
                            parsePos = (parsePos + payloadBytes + 2) & RxByteRingMask;
                            unparsed -= payloadBytes + 2;
                        }
                        state = LookingForSync;
                    }
                }
                break;
            }
        }
    }

    std::lock_guard<std::mutex> lock(rxMutex);
    if (rxMsgBufferReadLength == 0) {
        readDataFlag = false;
        // Wakes a waiting decoder, which then sees the receiving flag cleared.
        rxMsgBufferReadLength++;
        rxMsgBufferNotEmpty.notify_all();
    }
}

void MessageDispatcher::unwrapAndSendMessages() {
    uint8_t* frame = txRawBuffer.get();
    auto put = [frame](uint32_t at, uint16_t word) {
        frame[at] = static_cast<uint8_t>(word & 0xFF);
        frame[at + 1] = static_cast<uint8_t>(word >> 8);
    };

    while (!(stopConnectionFlag && txAckCxtNum <= 0)) {
        {
            std::unique_lock<std::mutex> lock(txMutex);
            while (txMsgBufferReadLength == 0) {
                if (stopConnectionFlag && txAckCxtNum <= 0) {
                    break;
                }
                txMsgBufferNotEmpty.wait_for(lock, std::chrono::milliseconds(100));
            }
            if (txMsgBufferReadLength == 0) {
                continue;
            }
        }

        const MsgDescriptor_t desc = txMsgBuffer[txMsgBufferReadOffset];
        put(2, desc.heading);
        put(4, desc.typeId);
        put(6, desc.dataLength);
        uint16_t headerCrc = txCrc16Ccitt(2, FrameCrcCoveredHeaderBytes, txFraming.crcSeed);
        put(8, headerCrc);
        for (uint32_t i = 0; i < desc.dataLength; i++) {
            put(FrameHeaderBytes + 2 * i, txDataBuffer[(desc.startDataPtr + i) & TxWordRingMask]);
        }
        uint32_t payloadBytes = 2u * desc.dataLength;
        put(FrameHeaderBytes + payloadBytes, txCrc16Ccitt(FrameHeaderBytes, static_cast<uint16_t>(payloadBytes), headerCrc));
        txMsgBufferReadOffset = (txMsgBufferReadOffset + 1) & TxMsgRingMask;

        const uint32_t frameBytes = FrameOverheadBytes + payloadBytes;
        bool written = false;
        while (!written) {
            if (txWriteAttempts > 9) {
                txWriteAttempts++;
                break; // the bridge stopped taking frames: drop it
            }
            uint32_t sent = 0;
            FT_STATUS status = FT_Write(ftdiTxHandle, frame, frameBytes, &sent);
            txWriteAttempts++;
            if (status != FT_OK) {
                continue;
            }
            if (sent < frameBytes) {
                FT_Purge(ftdiTxHandle, FT_PURGE_TX);
                continue;
            }
            txWriteAttempts = 0;
            written = true;
        }

        std::lock_guard<std::mutex> lock(txMutex);
        txMsgBufferReadLength--;
        txMsgBufferNotFull.notify_all();
    }
}
