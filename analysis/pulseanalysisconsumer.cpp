/*
 * Holds the baseline step shared by the test-pulse analyses: each window from cursor A to B adds
 * the first K1 frames of the selected voltage and current channel to raw sums, and a subclass's
 * pulse step does the same for the pulse window, then asks cycleComplete and calls endCycle. The
 * sums stay raw values; turning them into scaled means is left to the subclass.
 */
#include "pulseanalysisconsumer.h"

#include <algorithm>

PulseAnalysisConsumer::PulseAnalysisConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                             unsigned int voltageChannels)
    : AnalysisConsumer(producer, currentChannels, voltageChannels) {
    cursorsPerCycle = 4;
}

void PulseAnalysisConsumer::onPulsesNumChanged(int pulsesNum) {
    // A count of 0 would report cycles without windows.
    pulses.store(std::max(pulsesNum, 1));
}

void PulseAnalysisConsumer::initAnalysis() {
    selectedCurrentChannel = 0;
    selectedVoltageChannel = 0;
    resetAnalysis();
}

void PulseAnalysisConsumer::lockAndResetAnalysis() {
    resetAnalysis(); // the result travels by value: nothing shared to lock
}

void PulseAnalysisConsumer::resetAnalysis() {
    AnalysisConsumer::resetAnalysis();
    baselineVoltage = baselineCurrent = pulseVoltage = 0.0;
    baselineWindows = pulseWindows = 0;
}

int PulseAnalysisConsumer::windowFrames() const {
    return channelsNum > 0 ? window.size() / channelsNum : 0;
}

bool PulseAnalysisConsumer::channelsSelectable() const {
    return selectedVoltageChannel >= 0 && selectedVoltageChannel < static_cast<int>(voltageChannels) &&
           selectedCurrentChannel >= 0 && selectedCurrentChannel < static_cast<int>(currentChannels);
}

bool PulseAnalysisConsumer::cycleComplete() const {
    const int needed = pulses.load();
    return baselineWindows >= needed && pulseWindows >= needed;
}

void PulseAnalysisConsumer::endCycle() {
    baselineWindows = pulseWindows = 0;
}

void PulseAnalysisConsumer::cursor1Reached() {
    const int frames = windowFrames();
    if (baselineWindows == 0) {
        // K1 comes from the first baseline window of a cycle: 1000 frames give 1000 * 19 / 20 =
        // 950, so each later window of at least 950 frames adds exactly 950 frames and a shorter
        // one adds nothing.
        baselineFrames = usedFrames(frames);
        baselineVoltage = baselineCurrent = 0.0;
    }
    if (frames >= baselineFrames && channelsSelectable()) {
        const double* w = window.constData();
        // Frames hold the voltage channels first and then the current channels, so the current
        // channel sits after all voltage channels.
        const int currentAt = static_cast<int>(voltageChannels) + selectedCurrentChannel;
        for (int k = 0; k < baselineFrames; k++) {
            const double* frame = w + static_cast<long>(k) * channelsNum;
            baselineVoltage += frame[selectedVoltageChannel];
            baselineCurrent += frame[currentAt];
        }
        baselineWindows++;
    }
    window.resize(0); // used or not
    state = 2;
}
