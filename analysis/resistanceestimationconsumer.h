#ifndef RESISTANCEESTIMATIONCONSUMER_H
#define RESISTANCEESTIMATIONCONSUMER_H

#include "pulseanalysisconsumer.h"
#include "resistanceestimationresult.h"

// The resistance seen by the test pulse: the change of mean voltage over the change of mean
// current between the baseline and the pulse windows, in ohms.
class ResistanceEstimationConsumer : public PulseAnalysisConsumer {
    Q_OBJECT

public:
    using Result_t = ResistanceEstimationResult_t;

    ResistanceEstimationConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                 unsigned int voltageChannels);
    ~ResistanceEstimationConsumer() override;

signals:
    void result(ResistanceEstimationConsumer::Result_t resistance);

protected:
    void cursor3Reached() override;

private:
    double pulseCurrent = 0.0;
};

#endif
