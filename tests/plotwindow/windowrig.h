#ifndef WINDOWRIG_H
#define WINDOWRIG_H

// A plot window on two idle plot consumers, with sweeps of curves put straight into the
// episodic consumer's lists as its thread would, and lookups of the control bar's widgets.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <memory>

#include "curve.h"
#include "curvedata.h"
#include "episodicplotconsumer.h"
#include "gapfreeplotconsumer.h"
#include "plottab.h"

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

struct WindowRig {
    WindowRig(int currents, int voltages, DeviceDataProducer* producer = nullptr)
        : currents(currents), voltages(voltages),
          gapFree(std::make_unique<GapFreePlotConsumer>(producer, currents, voltages)),
          episodic(std::make_unique<EpisodicPlotConsumer>(producer, currents, voltages)),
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

    // Lays out `sweeps` sweeps and creates the curves of the first `created`, each with
    // `points` points; what the consumer does at a run start and at each sweep.
    void makeSweeps(int sweeps, int created, int points = 3) {
        QVector<Curve*>& c = *episodic->getCurrentCurves();
        QVector<Curve*>& v = *episodic->getVoltageCurves();
        // The earlier run's curves go, as the consumer deletes them.
        for (Curve* curve : c + v) {
            if (curve) {
                curve->detach();
                delete curve;
            }
        }
        c.fill(nullptr, currents * sweeps);
        v.fill(nullptr, voltages * sweeps);
        for (int s = 0; s < created; s++) {
            for (int i = 0; i < currents; i++) {
                c[s * currents + i] = newCurve(points, s);
            }
            for (int i = 0; i < voltages; i++) {
                v[s * voltages + i] = newCurve(points, s);
            }
        }
    }
    static Curve* newCurve(int points, double level) {
        auto* curve = new Curve(0, 1.0);
        auto* data = new CurveData(points);
        for (int k = 0; k < points; k++) {
            data->append(QPointF(0.001 * k, level + k));
        }
        curve->setData(data);
        return curve;
    }

    int currents;
    int voltages;
    std::unique_ptr<GapFreePlotConsumer> gapFree;
    std::unique_ptr<EpisodicPlotConsumer> episodic;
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
