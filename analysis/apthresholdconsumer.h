#ifndef APTHRESHOLDCONSUMER_H
#define APTHRESHOLDCONSUMER_H

#include <atomic>
#include <mutex>

#include "analysisconsumer.h"
#include "apthresholdresult.h"

// Per window of the selected voltage channel: its trace, whether the voltage crossed the
// action-potential detection threshold, and the time and voltage of its maximum with the
// selected current channel's value at that moment.
class ApThresholdConsumer : public AnalysisConsumer {
    Q_OBJECT

public:
    using Result_t = ApThresholdResult_t;

    ApThresholdConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~ApThresholdConsumer() override;

public slots:
    // In voltage range units; read at the next window, without a reset.
    void onApDetectionThChanged(double threshold);

signals:
    void result(ApThresholdConsumer::Result_t result);

protected:
    void initAnalysis() override;
    void lockAndResetAnalysis() override;
    void resetAnalysis() override;
    void cursor1Reached() override;

private:
    std::atomic<double> detectionThreshold{0.0};
    double dt = 1.0;
    Result_t apResult;
    std::mutex resultMutex;
};

#endif
