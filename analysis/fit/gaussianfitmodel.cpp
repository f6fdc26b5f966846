/*
 * Converts area, mean and sigma to and from simplex vertices in that order, and renders the curve
 * as MathML with the peak height and 2 sigma squared precomputed.
 */
#include "gaussianfitmodel.h"

#include <cmath>

#include "fitformulatext.h"
#include "fitparameters.h"
#include "formulawidget.h"

void GaussianFitModel::initSimplex(NelderMeadSimplex& simplex) const {
    startSimplexAt(simplex, {area, mean, sigma});
}

void GaussianFitModel::setFromVertex(const NelderMeadVertex& v) {
    takeParameters(v, {&area, &mean, &sigma});
}

FormulaWidget* GaussianFitModel::toFormula(QString name) const {
    // No parent: the caller owns the returned widget.
    return new FormulaWidget(formulaText(name), nullptr);
}

QString GaussianFitModel::formulaText(const QString& name) const {
    // Height of the curve at x = mean; area 50 and sigma 2 give about 9.97.
    const double peak = area / gaussianSqrtTwoPi / sigma;
    // A negative mean is shown as x plus its magnitude, so mean -3 reads (x + 3); the fraction's
    // denominator is 2 sigma squared, 8 for sigma 2.
    return formulaHead(name) + formulaNumber("  <mn>%1</mn>", peak) + QLatin1String("  <mo>&#x00B7;</mo>") +
           QLatin1String("  <msup>"
                         "      <mi>e</mi>"
                         "      <mrow>"
                         "          <mo>-</mo>"
                         "          <mfrac>"
                         "              <msup>"
                         "                  <mrow>"
                         "                      <mo>(</mo>"
                         "                      <mi>x</mi>") +
           QLatin1String(mean < 0.0 ? "                      <mo>+</mo>" : "                      <mo>-</mo>") +
           formulaNumber("                      <mn>%1</mn>", std::fabs(mean)) +
           QLatin1String("                      <mo>)</mo>"
                         "                  </mrow>"
                         "                  <mn>2</mn>"
                         "              </msup>") +
           formulaNumber("              <mn>%1</mn>", (sigma + sigma) * sigma) +
           QLatin1String("          </mfrac>"
                         "      </mrow>"
                         "  </msup>"
                         "</mrow>");
}
