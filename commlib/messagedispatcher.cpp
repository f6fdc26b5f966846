// Construction, storage and the base answers of the virtual operations.
#include "messagedispatcher.h"

#include "devicetupletable.h"
#include "ftdieeprom.h"

using namespace dvkCommLib;

// Both CRC seeds start at 0xFFFF. Every buffer is allocated once here and value-initialised by the
// empty parentheses, so the rings, descriptors and dither table all start at zero.
MessageDispatcher::MessageDispatcher(std::string deviceId) : deviceId(std::move(deviceId)) {
    rxFraming.crcSeed = 0xFFFF;
    txFraming.crcSeed = 0xFFFF;

    // A zero dither table adds nothing to converted samples until `initializeLsbNoise` fills it.
    // The byte and word rings get one element beyond their power-of-two size.
    rxRawBuffer.reset(new uint8_t[RxByteRingSize + 1]());
    rxMsgBuffer.reset(new MsgDescriptor_t[RxMsgRingSize]());
    rxDataBuffer.reset(new uint16_t[RxWordRingSize + 1]());
    txRawBuffer.reset(new uint8_t[TxFrameBufferSize]());
    txMsgBuffer.reset(new MsgDescriptor_t[TxMsgRingSize]());
    txDataBuffer.reset(new uint16_t[TxWordRingSize]());
    lsbNoiseArray.reset(new double[LsbNoiseArraySize]());

    // Each type the host sends gets an entry saying whether it waits for an acknowledgement, as
    // `hostTypeAcknowledged` decides. A type left off this list gets no entry.
    const uint16_t hostTypes[] = {MsgAck, MsgNack, MsgPing, MsgSamplingRate, MsgFilterRatio, MsgUpsamplingRatio,
                                  MsgSwitchCtrl, MsgRegistersCtrl, MsgFpgaReset, MsgVoltageProtocolStruct,
                                  MsgVoltageStepTimeStep, MsgVoltageRamp, MsgVoltageSin, MsgStartProtocol,
                                  MsgCurrentProtocolStruct, MsgCurrentStepTimeStep, MsgCurrentRamp, MsgCurrentSin,
                                  MsgDigitalOffsetComp, MsgDigitalOffsetCompInquiry, MsgZap, MsgDigitalTriggerOutput};
    for (uint16_t type : hostTypes) {
        txAckMap[type] = hostTypeAcknowledged(type);
    }
    // Each device type gets an entry saying whether the host answers it with an acknowledgement
    // once queued, as `deviceTypeAcknowledged` decides.
    const uint16_t deviceTypes[] = {MsgDevAck,      MsgDevNack,         MsgDevPing,       MsgDevFpgaResetDone,
                                    MsgDevProtocolHeader, MsgDevData, MsgDevProtocolTail, MsgDevSaturation,
                                    MsgDevDigitalOffsetComp};
    for (uint16_t type : deviceTypes) {
        rxAckMap[type] = deviceTypeAcknowledged(type);
    }
}

MessageDispatcher::~MessageDispatcher() {
    // Threads must have been joined by disconnect; this is the last line of defence.
    if (rxThread.joinable() || txThread.joinable()) {
        // Threads are stopped before the reader is deleted, so no thread outlives the objects it
        // uses.
        stopTransportThreads();
    }
    // The dispatcher owns the reader it was given; deleting a null pointer does nothing.
    delete ftdiEeprom;
}

// These macros write the base bodies. Compensation setters answer `ErrorCommandNotImplemented` and
// ignore their unnamed argument, while capability and option or control queries answer
// `ErrorFeatureNotImplemented`. A model overrides only the ones it supports.
#define NOT_IMPLEMENTED_BOOL(name)                                                                                     \
    ErrorCodes_t MessageDispatcher::name(bool) { return ErrorCommandNotImplemented; }
#define NOT_IMPLEMENTED_IDX(name)                                                                                      \
    ErrorCodes_t MessageDispatcher::name(uint16_t) { return ErrorCommandNotImplemented; }
#define NOT_IMPLEMENTED_MEAS(name)                                                                                     \
    ErrorCodes_t MessageDispatcher::name(Measurement) { return ErrorCommandNotImplemented; }
#define NOT_OFFERED(name)                                                                                              \
    ErrorCodes_t MessageDispatcher::name() { return ErrorFeatureNotImplemented; }
#define NOT_OFFERED_OPTIONS(name)                                                                                      \
    ErrorCodes_t MessageDispatcher::name(std::vector<std::string>&) { return ErrorFeatureNotImplemented; }
#define NOT_OFFERED_CONTROL(name)                                                                                      \
    ErrorCodes_t MessageDispatcher::name(CompensationControl_t&) { return ErrorFeatureNotImplemented; }

