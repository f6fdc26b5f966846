/*
 * Exercises HistogramWidget on synthetic Gaussian histograms. A result is shown with showResult,
 * and the Gaussian fit is started with onGaussianFit. The fit then runs on other threads and
 * reports each fit through fitPerformed, which the tests count with a QSignalSpy. Exposed makes
 * the fit table, the formula layout and the actions readable. The tests check the tool bar, the
 * drawn fit curves and their colours, the notes and table rows, the clearing on a new result, CSV
 * export, a repeated click and destruction during a fit.
 */
#include "histogramwidget.h"

#include "fitviews.h"
#include "testview.h"
#include "viewtestvalues.h"

#include <QAction>
#include <QComboBox>
#include <QSplitter>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using TestHistogram = Exposed<HistogramWidget>;


// counts of a Gaussian of the given area over bins of width from minimum.
std::vector<int> gaussianCounts(int bins, double minimum, double width, double mean, double sigma, double area) {
    // Each count is rounded to the nearest whole number rather than truncated, so small tails
    // still add samples.
    std::vector<int> counts(bins);
    for (int i = 0; i < bins; ++i) {
        const double x = minimum + (i + 0.5) * width;
        const double d = (x - mean) / sigma;
        counts[i] = static_cast<int>(std::lround(area * width / (sigma * std::sqrt(2.0 * M_PI)) * std::exp(-0.5 * d * d)));
    }
    return counts;
}

// Current bars in pA around 20 (sigma 3), voltage bars in mV around -50 (sigma 8).
HistogramResult_t synthetic(double currentMean = 20.0) {
    HistogramResult_t r;
    r.bins = 100;
    r.currentMinimum = 0.0;
    // A mean above 100 switches to 30-wide bins and sigma 150, so that the 100 bins span 0 to 3000
    // around a mean of 1500. Otherwise the bins are 0.5 wide and span 0 to 50 around 20.
    r.currentBinWidth = currentMean > 100.0 ? 30.0 : 0.5;
    r.currentCounts = gaussianCounts(100, 0.0, r.currentBinWidth, currentMean, currentMean > 100.0 ? 150.0 : 3.0, 1e5);
    r.currentUnitText = "pA";
    r.currentPrefix = 1;
    r.voltageMinimum = -100.0;
    r.voltageBinWidth = 2.0;
    r.voltageCounts = gaussianCounts(100, -100.0, 2.0, -50.0, 8.0, 1e5);
    r.voltageUnitText = "mV";
    r.voltagePrefix = 4;
    return r;
}

QList<AnalysisPlot*> plots(HistogramWidget& view) {
    auto* splitter = view.findChild<QSplitter*>();
    // Splitter widget 0 is the current plot and widget 1 is the voltage plot.
    return {qobject_cast<AnalysisPlot*>(splitter->widget(0)), qobject_cast<AnalysisPlot*>(splitter->widget(1))};
}

// Clicks the Gaussian fit button and waits for both fits.
QStringList fitBoth(TestHistogram& view, QSignalSpy& notes) {
    // The spy keeps earlier signals, so only the notes that arrive after this count belong to this
    // click.
    const int before = notes.count();
    view.onGaussianFit();
    EXPECT_TRUE(waitForSignals(notes, before + 2));
    QStringList texts;
    for (int i = before; i < notes.count(); ++i) {
        // The first argument of fitPerformed is the note text.
        texts << notes.at(i).at(0).toString();
    }
    return texts;
}

TEST(HistogramWidget, LayoutAndToolBar) {
    for (unsigned int channels : {1u, 3u}) {
        TestHistogram view(channels);
        EXPECT_EQ(view.windowTitle(), "Histogram");
        EXPECT_EQ(view.minimumSize(), QSize(320, 240));
        EXPECT_FALSE(view.findChild<QToolBar*>()->isHidden());
        auto* combo = view.findChild<QComboBox*>();
        EXPECT_EQ(combo->count(), static_cast<int>(channels));
        EXPECT_EQ(combo->itemText(channels - 1), QStringLiteral("Ch %1").arg(channels));
        // Gaussian fitting is offered but stays disabled until a result exists, and the linear and
        // Boltzmann fits are hidden in this view.
        EXPECT_TRUE(view.gaussianFitAction->isVisible());
        EXPECT_FALSE(view.gaussianFitAction->isEnabled());
        EXPECT_FALSE(view.linearFitAction->isVisible());
        EXPECT_FALSE(view.boltzmannFitAction->isVisible());
        for (AnalysisPlot* plot : plots(view)) {
            EXPECT_EQ(plot->getYUnit(), "[samples]");
        }
    }
}

