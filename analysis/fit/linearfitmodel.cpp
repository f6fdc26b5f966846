/*
 * Converts offset and slope to and from simplex vertices in that order, and renders offset ±
 * |slope|·x as MathML.
 */
#include "linearfitmodel.h"

#include <cmath>

#include "fitformulatext.h"
#include "fitparameters.h"
#include "formulawidget.h"

void LinearFitModel::initSimplex(NelderMeadSimplex& simplex) const {
    startSimplexAt(simplex, {offset, slope});
}

void LinearFitModel::setFromVertex(const NelderMeadVertex& v) {
    takeParameters(v, {&offset, &slope});
}

FormulaWidget* LinearFitModel::toFormula(QString name) const {
    return new FormulaWidget(formulaText(name), nullptr);
}

QString LinearFitModel::formulaText(const QString& name) const {
    // The slope's sign becomes the operator, so offset 1 and slope -2 read 1 - 2·x; the offset
    // keeps its own sign.
    return formulaHead(name) + formulaNumber("  <mn>%1</mn>", offset) +
           QLatin1String(slope < 0.0 ? "  <mo>-</mo>" : "  <mo>+</mo>") +
           formulaNumber("  <mn>%1</mn>", std::fabs(slope)) + QLatin1String("  <mo>&#x00B7;</mo>") +
           QLatin1String("  <mi>x</mi>") + QLatin1String("</mrow>");
}
