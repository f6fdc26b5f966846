#ifndef DRIVENANALYSIS_H
#define DRIVENANALYSIS_H

// Drives an analysis without a thread: its run facts, rate and ranges, then tuples of given
// frames as chunks; or a window handed straight to a window step.

#include <QVector>

#include <algorithm>
#include <memory>
#include <vector>

#include "../acquisition/fakeprotocol.h"
#include "analysisconsumer.h"
#include "analysiscursors.h"
#include "protocolhook.h"

template <class C>
class Driven : public C {
public:
    Driven(unsigned int currents, unsigned int voltages) : C(nullptr, currents, voltages) {}
    ~Driven() override { this->onStopConsuming(); }

    using C::beginPasses;
    using C::pass;

    // The window step of the first (role 1) or the second window (role 3) on `values`.
    void stepWindow(const QVector<double>& values, int role = 1) {
        this->window = values;
        if (role == 1) {
            this->cursor1Reached();
        } else {
            this->cursor3Reached();
        }
    }
    int windowValues() const { return this->window.size(); }
};

struct DriveSetup {
    double rate = 1000.0;
    dvkCommLib::RangedMeasurement_t currentRange{-200.0, 200.0, 0.01, 1, "A"};
    dvkCommLib::RangedMeasurement_t voltageRange{-500.0, 500.0, 0.1, 4, "V"};
    int sweeps = 1;
    int items = 1;
};

// A cursor in `item` of every sweep, `frames` frames into it at `rate`.
inline std::shared_ptr<AnalysisCursor> everySweep(int item, int frames, double rate, int sweeps) {
    auto c = std::make_shared<AnalysisEpisodicAllSweepsCursor>(AnalysisCursorEpisodicAllSweeps);
    c->item = item;
    c->repetition = 0;
    c->sweep = 0;
    c->setDelays(QVector<double>(std::max(sweeps, 1), frames / rate));
    return c;
}

// Starts a run whose cursors are (item, frames) pairs in every sweep, mapped in order.
template <class C>
std::vector<std::shared_ptr<AnalysisCursor>> beginDriven(Driven<C>& analysis, const DriveSetup& setup,
                                                         const std::vector<std::pair<int, int>>& cursorPlaces) {
    std::vector<std::shared_ptr<AnalysisCursor>> cursors;
    AnalysisRunFacts facts;
    for (int k = 0; k < setup.items; k++) {
        facts.items.push_back(step(k + 1));
    }
    facts.sweepsNum = setup.sweeps;
    for (const auto& place : cursorPlaces) {
        cursors.push_back(everySweep(place.first, place.second, setup.rate, setup.sweeps));
        facts.cursors.append(cursors.back().get());
        facts.cursorMapping.append(facts.cursorMapping.size());
    }
    analysis.setRunFacts(facts);
    analysis.onSamplingRateChanged({setup.rate, dvkCommLib::UnitPfxNone, "Hz"});
    analysis.onCurrentRangeChanged(setup.currentRange);
    analysis.onVoltageRangeChanged(setup.voltageRange);
    analysis.beginPasses();
    return cursors;
}

// One tuple of whole frames in chunks of `chunkFrames`, the last one answered with `code`.
template <class C>
bool feedTuple(Driven<C>& analysis, const std::vector<double>& values, int channels, int chunkFrames = 97,
               int code = HookNextTuple) {
    const int chunkValues = chunkFrames * channels;
    size_t at = 0;
    do {
        const size_t to = std::min(values.size(), at + static_cast<size_t>(chunkValues));
        QVector<double> chunk(static_cast<int>(to - at));
        std::copy(values.begin() + static_cast<long>(at), values.begin() + static_cast<long>(to), chunk.begin());
        if (!analysis.pass(to == values.size() ? code : HookCaughtUp, chunk)) {
            return false;
        }
        at = to;
    } while (at < values.size());
    return true;
}

#endif
