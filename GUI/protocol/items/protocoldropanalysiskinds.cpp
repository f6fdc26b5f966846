/*
 * Fills one look per fixed analysis kind and gives each kind a constructor that passes a fixed
 * clamp to the base and then applies its look. Each look lists, in struct order, the consumer
 * type, the palette id used for the icon, the number of time points, the check shape, the summary
 * format, the panel title and the description. The summary's markers are filled with the cursor
 * numbers of the time points in order. defineKind runs in each constructor body, after the base
 * constructor has built the panel and grid the look is written into.
 */
#include "protocoldropanalysiskinds.h"

#include "protocolitemkinds.h"

namespace {

using Look = ProtocolDropAnalysisItem::AnalysisKindLook_t;
using Shape = ProtocolDropAnalysisItem::CheckShape_t;

// Two time points under the two-point check: time point 1 must precede time point 2, and both must
// run in the same loops.
const Look noiseReport = {
    ProtocolConsumerNoiseReport, PaletteNoiseReport, 2, Shape::TwoPoint, "H0: cursors %1-%2",
    "Noise report property panel",
    "Allows estimation of the signals mean values and\nstandard deviations while applying a constant\nholding "
    "stimulus H0.\n\nTime points 1 and 2 must enclose an interval\nin which H0 is applied."};

const Look histogram = {
    ProtocolConsumerHistogram, PaletteHistogram, 2, Shape::TwoPoint, "I0: cursors %1-%2", "Histogram property panel",
    "Allows estimation of the histogram of a signal\nin a given interval I0.\n\nTime points 1 and 2 must enclose the "
    "interval\nI0."};

const Look spectrum = {
    ProtocolConsumerSpectrum, PaletteSpectrum, 2, Shape::TwoPoint, "I0: cursors %1-%2", "Spectrum property panel",
    "Allows estimation of the spectrum of a signal\nin a given interval I0.\n\nTime points 1 and 2 must enclose the "
    "interval\nI0."};

// Four time points under the four-point check: the first two enclose V0 and the last two enclose
// V1, and the summary prints one line per pair.
const Look resistanceEstimation = {
    ProtocolConsumerResistanceEstimation, PaletteResistanceEstimation, 4, Shape::FourPoint,
    "V0: cursors %1-%2\nV1: cursors %3-%4", "Resistance estimation property panel",
    "Allows estimation total DUT resistance.\nEstimations are based on current response\nfollowing a voltage step "
    "from V0 to V1.\n\nTime points 1 and 2 must enclose an interval\nin which V0 is reasonably at regime value.\n\n"
    "Time points 3 and 4 must enclose the interval\nin which V1 is reasonably at regime value."};

// Same shape and summary as resistance estimation; only the consumer, icon and texts differ.
const Look membraneTest = {
    ProtocolConsumerMembraneTest, PaletteMembraneTest, 4, Shape::FourPoint, "V0: cursors %1-%2\nV1: cursors %3-%4",
    "Membrane test property panel",
    "Allows estimation of seal resistance, pipette\ncapacitance, access resistance, membrane\ncapacitance and "
    "membrane resistance.\nEstimations are based on current response\nfollowing a voltage step from V0 to V1.\n\n"
    "Time points 1 and 2 must enclose an interval\nin which V0 is reasonably at regime value.\n\nTime points 3 and 4 "
    "must enclose the interval\nwhere V1 is applied, starting from the step,\nso that the current peak is "
    "completely included."};

const Look voltageTracking = {
    ProtocolConsumerVoltageTracking, PaletteVoltageTracking, 2, Shape::TwoPoint, "I0: cursors %1-%2",
    "Voltage tracking property panel",
    "Allows automatic correction of applied current\nto keep a fixed potential.\n\nTime points 1 and 2 must enclose "
    "the interval\nI0 in which the potential is monitored."};

const Look apThreshold = {
    ProtocolConsumerApThreshold, PaletteApThreshold, 2, Shape::TwoPoint, "I0: cursors %1-%2",
    "Action potential threshold property panel",
    "Allows estimation of the voltage threshold for action\npotentials generation and subthreshold current.\n\nTime "
    "points 1 and 2 must enclose the interval\nI0 in which the potential is monitored."};

const Look apStatistics = {
    ProtocolConsumerApStatistics, PaletteApStatistics, 2, Shape::TwoPoint, "I0: cursors %1-%2",
    "Action potential statistics property panel",
    "Allows detection of action potentials and the estimation.\nof several statistics, such as inter AP time, AP "
    "frequency,\nAP durations, and AP rise slope.\n\nTime points 1 and 2 must enclose the interval\nI0 in which the "
    "action potentials are monitored."};

} // namespace

// Passes clamp 0 and forwards the type; the look supplies everything else.
ProtocolDropNoiseReportItem::ProtocolDropNoiseReportItem(dvkCommLib::CommLib* lib,
                                                         ProtocolItemCtrlManager* ctrlManager, double holding,
                                                         int type)
    : ProtocolDropAnalysisItem(lib, ctrlManager, holding, 0, type) {
    defineKind(noiseReport);
}

ProtocolDropHistogramItem::ProtocolDropHistogramItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                                     double holding, int type)
    : ProtocolDropAnalysisItem(lib, ctrlManager, holding, 0, type) {
    defineKind(histogram);
}

ProtocolDropSpectrumItem::ProtocolDropSpectrumItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager,
                                                   double holding, int type)
    : ProtocolDropAnalysisItem(lib, ctrlManager, holding, 0, type) {
    defineKind(spectrum);
}

ProtocolDropResistanceEstimationItem::ProtocolDropResistanceEstimationItem(dvkCommLib::CommLib* lib,
                                                                           ProtocolItemCtrlManager* ctrlManager,
                                                                           double holding, int type)
    : ProtocolDropAnalysisItem(lib, ctrlManager, holding, 0, type) {
    defineKind(resistanceEstimation);
}

ProtocolDropMembraneTestItem::ProtocolDropMembraneTestItem(dvkCommLib::CommLib* lib,
                                                           ProtocolItemCtrlManager* ctrlManager, double holding,
                                                           int type)
    : ProtocolDropAnalysisItem(lib, ctrlManager, holding, 0, type) {
    defineKind(membraneTest);
}

// This kind and the two after it pass clamp 2 to the base instead of 0.
ProtocolDropVoltageTrackingItem::ProtocolDropVoltageTrackingItem(dvkCommLib::CommLib* lib,
                                                                 ProtocolItemCtrlManager* ctrlManager,
                                                                 double holding, int type)
    : ProtocolDropAnalysisItem(lib, ctrlManager, holding, 2, type) {
    defineKind(voltageTracking);
}

ProtocolDropApThresholdItem::ProtocolDropApThresholdItem(dvkCommLib::CommLib* lib,
                                                         ProtocolItemCtrlManager* ctrlManager, double holding,
                                                         int type)
    : ProtocolDropAnalysisItem(lib, ctrlManager, holding, 2, type) {
    defineKind(apThreshold);
}

ProtocolDropApStatisticsItem::ProtocolDropApStatisticsItem(dvkCommLib::CommLib* lib,
                                                           ProtocolItemCtrlManager* ctrlManager, double holding,
                                                           int type)
    : ProtocolDropAnalysisItem(lib, ctrlManager, holding, 2, type) {
    defineKind(apStatistics);
}
