/*
 * Declares the eight fixed analysis kinds as thin subclasses. Each adds only a constructor with
 * the base's arguments minus the clamp, and overrides nothing. Checks, slots and Kryl routines all
 * come from ProtocolDropAnalysisItem, so what tells the kinds apart is the look each constructor
 * passes to defineKind.
 */
#ifndef PROTOCOLDROPANALYSISKINDS_H
#define PROTOCOLDROPANALYSISKINDS_H

#include "protocoldropanalysisitem.h"

// The analyses with a fixed number of time points. Each passes its clamp to the base and
// takes its look, count, checks and row text from the table of analysis kinds in the source.

class ProtocolDropNoiseReportItem : public ProtocolDropAnalysisItem {
    Q_OBJECT

public:
    // Builds two time points under the two-point check with the summary "H0: cursors a-b".
    ProtocolDropNoiseReportItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                int type);
};

class ProtocolDropHistogramItem : public ProtocolDropAnalysisItem {
    Q_OBJECT

public:
    ProtocolDropHistogramItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                              int type);
};

class ProtocolDropSpectrumItem : public ProtocolDropAnalysisItem {
    Q_OBJECT

public:
    ProtocolDropSpectrumItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                             int type);
};

class ProtocolDropResistanceEstimationItem : public ProtocolDropAnalysisItem {
    Q_OBJECT

public:
    // Builds four time points under the four-point check, the same as the membrane test.
    ProtocolDropResistanceEstimationItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                         int type);
};

class ProtocolDropMembraneTestItem : public ProtocolDropAnalysisItem {
    Q_OBJECT

public:
    ProtocolDropMembraneTestItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                 int type);
};

class ProtocolDropVoltageTrackingItem : public ProtocolDropAnalysisItem {
    Q_OBJECT

public:
    // Fixes clamp 2 in its constructor, as the action-potential kinds do, while the first five
    // kinds fix clamp 0.
    ProtocolDropVoltageTrackingItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                    int type);
};

class ProtocolDropApThresholdItem : public ProtocolDropAnalysisItem {
    Q_OBJECT

public:
    ProtocolDropApThresholdItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                int type);
};

class ProtocolDropApStatisticsItem : public ProtocolDropAnalysisItem {
    Q_OBJECT

public:
    ProtocolDropApStatisticsItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                                 int type);
};

#endif
