/*
 * Lets tests read a connected MainWindow's device-dependent objects and raise or clear its
 * controls-disabling causes. MainWindowAccess holds a window reference and reaches into its
 * session; every read answers null, an empty table or zero while the window has no session. A few
 * calls act instead of read: clearing causes, firing the saturation window, destroying controls,
 * cutting protocol connections and releasing the device. ReceiverCount and countReceivers tally,
 * per signal, how many receivers an object's signals have.
 */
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
#include "devicesession.h"
#include "mainwindow.h"

// Everything of a connection lives in the window's session: each read answers "none" without one.
struct MainWindowAccess {
    // Held by reference, so an access must not outlive the window it was made on.
    MainWindow& w;

    DeviceSession* session() const { return w.session.get(); }
    template <class T>
    T* fromSession(T* DeviceSession::*member) const {
        return w.session != nullptr ? w.session.get()->*member : nullptr;
    }

    const QVector<DockRow>& controlDocks() const {
        // noDocks() is a function-local static, so the reference returned without a session stays
        // valid after the call returns.
        return w.session != nullptr ? w.session->controlDocks.rows() : noDocks();
    }
    const QVector<DockRow>& analysisDocks() const {
        return w.session != nullptr ? w.session->analysisDocks.rows() : noDocks();
    }
    // Object names of the docks and views now disabled.
    std::set<QString> disabledDockNames() const {
        std::set<QString> names;
        // Walks both tables through their addresses, so neither vector of rows is copied.
        for (const QVector<DockRow>* table : {&controlDocks(), &analysisDocks()}) {
            for (const DockRow& row : *table) {
                if (!row.dock->isEnabled()) {
                    names.insert(row.dock->objectName());
                }
            }
        }
        return names;
    }
    const QList<DeviceDataConsumer*>& consumers() const {
        // Static for the same reason as noDocks(): a reference to a temporary empty list would
        // dangle.
        static const QList<DeviceDataConsumer*> none;
        return w.session != nullptr ? w.session->consumers.items() : none;
    }
    DeviceDataProducer* producer() const { return w.session != nullptr ? w.session->producer.get() : nullptr; }
    ControlsDockWidget* controls() const { return fromSession(&DeviceSession::controls); }
    CompensationsDockWidget* compensations() const { return fromSession(&DeviceSession::compensations); }
    HoldingControlDockWidget* holdDock() const { return fromSession(&DeviceSession::holdDock); }
    HoldingControlWidget* voltageHoldWidget() const { return fromSession(&DeviceSession::voltageHoldWidget); }
    HoldingControlWidget* currentHoldWidget() const { return fromSession(&DeviceSession::currentHoldWidget); }
    PlotTab* plotWindow() const { return w.session != nullptr ? w.session->plotWindow.get() : nullptr; }
    GapFreePlotConsumer* gapFreePlotConsumer() const { return fromSession(&DeviceSession::gapFreePlotConsumer); }
    ProtocolDockWidget* protocolDock() const { return fromSession(&DeviceSession::protocolDock); }
    ProtocolList* voltageList() const { return fromSession(&DeviceSession::voltageList); }
    ProtocolList* currentList() const { return fromSession(&DeviceSession::currentList); }
    NoiseReportWidget* noiseReportWidget() const { return fromSession(&DeviceSession::noiseReportWidget); }
    ResistanceEstimationWidget* resistanceEstimationWidget() const {
        return fromSession(&DeviceSession::resistanceEstimationWidget);
    }
    ResistanceEstimationConsumer* resistanceEstimationConsumer() const {
        return fromSession(&DeviceSession::resistanceEstimationConsumer);
    }
    NoiseReportConsumer* noiseReportConsumer() const { return fromSession(&DeviceSession::noiseReportConsumer); }
    MembraneTestConsumer* membraneTestConsumer() const { return fromSession(&DeviceSession::membraneTestConsumer); }
    IvGraphConsumer* ivGraphConsumer() const { return fromSession(&DeviceSession::ivGraphConsumer); }
    SpectrumConsumer* spectrumConsumer() const { return fromSession(&DeviceSession::spectrumConsumer); }
    HistogramConsumer* histogramConsumer() const { return fromSession(&DeviceSession::histogramConsumer); }
    ApThresholdConsumer* apThresholdConsumer() const { return fromSession(&DeviceSession::apThresholdConsumer); }
    ApStatisticsConsumer* apStatisticsConsumer() const { return fromSession(&DeviceSession::apStatisticsConsumer); }
    int deviceLibraries() const { return static_cast<int>(w.commLibs.size()); }
    dvkCommLib::CommLib* commLib() const { return w.commLibs.empty() ? nullptr : w.commLibs.front().get(); }
    unsigned int voltageChannels() const { return w.session != nullptr ? w.session->voltageChannelsNum : 0; }
    bool pendingCurrentApplication() const { return w.pendingCurrentApplication; }
    // The saved arrangement is restored shortly after a connection, not at once.
    bool layoutRestorePending() const { return w.session != nullptr && w.session->layoutRestore.isActive(); }
    int shortcutCount() const { return w.session != nullptr ? w.session->shortcuts.size() : 0; }
    // Reads the flag of `cause` straight from the window's array, whether or not a session exists.
    bool causeRaised(GlbGuiControlsDisabler_t cause) const { return w.disablerCauses[cause]; }
    // How long the firmware reset and the offset compensation wait for the device's answer.
    AnswerDeadline* answerDeadline(GlbGuiControlsDisabler_t cause) { return w.answerDeadline(cause); }
    void clearCauses() {
        // Every cause is reset to false before controls are re-enabled.
        w.disablerCauses = {};
        w.enableGuiControls();
    }
    void elapseSaturationWindow() { w.onSaturationWindowElapsed(); }
    void destroyGuiControls() { w.destroyGuiControls(); }
    // Unlike the reads above, this dereferences the session without a check: call it only while
    // connected.
    void cutProtocolConnections() { w.session->cutProtocolConnections(); }
    // After a teardown of its own: lets the device go, so the window's end tears down nothing.
    void releaseDevice() {
        w.connected = false;
        w.releaseDeviceLibrary();
    }

private:
    static const QVector<DockRow>& noDocks() {
        static const QVector<DockRow> none;
        return none;
    }
};

// QObject::receivers is protected; a pointer to it named through a derived class is not.
struct ReceiverCount : QObject {
    static int of(const QObject* object, const QMetaMethod& signal) {
        // QObject::receivers expects a signal in the form the SIGNAL() macro builds, which
        // prefixes the signature with the code "2".
        const QByteArray name = QByteArray("2") + signal.methodSignature();
        return (object->*(&ReceiverCount::receivers))(name.constData());
    }
};

// Receivers of every signal of `object` declared below QObject, keyed "Class::signal(...)".
inline void countReceivers(const QObject* object, std::map<std::string, int>& counts) {
    const QMetaObject* meta = object->metaObject();
    // Starts past QObject's own methods, so signals every QObject has, such as destroyed(), are
    // left out and only those of derived classes are counted.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); i++) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal) {
            // Adds rather than assigns, so calling this on several objects into one map sums their
            // receivers under each shared key.
            counts[std::string(meta->className()) + "::" + method.methodSignature().toStdString()] +=
                ReceiverCount::of(object, method);
        }
    }
}

#endif
