/*
 * Exercises ApThresholdWidget, which collects one result per current step of a threshold run. It
 * takes the activation threshold as the highest maximum among steps that did not fire, and a
 * sub-threshold current from those non-firing steps. Tests feed results directly or through a fake
 * consumer, then read labels, plot lines, the ring marker, curve visibility, CSV text and the
 * pairs sent through apThresholdsChanged. A result with pass index 0 begins a new run, so the
 * order of results matters: each step is judged against what earlier steps of the same run found.
 */
#include "apthresholdwidget.h"

#include "apfixtures.h"
#include "apviewprobe.h"
#include "testview.h"
#include "viewtestvalues.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QToolBar>

#include <gtest/gtest.h>

#include <limits>

namespace {

// The analysis side as the view sees it.
class FakeApThresholdConsumer : public QObject {
    Q_OBJECT

signals:
    void result(ApThresholdResult_t result);
    void analyzing(bool flag);

public slots:
    void onChannelSelected(unsigned int channel) {
        channels << channel;
    }
    void onApDetectionThChanged(double threshold) {
        thresholds << threshold;
    }

public:
    // Both lists keep every value in arrival order, so a test can check both what was sent and
    // that nothing else was.
    QList<unsigned int> channels;
    QList<double> thresholds;
};

// Two channels, so the channel selector exists. `announced` logs every (detection, activation)
// pair the view emits, in order.
struct ThresholdView {
    ApThresholdWidget view{2};
    ApViewProbe probe{view};
    QList<QPair<double, double>> announced;

