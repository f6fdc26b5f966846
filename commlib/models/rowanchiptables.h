#ifndef DVKCOMMLIB_ROWANCHIPTABLES_H
#define DVKCOMMLIB_ROWANCHIPTABLES_H

#include <array>

#include "commlibtypes.h"
#include "messagedispatcher_dravik.h"
#include "rowanarithmetic.h"

// The compensation tables of the Rowan chip, which every board built on it declares.
namespace dvkCommLib::rowan {

// Every control of the family layer's value list; the leak entry stays unset,
// since the chip has two leak controls.
std::array<CompensationControl_t, MessageDispatcher_Dravik::CompensationValuesNum> compensationControls();
// Leak control A serves the voltage-clamp current ranges 0 and 1, B the others.
CompensationControl_t leakControlA();
CompensationControl_t leakControlB();
constexpr uint16_t LeakControlBFromRange = 2;
// The chip's own register ranges; the prediction time-constant range is that control's.
RegisterRanges_t registerRanges(const CompensationControl_t& predictionTau);

// The steps that a board's gain stages set; the other range and protocol entries are the chip's.
struct BoardScale_t {
    std::array<double, 2> ccCurrentSteps;             // the +-2500 pA (pA) and +-100 nA (nA) ranges
    double vcVoltageStep;                             // the +-500 mV range (mV)
    double voltageProtocolResolution;                 // V per code
    std::array<double, 2> currentProtocolResolution; // A per code, per current-clamp range
    double offsetStep;                                // mV per offset code, 65536 codes about 0
};
// The Rowan board's, which the multi-channel boards share.
BoardScale_t rowanBoardScale();

} // namespace dvkCommLib::rowan

#endif
