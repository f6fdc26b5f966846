// The episodic sweep display: sweeps attached as they come, aged under persistence, chosen
// in the visibility list and frozen by the sweep shot; updates without curves draw nothing.
#include <gtest/gtest.h>

#include "protocolsubplot.h"
#include "windowrig.h"

namespace {

struct SweepRig : WindowRig {
    SweepRig(int currents, int voltages) : WindowRig(currents, voltages) {
        episodic->onSamplingRateChanged({1000.0, dvkCommLib::UnitPfxNone, "Hz"});
        window->resize(900, 600);
        window->show();
    }

    // A run of `sweeps` sweeps as the consumer's thread would make it, each sweep announced
    // when it begins and once more after a few more points; the last notice ends the run.
    void run(int sweeps) {
        auto protocol = startedProtocol(ProtocolTypeEpisodic, sweeps);
        window->onProtocolStarted(1, protocol.get());
        episodic->beginRun(*protocol);
        for (int s = 0; s < sweeps; s++) {
            if (s > 0) {
                episodic->sweepChanged(s);
            }
            episodic->feed(frames(3, s));
            window->onUpdateEpisodicData(true, s == 0, false);
            episodic->feed(frames(1, s));
            window->onUpdateEpisodicData(false, false, false);
        }
        episodic->finishRun();
        window->onUpdateEpisodicData(false, false, true);
    }
    Curve* current(int sweep, int channel = 0) const { return (*episodic->getCurrentCurves())[sweep * currents + channel]; }
    Curve* voltage(int sweep, int channel = 0) const { return (*episodic->getVoltageCurves())[sweep * voltages + channel]; }
};

TEST(PlotTabSweeps, PersistenceThreeKeepsTheLastThreeSweepsWithTheNewestInBlue) {
    SweepRig rig(1, 1);
    rig.find<QSpinBox>("persistenceBox")->setValue(3);
    rig.run(10);
    for (int s = 0; s < 10; s++) {
        SCOPED_TRACE(s);
        for (Curve* curve : {rig.current(s), rig.voltage(s)}) {
            EXPECT_EQ(curve->plot() != nullptr, true);
            EXPECT_EQ(curve->isVisible(), s >= 7);
            if (s >= 7) {
                EXPECT_EQ(curve->getColor(), s == 9 ? QColor(Qt::blue) : QColor(Qt::darkGray));
            }
        }
    }
    EXPECT_EQ(rig.current(9)->plot(), rig.window->getEpisodicPlots()[0]);
    EXPECT_EQ(rig.voltage(9)->plot(), rig.window->getEpisodicPlots()[1]);
    // The end of the run opens the sweep controls.
    EXPECT_TRUE(rig.find<QComboBox>("visibilityCombo")->isEnabled());
    EXPECT_TRUE(rig.button("sweepShotButton")->isEnabled());
}

TEST(PlotTabSweeps, PersistenceOneShowsOnlyTheRunningSweepAndZeroShowsAll) {
    SweepRig rig(1, 1);
    rig.find<QSpinBox>("persistenceBox")->setValue(1);
    rig.run(4);
    for (int s = 0; s < 4; s++) {
        EXPECT_EQ(rig.current(s)->isVisible(), s == 3) << s;
    }
    rig.find<QSpinBox>("persistenceBox")->setValue(0);
    for (int s = 0; s < 4; s++) {
        EXPECT_TRUE(rig.current(s)->isVisible()) << s;
        EXPECT_EQ(rig.current(s)->getColor(), QColor(Qt::blue)) << s;
    }
    // With persistence 0 a new run neither recolours nor hides.
    rig.run(3);
    for (int s = 0; s < 3; s++) {
        EXPECT_TRUE(rig.current(s)->isVisible()) << s;
        EXPECT_EQ(rig.current(s)->getColor(), QColor(Qt::blue)) << s;
    }
}

TEST(PlotTabSweeps, VisibilityListHoldsEverySweepAndShowsOneAtATime) {
    SweepRig rig(2, 2);
    rig.run(5);
    auto* combo = rig.find<QComboBox>("visibilityCombo");
    ASSERT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(1), "Sweep 1");
    EXPECT_EQ(combo->itemText(5), "Sweep 5");
    rig.button("sweepShotButton")->click();
    combo->setCurrentIndex(4);
    // Sweep 3: current and voltage curves 6 and 7, and the frozen copies at those indices.
    for (int index = 0; index < 10; index++) {
        const bool shown = index == 6 || index == 7;
        EXPECT_EQ((*rig.episodic->getCurrentCurves())[index]->isVisible(), shown) << index;
        EXPECT_EQ((*rig.episodic->getVoltageCurves())[index]->isVisible(), shown) << index;
        EXPECT_EQ(rig.window->getFrozenCurves(true)[index]->isVisible(), shown) << index;
    }
    combo->setCurrentIndex(0);
    for (Curve* curve : *rig.episodic->getVoltageCurves()) {
        EXPECT_TRUE(curve->isVisible());
    }
}

