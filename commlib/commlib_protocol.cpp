// The front end's protocol operations: 0x30003 without a device, else the
// connected dispatcher's answer.
#include "commlib.h"

#include "commlibforward.h"
#include "messagedispatcher.h"

namespace dvkCommLib {

// Every method in this file expands FORWARD, which reads messageDispatcher on each call and
// returns ErrorDeviceNotConnected while it is null; otherwise the dispatcher's own return value
// comes back unchanged. No argument is checked or converted at this layer.
ErrorCodes_t CommLib::setDigitalTriggerOutput(unsigned short triggerIdx, bool terminator, bool polarity,
                                              unsigned short triggerId, Measurement delay) { FORWARD(setDigitalTriggerOutput(triggerIdx, terminator, polarity, triggerId, delay)); }

// This layer keeps no protocol state between calls, so any ordering between setting the structure,
// defining items and startProtocol is left to the dispatcher. vRest is passed through as the
// Measurement the caller built, unit prefix included.
ErrorCodes_t CommLib::setVoltageProtocolStructure(unsigned short protId, unsigned short itemsNum,
                                                  unsigned short sweepsNum, Measurement vRest) { FORWARD(setVoltageProtocolStructure(protId, itemsNum, sweepsNum, vRest)); }

// currentItem, nextItem, repsNum and applySteps are forwarded as given. Nothing here compares
// currentItem or nextItem with the itemsNum passed to setVoltageProtocolStructure.
ErrorCodes_t CommLib::voltStepTimeStep(Measurement v0, Measurement vStep, Measurement t0, Measurement tStep,
                                       unsigned short currentItem, unsigned short nextItem, unsigned short repsNum,
                                       unsigned short applySteps) { FORWARD(voltStepTimeStep(v0, vStep, t0, tStep, currentItem, nextItem, repsNum, applySteps)); }

// Same forwarding as voltStepTimeStep, with a final value and a duration in place of the step
// increments.
ErrorCodes_t CommLib::voltRamp(Measurement v0, Measurement vFinal, Measurement t, unsigned short currentItem,
                               unsigned short nextItem, unsigned short repsNum, unsigned short applySteps) { FORWARD(voltRamp(v0, vFinal, t, currentItem, nextItem, repsNum, applySteps)); }

// freq is forwarded untouched, so a zero or negative frequency reaches the dispatcher as is.
ErrorCodes_t CommLib::voltSin(Measurement v0, Measurement vAmp, Measurement freq, unsigned short currentItem,
                              unsigned short nextItem, unsigned short repsNum, unsigned short applySteps) { FORWARD(voltSin(v0, vAmp, freq, currentItem, nextItem, repsNum, applySteps)); }

// With no device this returns ErrorDeviceNotConnected, exactly like the setup calls, so a caller
// cannot tell from the code alone which call failed for that reason.
ErrorCodes_t CommLib::startProtocol() { FORWARD(startProtocol()); }

// Current-clamp counterpart of setVoltageProtocolStructure; iRest is forwarded in the same way.
ErrorCodes_t CommLib::setCurrentProtocolStructure(unsigned short protId, unsigned short itemsNum,
                                                  unsigned short sweepsNum, Measurement iRest) { FORWARD(setCurrentProtocolStructure(protId, itemsNum, sweepsNum, iRest)); }

// Mirrors voltStepTimeStep with currents in place of voltages; the item indices are not validated
// here either.
ErrorCodes_t CommLib::currStepTimeStep(Measurement i0, Measurement iStep, Measurement t0, Measurement tStep,
                                       unsigned short currentItem, unsigned short nextItem, unsigned short repsNum,
                                       unsigned short applySteps) { FORWARD(currStepTimeStep(i0, iStep, t0, tStep, currentItem, nextItem, repsNum, applySteps)); }

ErrorCodes_t CommLib::currRamp(Measurement i0, Measurement iFinal, Measurement t, unsigned short currentItem,
                               unsigned short nextItem, unsigned short repsNum, unsigned short applySteps) { FORWARD(currRamp(i0, iFinal, t, currentItem, nextItem, repsNum, applySteps)); }

ErrorCodes_t CommLib::currSin(Measurement i0, Measurement iAmp, Measurement freq, unsigned short currentItem,
                              unsigned short nextItem, unsigned short repsNum, unsigned short applySteps) { FORWARD(currSin(i0, iAmp, freq, currentItem, nextItem, repsNum, applySteps)); }

} // namespace dvkCommLib
