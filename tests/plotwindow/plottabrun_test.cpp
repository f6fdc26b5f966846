// The sweep controls used again and again while real runs create, fill and delete sweeps on
// the episodic consumer's thread: the window must only touch the curves under the
// consumer's locks (checked by the thread and address sanitizer builds).
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "scriptedsource.h"
#include "windowrig.h"

namespace {

constexpr int Currents = 2;
constexpr int Voltages = 2;
constexpr int Sweeps = 12;
constexpr int FramesPerSweep = 400; // 50 ms at 8 kHz

std::vector<ScriptMessage> sweepMessages(uint16_t id, uint16_t sweep) {
    std::vector<ScriptMessage> messages{header(id, 0, 0, sweep)};
    std::vector<double> values;
    for (int k = 0; k < FramesPerSweep; k++) {
        for (int i = 0; i < Currents + Voltages; i++) {
            values.push_back(10.0 * sweep + 0.01 * k + i);
        }
        if (values.size() + Currents + Voltages > 1024) {
            messages.push_back(data(values));
            values.clear();
        }
    }
    messages.push_back(data(values));
    return messages;
}

struct RunRig {
    RunRig() : run(8192, 1 << 18, Currents, Voltages), rig(Currents, Voltages, &run.producer) {
        run.producer.start();
        for (PlotConsumer* consumer : {static_cast<PlotConsumer*>(rig.gapFree.get()), static_cast<PlotConsumer*>(rig.episodic.get())}) {
            consumer->onSamplingRateChanged({8000.0, dvkCommLib::UnitPfxNone, "Hz"});
            consumer->onCurrentRangeChanged(testRange(1, "A"));
            consumer->onVoltageRangeChanged(testRange(4, "V"));
            consumer->onDurationChanged({2.0, dvkCommLib::UnitPfxNone, "s"});
            consumer->forceAxisUpdate();
        }
        rig.window->resize(900, 600);
        rig.window->show();
    }
    ~RunRig() {
        rig.gapFree->onStopConsuming();
        rig.episodic->onStopConsuming();
        run.producer.onStopProducing();
        run.producer.wait();
    }

    // Every sweep control once, then whatever the consumer has sent meanwhile.
    void fiddle(int step) {
        rig.find<QSpinBox>("persistenceBox")->setValue(step % 4);
        auto* combo = rig.find<QComboBox>("visibilityCombo");
        combo->setCurrentIndex(step % combo->count());
        rig.window->onSweepPersistenceChanged(step % 3);
        rig.window->onSweepSelected(step % 5);
        if (step % 2 == 0) {
            rig.button("sweepShotButton")->click();
        }
        QApplication::processEvents();
    }

    ScriptedProducer run;
    WindowRig rig;
};

TEST(PlotTabRun, SweepControlsWhileRunsCreateAndDeleteSweeps) {
    RunRig r;
    PlotProtocol protocol({step(0, 1)}, ProtocolTypeEpisodic, Sweeps);
    protocol.durationMs = 50.0;
    int step = 0;
    for (uint16_t id = 60; id < 66; id++) {
        r.rig.window->onProtocolStarted(id, &protocol);
        r.rig.episodic->onProtocolStarted(id, &protocol);
        for (uint16_t s = 0; s < Sweeps; s++) {
            r.run.source.push(sweepMessages(id, s));
            r.fiddle(step++);
        }
        // Every other run ends by itself; the others are cut short by the next start, so the
        // consumer deletes curves the window has just been working on.
        if (id % 2 == 0) {
            r.run.source.push({tail(id)});
            QElapsedTimer clock;
            clock.start();
            while (r.rig.episodic->isConsuming() && clock.elapsed() < 10000) {
                r.fiddle(step++);
            }
            EXPECT_FALSE(r.rig.episodic->isConsuming()) << "run " << id;
        }
    }
    ASSERT_TRUE(r.run.source.waitDrained());
    r.rig.episodic->onStopConsuming();
    QApplication::processEvents();

    // The last run's curves that exist were attached to their channel's plots.
    r.rig.episodic->lockCurves();
    int attached = 0;
    const QVector<Curve*>& currents = *r.rig.episodic->getCurrentCurves();
    for (int i = 0; i < currents.size(); i++) {
        if (currents[i] && currents[i]->plot()) {
            EXPECT_EQ(currents[i]->plot(), r.rig.window->getEpisodicPlots()[i % Currents]);
            attached++;
        }
    }
    r.rig.episodic->unlockCurves();
    EXPECT_GT(attached, 0);
}

} // namespace
