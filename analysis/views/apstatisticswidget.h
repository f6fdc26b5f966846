#ifndef APSTATISTICSWIDGET_H
#define APSTATISTICSWIDGET_H

#include "analysiswidget.h"
#include "apstatisticsresult.h"
#include "apstepstatistics.h"

#include <QDoubleSpinBox>
#include <QVector>

class AnalysisPlot;
class Curve;
class QLabel;
class QSpinBox;
class QwtPlotMarker;

// Firing frequency and period, two action-potential durations and the rise slopes of every
// window ("step") of a run. The chosen statistic of the chosen step is drawn on its trace and
// listed beside the averages of all steps; a double click on a row zooms onto it.
class ApStatisticsWidget : public AnalysisWidget {
    Q_OBJECT

public:
    enum Statistic_t { FrequencyStatistic = 0, ApdStatistic = 1, SlopeStatistic = 2 };

    explicit ApStatisticsWidget(unsigned int channels, QWidget* parent = nullptr);
    ~ApStatisticsWidget() override;

    // Links the analysis: its results and run notices arrive queued; the channel selection and
    // both thresholds go to it as they change, starting with the values shown now.
    template <class Consumer>
    void setConsumer(Consumer* analysis);

    QString getCsvData() override;
    // Removes every step's drawings and the step entries.
    void clearCurves();
    void clearTables();
    // Shows the trace of `step` and the drawings of `statistic` on it, nothing else.
    void setVisibleStatistics(int step, int statistic);

public slots:
    // Takes the thresholds the AP threshold view announces; an activation threshold that none of
    // its steps gave (the lowest double) leaves the activation box as it is.
    void onApThresholdsChanged(double apDetectionTh, double activationTh);
    void onStoreEstimationToLabbook() override;
    void onLinearFit() override;
    void onBoltzmannSigmoidFit() override;
    void onGaussianFit() override;
    void onResult(ApStatisticsResult_t res);
    void onStepSelected(int selectedStepIdx);
    void onStatisticSelected(int selectedStatisticsIdx, bool resetTables);
    void onResultsTableDobuleClicked(int row, int column);

private:
    void buildControls();
    void addStep(const ApStepStatistics& statistics);
    void fillTable(int step, int statistic, bool resetTables);
    void setCell(int row, int column, double value, bool keepNonPositive);
    QStringList headerLabels(int statistic) const;
    // The x span of a row's drawing on the selected step; false when it has none.
    bool rowSpan(int step, int statistic, int row, double& start, double& end) const;

    QObject* consumer = nullptr;
    AnalysisPlot* plot;
    QVector<Curve*> traceCurves;
    QVector<Curve*> frequencyCurves;
    QVector<QVector<Curve*>> apdCurves;
    QVector<QVector<Curve*>> slopeCurves;
    // Per step: its values and their means.
    QVector<ApStepStatistics> steps;
    double firstApdFraction = 0.3;
    double secondApdFraction = 0.7;
    double slopeFromFraction = 0.1;
    double slopeToFraction = 0.9;
    QwtPlotMarker* detectionMarker;
    QwtPlotMarker* activationMarker;
    QDoubleSpinBox* detectionBox;
    QDoubleSpinBox* activationBox;
    QLabel* detectionUnitLabel;
    QLabel* activationUnitLabel;
    QComboBox* stepSelector;
    QComboBox* statisticSelector;
    // Label, spin box and "%" of the two APD fractions, then of the two slope fractions.
    QVector<QWidget*> apdPercentageWidgets;
    QVector<QWidget*> slopePercentageWidgets;
    CopyableTable* resultsTable;
};

template <class Consumer>
void ApStatisticsWidget::setConsumer(Consumer* analysis) {
    consumer = analysis;
    connect(analysis, &Consumer::result, this, &ApStatisticsWidget::onResult, Qt::QueuedConnection);
    connect(analysis, &Consumer::analyzing, this, &AnalysisWidget::onAnalyzing, Qt::QueuedConnection);
    connect(this, &AnalysisWidget::channelSelected, analysis,
            [analysis](int idx) { analysis->onChannelSelected(static_cast<unsigned int>(idx)); });
    connect(detectionBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), analysis,
            &Consumer::onApDetectionThChanged);
    connect(activationBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), analysis,
            &Consumer::onActivationThChanged);
    analysis->onApDetectionThChanged(detectionBox->value());
    analysis->onActivationThChanged(activationBox->value());
}

#endif
