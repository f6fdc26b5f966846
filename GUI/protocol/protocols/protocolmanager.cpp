/*
 * Sends a protocol widget to the device through CommLib. startProtocol builds the widget's items
 * and cursors, stops on a processing refusal or inhibition, then calls sendProtocol. sendProtocol
 * sends the triggers, the structure, each item and the start command, in that order. On success,
 * protocolStarted is emitted and protocolId advances. savedRunId remembers the id of the last
 * plain run for saveLast, and lastProtocol with lastRecord lets a secondary device restart the
 * same protocol each time one ends.
 */
#include "protocolmanager.h"

#include <QtGlobal>

#include "commlib.h"
#include "errormanager.h"
#include "errortexts.h"
#include "protocolwidget.h"
#include "protocolxrampitem.h"
#include "protocolxsinitem.h"
#include "protocolxsteptstepitem.h"
#include "startgate.h"

// The default error box can be replaced through setDeviceErrorBox.
ProtocolManager::ProtocolManager(dvkCommLib::CommLib* lib)
    : lib(lib), deviceErrorBox([](dvkCommLib::ErrorCodes_t code) {
          ErrorManager box(commLibCode2error(code), commLibCode2info(code));
      }) {}

// Values from ItemsProcNotEnoughItems to ItemsProcNotProcessed are cast across unchanged, so the
// two enums must agree in that range. Any other value counts as no refusal.
ProtocolManager::ProtocolApplicationStatus_t ProtocolManager::toProtocolApplicationStatus(ItemsProcStatus_t status) {
    if (status >= ItemsProcNotEnoughItems && status <= ItemsProcNotProcessed) {
        return static_cast<ProtocolApplicationStatus_t>(status);
    }
    return ProtocolStatus::ProtocolStarted;
}

// Refuses every start while the program is ending, except an unrecorded null protocol, which still
// goes out as a stop.
bool ProtocolManager::refusedAtEnding(const ProtocolWidget* protocol, bool record) {
    const QString why = startgate::closedBy();
    if (why.isEmpty() || (protocol->isNullProtocol() && !record)) {
        return false;
    }
    // The program's own protocols (offset compensation, zero-current clamp) have no name.
    const QString name = protocol->getName();
    const QString which = name.isEmpty() ? QStringLiteral("The program's own protocol")
                                         : QStringLiteral("\"%1\"").arg(name);
    qWarning("%s is not started%s: the program ends on %s", qPrintable(which), record ? " and nothing is recorded" : "",
             qPrintable(why));
    return true;
}

ProtocolManager::ProtocolApplicationStatus_t ProtocolManager::startProtocol(ProtocolWidget* protocol, bool record) {
    if (refusedAtEnding(protocol, record)) {
        return ProtocolStatus::ProtocolProgramEnding;
    }
    // Remembered before the checks below, so onProtocolEnded replays this protocol even if it is
    // refused further down.
    lastProtocol = protocol;
    lastRecord = record;

    // Hold and sweeps are read before setProtocolItems.
    const dvkCommLib::Measurement hold = protocol->getHold();
    const int sweeps = protocol->getSweepsNum();
    const bool currentClamp = protocol->getClampingModality() != 0;

    protocol->setProtocolItems();
    protocol->setProcessingStatus();
    protocol->setAnalysisCursors();
    protocol->setTriggerCursors();
    const ProtocolItems items = protocol->getProtocolItems();
    const ProtocolApplicationStatus_t refused = toProtocolApplicationStatus(protocol->getProcessingStatus());
    if (refused != ProtocolStatus::ProtocolStarted) {
        return refused;
    }
    // Inhibition is checked only after the items were built.
    if (protocol->isInhibited()) {
        return ProtocolStatus::ProtocolInhibited;
    }

    const dvkCommLib::ErrorCodes_t code =
        sendProtocol(protocol, items, currentClamp, static_cast<uint16_t>(sweeps), hold);
    if (code != dvkCommLib::Success) {
        // A stop's result is never shown: a model without the list's clamp mode refuses that
        // list's stop protocol at every connection and disconnection.
        if (protocol->isNullProtocol()) {
            qWarning("The device refused a stop protocol: %s", qPrintable(commLibCode2error(code)));
        } else if (deviceErrorBox) {
            deviceErrorBox(code);
        }
        return ProtocolStatus::ProtocolDeviceRefused;
    }

    // Changed only on a start the device accepted.
    lastStartedType = protocol->getType();
    protocol->resetConsumerRequests();
    if (record) {
        protocol->setConsumerRequest(ProtocolConsumerRecording);
    }
    emit protocolStarted(protocolId, protocol);
    // saveLast uses this id, so recorded runs and stop protocols never change what is saved.
    if (!record && !protocol->isNullProtocol()) {
        savedRunId = protocolId;
    }
    // The id advances after the signal, so listeners see the id the device ran.
    onIncreaseProtocolId();
    return ProtocolStatus::ProtocolStarted;
}

