#ifndef HISTOGRAMCONSUMER_H
#define HISTOGRAMCONSUMER_H

#include <mutex>

#include "analysisconsumer.h"
#include "histogramresult.h"

// 100-bin histograms of the selected voltage and current channel over the applied ranges,
// summed over the windows of a run (restarted at every reset), with the 5 % to 95 % spread
// sent as range estimates. Windows shorter than half a second join the next one. The result
// stays here: result() tells the view to copy it with getResult().
class HistogramConsumer : public AnalysisConsumer {
    Q_OBJECT

public:
    using Result_t = HistogramResult_t;
    static constexpr int Bins = 100;

    HistogramConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~HistogramConsumer() override;

    // A copy of the last result, taken under the result lock; any thread.
    Result_t getResult() const;

    int voltValue2Index(double value) const;
    int currValue2Index(double value) const;
    double voltIndex2Value(int index) const;
    double currIndex2Value(int index) const;

signals:
    // Emitted with the result lock held; connect it queued.
    void result();

protected:
    void initAnalysis() override;
    void lockAndResetAnalysis() override;
    void resetAnalysis() override;
    void cursor1Reached() override;

private:
    mutable std::mutex resultMutex;
    Result_t res;
    int minimumFrames = 0;
    int totalFrames = 0;
};

#endif
