#ifndef NOISEREPORTWIDGET_H
#define NOISEREPORTWIDGET_H

#include "analysiswidget.h"
#include "measurement.h"
#include "noisereportresult.h"

#include <QVector>

// Noise report: mean and RMS of every voltage and current channel, one table row per channel;
// the export holds the first channel of each kind.
class NoiseReportWidget : public AnalysisWidget {
    Q_OBJECT

public:
    explicit NoiseReportWidget(QWidget* parent = nullptr);

    // Called once, right after construction, with the device's channel counts.
    void init(int voltageChannels, int currentChannels);

    QString getCsvData() override;

public slots:
    void onStoreEstimationToLabbook() override;
    void onLinearFit() override;
    void onBoltzmannSigmoidFit() override;
    void onGaussianFit() override;
    void onResult(NoiseReportResult_t res);

private:
    void showRow(int row, const dvkCommLib::Measurement& average, const dvkCommLib::Measurement& rms);

    CopyableTable* resultTable = nullptr;
    int voltageChannels = 0;
    int currentChannels = 0;
    QVector<dvkCommLib::Measurement> voltageAverages;
    QVector<dvkCommLib::Measurement> voltageRmsValues;
    QVector<dvkCommLib::Measurement> currentAverages;
    QVector<dvkCommLib::Measurement> currentRmsValues;
};

#endif
