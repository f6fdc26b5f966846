// Both plot consumers on a scripted producer: starts and stops, the signals of a run, the
// time axis and ranges they apply, the episodic curve lists, and changes from the GUI thread
// while a run goes on.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "curve.h"
#include "episodicplotconsumer.h"
#include "gapfreeplotconsumer.h"
#include "plotprotocol.h"
#include "screenaxis.h"
#include "scriptedsource.h"

namespace {

// Formats a signal as name(values) with the stream's default output, so 1000.0 prints as 1000 and
// a bool cast to double as 0 or 1, matching expected strings such as plotting(0, 0).
std::string text(const char* name, std::initializer_list<double> values) {
    std::ostringstream s;
    s << name << "(";
    bool first = true;
    for (double v : values) {
        s << (first ? "" : ", ") << v;
        first = false;
    }
    s << ")";
    return s.str();
}

// Logs every signal of a plot consumer; direct connections, so the run's own ones are
// logged on its thread as they come.
void logSignals(PlotConsumer* consumer, SignalLog& log, QObject* context = nullptr) {
    const auto direct = Qt::DirectConnection;
    // Without a context the connections live as long as the consumer; a separate context lets a
    // caller cut them early by destroying it.
    if (!context) {
        context = consumer;
    }
    QObject::connect(consumer, &PlotConsumer::plotting, context,
                     [&log](bool on, ProtocolType_t type) { log.add(text("plotting", {double(on), double(type)})); }, direct);
    QObject::connect(consumer, &PlotConsumer::nullProtocol, context, [&log]() { log.add("nullProtocol()"); }, direct);
    QObject::connect(consumer, &PlotConsumer::sweep, context,
                     [&log](int s, int n) { log.add(text("sweep", {double(s), double(n)})); }, direct);
    QObject::connect(consumer, &PlotConsumer::stimulusApplied, context,
                     [&log](double v, dvkCommLib::RangedMeasurement_t r) { log.add(text("stimulusApplied", {v, double(r.prefix)})); },
                     direct);
    QObject::connect(consumer, &PlotConsumer::holdApplied, context,
                     [&log](double v, dvkCommLib::RangedMeasurement_t r) { log.add(text("holdApplied", {v, double(r.prefix)})); },
                     direct);
    QObject::connect(consumer, &PlotConsumer::setProtocolTimeMarks, context,
                     [&log](bool endless, double d) { log.add(text("setProtocolTimeMarks", {double(endless), d})); }, direct);
    QObject::connect(consumer, &PlotConsumer::durationUpdated, context,
                     [&log](double d) { log.add(text("durationUpdated", {d})); }, direct);
    QObject::connect(consumer, &PlotConsumer::currentRangeUpdated, context,
                     [&log](dvkCommLib::RangedMeasurement_t r) { log.add(text("currentRangeUpdated", {double(r.prefix)})); }, direct);
    // Only the episodic consumer has plotDataUpdated, so it is logged just for that class.
    if (auto* episodic = qobject_cast<EpisodicPlotConsumer*>(consumer)) {
        QObject::connect(episodic, &EpisodicPlotConsumer::plotDataUpdated, context,
                         [&log](bool a, bool b, bool c) { log.add(text("plotDataUpdated", {double(a), double(b), double(c)})); },
                         direct);
    }
}

std::vector<std::string> linesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        // compare over the prefix's length matches lines that start with it; a line shorter than
        // the prefix never matches.
        if (line.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

// `frames` frames of `channels` values: frame k holds 1000 * k + channel position.
std::vector<ScriptMessage> frames(int first, int count, int channels) {
    std::vector<ScriptMessage> blocks;
    std::vector<double> values;
    for (int k = first; k < first + count; k++) {
        for (int i = 0; i < channels; i++) {
            values.push_back(1000.0 * k + i);
        }
        // A block is closed once another frame would not fit in 4096 values, so no frame straddles
        // two blocks: with 2 channels each block holds 2048 frames, with 16 channels 256.
        if (values.size() + channels > 4096) {
            blocks.push_back(data(values));
            values.clear();
        }
    }
    if (!values.empty()) {
        blocks.push_back(data(values));
    }
    return blocks;
}

void append(std::vector<ScriptMessage>& script, const std::vector<ScriptMessage>& more) {
    script.insert(script.end(), more.begin(), more.end());
}

// A producer on a scripted source with both consumers attached, each set to 8 kHz, a current range
// of prefix 1, a voltage range of prefix 4 and 2 s before any test runs. run is declared first
// since both consumers are built from its producer.
struct Rig {
    Rig(unsigned int currents, unsigned int voltages)
        : run(8192, 1 << 18, currents, voltages), gapFree(&run.producer, currents, voltages),
          episodic(&run.producer, currents, voltages) {
        run.producer.start();
        logSignals(&gapFree, gapFreeLog);
        logSignals(&episodic, episodicLog);
        for (PlotConsumer* consumer : {static_cast<PlotConsumer*>(&gapFree), static_cast<PlotConsumer*>(&episodic)}) {
            consumer->onSamplingRateChanged({8000.0, dvkCommLib::UnitPfxNone, "Hz"});
            consumer->onCurrentRangeChanged(range(1, "A"));
            consumer->onVoltageRangeChanged(range(4, "V"));
            consumer->onDurationChanged({2.0, dvkCommLib::UnitPfxNone, "s"});
            // forceAxisUpdate applies the settings at once; later tests rely on them, e.g. 2 s at
            // 8 kHz is 16000 frames, c = 2.
            consumer->forceAxisUpdate();
        }
    }
    // Stops both consumers before the producer they read from; this body runs before any member is
    // destroyed.
    ~Rig() {
        gapFree.onStopConsuming();
        episodic.onStopConsuming();
        run.producer.onStopProducing();
    }
    // Sends the script whole before the consumer starts, so a run reads it in one go.
    void startWith(PlotConsumer& consumer, PlotProtocol& protocol, uint16_t id, const std::vector<ScriptMessage>& script) {
        run.source.push(script);
        ASSERT_TRUE(run.source.waitDrained());
        consumer.onProtocolStarted(id, &protocol);
    }

    ScriptedProducer run;
    GapFreePlotConsumer gapFree;
    EpisodicPlotConsumer episodic;
    SignalLog gapFreeLog;
    SignalLog episodicLog;
};

// End-of-run notices: plotting off with the protocol type as a number, 0 from the gap-free and 1
// from the episodic runs here.
const std::string GapFreeEnded = "plotting(0, 0)";
const std::string EpisodicEnded = "plotting(0, 1)";

TEST(PlotConsumer, DurationAndRateBecomePlainUnits) {
    Rig rig(1, 1);
    int points = -1;
    double* axis = nullptr;
    // Keeps the axis pointer and point count of the latest setGapFreeData; the checks right after
    // forceAxisUpdate expect it to have been emitted by then.
    QObject::connect(&rig.gapFree, &GapFreePlotConsumer::setGapFreeData, &rig.gapFree,
                     [&](double* t, QVector<double*>*, QVector<double*>*, int n) { axis = t, points = n; });
    // These come out as 0.5 s and 50000 Hz, as the checks of durationUpdated and of the axis step
    // below show.
    rig.gapFree.onDurationChanged({500.0, 4, "s"});
    rig.gapFree.onSamplingRateChanged({50.0, 6, "Hz"});
    rig.gapFree.forceAxisUpdate();
    EXPECT_TRUE(rig.gapFreeLog.contains("durationUpdated(0.5)"));
    // 25000 frames: c = 4, 6250 points 80 us apart.
    EXPECT_EQ(points, 6250);
    ASSERT_NE(axis, nullptr);
    // The axis is the display's, up to date once taken.
    EXPECT_TRUE(rig.gapFree.takeDisplay());
    EXPECT_EQ(rig.gapFree.getDisplay().points(), 6250);
    // Neighbouring points are c = 4 frames apart at 50000 Hz.
    EXPECT_DOUBLE_EQ(axis[1], 4.0 / 50000.0);
}

TEST(PlotConsumer, HugeDurationKeepsTheScreenWithinItsBuffers) {
    Rig rig(1, 1);
    int points = -1;
    QObject::connect(&rig.gapFree, &GapFreePlotConsumer::setGapFreeData, &rig.gapFree,
                     [&](double*, QVector<double*>*, QVector<double*>*, int n) { points = n; });
    rig.gapFree.onSamplingRateChanged({200.0, 6, "Hz"});
    rig.gapFree.onDurationChanged({1e12, dvkCommLib::UnitPfxNone, "s"});
    rig.gapFree.forceAxisUpdate();
    // However long the duration, the point count stays between 1 and ScreenPoints.
    EXPECT_GT(points, 0);
    EXPECT_LE(points, ScreenPoints);
    // Drawing a few screens at that width stays inside the buffers.
    rig.gapFree.onTriggerEnabled(ProtocolDataPlot::TriggerRise, 5e11, 0.0, 1);
    // With one voltage and one current a frame is two values, so 2 * ScreenPoints is one full
    // screen of frames.
    EXPECT_LE(rig.gapFree.getScreen().preTriggerSamples(), 2 * ScreenPoints);
}

TEST(PlotConsumer, RangesOfANewPrefixArePublishedAndRescaleACurrentTrigger) {
    Rig rig(1, 1);
    // The rig's first pA range was applied at the set-up.
    EXPECT_TRUE(rig.gapFreeLog.contains("currentRangeUpdated(1)"));
    rig.gapFree.onTriggerEnabled(ProtocolDataPlot::TriggerRise, 1.0, 10.0, 1);
    // The same prefix again publishes nothing: the log keeps just the set-up line and the level
    // stays 10.
    rig.gapFree.onCurrentRangeChanged(range(1, "A"));
    rig.gapFree.forceAxisUpdate();
    EXPECT_EQ(linesStarting(rig.gapFreeLog.take(), "currentRangeUpdated").size(), 1u);
    EXPECT_DOUBLE_EQ(rig.gapFree.getScreen().triggerLevel(), 10.0);
    // Going from prefix 1 to 2 scales the current-channel level by 1/1000, so 10 becomes 0.01.
    rig.gapFree.onCurrentRangeChanged(range(2, "A"));
    rig.gapFree.forceAxisUpdate();
    EXPECT_TRUE(rig.gapFreeLog.contains("currentRangeUpdated(2)"));
    EXPECT_DOUBLE_EQ(rig.gapFree.getScreen().triggerLevel(), 0.01);
}

TEST(PlotConsumer, GapFreeStartStopsARunningEpisodicConsumerWithoutStartingIt) {
    Rig rig(1, 1);
    PlotProtocol episodic({step(1)}, ProtocolTypeEpisodic);
    rig.episodic.onProtocolStarted(500, &episodic); // its hook never comes
    ASSERT_TRUE(rig.episodic.isConsuming());
    PlotProtocol gapFree({step(0, 0)}, ProtocolTypeGapFree);
    gapFree.endless = true;
    rig.gapFree.onProtocolStarted(501, &gapFree);
    // The gap-free start also reaches the episodic consumer: it stops consuming but, the protocol
    // not being episodic, starts no run.
    rig.episodic.onProtocolStarted(501, &gapFree);
    EXPECT_FALSE(rig.episodic.isConsuming());
    EXPECT_TRUE(rig.gapFree.isConsuming());
}

TEST(PlotConsumer, NullProtocolRunAnnouncesItselfAndEndsWithTheHold) {
    Rig rig(1, 1);
    PlotProtocol null({step(1)}, ProtocolTypeGapFree);
    null.null = true;
    std::vector<ScriptMessage> script{header(40)};
    append(script, frames(1, 3, 2));
    script.push_back(tail(40));
    rig.startWith(rig.gapFree, null, 40, script);
    // The hold is logged last, so once it shows, the run's other signals are in the log.
    ASSERT_TRUE(rig.gapFreeLog.waitFor("holdApplied(-70, 4)"));
    const auto lines = rig.gapFreeLog.take();
    // Keeps the plotting, nullProtocol and holdApplied lines in log order; no plotting(1, 0) is
    // among them, so a null run never reports plotting on.
    const auto reactions = [&] {
        std::vector<std::string> r;
        for (const std::string& line : lines) {
            if (line.rfind("plotting", 0) == 0 || line.rfind("nullProtocol", 0) == 0 || line.rfind("holdApplied", 0) == 0) {
                r.push_back(line);
            }
        }
        return r;
    }();
    EXPECT_EQ(reactions, (std::vector<std::string>{"nullProtocol()", GapFreeEnded, "holdApplied(-70, 4)"}));
    // A zero-duration protocol sets no time marks.
    EXPECT_TRUE(linesStarting(lines, "setProtocolTimeMarks").empty());
    // Its one sweep notice is sweep(0, 0), unlike the sweep(1, 3) form of an episodic run.
    EXPECT_EQ(linesStarting(lines, "sweep"), (std::vector<std::string>{"sweep(0, 0)"}));
}

TEST(PlotConsumer, GapFreeRunSetsTimeMarksAndDrawsItsFrames) {
    Rig rig(1, 1);
    PlotProtocol protocol({step(1)}, ProtocolTypeGapFree);
    protocol.durationMs = 1500.0;
    protocol.endless = true;
    std::vector<ScriptMessage> script{header(41)};
    append(script, frames(1, 5, 2));
    script.push_back(tail(41));
    rig.startWith(rig.gapFree, protocol, 41, script);
    ASSERT_TRUE(rig.gapFreeLog.waitFor(GapFreeEnded));
    // The protocol's 1500 ms appear as 1.5, with the endless flag as 1.
    EXPECT_TRUE(rig.gapFreeLog.contains("setProtocolTimeMarks(1, 1.5)"));
    EXPECT_TRUE(rig.gapFreeLog.contains("plotting(1, 0)"));
    // The ended run is joined before its screen is read here: the log's queued notice alone
    // orders nothing the thread checker sees.
    rig.gapFree.onStopConsuming();
    // 2 s at 8 kHz: c = 2, so frames 2 and 4 are drawn.
    EXPECT_EQ(rig.gapFree.getScreen().displayPosition(), 2);
    // getScreen returns a const reference; the const_cast reaches currentBuffers, used here only
    // to read.
    auto* currents = const_cast<GapFreeScreen&>(rig.gapFree.getScreen()).currentBuffers();
    EXPECT_EQ((*currents)[0][1], 4001.0);
}

TEST(PlotConsumer, StimulusIsTheFirstVoltageInVoltageClampAndTheFirstCurrentInCurrentClamp) {
    struct Case {
        const char* name;
        unsigned int channels;
        int modality;
        std::string expected;
    };
    // Frame 1 holds 1000 + channel position, voltages first.
    for (const Case& c : {Case{"1+1 voltage clamp", 1, 0, "stimulusApplied(1000, 4)"},
                          Case{"1+1 current clamp", 1, 2, "stimulusApplied(1001, 1)"},
                          Case{"4+4 current clamp", 4, 2, "stimulusApplied(1004, 1)"},
                          Case{"8+8 current clamp", 8, 2, "stimulusApplied(1008, 1)"}}) {
        SCOPED_TRACE(c.name);
        Rig rig(c.channels, c.channels);
        PlotProtocol protocol({step(1), step(2)}, ProtocolTypeEpisodic);
        protocol.modality = c.modality;
        std::vector<ScriptMessage> script{header(42)};
        append(script, frames(1, 2, 2 * c.channels));
        script.push_back(header(42, 1));
        append(script, frames(1, 2, 2 * c.channels));
        script.push_back(tail(42));
        rig.startWith(rig.episodic, protocol, 42, script);
        ASSERT_TRUE(rig.episodicLog.waitFor(EpisodicEnded));
        // Once per item visit.
        EXPECT_EQ(linesStarting(rig.episodicLog.take(), "stimulusApplied"), (std::vector<std::string>{c.expected, c.expected}));
    }
}

TEST(PlotConsumer, EpisodicSweepsGetCurvesAtTheirSlotsAndNoticesInOrder) {
    Rig rig(2, 2);
    PlotProtocol protocol({step(1)}, ProtocolTypeEpisodic, 3);
    protocol.durationMs = 10.0;
    std::vector<ScriptMessage> script;
    for (uint16_t s = 0; s < 3; s++) {
        // header(43, 0, 0, s) opens sweep s, whose frames start at 10 * s + 1: frames 1, 11 and 21
        // begin the three sweeps.
        script.push_back(header(43, 0, 0, s));
        append(script, frames(10 * s + 1, 4, 4));
    }
    script.push_back(tail(43));
    rig.startWith(rig.episodic, protocol, 43, script);
    ASSERT_TRUE(rig.episodicLog.waitFor(EpisodicEnded));
    const auto lines = rig.episodicLog.take();
    // Sweep notices count from 1 and carry the sweep total, 3.
    EXPECT_EQ(linesStarting(lines, "sweep"), (std::vector<std::string>{"sweep(1, 3)", "sweep(2, 3)", "sweep(3, 3)"}));
    const auto notices = linesStarting(lines, "plotDataUpdated");
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices.front(), "plotDataUpdated(1, 1, 0)");
    EXPECT_EQ(notices.back(), "plotDataUpdated(0, 0, 1)");
    // 10 ms is reported as 0.01, with the endless flag 0.
    EXPECT_EQ(linesStarting(lines, "setProtocolTimeMarks"), (std::vector<std::string>{"setProtocolTimeMarks(0, 0.01)"}));

    // The curves are made on this thread, from what the run handed over.
    EXPECT_TRUE(rig.episodic.getVoltageCurves()->isEmpty());
    const EpisodicCurves::Changes changes = rig.episodic.takeCurveChanges();
    EXPECT_TRUE(changes.newRun);
    EXPECT_TRUE(changes.finished);
    ASSERT_EQ(changes.sweeps.size(), 3u);
    EXPECT_EQ(changes.sweeps[2].sweep, 2);
    EXPECT_EQ(changes.sweeps[2].to, 4);
    const QVector<Curve*>& voltages = *rig.episodic.getVoltageCurves();
    const QVector<Curve*>& currents = *rig.episodic.getCurrentCurves();
    // Three sweeps of two channels: six slots, index sweep * 2 + channel.
    ASSERT_EQ(voltages.size(), 6);
    ASSERT_EQ(currents.size(), 6);
    // Sweep 1's second voltage curve is voltage entry 3; 10 ms at 8 kHz keeps every frame.
    const Curve* curve = voltages[3];
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->dataSize(), 4u);
    EXPECT_EQ(curve->sample(0), QPointF(0.0, 11001.0));
    EXPECT_EQ(curve->sample(3).y(), 14001.0);
    // x is the frame's offset within its sweep over 8000 Hz, so the fourth point sits at 3 / 8000.
    EXPECT_DOUBLE_EQ(curve->sample(3).x(), 3.0 / 8000.0);
    // currents[5] is sweep 2's second current, at frame position 3, so frame 21 gives 21003.
    EXPECT_EQ(currents[5]->sample(0).y(), 21003.0);
}

