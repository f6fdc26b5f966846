#ifndef SPECTRUMCONSUMER_H
#define SPECTRUMCONSUMER_H

#include <QVector>

#include <complex>
#include <mutex>

#include "analysisconsumer.h"
#include "spectrumaverager.h"
#include "spectrumresult.h"

// Power spectral densities of the selected voltage and current channel over the windows
// between cursors A and B, averaged over about two seconds of data. The result stays here:
// result() tells the view to copy it with getResult().
class SpectrumConsumer : public AnalysisConsumer {
    Q_OBJECT

public:
    using Result_t = SpectrumResult_t;

    SpectrumConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);
    ~SpectrumConsumer() override;

    // A copy of the last result, taken under the result lock; any thread.
    Result_t getResult() const;

    // In-place forward transform without normalisation, for sizes that are powers of two.
    static void fft(QVector<std::complex<double>>& x);

signals:
    // Emitted with the result lock held; connect it queued.
    void result();

protected:
    void initAnalysis() override;
    void lockAndResetAnalysis() override;
    void resetAnalysis() override;
    void cursor1Reached() override;

private:
    mutable std::mutex resultMutex; // guards the result and the whole window step
    Result_t res;
    SpectrumAverager voltageAverager;
    SpectrumAverager currentAverager;
    QVector<double> channelValues; // one channel of the window, reused
};

#endif
