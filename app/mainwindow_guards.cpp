// Guarded flows: the causes that disable docks, the holding tuners applied to every channel,
// the deferred switch to current clamp and the watchdog against a stuck voltage front end.
#include "mainwindow.h"

#include <QDockWidget>
#include <QMessageBox>
#include <QTimer>

#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "devicesession.h"
#include "holdingcontrolwidget.h"
#include "protocollist.h"

namespace {
// Reports counted in one window before the warning; the fifth opens it.
constexpr int SaturationReportsBeforeWarning = 4;
constexpr int CurrentClamp = 2;
} // namespace

void MainWindow::enableGuiControls() {
    if (session == nullptr) {
        return;
    }
    for (const DockTable* table : {&session->controlDocks, &session->analysisDocks}) {
        for (const DockRow& row : *table) {
            row.dock->setEnabled(dockEnabled(disablerCauses, row.spec.mask));
        }
    }
}

void MainWindow::onDisableGuiControls(GlbGuiControlsDisabler_t cause) {
    if (cause < 0 || cause >= DisablersNum) {
        return;
    }
    disablerCauses[static_cast<size_t>(cause)] = true;
    enableGuiControls();
}

void MainWindow::onVoltageHoldApplied(dvkCommLib::Measurement value) {
    if (session == nullptr) {
        return;
    }
    // The channel count addresses every channel at once.
    showRefusal(commLib()->setVoltageHoldTuner(static_cast<unsigned short>(session->currentChannelsNum), value));
}

void MainWindow::onCurrentHoldApplied(dvkCommLib::Measurement value) {
    if (session == nullptr) {
        return;
    }
    showRefusal(commLib()->setCurrentHoldTuner(static_cast<unsigned short>(session->voltageChannelsNum), value));
}

void MainWindow::onCurrentApplied() {
    if (!pendingCurrentApplication || commLibs.empty() || session == nullptr) {
        return;
    }
    DeviceSession& s = *session;
    // The stop protocol holds the cell where it rests, then takes over.
    if (s.voltageList != nullptr && s.controls != nullptr) {
        s.voltageList->setStopProtocolHold(s.controls->getRestingPotential());
        s.voltageList->onStopProtocol();
    }
    // Make before break: both stimuli and readers on, then the voltage-clamp ones off.
    dvkCommLib::CommLib* library = commLib();
    const dvkCommLib::ErrorCodes_t refusal =
        dvkCommLib::firstRefusal({library->turnCurrentReaderOn(true), library->turnVoltageStimulusOn(true),
                                  library->turnVoltageReaderOn(true), library->turnCurrentStimulusOn(true),
                                  library->turnVoltageStimulusOn(false), library->turnCurrentReaderOn(false)});
    pendingCurrentApplication = false;
    showRefusal(refusal);
}

void MainWindow::onMultimeterPossibleStuck(QVector<int> saturatedChannels) {
    if (saturationWarningOpen || saturatedChannels.isEmpty() || !connected || session == nullptr) {
        return;
    }
    const DeviceSession& s = *session;
    if (saturatedChannels.first() < 0 || static_cast<unsigned int>(saturatedChannels.first()) >= s.voltageChannelsNum ||
        s.controls->getControlsStatus()->clampingModality != CurrentClamp) {
        return;
    }
    if (saturationCount == 0) {
        saturationWatchdog->start();
        saturationCount = 1;
        return;
    }
    if (saturationCount < SaturationReportsBeforeWarning) {
        saturationCount++;
        return;
    }
    saturationWarningOpen = true;
    QMessageBox::warning(this, QStringLiteral("Morvane"),
                         QStringLiteral("The voltage is saturating.\nPlease try to reduce the applied currents."),
                         QMessageBox::Ok);
    saturationCount = 0;
    // The box ran an event loop: the device may have gone, and its objects with it.
    if (connected && session != nullptr) {
        recoverFromSaturation();
    }
    saturationWarningOpen = false;
}

void MainWindow::recoverFromSaturation() {
    DeviceSession& s = *session;
    if (s.currentList != nullptr) {
        s.currentList->startIhold0Protocol();
    }
    if (s.currentHoldWidget != nullptr) {
        s.currentHoldWidget->activate(false);
    }
    pendingCurrentApplication = true;
    onCurrentApplied();
}

void MainWindow::onSaturationWindowElapsed() {
    saturationCount = 0;
}
