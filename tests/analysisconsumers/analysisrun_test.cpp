// Analysis runs on their own threads over a scripted producer: the walk, the ends of a run,
// the stop handshake, live changes, protocols that do not ask for the analysis, private
// cursor copies and a thousand restarts.
#include "processuntil.h"
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../acquisition/fakeprotocol.h"
#include "../acquisition/scriptedsource.h"
#include "messagecatcher.h"
#include "passfeeder.h"

namespace {

using Windows = std::vector<std::vector<double>>;

// A started protocol with analysis cursors, asking for the noise report (type 3) or not.
class AnalysisProtocol : public FakeProtocol {
public:
    // Keeps the cursors and the mapping as given. With `asks` false the protocol declines the
    // noise report, which is the case of the test that expects no run to start.
    AnalysisProtocol(ProtocolItems items, int sweeps, Cursors cursors, QVector<int> mapping = {0, 1},
                     bool asks = true)
        : FakeProtocol(std::move(items), sweeps), cursors(std::move(cursors)), mapping(std::move(mapping)),
          asks(asks) {}

    // Every other consumer type is refused, so the mapping and the cursors matter here only under
    // the noise report type.
    bool consumerRequested(ProtocolConsumerType_t type) const override {
        return asks && type == ProtocolConsumerNoiseReport;
    }
    // Hands out raw pointers while the shared pointers in `cursors` keep ownership, so the cursors
    // live as long as this protocol object.
    QVector<AnalysisCursor*> getAnalysisCursors() const override {
        QVector<AnalysisCursor*> out;
        for (const auto& c : cursors) {
            out.append(c.get());
        }
        return out;
    }
    // Any type other than the noise report gets an empty mapping.
    QVector<int> getAnalysisCursorsMapping(ProtocolConsumerType_t type) const override {
        return type == ProtocolConsumerNoiseReport ? mapping : QVector<int>();
    }

    // Public so a test can check the protocol's own cursors after analyses have read them.
    Cursors cursors;

private:
    QVector<int> mapping;
    bool asks;
};

// A data message of frames [from, to) of two channels, numbered as the pass fixtures.
ScriptMessage frames(long from, long to) {
    const auto values = framesOf(from, to, 2);
    return data(values);
}

class AnalysisRunTest : public ::testing::Test {
protected:
    // Sets the probe's rate before any run, so cursor delays given in seconds can be turned into
    // samples when a run begins.
    AnalysisRunTest() { probe.onSamplingRateChanged({FixtureRate, dvkCommLib::UnitPfxNone, "Hz"}); }
    void SetUp() override {
        // The producer must run before a test pushes its script.
        run.producer.start();
        // Records each on/off report of the probe: a run that started and ended leaves {true,
        // false}.
        QObject::connect(&probe, &AnalysisConsumer::analyzing, [this](bool on) { analyzing.push_back(on); });
    }
    void TearDown() override {
        // Stops the probe before the producer it reads from.
        probe.onStopConsuming();
        run.producer.onStopProducing();
    }

