/*
 * Holds one table row per palette type id from 1002 to 1043 and answers the lookups that the
 * palette, the section lists and the file reader make about a kind. A row gives a kind's group,
 * palette text and icon, drag format, file tag, the lists that admit it, the device capability it
 * needs, its clamp, control type and analysis consumer. It also gives the protocol clamps allowed
 * for the kind and a factory for its palette row. Palette ids index the table directly, and item
 * ids reach it by subtracting the item offset, so the rows must stay in id order with no gaps.
 * Drag formats and file tags are found by scanning all rows, because several rows share a format
 * or a tag.
 */
#include "protocolitemkinds.h"

#include <array>

#include "protocoldraganalysisitems.h"
#include "protocoldragcontrolitems.h"
#include "protocoldragloopitems.h"
#include "protocoldragstimulusitems.h"

// No table row carries this format, so protocolListsAdmitting answers ListNone for it and no list
// admits a drag by this format alone.
const char* const ProtocolDragListWidgetItemFormat = "class/prot-drag-list-widget-item";

namespace {

// Each instantiation is a plain function whose address fits a row's createRow pointer. It builds
// the row class named in that row and passes the type id through unchanged.
template <class Row>
ProtocolDragItem* newRow(int type) {
    return new Row(type);
}

using G = ProtocolItemGroup_t;
using N = ProtocolItemNeeds_t;
// Stimulus kinds and the plain repeat loop go to both the gapfree and the episodic lists; each
// other loop kind names a single list.
constexpr unsigned GE = ListGapfree | ListEpisodic;
// Analysis kinds usable under either clamp; the others name ProtocolClampV or ProtocolClampI
// alone, and group None and Separator rows use 0.
constexpr unsigned VI = ProtocolClampV | ProtocolClampI;
// Rows outside the control group use NoCtrl, and rows outside the analysis group use NoConsumer.
constexpr ProtocolItemCtrlTypes_t NoCtrl = ProtocolItemCtrlNone;
constexpr ProtocolConsumerType_t NoConsumer = ProtocolConsumerNone;

// One row per palette id, 1002 to 1043, in id order.
const std::array<ProtocolItemKind_t, PaletteLast - PaletteFirst + 1> kinds = {{
    {PaletteVStepTStep, G::Stimulus, " step t step", true, ":imgs/stimulus step time step.png",
     "class/prot-drag-list-vstep-tstep-item", "vsteptstep", GE, N::Step, 0, NoCtrl, NoConsumer, VI,
     newRow<ProtocolDragVStepTStepItem>},
    {PaletteIStepTStep, G::Stimulus, " step t step", true, ":imgs/stimulus step time step.png",
     "class/prot-drag-list-istep-tstep-item", "isteptstep", GE, N::Step, 2, NoCtrl, NoConsumer, VI,
     newRow<ProtocolDragIStepTStepItem>},
    {PaletteVStep, G::Stimulus, " step", true, ":imgs/stimulus step.png", "class/prot-drag-list-vstep-item", "vstep",
     GE, N::Step, 0, NoCtrl, NoConsumer, VI, newRow<ProtocolDragVStepItem>},
    {PaletteIStep, G::Stimulus, " step", true, ":imgs/stimulus step.png", "class/prot-drag-list-istep-item", "istep",
     GE, N::Step, 2, NoCtrl, NoConsumer, VI, newRow<ProtocolDragIStepItem>},
    {PaletteVTStep, G::Stimulus, "t step", false, ":imgs/time step.png", "class/prot-drag-list-vtstep-item", "tstep",
     GE, N::Step, 0, NoCtrl, NoConsumer, VI, newRow<ProtocolDragVTStepItem>},
    {PaletteITStep, G::Stimulus, "t step", false, ":imgs/time step.png", "class/prot-drag-list-itstep-item", "tstep",
     GE, N::Step, 2, NoCtrl, NoConsumer, VI, newRow<ProtocolDragITStepItem>},
    {PaletteVConst, G::Stimulus, " const", true, ":imgs/constant stimulus.png", "class/prot-drag-list-vconst-item",
     "vconst", GE, N::Step, 0, NoCtrl, NoConsumer, VI, newRow<ProtocolDragVConstItem>},
    {PaletteIConst, G::Stimulus, " const", true, ":imgs/constant stimulus.png", "class/prot-drag-list-iconst-item",
     "iconst", GE, N::Step, 2, NoCtrl, NoConsumer, VI, newRow<ProtocolDragIConstItem>},
    {PaletteVHold, G::Stimulus, " hold", true, ":imgs/holding stimulus.png", "class/prot-drag-list-vhold-item", "vhold",
     GE, N::Step, 0, NoCtrl, NoConsumer, VI, newRow<ProtocolDragVHoldItem>},
    {PaletteIHold, G::Stimulus, " hold", true, ":imgs/holding stimulus.png", "class/prot-drag-list-ihold-item", "ihold",
     GE, N::Step, 2, NoCtrl, NoConsumer, VI, newRow<ProtocolDragIHoldItem>},
    {PaletteVRest, G::Stimulus, "Rest", false, ":imgs/rest.png", "class/prot-drag-list-vrest-item", "rest", GE,
     N::Step, 0, NoCtrl, NoConsumer, VI, newRow<ProtocolDragVRestItem>},
    {PaletteIRest, G::Stimulus, "Rest", false, ":imgs/rest.png", "class/prot-drag-list-irest-item", "rest", GE,
     N::Step, 2, NoCtrl, NoConsumer, VI, newRow<ProtocolDragIRestItem>},
    {PaletteVRamp, G::Stimulus, " ramp", true, ":imgs/stimulus ramp.png", "class/prot-drag-list-vramp-item", "vramp",
     GE, N::Ramp, 0, NoCtrl, NoConsumer, VI, newRow<ProtocolDragVRampItem>},
    {PaletteIRamp, G::Stimulus, " ramp", true, ":imgs/stimulus ramp.png", "class/prot-drag-list-iramp-item", "iramp",
     GE, N::Ramp, 2, NoCtrl, NoConsumer, VI, newRow<ProtocolDragIRampItem>},
    {PaletteVSin, G::Stimulus, " sin", true, ":imgs/stimulus sin.png", "class/prot-drag-list-vsin-item", "vsin", GE,
     N::Sine, 0, NoCtrl, NoConsumer, VI, newRow<ProtocolDragVSinItem>},
    {PaletteISin, G::Stimulus, " sin", true, ":imgs/stimulus sin.png", "class/prot-drag-list-isin-item", "isin", GE,
     N::Sine, 2, NoCtrl, NoConsumer, VI, newRow<ProtocolDragISinItem>},
    {PaletteUnused, G::None, "", false, "", "", "", ListNone, N::Nothing, 0, NoCtrl, NoConsumer, 0, nullptr},
    // Both P/N twins share one format; the drop follows the palette id.
    {PaletteVRepSeqScaled, G::Loops, "P/N", false, ":imgs/P over N.png", "class/prot-drag-list-irep-seq-scaled-item",
     "repseqscaled", ListEpisodic, N::Nothing, 0, NoCtrl, NoConsumer, VI, newRow<ProtocolDragVRepSeqScaledItem>},
    {PaletteIRepSeqScaled, G::Loops, "P/N", false, ":imgs/P over N.png", "class/prot-drag-list-irep-seq-scaled-item",
     "repseqscaled", ListEpisodic, N::Nothing, 2, NoCtrl, NoConsumer, VI, newRow<ProtocolDragIRepSeqScaledItem>},
    {PaletteVRepSeq, G::Loops, "Repeat", false, ":imgs/repeat sequence.png", "class/prot-drag-list-vrep-seq-item",
     "repseq", GE, N::Nothing, 0, NoCtrl, NoConsumer, VI, newRow<ProtocolDragVRepSeqItem>},
    {PaletteIRepSeq, G::Loops, "Repeat", false, ":imgs/repeat sequence.png", "class/prot-drag-list-irep-seq-item",
     "repseq", GE, N::Nothing, 2, NoCtrl, NoConsumer, VI, newRow<ProtocolDragIRepSeqItem>},
    {PaletteVRepSeqWithSteps, G::Loops, "Repeat with steps", false, ":imgs/repeat with steps.png",
     "class/prot-drag-list-vrep-seq-with-steps-item", "repseqwithsteps", ListGapfree, N::Nothing, 0, NoCtrl,
     NoConsumer, VI, newRow<ProtocolDragVRepSeqWithStepsItem>},
    {PaletteIRepSeqWithSteps, G::Loops, "Repeat with steps", false, ":imgs/repeat with steps.png",
     "class/prot-drag-list-irep-seq-with-steps-item", "repseqwithsteps", ListGapfree, N::Nothing, 2, NoCtrl,
     NoConsumer, VI, newRow<ProtocolDragIRepSeqWithStepsItem>},
    {PaletteVInfRepSeq, G::Loops, "Repeat (Inf)", false, ":imgs/infinite repeat sequence.png",
     "class/prot-drag-list-vinf-rep-seq-item", "infrepseq", ListGapfree, N::Nothing, 0, NoCtrl, NoConsumer, VI,
     newRow<ProtocolDragVInfRepSeqItem>},
    {PaletteIInfRepSeq, G::Loops, "Repeat (Inf)", false, ":imgs/infinite repeat sequence.png",
     "class/prot-drag-list-iinf-rep-seq-item", "infrepseq", ListGapfree, N::Nothing, 2, NoCtrl, NoConsumer, VI,
     newRow<ProtocolDragIInfRepSeqItem>},
    // The control list admits this format and creates nothing from it.
    {PaletteControl, G::None, "", false, "", "class/prot-drag-list-control-item", "", ListControl, N::Nothing, 0,
     NoCtrl, NoConsumer, 0, nullptr},
    {PaletteVoltageControl, G::Control, "V control", false, ":imgs/voltage control.png",
     "class/prot-drag-list-voltage-control-item", "voltagectrl", ListControl, N::Nothing, 0, ProtocolItemCtrlVoltage,
     NoConsumer, VI, newRow<ProtocolDragVoltageControlItem>},
    {PaletteCurrentControl, G::Control, "I control", false, ":imgs/current control.png",
     "class/prot-drag-list-current-control-item", "currentctrl", ListControl, N::Nothing, 2, ProtocolItemCtrlCurrent,
     NoConsumer, VI, newRow<ProtocolDragCurrentControlItem>},
    // Time and frequency controls share one format.
    {PaletteTimeControl, G::Control, "t control", false, ":imgs/time control.png",
     "class/prot-drag-list-time-control-item", "timectrl", ListControl, N::Nothing, 0, ProtocolItemCtrlTime,
     NoConsumer, VI, newRow<ProtocolDragTimeControlItem>},
    {PaletteFrequencyControl, G::Control, "freq control", false, ":imgs/frequency control.png",
     "class/prot-drag-list-time-control-item", "frequencyctrl", ListControl, N::Nothing, 0, ProtocolItemCtrlFrequency,
     NoConsumer, VI, newRow<ProtocolDragFrequencyControlItem>},
    {PaletteNaturalNumControl, G::Control, "N control", false, ":imgs/number control.png",
     "class/prot-drag-list-natural-num-control-item", "naturalnumctrl", ListControl, N::Nothing, 0,
     ProtocolItemCtrlNaturalNum, NoConsumer, VI, newRow<ProtocolDragNaturalNumControlItem>},
    // No list admits this format.
    {PaletteAnalysis, G::None, "", false, "", "class/prot-drag-list-analysis-item", "", ListNone, N::Nothing, 0, NoCtrl,
     NoConsumer, 0, nullptr},
    {PaletteNoiseReport, G::Analysis, "Noise report", false, ":imgs/analysis noise report.png",
     "class/prot-drag-list-noise-report-item", "noisereport", ListAnalysis, N::Nothing, 0, NoCtrl,
     ProtocolConsumerNoiseReport, VI, newRow<ProtocolDragNoiseReportItem>},
    {PaletteHistogram, G::Analysis, "Histogram", false, ":imgs/analysis histogram.png",
     "class/prot-drag-list-histogram-item", "histogram", ListAnalysis, N::Nothing, 0, NoCtrl, ProtocolConsumerHistogram,
     ProtocolClampV, newRow<ProtocolDragHistogramItem>},
    {PaletteSpectrum, G::Analysis, "Spectrum", false, ":imgs/analysis spectrum.png",
     "class/prot-drag-list-spectrum-item", "spectrum", ListAnalysis, N::Nothing, 0, NoCtrl, ProtocolConsumerSpectrum,
     VI, newRow<ProtocolDragSpectrumItem>},
    {PaletteResistanceEstimation, G::Analysis, "Resistance estimation", false,
     ":imgs/analysis resistance estimation.png", "class/prot-drag-list-resistance-estimation-item",
     "resistanceestimation", ListAnalysis, N::Nothing, 0, NoCtrl, ProtocolConsumerResistanceEstimation,
     ProtocolClampI, newRow<ProtocolDragResistanceEstimationItem>},
    {PaletteMembraneTest, G::Analysis, "Membrane test", false, ":imgs/analysis membrane test.png",
     "class/prot-drag-list-membrane-test-item", "membranetest", ListAnalysis, N::Nothing, 0, NoCtrl,
     ProtocolConsumerMembraneTest, ProtocolClampV, newRow<ProtocolDragMembraneTestItem>},
    {PaletteIvGraph, G::Analysis, "I/V graph", false, ":imgs/analysis iv graph.png",
     "class/prot-drag-list-iv-graph-item", "ivgraph", ListAnalysis, N::Nothing, 0, NoCtrl, ProtocolConsumerIvGraph, VI,
     newRow<ProtocolDragIvGraphItem>},
    {PaletteVoltageTracking, G::Analysis, "Voltage tracking", false, ":imgs/analysis voltage tracking.png",
     "class/prot-drag-list-voltage-tracking-item", "voltagetracking", ListAnalysis, N::Nothing, 2, NoCtrl,
     ProtocolConsumerVoltageTracking, ProtocolClampI, newRow<ProtocolDragVoltageTrackingItem>},
    {PaletteApThreshold, G::Analysis, "AP threshold", false, ":imgs/analysis ap threshold.png",
     "class/prot-drag-list-ap-threshold-item", "apthreshold", ListAnalysis, N::Nothing, 2, NoCtrl,
     ProtocolConsumerApThreshold, ProtocolClampI, newRow<ProtocolDragApThresholdItem>},
    {PaletteApStatistics, G::Analysis, "AP statistics", false, ":imgs/analysis ap statistics.png",
     "class/prot-drag-list-ap-statistics-item", "apstatistics", ListAnalysis, N::Nothing, 2, NoCtrl,
     ProtocolConsumerApStatistics, ProtocolClampI, newRow<ProtocolDragApStatisticsItem>},
    {PaletteSeparator, G::Separator, "", false, "", "class/prot-drag-list-separator", "", ListNone, N::Nothing, 0,
     NoCtrl, NoConsumer, 0, newRow<ProtocolDragSeparator>},
}};

} // namespace

