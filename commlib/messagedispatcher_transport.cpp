// Receive and send threads, the send ring and acknowledged sends.
#include <chrono>
#include <cstring>
#include <iostream>

#include "crc16ccitt.h"
#include "librarylines.h"
#include "messagedispatcher.h"

using namespace dvkCommLib;

namespace {

// Reads a little-endian word at pos, which the mask wraps into the ring.
inline uint16_t readRawWord(const uint8_t* ring, uint32_t pos) {
    // The byte after the ring's end repeats byte 0, so a read at the last position is whole.
    pos &= RxByteRingMask;
    return static_cast<uint16_t>(ring[pos] | (ring[pos + 1] << 8));
}

} // namespace

// CRC over the receive byte ring, wrapping at RxByteRingSize.
uint16_t MessageDispatcher::rxCrc16Ccitt(uint32_t offset, uint16_t length, uint16_t crcInit) const {
    return crc16CcittRing(rxRawBuffer.get(), RxByteRingSize, offset, length, crcInit);
}

// The transmit frame buffer is linear, so no wrap is needed.
uint16_t MessageDispatcher::txCrc16Ccitt(uint32_t offset, uint16_t length, uint16_t crcInit) const {
    return crc16Ccitt(txRawBuffer.get() + offset, length, crcInit);
}

void MessageDispatcher::wrapOutgoingMessage(uint16_t msgTypeId, const std::vector<uint16_t>& txDataMessage,
                                            uint16_t dataLen) {
    // Blocks while the message ring is full, rechecking every 100 ms. Once stopConnectionFlag is
    // set, the message is dropped without a trace. Payload words are copied into the word ring
    // with wrap, and the heading is the next txMsgId.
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
    // Wakes the send thread.
    txMsgBufferNotEmpty.notify_all();
}

ErrorCodes_t MessageDispatcher::manageOutgoingMessageLife(uint16_t msgTypeId,
                                                          const std::vector<uint16_t>& txDataMessage,
                                                          uint16_t dataLen) {
    // Types with no entry or a false entry in txAckMap are only queued. They report Success at
    // once, without waiting for the device.
    auto found = txAckMap.find(msgTypeId);
    if (found == txAckMap.end() || !found->second) {
        wrapOutgoingMessage(msgTypeId, txDataMessage, dataLen);
        return Success;
    }

    // ackedSendMutex runs acknowledged sends one at a time, so a single txAckReceived flag serves
    // them all. txAckCxtNum keeps both threads looping while one is in flight, even after a stop.
    std::lock_guard<std::mutex> inFlight(ackedSendMutex);
    txAckCxtNum++;
    ErrorCodes_t ret = ErrorSendMessageFailed;
    std::unique_lock<std::mutex> ackLock(txAckMutex);
    // Cleared once before the first attempt, not per retry, so an acknowledgement arriving late
    // for an earlier attempt still ends the wait.
    txAckReceived = false;
    for (int attempt = 0; attempt < AckRetries; attempt++) {
        // The ack lock is released while queueing, since wrapOutgoingMessage may block on a full
        // ring and the receive thread sets the flag under this lock.
        ackLock.unlock();
        wrapOutgoingMessage(msgTypeId, txDataMessage, dataLen);
        const auto wait = acknowledgementWait(msgTypeId);
        ackLock.lock();
        auto deadline = std::chrono::steady_clock::now() + wait;
        // Up to AckRetries sends, each followed by a wait for the flag. If none arrives, the
        // result stays ErrorSendMessageFailed.
        txAckCv.wait_until(ackLock, deadline, [this] { return txAckReceived; });
        if (txAckReceived) {
            ret = Success;
            break;
        }
    }
    txAckCxtNum--;
    return ret;
}

// The wait comes from the library function, given the transmit handle, the message type and
// AckWaitMs.
std::chrono::milliseconds MessageDispatcher::acknowledgementWait(uint16_t msgTypeId) {
    return dvkCommLib::acknowledgementWait(ftdiTxHandle, msgTypeId, std::chrono::milliseconds(AckWaitMs));
}

