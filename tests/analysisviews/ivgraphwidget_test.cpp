/*
 * Tests the I/V graph view by scripting the results it reads and firing its update timer by hand,
 * then checking its curves, data table, fit table and CSV text. A Fixture stores the next result
 * and calls onResult to arm the single-shot timer. It then invokes the timer's timeout, and at
 * that point the view reads the stored result through the source callback. Fits are started
 * through the view's slots and awaited by spying on fitPerformed, whose first argument is the note
 * text. Many checks rely on the order of child combo boxes: channel, new data, then current value.
 */
#include "ivgraphwidget.h"

#include "fitviews.h"
#include "ivseries.h"
#include "testview.h"
#include "viewtestvalues.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TestIvGraph = Exposed<IvGraphWidget>;


// I = 2 nS * (V + 10 mV) in pA against mV, at n voltages from -80 mV in steps of 10 mV.
IvGraphResult_t linearPoints(int n, double currentScale = 1e-12) {
    IvGraphResult_t r;
    // factor converts the pA values to the requested scale. For 1e-9 it is 1e-3, so the first
    // point, 2*(-80)+20 = -140 pA, is stored as -0.14.
    const double factor = 1e-12 / currentScale;
    for (int i = 0; i < n; ++i) {
        // Point i lies at -80 + 10*i mV, so six points end at -30 mV and seven end at -20 mV.
        const double v = -80.0 + 10.0 * i;
        r.points.push_back({v, (2.0 * v + 20.0) * factor});
    }
    r.voltageUnit = "mV";
    r.currentUnit = currentScale == 1e-12 ? "pA" : "nA";
    r.voltageScale = 1e-3;
    r.currentScale = currentScale;
    return r;
}

// The view with a scripted result source, driven as the analysis and its timer would.
struct Fixture {
    explicit Fixture(unsigned int channels = 1) : view(channels) {
        // The source lambda captures this and returns the stored result by value, so result must
        // be set before the timer fires.
        view.setResultSource([this] { return result; });
        timer = view.findChild<QTimer*>();
    }
    // A run starts and its first result is plotted.
    void run(const IvGraphResult_t& r, int newData) {
        // The second combo box is the new-data mode. It is set from IvReplace or IvAppend before
        // the run starts, so the run's first result follows that mode.
        view.findChildren<QComboBox*>().at(1)->setCurrentIndex(newData);
        view.onAnalyzing(true);
        update(r);
    }
    void update(const IvGraphResult_t& r) {
        result = r;
        view.onResult();
        // Invoking timeout directly runs the timer's handler at once instead of after 500 ms, so
        // the view has read result before update returns.
        QMetaObject::invokeMethod(timer, "timeout");
    }
    QStringList fit(bool linear) {
        QSignalSpy notes(&view, &AnalysisWidget::fitPerformed);
        linear ? view.onLinearFit() : view.onBoltzmannSigmoidFit();
        // Fits end asynchronously, so the note is awaited. The returned list holds only the first
        // note's text.
        EXPECT_TRUE(waitForSignals(notes, 1));
        return {notes.at(0).at(0).toString()};
    }
    QList<QwtPlotCurve*> curves() {
        return plotCurves(view.findChild<AnalysisPlot*>());
    }

    TestIvGraph view;
    IvGraphResult_t result;
    QTimer* timer;
};

TEST(IvGraphWidget, LayoutToolBarAndHelp) {
    TestIvGraph view(2);
    EXPECT_EQ(view.windowTitle(), "I/V Graph");
    const QList<QComboBox*> combos = view.findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 3) << "channels, new data, current value";
    EXPECT_EQ(combos.at(0)->count(), 2);
    EXPECT_EQ(combos.at(1)->itemText(0), "Replace");
    EXPECT_EQ(combos.at(1)->itemText(1), "Append");
    EXPECT_EQ(combos.at(2)->count(), 4);
    EXPECT_EQ(combos.at(2)->itemText(3), "Peak value");
    EXPECT_EQ(view.currentValueBox(), combos.at(2));
    QLabel* help = nullptr;
    // The help label is the one carrying a pixmap. If several carry one, the last one found is
    // kept.
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (!label->pixmap(Qt::ReturnByValue).isNull()) {
            help = label;
        }
    }
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->size(), QSize(26, 26));
    EXPECT_EQ(help->pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
    EXPECT_EQ(help->toolTip().split('\n').size(), 4);
    EXPECT_TRUE(help->toolTip().split('\n').at(2).startsWith("Minimum value: "));
    // This view hides the Gaussian fit, and the linear fit stays disabled until a series has
    // points.
    EXPECT_FALSE(view.gaussianFitAction->isVisible());
    EXPECT_TRUE(view.linearFitAction->isVisible());
    EXPECT_FALSE(view.linearFitAction->isEnabled());
    auto* timer = view.findChild<QTimer*>();
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 500);
}