// Indexes the table by offset from PaletteFirst: for example, 1014 gives kinds[12], the voltage
// ramp row. The row's own paletteId is not checked, so the answer is right only while the table
// keeps id order. Ids 1018, 1027 and 1033 still return their placeholder rows here.
const ProtocolItemKind_t* protocolItemKind(int paletteId) {
    if (paletteId < PaletteFirst || paletteId > PaletteLast) {
        return nullptr;
    }
    return &kinds[static_cast<size_t>(paletteId - PaletteFirst)];
}

// Subtracts the offset first, so item id 1114 reaches palette id 1014, the voltage ramp.
// Placeholder rows (group None) and the separator answer null, so they are never treated as
// editable items.
const ProtocolItemKind_t* protocolItemKindOfItem(int itemId) {
    const ProtocolItemKind_t* kind = protocolItemKind(itemId - ProtocolItemIdOffset);
    if (kind == nullptr || kind->group == ProtocolItemGroup_t::None || kind->group == ProtocolItemGroup_t::Separator) {
        return nullptr;
    }
    return kind;
}

// Inverse of the offset used in protocolItemKindOfItem, so 1014 gives 1114. There is no range
// check, so an id outside the table gives an item id that has no kind.
int protocolItemIdOf(int paletteId) {
    return paletteId + ProtocolItemIdOffset;
}