// The first device error returns at once and nothing after it is sent.
dvkCommLib::ErrorCodes_t ProtocolManager::sendProtocol(ProtocolWidget* protocol, const ProtocolItems& items,
                                                       bool currentClamp, uint16_t sweeps,
                                                       const dvkCommLib::Measurement& hold) {
    // Before the triggers: its handler may send the other list's stop protocol, whose own
    // trigger terminator would overwrite this protocol's first slot.
    if (currentClamp) {
        emit currentApplied();
    }
    dvkCommLib::ErrorCodes_t code = sendTriggers(protocol);
    if (code != dvkCommLib::Success) {
        return code;
    }
    // Read after currentApplied(), whose handler may have advanced it.
    const uint16_t id = protocolId;
    const auto itemsNum = static_cast<uint16_t>(items.size());
    code = currentClamp ? lib->setCurrentProtocolStructure(id, itemsNum, sweeps, hold)
                        : lib->setVoltageProtocolStructure(id, itemsNum, sweeps, hold);
    if (code != dvkCommLib::Success) {
        return code;
    }

    const int32_t prefix = protocol->getStimulusPrefix();
    // The prefix applies to all four level members for every item.
    level0.prefix = level1.prefix = level2.prefix = level3.prefix = prefix;
    for (int i = 0; i < items.size(); i++) {
        code = sendItem(*items.at(i), static_cast<uint16_t>(i), currentClamp);
        if (code != dvkCommLib::Success) {
            return code;
        }
    }
    // A secondary device receives its items but gets no start command here.
    if (secondaryDevice) {
        return dvkCommLib::Success;
    }
    code = lib->startProtocol();
    // Every model but the two automated-station editions answers the start command with 0x50000
    // and starts on its items.
    return dvkCommLib::isRefusal(code) ? code : dvkCommLib::Success;
}

// Each trigger goes to the output slot of its position in the list; the first failure stops the
// loop.
dvkCommLib::ErrorCodes_t ProtocolManager::sendTriggers(ProtocolWidget* protocol) {
    const TriggerCursors triggers = protocol->getTriggerCursors();
    for (int i = 0; i < triggers.size(); i++) {
        const TriggerCursor& entry = *triggers.at(i);
        // The trigger time is sent in seconds with no prefix.
        const dvkCommLib::Measurement time{entry.time, dvkCommLib::UnitPfxNone, "s"};
        const dvkCommLib::ErrorCodes_t code = lib->setDigitalTriggerOutput(
            static_cast<unsigned short>(i), entry.terminator, entry.rising, static_cast<unsigned short>(entry.id), time);
        if (code != dvkCommLib::Success) {
            return code;
        }
    }
    return dvkCommLib::Success;
}

// Only the value fields of the shared members are set per item: a step uses level0 and level1, a
// ramp level0 and level2, and a sine level0 and level3. An unknown type sends nothing and reports
// Success.
dvkCommLib::ErrorCodes_t ProtocolManager::sendItem(const ProtocolItem& item, uint16_t index, bool currentClamp) {
    const auto next = static_cast<uint16_t>(item.nextItem);
    const auto reps = static_cast<uint16_t>(item.repsNum);
    const uint16_t apply = item.applySteps ? 1 : 0;
    switch (item.type) {
    case ProtocolItemStep: {
        const auto& step = static_cast<const ProtocolXStepTStepItem&>(item);
        level0.value = step.x0;
        level1.value = step.xStep;
        duration.value = step.t0;
        durationStep.value = step.tStep;
        return currentClamp ? lib->currStepTimeStep(level0, level1, duration, durationStep, index, next, reps, apply)
                            : lib->voltStepTimeStep(level0, level1, duration, durationStep, index, next, reps, apply);
    }
    case ProtocolItemRamp: {
        const auto& ramp = static_cast<const ProtocolXRampItem&>(item);
        level0.value = ramp.x0;
        level2.value = ramp.xFinal;
        duration.value = ramp.t0;
        return currentClamp ? lib->currRamp(level0, level2, duration, index, next, reps, apply)
                            : lib->voltRamp(level0, level2, duration, index, next, reps, apply);
    }
    case ProtocolItemSin: {
        const auto& sine = static_cast<const ProtocolXSinItem&>(item);
        level0.value = sine.x0;
        level3.value = sine.xAmp;
        frequency.value = sine.freq;
        return currentClamp ? lib->currSin(level0, level3, frequency, index, next, reps, apply)
                            : lib->voltSin(level0, level3, frequency, index, next, reps, apply);
    }
    }
    return dvkCommLib::Success;
}

// Builds the items and a recording request but no trigger cursors, then asks for the save under
// the id of the last plain run.
void ProtocolManager::saveLast(ProtocolWidget* protocol) {
    if (!startgate::closedBy().isEmpty()) {
        qWarning("The last run is not saved: the program ends on %s", qPrintable(startgate::closedBy()));
        return;
    }
    protocol->setProtocolItems();
    protocol->setProcessingStatus();
    protocol->setAnalysisCursors();
    protocol->resetConsumerRequests();
    protocol->setConsumerRequest(ProtocolConsumerRecording);
    emit protocolSaveRequest(savedRunId, protocol);
}

ProtocolType_t ProtocolManager::getLastStartedType() const {
    return lastStartedType;
}

void ProtocolManager::setSecondaryDevice(bool secondary) {
    secondaryDevice = secondary;
}

unsigned int ProtocolManager::getProtocolId() const {
    return protocolId;
}

unsigned int ProtocolManager::getSavedRunId() const {
    return savedRunId;
}

void ProtocolManager::setDeviceErrorBox(DeviceErrorBox box) {
    deviceErrorBox = std::move(box);
}

// The cast wraps the id at 16 bits: 65535 becomes 0.
void ProtocolManager::onIncreaseProtocolId() {
    protocolId = static_cast<uint16_t>(protocolId + 1);
}

// On a secondary device, each ending restarts the last protocol with the same record flag; the
// start's result is not used.
void ProtocolManager::onProtocolEnded() {
    if (secondaryDevice && !lastProtocol.isNull()) {
        startProtocol(lastProtocol.data(), lastRecord);
    }
}
