/*
 * The constructor sets `keepAutoscale`, so the axes keep following the data.
 */
#include "analysisplot.h"

AnalysisPlot::AnalysisPlot(QWidget* parent, QString title, QString unit) :
    Plot(parent, title, unit) {
    keepAutoscale = true;
}
