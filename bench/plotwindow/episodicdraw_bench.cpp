// The episodic display's update: 100 sweeps on 8 current and 8 voltage channels, each sweep
// announced in 10 notices, persistence 0, the window shown. The counter ms_per_update is the
// mean time of one onUpdateEpisodicData, which takes the points the consumer handed over into
// its curves and paints them; painting only the new points keeps it flat however long the
// sweep already is.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cmath>

#include "episodicplotconsumer.h"
#include "gapfreeplotconsumer.h"
#include "plottab.h"
#include "protocolxsteptstepitem.h"
#include "startedprotocol.h"

namespace {

constexpr int Currents = 8;
constexpr int Voltages = 8;
constexpr int Channels = Currents + Voltages;
constexpr int Sweeps = 100;
constexpr int NoticesPerSweep = 10;
constexpr double Rate = 10000.0;
constexpr double SweepMs = 1000.0;
constexpr int FramesPerNotice = static_cast<int>(Rate * SweepMs / 1000.0) / NoticesPerSweep;

class SweepProtocol : public StartedProtocol {
public:
    ProtocolType_t getType() const override { return ProtocolTypeEpisodic; }
    int getClampingModality() const override { return 0; }
    int getSweepsNum() const override { return Sweeps; }
    dvkCommLib::Measurement getHold() const override { return {0.0, 4, "V"}; }
    ProtocolItems getProtocolItems() const override {
        auto item = std::make_shared<ProtocolXStepTStepItem>(0.0, 0.0, SweepMs, 0.0, ProtocolItemStep, 1, true);
        item->repsNum = 1;
        return {item};
    }
    const ProtocolSections* getSections() const override { return nullptr; }
    double getTotalDuration() const override { return SweepMs; }
    bool hasInfiniteRepetition() const override { return false; }
    bool isNullProtocol() const override { return false; }
    bool consumerRequested(ProtocolConsumerType_t) const override { return false; }
};

// Takes chunks straight into the run's steps, without a producer or a thread.
class FeedingConsumer : public EpisodicPlotConsumer {
public:
    FeedingConsumer() : EpisodicPlotConsumer(nullptr, Currents, Voltages) {}
    void start(const StartedProtocol& protocol) {
        getProtocolInfo(&protocol);
        protocolDuration = {protocol.getTotalDuration() / 1000.0, dvkCommLib::UnitPfxNone, "s"};
        startConsuming();
    }
    using EpisodicPlotConsumer::sweepChanged;
    using PlotConsumer::consumeChunk;
};

void BM_EpisodicUpdate(benchmark::State& state) {
    auto consumer = std::make_unique<FeedingConsumer>();
    auto gapFree = std::make_unique<GapFreePlotConsumer>(nullptr, Currents, Voltages);
    PlotTabDevice device;
    device.currentChannels = Currents;
    device.voltageChannels = Voltages;
    device.currentRange = {-200.0, 200.0, 0.01, 1, "A"};
    device.voltageRange = {-500.0, 500.0, 0.1, 4, "V"};
    auto window = std::make_unique<PlotTab>(device, gapFree.get(), consumer.get());
    // The benchmark calls the slot itself, timed.
    QObject::disconnect(consumer.get(), &EpisodicPlotConsumer::plotDataUpdated, window.get(), nullptr);
    consumer->onSamplingRateChanged({Rate, dvkCommLib::UnitPfxNone, "Hz"});
    consumer->onCurrentRangeChanged(device.currentRange);
    consumer->onVoltageRangeChanged(device.voltageRange);
    consumer->forceAxisUpdate();

    SweepProtocol protocol;
    window->onProtocolStarted(1, &protocol);
    window->resize(1600, 1000);
    window->show();
    QApplication::processEvents();

    QVector<double> chunk(FramesPerNotice * Channels);
    for (int k = 0; k < FramesPerNotice; k++) {
        for (int i = 0; i < Channels; i++) {
            chunk[k * Channels + i] = 80.0 * std::sin(0.01 * k + i);
        }
    }
    const WalkPosition at;
    double updateSeconds = 0.0;
    long updates = 0;
    for (auto _ : state) {
        consumer->start(protocol);
        window->setDuration(SweepMs / 1000.0);
        QApplication::processEvents();
        for (int s = 0; s < Sweeps; s++) {
            consumer->sweepChanged(s);
            for (int n = 0; n < NoticesPerSweep; n++) {
                consumer->consumeChunk(chunk, at);
                const auto begin = std::chrono::steady_clock::now();
                window->onUpdateEpisodicData(n == 0, s == 0 && n == 0, s == Sweeps - 1 && n == NoticesPerSweep - 1);
                updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                updates++;
            }
        }
        QApplication::processEvents();
    }
    state.counters["ms_per_update"] = updates > 0 ? 1000.0 * updateSeconds / updates : 0.0;
    // The consumer's curves go before the plots they are attached to.
    consumer.reset();
    gapFree.reset();
}
BENCHMARK(BM_EpisodicUpdate)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
