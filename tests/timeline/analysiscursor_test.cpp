/*
 * Tests the analysis cursor classes: which item, repetition and sweep tuples each class accepts,
 * which index picks its sample delay, how delays in seconds round to samples, and how copies
 * behave. A shared probe cursor and five probe tuples drive a table per class. Copies must keep
 * their class, type, delays and matching, but start with no sample delays until setSamplingRate
 * runs. Two threads each convert only their own copy.
 */
#include "analysiscursorcopy.h"
#include "analysiscursors.h"

#include <gtest/gtest.h>

#include <QVector>

#include <climits>
#include <memory>
#include <thread>
#include <typeinfo>

namespace {

using CursorPtr = std::unique_ptr<AnalysisCursor>;

// Maps each type to its class, whose constructor also takes the type; a value outside the enum
// gives null.
CursorPtr makeCursor(AnalysisCursorType_t type) {
    switch (type) {
    case AnalysisCursorGapFree: return CursorPtr(new AnalysisGapFreeCursor(type));
    case AnalysisCursorGapFreeAllReps: return CursorPtr(new AnalysisGapFreeAllRepsCursor(type));
    case AnalysisCursorGapFreeInfReps: return CursorPtr(new AnalysisGapFreeInfRepsCursor(type));
    case AnalysisCursorGapFreeInfAllReps: return CursorPtr(new AnalysisGapFreeInfAllRepsCursor(type));
    case AnalysisCursorEpisodic: return CursorPtr(new AnalysisEpisodicCursor(type));
    case AnalysisCursorEpisodicAllReps: return CursorPtr(new AnalysisEpisodicAllRepsCursor(type));
    case AnalysisCursorEpisodicAllSweeps: return CursorPtr(new AnalysisEpisodicAllSweepsCursor(type));
    case AnalysisCursorEpisodicAllRepsAllSweeps: return CursorPtr(new AnalysisEpisodicAllRepsAllSweepsCursor(type));
    }
    return nullptr;
}

const AnalysisCursorType_t allTypes[] = {
    AnalysisCursorGapFree, AnalysisCursorGapFreeAllReps, AnalysisCursorGapFreeInfReps, AnalysisCursorGapFreeInfAllReps,
    AnalysisCursorEpisodic, AnalysisCursorEpisodicAllReps, AnalysisCursorEpisodicAllSweeps, AnalysisCursorEpisodicAllRepsAllSweeps,
};

// Item 1, repetition 2, sweep 3; delays 1..6 ms at 1 kHz, so sample delay i is i + 1.
CursorPtr probeCursor(AnalysisCursorType_t type) {
    CursorPtr cursor = makeCursor(type);
    cursor->item = 1;
    cursor->repetition = 2;
    cursor->sweep = 3;
    cursor->setDelays({0.001, 0.002, 0.003, 0.004, 0.005, 0.006});
    cursor->setSamplingRate(1000);
    return cursor;
}

struct Probe {
    int item, repetition, sweep;
};

// Each probe differs from the cursor's tuple in one or two fields, so acceptance shows which
// fields a class ignores.
const Probe probes[] = {
    {1, 2, 3}, // the cursor's own tuple
    {1, 2, 0}, // another sweep
    {1, 0, 3}, // another repetition
    {1, 4, 5}, // another repetition and sweep
    {0, 2, 3}, // another item
};

TEST(AnalysisCursorTest, EachClassMatchesAndIndexesItsOwnIndices) {
    // GapFree, GapFreeInfReps and EpisodicAllSweeps ignore the sweep; the GapFree all-reps classes
    // and EpisodicAllRepsAllSweeps ignore repetition and sweep; EpisodicAllReps ignores the
    // repetition; Episodic matches all three.
    struct Case {
        AnalysisCursorType_t type;
        bool accepts[5];  // per probe
        int sampleDelay[5]; // getSampleDelay(repetition, sweep) of the probe
    };
    // With sample delays 1 to 6, GapFreeAllReps indexes by repetition (2 gives 3, 0 gives 1, 4
    // gives 5) and the EpisodicAllSweeps classes by sweep (3 gives 4, 0 gives 1, 5 gives 6). The
    // rest always take the first delay, 1, GapFreeInfAllReps included.
    const Case cases[] = {
        {AnalysisCursorGapFree, {true, true, false, false, false}, {1, 1, 1, 1, 1}},
        {AnalysisCursorGapFreeAllReps, {true, true, true, true, false}, {3, 3, 1, 5, 3}},
        {AnalysisCursorGapFreeInfReps, {true, true, false, false, false}, {1, 1, 1, 1, 1}},
        {AnalysisCursorGapFreeInfAllReps, {true, true, true, true, false}, {1, 1, 1, 1, 1}},
        {AnalysisCursorEpisodic, {true, false, false, false, false}, {1, 1, 1, 1, 1}},
        {AnalysisCursorEpisodicAllReps, {true, false, true, false, false}, {1, 1, 1, 1, 1}},
        {AnalysisCursorEpisodicAllSweeps, {true, true, false, false, false}, {4, 1, 4, 6, 4}},
        {AnalysisCursorEpisodicAllRepsAllSweeps, {true, true, true, true, false}, {4, 1, 4, 6, 4}},
    };
    for (const Case& c : cases) {
        const CursorPtr cursor = probeCursor(c.type);
        for (int p = 0; p < 5; ++p) {
            const Probe& probe = probes[p];
            EXPECT_EQ(cursor->checkTuple(probe.item, probe.repetition, probe.sweep), c.accepts[p]) << "type " << c.type << ", probe " << p;
            EXPECT_EQ(cursor->getSampleDelay(probe.repetition, probe.sweep), c.sampleDelay[p]) << "type " << c.type << ", probe " << p;
        }
    }
}

TEST(AnalysisCursorTest, WorkedExamples) {
    AnalysisGapFreeAllRepsCursor allReps(AnalysisCursorGapFreeAllReps);
    allReps.item = 3;
    allReps.setDelays({0.01, 0.02});
    allReps.setSamplingRate(1000);
    EXPECT_TRUE(allReps.checkTuple(3, 1, 0));
    // 0.02 s at 1000 Hz is 20 samples, picked by repetition 1.
    EXPECT_EQ(allReps.getSampleDelay(1, 0), 20);
    EXPECT_FALSE(allReps.checkTuple(2, 1, 0));

    AnalysisEpisodicCursor episodic(AnalysisCursorEpisodic);
    episodic.item = 1;
    episodic.repetition = 0;
    episodic.sweep = 2;
    // The episodic cursor needs no delays to match, and only the exact tuple passes.
    EXPECT_FALSE(episodic.checkTuple(1, 0, 1));
    EXPECT_TRUE(episodic.checkTuple(1, 0, 2));

    AnalysisEpisodicAllSweepsCursor allSweeps(AnalysisCursorEpisodicAllSweeps);
    allSweeps.item = 1;
    allSweeps.repetition = 2;
    EXPECT_TRUE(allSweeps.checkTuple(1, 2, 0));
    EXPECT_TRUE(allSweeps.checkTuple(1, 2, 5));
    // The all-sweeps class still requires the repetition to match.
    EXPECT_FALSE(allSweeps.checkTuple(1, 1, 5));
}

TEST(AnalysisCursorTest, SamplingRateRoundsToNearestWithHalvesUp) {
    struct Case {
        double delay, rate;
        int expected;
    };
    // Halves round toward positive infinity: 0.5 gives 1 and 1.5 gives 2, but -0.5 gives 0 and
    // -1.5 gives -1; 1e12 samples is beyond int and clamps.
    const Case cases[] = {
        {0.0125, 20000, 250},
        {0.25, 2, 1},   // 0.5 samples
        {0.5, 3, 2},    // 1.5 samples
        {0.00004, 10000, 0},
        {-0.25, 2, 0},  // -0.5 goes up to 0
        {-0.5, 3, -1},  // -1.5 goes up to -1
        {-0.7, 10, -7},
        {0.49999999999999994, 1, 0}, // just under one half stays down
        {1.0, 1e12, INT_MAX},        // beyond int: clamped, never undefined
        {-1.0, 1e12, INT_MIN},
    };
    for (const Case& c : cases) {
        AnalysisGapFreeCursor cursor(AnalysisCursorGapFree);
        cursor.setDelays({c.delay});
        cursor.setSamplingRate(c.rate);
        EXPECT_EQ(cursor.getSampleDelay(0, 0), c.expected) << c.delay << " s at " << c.rate;
    }
}

TEST(AnalysisCursorTest, GrowingTheDelaysKeepsExistingSampleDelays) {
    AnalysisGapFreeAllRepsCursor cursor(AnalysisCursorGapFreeAllReps);
    cursor.setDelays({0.005});
    cursor.setSamplingRate(1000);
    // The longer list keeps the old sample delay and pads with 0 until the next setSamplingRate
    // recomputes them all.
    cursor.setDelays({0.001, 0.002, 0.003});
    EXPECT_EQ(cursor.sampleDelays, (QVector<int>{5, 0, 0}));
    EXPECT_EQ(cursor.getDelays(), (QVector<double>{0.001, 0.002, 0.003}));
    cursor.setSamplingRate(1000);
    EXPECT_EQ(cursor.sampleDelays, (QVector<int>{1, 2, 3}));
    // An index outside the delays answers 0 rather than reading past them.
    EXPECT_EQ(cursor.getSampleDelay(3, 0), 0);
    EXPECT_EQ(cursor.getSampleDelay(-1, 0), 0);
}

TEST(AnalysisCursorTest, CopiesKeepTheClassAndMatchButNotTheSampleDelays) {
    for (AnalysisCursorType_t type : allTypes) {
        const CursorPtr source = probeCursor(type);
        const CursorPtr copy(copyAnalysisCursor(source.get()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*copy), typeid(*source)) << "type " << type;
        EXPECT_EQ(copy->type, type);
        EXPECT_EQ(copy->getDelays(), source->getDelays());
        for (const Probe& probe : probes) {
            EXPECT_EQ(copy->checkTuple(probe.item, probe.repetition, probe.sweep),
                      source->checkTuple(probe.item, probe.repetition, probe.sweep)) << "type " << type;
            // A copy has no sample delays yet, so every probe reads 0 until setSamplingRate runs.
            EXPECT_EQ(copy->getSampleDelay(probe.repetition, probe.sweep), 0) << "type " << type;
        }
        copy->setSamplingRate(1000);
        for (const Probe& probe : probes) {
            EXPECT_EQ(copy->getSampleDelay(probe.repetition, probe.sweep), source->getSampleDelay(probe.repetition, probe.sweep));
        }
    }
    // A null source gives a null copy.
    EXPECT_EQ(copyAnalysisCursor(nullptr), nullptr);
}

TEST(AnalysisCursorTest, ListCopyGivesOwnObjectsInOrder) {
    const CursorPtr first = probeCursor(AnalysisCursorGapFreeAllReps);
    const CursorPtr second = probeCursor(AnalysisCursorEpisodicAllSweeps);
    // The null entry is skipped, so three inputs give two copies in order; the caller owns them
    // and frees them with qDeleteAll.
    const QVector<AnalysisCursor*> copies = copyAnalysisCursors({first.get(), nullptr, second.get()});
    ASSERT_EQ(copies.size(), 2);
    EXPECT_NE(copies[0], first.get());
    EXPECT_EQ(typeid(*copies[0]), typeid(AnalysisGapFreeAllRepsCursor));
    EXPECT_EQ(typeid(*copies[1]), typeid(AnalysisEpisodicAllSweepsCursor));
    qDeleteAll(copies);
}

TEST(AnalysisCursorTest, ConsumerThreadsConvertTheirOwnCopies) {
    // What a protocol start hands out: one source list, converted by two consumer threads.
    const CursorPtr source = probeCursor(AnalysisCursorEpisodicAllRepsAllSweeps);
    const QVector<AnalysisCursor*> shared{source.get()};
    const QVector<AnalysisCursor*> mine = copyAnalysisCursors(shared);
    const QVector<AnalysisCursor*> theirs = copyAnalysisCursors(shared);
    // Sweep 5 picks the 6 ms delay: 6 samples at 1 kHz and 12 at 2 kHz, each thread on its own
    // copy.
    auto consume = [](const QVector<AnalysisCursor*>& cursors, double rate, int* out) {
        for (int i = 0; i < 1000; ++i) {
            cursors[0]->setSamplingRate(rate);
            *out = cursors[0]->getSampleDelay(0, 5);
        }
    };
    int mineDelay = 0;
    int theirDelay = 0;
    // std::cref hands the thread the vector by reference instead of copying it.
    std::thread a(consume, std::cref(mine), 1000.0, &mineDelay);
    std::thread b(consume, std::cref(theirs), 2000.0, &theirDelay);
    a.join();
    b.join();
    EXPECT_EQ(mineDelay, 6);
    EXPECT_EQ(theirDelay, 12);
    // The source keeps the 1 kHz value probeCursor gave it, untouched by either thread.
    EXPECT_EQ(source->getSampleDelay(0, 5), 6);
    qDeleteAll(mine);
    qDeleteAll(theirs);
}

} // namespace
