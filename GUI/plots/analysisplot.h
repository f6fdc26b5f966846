#ifndef ANALYSISPLOT_H
#define ANALYSISPLOT_H

#include "plot.h"

// Plot of the analysis views: zooming back past the first view leaves the axes following the
// data.
class AnalysisPlot : public Plot {
    Q_OBJECT

public:
    AnalysisPlot(QWidget* parent, QString title, QString unit);
};

#endif
