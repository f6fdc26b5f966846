// The firmware reset: the chip is held in reset and the docks disabled until the producer
// reports that the FPGA reset is done; then every stored option goes to the device again.
#include "mainwindow.h"

#include <limits>

#include "compensationsdockwidget.h"
#include "controlsdockwidget.h"
#include "devicesession.h"

void MainWindow::onResetFpga() {
    if (commLibs.empty()) {
        return;
    }
    dvkCommLib::ErrorCodes_t code = commLib()->resetChip(true);
    if (code == dvkCommLib::Success) {
        code = commLib()->resetFpga();
    }
    if (code != dvkCommLib::Success) {
        // Nothing was reset: the chip is let go at once.
        releaseChipReset();
        showRefusal(code);
        return;
    }
    raiseAwaitedCause(DisablerFwReset);
}

bool MainWindow::onEnableGuiControls(GlbGuiControlsDisabler_t cause) {
    if (cause < 0 || cause >= DisablersNum || !disablerCauses[static_cast<size_t>(cause)] || session == nullptr) {
        return false;
    }
    if (cause == DisablerFwReset) {
        endFirmwareReset();
        return true;
    }
    lowerCause(cause);
    enableGuiControls();
    return true;
}

void MainWindow::endFirmwareReset() {
    DeviceSession& s = *session;
    lowerCause(DisablerFwReset);
    // A chip the device keeps in reset acquires nothing: that is worth a box.
    const dvkCommLib::ErrorCodes_t release = commLib()->resetChip(false);
    // The reset cleared the offset compensation of channel 0 and every option the device had.
    s.compensations->offsetCompensated(0, std::numeric_limits<double>::quiet_NaN());
    s.controls->setAllControls();
    enableGuiControls();
    showRefusal(release);
}

void MainWindow::releaseChipReset() {
    lowerCause(DisablerFwReset);
    // Only after a refused reset, whose refusal the caller shows.
    (void)commLib()->resetChip(false);
    enableGuiControls();
}
