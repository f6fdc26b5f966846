/*
 * Fits a sigmoid on the fit thread: computeFit seeds the model from the y values at the lowest and
 * highest x and from the x range, then refines all four parameters with nelderMead, whose
 * objective calls evaluate; run() emits the result.
 */
#include "boltzmannsigmoiddatafitter.h"

#include <cmath>

BoltzmannSigmoidDataFitter::~BoltzmannSigmoidDataFitter() {
    // run() calls evaluate: the thread must end while this part still exists.
    wait();
}

bool BoltzmannSigmoidDataFitter::evaluate(const IFitModel& model, const QVector<double>& x, QVector<double>& y) {
    return evaluateCurve<BoltzmannSigmoidFitModel>(model, x, y, [](const BoltzmannSigmoidFitModel& m, double xi) {
        // At x equal to halfActivationVoltage the exponent is 0, so y lies halfway between the two
        // levels.
        return (m.maxActivation - m.minActivation) / (std::exp((m.halfActivationVoltage - xi) / m.inverseSlope) + 1.0) +
               m.minActivation;
    });
}

BoltzmannSigmoidFitModel BoltzmannSigmoidDataFitter::computeFit() {
    resetRange();
    double yAtMin = 0.0;
    double yAtMax = 0.0;
    // Strict comparisons: among points sharing an extreme x the first one counts.
    for (int i = 0; i < samplesNum; ++i) {
        const double x = xValues[i];
        if (x < xMin) {
            xMin = x;
            yAtMin = yValues[i];
        }
        if (x > xMax) {
            xMax = x;
            yAtMax = yValues[i];
        }
    }
    BoltzmannSigmoidFitModel model;
    model.minActivation = yAtMin;
    model.maxActivation = yAtMax;
    model.halfActivationVoltage = (xMin + xMax) * 0.5;
    // x from -80 to 20 starts the midpoint at -30 and inverseSlope at 25.
    model.inverseSlope = (xMax - xMin) * 0.25;
    nelderMead(model);
    return model;
}

void BoltzmannSigmoidDataFitter::run() {
    emit fitted(computeFit());
}