TEST(HistogramWidget, FitsFindMeanAndSigmaAndAreDrawnNotedAndTabled) {
    TestHistogram view(1);
    QSignalSpy notes(&view, &AnalysisWidget::fitPerformed);
    view.showResult(synthetic());
    EXPECT_TRUE(view.gaussianFitAction->isEnabled());
    EXPECT_EQ(plots(view).at(0)->getXUnit(), "[pA]");
    EXPECT_EQ(plots(view).at(1)->getXUnit(), "[mV]");

    const QStringList texts = fitBoth(view, notes);
    EXPECT_FALSE(view.gaussianFitAction->isEnabled()) << "a fit is shown";
    ASSERT_EQ(texts.size(), 2);
    const QString currentNote = texts.filter("mean current").value(0);
    EXPECT_TRUE(currentNote.startsWith("histogram gaussian fit, mean current: ")) << currentNote.toStdString();

    // Fit values: the rows of the current and the voltage fit, in the order they arrived.
    EXPECT_EQ(view.fitRows, 4);
    for (int row : {1, 3}) {
        // The two fits finish in any order, so each value row is identified by its name in column
        // 0 rather than by its position.
        const bool isCurrent = cell(view.fitTable, row, 0) == "I gauss";
        EXPECT_EQ(cell(view.fitTable, row - 1, 1), "mean");
        EXPECT_EQ(cell(view.fitTable, row - 1, 2), "std");
        const double mean = cell(view.fitTable, row, 1).toDouble();
        const double sigma = cell(view.fitTable, row, 2).toDouble();
        // The tolerances are 1% of each expected mean and sigma.
        EXPECT_NEAR(mean, isCurrent ? 20.0 : -50.0, isCurrent ? 0.2 : 0.5);
        EXPECT_NEAR(sigma, isCurrent ? 3.0 : 8.0, isCurrent ? 0.03 : 0.08);
    }
    EXPECT_EQ(formulaCount(view.formulaLayout), 2);
    // Both formula widgets are inserted ahead of the trailing spacer, which therefore sits at
    // index 2.
    EXPECT_EQ(view.formulaLayout->indexOf(view.formulaSpacer), 2) << "formulas come before the spacer";

    // Two fits per result share a colour: Red, Red, then LightSalmon for the next pair.
    QList<QwtPlotCurve*> current = plotCurves(plots(view).at(0));
    QList<QwtPlotCurve*> voltage = plotCurves(plots(view).at(1));
    ASSERT_EQ(current.size(), 1);
    ASSERT_EQ(voltage.size(), 1);
    EXPECT_EQ(current.at(0)->title().text(), "I gauss");
    EXPECT_EQ(voltage.at(0)->title().text(), "V gauss");
    // The fit curve is sampled at 200 points.
    EXPECT_EQ(current.at(0)->dataSize(), 200u);
    EXPECT_EQ(current.at(0)->pen().color(), QColor("Red"));
    EXPECT_EQ(voltage.at(0)->pen().color(), QColor("Red"));
    // A shown fit disables the action, so it is re-enabled to start a second pair of fits.
    view.gaussianFitAction->setEnabled(true);
    fitBoth(view, notes);
    current = plotCurves(plots(view).at(0));
    EXPECT_EQ(current.size(), 2);
    EXPECT_EQ(current.at(1)->pen().color(), QColor("LightSalmon"));
    // Each pair of fits adds four table rows: a header row and a value row for each fit.
    EXPECT_EQ(view.fitRows, 8);

    // A new result removes every fit.
    view.showResult(synthetic());
    EXPECT_TRUE(plotCurves(plots(view).at(0)).isEmpty());
    EXPECT_TRUE(plotCurves(plots(view).at(1)).isEmpty());
    EXPECT_EQ(formulaCount(view.formulaLayout), 0);
    EXPECT_EQ(view.fitRows, 0);
    EXPECT_EQ(view.fitTable->item(1, 0), nullptr);
    EXPECT_TRUE(view.gaussianFitAction->isEnabled());
    // ... and the colours start again.
    fitBoth(view, notes);
    EXPECT_EQ(plotCurves(plots(view).at(0)).at(0)->pen().color(), QColor("Red"));
}