    ScriptedProducer run{4096, 1 << 16};
    ProbeAnalysis probe{&run.producer};
    std::vector<bool> analyzing;
};

TEST_F(AnalysisRunTest, WalksLoopsEndlessLoopsAndSweepsAsTheDeviceRunsThem) {
    struct WalkCase {
        std::string name;
        ProtocolItems items;
        int sweeps;
        Cursors cursors;
        std::vector<std::tuple<int, int, int>> tuples; // 10 frames each, in the device's order
        Windows windows;
    };
    auto everyRep = [](int frames) {
        return cursorAt<AnalysisGapFreeAllRepsCursor>(AnalysisCursorGapFreeAllReps, 1, 0, 0, {frames, frames, frames});
    };
    auto everyEndlessRep = [](int frames) {
        return cursorAt<AnalysisGapFreeInfAllRepsCursor>(AnalysisCursorGapFreeInfAllReps, 0, 0, 0, {frames});
    };
    auto everySweep = [](int first, int second, int third) {
        return cursorAt<AnalysisEpisodicAllSweepsCursor>(AnalysisCursorEpisodicAllSweeps, 0, 0, 0,
                                                         {first, second, third});
    };
    // In the loop case item 0 fills frames [0, 10) and the three passes of item 1 fill [10, 20),
    // [20, 30) and [30, 40), so offsets 2 and 5 give [12, 15), [22, 25) and [32, 35). In the sweep
    // case each sweep has its own delays: sweep 1 starts at frame 10, so 2 and 5 give [12, 15),
    // and sweep 2 with 4 and 10 gives [24, 30).
    const WalkCase cases[] = {
        {"a loop of three passes",
         {step(1), step(1, 3)},
         1,
         {everyRep(2), everyRep(5)},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}},
         {framesOf(12, 15, 2), framesOf(22, 25, 2), framesOf(32, 35, 2)}},
        {"an endless loop until the end marker",
         {step(0, 0)},
         1,
         {everyEndlessRep(1), everyEndlessRep(9)},
         {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}},
         {framesOf(1, 9, 2), framesOf(11, 19, 2), framesOf(21, 29, 2), framesOf(31, 39, 2)}},
        {"three sweeps, a delay each",
         {step(1)},
         3,
         {everySweep(0, 2, 4), everySweep(3, 5, 10)},
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}},
         {framesOf(0, 3, 2), framesOf(12, 15, 2), framesOf(24, 30, 2)}},
    };
    // Each case gets its own id, 41 to 43, so the three runs are told apart.
    uint16_t id = 40;
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        id++;
        AnalysisProtocol protocol(c.items, c.sweeps, c.cursors);
        std::vector<ScriptMessage> script;
        // `g` counts frames over the whole script, so each tuple's ten frames continue the
        // numbering of the one before.
        long g = 0;
        for (const auto& t : c.tuples) {
            script.push_back(header(id, std::get<0>(t), std::get<1>(t), std::get<2>(t)));
            // Each block of ten frames is split 4 and 6 over two messages, so a window such as
            // [12, 15) crosses the boundary at frame 14.
            script.push_back(frames(g, g + 4));
            script.push_back(frames(g + 4, g + 10));
            g += 10;
        }
        // The end marker closes the run, which brings the second analyzing report.
        script.push_back(tail(id));
        // Clears what the previous case left behind.
        probe.clearWindows();
        analyzing.clear();
        probe.onProtocolStarted(id, &protocol);
        run.source.push(script);
        ASSERT_TRUE(processUntil([&] { return analyzing.size() == 2; }));
        EXPECT_EQ(analyzing, (std::vector<bool>{true, false}));
        EXPECT_FALSE(probe.isConsuming());
        EXPECT_EQ(probe.firstWindows(), c.windows);
    }
}

TEST_F(AnalysisRunTest, OlderLeftoverIsSteppedOverOnceAndAnOverrunEndsTheRunWithAWarning) {
    {
        SCOPED_TRACE("a stale end marker of an older protocol inside the window");
        AnalysisProtocol protocol({step(1)}, 1, {gapFree(0, 1), gapFree(0, 7)});
        probe.onProtocolStarted(8, &protocol);
        // The tail of protocol 7 and a repeated header of 8 fall between frames 3 and 4 of the
        // window [1, 7); the window must still come out whole.
        run.source.push({header(8), frames(0, 4), tail(7), header(8), frames(4, 10), tail(8)});
        ASSERT_TRUE(processUntil([&] { return analyzing.size() == 2; }));
        EXPECT_EQ(probe.firstWindows(), Windows{framesOf(1, 7, 2)});
    }
    {
        SCOPED_TRACE("a reader a whole ring behind");
        // Twelve one-frame messages go through this producer and are drained before the analysis
        // even exists, so its reader starts a whole ring behind.
        ScriptedProducer small(8, 1024);
        small.producer.start();
        std::vector<ScriptMessage> script{header(31)};
        for (long k = 0; k < 12; k++) {
            script.push_back(frames(k, k + 1));
        }
        small.source.push(script);
        ASSERT_TRUE(small.source.waitDrained());
        ProbeAnalysis late(&small.producer);
        WarningCatcher catcher;
        AnalysisProtocol protocol({step(1)}, 1, {gapFree(0, 0), gapFree(0, 5)});
        late.onProtocolStarted(31, &protocol);
        const bool ended = processUntil([&] { return !late.isConsuming(); });
        // The analysis is stopped, the warnings taken and the local producer stopped before any
        // ASSERT, so a failing assertion cannot return with the producer still running.
        late.onStopConsuming();
        const std::vector<std::string> warnings = catcher.take();
        small.producer.onStopProducing();
        ASSERT_TRUE(ended);
        EXPECT_TRUE(late.takeWindows().empty());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Protocol 31"), std::string::npos) << warnings[0];
    }
}

TEST_F(AnalysisRunTest, StopWhileHookingPreparesNothingAndReportsTheEnd) {
    AnalysisProtocol protocol({step(1)}, 1, {gapFree(0, 1), gapFree(0, 5)});
    probe.onProtocolStarted(77, &protocol); // the producer never hears of 77
    QElapsedTimer clock;
    clock.start();
    // No header of 77 ever comes, so the run is still waiting here; the stop must return within
    // 500 ms and leave nothing prepared.
    probe.onStopConsuming();
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_FALSE(probe.isConsuming());
    EXPECT_EQ(probe.inits(), 0);
    // A run stopped before it began still reports both its start and its end.
    ASSERT_TRUE(processUntil([&] { return analyzing.size() == 2; }));
    EXPECT_EQ(analyzing, (std::vector<bool>{true, false}));
}

