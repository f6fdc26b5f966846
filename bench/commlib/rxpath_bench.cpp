// Receive path throughput: frames found, checked and queued per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "crc16ccitt.h"
#include "support/transportdispatcher.h"
#include "wireframe.h"

using namespace dvkCommLib;

static std::vector<uint8_t> dataStream(size_t frames) {
    // 123 words: two leading words, 120 sample words of 0x8123, and a final count word.
    std::vector<uint16_t> payload(2 + 120 + 1, 0x8123);
    // 122 is the number of words before the count word.
    payload.back() = 122;
    std::vector<uint8_t> stream;
    for (size_t i = 0; i < frames; i++) {
        // The first word carries the frame index, so the payload, and with it the CRC, differs
        // from frame to frame.
        payload[0] = static_cast<uint16_t>(i);
        std::vector<uint8_t> f = buildFrame(TransportDispatcher::framing(), static_cast<uint16_t>(i), MsgDevData, payload);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    return stream;
}

// Baselines in the same run: a plain byte-at-a-time table loop over the stream, and the
// library's CRC over it.
static void BM_TableCrcLoop(benchmark::State& state) {
    const std::vector<uint8_t> stream = dataStream(1000);
    for (auto _ : state) {
        // The same initial value is passed to the library call below, so both loops run over
        // identical input.
        uint16_t crc = 0x5AA5;
        for (uint8_t byte : stream) {
            // One table step per byte; this is the per-byte baseline for the library CRC.
            crc = crc16CcittByte(crc, byte);
        }
        benchmark::DoNotOptimize(crc);
    }
    // Throughput is the whole stream, about 1000 frames of bytes, per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_TableCrcLoop);

static void BM_LibraryCrc(benchmark::State& state) {
    const std::vector<uint8_t> stream = dataStream(1000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(crc16Ccitt(stream.data(), stream.size(), 0x5AA5));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_LibraryCrc);

static void BM_ReceiveParse(benchmark::State& state) {
    TransportDispatcher d;
    const std::vector<uint8_t> stream = dataStream(1000);
    for (auto _ : state) {
        d.feedReceivedBytes(stream.data(), static_cast<uint32_t>(stream.size()));
        // Drops the parsed messages without decoding them, so the queue does not grow across
        // iterations and only finding, checking and queuing are timed.
        d.discardQueued();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_ReceiveParse);

// Parse plus decode, 120 values per message, one voltage and one current channel.
static void BM_ReceiveParseAndDecode(benchmark::State& state) {
    TransportDispatcher d;
    // Put in the receiving state before any bytes arrive, as in BM_Decode.
    d.markReceiving();
    const std::vector<uint8_t> stream = dataStream(1000);
    RxOutput_t* out = new RxOutput_t;
    for (auto _ : state) {
        d.feedReceivedBytes(stream.data(), static_cast<uint32_t>(stream.size()));
        // Drains every queued message, so each iteration decodes all 1000 frames.
        while (d.queuedMessages() > 0) {
            (void)d.getNextMessage(*out);
        }
    }
    delete out;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
    // 1000 messages of 120 values each per iteration.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000 * 120);
}
BENCHMARK(BM_ReceiveParseAndDecode);
