/*
 * Builds the list of reasons why a membrane test estimate may be inaccurate, and which value rows
 * to mark, from the result and whatever amplifier conditions are known. It also picks what the
 * compensate button may send. Each mode has its own assessor, which appends one text per condition
 * that holds, in a fixed order. An empty reason text means no warning.
 */
#include "membranetestassessment.h"

#include "measurementtext.h"

#include <cmath>

namespace {

const dvkCommLib::Measurement rangeLimit{15.0, 2, "A"};    // 15 nA, both modes
const dvkCommLib::Measurement rateLimit{8.0, 6, "Hz"};     // 8 kHz, both modes
const double lowSealResistance = 2e8;                      // ohm
const double lowMembraneCapacitance = 2e-12;               // farad

const char* const lowResistanceReason = "\n- low resistance estimated. Capacitance\n  estimation might be unreliable";
const char* const lowCapacitanceReason = "\n- low membrane capacitance estimated.\n  Probably not yet in whole cell";
const char* const lowRangeReason = "\n- low current range may cause front-end\n  saturation";
const char* const lowRateReason = "\n- low sampling rate for current peaks";
const char* const pipetteOnReason = "\n- active pipette compensation affects\n  current traces";
const char* const pipetteOffReason = "\n- compensate pipette before estimating\n  membrane parameters";
const char* const membraneOnReason = "\n- active membrane compensation affects\n  current traces";
const char* const resistanceOnReason = "\n- active resistance compensation affects\n  current traces";

// A missing range gives no reason; the same holds for the sampling rate below.
bool rangeIsLow(const MembraneTestConditions& conditions) {
    return conditions.currentRange && isBelowLimit(*conditions.currentRange, rangeLimit);
}

bool rateIsLow(const MembraneTestConditions& conditions) {
    return conditions.samplingRate && isBelowLimit(*conditions.samplingRate, rateLimit);
}

// Appends in call order, so the warning lists reasons in the order they are checked.
void add(QString& reasons, bool holds, const char* reason) {
    if (holds) {
        reasons += QString::fromUtf8(reason);
    }
}

MembraneTestAssessment assessCellAttached(const MembraneTestResult_t& res, const MembraneTestConditions& conditions) {
    MembraneTestAssessment a;
    const bool rangeLow = rangeIsLow(conditions);
    const std::optional<CompensationAnswers>& c = conditions.compensations;
    const bool resistanceOn = c && (c->resistanceCompensated || c->resistanceCorrected || c->resistancePredicted);
    // A NaN resistance fails the comparison and adds no reason here.
    add(a.reasons, res.totalResistance < lowSealResistance, lowResistanceReason);
    add(a.reasons, rangeLow, lowRangeReason);
    add(a.reasons, rateIsLow(conditions), lowRateReason);
    add(a.reasons, c && c->pipetteCompensated, pipetteOnReason);
    add(a.reasons, c && c->membraneCompensated, membraneOnReason);
    add(a.reasons, resistanceOn, resistanceOnReason);
    // Row 0 is marked only by low range or resistance compensation, row 1 by any reason, and row 2
    // never, since that row is hidden in this mode.
    a.rowsOk = {!(rangeLow || resistanceOn), a.reasons.isEmpty(), true};
    return a;
}

MembraneTestAssessment assessWholeCell(const MembraneTestResult_t& res, const MembraneTestConditions& conditions) {
    MembraneTestAssessment a;
    const std::optional<CompensationAnswers>& c = conditions.compensations;
    // Written as a negated comparison so that a NaN capacitance also adds the reason.
    add(a.reasons, !(res.membraneCapacitance >= lowMembraneCapacitance), lowCapacitanceReason);
    add(a.reasons, rangeIsLow(conditions), lowRangeReason);
    add(a.reasons, rateIsLow(conditions), lowRateReason);
    add(a.reasons, c && !c->pipetteCompensated, pipetteOffReason);
    add(a.reasons, c && c->membraneCompensated, membraneOnReason);
    // Correction and prediction alone are no reason here.
    add(a.reasons, c && c->resistanceCompensated, resistanceOnReason);
    const bool ok = a.reasons.isEmpty();
    // In whole-cell mode any reason marks all three rows.
    a.rowsOk = {ok, ok, ok};
    return a;
}

} // namespace

const QString membraneTestReasonsHeader = QStringLiteral("Estimation may be inaccurate for the\nfollowing reasons:");

bool isBelowLimit(const dvkCommLib::Measurement& a, const dvkCommLib::Measurement& limit) {
    // Different units can't be compared, so they are never "below".
    if (a.unit != limit.unit) {
        return false;
    }
    if (a.prefix < limit.prefix) {
        // Each prefix step is taken as a factor of 1000, and the value on the larger prefix is
        // scaled down to the smaller one. For example, a = 8000 at prefix 1 against 15 at prefix 2
        // compares 8000 < 15000, which is true.
        return a.value < limit.value * std::pow(1000.0, limit.prefix - a.prefix);
    }
    return a.value * std::pow(1000.0, a.prefix - limit.prefix) < limit.value;
}

MembraneTestAssessment assessMembraneTest(int mode, const MembraneTestResult_t& res,
                                          const MembraneTestConditions& conditions) {
    switch (mode) {
    case ModeCellAttached:
        return assessCellAttached(res, conditions);
    case ModeWholeCell:
        return assessWholeCell(res, conditions);
    default:
        // Other modes, such as compensated values, give no reasons and leave every row unmarked.
        return {QString(), {true, true, true}};
    }
}

CompensateDecision_t compensateDecision(int mode, const dvkCommLib::Measurement& pipetteCapacitance,
                                        const dvkCommLib::Measurement& membraneCapacitance,
                                        const dvkCommLib::Measurement& accessResistance) {
    // A NaN or negative estimate sends nothing, because isNonNegative is false for both.
    if (mode == ModeCellAttached && isNonNegative(pipetteCapacitance)) {
        return CompensatePipette;
    }
    if (mode == ModeWholeCell && isNonNegative(membraneCapacitance) && isNonNegative(accessResistance)) {
        return CompensateMembrane;
    }
    return CompensateNothing;
}
