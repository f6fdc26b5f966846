/*
 * Builds the palette rows for the analysis kinds. Each constructor passes clamp 0 and the given
 * row type to ProtocolDragAnalysisItem, which sets the analysis group background. It then calls
 * showKind with its own palette id, so the row gets that kind's icon and text.
 */
#include "protocoldraganalysisitems.h"

#include "protocolitemkinds.h"

// The type argument only becomes the row type, and the fixed id chooses the kind shown, so this
// row shows the noise report kind whatever type it is given.
ProtocolDragNoiseReportItem::ProtocolDragNoiseReportItem(int type) : ProtocolDragAnalysisItem(0, type) {
    showKind(PaletteNoiseReport);
}

ProtocolDragHistogramItem::ProtocolDragHistogramItem(int type) : ProtocolDragAnalysisItem(0, type) {
    showKind(PaletteHistogram);
}

ProtocolDragSpectrumItem::ProtocolDragSpectrumItem(int type) : ProtocolDragAnalysisItem(0, type) {
    showKind(PaletteSpectrum);
}

ProtocolDragResistanceEstimationItem::ProtocolDragResistanceEstimationItem(int type)
    : ProtocolDragAnalysisItem(0, type) {
    showKind(PaletteResistanceEstimation);
}

ProtocolDragMembraneTestItem::ProtocolDragMembraneTestItem(int type) : ProtocolDragAnalysisItem(0, type) {
    showKind(PaletteMembraneTest);
}

ProtocolDragIvGraphItem::ProtocolDragIvGraphItem(int type) : ProtocolDragAnalysisItem(0, type) {
    showKind(PaletteIvGraph);
}

ProtocolDragVoltageTrackingItem::ProtocolDragVoltageTrackingItem(int type) : ProtocolDragAnalysisItem(0, type) {
    showKind(PaletteVoltageTracking);
}

ProtocolDragApThresholdItem::ProtocolDragApThresholdItem(int type) : ProtocolDragAnalysisItem(0, type) {
    showKind(PaletteApThreshold);
}

ProtocolDragApStatisticsItem::ProtocolDragApStatisticsItem(int type) : ProtocolDragAnalysisItem(0, type) {
    showKind(PaletteApStatistics);
}