// Only these groups come as twins that differ just by their clamp field (0 or 2). Control and
// analysis rows are matched by tag alone in protocolItemIdForTag.
bool isPairedKind(const ProtocolItemKind_t& kind) {
    return kind.group == ProtocolItemGroup_t::Stimulus || kind.group == ProtocolItemGroup_t::Loops;
}

// Any non-zero clamp counts as current, so the table's current clamp 2 gives "I".
QString protocolUnitLetter(int clamp) {
    return clamp != 0 ? QStringLiteral("I") : QStringLiteral("V");
}

// The table's text starts with a space when unitFirst is set. For example, the voltage ramp text "
// ramp" with letter "V" gives "V ramp", while "Rest" (unitFirst false) stands as written.
QString protocolPaletteText(const ProtocolItemKind_t& kind, const QString& unitLetter) {
    QString text = QString::fromLatin1(kind.text);
    return kind.unitFirst ? unitLetter + text : text;
}

// Groups None and Separator fall to the default and get a default-constructed QColor, which is
// invalid.
QColor protocolGroupColour(ProtocolItemGroup_t group) {
    switch (group) {
    case ProtocolItemGroup_t::Stimulus:
        return QColor(244, 222, 255);
    case ProtocolItemGroup_t::Loops:
        return QColor(222, 255, 222);
    case ProtocolItemGroup_t::Control:
        return QColor(255, 242, 222);
    case ProtocolItemGroup_t::Analysis:
        return QColor(255, 255, 222);
    default:
        return QColor();
    }
}

