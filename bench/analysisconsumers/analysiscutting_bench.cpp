// Cutting analysis windows out of the data of the 8-channel edition: 16 values a frame in
// chunks of 4096 values, windows of 10,000 frames, early result on. The edition sends 3.2
// million values per second; cutting must manage ten times that, so it takes at most a tenth
// of an analysis's time.
#include <benchmark/benchmark.h>

#include <QVector>

#include <memory>
#include <vector>

#include "analysisconsumer.h"
#include "analysiscursors.h"
#include "protocolxsteptstepitem.h"
#include "fastestmodelframes.h"

namespace {

constexpr int ChunkValues = 4096;
constexpr int ChunkFrames = ChunkValues / FrameValues;
constexpr int PassChunks = 50; // one pass of the endless loop: 12,800 frames
constexpr int WindowStart = 1280;
constexpr int WindowEnd = WindowStart + 10000;

// An analysis whose window step only counts the windows.
class CuttingProbe : public AnalysisConsumer {
public:
    CuttingProbe() : AnalysisConsumer(nullptr, Currents, Voltages) {
        consumerType = ProtocolConsumerNoiseReport;
        earlyResultFrames = EarlyResultFrames;
    }
    ~CuttingProbe() override { onStopConsuming(); }
    using AnalysisConsumer::beginPasses;
    using AnalysisConsumer::pass;
    long windows = 0;
    long windowValues = 0;

protected:
    void initAnalysis() override { resetAnalysis(); }
    void lockAndResetAnalysis() override { resetAnalysis(); }
    void cursor1Reached() override {
        windows++;
        windowValues += window.size();
        window.resize(0);
        state = 0;
    }
};

std::shared_ptr<AnalysisCursor> everyPass(int frames) {
    auto c = std::make_shared<AnalysisGapFreeInfAllRepsCursor>(AnalysisCursorGapFreeInfAllReps);
    c->setDelays({frames / Rate});
    return c;
}

void analysis_cutting(benchmark::State& state) {
    auto loop = std::make_shared<ProtocolXStepTStepItem>(0.0, 0.0, 64.0, 0.0, ProtocolItemStep, 0, true);
    loop->repsNum = 0;
    const auto a = everyPass(WindowStart);
    const auto b = everyPass(WindowEnd);
    AnalysisRunFacts facts;
    facts.items = {loop};
    facts.cursors = {a.get(), b.get()};
    facts.cursorMapping = {0, 1};

    std::vector<QVector<double>> chunks(PassChunks);
    for (int k = 0; k < PassChunks; k++) {
        chunks[k].resize(ChunkValues);
        for (int v = 0; v < ChunkValues; v++) {
            chunks[k][v] = (k * ChunkValues + v) % 1000 * 0.001;
        }
    }

    CuttingProbe probe;
    probe.setRunFacts(facts);
    probe.onSamplingRateChanged({Rate, dvkCommLib::UnitPfxNone, "Hz"});
    probe.beginPasses();
    for (auto _ : state) {
        for (int k = 0; k + 1 < PassChunks; k++) {
            probe.pass(0, chunks[k]);
        }
        probe.pass(1, chunks[PassChunks - 1]);
    }
    if (probe.windows != static_cast<long>(state.iterations()) ||
        probe.windowValues != probe.windows * (WindowEnd - WindowStart) * FrameValues) {
        state.SkipWithError("the windows were not cut as set up");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * PassChunks * ChunkValues);
    state.counters["window_frames"] = WindowEnd - WindowStart;
    state.counters["chunk_frames"] = ChunkFrames;
}

} // namespace

BENCHMARK(analysis_cutting)->Unit(benchmark::kMicrosecond);