TEST_F(AnalysisRunTest, LiveChangeDuringARunResetsOnceAtTheNextRound) {
    auto everyPass = [](int frames) {
        return cursorAt<AnalysisGapFreeInfAllRepsCursor>(AnalysisCursorGapFreeInfAllReps, 0, 0, 0, {frames});
    };
    // Cursors at 0 and 10 of an endless loop give one window per pass: the pass's whole ten
    // frames.
    AnalysisProtocol protocol({step(0, 0)}, 1, {everyPass(0), everyPass(10)});
    probe.onProtocolStarted(60, &protocol);
    run.source.push({header(60, 0, 0, 0), frames(0, 10)});
    ASSERT_TRUE(probe.waitForWindows(1));
    // The count the later check compares against.
    EXPECT_EQ(probe.resets(), 4);
    // The change arrives between passes: the next round resets once, so three windows end with
    // five resets, not one more per window.
    probe.onVoltageRangeChanged({-1000.0, 1000.0, 0.1, 4, "V"});
    run.source.push({header(60, 0, 1, 0), frames(10, 20)});
    ASSERT_TRUE(probe.waitForWindows(2));
    run.source.push({header(60, 0, 2, 0), frames(20, 30)});
    ASSERT_TRUE(probe.waitForWindows(3));
    EXPECT_EQ(probe.resets(), 5);
    // The reset does not disturb the windows: they still follow frame for frame.
    EXPECT_EQ(probe.firstWindows(), (Windows{framesOf(0, 10, 2), framesOf(10, 20, 2), framesOf(20, 30, 2)}));
}

TEST_F(AnalysisRunTest, AProtocolThatDoesNotAskStopsTheRunAndStartsNothing) {
    AnalysisProtocol asking({step(0, 0)}, 1, {gapFree(0, 0), gapFree(0, 2)});
    AnalysisProtocol other({step(1)}, 1, {gapFree(0, 0), gapFree(0, 5)}, {0, 1}, false);
    probe.onProtocolStarted(70, &asking);
    // Only frames 0 to 3 of the endless loop arrive, enough for one window of frames [0, 2).
    run.source.push({header(70), frames(0, 4)});
    ASSERT_TRUE(probe.waitForWindows(1));
    // Starting a protocol that does not ask ends the running one at once.
    probe.onProtocolStarted(71, &other);
    EXPECT_FALSE(probe.isConsuming());
    // The declined protocol's data and end marker still pass through the producer; the probe must
    // not read them.
    run.source.push({header(71), frames(0, 10), tail(71)});
    ASSERT_TRUE(run.source.waitDrained());
    ASSERT_TRUE(processUntil([&] { return analyzing.size() == 2; }));
    // No third report within 100 ms: the declined protocol started no run of its own.
    EXPECT_FALSE(processUntil([&] { return analyzing.size() > 2; }, 100));
    EXPECT_EQ(probe.inits(), 1);
    EXPECT_EQ(probe.takeWindows().size(), 1u);
}

TEST_F(AnalysisRunTest, ARunStartsFromFactsGivenDirectly) {
    const Cursors cursors{gapFree(0, 3), gapFree(1, 2)};
    AnalysisRunFacts facts;
    facts.items = {step(1), step(2)};
    for (const auto& c : cursors) {
        facts.cursors.append(c.get());
    }
    facts.cursorMapping = {0, 1};
    // A run started from facts alone, without a protocol object. Item 0 fills frames [0, 10) and
    // item 1 [10, 20), so cursors at item 0 offset 3 and item 1 offset 2 give the window [3, 12).
    probe.startRun(90, facts);
    run.source.push({header(90, 0), frames(0, 10), header(90, 1), frames(10, 20), tail(90)});
    ASSERT_TRUE(processUntil([&] { return analyzing.size() == 2; }));
    EXPECT_EQ(probe.firstWindows(), Windows{framesOf(3, 12, 2)});
}

TEST_F(AnalysisRunTest, ACursorRoleWithoutACursorStartsNothing) {
    // The mapping names two roles but only one cursor exists, so role 1 has no cursor.
    AnalysisProtocol protocol({step(1)}, 1, {gapFree(0, 0)}, {0, 1});
    probe.onProtocolStarted(75, &protocol);
    EXPECT_FALSE(probe.isConsuming());
    // Not even a start followed by an end is reported within 100 ms.
    EXPECT_FALSE(processUntil([&] { return !analyzing.empty(); }, 100));
}

