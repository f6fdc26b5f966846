// Taking the device-dependent objects down at disconnection. Dropping the session is the
// teardown itself (devicesession.h); around it the window saves its arrangement and puts
// itself back as it is without a device.
#include "mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMetaMethod>

#include "devicesession.h"
#include "quarnelllogowidget.h"

void MainWindow::destroyGuiControls() {
    if (session == nullptr) {
        return;
    }
    if (!arrangementKeptAtClose) {
        saveUISettings();
    }
    arrangementKeptAtClose = false;
    disableDeviceActions();
    removeViewActions();
    pendingCurrentApplication = false;
    // Reports that arrive while it goes find no session.
    session.reset();
    renewOwnConnections();
    showLogo();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A window manager hides the floating docks with the window it closes, before the
    // teardown runs: what the person left is what is shown now.
    QMainWindow::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    if (session != nullptr && !disconnecting) {
        saveUISettings();
        arrangementKeptAtClose = true;
    }
    // After the arrangement is kept: the end hides the other windows.
    if (closeAccepted) {
        closeAccepted();
    }
}

void MainWindow::disableDeviceActions() {
    lsbNoiseAction->setEnabled(false);
    resetMenu->setEnabled(false);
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
