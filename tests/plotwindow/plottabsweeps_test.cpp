// The episodic sweep display: sweeps attached as they come, aged under persistence, chosen
// in the visibility list and frozen by the sweep shot; updates without curves draw nothing.
#include <gtest/gtest.h>

#include "protocolsubplot.h"
#include "windowrig.h"

namespace {

struct SweepRig : WindowRig {
    SweepRig(int currents, int voltages) : WindowRig(currents, voltages) {
        window->resize(900, 600);
        window->show();
    }

    // A run of `sweeps` sweeps as the consumer reports it: each sweep's curves are made, then
    // announced, then a few more points are announced; the last notice ends the run.
    void run(int sweeps) {
        auto protocol = startedProtocol(ProtocolTypeEpisodic, sweeps);
        window->onProtocolStarted(1, protocol.get());
        makeSweeps(sweeps, 0);
        for (int s = 0; s < sweeps; s++) {
            createSweep(s);
            window->onUpdateEpisodicData(true, s == 0, false);
            appendToSweep(s);
            window->onUpdateEpisodicData(false, false, false);
        }
        window->onUpdateEpisodicData(false, false, true);
    }
    void createSweep(int s) {
        QVector<Curve*>& c = *episodic->getCurrentCurves();
        QVector<Curve*>& v = *episodic->getVoltageCurves();
        for (int i = 0; i < currents; i++) {
            c[s * currents + i] = newCurve(3, s);
        }
        for (int i = 0; i < voltages; i++) {
            v[s * voltages + i] = newCurve(3, s);
        }
    }
    void appendToSweep(int s) {
        for (QVector<Curve*>* list : {episodic->getCurrentCurves(), episodic->getVoltageCurves()}) {
            const int n = list == episodic->getCurrentCurves() ? currents : voltages;
            for (int i = 0; i < n; i++) {
                static_cast<CurveData*>((*list)[s * n + i]->data())->append(QPointF(0.01, s));
            }
        }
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

TEST(PlotTabSweeps, UpdatesWithoutCurvesDrawNothing) {
    SweepRig rig(1, 1);
    // Before any protocol start, even with curves in the lists.
    rig.window->onPlotModeChanged(1);
    rig.makeSweeps(2, 2);
    rig.window->onUpdateEpisodicData(true, false, false);
    rig.window->onUpdateEpisodicData(false, false, true);
    EXPECT_EQ(rig.current(0)->plot(), nullptr);
    EXPECT_EQ(rig.current(1)->plot(), nullptr);
    EXPECT_FALSE(rig.button("sweepShotButton")->isEnabled());

    // After a start: a sweep whose curves are missing, and a sweep past the lists.
    auto protocol = startedProtocol(ProtocolTypeEpisodic, 2);
    rig.window->onProtocolStarted(1, protocol.get());
    rig.makeSweeps(2, 1);
    rig.window->onUpdateEpisodicData(true, true, false);
    EXPECT_NE(rig.current(0)->plot(), nullptr);
    rig.window->onUpdateEpisodicData(true, false, false); // sweep 1 not made yet
    rig.window->onUpdateEpisodicData(false, false, true);
    EXPECT_FALSE(rig.button("sweepShotButton")->isEnabled());
    rig.window->onUpdateEpisodicData(true, false, false); // sweep 2: beyond the lists
    rig.window->onUpdateEpisodicData(false, false, false);
}

} // namespace
