#ifndef FITDISPLAY_H
#define FITDISPLAY_H

#include <QString>
#include <QStringList>
#include <QVector>

class FormulaWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// How the fitting views show a finished fit beside the plot.

// Puts the formula after those already in the layout (before the spacer) and gives it room:
// the MathML engine reports less height than it draws and paints fraction bars at the
// widget's corner, so the formula is drawn below a margin and those stray bars are cut away.
void insertFormula(QVBoxLayout* layout, QWidget* spacer, FormulaWidget* formula);

// Two rows of the fit-value table from row fitRows: the parameter names from column 1, then
// the fit's name in column 0 and its raw parameters under their names. Grows the table when
// needed; fitRows ends two rows further.
void addFitValueRows(QTableWidget* table, int& fitRows, const QString& fitName, const QStringList& parameterNames,
                     const QVector<double>& values);

#endif
