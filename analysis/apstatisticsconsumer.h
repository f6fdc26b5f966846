#ifndef APSTATISTICSCONSUMER_H
#define APSTATISTICSCONSUMER_H

#include <atomic>
#include <mutex>

#include "analysisconsumer.h"
#include "apstatisticsresult.h"

// Per window of the selected voltage channel: its trace and the complete action potentials
// found with the detection and activation thresholds, each given by its peak and its trough.
class ApStatisticsConsumer : public AnalysisConsumer {
    Q_OBJECT

public:
    using Result_t = ApStatisticsResult_t;

    ApStatisticsConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~ApStatisticsConsumer() override;

public slots:
    // Both in voltage range units; read at the next window, without a reset.
    void onApDetectionThChanged(double threshold);
    void onActivationThChanged(double threshold);

signals:
    void result(ApStatisticsConsumer::Result_t result);

protected:
    void initAnalysis() override;
    void lockAndResetAnalysis() override;
    void resetAnalysis() override;
    void cursor1Reached() override;

private:
    std::atomic<double> detectionThreshold{0.0};
    std::atomic<double> activationThreshold{0.0};
    double dt = 1.0;
    Result_t apResult;
    std::mutex resultMutex;
};

#endif
