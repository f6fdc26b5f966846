#ifndef NOISEREPORTCONSUMER_H
#define NOISEREPORTCONSUMER_H

#include "analysisconsumer.h"
#include "noisereportresult.h"

// Mean and standard deviation of every voltage and current channel over each window between
// cursors A and B, once the data span half a second; a shorter window joins the next one.
class NoiseReportConsumer : public AnalysisConsumer {
    Q_OBJECT

public:
    using Result_t = NoiseReportResult_t;

    NoiseReportConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~NoiseReportConsumer() override;

signals:
    void result(NoiseReportConsumer::Result_t result);

protected:
    void initAnalysis() override;
    void lockAndResetAnalysis() override;
    void resetAnalysis() override;
    void cursor1Reached() override;

private:
    int minimumFrames = 0; // half a second at the applied rate
    Result_t lastResult;
};

#endif