TEST(IvGraphWidget, ResultsArmTheTimerWhoseTimeoutUpdatesOnce) {
    Fixture f;
    int pulls = 0;
    // Replaces the fixture's source so that every read is counted.
    f.view.setResultSource([&] {
        ++pulls;
        return linearPoints(3);
    });
    f.view.onAnalyzing(true);
    f.view.onResult();
    // Two results before the timer fires must merge into a single read at timeout.
    f.view.onResult();
    EXPECT_TRUE(f.timer->isActive());
    EXPECT_TRUE(f.view.isVisible());
    EXPECT_EQ(pulls, 0) << "nothing is read before the timer fires";
    QMetaObject::invokeMethod(f.timer, "timeout");
    EXPECT_EQ(pulls, 1);
    ASSERT_EQ(f.curves().size(), 1);
    EXPECT_EQ(f.curves().at(0)->dataSize(), 3u);
}

TEST(IvGraphWidget, ReplaceAndAppendSeries) {
    Fixture f;
    f.run(linearPoints(3), IvReplace);
    ASSERT_EQ(f.curves().size(), 1);
    EXPECT_EQ(f.curves().at(0)->title().text(), "Series 1");
    EXPECT_EQ(f.view.findChild<AnalysisPlot*>()->getXUnit(), "[mV]");
    EXPECT_EQ(f.view.findChild<AnalysisPlot*>()->getYUnit(), "[pA]");
    QwtPlotCurve* lone = f.curves().at(0);

    // A second run replacing a lone curve refills that very curve.
    f.run(linearPoints(4), IvReplace);
    ASSERT_EQ(f.curves().size(), 1);
    EXPECT_EQ(f.curves().at(0), lone);
    EXPECT_EQ(lone->dataSize(), 4u);

    // After "Series 1" and a linear fit, the next appended series is "Series 3" in Fuchsia.
    f.fit(true);
    ASSERT_EQ(f.curves().size(), 2);
    EXPECT_EQ(f.curves().at(1)->title().text(), "Series 1, lin");
    f.run(linearPoints(2), IvAppend);
    ASSERT_EQ(f.curves().size(), 3);
    EXPECT_EQ(f.curves().at(2)->title().text(), "Series 3");
    EXPECT_EQ(f.curves().at(2)->pen().color(), QColor("Fuchsia"));
    // Four data columns hold voltage and current for Series 1 and Series 3. The fit curve adds no
    // data columns.
    EXPECT_EQ(f.view.dataColumns, 4);
    EXPECT_EQ(cell(f.view.dataTable, 0, 2), "Series 3 [mV]");
    EXPECT_EQ(cell(f.view.dataTable, 0, 3), "Series 3 [pA]");
    // Row 0 is the header, so row 4, column 1 is the fourth point's current: 2*(-50)+20 = -80 pA.
    EXPECT_EQ(cell(f.view.dataTable, 4, 1), "-80") << "the first series' rows stay";

    // Replace with fits present starts again from one curve, named by the record file while
    // recording; every cell of the data table goes.
    f.view.onNewRecordFile("cell_007");
    f.view.onRecording(true);
    f.run(linearPoints(2), IvReplace);
    ASSERT_EQ(f.curves().size(), 1);
    EXPECT_EQ(f.curves().at(0)->title().text(), "cell_007");
    EXPECT_EQ(formulaCount(f.view.formulaLayout), 0);
    EXPECT_EQ(f.view.fitRows, 0);
    EXPECT_EQ(f.view.dataColumns, 2);
    EXPECT_EQ(cell(f.view.dataTable, 0, 0), "cell_007 [mV]");
    // Row 4 held -80 before this. The new two-point series fills only rows 1 and 2, and the rest
    // is cleared.
    EXPECT_EQ(cell(f.view.dataTable, 4, 1), "") << "no cell of an earlier, longer series is left";
}

