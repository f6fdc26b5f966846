#ifndef CONSUMERRUN_H
#define CONSUMERRUN_H

// Analyses run on a scripted producer or driven pass by pass: a protocol that asks for every
// analysis, numbered frames as device messages, and waiting for queued signals.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVector>

#include <functional>

#include "../acquisition/fakeprotocol.h"
#include "../acquisition/scriptedsource.h"
#include "passfeeder.h"

// A started protocol with analysis cursors that asks for every analysis, each with the same
// cursor mapping.
class CursorProtocol : public FakeProtocol {
public:
    CursorProtocol(ProtocolItems items, int sweeps, Cursors cursors, QVector<int> mapping = {0, 1})
        : FakeProtocol(std::move(items), sweeps), cursors(std::move(cursors)), mapping(std::move(mapping)) {}

    bool consumerRequested(int) const override { return true; }
    QVector<AnalysisCursor*> getAnalysisCursors() const override {
        QVector<AnalysisCursor*> out;
        for (const auto& c : cursors) {
            out.append(c.get());
        }
        return out;
    }
    QVector<int> getAnalysisCursorsMapping(int) const override { return mapping; }

private:
    Cursors cursors;
    QVector<int> mapping;
};

// Delivers queued signals until `done` holds.
inline bool deliverUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A data message of frames [from, to) of `channels` values, numbered as the pass fixtures.
inline ScriptMessage framesMessage(long from, long to, int channels) {
    return data(framesOf(from, to, channels));
}

// The values of frames [from, to) as a chunk.
inline QVector<double> chunkOf(long from, long to, int channels) {
    const std::vector<double> v = framesOf(from, to, channels);
    return QVector<double>(v.begin(), v.end());
}

// An analysis driven pass by pass, without a thread.
template <class C>
class Driven : public C {
public:
    Driven(unsigned int currents, unsigned int voltages) : C(nullptr, currents, voltages) {}
    using C::pass;

    void begin(ProtocolItems items, int sweeps, const Cursors& cursors, QVector<int> mapping) {
        AnalysisRunFacts facts;
        facts.items = std::move(items);
        facts.sweepsNum = sweeps;
        for (const auto& c : cursors) {
            facts.cursors.append(c.get());
        }
        facts.cursorMapping = std::move(mapping);
        this->setRunFacts(facts);
        this->onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"});
        this->beginPasses();
    }
};

#endif
