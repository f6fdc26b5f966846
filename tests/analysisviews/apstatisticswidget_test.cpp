/*
 * Drives ApStatisticsWidget through its public slots and through the controls an ApViewProbe finds
 * in its grid, then checks table cells, headers, tooltips, plot drawings, zoom and the calls sent
 * to a fake consumer. Results come from the SpikeTrain and handResult fixtures, so each expected
 * number can be traced back to straight-line rises and falls. With millisecondTrain each spike
 * rises 100 mV in 20 ms (5 mV/ms) and falls back in 15 ms, and its peaks sit 50 ms apart (20 Hz,
 * 50 ms period). Each test builds its own view, so no state passes from one test to the next.
 */
#include "apstatisticswidget.h"

#include "apfixtures.h"
#include "apviewprobe.h"
#include "copyabletable.h"
#include "viewtestvalues.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QToolBar>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Stands in for the analysis side. Once setConsumer links it, its two signals feed results and the
// analyzing flag to the view. Its slots log what the view sends back, so tests can compare the
// exact sequence, including the values announced at link time.
class FakeApStatisticsConsumer : public QObject {
    Q_OBJECT

signals:
    void result(ApStatisticsResult_t result);
    void analyzing(bool flag);

public slots:
    void onChannelSelected(unsigned int channel) {
        channels << channel;
    }
    void onApDetectionThChanged(double threshold) {
        calls << QStringLiteral("detection %1").arg(threshold);
    }
    void onActivationThChanged(double threshold) {
        calls << QStringLiteral("activation %1").arg(threshold);
    }

public:
    QList<unsigned int> channels;
    QStringList calls;
};

// Peaks at 0.1 s and 0.15 s (1 kHz sampling), then one more at 0.2 s.
SpikeTrain millisecondTrain(int spikes) {
    SpikeTrain train;
    train.dt = 1e-3;
    // With 81 lead samples and a 20-sample rise, the first peak lands on frame 100 (0.1 s). Each
    // later spike adds 20 + 15 + 15 = 50 frames, and each trough sits 15 frames after its peak.
    train.lead = 81;
    train.rise = 20;
    train.fall = 15;
    // One hold per spike, so `spikes` sets the AP count; zero leaves a flat trace at the trough.
    train.holds = QVector<int>(spikes, 15);
    return train;
}

// Bundles a single-channel view with a probe of its controls and its results table. The row
// numbers in the helpers match the label rows checked in LayoutAndToolBar: steps at row 2,
// statistic at row 3, percentages at rows 4 to 7.
struct StatisticsView {
    ApStatisticsWidget view{1};
    ApViewProbe probe{view};
    CopyableTable* table = view.findChild<CopyableTable*>();

    QComboBox* steps() const {
        return probe.at<QComboBox>(2, 1);
    }
    QComboBox* statistics() const {
        return probe.at<QComboBox>(3, 1);
    }
    QDoubleSpinBox* box(int row) const {
        return probe.at<QDoubleSpinBox>(row, 1);
    }
    QString cell(int row, int column) const {
        QTableWidgetItem* item = table->item(row, column);
        return item == nullptr ? QStringLiteral("<none>") : item->text();
    }
    QString header(int column) const {
        return table->horizontalHeaderItem(column)->text();
    }
    QList<bool> percentageRowsShown() const {
        QList<bool> shown;
        for (int row = 4; row < 8; ++row) {
            shown << !probe.at<QSpinBox>(row, 1)->isHidden();
        }
        return shown;
    }
    // A run of three steps holding three, one and no action potentials.
    void runThreeSteps() {
        // Pass index 0 starts the run and later passes append steps, so the selector ends with
        // three entries and the last step selected.
        view.onResult(millisecondTrain(3).result(0));
        view.onResult(millisecondTrain(1).result(1));
        view.onResult(millisecondTrain(0).result(2));
    }
};

