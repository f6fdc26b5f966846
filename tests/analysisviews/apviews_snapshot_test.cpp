// Pictures of the AP views after a five-step run, for a person to look at: written only when
// MORVANE_SNAPSHOT_DIR names a folder.
#include "apstatisticswidget.h"
#include "apthresholdwidget.h"

#include "apfixtures.h"
#include "apviewprobe.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Events are processed several times so that the resize, layout and repaint have settled before
// the grab. Otherwise the picture can come out blank or at the old size.
void save(QWidget& widget, const QSize& size, const QString& path) {
    widget.resize(size);
    widget.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

TEST(ApViewsSnapshot, FiveStepRuns) {
    const QString folder = qEnvironmentVariable("MORVANE_SNAPSHOT_DIR");
    // Without the variable the test is reported as skipped rather than passed, so it does no work
    // in ordinary runs.
    if (folder.isEmpty()) {
        GTEST_SKIP() << "MORVANE_SNAPSHOT_DIR not set";
    }
    // The folder is created if it is missing, including parent folders.
    QDir().mkpath(folder);

    ApThresholdWidget threshold(2);
    // The first three steps have no spikes and the last two have 2 and 4, so the threshold view
    // has both sub- and supra-threshold steps to draw. The fourth currentStep argument rises 20,
    // 40, … 100 across the steps.
    const double depolarisations[] = {6.0, 12.0, 18.0, 26.0, 34.0};
    const int spikes[] = {0, 0, 0, 2, 4};
    for (int step = 0; step < 5; ++step) {
        threshold.onResult(currentStep(step, 5000, 1e-4, 20.0 * (step + 1), depolarisations[step], spikes[step]));
    }
    save(threshold, QSize(800, 400), folder + "/ap_threshold.png");
    // The probe is a temporary; it only needs to live long enough to fetch the combo box at row 3,
    // column 1.
    ApViewProbe(threshold).at<QComboBox>(3, 1)->setCurrentIndex(3);
    save(threshold, QSize(800, 400), folder + "/ap_threshold_step3.png");

    ApStatisticsWidget statistics(1);
    const int aps[] = {0, 1, 3, 5, 8};
    for (int step = 0; step < 5; ++step) {
        // AP counts of 0, 1, 3, 5 and 8 give the statistics view an empty step as well as steps
        // with several APs.
        statistics.onResult(shapedSpikes(4000, aps[step], 5e-5, step));
    }
    ApViewProbe probe(statistics);
    // The combo box at row 2 is set once, and the one at row 3 is then switched between pictures;
    // the file names record which display each index gives.
    probe.at<QComboBox>(2, 1)->setCurrentIndex(3);
    probe.at<QComboBox>(3, 1)->setCurrentIndex(1);
    save(statistics, QSize(1100, 520), folder + "/ap_statistics_apd.png");
    probe.at<QComboBox>(3, 1)->setCurrentIndex(2);
    save(statistics, QSize(1100, 520), folder + "/ap_statistics_slope.png");
    probe.at<QComboBox>(3, 1)->setCurrentIndex(0);
    save(statistics, QSize(1100, 520), folder + "/ap_statistics_freq.png");
    // Zoomed onto the second AP's durations.
    probe.at<QComboBox>(3, 1)->setCurrentIndex(1);
    statistics.onResultsTableDobuleClicked(1, 0);
    save(statistics, QSize(1100, 520), folder + "/ap_statistics_apd_zoom.png");
    probe.at<QComboBox>(3, 1)->setCurrentIndex(2);
    statistics.onResultsTableDobuleClicked(1, 0);
    save(statistics, QSize(1100, 520), folder + "/ap_statistics_slope_zoom.png");
}

} // namespace