// Each virtual compensation operation declared in the header needs one line here, using the macro
// that matches its parameter type.
NOT_IMPLEMENTED_IDX(setCompensationsChannel)
NOT_IMPLEMENTED_BOOL(turnVoltageCompensationsOn)
NOT_IMPLEMENTED_BOOL(turnCurrentCompensationsOn)
NOT_IMPLEMENTED_BOOL(turnPipetteCompensationOn)
NOT_IMPLEMENTED_BOOL(turnCCPipetteCompensationOn)
NOT_IMPLEMENTED_BOOL(turnMembraneCompensationOn)
NOT_IMPLEMENTED_BOOL(turnResistanceCompensationOn)
NOT_IMPLEMENTED_BOOL(turnResistanceCorrectionOn)
NOT_IMPLEMENTED_BOOL(turnResistancePredictionOn)
NOT_IMPLEMENTED_BOOL(turnLeakConductanceCompensationOn)
NOT_IMPLEMENTED_BOOL(turnBridgeBalanceCompensationOn)
NOT_IMPLEMENTED_IDX(setPipetteCompensationOptions)
NOT_IMPLEMENTED_IDX(setCCPipetteCompensationOptions)
NOT_IMPLEMENTED_IDX(setMembraneCompensationOptions)
NOT_IMPLEMENTED_IDX(setResistanceCompensationOptions)
NOT_IMPLEMENTED_IDX(setResistanceCorrectionOptions)
NOT_IMPLEMENTED_IDX(setResistancePredictionOptions)
NOT_IMPLEMENTED_IDX(setLeakConductanceCompensationOptions)
NOT_IMPLEMENTED_IDX(setBridgeBalanceCompensationOptions)
NOT_IMPLEMENTED_MEAS(setPipetteCapacitance)
NOT_IMPLEMENTED_MEAS(setCCPipetteCapacitance)
NOT_IMPLEMENTED_MEAS(setMembraneCapacitance)
NOT_IMPLEMENTED_MEAS(setAccessResistance)
NOT_IMPLEMENTED_MEAS(setResistanceCorrectionPercentage)
NOT_IMPLEMENTED_MEAS(setResistanceCorrectionLag)
NOT_IMPLEMENTED_MEAS(setResistancePredictionPercentage)
NOT_IMPLEMENTED_MEAS(setResistancePredictionBandwidthGain)
NOT_IMPLEMENTED_MEAS(setResistancePredictionTau)
NOT_IMPLEMENTED_MEAS(setLeakConductance)
NOT_IMPLEMENTED_MEAS(setBridgeBalanceResistance)
NOT_OFFERED(hasPipetteCompensation)
NOT_OFFERED(hasCCPipetteCompensation)
NOT_OFFERED(hasMembraneCompensation)
NOT_OFFERED(hasResistanceCompensation)
NOT_OFFERED(hasResistanceCorrection)
NOT_OFFERED(hasResistancePrediction)
NOT_OFFERED(hasLeakConductanceCompensation)
NOT_OFFERED(hasBridgeBalanceCompensation)
NOT_OFFERED_OPTIONS(getPipetteCompensationOptions)
NOT_OFFERED_OPTIONS(getCCPipetteCompensationOptions)
NOT_OFFERED_OPTIONS(getMembraneCompensationOptions)
NOT_OFFERED_OPTIONS(getResistanceCompensationOptions)
NOT_OFFERED_OPTIONS(getResistanceCorrectionOptions)
NOT_OFFERED_OPTIONS(getResistancePredictionOptions)
NOT_OFFERED_OPTIONS(getLeakConductanceCompensationOptions)
NOT_OFFERED_OPTIONS(getBridgeBalanceCompensationOptions)
NOT_OFFERED_CONTROL(getPipetteCapacitanceControl)
NOT_OFFERED_CONTROL(getCCPipetteCapacitanceControl)
NOT_OFFERED_CONTROL(getMembraneCapacitanceControl)
NOT_OFFERED_CONTROL(getAccessResistanceControl)
NOT_OFFERED_CONTROL(getResistanceCorrectionPercentageControl)
NOT_OFFERED_CONTROL(getResistanceCorrectionLagControl)
NOT_OFFERED_CONTROL(getResistancePredictionPercentageControl)
NOT_OFFERED_CONTROL(getResistancePredictionBandwidthGainControl)
NOT_OFFERED_CONTROL(getResistancePredictionTauControl)
NOT_OFFERED_CONTROL(getLeakConductanceControl)
NOT_OFFERED_CONTROL(getBridgeBalanceResistanceControl)

void MessageDispatcher::initializeCompensations() {
}

DeviceTuple_t MessageDispatcher::getDeviceTuple() const {
    // Read from the reader on each call, so it shows that reader's latest identification.
    return ftdiEeprom != nullptr ? ftdiEeprom->getDeviceTuple() : DeviceTuple_t();
}

ErrorCodes_t MessageDispatcher::getDeviceType(DeviceTuple_t tuple, DeviceTypes_t& type) {
    // Static: the lookup needs only the tuple, not a connection.
    return lookupDeviceType(tuple, type);
}