ErrorCodes_t MessageDispatcher::ack(uint16_t heading) {
    // Ack and nack are queued as types outside the acknowledged path and always return Success.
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
    // Always returns ErrorCommandNotImplemented.
    return ErrorCommandNotImplemented;
}

// Returns true once the descriptor ring has a free slot and the data ring can take the given
// words. It returns false only after a stop. While waiting, it flushes a held-back decoder wake,
// since only the decoder frees room. It also drops the caller's writer lock, if one is given, for
// the duration of each wait.
bool MessageDispatcher::waitRxRoom(uint32_t words, std::unique_lock<std::mutex>* writerLock) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(rxMutex);
            // Room for the descriptor and for every word, so no unread sample is overwritten.
            if (rxMsgBufferReadLength < RxMsgRingSize && rxDataWordsQueued + words <= RxWordRingSize) {
                return true;
            }
            if (stopConnectionFlag) {
                return false;
            }
            if (rxWakePending) {
                rxWakePending = false;
                rxMsgBufferNotEmpty.notify_all(); // the room comes from the decoder
            }
            if (writerLock != nullptr) {
                writerLock->unlock();
            }
            rxRoomWaiters++;
            // rxRoomWaiters counts the threads parked here. The wait runs in 100 ms slices so a
            // stop is noticed.
            rxMsgBufferNotFull.wait_for(lock, std::chrono::milliseconds(100));
            rxRoomWaiters--;
        }
        // Taken again outside the receive mutex, which comes after it in the lock order.
        if (writerLock != nullptr) {
            writerLock->lock();
        }
    }
}

bool MessageDispatcher::queueReceivedMessage(uint16_t heading, uint16_t typeId, uint32_t payloadBytePos,
                                             uint16_t payloadWords, bool acknowledged) {
    // For device data, the last payload word gives how many words to keep. For example, a 10-word
    // payload ending in 7 keeps its first 7 words. On false, the parser is left at the payload
    // start in sync search, so the frame is not queued.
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

    if (!waitRxRoom(length)) {
        return false;
    }

    const uint8_t* raw = rxRawBuffer.get();
    // When the host is little-endian and neither the source bytes nor the destination words wrap,
    // the words are copied in one block. Otherwise each word is assembled from the ring with wrap.
    const RxWordsOut_t out = rxWordsOut();
    const uint32_t in = payloadBytePos & RxByteRingMask;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (in + 2 * length <= RxByteRingSize && out.first + length <= RxWordRingSize) {
        std::memcpy(out.ring + out.first, raw + in, 2 * length); // wire order is the host's
    } else
#endif
    {
        for (uint32_t i = 0; i < length; i++) {
            out[i] = readRawWord(raw, in + 2 * i);
        }
    }

    // Acknowledgements are queued and never acknowledged in turn: they always answer 0.
    if (acknowledged) {
        (void)ack(heading);
    }
    // Published with wake false, so the decoder is notified later by wakeDecoder at its interval.
    publishRxMessage(heading, typeId, static_cast<uint16_t>(length), false);
    return true;
}

