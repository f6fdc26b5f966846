#include "rxpath_fuzz.h"

#include <cstdlib>

#include "support/transportdispatcher.h"

namespace {

// One dispatcher and one output for the whole process: making them zeroes megabytes of rings.
struct FuzzBench {
    FuzzBench() {
        // With the stop requested a full ring drops instead of waiting: nothing drains the send ring here.
        d.requestStop();
        d.markReceiving();
        d.setChannels(8, 8); // the most any input asks for: later inputs reuse the filter rows
    }
    TransportDispatcher d;
    dvkCommLib::RxOutput_t out;
};

FuzzBench& bench() {
    static FuzzBench* b = new FuzzBench; // never destroyed: no order problem at exit
    return *b;
}

TransportDispatcher::RxRingStart_t ringStart(uint8_t layout) {
    const uint32_t back = layout & 0x3F;
    TransportDispatcher::RxRingStart_t start;
    // Some way before each ring's end, so that frames, payloads and descriptors wrap.
    start.bytePos = RxByteRingSize - 7 * back;
    start.wordPos = RxWordRingSize - 5 * back;
    start.messagePos = RxMsgRingSize - back;
    if (layout & 0x40) {
        // Only a few messages and words of room left: the writer meets a full ring.
        start.heldMessages = RxMsgRingSize - 1 - back % 4;
        start.heldWords = RxWordRingSize - 16 * back;
    }
    return start;
}

void drain(TransportDispatcher& d, dvkCommLib::RxOutput_t& out) {
    d.releaseHeld();
    while (d.queuedMessages() > 0) {
        (void)d.getNextMessage(out);
        if (out.dataLen > dvkCommLib::RxDataBufferLength) {
            std::abort();
        }
    }
}

} // namespace

int fuzzReceivePath(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    if (size > RxPathFuzzMaxInput) {
        size = RxPathFuzzMaxInput;
    }
    FuzzBench& b = bench();
    TransportDispatcher& d = b.d;
    d.setChannels(static_cast<uint16_t>(1 + data[0] % 8), static_cast<uint16_t>(1 + (data[0] >> 4) % 8));
    const size_t chunk = 1 + data[1] * 16u;
    const uint8_t layout = data[2];
    d.restartReceivePath(ringStart(layout));
    data += 3;
    size -= 3;

    size_t at = 0;
    while (at < size) {
        size_t n = size - at < chunk ? size - at : chunk;
        d.feedReceivedBytes(data + at, static_cast<uint32_t>(n));
        at += n;
        if (!(layout & 0x80)) {
            drain(d, b.out);
        }
    }
    drain(d, b.out);
    if (d.queuedWords() != 0) {
        std::abort();
    }
    return 0;
}