    ThresholdView() {
        QObject::connect(&view, &ApThresholdWidget::apThresholdsChanged,
                         [this](double detection, double activation) { announced << qMakePair(detection, activation); });
    }
    QComboBox* steps() const {
        // Row 3 holds the step selector: entry 0 is "All steps" and entry k is the k-th step.
        return probe.at<QComboBox>(3, 1);
    }
    QString subThresholdCurrent() const {
        return probe.text(1, 1);
    }
    QString activation() const {
        return probe.text(2, 1);
    }
};

TEST(ApThresholdWidget, LayoutToolBarAndLines) {
    ThresholdView t;
    EXPECT_EQ(t.view.windowTitle(), "Action potential threshold");
    EXPECT_EQ(t.view.minimumSize(), QSize(640, 320));
    const QStringList labels = {"AP detection threshold", "Sub threshold current", "Activation threshold",
                                "Step selection"};
    for (int row = 0; row < labels.size(); ++row) {
        EXPECT_EQ(t.probe.text(row, 0), labels[row]);
    }
    EXPECT_EQ(t.probe.text(0, 2), "mV");
    EXPECT_EQ(t.probe.text(1, 2), "pA");
    EXPECT_EQ(t.probe.text(2, 2), "mV");
    // Both values read "-" until a non-firing step has been seen.
    EXPECT_EQ(t.subThresholdCurrent(), "-");
    EXPECT_EQ(t.activation(), "-");
    EXPECT_EQ(t.steps()->count(), 1);
    EXPECT_EQ(t.steps()->itemText(0), "All steps");
    auto* box = t.probe.at<QDoubleSpinBox>(0, 1);
    EXPECT_EQ(box->minimum(), -100.0);
    EXPECT_EQ(box->maximum(), 100.0);
    EXPECT_EQ(box->value(), 0.0);
    EXPECT_EQ(t.probe.plot->getXUnit(), "[s]");
    EXPECT_EQ(t.probe.plot->getYUnit(), "[mV]");
    EXPECT_EQ(t.probe.plot->axisInterval(QwtPlot::yLeft).minValue(), -150.0);
    EXPECT_EQ(t.probe.plot->axisInterval(QwtPlot::yLeft).maxValue(), 100.0);
    ASSERT_NE(t.probe.line("AP detection"), nullptr);
    ASSERT_NE(t.probe.line("Activation"), nullptr);
    EXPECT_EQ(t.probe.line("AP detection")->yValue(), 0.0);
    EXPECT_EQ(t.probe.line("Activation")->yValue(), -50.0);
    EXPECT_EQ(t.probe.line("Activation")->linePen().style(), Qt::DotLine);
    // No ring marker exists before any result.
    EXPECT_EQ(t.probe.ring(), nullptr);

    for (unsigned int channels : {1u, 2u}) {
        ApThresholdWidget view(channels);
        QStringList visible;
        for (QAction* action : view.findChild<QToolBar*>()->actions()) {
            visible << (action->isVisible() ? "1" : "0");
        }
        // Selector, data, lab-book, export, separator, three fits, two views, separator.
        EXPECT_EQ(visible.join(""), channels > 1 ? "10011000000" : "00011000000");
    }
}

TEST(ApThresholdWidget, FiveStepsFindTheHighestNonFiringMaximumAndCurrent) {
    ThresholdView t;
    // Three steps below threshold; the highest maximum (step 3) is not the highest current (step 4).
    t.view.onResult(thresholdStep(0, false, 0.010, -62.0, 10.0));
    t.view.onResult(thresholdStep(1, false, 0.020, -55.5, 20.0));
    t.view.onResult(thresholdStep(2, true, 0.030, 25.0, 30.0));
    t.view.onResult(thresholdStep(3, false, 0.040, -58.0, 40.0));
    t.view.onResult(thresholdStep(4, true, 0.050, 31.0, 50.0));
    // -55.5 comes from the second step, the highest maximum among non-firing steps; the later -58
    // does not lower it.
    EXPECT_EQ(t.activation(), "-55.5");
    // The current is 40 pA from the fourth step, even though that step's maximum is lower.
    EXPECT_EQ(t.subThresholdCurrent(), "40");
    ASSERT_NE(t.probe.ring(), nullptr);
    // The ring sits at the winning maximum's time and voltage.
    EXPECT_EQ(t.probe.ring()->value(), QPointF(0.020, -55.5));
    EXPECT_EQ(t.probe.line("Activation")->yValue(), -55.5);
    const QList<Curve*> curves = t.probe.curves();
    ASSERT_EQ(curves.size(), 5);
    const bool firing[] = {false, false, true, false, true};
    for (int step = 0; step < 5; ++step) {
        // A step's pen is green exactly when that step fired.
        EXPECT_EQ(curves[step]->pen().color() == QColor(Qt::green), firing[step]) << step;
        EXPECT_EQ(curves[step]->dataSize(), 100u);
    }
    // The first pair carries step 0's -62. Each later step repeats the best value so far, and
    // detection stays at its default of 0.
    const QList<QPair<double, double>> expected = {
        {0.0, -62.0}, {0.0, -55.5}, {0.0, -55.5}, {0.0, -55.5}, {0.0, -55.5}};
    EXPECT_EQ(t.announced, expected);
    // One selector entry per step, plus "All steps".
    EXPECT_EQ(t.steps()->count(), 6);
    EXPECT_EQ(t.steps()->itemText(5), "Step 5");
}

TEST(ApThresholdWidget, AllFiringRunLeavesLabelsAndRingAsTheyWere) {
    ThresholdView fresh;
    for (int step = 0; step < 3; ++step) {
        fresh.view.onResult(thresholdStep(step, true, 0.01 * step, 20.0, 10.0 * step));
    }
    EXPECT_EQ(fresh.activation(), "-");
    EXPECT_EQ(fresh.subThresholdCurrent(), "-");
    EXPECT_EQ(fresh.probe.ring(), nullptr);
    ASSERT_EQ(fresh.announced.size(), 3);
    for (const auto& pair : fresh.announced) {
        // With no non-firing step, the activation is announced as `lowest` after every step.
        EXPECT_EQ(pair.second, lowest);
    }
    fresh.view.setSystemLocale(enUS);
    // The CSV writes that unset value in both columns.
    EXPECT_TRUE(fresh.view.getCsvData().endsWith("\n-1.79769e+308,-1.79769e+308,\n"));

    // After a run that found a threshold, an all-firing run keeps its labels and line.
    ThresholdView t;
    t.view.onResult(thresholdStep(0, false, 0.01, -60.0, 15.0));
    for (int step = 0; step < 2; ++step) {
        // The loop's first result has pass 0 and so starts another run, which drops the ring; the
        // labels and line keep the earlier run's values.
        t.view.onResult(thresholdStep(step, true, 0.01, 20.0, 100.0));
    }
    EXPECT_EQ(t.activation(), "-60");
    EXPECT_EQ(t.subThresholdCurrent(), "15");
    EXPECT_EQ(t.probe.line("Activation")->yValue(), -60.0);
    EXPECT_EQ(t.probe.ring(), nullptr);
    EXPECT_EQ(t.announced.last().second, lowest);
}

TEST(ApThresholdWidget, EqualMaximaDoNotReplace) {
    ThresholdView t;
    t.view.onResult(thresholdStep(0, false, 0.010, -60.0, 10.0));
    t.view.onResult(thresholdStep(1, false, 0.030, -60.0, 10.0));
    // The later, equal maximum at 0.030 s does not move the ring; only a strictly higher one
    // replaced it before.
    EXPECT_EQ(t.probe.ring()->value(), QPointF(0.010, -60.0));
    // The ring belongs to step 1.
    t.steps()->setCurrentIndex(2);
    // Entry 2 is the pass-1 step, which holds no ring.
    EXPECT_FALSE(t.probe.ring()->isVisible());
    t.steps()->setCurrentIndex(1);
    EXPECT_TRUE(t.probe.ring()->isVisible());
}

TEST(ApThresholdWidget, NewRunClearsTracesButKeepsLabelsUntilItsFirstNonFiringStep) {
    ThresholdView t;
    t.view.onResult(thresholdStep(0, false, 0.01, -60.0, 15.0));
    t.view.onResult(thresholdStep(1, true, 0.01, 20.0, 30.0));
    // A pass-0 result starts a new run, here also with other units.
    ApThresholdResult_t next = thresholdStep(0, true, 0.02, 10.0, 0.5);
    next.voltageUnit = QStringLiteral("V");
    next.currentUnit = QStringLiteral("nA");
    t.view.onResult(next);
    // Only the new run's trace remains.
    EXPECT_EQ(t.probe.curves().size(), 1);
    EXPECT_EQ(t.steps()->count(), 2);
    EXPECT_EQ(t.steps()->itemText(1), "Step 1");
    EXPECT_EQ(t.probe.ring(), nullptr);
    EXPECT_EQ(t.activation(), "-60");
    EXPECT_EQ(t.subThresholdCurrent(), "15");
    EXPECT_EQ(t.probe.line("Activation")->yValue(), -60.0);
    // The plot and label units follow the newest result.
    EXPECT_EQ(t.probe.plot->getYUnit(), "[V]");
    EXPECT_EQ(t.probe.text(0, 2), "V");
    EXPECT_EQ(t.probe.text(1, 2), "nA");
    EXPECT_EQ(t.probe.text(2, 2), "V");
    // Its first non-firing step sets both values, even below the previous run's.
    t.view.onResult(thresholdStep(1, false, 0.03, -0.08, 0.1));
    EXPECT_EQ(t.activation(), "-0.08");
    EXPECT_EQ(t.subThresholdCurrent(), "0.1");
    ASSERT_NE(t.probe.ring(), nullptr);
}

TEST(ApThresholdWidget, StepSelectionShowsOneTraceAndTheRingOnlyOnItsStep) {
    ThresholdView t;
    t.view.onResult(thresholdStep(0, false, 0.01, -60.0, 1.0));
    t.view.onResult(thresholdStep(1, false, 0.02, -50.0, 2.0));
    t.view.onResult(thresholdStep(2, true, 0.03, 20.0, 3.0));
    const QList<Curve*> curves = t.probe.curves();
    // Entry 3 shows only the third step's trace; the ring sits on the second step's maximum, so it
    // is hidden.
    t.steps()->setCurrentIndex(3);
    EXPECT_EQ(t.probe.visibleCurves(), QList<Curve*>{curves[2]});
    EXPECT_FALSE(t.probe.ring()->isVisible());
    t.steps()->setCurrentIndex(2);
    EXPECT_EQ(t.probe.visibleCurves(), QList<Curve*>{curves[1]});
    EXPECT_TRUE(t.probe.ring()->isVisible());
    // A later step is drawn whatever the selection.
    t.view.onResult(thresholdStep(3, true, 0.04, 20.0, 4.0));
    // The selected second step plus the newly drawn fourth.
    EXPECT_EQ(t.probe.visibleCurves().size(), 2);
    t.steps()->setCurrentIndex(0);
    // "All steps" shows every trace and the ring.
    EXPECT_EQ(t.probe.visibleCurves().size(), 4);
    EXPECT_TRUE(t.probe.ring()->isVisible());
}

TEST(ApThresholdWidget, DetectionLineFollowsItsBoxAndIsAnnounced) {
    ThresholdView t;
    t.probe.at<QDoubleSpinBox>(0, 1)->setValue(-12.5);
    // The detection line follows the box at once.
    EXPECT_EQ(t.probe.line("AP detection")->yValue(), -12.5);
    t.view.onResult(thresholdStep(0, false, 0.01, -40.0, 3.0));
    ASSERT_EQ(t.announced.size(), 1);
    // The pair sent after a non-firing step combines the box's current detection value with the
    // new activation.
    EXPECT_EQ(t.announced[0], qMakePair(-12.5, -40.0));
}

TEST(ApThresholdWidget, CsvCarriesTheChannelSelectedWhenTheResultArrived) {
    AnalysisViewsEnvironment environment;
    ApThresholdWidget view(4);
    view.setSystemLocale(enUS);
    // Selector index 2 appears as channel 3 in the CSV.
    view.findChild<QComboBox*>()->setCurrentIndex(2);
    view.onResult(thresholdStep(0, false, 0.01, -48.25, 1500.0));
    // Changing the selector after the result leaves the CSV unchanged, since the channel is taken
    // when the result arrives.
    view.findChild<QComboBox*>()->setCurrentIndex(0);
    EXPECT_EQ(view.getCsvData(), "Current Channel:,3,Voltage Channel:,3\n"
                                 "Sub-threshold current [pA],Activation threshold [mV],\n"
                                 "1500,-48.25,\n");
}

TEST(ApThresholdWidget, ConsumerLinkCarriesResultsSelectionAndThreshold) {
    ApThresholdWidget view(2);
    FakeApThresholdConsumer consumer;
    view.setConsumer(&consumer);
    // Unlike the statistics view, linking sends no threshold; only later box edits are forwarded.
    EXPECT_TRUE(consumer.thresholds.isEmpty());
    view.findChild<QComboBox*>()->setCurrentIndex(1);
    EXPECT_EQ(consumer.channels, QList<unsigned int>{1u});
    ApViewProbe probe(view);
    probe.at<QDoubleSpinBox>(0, 1)->setValue(7.0);
    EXPECT_EQ(consumer.thresholds, QList<double>{7.0});

    emit consumer.analyzing(true);
    emit consumer.result(thresholdStep(0, false, 0.01, -45.0, 2.0));
    EXPECT_TRUE(probe.curves().isEmpty());  // queued
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.curves().size(), 1);
    // After analyzing(true) and a handled result, the view is shown.
    EXPECT_FALSE(view.isHidden());
    // The user closes the dock: later results of the run leave it closed.
    view.hide();
    emit consumer.result(thresholdStep(1, false, 0.01, -45.0, 2.0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.isHidden());
}

} // namespace

#include "apthresholdwidget_test.moc"