void MessageDispatcher::readAndParseMessages() {
    uint8_t* raw = rxRawBuffer.get();
    // A full-size frame in bytes. With fewer bytes queued, the loop waits 1 ms once to let a frame
    // complete, then reads whatever is there.
    const uint32_t wholeFrameBytes = FrameOverheadBytes + 2u * maxDataMessageSize;
    bool waitedForFrame = false;
    rxParser = RxParserState_t();

    readDataFlag = true;

    // Receiving continues after a stop while an acknowledged send is in flight, so its
    // acknowledgement can still arrive.
    while (!(stopConnectionFlag && txAckCxtNum <= 0)) {
        // Each turn, after a read and its parse or after a pause, gives a held-back wake.
        wakeDecoder(false);
        uint32_t queued = 0;
        // A failing status is retried at once, with no pause.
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
        // For example, with 100 bytes left before the ring's end, at most 100 are read, and the
        // next read starts at 0.
        if (toRead > RxByteRingSize - rxParser.writePos) {
            toRead = RxByteRingSize - rxParser.writePos; // a read never wraps
        }
        if (toRead > RxByteRingSize - rxParser.unparsed) {
            toRead = RxByteRingSize - rxParser.unparsed; // nor overwrites bytes not parsed yet
        }
        uint32_t got = 0;
        waitedForFrame = false;
        if (FT_Read(ftdiRxHandle, raw + rxParser.writePos, toRead, &got) != FT_OK) {
            sayLine("OOOOOOOOPPPPPPPPPSSSSS", std::cout);
            continue;
        }
        if (got == 0) {
            continue;
        }
        // Advances the write position, then parses everything now available.
        bytesWrittenToRing(got);
        parseReceivedBytes();
    }
    wakeDecoder(true); // the last messages are not left for the decoder's timeout

    // Clears readDataFlag only if nothing is left queued.
    finishReceiving();
}

// Writes the descriptor and advances the write offsets outside rxMutex. The message becomes
// visible when its count rises under the lock, which is the first point the decoder will read it.
// With wake false, the notification is left to wakeDecoder.
void MessageDispatcher::publishRxMessage(uint16_t heading, uint16_t typeId, uint16_t words, bool wake) {
    uint16_t* ring = rxDataBuffer.get();
    const uint32_t out = rxDataBufferWriteOffset;
    // The data ring keeps one word past its end equal to word 0, like the byte ring. It is
    // refreshed whenever a message reaches the ring's end.
    if (out + words >= RxWordRingSize) {
        ring[RxWordRingSize] = ring[0]; // word 0 was written: keep its repeat whole
    }
    MsgDescriptor_t& desc = rxMsgBuffer[rxMsgBufferWriteOffset];
    desc.heading = heading;
    desc.typeId = typeId;
    desc.startDataPtr = out;
    desc.dataLength = words;
    rxDataBufferWriteOffset = (out + words) & RxWordRingMask;
    rxMsgBufferWriteOffset = (rxMsgBufferWriteOffset + 1) & RxMsgRingMask;

    std::lock_guard<std::mutex> lock(rxMutex);
    rxMsgBufferReadLength++;
    rxDataWordsQueued += words;
    if (wake) {
        rxWakePending = false;
        rxMsgBufferNotEmpty.notify_all();
    } else {
        rxWakePending = true;
    }
}

// Notifies only if a wake is pending, and, unless now is true, no more often than
// DecoderWakeInterval. Many small messages thus share one wake.
void MessageDispatcher::wakeDecoder(bool now) {
    std::lock_guard<std::mutex> lock(rxMutex);
    if (!rxWakePending) {
        return;
    }
    const auto time = std::chrono::steady_clock::now();
    if (now || time - rxLastWake >= DecoderWakeInterval) {
        rxWakePending = false;
        rxLastWake = time;
        rxMsgBufferNotEmpty.notify_all();
    }
}

// Acts only when no message is pending: the count is raised with no descriptor behind it, so a
// waiting decoder returns and sees readDataFlag false. With messages pending, the flag stays set.
void MessageDispatcher::finishReceiving() {
    std::lock_guard<std::mutex> lock(rxMutex);
    if (rxMsgBufferReadLength == 0) {
        readDataFlag = false;
        // Wakes a waiting decoder, which then sees the receiving flag cleared.
        rxMsgBufferReadLength++;
        rxMsgBufferNotEmpty.notify_all();
    }
}