TEST_F(AnalysisRunTest, TwoAnalysesConvertTheirOwnCopiesAndLeaveTheProtocolsCursorsAlone) {
    // Delays of 2 ms and 5 ms, never converted by the protocol.
    auto shared = [](double seconds) {
        auto c = std::make_shared<AnalysisGapFreeInfAllRepsCursor>(AnalysisCursorGapFreeInfAllReps);
        c->setDelays({seconds});
        return c;
    };
    AnalysisProtocol protocol({step(0, 0)}, 1, {shared(0.002), shared(0.005)});
    // A second analysis on the same producer whose rate turns the same seconds into twice as many
    // samples: 2 ms gives 4 and 5 ms gives 10, where the probe gets 2 and 5.
    ProbeAnalysis fast(&run.producer);
    fast.onSamplingRateChanged({2.0, 6, "Hz"});
    probe.onProtocolStarted(80, &protocol);
    fast.onProtocolStarted(80, &protocol);
    // Forty frames in two-frame messages, enough for the fast analysis's window to reach frame 10.
    std::vector<ScriptMessage> script{header(80)};
    for (long k = 0; k < 20; k++) {
        script.push_back(frames(2 * k, 2 * k + 2));
    }
    run.source.push(script);
    ASSERT_TRUE(probe.waitForWindows(1));
    ASSERT_TRUE(fast.waitForWindows(1));
    EXPECT_EQ(probe.firstWindows()[0], framesOf(2, 5, 2));
    EXPECT_EQ(fast.firstWindows()[0], framesOf(4, 10, 2));
    EXPECT_EQ(probe.cursorSampleDelays(), (std::vector<int>{2, 5}));
    EXPECT_EQ(fast.cursorSampleDelays(), (std::vector<int>{4, 10}));
    // Stopped here because TearDown only stops the fixture's probe.
    fast.onStopConsuming();
    // The protocol's cursors keep sample delays {0} and their delay in seconds, so each analysis
    // converted a copy of its own.
    for (const auto& c : protocol.cursors) {
        EXPECT_EQ(c->sampleDelays, QVector<int>{0});
    }
    EXPECT_EQ(protocol.cursors[0]->delays, QVector<double>{0.002});
}

// Starts, stops and restarts in four patterns: no stop hangs, and every run reads only its
// own protocol, whose values all carry its id.
TEST_F(AnalysisRunTest, AThousandRestartsEachReadTheirOwnProtocol) {
    auto everyPass = [](int frames) {
        return cursorAt<AnalysisGapFreeInfAllRepsCursor>(AnalysisCursorGapFreeInfAllReps, 0, 0, 0, {frames});
    };
    // One window per pass: the first two frames, four values, all equal to the round's id.
    AnalysisProtocol endless({step(0, 0)}, 1, {everyPass(0), everyPass(2)});
    qint64 slowestStop = 0;
    for (int round = 0; round < 1000; round++) {
        SCOPED_TRACE(round);
        const uint16_t id = static_cast<uint16_t>(1000 + round);
        // `v` is the id itself, so data of any other round shows up as a different number.
        const double v = id;
        probe.clearWindows();
        probe.onProtocolStarted(id, &endless);
        run.source.push({header(id), data({v, v, v, v})});
        switch (round % 4) {
        case 0: // a stop right after the start
            break;
        case 1: // a stop while the reader waits for more
            ASSERT_TRUE(probe.waitForWindows(1));
            break;
        case 2: // the run ends by itself first
            run.source.push({tail(id)});
            ASSERT_TRUE(probe.waitForWindows(1));
            ASSERT_TRUE(processUntil([&] { return !probe.isConsuming(); }));
            break;
        case 3: // the next start stops this run
            ASSERT_TRUE(probe.waitForWindows(1));
            // Skips the stop below, so the next round's onProtocolStarted must end this run; its
            // windows are not checked.
            continue;
        }
        QElapsedTimer clock;
        clock.start();
        probe.onStopConsuming();
        slowestStop = std::max(slowestStop, clock.elapsed());
        ASSERT_FALSE(probe.isConsuming());
        // Every window this run kept must hold four copies of this round's id; a window from an
        // earlier round would hold a smaller number.
        for (const auto& window : probe.firstWindows()) {
            ASSERT_EQ(window, std::vector<double>(4, v)) << "the run of protocol " << id << " read other data";
        }
    }
    EXPECT_LT(slowestStop, 500);
    // Delivers the analyzing reports still queued from the last rounds before the fixture tears
    // down.
    QCoreApplication::processEvents();
}

} // namespace
