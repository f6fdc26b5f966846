/*
 * Feeds the selected voltage and current channel of each A-to-B window to two spectrum averagers,
 * and copies their spectra into the shared result whenever one completes. The window step, the
 * resets and getResult all run under resultMutex, so a copy is always taken between steps.
 * resetAnalysis takes no lock itself and expects its caller to hold it.
 */
#include "spectrumconsumer.h"

#include "fourier.h"
#include "rangeunittext.h"

namespace {

// Channel `at` of every whole frame of the window.
void channelOfFrames(const QVector<double>& window, int frameValues, int at, QVector<double>& out) {
    // Integer division drops a trailing partial frame.
    const int frames = window.size() / frameValues;
    out.resize(frames);
    const double* w = window.constData() + at;
    for (int f = 0; f < frames; f++) {
        out[f] = w[static_cast<long>(f) * frameValues];
    }
}

} // namespace

SpectrumConsumer::SpectrumConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                   unsigned int voltageChannels)
    : AnalysisConsumer(producer, currentChannels, voltageChannels) {
    consumerType = ProtocolConsumerSpectrum;
    cursorsPerCycle = 2;
    earlyResultFrames = EarlyResultFrames;
}

SpectrumConsumer::~SpectrumConsumer() {
    onStopConsuming();
}

SpectrumConsumer::Result_t SpectrumConsumer::getResult() const {
    std::lock_guard<std::mutex> lock(resultMutex);
    return res;
}

void SpectrumConsumer::fft(QVector<std::complex<double>>& x) {
    fourierTransform(x);
}

void SpectrumConsumer::initAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    selectedCurrentChannel = 0;
    selectedVoltageChannel = 0;
    resetAnalysis();
}

void SpectrumConsumer::lockAndResetAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    resetAnalysis();
}

void SpectrumConsumer::resetAnalysis() {
    AnalysisConsumer::resetAnalysis();
    // Unit texts follow the ranges applied at reset; the averagers are reset so that the next
    // window fixes a new size and scale.
    res.currentUnitText = QString::fromStdString(rangeUnitText(appliedCurrentRange));
    res.voltageUnitText = QString::fromStdString(rangeUnitText(appliedVoltageRange));
    voltageAverager.reset();
    currentAverager.reset();
}

void SpectrumConsumer::cursor1Reached() {
    std::lock_guard<std::mutex> lock(resultMutex);
    const int v = selectedVoltageChannel;
    const int i = selectedCurrentChannel;
    if (channelsNum > 0 && v >= 0 && v < static_cast<int>(voltageChannels) && i >= 0 &&
        i < static_cast<int>(currentChannels)) {
        channelOfFrames(window, channelsNum, v, channelValues);
        const int spectra = voltageAverager.addWindow(channelValues, appliedSamplingRate);
        // Current channels follow the voltage channels in each frame; channelValues is reused for
        // this second channel.
        channelOfFrames(window, channelsNum, static_cast<int>(voltageChannels) + i, channelValues);
        currentAverager.addWindow(channelValues, appliedSamplingRate);
        if (spectra > 0) {
            // Both channels see the same windows, so they complete together.
            res.frequencies = voltageAverager.frequencies();
            res.voltageSpectrum = voltageAverager.spectrum();
            res.currentSpectrum = currentAverager.spectrum();
        }
        // A window long enough to complete several spectra emits once per spectrum, though the
        // result holds only the last one.
        for (int k = 0; k < spectra; k++) {
            emit result();
        }
    }
    window.resize(0);
    state = resetState;
}
