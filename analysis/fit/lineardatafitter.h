#ifndef MORVANE_LINEARDATAFITTER_H
#define MORVANE_LINEARDATAFITTER_H

#include "datafitter.h"
#include "linearfitmodel.h"

// Closed-form least-squares straight line.
class LinearDataFitter : public DataFitter {
    Q_OBJECT

public:
    LinearDataFitter() = default;
    ~LinearDataFitter() override;

    bool evaluate(const IFitModel& model, const QVector<double>& x, QVector<double>& y) override;
    // What run() does before emitting; called on the fit thread.
    LinearFitModel computeFit();

signals:
    void fitted(LinearFitModel model);

protected:
    void run() override;
};

#endif
