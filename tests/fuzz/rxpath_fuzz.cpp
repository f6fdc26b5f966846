#include "rxpath_fuzz.h"

#include <cstdlib>

#include "support/transportdispatcher.h"

int fuzzReceivePath(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    TransportDispatcher d;
    // With the stop requested a full ring drops instead of waiting: nothing drains the send ring here.
    d.requestStop();
    d.markReceiving();
    d.setChannels(static_cast<uint16_t>(1 + data[0] % 8), static_cast<uint16_t>(1 + (data[0] >> 4) % 8));
    const size_t chunk = 1 + data[1];
    data += 2;
    size -= 2;

    dvkCommLib::RxOutput_t* out = new dvkCommLib::RxOutput_t;
    size_t at = 0;
    while (at < size) {
        size_t n = size - at < chunk ? size - at : chunk;
        d.feedReceivedBytes(data + at, static_cast<uint32_t>(n));
        at += n;
        while (d.queuedMessages() > 0) {
            d.getNextMessage(*out);
            if (out->dataLen > dvkCommLib::RxDataBufferLength) {
                std::abort();
            }
        }
    }
    if (d.queuedWords() != 0) {
        std::abort();
    }
    delete out;
    return 0;
}
