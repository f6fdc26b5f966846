/*
 * Converts the four sigmoid parameters to and from simplex vertices and renders them as a MathML
 * formula; initSimplex and setFromVertex must list the parameters in the same order, because each
 * vertex coordinate is matched to a parameter only by its position.
 */
#include "boltzmannsigmoidfitmodel.h"

#include "fitformulatext.h"
#include "fitparameters.h"
#include "formulawidget.h"

void BoltzmannSigmoidFitModel::initSimplex(NelderMeadSimplex& simplex) const {
    startSimplexAt(simplex, {minActivation, maxActivation, halfActivationVoltage, inverseSlope});
}

void BoltzmannSigmoidFitModel::setFromVertex(const NelderMeadVertex& v) {
    takeParameters(v, {&minActivation, &maxActivation, &halfActivationVoltage, &inverseSlope});
}

FormulaWidget* BoltzmannSigmoidFitModel::toFormula(QString name) const {
    // The widget has no parent, so the caller must delete it or give it one.
    return new FormulaWidget(formulaText(name), nullptr);
}

// Builds min + (max - min) / (1 + e^((half - x) / inverseSlope)) with each number rounded to three
// significant digits; min 0, max 1, half -30 and inverseSlope 25 read 0 + 1 / (1 + e^((-30 - x) /
// 25)).
QString BoltzmannSigmoidFitModel::formulaText(const QString& name) const {
    // The plus before the fraction is fixed: a falling sigmoid shows a negative numerator.
    return formulaHead(name) + formulaNumber("  <mn>%1</mn>", minActivation) + QLatin1String("  <mo>+</mo>") +
           QLatin1String("  <mfrac>") + formulaNumber("      <mn>%1</mn>", maxActivation - minActivation) +
           QLatin1String("      <mrow>"
                         "          <mn>1</mn>"
                         "          <mo>+</mo>"
                         "          <msup>"
                         "              <mi>e</mi>"
                         "              <mfrac>"
                         "                  <mrow>") +
           formulaNumber("                      <mn>%1</mn>", halfActivationVoltage) +
           QLatin1String("                      <mo>-</mo>"
                         "                      <mi>x</mi>"
                         "                  </mrow>") +
           formulaNumber("                  <mn>%1</mn>", inverseSlope) +
           QLatin1String("              </mfrac>"
                         "          </msup>"
                         "      </mrow>"
                         "  </mfrac>"
                         "</mrow>");
}
