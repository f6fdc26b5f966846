// Taking the device-dependent objects down at disconnection. The producer and every consumer
// stop first: the analysis threads read their protocol's items and cursors, and the views and
// docks must outlive every thread that reports to them.
#include "mainwindow.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMetaMethod>

#include "devicedataconsumer.h"
#include "devicedataproducer.h"
#include "plottab.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "quarnelllogowidget.h"

void MainWindow::destroyGuiControls() {
    saveUISettings();
    stopRestoreUISettingsTimer();
    disableDeviceActions();
    removeViewActions();
    pendingCurrentApplication = false;
    cutProtocolConnections();
    stopThreads();
    deleteDocks();
    deleteConsumers();
    deleteProducerAndPlotWindow();
    deleteShortCuts();
    renewOwnConnections();
    showLogo();
}

void MainWindow::disableDeviceActions() {
    lsbNoiseAction->setEnabled(false);
    resetMenu->setEnabled(false);
}

void MainWindow::cutProtocolConnections() {
    // Deleting the lists starts their null protocols: the device must get them, but no
    // consumer may restart on a protocol that is being deleted.
    for (const QObject* sender : {static_cast<QObject*>(protocolDock), static_cast<QObject*>(voltageList),
                                  static_cast<QObject*>(currentList)}) {
        disconnect(sender, nullptr, plotWindow, nullptr);
        for (DeviceDataConsumer* consumer : consumers) {
            disconnect(sender, nullptr, consumer, nullptr);
        }
    }
}

void MainWindow::stopThreads() {
    producer->onStopProducing();
    for (DeviceDataConsumer* consumer : consumers) {
        consumer->onStopConsuming();
    }
}

void MainWindow::deleteDocks() {
    // The hold dock takes its widgets with it.
    for (const DockRow& row : controlDocks) {
        delete row.dock;
    }
    controlDocks.clear();
    for (const DockRow& row : analysisDocks) {
        delete row.dock;
    }
    analysisDocks.clear();
    holdDock = nullptr;
    voltageHoldWidget = nullptr;
    currentHoldWidget = nullptr;
    acquisitionInfo = nullptr;
    timers = nullptr;
    compensations = nullptr;
    controls = nullptr;
    labbook = nullptr;
    protocolDock = nullptr;
    voltageList = nullptr;
    currentList = nullptr;
    noiseReportWidget = nullptr;
    histogramWidget = nullptr;
    spectrumWidget = nullptr;
    resistanceEstimationWidget = nullptr;
    membraneTestWidget = nullptr;
    ivGraphWidget = nullptr;
    apThresholdWidget = nullptr;
    apStatisticsWidget = nullptr;
}

void MainWindow::deleteConsumers() {
    for (DeviceDataConsumer* consumer : consumers) {
        delete consumer;
    }
    consumers.clear();
    plotConsumers.clear();
    writers.clear();
    analysisConsumers.clear();
    recorder = nullptr;
    gapFreePlotConsumer = nullptr;
    episodicPlotConsumer = nullptr;
    noiseReportConsumer = nullptr;
    histogramConsumer = nullptr;
    spectrumConsumer = nullptr;
    resistanceEstimationConsumer = nullptr;
    membraneTestConsumer = nullptr;
    ivGraphConsumer = nullptr;
    apThresholdConsumer = nullptr;
    apStatisticsConsumer = nullptr;
}

void MainWindow::deleteProducerAndPlotWindow() {
    delete producer;
    producer = nullptr;
    // The curves went with the plot consumers; the window only painted them.
    delete plotWindow;
    plotWindow = nullptr;
}

void MainWindow::renewOwnConnections() {
    // Every signal the window declares itself; QObject's and the widgets' stay connected.
    const QMetaObject* meta = metaObject();
    for (int i = MainWindow::staticMetaObject.methodOffset(); i < meta->methodCount(); i++) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal) {
            disconnect(this, method, nullptr, QMetaMethod());
        }
    }
    connectDetectorSignals();
}

void MainWindow::showLogo() {
    if (qobject_cast<QuarnellLogoWidget*>(centralWidget()) == nullptr) {
        setCentralWidget(new QuarnellLogoWidget);
    }
}
