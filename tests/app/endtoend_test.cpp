// A test pulse on "Dravik Demo", the 50 MOhm demo cell, through the whole connected window:
// the resistance estimation opens its view by itself and reads 50 MOhm, the noise report fills
// its table, a current range changed mid-run reaches the analyses, and a disconnection or the
// window's end in the middle of the run is clean.
#include <QCoreApplication>
#include <QLabel>
#include <QTableWidget>

#include <atomic>
#include <mutex>

#include "controlsdockwidget.h"
#include "mainwindowaccess.h"
#include "mainwindowfixture.h"
#include "noisereportconsumer.h"
#include "noisereportwidget.h"
#include "resistanceestimationconsumer.h"
#include "resistanceestimationwidget.h"
#include "testpulseprotocol.h"
#include "democell.h"

namespace {

class EndToEndTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window = shownWindowOn("Dravik Demo");
        MainWindowAccess access{*window};
        // Kept on the analysis's own thread, as it reports.
        QObject::connect(access.resistanceEstimationConsumer(), &ResistanceEstimationConsumer::result,
                         [this](double ohms) {
                             std::lock_guard<std::mutex> lock(mutex);
                             resistances.push_back(ohms);
                         });
        ASSERT_TRUE(protocol.start(*access.commLib(), 1, access.plotWindow(), access.consumers()));
    }

    size_t results() {
        std::lock_guard<std::mutex> lock(mutex);
        return resistances.size();
    }
    double lastResistance() {
        std::lock_guard<std::mutex> lock(mutex);
        return resistances.back();
    }
    // Waits for `more` results after the ones seen so far.
    bool awaitResults(size_t more) {
        const size_t target = results() + more;
        return processUntil([&] { return results() >= target; });
    }

    std::unique_ptr<MainWindow> window;
    TestPulseProtocol protocol;
    std::mutex mutex;
    std::vector<double> resistances;
};

TEST_F(EndToEndTest, ResistanceAndNoiseReachTheirViewsAndOutliveARangeChange) {
    MainWindowAccess access{*window};
    ResistanceEstimationWidget* resistanceView = access.resistanceEstimationWidget();
    ASSERT_TRUE(awaitResults(2));
    EXPECT_NEAR(lastResistance(), DemoResistance, 0.02 * DemoResistance);
    // The first result shows the view; the window delivers it queued.
    ASSERT_TRUE(processUntil([&] { return resistanceView->isVisible(); }));
    QStringList labels;
    for (QLabel* label : resistanceView->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.join("|").contains(QString::fromUtf8("M\u03A9"))) << labels.join("|").toStdString();

    auto* noiseTable = access.noiseReportWidget()->findChild<QTableWidget*>();
    ASSERT_TRUE(processUntil([&] {
        return noiseTable->item(1, 1) != nullptr && !noiseTable->item(1, 1)->text().isEmpty() &&
               noiseTable->item(1, 1)->text() != "-";
    }));
    EXPECT_TRUE(access.noiseReportWidget()->isVisible());

    // From the 300 pA range to the 3 nA range, while the test pulse runs.
    access.controls()->onRequestCurrentRange(1);
    ASSERT_TRUE(awaitResults(3));
    EXPECT_NEAR(lastResistance(), DemoResistance, 0.02 * DemoResistance);
}

TEST_F(EndToEndTest, DisconnectingDuringTheRunIsClean) {
    ASSERT_TRUE(awaitResults(1));
    MainWindowAccess access{*window};
    // Every thread has stopped before the first dock or view goes: the analyses read their
    // protocol's items and cursors, and report to the views.
    const QList<DeviceDataConsumer*> consumers = access.consumers();
    ASSERT_TRUE(access.resistanceEstimationConsumer()->isConsuming());
    int checked = 0;
    for (const QVector<DockRow>* table : {&access.controlDocks(), &access.analysisDocks()}) {
        for (const DockRow& row : *table) {
            QObject::connect(row.dock, &QObject::destroyed, [&consumers, &checked] {
                for (DeviceDataConsumer* consumer : consumers) {
                    EXPECT_FALSE(consumer->isConsuming());
                }
                checked++;
            });
        }
    }
    press(*window);
    EXPECT_EQ(checked, 15);
    EXPECT_EQ(access.deviceLibraries(), 0);
    EXPECT_TRUE(access.consumers().isEmpty());
    // What was queued for the deleted views goes with them.
    QCoreApplication::processEvents();
}

TEST_F(EndToEndTest, QuittingDuringTheRunIsClean) {
    ASSERT_TRUE(awaitResults(1));
    window.reset();
    QCoreApplication::processEvents();
}

} // namespace