// Scans every row instead of stopping at the first match, because formats are shared. The two P/N
// rows carry one format, and so do the time and frequency controls, so their lists are ORed. Rows
// with no drag format are skipped. The bare analysis format and unknown formats give ListNone.
unsigned protocolListsAdmitting(const QString& format) {
    unsigned lists = ListNone;
    for (const ProtocolItemKind_t& kind : kinds) {
        if (kind.dragFormat[0] != '\0' && format == QLatin1String(kind.dragFormat)) {
            lists |= kind.lists;
        }
    }
    return lists;
}

// Returns the first row in table order whose tag matches, after skipping paired rows of the other
// clamp. For example, "tstep" belongs to both time-step rows: clamp 0 matches the voltage row and
// gives 1106, while a non-zero clamp skips it and gives the current row's 1107. "vramp" under a
// non-zero clamp matches only the voltage row, which is skipped, so the answer is 0. Control and
// analysis tags match under any clamp, and itemTypeForTag checks protocolClamps afterwards.
int protocolItemIdForTag(const QString& tag, int clamp) {
    for (const ProtocolItemKind_t& kind : kinds) {
        if (kind.fileTag[0] == '\0' || tag != QLatin1String(kind.fileTag)) {
            continue;
        }
        if (isPairedKind(kind) && (kind.clamp != 0) != (clamp != 0)) {
            continue;
        }
        return protocolItemIdOf(kind.paletteId);
    }
    return 0;
}
