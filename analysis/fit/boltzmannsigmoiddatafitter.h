#ifndef MORVANE_BOLTZMANNSIGMOIDDATAFITTER_H
#define MORVANE_BOLTZMANNSIGMOIDDATAFITTER_H

#include "boltzmannsigmoidfitmodel.h"
#include "datafitter.h"

// Boltzmann sigmoid by the simplex, started from the ends of the data.
class BoltzmannSigmoidDataFitter : public DataFitter {
    Q_OBJECT

public:
    BoltzmannSigmoidDataFitter() = default;
    ~BoltzmannSigmoidDataFitter() override;

    bool evaluate(const IFitModel& model, const QVector<double>& x, QVector<double>& y) override;
    // What run() does before emitting; called on the fit thread.
    BoltzmannSigmoidFitModel computeFit();

signals:
    void fitted(BoltzmannSigmoidFitModel model);

protected:
    void run() override;
};

#endif
