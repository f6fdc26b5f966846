/*
 * Holds the parameters of a normal curve scaled to a given area, and is declared to Qt for queued
 * signals.
 */
#ifndef MORVANE_GAUSSIANFITMODEL_H
#define MORVANE_GAUSSIANFITMODEL_H

#include <QMetaType>

#include "ifitmodel.h"

// y = area / (sqrt(2 pi) sigma) e^(-(x - mean)^2 / (2 sigma^2))
class GaussianFitModel : public IFitModel {
public:
    void initSimplex(NelderMeadSimplex& simplex) const override;
    void setFromVertex(const NelderMeadVertex& v) override;
    FormulaWidget* toFormula(QString name) const override;
    QString formulaText(const QString& name) const;

    double area = 0.0;
    double mean = 0.0;
    // Standard deviation; a divisor in both the curve and its peak height.
    double sigma = 0.0;
};

// sqrt(2 pi)
constexpr double gaussianSqrtTwoPi = 2.5066282746310002;

Q_DECLARE_METATYPE(GaussianFitModel)

#endif
