#ifndef APVIEWPARTS_H
#define APVIEWPARTS_H

#include <QString>
#include <Qt>

#include <limits>

class AnalysisPlot;
class QGridLayout;
class QVBoxLayout;
class QWidget;
class QwtPlotMarker;

// What the AP threshold view announces as activation threshold while no step of its run has
// stayed below the detection threshold.
constexpr double NoActivationThreshold = std::numeric_limits<double>::lowest();

// The plot of both AP views: x in "s", y in "mV" fixed from -150 to 100.
AnalysisPlot* makeApPlot();

// Dotted horizontal line with a label, for the detection and the activation threshold.
QwtPlotMarker* makeThresholdLine(const QString& label, double y, Qt::Alignment labelAlignment);

// Adds to `mainLayout` a row holding a control panel on the left and the plot on the right;
// returns the panel's grid (labels, controls, units in three columns).
QGridLayout* addControlPanel(QVBoxLayout* mainLayout, QWidget* plot);

// One grid row: the label and the control right-aligned, the unit left-aligned (none when
// `unit` is null).
void addControlRow(QGridLayout* grid, int row, QWidget* label, QWidget* control, QWidget* unit);

#endif
