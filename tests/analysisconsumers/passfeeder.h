#ifndef PASSFEEDER_H
#define PASSFEEDER_H

// Drives a probe analysis without a thread: the run's facts, then tuples of numbered frames
// cut into chunks, each chunk one pass with the code a hook would answer.

#include <memory>
#include <vector>

#include "analysiscursor.h"
#include "cursorfixtures.h"
#include "probeanalysis.h"
#include "protocolhook.h"

// Channel `ch` of frame `g` (frames counted over the whole run).
inline double valueAt(long g, int ch) {
    return g * 10.0 + ch;
}

// The values of frames [from, to).
inline std::vector<double> framesOf(long from, long to, int channels) {
    std::vector<double> values;
    for (long g = from; g < to; g++) {
        for (int ch = 0; ch < channels; ch++) {
            values.push_back(valueAt(g, ch));
        }
    }
    return values;
}

using Cursors = std::vector<std::shared_ptr<AnalysisCursor>>;

// The run's facts at the fixture rate, and the run's start.
inline void beginRun(ProbeAnalysis& probe, ProtocolItems items, int sweeps, const Cursors& cursors,
                     QVector<int> mapping = {0, 1}) {
    AnalysisRunFacts facts;
    facts.items = std::move(items);
    facts.sweepsNum = sweeps;
    for (const auto& c : cursors) {
        facts.cursors.append(c.get());
    }
    facts.cursorMapping = std::move(mapping);
    probe.setRunFacts(facts);
    probe.onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"});
    probe.beginPasses();
}

class PassFeeder {
public:
    PassFeeder(ProbeAnalysis& probe, int channels) : probe(probe), channels(channels) {}

    // One tuple of `frames` frames in chunks of `chunkFrames`; the last chunk comes with
    // `code` (1: another tuple follows, 2: the protocol's end, 4: a newer protocol), or
    // after them as an empty chunk when `emptyEnd`. False once a pass ended the run.
    bool tuple(long frames, long chunkFrames, int code = HookNextTuple, bool emptyEnd = false) {
        const long end = frame + frames;
        while (frame < end) {
            const long to = std::min(end, frame + chunkFrames);
            const bool last = to == end && !emptyEnd;
            if (!chunk(to, last ? code : HookCaughtUp)) {
                return false;
            }
        }
        if (emptyEnd || frames == 0) {
            return probe.pass(code, QVector<double>());
        }
        return true;
    }

    // Frames up to `to` as one chunk.
    bool chunk(long to, int code) {
        QVector<double> values;
        for (; frame < to; frame++) {
            for (int ch = 0; ch < channels; ch++) {
                values.append(valueAt(frame, ch));
            }
        }
        return probe.pass(code, values);
    }

    long frame = 0;

private:
    ProbeAnalysis& probe;
    int channels;
};

#endif
