#ifndef APTHRESHOLDWIDGET_H
#define APTHRESHOLDWIDGET_H

#include "analysiswidget.h"
#include "apthresholdresult.h"
#include "apviewparts.h"

#include <QDoubleSpinBox>
#include <QVector>

class AnalysisPlot;
class Curve;
class QLabel;
class QwtPlotMarker;

// Voltage traces of a run of current steps: firing steps in green, and the activation
// threshold found so far (the highest maximum of a step that did not fire) with the highest
// current of such a step. Both thresholds are announced after every result.
class ApThresholdWidget : public AnalysisWidget {
    Q_OBJECT

public:
    explicit ApThresholdWidget(unsigned int channels, QWidget* parent = nullptr);
    ~ApThresholdWidget() override;

    // Links the analysis: its results and run notices arrive queued; the channel selection and
    // the detection threshold go to it as they change.
    template <class Consumer>
    void setConsumer(Consumer* analysis);

    QString getCsvData() override;
    // Removes the run's traces, the threshold ring and the step entries.
    void clearCurves();

signals:
    void apThresholdsChanged(double apDetectionTh, double activationTh);

public slots:
    void onStoreEstimationToLabbook() override;
    void onLinearFit() override;
    void onBoltzmannSigmoidFit() override;
    void onGaussianFit() override;
    void onResult(ApThresholdResult_t result);

private:
    void onDetectionThresholdChanged(double value);
    void onStepSelected(int index);
    void takeNonFiringStep(const ApThresholdResult_t& result);

    QObject* consumer = nullptr;
    AnalysisPlot* plot;
    QVector<Curve*> stepCurves;
    QwtPlotMarker* thresholdPoint = nullptr;
    QwtPlotMarker* detectionLine;
    QwtPlotMarker* activationLine;
    QDoubleSpinBox* detectionBox;
    QLabel* detectionUnitLabel;
    QLabel* subThresholdCurrentLabel;
    QLabel* currentUnitLabel;
    QLabel* activationThresholdLabel;
    QLabel* activationUnitLabel;
    QComboBox* stepSelector;
    double activationThreshold = NoActivationThreshold;
    double subThresholdCurrent = NoActivationThreshold;
    int thresholdStep = -1;
    // Channel index selected when the shown result arrived.
    int resultChannel = 0;
};

template <class Consumer>
void ApThresholdWidget::setConsumer(Consumer* analysis) {
    consumer = analysis;
    connect(analysis, &Consumer::result, this, &ApThresholdWidget::onResult, Qt::QueuedConnection);
    connect(analysis, &Consumer::analyzing, this, &AnalysisWidget::onAnalyzing, Qt::QueuedConnection);
    connect(this, &AnalysisWidget::channelSelected, analysis,
            [analysis](int idx) { analysis->onChannelSelected(static_cast<unsigned int>(idx)); });
    connect(detectionBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), analysis,
            &Consumer::onApDetectionThChanged);
}

#endif
