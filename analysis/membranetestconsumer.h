#ifndef MEMBRANETESTCONSUMER_H
#define MEMBRANETESTCONSUMER_H

#include <QVector>

#include "membranetestresult.h"
#include "pulseanalysisconsumer.h"

// Total, access and membrane resistance and membrane capacitance from the averaged current
// trace of the pulse windows, with the baseline and pulse means.
class MembraneTestConsumer : public PulseAnalysisConsumer {
    Q_OBJECT

public:
    using Result_t = MembraneTestResult_t;

    MembraneTestConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~MembraneTestConsumer() override;

signals:
    void result(MembraneTestConsumer::Result_t result);

protected:
    void resetAnalysis() override;
    void cursor3Reached() override;

private:
    // Pulse currents summed sample by sample over the pulse windows of a cycle; scaled to the
    // mean in amperes when the cycle reports.
    QVector<double> pulseCurrentTrace;
};

#endif