void MessageDispatcher::bytesWrittenToRing(uint32_t count) {
    uint8_t* raw = rxRawBuffer.get();
    // A write that started at 0 refreshes the mirror byte past the end, which readRawWord reads
    // for a word at the last position.
    if (rxParser.writePos == 0) {
        raw[RxByteRingSize] = raw[0];
    }
    // unparsed counts bytes written but not yet consumed by the parser.
    rxParser.writePos = (rxParser.writePos + count) & RxByteRingMask;
    rxParser.unparsed += count;
}

// Runs bytes from outside the receive loop through the same ring and parser, in chunks that stop
// at the ring's end.
void MessageDispatcher::feedReceivedBytes(const uint8_t* bytes, uint32_t count) {
    while (count > 0) {
        uint32_t chunk = RxByteRingSize - rxParser.writePos;
        if (chunk > count) {
            chunk = count;
        }
        std::memcpy(rxRawBuffer.get() + rxParser.writePos, bytes, chunk);
        bytesWrittenToRing(chunk);
        parseReceivedBytes();
        bytes += chunk;
        count -= chunk;
    }
    // A feeder has no receive loop to deliver a held-back wake later.
    wakeDecoder(true);
}

// A state machine over the unparsed bytes: a sync pair, an 8-byte header with its own CRC, then
// the payload and a 2-byte CRC seeded with the header CRC. It loops while a step makes progress
// and returns when more bytes are needed, keeping its state in rxParser between calls.
void MessageDispatcher::parseReceivedBytes() {
    const uint8_t* raw = rxRawBuffer.get();
    RxParserState_t& p = rxParser;
    bool progress = true;
    while (progress) {
        progress = false;
        switch (p.state) {
        case RxParserState_t::LookingForSync:
            if (p.unparsed >= 2) {
                progress = true;
                // A wrong first byte skips one byte. A right first byte followed by a wrong second
                // skips both.
                if (raw[p.parsePos] != rxFraming.sync0) {
                    p.parsePos = (p.parsePos + 1) & RxByteRingMask;
                    p.unparsed -= 1;
                } else if (raw[(p.parsePos + 1) & RxByteRingMask] != rxFraming.sync1) {
                    p.parsePos = (p.parsePos + 2) & RxByteRingMask;
                    p.unparsed -= 2;
                } else {
                    // The frame start is kept so that a payload CRC failure can resume the search
                    // right after this sync pair.
                    rxRawFrameStart = p.parsePos;
                    p.parsePos = (p.parsePos + 2) & RxByteRingMask;
                    p.unparsed -= 2;
                    p.state = RxParserState_t::ReadingHeader;
                }
            }
            break;

        case RxParserState_t::ReadingHeader:
            if (p.unparsed >= 8) {
                progress = true;
                p.msgId = readRawWord(raw, p.parsePos);
                p.msgType = readRawWord(raw, p.parsePos + 2);
                // Header words are id, type, payload length in words (doubled here to bytes), and
                // a CRC over the first FrameCrcCoveredHeaderBytes.
                p.payloadBytes = 2u * readRawWord(raw, p.parsePos + 4);
                uint16_t crcRead = readRawWord(raw, p.parsePos + 6);
                p.headerCrc = rxCrc16Ccitt(p.parsePos, FrameCrcCoveredHeaderBytes, rxFraming.crcSeed);
                if (p.headerCrc == crcRead) {
                    p.parsePos = (p.parsePos + 8) & RxByteRingMask;
                    p.unparsed -= 8;
                    p.state = RxParserState_t::ReadingPayload;
                } else {
                    // Resume the search at the byte after the sync pair.
                    p.state = RxParserState_t::LookingForSync;
                }
            }
            break;

        case RxParserState_t::ReadingPayload:
            // Waits until the whole payload and its CRC are present.
            if (p.unparsed >= p.payloadBytes + 2) {
                progress = true;
                uint16_t payloadCrc = rxCrc16Ccitt(p.parsePos, static_cast<uint16_t>(p.payloadBytes), p.headerCrc);
                uint16_t crcRead = readRawWord(raw, p.parsePos + p.payloadBytes);
                auto hostAcks = rxAckMap.find(p.msgType);
                bool acknowledged = hostAcks != rxAckMap.end() && hostAcks->second;
                p.state = RxParserState_t::LookingForSync;
                if (payloadCrc != crcRead) {
                    // For example, with sync at 100 the payload starts at 110. It is rewound to
                    // 102 and 8 bytes are returned to unparsed, so a real frame starting inside
                    // this header or payload can still be found.
                    p.parsePos = (rxRawFrameStart + 2) & RxByteRingMask;
                    p.unparsed += 8;
                    if (acknowledged) {
                        (void)nack(p.msgId); // queued: always 0
                    }
                } else if (p.msgType == MsgDevPing || p.msgType == MsgDevNack || p.msgType == MsgDevAck) {
                    // Ping, device ack and device nack are handled here and never queued. A device
                    // nack is consumed with no other effect.
                    if (p.msgType == MsgDevPing) {
                        (void)ack(p.msgId); // queued: always 0
                    } else if (p.msgType == MsgDevAck) {
                        {
                            std::lock_guard<std::mutex> lock(txAckMutex);
                            // The flag is set under txAckMutex so a waiting
                            // manageOutgoingMessageLife cannot miss it between its check and its
                            // wait.
                            txAckReceived = true;
                        }
                        txAckCv.notify_all();
                    }
                    // The checked frame is consumed whole: its CRC searched as loose bytes would
                    // hide the next frame whenever the CRC's last byte is the first sync byte.
                    p.parsePos = (p.parsePos + p.payloadBytes + 2) & RxByteRingMask;
                    p.unparsed -= p.payloadBytes + 2;
                } else if (queueReceivedMessage(p.msgId, p.msgType, p.parsePos,
                                                static_cast<uint16_t>(p.payloadBytes / 2), acknowledged)) {
                    // On success the frame is consumed. On false the parser stays in sync search
                    // at the payload start.
                    p.parsePos = (p.parsePos + p.payloadBytes + 2) & RxByteRingMask;
                    p.unparsed -= p.payloadBytes + 2;
                }
            }
            break;
        }
    }
}