TEST(IvGraphWidget, AppendColoursCountEveryCurve) {
    Fixture f;
    f.run(linearPoints(2), IvAppend);
    ASSERT_EQ(f.curves().size(), 1);
    // The first appended curve takes SteelBlue. The tenth curve, counting every curve, takes
    // LightSalmon.
    EXPECT_EQ(f.curves().at(0)->pen().color(), QColor("SteelBlue"));
    for (int i = 2; i <= 10; ++i) {
        f.run(linearPoints(2), IvAppend);
    }
    ASSERT_EQ(f.curves().size(), 10);
    EXPECT_EQ(f.curves().at(9)->title().text(), "Series 10");
    EXPECT_EQ(f.curves().at(9)->pen().color(), QColor("LightSalmon"));
}

TEST(IvGraphWidget, AppendedCurrentsKeepTheFirstSeriesUnit) {
    const struct {
        const char* name;
        double scale;
        double firstCurrent;
    } cases[] = {
        {"nanoamperes into picoamperes", 1e-9, -140.0},
        {"same unit", 1e-12, -140.0},
        {"femtoamperes into picoamperes", 1e-15, -140.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.run(linearPoints(2), IvAppend);
        f.run(linearPoints(2, c.scale), IvAppend);
        EXPECT_DOUBLE_EQ(f.curves().at(1)->sample(0).y(), c.firstCurrent);
        // The axis keeps the first series' unit whatever the appended scale.
        EXPECT_EQ(f.view.findChild<AnalysisPlot*>()->getYUnit(), "[pA]");
    }
}

TEST(IvGraphWidget, LinearFitGivesConductanceOffsetAndReversal) {
    Fixture f;
    f.run(linearPoints(6), IvReplace);
    EXPECT_TRUE(f.view.linearFitAction->isEnabled());
    const QString note = f.fit(true).at(0);
    // Fitting I = 2V + 20 gives a slope of 2 pA/mV, shown as 2 nS, an offset of 20 pA, and a
    // reversal of -offset/slope = -10 mV.
    EXPECT_EQ(note, "Series 1, linear fit, conductance: 2 nS, current offset: 20 pA, voltage reversal: -10 mV");
    EXPECT_FALSE(f.view.linearFitAction->isEnabled()) << "one linear fit per series";
    EXPECT_TRUE(f.view.boltzmannFitAction->isEnabled());
    EXPECT_EQ(cell(f.view.fitTable, 0, 1), "slope");
    EXPECT_EQ(cell(f.view.fitTable, 0, 2), "offset");
    EXPECT_EQ(cell(f.view.fitTable, 1, 0), "Series 1, lin");
    EXPECT_EQ(cell(f.view.fitTable, 1, 1), "2");
    EXPECT_EQ(cell(f.view.fitTable, 1, 2), "20");
    ASSERT_EQ(f.curves().size(), 2);
    // The linear fit line is drawn from two points and shares its series' colour.
    EXPECT_EQ(f.curves().at(1)->dataSize(), 2u);
    EXPECT_EQ(f.curves().at(1)->pen().color(), f.curves().at(0)->pen().color());
    EXPECT_EQ(formulaCount(f.view.formulaLayout), 1);

    // A zero offset crosses at 0 V.
    IvGraphResult_t origin = linearPoints(2);
    origin.points = {{-10.0, -30.0}, {10.0, 30.0}};
    f.run(origin, IvAppend);
    EXPECT_TRUE(f.view.linearFitAction->isEnabled()) << "a new series enables the fit again";
    // With a zero offset the reversal is 0, and the note has an empty prefix before V, hence the
    // double space.
    EXPECT_TRUE(f.fit(true).at(0).endsWith("voltage reversal: 0  V"));
}

TEST(IvGraphWidget, BoltzmannFitWritesItsRawParameters) {
    Fixture f;
    IvGraphResult_t r = linearPoints(0);
    // The loop makes 21 points from -100 to 0 mV on a sigmoid with minimum -10, span 110, half
    // activation -40 mV and inverse slope 8.
    for (int i = 0; i < 21; ++i) {
        const double v = -100.0 + 5.0 * i;
        r.points.push_back({v, -10.0 + 110.0 / (1.0 + std::exp((-40.0 - v) / 8.0))});
    }
    f.run(r, IvReplace);
    const QString note = f.fit(false).at(0);
    EXPECT_TRUE(note.startsWith("Series 1, boltzmann sigmoid fit, min activation: ")) << note.toStdString();
    EXPECT_EQ(cell(f.view.fitTable, 0, 3), "half activation voltage");
    EXPECT_EQ(cell(f.view.fitTable, 0, 4), "inverse slope");
    EXPECT_NEAR(cell(f.view.fitTable, 1, 3).toDouble(), -40.0, 0.1);
    EXPECT_NEAR(cell(f.view.fitTable, 1, 4).toDouble(), 8.0, 0.05);
    // The sigmoid curve is sampled at 50 points, unlike the two-point linear line.
    EXPECT_EQ(f.curves().at(1)->dataSize(), 50u);
    EXPECT_EQ(f.curves().at(1)->title().text(), "Series 1, sig");
}

TEST(IvGraphWidget, FitsOfEmptySeriesOrWhileRunningStartNothing) {
    Fixture f;
    // A fit with no series at all emits no note.
    f.view.onLinearFit();
    f.run(linearPoints(0), IvReplace);
    QSignalSpy notes(&f.view, &AnalysisWidget::fitPerformed);
    f.view.onLinearFit();
    f.view.onBoltzmannSigmoidFit();
    // Neither fit on an empty series emits within 100 ms, and no fit curve is added.
    EXPECT_FALSE(notes.wait(100));
    EXPECT_EQ(f.curves().size(), 1);

    f.update(linearPoints(5));
    f.view.onBoltzmannSigmoidFit();
    // The second call comes while the first fit is still pending, so no second fit starts.
    f.view.onBoltzmannSigmoidFit();
    ASSERT_TRUE(waitForSignals(notes, 1));
    EXPECT_FALSE(notes.wait(300)) << "the second click started no second fit";
    EXPECT_EQ(notes.count(), 1);
}

TEST(IvGraphWidget, TableRowsAreWrittenOnlyPastThoseWritten) {
    Fixture f;
    f.run(linearPoints(3), IvReplace);
    // dataRows counts the header row, so three points give 4.
    EXPECT_EQ(f.view.dataRows, 4);
    EXPECT_EQ(cell(f.view.dataTable, 1, 0), "-80");
    // Row 3 holds the third point: v = -60 and I = 2*(-60)+20 = -100.
    EXPECT_EQ(cell(f.view.dataTable, 3, 1), "-100");
    // A mode change empties the run's points: fewer points replace the plotted ones only.
    IvGraphResult_t fewer = linearPoints(2);
    fewer.points[0].setY(999.0);
    // The curve takes the two new points, but row 1 keeps -140 rather than 999 because only rows
    // past those already written are filled.
    f.update(fewer);
    EXPECT_EQ(f.curves().at(0)->dataSize(), 2u);
    EXPECT_EQ(cell(f.view.dataTable, 1, 1), "-140");
    EXPECT_EQ(f.view.dataRows, 4);
    f.update(linearPoints(7));
    // Seven points add rows 4 to 7, so dataRows becomes 8. Row 7 holds v = -80+60 = -20.
    EXPECT_EQ(f.view.dataRows, 8);
    EXPECT_EQ(cell(f.view.dataTable, 1, 1), "-140");
    EXPECT_EQ(cell(f.view.dataTable, 7, 0), "-20");
}

TEST(IvGraphWidget, AnUpdateWithoutAnOpenSeriesOpensOne) {
    Fixture f;
    // Even without onAnalyzing, the first update opens Series 1 and enables the linear fit.
    f.update(linearPoints(2));
    ASSERT_EQ(f.curves().size(), 1);
    EXPECT_EQ(f.curves().at(0)->title().text(), "Series 1");
    EXPECT_TRUE(f.view.linearFitAction->isEnabled());
}

TEST(IvGraphWidget, CsvPadsShorterCurvesAndNamesTheShownChannel) {
    AnalysisViewsEnvironment environment;
    Fixture f(4);
    f.view.setSystemLocale(enUS);
    // Index 3 selects channel 4. The export is expected to name channel 4 even after the selector
    // moves back to index 0.
    f.view.findChildren<QComboBox*>().at(0)->setCurrentIndex(3);
    f.run(linearPoints(3), IvAppend);
    f.fit(true);
    f.run(linearPoints(1), IvAppend);
    f.view.findChildren<QComboBox*>().at(0)->setCurrentIndex(0);
    // Each curve takes two columns and every line ends in a comma. The two-point fit line and the
    // one-point Series 3 leave blank cells below their last row.
    EXPECT_EQ(f.view.getCsvData(), QString("Channel:,4\n"
                                           "Series 1,,Series 1, lin,,Series 3,,\n"
                                           "Voltage [mV],Current [pA],Voltage [mV],Current [pA],Voltage [mV],Current [pA],\n"
                                           "-80,-140,-80,-140,-80,-140,\n"
                                           "-70,-120,-60,-100,,,\n"
                                           "-60,-100,,,,,\n"));
}

} // namespace
