// Each shipped protocol that carries an analysis, run from its list on "Dravik Demo" (the
// 50 MOhm demo cell) on the range the README names, gives its views a value: the seal test's
// membrane test and noise report, the resistance estimation of the current pulse, the I/V
// graph of "Steps", the spectrum and histogram of "Holding" and the action-potential views of
// "Current steps".
#include <QtMath>

#include <atomic>
#include <map>
#include <mutex>

#include "apstatisticsconsumer.h"
#include "apthresholdconsumer.h"
#include "clampbuttons.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "democell.h"
#include "histogramconsumer.h"
#include "ivgraphconsumer.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "membranetestconsumer.h"
#include "noisereportconsumer.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "protocolwidget.h"
#include "resistanceestimationconsumer.h"
#include "spectrumconsumer.h"

namespace {

class ShippedProtocolsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window = shownWindowOn("Dravik Demo");
    }

    // Starts the named protocol of `list` and runs the loop until `done`.
    bool run(ProtocolList* list, const QString& name, const std::function<bool()>& done) {
        ProtocolWidget* protocol = list->findProtocolByName(name);
        if (protocol == nullptr) {
            ADD_FAILURE() << "no protocol " << name.toStdString();
            return false;
        }
        list->setCurrentItem(protocol);
        list->onStartProtocol(false);
        const bool reached = processUntil(done, 30000);
        list->onStopProtocol();
        return reached;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(ShippedProtocolsTest, SealTestGivesTheMembraneTestAndNoiseReportValues) {
    MainWindowAccess access{*window};
    std::mutex mutex;
    std::vector<double> resistances;
    std::atomic<int> noise{0};
    QObject::connect(access.membraneTestConsumer(), &MembraneTestConsumer::result,
                     [&](MembraneTestConsumer::Result_t r) {
                         std::lock_guard<std::mutex> lock(mutex);
                         resistances.push_back(r.totalResistance);
                     });
    QObject::connect(access.noiseReportConsumer(), &NoiseReportConsumer::result,
                     [&](NoiseReportConsumer::Result_t) { noise++; });
    ASSERT_TRUE(run(access.voltageList(), "Seal test", [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return resistances.size() >= 2 && noise > 0;
    }));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_NEAR(resistances.back(), DemoResistance, 0.02 * DemoResistance);
}

TEST_F(ShippedProtocolsTest, CurrentPulseGivesTheResistanceEstimation) {
    MainWindowAccess access{*window};
    // Current clamp: the current list acts.
    requestClampMode(access.controls(), 2);
    ASSERT_TRUE(processUntil([&] { return access.protocolDock()->getProtocolList() == access.currentList(); }));
    std::mutex mutex;
    std::vector<double> resistances;
    QObject::connect(access.resistanceEstimationConsumer(), &ResistanceEstimationConsumer::result, [&](double ohms) {
        std::lock_guard<std::mutex> lock(mutex);
        resistances.push_back(ohms);
    });
    ASSERT_TRUE(run(access.currentList(), "Current pulse", [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return resistances.size() >= 2;
    }));
    std::lock_guard<std::mutex> lock(mutex);
    // In current clamp the demo cell is a membrane model: the pulse reads its input resistance.
    const double expected =
        demoCellCurrentClampOhms(-20e-12, 1.0 / access.controls()->getControlsStatus()->realSamplingRate.getNoPrefixValue());
    EXPECT_NEAR(resistances.back(), expected, 0.02 * expected);
}

TEST_F(ShippedProtocolsTest, StepsOnTheThreeNanoampRangeGiveTheIvSlope) {
    MainWindowAccess access{*window};
    access.controls()->onRequestCurrentRange(1); // 3 nA, as the README says
    IvGraphConsumer* iv = access.ivGraphConsumer();
    ASSERT_TRUE(run(access.voltageList(), "Steps", [&] { return iv->getResult().points.size() >= 10; }))
        << iv->getResult().points.size() << " I/V points";
    const IvGraphConsumer::Result_t r = iv->getResult();
    // Least-squares slope in amperes per volt: 1 / 50 MOhm = 20 pA/mV.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const int n = r.points.size();
    for (const QPointF& p : r.points) {
        const double x = p.x() * r.voltageScale;
        const double y = p.y() * r.currentScale;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    EXPECT_NEAR(slope, 1.0 / DemoResistance, 0.02 / DemoResistance);
}

TEST_F(ShippedProtocolsTest, HoldingGivesTheSpectrumAndTheHistogram) {
    MainWindowAccess access{*window};
    std::atomic<int> histograms{0};
    QObject::connect(access.histogramConsumer(), &HistogramConsumer::result, [&] { histograms++; });
    SpectrumConsumer* spectrum = access.spectrumConsumer();
    ASSERT_TRUE(run(access.voltageList(), "Holding",
                    [&] { return !spectrum->getResult().frequencies.isEmpty() && histograms > 0; }));
}

TEST_F(ShippedProtocolsTest, CurrentStepsGiveTheApThresholdAndTheSpikeCount) {
    MainWindowAccess access{*window};
    requestClampMode(access.controls(), 2);
    ASSERT_TRUE(processUntil([&] { return access.protocolDock()->getProtocolList() == access.currentList(); }));
    std::mutex mutex;
    int detectedSweeps = 0;
    std::map<int, int> spikesPerSweep; // by window of the run
    QObject::connect(access.apThresholdConsumer(), &ApThresholdConsumer::result, [&](ApThresholdConsumer::Result_t r) {
        std::lock_guard<std::mutex> lock(mutex);
        detectedSweeps += r.detected ? 1 : 0;
    });
    QObject::connect(access.apStatisticsConsumer(), &ApStatisticsConsumer::result,
                     [&](ApStatisticsConsumer::Result_t r) {
                         std::lock_guard<std::mutex> lock(mutex);
                         spikesPerSweep[r.passIndex] = r.peaks.size();
                     });
    // Ten sweeps from -50 pA in 10 pA steps: the demo membrane fires from about 20 pA on.
    ASSERT_TRUE(run(access.currentList(), "Current steps", [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return spikesPerSweep.size() >= 10;
    }));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_GE(detectedSweeps, 2);
    // 20 pA: about 43 spikes a second over the 190 ms window.
    EXPECT_EQ(spikesPerSweep[0], 0);
    EXPECT_NEAR(spikesPerSweep[7], 8, 2);
}

} // namespace
