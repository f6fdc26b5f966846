#ifndef CURSORFIXTURES_H
#define CURSORFIXTURES_H

// Analysis cursors of the tests, with delays given in frames at 1000 frames per second.

#include <QVector>

#include <memory>
#include <vector>

#include "analysiscursors.h"

constexpr double FixtureRate = 1000.0;

// A cursor of class C in (item, rep, sweep) with one delay per entry of `frames`; its sample
// delays are converted at the fixture rate, as a run would.
template <class C>
std::shared_ptr<AnalysisCursor> cursorAt(AnalysisCursorType_t type, int item, int rep, int sweep,
                                         std::vector<int> frames) {
    auto c = std::make_shared<C>(type);
    c->item = item;
    c->repetition = rep;
    c->sweep = sweep;
    QVector<double> delays;
    for (int f : frames) {
        delays.append(f / FixtureRate);
    }
    c->setDelays(delays);
    c->setSamplingRate(FixtureRate);
    return c;
}

inline std::shared_ptr<AnalysisCursor> gapFree(int item, int frames, int rep = 0) {
    return cursorAt<AnalysisGapFreeCursor>(AnalysisCursorGapFree, item, rep, 0, {frames});
}
inline std::shared_ptr<AnalysisCursor> episodic(int item, int frames, int rep = 0, int sweep = 0) {
    return cursorAt<AnalysisEpisodicCursor>(AnalysisCursorEpisodic, item, rep, sweep, {frames});
}
// `frames` into every pass of an endless protocol.
inline std::shared_ptr<AnalysisCursor> everyPass(int frames) {
    return cursorAt<AnalysisGapFreeInfAllRepsCursor>(AnalysisCursorGapFreeInfAllReps, 0, 0, 0, {frames});
}

#endif