TEST(ApStatisticsWidget, LayoutAndToolBar) {
    StatisticsView t;
    EXPECT_EQ(t.view.windowTitle(), "Action potential statistics");
    EXPECT_EQ(t.view.minimumSize(), QSize(960, 480));
    const QStringList labels = {"AP detection threshold", "Activation threshold", "Step selection",
                                "Statistic selection", "1st APD percentage", "2nd APD percentage", "Slope from", "to"};
    for (int row = 0; row < labels.size(); ++row) {
        EXPECT_EQ(t.probe.text(row, 0), labels[row]);
    }
    EXPECT_EQ(t.box(0)->value(), 0.0);
    EXPECT_EQ(t.box(1)->value(), -50.0);
    EXPECT_EQ(t.box(1)->decimals(), 2);
    const int percents[] = {30, 70, 10, 90};
    for (int row = 4; row < 8; ++row) {
        auto* spin = t.probe.at<QSpinBox>(row, 1);
        EXPECT_EQ(spin->value(), percents[row - 4]);
        EXPECT_EQ(spin->singleStep(), 5);
        EXPECT_EQ(spin->minimum(), 5);
        EXPECT_EQ(spin->maximum(), 95);
        EXPECT_EQ(t.probe.text(row, 2), "%");
    }
    // All four percentage rows stay hidden while the frequency/period statistic is selected.
    EXPECT_EQ(t.percentageRowsShown(), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(t.statistics()->count(), 3);
    EXPECT_EQ(t.statistics()->itemText(2), "Slope");
    EXPECT_EQ(t.steps()->count(), 0);
    EXPECT_EQ(t.table->columnCount(), 4);
    EXPECT_EQ(t.table->rowCount(), 0);
    EXPECT_TRUE(t.view.findChild<QToolBar*>()->isHidden());
    EXPECT_EQ(t.view.getCsvData(), "");

    // With several channels the toolbar is shown, and only the first and fifth of its actions are
    // visible.
    ApStatisticsWidget several(4);
    QString visible;
    for (QAction* action : several.findChild<QToolBar*>()->actions()) {
        visible += action->isVisible() ? "1" : "0";
    }
    EXPECT_FALSE(several.findChild<QToolBar*>()->isHidden());
    EXPECT_EQ(visible, "10001000000");
}

TEST(ApStatisticsWidget, HeadersTooltipsAndPercentageRowsPerStatistic) {
    StatisticsView t;
    t.runThreeSteps();
    // Selecting step 0 makes row 0 the highlighted row, which is the only row carrying tooltips.
    t.steps()->setCurrentIndex(0);
    const struct {
        int statistic;
        QStringList headers;
        QString tip2, tip3;
        QList<bool> rows;
    } cases[] = {
        {0,
         {"Current step\nfrequency\n[Hz]", "Current step\nperiod\n[ms]", "Steps average\nfrequency\n[Hz]",
          "Steps average\nperiod\n[ms]"},
         "Average frequency of the selected step",
         "Average period of the selected step",
         {false, false, false, false}},
        {1,
         {"Current step\nAPD30 [ms]", "Current step\nAPD70 [ms]", "Steps average\nAPD30 [ms]",
          "Steps average\nAPD70 [ms]"},
         "Average APD30 of the selected step",
         "Average APD70 of the selected step",
         {true, true, false, false}},
        {2,
         {"Current step\n10-90 slope\n[mV/ms]", "Current step\nmax slope\n[mV/ms]",
          "Steps average\n10-90 slope\n[mV/ms]", "Steps average\nmax slope\n[mV/ms]"},
         "Average 10-90 slope of the selected step",
         "Average max slope of the selected step",
         {false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statistic);
        t.statistics()->setCurrentIndex(c.statistic);
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(t.header(column), c.headers[column]);
        }
        EXPECT_EQ(t.table->item(0, 2)->toolTip(), c.tip2);
        EXPECT_EQ(t.table->item(0, 3)->toolTip(), c.tip3);
        EXPECT_EQ(t.table->item(1, 2)->toolTip(), "");
        EXPECT_EQ(t.percentageRowsShown(), c.rows);
    }
}

TEST(ApStatisticsWidget, CellsAtOrBelowZeroAreEmptyExceptFrequencies) {
    StatisticsView t;
    t.runThreeSteps();
    // The step with one AP under "Freq/T": no interval rows; its mean frequency shows 0.
    t.steps()->setCurrentIndex(1);
    // Three rows, one per step, even though the selected step has no intervals to list.
    EXPECT_EQ(t.table->rowCount(), 3);
    EXPECT_EQ(t.cell(0, 0), "<none>");
    EXPECT_EQ(t.cell(0, 2), "20");
    EXPECT_EQ(t.cell(0, 3), "50");
    // A mean frequency of 0 is printed, but a mean period of 0 is left blank; the AP-free step in
    // row 2 shows the same pair.
    EXPECT_EQ(t.cell(1, 2), "0");
    EXPECT_EQ(t.cell(1, 3), "");
    EXPECT_EQ(t.cell(2, 2), "0");
    EXPECT_EQ(t.cell(2, 3), "");
    // The selected step's row is green; the others are not.
    EXPECT_EQ(t.table->item(1, 2)->background().color(), QColor(Qt::green));
    EXPECT_EQ(t.table->item(1, 3)->background().color(), QColor(Qt::green));
    EXPECT_EQ(t.table->item(0, 2)->background().style(), Qt::NoBrush);

    t.steps()->setCurrentIndex(0);
    EXPECT_EQ(t.cell(0, 0), "20");
    EXPECT_EQ(t.cell(1, 1), "50");
    // Step 0 has three peaks and so two intervals: row 2 has no per-step cell, while its average
    // columns still exist.
    EXPECT_EQ(t.cell(2, 0), "<none>");
    t.statistics()->setCurrentIndex(1);
    // 30 % and 70 % of 100 mV falling in 15 ms.
    EXPECT_EQ(t.cell(0, 0), "4.5");
    EXPECT_EQ(t.cell(2, 1), "10.5");
    EXPECT_EQ(t.cell(0, 2), "4.5");
    EXPECT_EQ(t.cell(2, 2), "");  // no APs: mean 0
    t.statistics()->setCurrentIndex(2);
    // 100 mV over 20 ms.
    EXPECT_EQ(t.cell(0, 0), "5");
    // On a straight rise the max slope equals the 10-90 slope.
    EXPECT_EQ(t.cell(0, 1), "5");
    EXPECT_EQ(t.cell(2, 3), "");
    // Cells are not editable.
    EXPECT_FALSE(t.table->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST(ApStatisticsWidget, NonPositiveSlopesAndZeroDurationsAreEmpty) {
    StatisticsView t;
    // Upper slope level and the APD70 level not crossed; a third AP that does not rise.
    ApStatisticsResult_t r =
        handResult({-70, -60, -30, 0, 30, 10, -70, 30, -70, 30, -70, -70}, {4, 7, 9}, {6, 8, 10});
    t.view.onResult(r);
    t.statistics()->setCurrentIndex(2);
    EXPECT_EQ(t.cell(0, 0), "");
    // At 1 ms sampling, the first AP's steepest pair of samples two frames apart rises 60 mV over
    // 2 ms, giving 30 mV/ms.
    EXPECT_EQ(t.cell(0, 1), "30");
    // The second AP's steepest rise is only 10 mV/ms; the third AP has no positive rise, so its
    // cell is blank.
    EXPECT_EQ(t.cell(1, 1), "10");
    EXPECT_EQ(t.cell(2, 1), "");
    t.statistics()->setCurrentIndex(1);
    // As in the step statistics, the APD70 level of 30 - 0.7 x 100 = -40 mV counts as not crossed
    // before the trough at frame 6, giving 0 and so an empty cell.
    EXPECT_EQ(t.cell(0, 1), "");
}

TEST(ApStatisticsWidget, StepSelectorFollowsResultsAndPassZeroClearsEverything) {
    StatisticsView t;
    t.runThreeSteps();
    EXPECT_EQ(t.steps()->count(), 3);
    EXPECT_EQ(t.steps()->itemText(2), "Step 3");
    // Each step is selected as it arrives.
    EXPECT_EQ(t.steps()->currentIndex(), 2);
    // Curves: per step its trace and frequency curve, one APD and two slope drawings per AP.
    EXPECT_EQ(t.probe.curves().size(), 3 * 2 + 4 * 3);
    EXPECT_EQ(t.probe.visibleCurves().size(), 2);  // the last step's trace and frequency curve

    // A pass-0 result starts a new run: earlier steps, curves and rows are dropped, leaving one
    // step with two APs, that is one interval.
    t.view.onResult(millisecondTrain(2).result(0));
    EXPECT_EQ(t.steps()->count(), 1);
    EXPECT_EQ(t.steps()->itemText(0), "Step 1");
    EXPECT_EQ(t.probe.curves().size(), 2 + 3 * 2);
    EXPECT_EQ(t.table->rowCount(), 1);
    EXPECT_EQ(t.cell(0, 0), "20");
    EXPECT_EQ(t.cell(0, 2), "20");
    // One step and one interval need only one row, so row 1 no longer exists.
    EXPECT_EQ(t.cell(1, 2), "<none>");
}

TEST(ApStatisticsWidget, VisibleDrawingsFollowStepAndStatistic) {
    StatisticsView t;
    t.runThreeSteps();
    t.steps()->setCurrentIndex(0);
    const QList<Curve*> curves = t.probe.curves();
    // Step 0 was drawn first: trace, frequency curve, then per AP the slope triangle, tangent
    // and APD drawing in attach order.
    EXPECT_EQ(t.probe.visibleCurves(), (QList<Curve*>{curves[0], curves[1]}));
    t.statistics()->setCurrentIndex(1);
    // Switching to APD hides the frequency curve and shows step 0's three APD drawings beside its
    // trace.
    EXPECT_EQ(t.probe.visibleCurves().size(), 1 + 3);
    t.statistics()->setCurrentIndex(2);
    // The slope statistic shows two drawings per AP instead.
    EXPECT_EQ(t.probe.visibleCurves().size(), 1 + 6);
    for (Curve* curve : t.probe.visibleCurves()) {
        // Each shown drawing has a real pen, so none is visible in name only.
        EXPECT_NE(curve->pen().style(), Qt::NoPen);
    }
}

TEST(ApStatisticsWidget, DoubleClickZoomsOntoTheRowAndSelectionRestoresTheOldestView) {
    StatisticsView t;
    t.view.resize(960, 480);
    t.view.onResult(millisecondTrain(3).result(0));
    AnalysisPlot* plot = t.probe.plot;
    const QwtInterval before = plot->axisInterval(QwtPlot::xBottom);
    const QwtInterval yBefore = plot->axisInterval(QwtPlot::yLeft);

    // Columns 2 and 3, and rows without a drawing, do nothing.
    t.view.onResultsTableDobuleClicked(0, 2);
    t.view.onResultsTableDobuleClicked(2, 0);
    EXPECT_TRUE(plot->isEmptyZoomStack());

    // Period row 0 spans the peaks at 0.1 s and 0.15 s. A margin of 5% of the 0.05 s span (0.0025
    // s) is added on each side, giving 0.0975 to 0.1525. Only the time axis changes.
    t.view.onResultsTableDobuleClicked(0, 1);
    QwtInterval x = plot->axisInterval(QwtPlot::xBottom);
    EXPECT_NEAR(x.minValue(), 0.0975, 1e-12);
    EXPECT_NEAR(x.maxValue(), 0.1525, 1e-12);
    EXPECT_EQ(plot->axisInterval(QwtPlot::yLeft), yBefore);

    // Zoomed twice: a change of statistic goes back to the view before the first zoom.
    t.view.onResultsTableDobuleClicked(1, 0);
    // A change of statistic unwinds the whole zoom stack, not just one level.
    t.statistics()->setCurrentIndex(1);
    EXPECT_TRUE(plot->isEmptyZoomStack());
    EXPECT_EQ(plot->axisInterval(QwtPlot::xBottom), before);

    // APD row 0: from the peak at 0.1 s to the trough 15 ms later.
    t.view.onResultsTableDobuleClicked(0, 0);
    x = plot->axisInterval(QwtPlot::xBottom);
    // Same 5% margin rule: 0.05 x 0.015 s = 0.00075 s.
    EXPECT_NEAR(x.minValue(), 0.1 - 0.00075, 1e-12);
    EXPECT_NEAR(x.maxValue(), 0.115 + 0.00075, 1e-12);
    // The selector already shows index 0 here, so setting it changes nothing. The direct
    // onStepSelected call is what restores the view after the zoom that follows.
    t.steps()->setCurrentIndex(0);
    t.view.onResultsTableDobuleClicked(0, 0);
    t.view.onStepSelected(0);
    EXPECT_EQ(plot->axisInterval(QwtPlot::xBottom), before);

    // Slope row 1: from the tangent's start on the activation level to the peak at 0.15 s.
    t.statistics()->setCurrentIndex(2);
    t.view.onResultsTableDobuleClicked(1, 0);
    x = plot->axisInterval(QwtPlot::xBottom);
    const double start = 0.15 - 0.016;  // the last 80 mV of the rise at 5 mV/ms
    const double margin = 0.05 * (0.15 - start);
    EXPECT_NEAR(x.minValue(), start - margin, 1e-12);
    EXPECT_NEAR(x.maxValue(), 0.15 + margin, 1e-12);
}

TEST(ApStatisticsWidget, ThresholdsFromTheThresholdView) {
    StatisticsView t;
    FakeApStatisticsConsumer consumer;
    t.view.setConsumer(&consumer);
    // Linking sends both current box values at once.
    EXPECT_EQ(consumer.calls, (QStringList{"detection 0", "activation -50"}));
    consumer.calls.clear();

    // Values equal to the boxes' current ones send nothing.
    t.view.onApThresholdsChanged(0.0, -50.0);
    EXPECT_TRUE(consumer.calls.isEmpty());

    t.view.onApThresholdsChanged(-10.0, -45.5);
    EXPECT_EQ(consumer.calls, (QStringList{"detection -10", "activation -45.5"}));
    EXPECT_EQ(t.probe.line("AP detection")->yValue(), -10.0);
    EXPECT_EQ(t.probe.line("Activation")->yValue(), -45.5);
    consumer.calls.clear();

    // No threshold found by the other view: only the detection threshold is taken.
    t.view.onApThresholdsChanged(-5.0, lowest);
    EXPECT_EQ(consumer.calls, QStringList{"detection -5"});
    EXPECT_EQ(t.box(1)->value(), -45.5);
    EXPECT_EQ(t.probe.line("Activation")->yValue(), -45.5);
    consumer.calls.clear();

    // Values beyond the boxes' range are bounded.
    t.view.onApThresholdsChanged(250.0, -120.0);
    // Both values are bounded to ±100: 250 arrives as 100 and -120 as -100.
    EXPECT_EQ(consumer.calls, (QStringList{"detection 100", "activation -100"}));
}

TEST(ApStatisticsWidget, ConsumerLinkAndFractionsForLaterResults) {
    ApStatisticsWidget view(2);
    ApViewProbe probe(view);
    FakeApStatisticsConsumer consumer;
    view.setConsumer(&consumer);
    // The first combo box found is the channel selector; index 1 is forwarded as channel 1.
    view.findChild<QComboBox*>()->setCurrentIndex(1);
    EXPECT_EQ(consumer.channels, QList<unsigned int>{1u});

    // Signals from the consumer are handled only after processEvents. Once analyzing(true) and a
    // result have been handled, the view is shown.
    emit consumer.analyzing(true);
    emit consumer.result(millisecondTrain(2).result(0));
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.isHidden());
    auto* table = view.findChild<CopyableTable*>();
    auto* statistics = probe.at<QComboBox>(3, 1);
    statistics->setCurrentIndex(1);
    // APD30 of the first AP: 0.3 x 15 ms = 4.5 ms.
    EXPECT_EQ(table->item(0, 0)->text(), "4.5");
    // A new fraction changes nothing until the next result, whose values it gives; the headers
    // follow at their next rebuild.
    probe.at<QSpinBox>(4, 1)->setValue(50);
    EXPECT_EQ(table->item(0, 0)->text(), "4.5");
    emit consumer.result(millisecondTrain(2).result(1));
    QCoreApplication::processEvents();
    // Step 1 is computed at 50%, giving 0.5 x 15 ms = 7.5 ms, while step 0's average keeps its 30%
    // value. Each step keeps the fractions in force when it arrived.
    EXPECT_EQ(table->item(0, 0)->text(), "7.5");
    EXPECT_EQ(table->item(0, 2)->text(), "4.5");
    EXPECT_EQ(table->item(1, 2)->text(), "7.5");
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Current step\nAPD50 [ms]");
}

} // namespace

#include "apstatisticswidget_test.moc"
