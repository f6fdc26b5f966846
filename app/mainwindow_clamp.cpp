// Switching the clamp mode: the steps of the switch table run one by one, and recording the
// zero-current protocol.
#include "mainwindow.h"

#include "abfdatawriterconsumer.h"
#include "clampswitchtable.h"
#include "compensationsdockwidget.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "holdingcontroldockwidget.h"
#include "holdingcontrolwidget.h"
#include "plottab.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "protocolssettingsdialog.h"

void MainWindow::onSetClampingModality(int mode) {
    if (controls == nullptr || commLibs.isEmpty()) {
        return;
    }
    const int old = controls->getControlsStatus()->clampingModality;
    dvkCommLib::ErrorCodes_t refusal = dvkCommLib::Success;
    for (ClampSwitch::Step_t step : ClampSwitch::stepsOf(old, mode)) {
        refusal = dvkCommLib::firstRefusal({refusal, runClampStep(step, mode)});
    }
    // The window follows the requested mode whatever the device answered; a refused switch
    // is shown once the whole switch has run.
    showRefusal(refusal);
}

dvkCommLib::ErrorCodes_t MainWindow::runClampStep(ClampSwitch::Step_t step, int mode) {
    using namespace ClampSwitch;
    dvkCommLib::CommLib* library = commLib();
    const auto lastVcCurrentRange = [this] {
        return static_cast<unsigned short>(options.vcCurrentRanges.empty() ? 0 : options.vcCurrentRanges.size() - 1);
    };
    switch (step) {
    case ClearPendingCurrent:
        pendingCurrentApplication = false;
        break;
    case SetPendingCurrent:
        pendingCurrentApplication = true;
        break;
    case ReleaseVoltageList:
        voltageList->inhibitProtocols(false);
        break;
    case ReleaseCurrentList:
        currentList->inhibitProtocols(false);
        break;
    case InhibitVoltageList:
        voltageList->inhibitProtocols(true);
        break;
    case InhibitCurrentList:
        currentList->inhibitProtocols(true);
        break;
    case StopVoltageList:
        voltageList->onStopProtocol();
        break;
    case StopCurrentList:
        currentList->onStopProtocol();
        break;
    case StartZeroCurrentProtocol:
        currentList->startIhold0Protocol();
        break;
    case RecordFromVoltageList:
        recorder->setSettingsSource(
            [dialog = voltageList->getProtocolsSettingsDialog()] { return dialog->recordingSettings(); });
        break;
    case RecordFromCurrentList:
        recorder->setSettingsSource(
            [dialog = currentList->getProtocolsSettingsDialog()] { return dialog->recordingSettings(); });
        break;
    case ClearRestingPotential:
        if (disablerCauses[DisablerRestingPotential]) {
            lowerCause(DisablerRestingPotential);
            enableGuiControls();
        }
        break;
    case RaiseRestingPotential:
        disablerCauses[DisablerRestingPotential] = true;
        enableGuiControls();
        break;
    case VcCurrentRangeInForce:
        return library->setVCCurrentRange(
            static_cast<unsigned short>(controls->getControlsStatus()->vcCurrentRangeIdx));
    case VcCurrentRangeLast:
        return library->setVCCurrentRange(lastVcCurrentRange());
    case VoltageStimulusOn:
    case VoltageStimulusOff:
        return library->turnVoltageStimulusOn(step == VoltageStimulusOn);
    case CurrentStimulusOn:
    case CurrentStimulusOff:
        return library->turnCurrentStimulusOn(step == CurrentStimulusOn);
    case VoltageReaderOn:
    case VoltageReaderOff:
        return library->turnVoltageReaderOn(step == VoltageReaderOn);
    case CurrentReaderOn:
    case CurrentReaderOff:
        return library->turnCurrentReaderOn(step == CurrentReaderOn);
    case VoltageClampSources:
        return library->setChannelsSources(static_cast<short>(voltageSources.VoltageFromVoltageClamp),
                                           static_cast<short>(currentSources.CurrentFromVoltageClamp));
    case CurrentClampSources:
        return library->setChannelsSources(static_cast<short>(voltageSources.VoltageFromCurrentClamp),
                                           static_cast<short>(currentSources.CurrentFromCurrentClamp));
    case CompensationsModality:
        compensations->onSetClampingModality(mode);
        break;
    case RecordModality:
        controls->getControlsStatus()->clampingModality = mode;
        break;
    case SaveAndDeactivateVoltageHold:
        if (voltageHoldWidget != nullptr) {
            savedVoltageHoldActivation = voltageHoldWidget->isActivated();
            voltageHoldWidget->activate(false);
        }
        break;
    case ShowVoltageHoldAsSaved:
        if (voltageHoldWidget != nullptr) {
            voltageHoldWidget->show();
            voltageHoldWidget->activate(savedVoltageHoldActivation);
        }
        break;
    case HideVoltageHold:
        if (voltageHoldWidget != nullptr) {
            voltageHoldWidget->hide();
        }
        break;
    case ShowCurrentHold:
        if (currentHoldWidget != nullptr) {
            currentHoldWidget->show();
        }
        break;
    case HideAndDeactivateCurrentHold:
        if (currentHoldWidget != nullptr) {
            currentHoldWidget->hide();
            currentHoldWidget->activate(false);
        }
        break;
    case DeactivateCurrentHold:
        if (currentHoldWidget != nullptr) {
            currentHoldWidget->activate(false);
        }
        break;
    case VoltageHoldTitle:
    case CurrentHoldTitle:
        if (holdDock != nullptr) {
            holdDock->setWindowTitle(step == VoltageHoldTitle ? QStringLiteral("V-Hold tuner")
                                                              : QStringLiteral("I-Hold tuner"));
        }
        break;
    case ProtocolDockModality:
        protocolDock->onSetClampingModality(mode);
        break;
    case PlotWindowModality:
        plotWindow->onSetClampingModality(mode);
        break;
    case DisableTrigger:
        plotWindow->onDisableTrigger();
        break;
    }
    return dvkCommLib::Success;
}

void MainWindow::onRecordI0(bool flag) {
    if (currentList == nullptr) {
        return;
    }
    if (flag) {
        currentList->recordIhold0Protocol();
        return;
    }
    currentList->onStopProtocol();
    currentList->startIhold0Protocol();
}
