#ifndef WINDOWRIG_H
#define WINDOWRIG_H

// A plot window on two plot consumers, an episodic one whose run a test may drive itself, and
// lookups of the control bar's widgets.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <memory>

#include "curve.h"
#include "episodicplotconsumer.h"
#include "gapfreeplotconsumer.h"
#include "plottab.h"
#include "startedprotocol.h"

inline dvkCommLib::RangedMeasurement_t testRange(int prefix, const char* unit) {
    return {-100.0, 100.0, 0.1, prefix, unit};
}

inline PlotTabDevice testDevice(int currents, int voltages) {
    PlotTabDevice device;
    device.currentChannels = currents;
    device.voltageChannels = voltages;
    device.currentRange = testRange(1, "A");
    device.voltageRange = testRange(4, "V");
    return device;
}

// The episodic consumer whose run steps a test may drive itself, on the GUI thread, instead of
// its thread.
class DrivenEpisodicConsumer : public EpisodicPlotConsumer {
public:
    using EpisodicPlotConsumer::EpisodicPlotConsumer;
    using EpisodicPlotConsumer::sweepChanged;

    void beginRun(const StartedProtocol& protocol) {
        getProtocolInfo(&protocol);
        protocolDuration = {protocol.getTotalDuration() / 1000.0, dvkCommLib::UnitPfxNone, "s"};
        startConsuming();
    }
    void feed(const QVector<double>& chunk) { consumeChunk(chunk, WalkPosition()); }
    void finishRun() { endConsuming(); }
};

struct WindowRig {
    WindowRig(int currents, int voltages, DeviceDataProducer* producer = nullptr)
        : currents(currents), voltages(voltages),
          gapFree(std::make_unique<GapFreePlotConsumer>(producer, currents, voltages)),
          episodic(std::make_unique<DrivenEpisodicConsumer>(producer, currents, voltages)),
          window(std::make_unique<PlotTab>(testDevice(currents, voltages), gapFree.get(), episodic.get())) {}

    // The consumers go first: the plots delete what is still attached to them.
    ~WindowRig() {
        gapFree.reset();
        episodic.reset();
        window.reset();
    }

    template <typename T>
    T* find(const char* name) const {
        return window->findChild<T*>(name);
    }
    QAbstractButton* button(const char* name) const { return find<QAbstractButton>(name); }

    // A chunk of `frames` frames for the episodic consumer: value `level` + k in frame k.
    QVector<double> frames(int count, double level) const {
        QVector<double> chunk;
        for (int k = 0; k < count; k++) {
            for (int i = 0; i < currents + voltages; i++) {
                chunk.append(level + k);
            }
        }
        return chunk;
    }

    int currents;
    int voltages;
    std::unique_ptr<GapFreePlotConsumer> gapFree;
    std::unique_ptr<DrivenEpisodicConsumer> episodic;
    std::unique_ptr<PlotTab> window;
};

// A started protocol of a type, sweep count and total duration (ms).
#include "plotprotocol.h"

inline std::unique_ptr<PlotProtocol> startedProtocol(ProtocolType_t type, int sweeps = 1, double durationMs = 100.0) {
    auto protocol = std::make_unique<PlotProtocol>(ProtocolItems{step(0, 1)}, type, sweeps);
    protocol->durationMs = durationMs;
    return protocol;
}

#endif
