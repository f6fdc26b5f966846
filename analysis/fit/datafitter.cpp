/*
 * Base of the curve fitters: setData copies a plotted series into xValues and yValues, fit()
 * starts the thread whose run() a subclass supplies, and the evaluate helpers sample a fitted
 * model. dataState is 0 before any data, 1 after each setData and 2 once a fit begins;
 * evaluateCurve refuses models below 2.
 */
#include "datafitter.h"

#include <limits>

#include "fitmodelmetatypes.h"
#include "ifitmodel.h"
#include "neldermeadloop.h"

DataFitter::DataFitter() : QThread(nullptr) {
    registerFitModelMetaTypes();
}

DataFitter::~DataFitter() {
    wait();
}

void DataFitter::prepareData(int size) {
    // A fit still running reads the vectors unlocked: let it finish first.
    wait();
    samplesNum = size;
    xValues.resize(size);
    yValues.resize(size);
}

void DataFitter::setData(QwtSeriesData<QPointF>* data) {
    // A null series gives zero points, so the loop below never dereferences data.
    prepareData(data != nullptr ? static_cast<int>(data->size()) : 0);
    for (int i = 0; i < samplesNum; ++i) {
        const QPointF p = data->sample(static_cast<size_t>(i));
        xValues[i] = p.x();
        yValues[i] = p.y();
    }
    dataState = 1;
}

void DataFitter::setData(QwtSeriesData<QwtIntervalSample>* data) {
    prepareData(data != nullptr ? static_cast<int>(data->size()) : 0);
    for (int i = 0; i < samplesNum; ++i) {
        const QwtIntervalSample s = data->sample(static_cast<size_t>(i));
        // A bar from 2 to 4 with value 7 becomes the point (3, 7).
        xValues[i] = (s.interval.minValue() + s.interval.maxValue()) * 0.5;
        yValues[i] = s.value;
    }
    dataState = 1;
}

void DataFitter::fit() {
    // Checked first: once the thread is seen finished, its writes are visible here.
    if (isRunning()) {
        return;
    }
    if (dataState > 0) {
        start();
    }
}

bool DataFitter::evaluateOnSamples(const IFitModel& model, QVector<double>& x, QVector<double>& y) {
    if (dataState <= 0) {
        return false;
    }
    x = xValues;
    return evaluate(model, x, y);
}

bool DataFitter::evaluateLinearly(const IFitModel& model, int pointsNum, QVector<double>& x, QVector<double>& y) {
    if (dataState <= 0) {
        return false;
    }
    // Spans the xMin and xMax found by the last computeFit.
    linearSpacing(pointsNum, x);
    return evaluate(model, x, y);
}

void DataFitter::linearSpacing(int pointsNum, QVector<double>& x) {
    if (pointsNum <= 0) {
        x.clear();
        return;
    }
    if (pointsNum == 1) {
        x = {(xMin + xMax) * 0.5};
        return;
    }
    x.resize(pointsNum);
    // Five points over [0, 10] give step 2.5 and x = 0, 2.5, 5, 7.5; the last is set directly to
    // 10 so that rounding in i * step cannot miss the end.
    const double step = (xMax - xMin) / (pointsNum - 1);
    for (int i = 0; i < pointsNum - 1; ++i) {
        x[i] = i * step + xMin;
    }
    x[pointsNum - 1] = xMax;
}

int DataFitter::nelderMead(IFitModel& model) {
    // Set before the first objective call so that evaluateCurve, which demands state 2, accepts
    // the trial models.
    dataState = 2;
    NelderMeadSimplex simplex;
    model.initSimplex(simplex);
    const int iterations = nelderMeadLoop(simplex, [&](const NelderMeadVertex& v) {
        model.setFromVertex(v);
        return squaredError(model);
    });
    // Position 0 holds the best vertex after the loop's final sort, so the model ends with the
    // best parameters, not the last trial's.
    model.setFromVertex(simplex.getVertex(0));
    return iterations;
}

double DataFitter::squaredError(const IFitModel& model) {
    if (dataState <= 0 || !evaluate(model, xValues, modelValues)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double* m = modelValues.constData();
    const double* y = yValues.constData();
    const int n = yValues.size();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = m[i] - y[i];
        sum += d * d;
    }
    return sum;
}

void DataFitter::resetRange() {
    xMin = std::numeric_limits<double>::max();
    xMax = -std::numeric_limits<double>::max();
}
