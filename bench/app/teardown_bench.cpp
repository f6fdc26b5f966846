// Taking down the device-dependent objects of "Dravik4 Demo" while a test pulse runs: the
// producer and the eleven consumers stop, then the docks, views, consumers, producer and plot
// window go. Counter ms_per_teardown: wall time of one teardown.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QDialog>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "mainwindow.h"
#include "mainwindowaccess.h"
#include "protocolhome.h"
#include "startup.h"
#include "testpulseprotocol.h"

namespace {

void processFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void BM_TeardownDuringTestPulse(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCoreApplication::setOrganizationName("Quarnell S.R.L.");
    QCoreApplication::setApplicationName("Morvane");
    QSettings().setValue("Notifications/1.2.23/releaseNotes", false);
    createWorkingFolders();
    // A home the program ran in before, so the lists open no box at connection; any other box
    // is closed rather than left to block an unattended run.
    seedLastRunProtocols();
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            box->reject();
        }
    });
    boxCloser.start(50);

    double totalMs = 0.0;
    for (auto _ : state) {
        MainWindow window([](std::vector<std::string>&) { return dvkCommLib::ErrorListDeviceFailed; });
        window.onDevicesListChanged({"Dravik Demo", "Dravik4 Demo"});
        window.findChild<QComboBox*>()->setCurrentText("Dravik4 Demo");
        window.onConnect(true);
        MainWindowAccess access{window};
        TestPulseProtocol protocol;
        if (access.commLib() == nullptr ||
            !protocol.start(*access.commLib(), 1, access.plotWindow(), access.consumers())) {
            state.SkipWithError("the demo device did not run the test pulse");
            break;
        }
        processFor(500);

        const auto start = std::chrono::steady_clock::now();
        access.destroyGuiControls();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / 1000.0);
        totalMs += elapsed.count();

        access.releaseDevice();
    }
    state.counters["ms_per_teardown"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TeardownDuringTestPulse)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
