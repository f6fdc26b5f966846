// The Rowan chip's compensation tables, the same on every board built on it.
#include "rowanchiptables.h"

namespace dvkCommLib::rowan {

namespace {

CompensationControl_t control(double min, double max, double steps, double step, int32_t decimals,
                                          double value, int32_t prefix, const char* unit, const char* name) {
    CompensationControl_t c;
    c.implemented = true;
    c.min = min;
    c.max = max;
    c.maxCompensable = max;
    c.steps = steps;
    c.step = step;
    c.decimals = decimals;
    c.value = value;
    c.prefix = prefix;
    c.unit = unit;
    c.name = name;
    return c;
}

constexpr int32_t Pico = 1, Nano = 2, Micro = 3, Mega = 7;

} // namespace

std::array<CompensationControl_t, MessageDispatcher_Dravik::CompensationValuesNum> compensationControls() {
    using D = MessageDispatcher_Dravik;
    std::array<CompensationControl_t, D::CompensationValuesNum> c{};
    const CompensationControl_t pipette =
        control(0.0, 31.875, 256.0, 0.125, 2, 0.0, Pico, "F", "Pipette\nCapacitance");
    c[D::ValuePipetteCapacitance] = pipette;
    c[D::ValueCCPipetteCapacitance] = pipette;
    c[D::ValueMembraneCapacitance] = control(5.0, 358.75, 2265.0, 0.15625, 1, 5.0, Pico, "F", "Membrane\nCapacitance");
    c[D::ValueAccessResistance] = control(0.0, 100.0, 1001.0, 0.1, 1, 0.0, Mega, "Ohm", "Access\nResistance");
    c[D::ValueResistanceCorrectionPercentage] =
        control(0.0, 100.0, 101.0, 1.0, 1, 0.0, UnitPfxNone, "%", "Correction\nPercentage");
    c[D::ValueResistancePredictionPercentage] =
        control(0.0, 150.0, 151.0, 1.0, 1, 100.0, UnitPfxNone, "%", "Prediction\nPercentage");
    // Not offered, but its range is the chip's prediction time-constant range.
    c[D::ValueResistancePredictionTau] = control(0.0, 2550.0, 256.0, 10.0, 1, 0.0, Micro, "s", "Prediction\nTau");
    c[D::ValueResistancePredictionTau].implemented = false;
    c[D::ValueBridgeBalanceResistance] =
        control(0.0, 40.0, 256.0, 40.0 / 255.0, 2, 0.0, Mega, "Ohm", "Bridge\nResistance");
    return c;
}

CompensationControl_t leakControlA() {
    return control(0.0, 19.921875, 256.0, 0.078125, 2, 0.0, Nano, "S", "Leak\nConductance");
}

CompensationControl_t leakControlB() {
    return control(0.0, 199.21875, 256.0, 0.78125, 1, 0.0, Nano, "S", "Leak\nConductance");
}

RegisterRanges_t registerRanges(const CompensationControl_t& predictionTau) {
    RegisterRanges_t r;
    r.membraneFine = {5.0, 0.15625, 44.84375};
    r.membraneCoarse = {40.0, 1.25, 358.75};
    r.timeConstant = {0.0, 6.25, 1593.75};
    r.correction = {0.0, 0.1, 25.5};
    r.predictionTau = spanOf(predictionTau);
    r.correctionPercentDivisor = 100.0;
    r.predictionPercentDivisor = 100.0;
    r.predictionDivisor = 2.0;
    return r;
}

} // namespace dvkCommLib::rowan