// Send thread: takes the oldest descriptor, builds one frame in txRawBuffer and writes it. The
// descriptor stays counted until the write ends, so wrapOutgoingMessage cannot reuse its slot
// while it is being read.
void MessageDispatcher::unwrapAndSendMessages() {
    uint8_t* frame = txRawBuffer.get();
    // Writes a word little-endian into the frame.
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
                // Waits in 100 ms slices so a stop is noticed. After a stop, the loop keeps going
                // while acknowledged sends are in flight.
                txMsgBufferNotEmpty.wait_for(lock, std::chrono::milliseconds(100));
            }
            // Still empty here means the stop condition held, and continue lets the outer
            // condition end the loop.
            if (txMsgBufferReadLength == 0) {
                continue;
            }
        }

        // Read outside txMutex. The slot stays counted, so it is not rewritten meanwhile.
        const MsgDescriptor_t desc = txMsgBuffer[txMsgBufferReadOffset];
        // Bytes 0 and 1 keep whatever txRawBuffer holds. The header goes at 2..7 and its CRC at 8.
        // The payload starts at FrameHeaderBytes, followed by the payload CRC seeded with the
        // header CRC.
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
            // Once the count of consecutive failed writes passes 9, this frame and every later one
            // are dropped without a write attempt, since only a successful write resets the count.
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
                // A short write purges the transmit queue, and the whole frame is sent again.
                FT_Purge(ftdiTxHandle, FT_PURGE_TX);
                continue;
            }
            txWriteAttempts = 0;
            written = true;
        }

        // Frees the ring slot and wakes any wrapOutgoingMessage blocked on a full ring.
        std::lock_guard<std::mutex> lock(txMutex);
        txMsgBufferReadLength--;
        txMsgBufferNotFull.notify_all();
    }
}
