/*
 * Fits a Gaussian on the fit thread: computeFit seeds area, mean and sigma from the x range and
 * the y total, then refines them with nelderMead, whose objective calls evaluate; run() emits the
 * result.
 */
#include "gaussiandatafitter.h"

#include <cmath>

GaussianDataFitter::~GaussianDataFitter() {
    // run() calls evaluate: the thread must end while this part still exists.
    wait();
}

bool GaussianDataFitter::evaluate(const IFitModel& model, const QVector<double>& x, QVector<double>& y) {
    return evaluateCurve<GaussianFitModel>(model, x, y, [](const GaussianFitModel& m, double xi) {
        const double d = xi - m.mean;
        return std::exp(d * d / ((m.sigma * -2.0) * m.sigma)) * ((m.area / gaussianSqrtTwoPi) / m.sigma);
    });
}

GaussianFitModel GaussianDataFitter::computeFit() {
    resetRange();
    double count = 0.0;
    double sumY = 0.0;
    for (int i = 0; i < samplesNum; ++i) {
        const double x = xValues[i];
        if (x < xMin) {
            xMin = x;
        }
        if (x > xMax) {
            xMax = x;
        }
        count += 1.0;
        sumY += yValues[i];
    }
    GaussianFitModel model;
    // x over [0, 10] with ten points summing to 50 starts area at 50, mean at 5 and sigma at 2.
    model.area = sumY * (xMax - xMin) / count;
    model.mean = (xMax + xMin) * 0.5;
    model.sigma = (xMax - xMin) * 0.2;
    nelderMead(model);
    return model;
}

void GaussianDataFitter::run() {
    emit fitted(computeFit());
}
