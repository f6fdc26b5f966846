#ifndef RESISTANCEESTIMATIONWIDGET_H
#define RESISTANCEESTIMATIONWIDGET_H

#include "analysiswidget.h"
#include "measurement.h"
#include "resistanceestimationresult.h"

class QLabel;
class QSpinBox;

// Total resistance seen by the test pulse. No meta-object of its own: its slots are the
// base's, and onResult is connected by member-function pointer.
class ResistanceEstimationWidget : public AnalysisWidget {
public:
    explicit ResistanceEstimationWidget(unsigned int channels, QWidget* parent = nullptr);

    QString getCsvData() override;
    void onStoreEstimationToLabbook() override;
    void onLinearFit() override;
    void onBoltzmannSigmoidFit() override;
    void onGaussianFit() override;
    void onResult(ResistanceEstimationResult_t r);

    // Pulses averaged per result; its valueChanged(int) goes to the analysis.
    QSpinBox* pulsesBox() const;

private:
    QSpinBox* pulses;
    QLabel* nameLabel;
    QLabel* valueLabel;
    QLabel* warningLabel;
    dvkCommLib::Measurement totalResistance;
};

#endif
