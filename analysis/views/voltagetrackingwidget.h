#ifndef VOLTAGETRACKINGWIDGET_H
#define VOLTAGETRACKINGWIDGET_H

#include "analysiswidget.h"
#include "voltagetrackingresult.h"

#include <functional>

class HoldingControlWidget;
class QDoubleSpinBox;

// Holds the membrane voltage at a tracked value by moving the current holding control by the
// change each analysis window asks for. Draws and exports nothing.
class VoltageTrackingWidget : public AnalysisWidget {
    Q_OBJECT

public:
    // Hands a tracked voltage, in millivolts, to the analysis.
    using TrackedVoltageTarget = std::function<void(double)>;

    explicit VoltageTrackingWidget(unsigned int channels, QWidget* parent = nullptr);

    // Links the analysis: it gets the box's value now and again whenever an edit finishes.
    void setTrackedVoltageTarget(TrackedVoltageTarget target);
    // The current-clamp holding control the results act on; results are ignored without one.
    void setIHoldCtrl(HoldingControlWidget* control);

    QString getCsvData() override;

public slots:
    void onStoreEstimationToLabbook() override;
    void onLinearFit() override;
    void onBoltzmannSigmoidFit() override;
    void onGaussianFit() override;
    void onResult(VoltageTrackingResult_t change);

private:
    void sendTrackedVoltage();

    HoldingControlWidget* holdingControl = nullptr;
    QDoubleSpinBox* trackedVoltageBox;
    TrackedVoltageTarget trackedVoltageTarget;
};

#endif
