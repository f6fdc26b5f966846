// The gap-free consumer's drawing path at the largest device's rate: 16-channel chunks of
// 4096 values on a 2 s screen at 200 kHz with a rising trigger armed on the first current,
// fed a sawtooth that crosses the level ten times a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "gapfreeplotconsumer.h"
#include "memorypeak.h"

namespace {

constexpr unsigned int Currents = 8;
constexpr unsigned int Voltages = 8;
constexpr int Channels = Currents + Voltages;
constexpr int ChunkValues = 4096;
constexpr double Rate = 200000.0;

// Feeds chunks straight into the run's steps, without a producer or a thread.
class DrawingConsumer : public GapFreePlotConsumer {
public:
    DrawingConsumer() : GapFreePlotConsumer(nullptr, Currents, Voltages) {}
    using GapFreePlotConsumer::consumeChunk;
    using GapFreePlotConsumer::startConsuming;
};

void BM_GapFreeDrawing(benchmark::State& state) {
    DrawingConsumer consumer;
    consumer.onSamplingRateChanged({Rate, dvkCommLib::UnitPfxNone, "Hz"});
    consumer.onCurrentRangeChanged({-200.0, 200.0, 0.01, 1, "A"});
    consumer.onVoltageRangeChanged({-500.0, 500.0, 0.1, 4, "V"});
    consumer.onDurationChanged({2.0, dvkCommLib::UnitPfxNone, "s"});
    consumer.forceAxisUpdate();
    consumer.onTriggerEnabled(ProtocolDataPlot::TriggerRise, 0.5, 0.0, Voltages);
    long notices = 0;
    QObject::connect(&consumer, &GapFreePlotConsumer::plotDataUpdated, &consumer, [&notices]() { notices++; },
                     Qt::DirectConnection);

    // A period of 20000 frames from -100 to +100 pA, in chunks of whole frames.
    const int period = 20000;
    const int chunksNum = period * Channels / ChunkValues + 1;
    std::vector<QVector<double>> chunks(chunksNum, QVector<double>(ChunkValues));
    long frame = 0;
    for (QVector<double>& chunk : chunks) {
        for (int k = 0; k < ChunkValues; k += Channels, frame++) {
            for (int i = 0; i < Channels; i++) {
                chunk[k + i] = -100.0 + 200.0 * (frame % period) / period + i;
            }
        }
    }

    consumer.startConsuming();
    const WalkPosition at;
    size_t next = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        consumer.consumeChunk(chunks[next], at);
        next = next + 1 == chunks.size() ? 0 : next + 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.SetItemsProcessed(state.iterations() * ChunkValues);
    state.counters["notices_per_second"] = wall > 0.0 ? notices / wall : 0.0;
}
BENCHMARK(BM_GapFreeDrawing)->MinTime(2.0)->UseRealTime();

// Memory the gap-free consumer of the largest device holds, without a trigger (argument 0)
// and once one was set (1): the trigger's history ring is 8 MiB of it.
void BM_GapFreeConsumerMemory(benchmark::State& state) {
    double bytes = 0;
    for (auto _ : state) {
        MemoryPeak memory;
        DrawingConsumer consumer;
        if (state.range(0) != 0) {
            consumer.onTriggerEnabled(ProtocolDataPlot::TriggerRise, 0.5, 0.0, Voltages);
        }
        bytes = std::max(bytes, static_cast<double>(memory.growth()));
    }
    state.counters["MiB"] = bytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_GapFreeConsumerMemory)->Arg(0)->Arg(1)->Iterations(3);

} // namespace
