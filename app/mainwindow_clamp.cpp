// Switching the clamp mode: the steps of the switch table run one by one, and recording the
// zero-current protocol.
#include "mainwindow.h"

#include "abfdatawriterconsumer.h"
#include "clampswitchtable.h"
#include "compensationsdockwidget.h"
#include "controlsdockwidget.h"
#include "controlsstatus.h"
#include "devicesession.h"
#include "holdingcontroldockwidget.h"
#include "holdingcontrolwidget.h"
#include "plottab.h"
#include "protocoldockwidget.h"
#include "protocollist.h"
#include "protocolssettingsdialog.h"

// Does nothing without a session, controls or device library. Otherwise it runs every step the
// switch table lists for going from the current mode to `mode`.
void MainWindow::onSetClampingModality(int mode) {
    if (session == nullptr || session->controls == nullptr || commLibs.empty()) {
        return;
    }
    // The mode before the switch. The RecordModality step later overwrites this field with `mode`,
    // so it is read once, up front.
    const int old = session->controls->getControlsStatus()->clampingModality;
    dvkCommLib::ErrorCodes_t refusal = dvkCommLib::Success;
    for (ClampSwitch::Step_t step : ClampSwitch::stepsOf(old, mode)) {
        // Each step's answer is folded into `refusal`, so a refused device step does not stop the
        // steps after it.
        refusal = dvkCommLib::firstRefusal({refusal, runClampStep(step, mode)});
    }
    // The window follows the requested mode whatever the device answered; a refused switch
    // is shown once the whole switch has run.
    showRefusal(refusal);
}

// Window-side steps change session widgets, lists or flags and fall through to Success. Device
// steps return the library's answer directly. It relies on a session and a library, as
// onSetClampingModality checks before calling.
dvkCommLib::ErrorCodes_t MainWindow::runClampStep(ClampSwitch::Step_t step, int mode) {
    DeviceSession& s = *session;
    using namespace ClampSwitch;
    dvkCommLib::CommLib* library = commLib();
    // Index of the last VC current range, or 0 when the list is empty; four ranges give 3.
    const auto lastVcCurrentRange = [&s] {
        const auto& ranges = s.options.vcCurrentRanges;
        return static_cast<unsigned short>(ranges.empty() ? 0 : ranges.size() - 1);
    };
    switch (step) {
    case ClearPendingCurrent:
        pendingCurrentApplication = false;
        break;
    // Left set until onCurrentApplied sees a current really applied and completes the switch.
    case SetPendingCurrent:
        pendingCurrentApplication = true;
        break;
    case ReleaseVoltageList:
        s.voltageList->inhibitProtocols(false);
        break;
    case ReleaseCurrentList:
        s.currentList->inhibitProtocols(false);
        break;
    case InhibitVoltageList:
        s.voltageList->inhibitProtocols(true);
        break;
    case InhibitCurrentList:
        s.currentList->inhibitProtocols(true);
        break;
    case StopVoltageList:
        s.voltageList->onStopProtocol();
        break;
    case StopCurrentList:
        s.currentList->onStopProtocol();
        break;
    case StartZeroCurrentProtocol:
        s.currentList->startIhold0Protocol();
        break;
    case RecordFromVoltageList:
        // The lambda keeps the dialog pointer, so the recorder reads this list's settings each
        // time it asks, not a copy taken now.
        s.recorder->setSettingsSource(
            [dialog = s.voltageList->getProtocolsSettingsDialog()] { return dialog->recordingSettings(); });
        break;
    case RecordFromCurrentList:
        s.recorder->setSettingsSource(
            [dialog = s.currentList->getProtocolsSettingsDialog()] { return dialog->recordingSettings(); });
        break;
    case ClearRestingPotential:
        // The cause is lowered only if raised. lowerCause leaves re-evaluating the docks to its
        // caller, hence enableGuiControls here.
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
            static_cast<unsigned short>(s.controls->getControlsStatus()->vcCurrentRangeIdx));
    case VcCurrentRangeLast:
        return library->setVCCurrentRange(lastVcCurrentRange());
    case VoltageStimulusOn:
    case VoltageStimulusOff:
        // Each on/off pair shares one call; which step it is gives the flag.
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
        // The voltage and current channel sources are set together as one pair for the new mode.
        return library->setChannelsSources(static_cast<short>(s.voltageSources.VoltageFromVoltageClamp),
                                           static_cast<short>(s.currentSources.CurrentFromVoltageClamp));
    case CurrentClampSources:
        return library->setChannelsSources(static_cast<short>(s.voltageSources.VoltageFromCurrentClamp),
                                           static_cast<short>(s.currentSources.CurrentFromCurrentClamp));
    case CompensationsModality:
        s.compensations->onSetClampingModality(mode);
        break;
    case RecordModality:
        s.controls->getControlsStatus()->clampingModality = mode;
        break;
    case SaveAndDeactivateVoltageHold:
        // The hold widgets may be absent, and then their steps do nothing.
        if (s.voltageHoldWidget != nullptr) {
            // Remembered so ShowVoltageHoldAsSaved can restore the activation this step turns off.
            s.savedVoltageHoldActivation = s.voltageHoldWidget->isActivated();
            s.voltageHoldWidget->activate(false);
        }
        break;
    case ShowVoltageHoldAsSaved:
        if (s.voltageHoldWidget != nullptr) {
            s.voltageHoldWidget->show();
            s.voltageHoldWidget->activate(s.savedVoltageHoldActivation);
        }
        break;
    case HideVoltageHold:
        if (s.voltageHoldWidget != nullptr) {
            s.voltageHoldWidget->hide();
        }
        break;
    case ShowCurrentHold:
        if (s.currentHoldWidget != nullptr) {
            s.currentHoldWidget->show();
        }
        break;
    case HideAndDeactivateCurrentHold:
        if (s.currentHoldWidget != nullptr) {
            s.currentHoldWidget->hide();
            s.currentHoldWidget->activate(false);
        }
        break;
    case DeactivateCurrentHold:
        if (s.currentHoldWidget != nullptr) {
            s.currentHoldWidget->activate(false);
        }
        break;
    case VoltageHoldTitle:
    case CurrentHoldTitle:
        if (s.holdDock != nullptr) {
            // The one hold dock is retitled for whichever hold it now tunes.
            s.holdDock->setWindowTitle(step == VoltageHoldTitle ? QStringLiteral("V-Hold tuner")
                                                                : QStringLiteral("I-Hold tuner"));
        }
        break;
    case ProtocolDockModality:
        s.protocolDock->onSetClampingModality(mode);
        break;
    case PlotWindowModality:
        s.plotWindow->onSetClampingModality(mode);
        break;
    case DisableTrigger:
        s.plotWindow->onDisableTrigger();
        break;
    }
    // Every window-side step reaches here and reports Success.
    return dvkCommLib::Success;
}

// Does nothing without a session or current list. Checked, it records the zero-current protocol.
void MainWindow::onRecordI0(bool flag) {
    if (session == nullptr || session->currentList == nullptr) {
        return;
    }
    ProtocolList* currentList = session->currentList;
    if (flag) {
        currentList->recordIhold0Protocol();
        return;
    }
    // Unchecked, it stops what the current list runs and restarts the zero-current protocol
    // through startIhold0Protocol rather than recordIhold0Protocol.
    currentList->onStopProtocol();
    currentList->startIhold0Protocol();
}
