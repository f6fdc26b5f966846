#ifndef MORVANE_GAUSSIANDATAFITTER_H
#define MORVANE_GAUSSIANDATAFITTER_H

#include "datafitter.h"
#include "gaussianfitmodel.h"

// Gaussian by the simplex, started from the data's range and total.
class GaussianDataFitter : public DataFitter {
    Q_OBJECT

public:
    GaussianDataFitter() = default;
    ~GaussianDataFitter() override;

    bool evaluate(const IFitModel& model, const QVector<double>& x, QVector<double>& y) override;
    // What run() does before emitting; called on the fit thread.
    GaussianFitModel computeFit();

signals:
    void fitted(GaussianFitModel model);

protected:
    void run() override;
};

#endif
