#ifndef VOLTAGETRACKINGCONSUMER_H
#define VOLTAGETRACKINGCONSUMER_H

#include <atomic>
#include <mutex>

#include "analysisconsumer.h"
#include "voltagetrackingpid.h"
#include "voltagetrackingresult.h"

// Compares the mean voltage of every window with the tracked voltage and sends the change of
// control current that the PID rule asks for to bring the voltage there.
class VoltageTrackingConsumer : public AnalysisConsumer {
    Q_OBJECT

public:
    using Result_t = VoltageTrackingResult_t;

    VoltageTrackingConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~VoltageTrackingConsumer() override;

public slots:
    // In voltage range units; read at the next window.
    void onTrackedVoltageChanged(double voltage);

signals:
    void result(VoltageTrackingConsumer::Result_t result);

protected:
    void initAnalysis() override;
    void lockAndResetAnalysis() override;
    void resetAnalysis() override;
    void cursor1Reached() override;

private:
    std::atomic<double> trackedVoltage{-70.0};
    VoltageTrackingPid pid;
    std::mutex resultMutex;
};

#endif
