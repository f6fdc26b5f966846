// The digital offset compensation round trip: the voltage list is held while the device
// compensates, and the device's answer, reported by the producer, releases it.
#include "mainwindow.h"

#include "compensationsdockwidget.h"
#include "devicesession.h"
#include "plottab.h"
#include "protocollist.h"

void MainWindow::onCompensateOffset(int channelIdx) {
    if (commLibs.empty() || session == nullptr) {
        return;
    }
    session->voltageList->inhibitProtocols(true);
    session->voltageList->startVhold0Protocol();
    session->plotWindow->onDisableTrigger();
    const dvkCommLib::ErrorCodes_t code = commLib()->digitalOffsetCompensation(static_cast<unsigned short>(channelIdx));
    if (code != dvkCommLib::Success) {
        endOffsetFlow();
        showRefusal(code);
        return;
    }
    raiseAwaitedCause(DisablerOffsetCompensation);
}

void MainWindow::onOverrideCompensation(int channelIdx, dvkCommLib::Measurement value) {
    if (commLibs.empty() || session == nullptr) {
        return;
    }
    session->voltageList->inhibitProtocols(true);
    // Models without the override register send nothing and would never answer.
    const dvkCommLib::ErrorCodes_t code =
        commLib()->digitalOffsetCompensationOverride(static_cast<unsigned short>(channelIdx), value);
    if (code != dvkCommLib::Success) {
        endOffsetFlow();
        showRefusal(code);
        return;
    }
    raiseAwaitedCause(DisablerOffsetCompensation);
}

void MainWindow::onOffsetInquiry(int channelIdx) {
    if (commLibs.empty()) {
        return;
    }
    showRefusal(commLib()->digitalOffsetCompensationInquiry(static_cast<unsigned short>(channelIdx)));
}

void MainWindow::onOffsetCompensated(unsigned short channelIdx, double compensatedValue) {
    // The answer to an inquiry, or one that came too late, changes nothing here.
    if (!disablerCauses[DisablerOffsetCompensation] || session == nullptr) {
        return;
    }
    lowerCause(DisablerOffsetCompensation);
    enableGuiControls();
    session->compensations->offsetCompensated(channelIdx, compensatedValue);
    session->voltageList->inhibitProtocols(false);
}

void MainWindow::endOffsetFlow() {
    lowerCause(DisablerOffsetCompensation);
    enableGuiControls();
    session->voltageList->inhibitProtocols(false);
}