TEST(HistogramWidget, LargeMeanIsNanoamperesInTheNoteButRawInTheTable) {
    TestHistogram view(1);
    QSignalSpy notes(&view, &AnalysisWidget::fitPerformed);
    view.showResult(synthetic(1500.0));
    const QStringList texts = fitBoth(view, notes);
    const QString note = texts.filter("mean current").value(0);
    // "... mean current: 1.5xxxx nA, current std: 150.xxx pA" and 1500-ish in the table.
    EXPECT_TRUE(note.contains(QRegularExpression("mean current: 1\\.[45]\\d* nA, current std: 1[45]\\d(\\.\\d+)? pA")))
        << note.toStdString();
    const int row = cell(view.fitTable, 1, 0) == "I gauss" ? 1 : 3;
    // The table keeps the raw pA value without an exponent, while the note rescales it to nA.
    EXPECT_NEAR(cell(view.fitTable, row, 1).toDouble(), 1500.0, 15.0);
    EXPECT_FALSE(cell(view.fitTable, row, 1).contains('e'));
}

TEST(HistogramWidget, ASecondClickWhileFittingStartsNothing) {
    TestHistogram view(1);
    QSignalSpy notes(&view, &AnalysisWidget::fitPerformed);
    view.showResult(synthetic());
    view.onGaussianFit();
    // The second call arrives while the first pair of fits is still running and must start
    // nothing.
    view.onGaussianFit();
    ASSERT_TRUE(waitForSignals(notes, 2));
    // Waiting 300 ms with no further signal shows that no extra fits were started.
    EXPECT_FALSE(notes.wait(300)) << "no second pair of fits";
    EXPECT_EQ(notes.count(), 2);
}

TEST(HistogramWidget, CsvHasTheUnitHeadersOneLinePerBarAndTheShownChannel) {
    AnalysisViewsEnvironment environment;
    TestHistogram view(4);
    // The enUS locale gives '.' as the decimal point, so ',' can act as the column separator.
    view.setSystemLocale(enUS);
    // Before any result, the headers carry no units and the channel is the first one.
    EXPECT_EQ(view.getCsvData(), QString("Channel:,1\nCurrent ,Samples [samples],Voltage ,Samples [samples]\n"));
    view.findChild<QComboBox*>()->setCurrentIndex(2);
    HistogramResult_t r = synthetic();
    r.currentCounts[0] = 12345;
    view.showResult(r);
    // Switching the combo box after the result leaves the CSV on channel 3, the channel whose data
    // is shown.
    view.findChild<QComboBox*>()->setCurrentIndex(1);
    const QStringList lines = view.getCsvData().split('\n');
    ASSERT_EQ(lines.size(), 103) << "two header lines, 100 bars and the empty end";
    EXPECT_EQ(lines.at(0), "Channel:,3");
    EXPECT_EQ(lines.at(1), "Current [pA],Samples [samples],Voltage [mV],Samples [samples]");
    // Each line gives the bin centres: 0 + 0.5 * 0.5 = 0.25 for current and -100 + 1 = -99 for
    // voltage.
    EXPECT_EQ(lines.at(2), QStringLiteral("0.25,12345,-99,%1").arg(r.voltageCounts[0]));
    EXPECT_EQ(lines.at(41).section(',', 0, 0), "19.75");
    EXPECT_EQ(lines.at(102), "");
}

TEST(HistogramWidget, DestroyedWhileFittingWaitsForTheFits) {
    auto view = std::make_unique<TestHistogram>(1);
    view->showResult(synthetic());
    view->onGaussianFit();
    // Destroying the view while its fits are still running must wait for them, and processing
    // events afterwards must not reach the destroyed view. The test passes by not crashing.
    view.reset();
    QCoreApplication::processEvents();
    SUCCEED();
}

} // namespace
