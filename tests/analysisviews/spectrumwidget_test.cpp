/*
 * Tests the spectrum view, which puts a current plot above a voltage plot in a splitter. Both
 * plots use a "[Hz]" x unit, and each y unit is the range unit squared per hertz. A channel combo
 * selects the channel, and its choice is fixed into the CSV header when a result is shown. The CSV
 * has one line per frequency bin. `onResult` pulls the result from a source function set
 * beforehand, and export writes the file as UTF-8 with the configured separator.
 */
#include "spectrumwidget.h"

#include "analysisplot.h"
#include "testview.h"
#include "viewtestvalues.h"

#include <QAction>
#include <QComboBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The result has three bins, at 0, 2500 and 5000 Hz. The first bin is zero in both spectra, and
// the other values test plain and scientific number output.
SpectrumResult_t makeResult(const char* currentUnit, const char* voltageUnit) {
    SpectrumResult_t r;
    r.frequencies = {0.0, 2500.0, 5000.0};
    r.currentSpectrum = {0.0, 1500.0, 0.25};
    r.voltageSpectrum = {0.0, 3e-6, 4.5};
    r.currentUnitText = currentUnit;
    r.voltageUnitText = voltageUnit;
    return r;
}

// The current plot on top, the voltage plot below.
QList<AnalysisPlot*> plots(SpectrumWidget& view) {
    // Splitter index 0 holds the current plot and index 1 holds the voltage plot.
    auto* splitter = view.findChild<QSplitter*>();
    return {qobject_cast<AnalysisPlot*>(splitter->widget(0)), qobject_cast<AnalysisPlot*>(splitter->widget(1))};
}

// For 1 and 4 channels, the view must have a 320 by 240 minimum size and one combo item per
// channel, starting at "Ch 1". Its toolbar is shown even with a single channel.
TEST(SpectrumWidget, TitleToolBarAndChannels) {
    for (unsigned int channels : {1u, 4u}) {
        SpectrumWidget view(channels);
        EXPECT_EQ(view.windowTitle(), "Spectrum");
        EXPECT_EQ(view.minimumSize(), QSize(320, 240));
        auto* combo = view.findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), static_cast<int>(channels));
        EXPECT_EQ(combo->itemText(0), "Ch 1");
        EXPECT_EQ(combo->currentIndex(), 0);
        auto* toolBar = view.findChild<QToolBar*>();
        EXPECT_FALSE(toolBar->isHidden());
        QList<QAction*> visible;
        for (QAction* action : toolBar->actions()) {
            if (action->isVisible()) {
                visible << action;
            }
        }
        // Export and its separator, plus the selector with more than one channel.
        EXPECT_EQ(visible.size(), channels > 1 ? 3 : 2);
        ASSERT_EQ(plots(view).size(), 2);
        for (AnalysisPlot* plot : plots(view)) {
            EXPECT_EQ(plot->getXUnit(), "[Hz]");
        }
    }
}

// Each y unit is the result's unit text inside brackets, squared and per hertz, so " V" keeps its
// leading space.
TEST(SpectrumWidget, YUnitsAreSquaredRangeUnitsPerHertz) {
    SpectrumWidget view(1);
    view.showResult(makeResult("pA", " V"));
    const QList<AnalysisPlot*> p = plots(view);
    EXPECT_EQ(p.at(0)->getYUnit(), QString::fromUtf8("[pA\xC2\xB2/Hz]"));
    EXPECT_EQ(p.at(1)->getYUnit(), QString::fromUtf8("[ V\xC2\xB2/Hz]"));
}

// Before any result, the header names channel 1 and leaves the units empty. Index 2 is selected
// when the result is shown, so the CSV names channel 3. The values are written in en_US form, and
// 3e-6 becomes "3e-06".
TEST(SpectrumWidget, CsvHasOneLinePerBinFromZeroAndTheSelectedChannel) {
    AnalysisViewsEnvironment environment;
    SpectrumWidget view(4);
    view.setSystemLocale(enUS);
    EXPECT_EQ(view.getCsvData(),
              "Current Channel:,1,Voltage Channel:,1\nFrequency [Hz],Current Squared Module ,Voltage Squared Module \n");
    view.findChild<QComboBox*>()->setCurrentIndex(2);
    view.showResult(makeResult("pA", "mV"));
    // A later change of the selection does not rename the data already shown.
    view.findChild<QComboBox*>()->setCurrentIndex(1);
    EXPECT_EQ(view.getCsvData(), QString::fromUtf8("Current Channel:,3,Voltage Channel:,3\n"
                                                   "Frequency [Hz],Current Squared Module [pA\xC2\xB2/Hz],"
                                                   "Voltage Squared Module [mV\xC2\xB2/Hz]\n"
                                                   "0,0,0\n2500,1500,3e-06\n5000,0.25,4.5\n"));
}

// A notice with no argument calls the source exactly once, and the pulled result reaches the
// plots.
TEST(SpectrumWidget, PullsTheResultOnNotice) {
    SpectrumWidget view(1);
    int pulls = 0;
    view.setResultSource([&pulls] {
        ++pulls;
        return makeResult("nA", "mV");
    });
    view.onResult();
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(plots(view).at(0)->getYUnit(), QString::fromUtf8("[nA\xC2\xB2/Hz]"));
}

// A separator setting of 2 gives tabs. The file is read as raw bytes, so the unit check proves it
// was written as UTF-8.
TEST(SpectrumWidget, ExportWritesUtf8Units) {
    AnalysisViewsEnvironment environment;
    QTemporaryDir temp;
    setExportSettings(temp.path() + "/", "spectrum", 2);
    SpectrumWidget view(2);
    view.setSystemLocale(enUS);
    view.showResult(makeResult("pA", "mV"));
    view.onExportAccepted();
    QFile file(temp.path() + "/spectrum.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("Analysis:\tSpectrum\nCurrent Channel:\t1\tVoltage Channel:\t1\n"));
    EXPECT_TRUE(bytes.contains("[pA\xC2\xB2/Hz]"));
    EXPECT_TRUE(bytes.endsWith("\n5000\t0.25\t4.5\n"));
}

} // namespace
