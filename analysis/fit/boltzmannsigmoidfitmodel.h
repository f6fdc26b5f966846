/*
 * Holds the four parameters of a sigmoid, and is declared to Qt so it can travel in a queued
 * fitted signal.
 */
#ifndef MORVANE_BOLTZMANNSIGMOIDFITMODEL_H
#define MORVANE_BOLTZMANNSIGMOIDFITMODEL_H

#include <QMetaType>

#include "ifitmodel.h"

// y = minActivation + (maxActivation - minActivation) / (1 + e^((halfActivationVoltage - x) / inverseSlope))
class BoltzmannSigmoidFitModel : public IFitModel {
public:
    void initSimplex(NelderMeadSimplex& simplex) const override;
    void setFromVertex(const NelderMeadVertex& v) override;
    FormulaWidget* toFormula(QString name) const override;
    QString formulaText(const QString& name) const;

    double minActivation = 0.0;
    double maxActivation = 0.0;
    double halfActivationVoltage = 0.0;
    // The x distance that changes the exponent by one; smaller means a steeper step.
    double inverseSlope = 0.0;
};

Q_DECLARE_METATYPE(BoltzmannSigmoidFitModel)

#endif
