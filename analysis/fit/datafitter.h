#ifndef MORVANE_DATAFITTER_H
#define MORVANE_DATAFITTER_H

#include <QPointF>
#include <QThread>
#include <QVector>
#include <qwt_samples.h>
#include <qwt_series_data.h>

class IFitModel;

// Fits one model to the points of one plotted curve in a thread of its own. The
// data are copied in by setData on the GUI thread; run() reads them unlocked,
// so they are replaced only while no fit runs. Subclasses emit the fitted model.
class DataFitter : public QThread {
    Q_OBJECT

public:
    DataFitter();
    // Waits for a running fit. Subclasses wait too, before their own part goes.
    ~DataFitter() override;

    // No series counts as no points.
    void setData(QwtSeriesData<QPointF>* data);
    // Histogram bars: the bar centres against the bar values.
    void setData(QwtSeriesData<QwtIntervalSample>* data);

    // Starts the fit thread once data are set; does nothing while a fit runs.
    void fit();

    bool evaluateOnSamples(const IFitModel& model, QVector<double>& x, QVector<double>& y);
    bool evaluateLinearly(const IFitModel& model, int pointsNum, QVector<double>& x, QVector<double>& y);
    // pointsNum values evenly over [xMin, xMax], the last exactly xMax.
    void linearSpacing(int pointsNum, QVector<double>& x);

    // y gets the model's curve at every x; false (y untouched) until a fit has
    // begun on the current data, or for a model of another kind.
    virtual bool evaluate(const IFitModel& model, const QVector<double>& x, QVector<double>& y) = 0;

    // Minimises squaredError over the model's parameters; the model ends holding
    // the best parameters found. Answers the number of iterations run.
    int nelderMead(IFitModel& model);
    // Sum of squared differences between the model and the data; NaN when the
    // model cannot be evaluated.
    double squaredError(const IFitModel& model);

protected:
    // The shared shape of every evaluate: the state check, the model's kind, and
    // curve(model, x) for every x.
    template <typename Model, typename Curve>
    bool evaluateCurve(const IFitModel& model, const QVector<double>& x, QVector<double>& y, Curve curve) const {
        const Model* m = dynamic_cast<const Model*>(&model);
        if (dataState < 2 || m == nullptr) {
            return false;
        }
        const int n = x.size();
        y.resize(n);
        const double* in = x.constData();
        double* out = y.data();
        for (int i = 0; i < n; ++i) {
            out[i] = curve(*m, in[i]);
        }
        return true;
    }

    // xMin = the largest double, xMax = its negative: the start of every run's pass.
    void resetRange();

    int dataState = 0;
    int samplesNum = 0;
    QVector<double> xValues;
    QVector<double> yValues;
    double xMin = 0.0;
    double xMax = 0.0;

private:
    void prepareData(int size);

    // Model values of the objective, kept so an evaluation allocates nothing.
    QVector<double> modelValues;
};

#endif