TEST(PlotTabSweeps, SweepShotFreezesRedCopiesOfThePresentCurves) {
    SweepRig rig(2, 1);
    rig.run(3);
    QAbstractButton* shot = rig.button("sweepShotButton");
    shot->click();
    ASSERT_EQ(rig.window->getFrozenCurves(true).size(), 6);
    ASSERT_EQ(rig.window->getFrozenCurves(false).size(), 3);
    for (int i = 0; i < 6; i++) {
        Curve* copy = rig.window->getFrozenCurves(true)[i];
        EXPECT_EQ(copy->getColor(), QColor(Qt::red));
        EXPECT_EQ(copy->plot(), rig.window->getEpisodicSubPlots(true)[i % 2]->getPlot());
        EXPECT_EQ(copy->dataSize(), rig.current(i / 2, i % 2)->dataSize());
        EXPECT_NE(copy->data(), rig.current(i / 2, i % 2)->data());
    }
    shot->click();
    EXPECT_TRUE(rig.window->getFrozenCurves(true).isEmpty());
    EXPECT_TRUE(rig.window->getFrozenCurves(false).isEmpty());
    // On again: copies of what is there now.
    rig.run(2);
    shot->click();
    EXPECT_EQ(rig.window->getFrozenCurves(true).size(), 4);
    EXPECT_EQ(rig.window->getFrozenCurves(false).size(), 2);
}

TEST(PlotTabSweeps, SweepsHoldEveryPointTheConsumerHandedOver) {
    SweepRig rig(1, 1);
    rig.run(2);
    // 3 points at the sweep's start and 1 after it, at 1 ms apart, valued sweep + k.
    for (Curve* curve : {rig.current(1), rig.voltage(1)}) {
        ASSERT_EQ(curve->dataSize(), 4u);
        EXPECT_EQ(curve->sample(3), QPointF(0.003, 1.0 + 0.0));
        EXPECT_EQ(curve->sample(2), QPointF(0.002, 1.0 + 2.0));
    }
    EXPECT_EQ(rig.current(1)->plot(), rig.window->getEpisodicPlots()[0]);
}

TEST(PlotTabSweeps, UpdatesBeforeAStartOrWithNothingNewDrawNothing) {
    SweepRig rig(1, 1);
    rig.window->onPlotModeChanged(1);
    // A run handed over before the window heard of any start: nothing is taken or attached.
    auto protocol = startedProtocol(ProtocolTypeEpisodic, 2);
    rig.episodic->beginRun(*protocol);
    rig.episodic->feed(rig.frames(3, 0));
    rig.episodic->finishRun();
    rig.window->onUpdateEpisodicData(true, true, false);
    rig.window->onUpdateEpisodicData(false, false, true);
    EXPECT_TRUE(rig.episodic->getCurrentCurves()->isEmpty());
    EXPECT_FALSE(rig.button("sweepShotButton")->isEnabled());

    // After a start, notices with nothing handed over since the last one change nothing.
    rig.window->onProtocolStarted(1, protocol.get());
    rig.window->onUpdateEpisodicData(true, true, false);
    ASSERT_NE(rig.current(0), nullptr);
    EXPECT_NE(rig.current(0)->plot(), nullptr);
    EXPECT_TRUE(rig.button("sweepShotButton")->isEnabled()); // that run had ended
    rig.episodic->beginRun(*protocol);
    rig.window->onUpdateEpisodicData(true, true, false);
    EXPECT_EQ(rig.current(0), nullptr); // the new run's lists, no sweep begun
    rig.window->onUpdateEpisodicData(true, false, false);
    rig.window->onUpdateEpisodicData(false, false, true);
    EXPECT_EQ(rig.current(0), nullptr);
}

} // namespace
