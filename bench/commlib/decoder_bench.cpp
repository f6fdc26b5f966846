// Decoding throughput with dither and filter on, by values per time point.
#include <benchmark/benchmark.h>

#include <vector>

#include "support/transportdispatcher.h"
#include "wireframe.h"

using namespace dvkCommLib;

static void BM_Decode(benchmark::State& state) {
    // The argument is the number of values per time point, split evenly between voltage and
    // current channels: 2 gives one of each, 16 gives eight of each.
    const uint16_t perKind = static_cast<uint16_t>(state.range(0) / 2);
    TransportDispatcher d;
    d.setChannels(perKind, perKind);
    d.setResolutions(0.001, 0.0001);
    (void)d.turnOnLsbNoise(true);
    d.enableFilter(1.0);
    d.markReceiving();

    // 33 messages of about 120 sample words, whole frames only: one full block per call.
    const uint16_t frames = static_cast<uint16_t>(120 / (2 * perKind));
    // Two leading words, whole time points of 2 * perKind sample words, then one final word. For
    // perKind 1 that is 60 time points and 123 words; for perKind 8 it is 7 time points and 115
    // words.
    std::vector<uint16_t> payload(2 + frames * 2 * perKind + 1, 0x8123);
    // The final word holds the count of words before it, for example 122 when the payload has 123
    // words.
    payload.back() = static_cast<uint16_t>(payload.size() - 1);
    std::vector<uint8_t> stream;
    for (int m = 0; m < 33; m++) {
        // Each of the 33 messages is numbered m and carries the same payload.
        std::vector<uint8_t> f = buildFrame(TransportDispatcher::framing(), static_cast<uint16_t>(m), MsgDevData, payload);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    RxOutput_t* out = new RxOutput_t;
    int64_t values = 0;
    for (auto _ : state) {
        // Only draining and decoding are timed; refilling the queue with the same 33 messages is
        // not.
        state.PauseTiming();
        d.feedReceivedBytes(stream.data(), static_cast<uint32_t>(stream.size()));
        state.ResumeTiming();
        while (d.queuedMessages() > 0) {
            (void)d.getNextMessage(*out);
            // Counts decoded values, so the reported items are values decoded per second.
            values += out->dataLen;
        }
    }
    delete out;
    state.SetItemsProcessed(values);
}
BENCHMARK(BM_Decode)->Arg(2)->Arg(8)->Arg(16);