TEST(PlotConsumer, SweepLongerThanTheDisplayStopsAtAScreenOfPoints) {
    Rig rig(1, 1);
    PlotProtocol protocol({step(1)}, ProtocolTypeEpisodic);
    protocol.durationMs = 1000.0; // 8000 frames at 8 kHz: c = 1
    std::vector<ScriptMessage> script{header(44)};
    append(script, frames(1, 16000, 2));
    script.push_back(tail(44));
    rig.startWith(rig.episodic, protocol, 44, script);
    ASSERT_TRUE(rig.episodicLog.waitFor(EpisodicEnded));
    rig.episodic.takeCurveChanges();
    ASSERT_NE((*rig.episodic.getCurrentCurves())[0], nullptr);
    const Curve* curve = (*rig.episodic.getCurrentCurves())[0];
    EXPECT_EQ(curve->dataSize(), static_cast<size_t>(ScreenPoints));
    // With c = 1 sample i holds frame i + 1, so the last kept sample is frame ScreenPoints and
    // 8192001 is that frame's current at position 1; later frames are dropped.
    EXPECT_EQ(curve->sample(ScreenPoints - 1).y(), 8192001.0);
}

// Every item repeats without end: the protocol's duration is 0, and its curves still need
// their slots, on a fresh consumer and after a run of more sweeps.
TEST(PlotConsumer, EndlessEpisodicProtocolDrawsIntoSizedLists) {
    Rig rig(1, 1);
    PlotProtocol endless({step(0, 0)}, ProtocolTypeEpisodic);
    endless.endless = true;
    PlotProtocol twoSweeps({step(1)}, ProtocolTypeEpisodic, 2);
    twoSweeps.durationMs = 5.0;
    struct Run {
        PlotProtocol* protocol;
        size_t points; // of the one sweep of an endless run
    };
    // 2 s at 8 kHz (c = 2) at first; then the 5 ms of the run before (c = 1).
    const Run runs[] = {{&endless, 3}, {&twoSweeps, 0}, {&endless, 6}};
    uint16_t id = 45;
    for (const Run& r : runs) {
        SCOPED_TRACE(id);
        // A fresh log per run; context is declared after log, so it is destroyed first and cuts
        // its connections before the log goes at the end of each pass.
        SignalLog log;
        QObject context; // the log's connections end with it
        logSignals(&rig.episodic, log, &context);
        std::vector<ScriptMessage> script{header(id)};
        append(script, frames(1, 3, 2));
        // The second header of the same id opens the second pass, frames 4 to 6.
        script.push_back(header(id, 0, 1));
        append(script, frames(4, 3, 2));
        script.push_back(tail(id));
        rig.startWith(rig.episodic, *r.protocol, id, script);
        ASSERT_TRUE(log.waitFor(EpisodicEnded));
        id++;
        // Only the endless runs are checked; the two-sweep run is there to leave two-slot lists
        // and a 5 ms duration behind.
        if (r.protocol != &endless) {
            continue;
        }
        // A zero duration sets no time marks, as with the null protocol.
        EXPECT_TRUE(linesStarting(log.take(), "setProtocolTimeMarks").empty());
        rig.episodic.takeCurveChanges();
        // One slot per channel again, though the run before had made two per channel.
        ASSERT_EQ(rig.episodic.getCurrentCurves()->size(), 1);
        ASSERT_EQ(rig.episodic.getVoltageCurves()->size(), 1);
        const Curve* curve = (*rig.episodic.getVoltageCurves())[0];
        ASSERT_NE(curve, nullptr);
        // Both passes of the endless run go into its one sweep.
        EXPECT_EQ(curve->dataSize(), r.points);
    }
}

