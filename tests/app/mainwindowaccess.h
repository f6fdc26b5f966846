#ifndef TESTS_MAINWINDOWACCESS_H
#define TESTS_MAINWINDOWACCESS_H

// What the tests read of a connected window's device-dependent objects, and the causes and
// reports they raise in it.

#include <QDockWidget>
#include <QMetaMethod>
#include <QObject>
#include <QTimer>

#include <map>
#include <set>
#include <string>

#include "answerdeadline.h"
#include "mainwindow.h"

struct MainWindowAccess {
    MainWindow& w;

    const QVector<DockRow>& controlDocks() const { return w.controlDocks; }
    const QVector<DockRow>& analysisDocks() const { return w.analysisDocks; }
    // Object names of the docks and views now disabled.
    std::set<QString> disabledDockNames() const {
        std::set<QString> names;
        for (const QVector<DockRow>* table : {&w.controlDocks, &w.analysisDocks}) {
            for (const DockRow& row : *table) {
                if (!row.dock->isEnabled()) {
                    names.insert(row.dock->objectName());
                }
            }
        }
        return names;
    }
    const QList<DeviceDataConsumer*>& consumers() const { return w.consumers; }
    DeviceDataProducer* producer() const { return w.producer; }
    ControlsDockWidget* controls() const { return w.controls; }
    CompensationsDockWidget* compensations() const { return w.compensations; }
    HoldingControlDockWidget* holdDock() const { return w.holdDock; }
    HoldingControlWidget* voltageHoldWidget() const { return w.voltageHoldWidget; }
    HoldingControlWidget* currentHoldWidget() const { return w.currentHoldWidget; }
    PlotTab* plotWindow() const { return w.plotWindow; }
    GapFreePlotConsumer* gapFreePlotConsumer() const { return w.gapFreePlotConsumer; }
    ProtocolDockWidget* protocolDock() const { return w.protocolDock; }
    ProtocolList* voltageList() const { return w.voltageList; }
    ProtocolList* currentList() const { return w.currentList; }
    NoiseReportWidget* noiseReportWidget() const { return w.noiseReportWidget; }
    ResistanceEstimationWidget* resistanceEstimationWidget() const { return w.resistanceEstimationWidget; }
    ResistanceEstimationConsumer* resistanceEstimationConsumer() const { return w.resistanceEstimationConsumer; }
    NoiseReportConsumer* noiseReportConsumer() const { return w.noiseReportConsumer; }
    MembraneTestConsumer* membraneTestConsumer() const { return w.membraneTestConsumer; }
    IvGraphConsumer* ivGraphConsumer() const { return w.ivGraphConsumer; }
    SpectrumConsumer* spectrumConsumer() const { return w.spectrumConsumer; }
    HistogramConsumer* histogramConsumer() const { return w.histogramConsumer; }
    ApThresholdConsumer* apThresholdConsumer() const { return w.apThresholdConsumer; }
    ApStatisticsConsumer* apStatisticsConsumer() const { return w.apStatisticsConsumer; }
    int deviceLibraries() const { return w.commLibs.size(); }
    dvkCommLib::CommLib* commLib() const { return w.commLibs.isEmpty() ? nullptr : w.commLibs.first(); }
    unsigned int voltageChannels() const { return w.voltageChannelsNum; }
    bool pendingCurrentApplication() const { return w.pendingCurrentApplication; }
    // The saved arrangement is restored shortly after a connection, not at once.
    bool layoutRestorePending() const { return w.restoreUISettingsTimer != nullptr; }
    int shortcutCount() const { return w.shortcuts.size(); }
    bool causeRaised(GlbGuiControlsDisabler_t cause) const { return w.disablerCauses[cause]; }
    // How long the firmware reset and the offset compensation wait for the device's answer.
    AnswerDeadline* answerDeadline(GlbGuiControlsDisabler_t cause) { return w.answerDeadline(cause); }
    void clearCauses() {
        w.disablerCauses = {};
        w.enableGuiControls();
    }
    void elapseSaturationWindow() { w.onSaturationWindowElapsed(); }
    void destroyGuiControls() { w.destroyGuiControls(); }
    void cutProtocolConnections() { w.cutProtocolConnections(); }
    // After a teardown of its own: lets the device go, so the window's end tears down nothing.
    void releaseDevice() {
        w.connected = false;
        w.releaseDeviceLibrary();
    }
};

// QObject::receivers is protected; a pointer to it named through a derived class is not.
struct ReceiverCount : QObject {
    static int of(const QObject* object, const QMetaMethod& signal) {
        const QByteArray name = QByteArray("2") + signal.methodSignature();
        return (object->*(&ReceiverCount::receivers))(name.constData());
    }
};

// Receivers of every signal of `object` declared below QObject, keyed "Class::signal(...)".
inline void countReceivers(const QObject* object, std::map<std::string, int>& counts) {
    const QMetaObject* meta = object->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); i++) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal) {
            counts[std::string(meta->className()) + "::" + method.methodSignature().toStdString()] +=
                ReceiverCount::of(object, method);
        }
    }
}

#endif
