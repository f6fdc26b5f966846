#ifndef PROTOCOLDROPIVGRAPHITEM_H
#define PROTOCOLDROPIVGRAPHITEM_H

#include "protocoldropanalysisitem.h"

class QSpinBox;

// The I/V graph: one sampling interval per pair of time points. The panel's interval count
// (1 to 8) adds and removes time points in pairs at the end of the panel; time points that
// stay keep their choices.
class ProtocolDropIvGraphItem : public ProtocolDropAnalysisItem {
    Q_OBJECT

public:
    ProtocolDropIvGraphItem(dvkCommLib::CommLib* lib, ProtocolItemCtrlManager* ctrlManager, double holding,
                            int type);

    // The interval count row, then the time-point rows.
    void initializeWidgets() override;
    // A count from a file is held within 0 to 16 before any row is built; a negative one is
    // taken as a new item's 2.
    void updateTimePointsNum(int count) override;
    // Lists, cursors and the interval count follow the new count; the row text is rebuilt.
    void updateTimePointsNumHouseKeeping();

    static constexpr int MaxIntervals = 8;
    static constexpr int NewItemTimePoints = 2;

private:
    QSpinBox* intervalsBox;
};

#endif
