#ifndef ESTIMATEPARTS_H
#define ESTIMATEPARTS_H

#include <QString>
#include <Qt>

class QFrame;
class QLabel;
class QSpinBox;
class QVBoxLayout;

// Pieces shared by the pulse-estimate views (resistance estimation, membrane test).

// The main area as a sunken box that takes no spare height.
void frameEstimateArea(QFrame* frame);
// The row "Average over" [pulses box 1 ... 32, 16] "pulses"; returns the box.
QSpinBox* addPulsesRow(QVBoxLayout* layout);
// A name or value label in the default font at 12 points, vertically centred.
QLabel* makeEstimateLabel(const QString& text, Qt::Alignment horizontal);
// The warning label: no text, top left, bold 8-point font, with the given style sheet.
QLabel* makeWarningLabel(const QString& styleSheet);

#endif
