#ifndef CONSUMERRUN_H
#define CONSUMERRUN_H

// Analyses run on a scripted producer or driven pass by pass: a protocol that asks for every
// analysis, numbered frames as device messages, waiting for queued signals and keeping what a
// run's thread sends.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVector>

#include <functional>
#include <mutex>
#include <vector>

#include "../acquisition/fakeprotocol.h"
#include "processuntil.h"
#include "../acquisition/scriptedsource.h"
#include "drivenanalysis.h"
#include "passfeeder.h"

// A started protocol with analysis cursors that asks for every analysis, each with the same
// cursor mapping.
class CursorProtocol : public FakeProtocol {
public:
    CursorProtocol(ProtocolItems items, int sweeps, Cursors cursors, QVector<int> mapping = {0, 1})
        : FakeProtocol(std::move(items), sweeps), cursors(std::move(cursors)), mapping(std::move(mapping)) {}

    bool consumerRequested(ProtocolConsumerType_t) const override { return true; }
    QVector<AnalysisCursor*> getAnalysisCursors() const override {
        QVector<AnalysisCursor*> out;
        for (const auto& c : cursors) {
            out.append(c.get());
        }
        return out;
    }
    QVector<int> getAnalysisCursorsMapping(ProtocolConsumerType_t) const override { return mapping; }

private:
    Cursors cursors;
    QVector<int> mapping;
};

// Delivers queued signals until `done` holds.
inline bool deliverUntil(const std::function<bool()>& done, int ms = 5000) {
    return processUntil(done, ms);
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

// What an analysis sends, kept by a direct connection on the analysis's thread: a queued
// copy crosses Qt's event queue, whose locks a thread checker does not see.
template <class T>
class Collected {
public:
    void add(const T& item) {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(item);
    }
    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex);
        return items.size();
    }
    T at(size_t k) const {
        std::lock_guard<std::mutex> lock(mutex);
        return items.at(k);
    }

private:
    mutable std::mutex mutex;
    std::vector<T> items;
};

// A run of an analysis driven pass by pass on `cursors`, mapped as `mapping`, at the
// fixture rate.
template <class C>
void beginPasses(Driven<C>& analysis, ProtocolItems items, int sweeps, const Cursors& cursors, QVector<int> mapping) {
    AnalysisRunFacts facts;
    facts.items = std::move(items);
    facts.sweepsNum = sweeps;
    for (const auto& c : cursors) {
        facts.cursors.append(c.get());
    }
    facts.cursorMapping = std::move(mapping);
    analysis.setRunFacts(facts);
    analysis.onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"});
    analysis.beginPasses();
}

#endif
