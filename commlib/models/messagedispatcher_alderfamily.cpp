/*
 * Shared body of the boards built on the Alder tables: it fills the common ranges, rates, protocol
 * limits and compensation controls, and it keeps the register codes last written for each channel.
 * A board's constructor calls buildBoard, which runs the board's four fills and then selects first
 * entries. Compensation writes pass through fillCompensationsRegistersTxData and then
 * updateWrittenCompesantionValues for the same channel. The mark helpers, called by older-firmware
 * constructors after their parents', adjust name, notes and features.
 */
#include "messagedispatcher_alderfamily.h"

#include "aldertables.h"
#include "boardtables.h"

using namespace dvkCommLib;

MessageDispatcher_AlderFamily::MessageDispatcher_AlderFamily(std::string deviceId)
    : MessageDispatcher_Dravik(std::move(deviceId)) {
}

MessageDispatcher_AlderFamily::~MessageDispatcher_AlderFamily() = default;

// Called from the board's constructor body, where the board's own fills are the ones called.
void MessageDispatcher_AlderFamily::buildBoard(const char* modelName) {
    fillChannelsAndRanges();
    fillSwitches();
    fillRegistersAndLimits();
    fillCompensations();
    deviceName = modelName;
    // The versioned name starts equal to the model name, so renameModel finds an empty suffix
    // until a firmware mark adds one.
    deviceVersionedName = deviceName;
    // Runs last, once every table the fills set exists.
    selectFirstEntries();
}

void MessageDispatcher_AlderFamily::initializeCompensations() {
    MessageDispatcher_Dravik::initializeCompensations();
    // Runs after the base reset, with one row of codes per current channel.
    writtenCodes.reset(currentChannelsNum, initialRegisterCodes());
}

bool MessageDispatcher_AlderFamily::fillCompensationsRegistersTxData(std::vector<uint16_t>& txDataMessage) {
    // Not ready: false, and the message is left untouched.
    if (!compensationsReady()) {
        return false;
    }
    const uint16_t c = compensationsChannel;
    // The channel's register block starts at channel times stride: channel 1 with a stride of 8
    // starts at register 8.
    return writtenCodes.fill(txDataMessage, static_cast<uint16_t>(c * registerStride), c, selectedChannelCodes());
}

void MessageDispatcher_AlderFamily::updateWrittenCompesantionValues(const std::vector<uint16_t>& txDataMessage) {
    // Records what was sent for the channel selected now, so it has to follow the fill made for
    // that same channel.
    writtenCodes.record(txDataMessage, compensationsChannel);
}

void MessageDispatcher_AlderFamily::readCompensationValues(CompensationValues_t& v) const {
    v.pipette = compensationValue(ValuePipetteCapacitance);
    v.membrane = compensationValue(ValueMembraneCapacitance);
    v.access = compensationValue(ValueAccessResistance);
    v.correction = compensationValue(ValueResistanceCorrectionPercentage);
    v.prediction = compensationValue(ValueResistancePredictionPercentage);
}

void MessageDispatcher_AlderFamily::fillAlderVoltageClampRanges() {
    vcCurrentRangesArray = alder::vcCurrentRanges();
    // A single range of -500 ... 500 mV with a resolution of 1 mV.
    vcVoltageRangesArray = {{-500.0, 500.0, 1.0, PfxMilli, "V"}};
}

void MessageDispatcher_AlderFamily::fillAlderSampling() {
    samplingRatesArray = alder::samplingRates();
    realSamplingRatesArray = alder::realSamplingRates();
    filterRatiosArray = {{2.0, UnitPfxNone, " "}};
    upsamplingRatiosArray = {{1.0, UnitPfxNone, " "}};
    voltageStimulusLpfs = {"No filter"};
}

void MessageDispatcher_AlderFamily::fillAlderProtocolLimits() {
    maxProtocolItems = alder::MaxProtocolItems;
    outputTriggersNum = alder::OutputTriggersNum;
    maxOutputTriggers = alder::MaxOutputTriggers;
    protocolStepImplemented = true;
    protocolRampImplemented = true;
    // Sine items are not offered by these boards.
    protocolSinImplemented = false;
    voltageProtocolMin = {alder::VoltageProtocolMin};
    voltageProtocolMax = {alder::VoltageProtocolMax};
    voltageProtocolStep = {alder::VoltageProtocolStep};
    voltageProtocolResolution = {alder::VoltageProtocolResolution};
    timeProtocolMin = alder::TimeProtocolMin;
    timeProtocolMax = alder::TimeProtocolMax;
    timeProtocolStep = alder::TimeProtocolStep;
    frequencyProtocolMin = alder::FrequencyProtocolMin;
    frequencyProtocolMax = alder::FrequencyProtocolMax;
    frequencyProtocolStep = alder::FrequencyProtocolStep;
    frequencyProtocolResolution = alder::FrequencyProtocolResolution;

    maxDataMessageSize = alder::MaxDataMessageSize;
    liquidJunctionControl = alder::offsetControl();
    offsetCodeResolution = alder::OffsetCodeResolution;
    offsetZeroCode = alder::OffsetZeroCode;
}

void MessageDispatcher_AlderFamily::fillAlderCompensationControls(const RegisterScale_t& pipette) {
    compensationControls[ValuePipetteCapacitance] = compensationControl(
        true, pipette.min, pipette.max, 16, pipette.step, 2, 0.0, PfxPico, "F", "Pipette\nCapacitance");
    compensationControls[ValueAccessResistance] = accessResistanceControl();
    compensationControls[ValueResistanceCorrectionPercentage] = correctionPercentageControl();
    compensationControls[ValueResistancePredictionPercentage] = predictionPercentageControl();
}

void MessageDispatcher_AlderFamily::markOlderFirmware(const char* suffix, const std::string& notes) {
    upgradeNotes += notes;
    // The name is replaced, not extended: for the V00 class the V01 mark runs first and this one
    // then gives DravikAlder_V00, while the notes accumulate.
    deviceVersionedName = deviceName + suffix;
}

void MessageDispatcher_AlderFamily::markWithoutHoldTuners(const char* suffix) {
    std::string notes;
    // The notes are chosen before the tuners are switched off below; in the other order no note
    // would be written.
    if (voltageHoldTunerImplemented) {
        notes += "- Implemented holding voltage tuner\n";
    }
    if (currentHoldTunerImplemented) {
        notes += "- Implemented holding current tuner\n";
    }
    markOlderFirmware(suffix, notes);
    voltageHoldTunerImplemented = false;
    currentHoldTunerImplemented = false;
}

void MessageDispatcher_AlderFamily::markWithoutDigitalOutput(const char* suffix) {
    markOlderFirmware(suffix, "- Implemented programmable digital output\n");
    maxOutputTriggers = 1;
}

void MessageDispatcher_AlderFamily::renameModel(const std::string& modelName) {
    // Example: DravikAlder_V01 renamed to X keeps _V01 and reads X_V01; a versioned name that does
    // not start with the model name loses its suffix.
    const std::string suffix = deviceVersionedName.compare(0, deviceName.size(), deviceName) == 0
                                   ? deviceVersionedName.substr(deviceName.size())
                                   : "";
    deviceName = modelName;
    deviceVersionedName = modelName + suffix;
}
