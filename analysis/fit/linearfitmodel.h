/*
 * Holds a straight line's two parameters, and is declared to Qt for queued signals.
 */
#ifndef MORVANE_LINEARFITMODEL_H
#define MORVANE_LINEARFITMODEL_H

#include <QMetaType>

#include "ifitmodel.h"

// y = offset + slope x
class LinearFitModel : public IFitModel {
public:
    void initSimplex(NelderMeadSimplex& simplex) const override;
    void setFromVertex(const NelderMeadVertex& v) override;
    FormulaWidget* toFormula(QString name) const override;
    QString formulaText(const QString& name) const;

    double offset = 0.0;
    // Change of y per unit of x; offset is y at x = 0.
    double slope = 0.0;
};

Q_DECLARE_METATYPE(LinearFitModel)

#endif
