/*
 * Fits a straight line on the fit thread by ordinary least squares in closed form, with no simplex
 * search; run() emits the result.
 */
#include "lineardatafitter.h"

LinearDataFitter::~LinearDataFitter() {
    // run() calls evaluate: the thread must end while this part still exists.
    wait();
}

bool LinearDataFitter::evaluate(const IFitModel& model, const QVector<double>& x, QVector<double>& y) {
    return evaluateCurve<LinearFitModel>(model, x, y, [](const LinearFitModel& m, double xi) {
        return m.slope * xi + m.offset;
    });
}

LinearFitModel LinearDataFitter::computeFit() {
    resetRange();
    double sumX = 0.0;
    double sumY = 0.0;
    for (int i = 0; i < samplesNum; ++i) {
        const double x = xValues[i];
        sumX += x;
        sumY += yValues[i];
        if (x <= xMin) {
            xMin = x;
        }
        if (x >= xMax) {
            xMax = x;
        }
    }
    const double meanX = sumX / samplesNum;
    const double meanY = sumY / samplesNum;
    double sxy = 0.0;
    double sxx = 0.0;
    for (int i = 0; i < samplesNum; ++i) {
        const double dx = xValues[i] - meanX;
        sxy += (yValues[i] - meanY) * dx;
        sxx += dx * dx;
    }
    LinearFitModel model;
    // Points (0, 1), (1, 3), (2, 5) give means 1 and 3, sxy 4 and sxx 2, so slope 2 and offset 1.
    model.slope = sxy / sxx;
    model.offset = meanY - meanX * model.slope;
    // Set here because nelderMead, which otherwise sets it, is not called; evaluate needs state 2.
    dataState = 2;
    return model;
}

void LinearDataFitter::run() {
    emit fitted(computeFit());
}
