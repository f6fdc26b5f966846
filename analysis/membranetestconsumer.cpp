/*
 * Averages the pulse part of each membrane test cycle and turns it into resistance and capacitance
 * estimates. cursor3Reached closes a pulse window, and the first window of a cycle fixes how many
 * frames each later window contributes. Every window long enough adds its voltage to a running sum
 * and its current, sample by sample, to pulseCurrentTrace. Once the cycle completes, all sums
 * become means in volts and amperes for membraneTestEstimate.
 */
#include "membranetestconsumer.h"

#include <algorithm>

#include "analysisresultmetatypes.h"
#include "membranetestestimate.h"

MembraneTestConsumer::MembraneTestConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                           unsigned int voltageChannels)
    : PulseAnalysisConsumer(producer, currentChannels, voltageChannels) {
    consumerType = ProtocolConsumerMembraneTest;
    registerAnalysisResultMetaTypes();
}

MembraneTestConsumer::~MembraneTestConsumer() {
    onStopConsuming();
}

void MembraneTestConsumer::resetAnalysis() {
    PulseAnalysisConsumer::resetAnalysis();
    pulseCurrentTrace.resize(0);
}

void MembraneTestConsumer::cursor3Reached() {
    const int frames = windowFrames();
    const bool first = pulseWindows == 0;
    if (first) {
        pulseFrames = usedFrames(frames);
        pulseVoltage = 0.0;
    }
    // Windows shorter than the first one's frame count are dropped, so every trace sample sums the
    // same number of windows.
    if (frames >= pulseFrames && channelsSelectable()) {
        if (first) {
            pulseCurrentTrace.resize(pulseFrames); // keeps the capacity
            std::fill(pulseCurrentTrace.begin(), pulseCurrentTrace.end(), 0.0);
        }
        const double* w = window.constData();
        double* trace = pulseCurrentTrace.data();
        // Voltage channels come first in each frame, so the current channel follows all of them.
        const int currentAt = static_cast<int>(voltageChannels) + selectedCurrentChannel;
        for (int k = 0; k < pulseFrames; k++) {
            const double* frame = w + static_cast<long>(k) * channelsNum;
            pulseVoltage += frame[selectedVoltageChannel];
            trace[k] += frame[currentAt];
        }
        pulseWindows++;
    }
    window.resize(0); // used or not

    if (cycleComplete()) {
        // Sums are divided by windows times frames: 2 baseline windows of 100 frames give 200
        // values.
        const double baselineValues = static_cast<double>(baselineWindows) * baselineFrames;
        baselineVoltage = baselineVoltage * voltageScale / baselineValues;
        baselineCurrent = baselineCurrent * currentScale / baselineValues;
        pulseVoltage = pulseVoltage * voltageScale / (static_cast<double>(pulseWindows) * pulseFrames);
        const double toAmperes = currentScale / pulseWindows;
        for (double& value : pulseCurrentTrace) {
            value *= toAmperes;
        }
        const Result_t estimate = membraneTestEstimate(baselineVoltage, baselineCurrent, pulseVoltage,
                                                       pulseCurrentTrace, appliedSamplingRate);
        const double steadyCurrent = membraneTestSteadyState(pulseCurrentTrace);
        // The cycle ends before the signals go out; the estimates are already held in local
        // values.
        endCycle();
        emit result(estimate);
        emit currentRangeEstimated(selectedCurrentChannel, std::min(baselineCurrent, steadyCurrent),
                                   std::max(baselineCurrent, steadyCurrent));
        emit voltageRangeEstimated(selectedVoltageChannel, std::min(baselineVoltage, pulseVoltage),
                                   std::max(baselineVoltage, pulseVoltage));
    }
    state = resetState;
}
