/*
 * Turns each closed window into a threshold result that pairs the selected voltage channel with
 * the selected current channel, and emits it. The detection threshold is an atomic set from the
 * GUI thread and read at each window. The sampling rate and both ranges come in through
 * resetAnalysis under resultMutex, which also restarts the pass count at -1.
 */
#include "apthresholdconsumer.h"

#include <QMetaType>

#include "apthresholdwindow.h"
#include "rangeunittext.h"
#include "windowchannels.h"

ApThresholdConsumer::ApThresholdConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                         unsigned int voltageChannels)
    : AnalysisConsumer(producer, currentChannels, voltageChannels) {
    consumerType = ProtocolConsumerApThreshold;
    cursorsPerCycle = 2;
    qRegisterMetaType<ApThresholdConsumer::Result_t>("ApThresholdConsumer::Result_t");
}

ApThresholdConsumer::~ApThresholdConsumer() {
    onStopConsuming();
}

void ApThresholdConsumer::onApDetectionThChanged(double threshold) {
    detectionThreshold.store(threshold);
}

void ApThresholdConsumer::initAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    selectedCurrentChannel = 0;
    selectedVoltageChannel = 0;
    resetAnalysis();
}

void ApThresholdConsumer::lockAndResetAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    resetAnalysis();
}

void ApThresholdConsumer::resetAnalysis() {
    AnalysisConsumer::resetAnalysis();
    dt = 1.0 / appliedSamplingRate;
    apResult.voltageUnit = QString::fromStdString(rangeUnitText(appliedVoltageRange));
    // Both units are refreshed because the result holds a voltage maximum and the current at that
    // moment.
    apResult.currentUnit = QString::fromStdString(rangeUnitText(appliedCurrentRange));
    apResult.passIndex = -1;
}

void ApThresholdConsumer::cursor1Reached() {
    Result_t out;
    {
        std::lock_guard<std::mutex> lock(resultMutex);
        const int v = voltageOffsetOf(selectedVoltageChannel, voltageChannels);
        const int i = currentOffsetOf(selectedCurrentChannel, voltageChannels, currentChannels);
        // Both offsets must exist; if either channel is absent, the window is thrown away unread
        // and nothing is emitted.
        const bool measured = v >= 0 && i >= 0;
        if (measured) {
            apThresholdWindow(window, channelsNum, v, i, detectionThreshold.load(), dt, apResult);
            apResult.passIndex++;
            out = apResult;
            // The next window fills a new trace: the copy sent may be read on another thread.
            apResult.trace = QVector<QPointF>();
        }
        window.resize(0);
        // The cycle returns to its reset state in every case, so the next window is looked for
        // whether or not this one was measured.
        state = resetState;
        if (!measured) {
            return;
        }
    }
    // Emitted outside the lock, carrying a copy that later windows leave untouched.
    emit result(out);
}
