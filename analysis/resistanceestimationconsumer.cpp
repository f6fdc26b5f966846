/*
 * Adds the pulse step to the shared baseline step: each window from C to D adds its first K3
 * frames to raw sums. Once both kinds reach the pulse count, the sums become means and the
 * resistance is emitted. The spread of each selected channel between baseline and pulse is then
 * reported as a range estimate.
 */
#include "resistanceestimationconsumer.h"

#include <algorithm>

#include "analysisresultmetatypes.h"

ResistanceEstimationConsumer::ResistanceEstimationConsumer(DeviceDataProducer* producer,
                                                           unsigned int currentChannels,
                                                           unsigned int voltageChannels)
    : PulseAnalysisConsumer(producer, currentChannels, voltageChannels) {
    consumerType = ProtocolConsumerResistanceEstimation;
    registerAnalysisResultMetaTypes();
}

ResistanceEstimationConsumer::~ResistanceEstimationConsumer() {
    onStopConsuming();
}

void ResistanceEstimationConsumer::cursor3Reached() {
    const int frames = windowFrames();
    // The first pulse window of a cycle fixes K3 and clears the sums left from the last cycle,
    // which by then hold means rather than sums.
    if (pulseWindows == 0) {
        pulseFrames = usedFrames(frames);
        pulseVoltage = pulseCurrent = 0.0;
    }
    if (frames >= pulseFrames && channelsSelectable()) {
        const double* w = window.constData();
        const int currentAt = static_cast<int>(voltageChannels) + selectedCurrentChannel;
        for (int k = 0; k < pulseFrames; k++) {
            const double* frame = w + static_cast<long>(k) * channelsNum;
            pulseVoltage += frame[selectedVoltageChannel];
            pulseCurrent += frame[currentAt];
        }
        pulseWindows++;
    }
    window.resize(0);

    if (cycleComplete()) {
        const double baselineValues = static_cast<double>(baselineWindows) * baselineFrames;
        const double pulseValues = static_cast<double>(pulseWindows) * pulseFrames;
        // Each mean in scaled units is the sum times the scale over windows times frames; for
        // example, 16 windows of 950 frames divide by 15200.
        baselineVoltage = baselineVoltage * voltageScale / baselineValues;
        baselineCurrent = baselineCurrent * currentScale / baselineValues;
        pulseVoltage = pulseVoltage * voltageScale / pulseValues;
        pulseCurrent = pulseCurrent * currentScale / pulseValues;
        // For a pulse 5 mV and 50 pA above the baseline: 0.005 / 5e-11 = 1e8 ohms.
        const Result_t resistance = (pulseVoltage - baselineVoltage) / (pulseCurrent - baselineCurrent);
        endCycle();
        emit result(resistance);
        emit currentRangeEstimated(selectedCurrentChannel, std::min(baselineCurrent, pulseCurrent),
                                   std::max(baselineCurrent, pulseCurrent));
        emit voltageRangeEstimated(selectedVoltageChannel, std::min(baselineVoltage, pulseVoltage),
                                   std::max(baselineVoltage, pulseVoltage));
    }
    state = resetState;
}
