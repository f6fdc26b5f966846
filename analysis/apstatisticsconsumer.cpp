/*
 * Turns each window that the cursor cycle closes into an action-potential result for the selected
 * voltage channel, and emits it. The two thresholds come from the GUI thread as atomics and are
 * read again at each window. The sampling rate and voltage range come in through resetAnalysis,
 * which works out the time step and unit again and restarts the pass count under resultMutex.
 */
#include "apstatisticsconsumer.h"

#include <QMetaType>

#include "apstatisticswindow.h"
#include "rangeunittext.h"
#include "windowchannels.h"

ApStatisticsConsumer::ApStatisticsConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                           unsigned int voltageChannels)
    : AnalysisConsumer(producer, currentChannels, voltageChannels) {
    consumerType = ProtocolConsumerApStatistics;
    cursorsPerCycle = 2;
    qRegisterMetaType<ApStatisticsConsumer::Result_t>("ApStatisticsConsumer::Result_t");
}

ApStatisticsConsumer::~ApStatisticsConsumer() {
    onStopConsuming();
}

void ApStatisticsConsumer::onApDetectionThChanged(double threshold) {
    detectionThreshold.store(threshold);
}

void ApStatisticsConsumer::onActivationThChanged(double threshold) {
    activationThreshold.store(threshold);
}

void ApStatisticsConsumer::initAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    // A new run begins on channel 0 for both kinds, before the reset works out the step and unit.
    selectedCurrentChannel = 0;
    selectedVoltageChannel = 0;
    resetAnalysis();
}

void ApStatisticsConsumer::lockAndResetAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    resetAnalysis();
}

void ApStatisticsConsumer::resetAnalysis() {
    AnalysisConsumer::resetAnalysis();
    // dt is one over the applied rate: at a rate of 10000 it is 0.0001, so frame 100 of a window
    // sits at x 0.01.
    dt = 1.0 / appliedSamplingRate;
    apResult.voltageUnit = QString::fromStdString(rangeUnitText(appliedVoltageRange));
    // Starts at -1 so that the first window after a reset goes out with pass index 0.
    apResult.passIndex = -1;
}

void ApStatisticsConsumer::cursor1Reached() {
    Result_t out;
    {
        std::lock_guard<std::mutex> lock(resultMutex);
        // The voltage channel the view selected, taken over like every channel change.
        const int v = voltageOffsetOf(selectedVoltageChannel, voltageChannels);
        if (v >= 0) {
            apStatisticsWindow(window, channelsNum, v, detectionThreshold.load(), activationThreshold.load(), dt,
                               apResult);
            apResult.passIndex++;
            out = apResult;
            // The next window fills new vectors: the copy sent may be read on another thread.
            apResult.trace = QVector<QPointF>();
            apResult.peaks = QVector<QPointF>();
            apResult.peakIndices = QVector<int>();
            apResult.troughs = QVector<QPointF>();
            apResult.troughIndices = QVector<int>();
        }
        // The window is emptied and the cycle returns even when the channel is absent, so one
        // missing channel never stalls later windows.
        window.resize(0);
        state = resetState;
        if (v < 0) {
            return;
        }
    }
    // Sent after the lock is released; out is a copy, so later windows never touch what receivers
    // read.
    emit result(out);
}
