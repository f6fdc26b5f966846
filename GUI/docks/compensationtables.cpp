/*
 * Defines the constant rows that drive the compensations dock, with each table indexed by its
 * enum. Each group row holds its titles, row placement, clamp mode, out-of-mode look, CommLib
 * member pointers, and a knob slot range. Each knob row holds its control getter, settings key,
 * setter and whether it refreshes maxima. Two presets seed current-clamp knobs from voltage-clamp
 * ones, and the tag rows pair a group's flags with a knob's values. knobControl and
 * compensationControlLabel read a slot's control through its member pointer and format its label.
 */
#include "compensationtables.h"

namespace compensations {

using L = dvkCommLib::CommLib;

// clang-format off
const std::array<GroupRow_t, GroupsNum> groupTable = {{
    {"Pipette", " (V Clamp)", PlaceRow1, ModeVoltageClamp, OffModeReduced,
     &L::hasPipetteCompensation, &L::turnPipetteCompensationOn,
     &L::getPipetteCompensationOptions, &L::setPipetteCompensationOptions, KnobPipette, 1},
    {"Membrane", " (V Clamp)", PlaceRow1, ModeVoltageClamp, OffModeReduced,
     &L::hasMembraneCompensation, &L::turnMembraneCompensationOn,
     &L::getMembraneCompensationOptions, &L::setMembraneCompensationOptions, KnobMembrane, 2},
    {"Access Resistance", " (V Clamp)", PlaceBelowRows, ModeVoltageClamp, OffModeHidden,
     &L::hasAccessResistanceCompensation, &L::turnAccessResistanceCompensationOn,
     &L::getAccessResistanceCompensationOptions, &L::setAccessResistanceCompensationOptions,
     KnobCorrectionPercentage, 3},
    {"R. Correction", " (V Clamp)", PlaceRow2, ModeVoltageClamp, OffModeHidden,
     &L::hasAccessResistanceCorrection, &L::turnAccessResistanceCorrectionOn,
     &L::getAccessResistanceCorrectionOptions, &L::setAccessResistanceCorrectionOptions,
     KnobCorrectionPercentage, 2},
    {"R. Prediction", " (V Clamp)", PlaceRow2, ModeVoltageClamp, OffModeHidden,
     &L::hasAccessResistancePrediction, &L::turnAccessResistancePredictionOn,
     &L::getAccessResistancePredictionOptions, &L::setAccessResistancePredictionOptions,
     KnobPredictionPercentage, 2},
    {"Leak Comp.", " (V Clamp)", PlaceRow2, ModeVoltageClamp, OffModeHidden,
     &L::hasLeakConductanceCompensation, &L::turnLeakConductanceCompensationOn,
     &L::getLeakConductanceCompensationOptions, &L::setLeakConductanceCompensationOptions, KnobLeak, 1},
    {"Pipette", " (I Clamp)", PlaceRow3, ModeCurrentClamp, OffModeHidden,
     &L::hasCCPipetteCompensation, &L::turnCCPipetteCompensationOn,
     &L::getCCPipetteCompensationOptions, &L::setCCPipetteCompensationOptions, KnobCCPipette, 1},
    {"Bridge Balance", " (I Clamp)", PlaceRow3, ModeCurrentClamp, OffModeHidden,
     &L::hasBridgeBalanceCompensation, &L::turnBridgeBalanceCompensationOn,
     &L::getBridgeBalanceCompensationOptions, &L::setBridgeBalanceCompensationOptions, KnobBridgeBalance, 1},
}};

// The rows must stay in Knob_t order. Group rows cover these slots by range: Membrane covers slots
// 1–2, Correction 3–4, Prediction 5–6 and Access Resistance 3–5. Slots 3 and 4 therefore belong to
// two groups each, and so does slot 5. refreshesMaxima is true for every voltage-clamp slot except
// pipette capacitance, and false for both current-clamp slots.
const std::array<KnobRow_t, KnobsNum> knobTable = {{
    {&L::getPipetteCapacitanceControl, "Compensations/vcCpipette%1", &L::setPipetteCapacitance, false},
    {&L::getMembraneCapacitanceControl, "Compensations/vcCmembrane%1", &L::setMembraneCapacitance, true},
    {&L::getAccessResistanceControl, "Compensations/vcRaccess%1", &L::setAccessResistance, true},
    {&L::getResistanceCorrectionPercentageControl, "Compensations/vcPcorrection%1",
     &L::setAccessResistanceCorrectionPercentage, true},
    {&L::getResistanceCorrectionLagControl, "Compensations/vcTcorrection%1", &L::setAccessResistanceCorrectionLag,
     true},
    {&L::getResistancePredictionPercentageControl, "Compensations/vcPprediction%1",
     &L::setAccessResistancePredictionPercentage, true},
    {&L::getResistancePredictionTauControl, "Compensations/vcTprediction%1", &L::setAccessResistancePredictionTau,
     true},
    {&L::getLeakConductanceControl, "Compensations/vcGleak%1", &L::setLeakConductance, true},
    {&L::getCCPipetteCapacitanceControl, "Compensations/ccCpipette%1", &L::setCCPipetteCapacitance, false},
    {&L::getBridgeBalanceResistanceControl, "Compensations/ccRbalance%1", &L::setBridgeBalanceResistance, false},
}};

// The current-clamp pipette starts a little below the voltage-clamp value; the bridge at the access resistance.
const std::array<PresetRow_t, 2> presetTable = {{
    {GroupCCPipette, KnobCCPipette, KnobPipette, 0.9},
    {GroupBridgeBalance, KnobBridgeBalance, KnobAccessResistance, 1.0},
}};

// The rows are listed in tag order. The correction and prediction labels appear under both the
// Access Resistance group and their own groups, so each value is tagged by whichever group's query
// and on flags apply. Every label ends in a newline, so the text appended by compensationTagText
// follows on the next line.
const std::array<TagRow_t, 14> tagTable = {{
    {"Cp\n", ModeVoltageClamp, GroupPipette, KnobPipette},
    {"Cm\n", ModeVoltageClamp, GroupMembrane, KnobMembrane},
    {"Rs\n", ModeVoltageClamp, GroupMembrane, KnobAccessResistance},
    {"Rcor\n", ModeVoltageClamp, GroupAccessResistance, KnobCorrectionPercentage},
    {"Rlag\n", ModeVoltageClamp, GroupAccessResistance, KnobCorrectionLag},
    {"Rpre\n", ModeVoltageClamp, GroupAccessResistance, KnobPredictionPercentage},
    {"Rtau\n", ModeVoltageClamp, GroupAccessResistance, KnobPredictionTau},
    {"Rcor\n", ModeVoltageClamp, GroupCorrection, KnobCorrectionPercentage},
    {"Rlag\n", ModeVoltageClamp, GroupCorrection, KnobCorrectionLag},
    {"Rpre\n", ModeVoltageClamp, GroupPrediction, KnobPredictionPercentage},
    {"Rtau\n", ModeVoltageClamp, GroupPrediction, KnobPredictionTau},
    {"Gleak\n", ModeVoltageClamp, GroupLeak, KnobLeak},
    {"Cp\n", ModeCurrentClamp, GroupCCPipette, KnobCCPipette},
    {"BB\n", ModeCurrentClamp, GroupBridgeBalance, KnobBridgeBalance},
}};
// clang-format on

bool knobControl(dvkCommLib::CommLib* lib, Knob_t knob, dvkCommLib::CompensationControl_t& control) {
    // The getter is called through the slot's member pointer on this library instance. Only a
    // Success answer counts as the model having the control.
    return (lib->*knobTable[knob].control)(control) == dvkCommLib::Success;
}

std::string compensationControlLabel(const dvkCommLib::CompensationControl_t& control) {
    // A control without a unit gets its bare name, with no brackets.
    if (control.unit.empty()) {
        return control.name;
    }
    // Without a prefix (index 5, a blank) the unit stands alone in the brackets.
    std::string prefix;
    // The range check keeps a prefix index outside unitPrefixes from being used as an index, and
    // the none prefix is skipped as well.
    if (control.prefix >= 0 && control.prefix < dvkCommLib::UnitPfxNum && control.prefix != dvkCommLib::UnitPfxNone) {
        prefix = dvkCommLib::unitPrefixes[static_cast<size_t>(control.prefix)];
    }
    // For example, name "Cp" with prefix text "p" and unit "F" gives "Cp [pF]".
    return control.name + " [" + prefix + control.unit + "]";
}

} // namespace compensations
