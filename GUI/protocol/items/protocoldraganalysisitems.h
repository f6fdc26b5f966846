/*
 * Declares one palette row class for each of the nine analysis kinds, each a
 * ProtocolDragAnalysisItem with only a constructor that takes the row type. The class alone
 * decides which kind the row shows, and the analysis group decides its background.
 */
#ifndef PROTOCOLDRAGANALYSISITEMS_H
#define PROTOCOLDRAGANALYSISITEMS_H

#include "protocoldragitem.h"

// Palette rows of the analysis kinds.

class ProtocolDragNoiseReportItem : public ProtocolDragAnalysisItem {
public:
    // Explicit, so an int never converts into a row. The type is the QListWidgetItem row type, not
    // the kind shown.
    explicit ProtocolDragNoiseReportItem(int type);
};

class ProtocolDragHistogramItem : public ProtocolDragAnalysisItem {
public:
    explicit ProtocolDragHistogramItem(int type);
};

class ProtocolDragSpectrumItem : public ProtocolDragAnalysisItem {
public:
    explicit ProtocolDragSpectrumItem(int type);
};

class ProtocolDragResistanceEstimationItem : public ProtocolDragAnalysisItem {
public:
    explicit ProtocolDragResistanceEstimationItem(int type);
};

class ProtocolDragMembraneTestItem : public ProtocolDragAnalysisItem {
public:
    explicit ProtocolDragMembraneTestItem(int type);
};

class ProtocolDragIvGraphItem : public ProtocolDragAnalysisItem {
public:
    explicit ProtocolDragIvGraphItem(int type);
};

class ProtocolDragVoltageTrackingItem : public ProtocolDragAnalysisItem {
public:
    explicit ProtocolDragVoltageTrackingItem(int type);
};

class ProtocolDragApThresholdItem : public ProtocolDragAnalysisItem {
public:
    explicit ProtocolDragApThresholdItem(int type);
};

class ProtocolDragApStatisticsItem : public ProtocolDragAnalysisItem {
public:
    // A new analysis kind follows the same pattern: a class here, and a constructor that calls
    // showKind with that kind's palette id.
    explicit ProtocolDragApStatisticsItem(int type);
};

#endif