// The GUI thread changes the trigger, the duration and the ranges, and takes what the runs
// handed over as the window does, while runs go on; the thread checker watches.
TEST(PlotConsumer, ChangesFromTheGuiThreadDuringARun) {
    Rig rig(1, 1);
    PlotProtocol gapFree({step(0, 0)}, ProtocolTypeGapFree);
    gapFree.endless = true;
    gapFree.durationMs = 1.0;
    gapFree.modality = 2;
    PlotProtocol episodic({step(0, 0)}, ProtocolTypeEpisodic);
    episodic.modality = 2;
    for (PlotConsumer* consumer : {static_cast<PlotConsumer*>(&rig.gapFree), static_cast<PlotConsumer*>(&rig.episodic)}) {
        SCOPED_TRACE(consumer->metaObject()->className());
        const uint16_t id = consumer == &rig.gapFree ? 60 : 61;
        // Started with nothing pushed yet: the feeder thread supplies the run until feeding is
        // cleared.
        consumer->onProtocolStarted(id, consumer == &rig.gapFree ? &gapFree : &episodic);
        std::atomic<bool> feeding{true};
        std::thread feeder([&] {
            // Each pass pushes a header of the same id with the pass number and 64 frames, then
            // waits on waitDrained before the next.
            for (uint16_t pass = 0; feeding; pass++) {
                std::vector<ScriptMessage> script{header(id, 0, pass)};
                append(script, frames(pass, 64, 2));
                rig.run.source.push(script);
                rig.run.source.waitDrained();
            }
        });
        SignalLog& log = consumer == &rig.gapFree ? rig.gapFreeLog : rig.episodicLog;
        QElapsedTimer clock;
        clock.start();
        // At least 300 rounds; after that the log is checked each round, going on until a check
        // finds 3 stimulusApplied lines or 10 s have passed.
        for (int k = 0; k < 300 || (linesStarting(log.take(), "stimulusApplied").size() < 3 && clock.elapsed() < 10000); k++) {
            // The gap-free trigger alternates rising and falling edges, with position 0.001 * k,
            // level 1000 * k and channel k % 2, whichever consumer is running.
            rig.gapFree.onTriggerEnabled(k % 2 ? ProtocolDataPlot::TriggerRise : ProtocolDataPlot::TriggerFall, 0.001 * k,
                                         1000.0 * k, k % 2);
            consumer->onDurationChanged({0.5 + k % 3, dvkCommLib::UnitPfxNone, "s"});
            // Current prefixes alternate 1 and 2 and voltage prefixes 4 and 3, so each round asks
            // for a rescale.
            consumer->onCurrentRangeChanged(range(1 + k % 2, "A"));
            consumer->onVoltageRangeChanged(range(4 - k % 2, "V"));
            rig.gapFree.setInfiniteLoopTriggered(k % 2);
            if (k % 7 == 0) {
                rig.gapFree.onTriggerDisabled();
            }
            // Takes what the runs handed over, as the window would, on this thread while the run
            // thread writes.
            rig.episodic.takeCurveChanges();
            rig.gapFree.takeDisplay();
            for (Curve* curve : *rig.episodic.getCurrentCurves()) {
                if (curve) {
                    // Whatever the interleaving, no current curve may exceed a screen of points.
                    EXPECT_LE(curve->dataSize(), static_cast<size_t>(ScreenPoints));
                }
            }
            std::this_thread::yield();
        }
        // The feeder is stopped and joined before the consumer stops, so nothing is pushed while
        // it shuts down.
        feeding = false;
        feeder.join();
        consumer->onStopConsuming();
        EXPECT_FALSE(consumer->isConsuming());
        // Runs the events queued for this thread before the next consumer's turn.
        QCoreApplication::processEvents();
    }
    // Over the whole test each consumer's runs applied a stimulus at least once.
    EXPECT_FALSE(linesStarting(rig.gapFreeLog.take(), "stimulusApplied").empty());
    EXPECT_FALSE(linesStarting(rig.episodicLog.take(), "stimulusApplied").empty());
}

} // namespace
