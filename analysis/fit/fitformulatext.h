#ifndef MORVANE_FITFORMULATEXT_H
#define MORVANE_FITFORMULATEXT_H

#include <QString>

// Pieces shared by the MathML formulas of the fit models.

// "<mrow>", the name (escaped) and "y =": the first five pieces of every formula.
QString formulaHead(const QString& name);

// "&", "<" and ">" as entities, so a series name cannot break the markup.
QString escapedFormulaName(const QString& name);

// pattern with its %1 replaced by value: general format, 3 significant digits,
// the point as decimal separator whatever the locale.
QString formulaNumber(const char* pattern, double value);

#endif
