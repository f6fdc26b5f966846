// The objects that exist while a device is connected: built in order at connection, taken
// down in order at disconnection.
#include "mainwindow.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMetaMethod>

#include <algorithm>

#include "devicedataproducer.h"
#include "labbook.h"
#include "quarnelllogowidget.h"

void MainWindow::createGuiControls() {
    applyConnectedStyle();
    readChannelCounts();
    createProducer();
    readClampingModalities();
    selectVoltageClampFrontEnd();
    readOptionLists();
    createLabbookDock();
    addViewActions();
    enableDeviceActions();
    onResetChip();
    // Last, once every receiver exists, so no report of the producer is lost.
    startProducer();
}

void MainWindow::applyConnectedStyle() {
    setStyleSheet(QStringLiteral("QSplitter::handle{image: url(:/imgs/splitter handle.png)}"));
    disablerCauses = {};
}

void MainWindow::readChannelCounts() {
    currentChannelsNum = 0;
    voltageChannelsNum = 0;
    commLib()->getChannelsNumber(currentChannelsNum, voltageChannelsNum);
    controlDocks.clear();
    controlDockMasks.clear();
    controlDockAreas.clear();
}

void MainWindow::createProducer() {
    producer = new DeviceDataProducer(commLib(), nullptr);
}

void MainWindow::readClampingModalities() {
    std::vector<unsigned short> modalities;
    commLib()->getClampingModalities(modalities);
    firstClampingModality = modalities.empty() ? 0 : modalities.front();
}

void MainWindow::selectVoltageClampFrontEnd() {
    voltageSources = dvkCommLib::ChannelSources_t();
    currentSources = dvkCommLib::ChannelSources_t();
    commLib()->getAvailableChannelsSources(voltageSources, currentSources);
    commLib()->setChannelsSources(static_cast<short>(voltageSources.VoltageFromVoltageClamp),
                                  static_cast<short>(currentSources.CurrentFromVoltageClamp));
    commLib()->turnCurrentReaderOn(true);
    commLib()->turnVoltageStimulusOn(true);
    commLib()->turnCurrentStimulusOn(false);
    commLib()->turnVoltageReaderOn(false);
}

void MainWindow::readOptionLists() {
    dvkCommLib::CommLib* library = commLib();
    vcCurrentRanges.clear();
    ccCurrentRanges.clear();
    vcVoltageRanges.clear();
    ccVoltageRanges.clear();
    samplingRates.clear();
    realSamplingRates.clear();
    filterRatios.clear();
    upsamplingRatios.clear();
    library->getVCCurrentRanges(vcCurrentRanges);
    library->getCCCurrentRanges(ccCurrentRanges);
    library->getVCVoltageRanges(vcVoltageRanges);
    library->getCCVoltageRanges(ccVoltageRanges);
    library->getSamplingRates(samplingRates);
    library->getRealSamplingRates(realSamplingRates);
    library->getFilterRatios(filterRatios);
    library->getUpsamplingRatios(upsamplingRatios);
}

void MainWindow::createLabbookDock() {
    labbook = new Labbook;
    labbook->setObjectName(QStringLiteral("labbook"));
    addControlDock(labbook, Qt::LeftDockWidgetArea, {false, false, false});
}

void MainWindow::addViewActions() {
    for (QDockWidget* dock : controlDocks) {
        viewMenu->addAction(dock->toggleViewAction());
    }
}

void MainWindow::enableDeviceActions() {
    // The Reset submenu stays disabled until the window can guard a reset's steps.
    lsbNoiseAction->setEnabled(true);
    commLib()->turnOnLsbNoise(lsbNoiseAction->isChecked());
}

void MainWindow::startProducer() {
    producer->start(QThread::InheritPriority);
}

void MainWindow::destroyGuiControls() {
    disableDeviceActions();
    removeViewActions();
    stopProducer();
    deleteDocks();
    deleteProducer();
    renewOwnConnections();
    showLogo();
}

void MainWindow::disableDeviceActions() {
    lsbNoiseAction->setEnabled(false);
    resetMenu->setEnabled(false);
}

void MainWindow::removeViewActions() {
    for (QDockWidget* dock : controlDocks) {
        viewMenu->removeAction(dock->toggleViewAction());
    }
}

void MainWindow::stopProducer() {
    producer->onStopProducing();
}

void MainWindow::deleteDocks() {
    qDeleteAll(controlDocks);
    controlDocks.clear();
    controlDockMasks.clear();
    controlDockAreas.clear();
    labbook = nullptr;
}

void MainWindow::deleteProducer() {
    delete producer;
    producer = nullptr;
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

void MainWindow::addControlDock(QDockWidget* dock, Qt::DockWidgetArea area, DisablerMask mask) {
    addDockWidget(area, dock);
    controlDocks.append(dock);
    controlDockMasks.append(mask);
    controlDockAreas.append(area);
}

void MainWindow::enableGuiControls() {
    for (int i = 0; i < controlDocks.size(); i++) {
        bool disabled = false;
        for (size_t cause = 0; cause < disablerCauses.size(); cause++) {
            disabled = disabled || (disablerCauses[cause] && controlDockMasks[i][cause]);
        }
        controlDocks[i]->setEnabled(!disabled);
    }
}
