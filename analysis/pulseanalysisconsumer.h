#ifndef PULSEANALYSISCONSUMER_H
#define PULSEANALYSISCONSUMER_H

#include <atomic>

#include "analysisconsumer.h"

// The common part of the test-pulse analyses: a baseline window from cursor A to B and a pulse
// window from C to D, averaged over a number of pulses before a result. Of every window the
// first 95 % is used (K frames, taken from the first window of each kind in a cycle); a window
// shorter than that is dropped.
class PulseAnalysisConsumer : public AnalysisConsumer {
    Q_OBJECT

public:
    static constexpr int DefaultPulses = 16;

    PulseAnalysisConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels);

public slots:
    // Windows of each kind per result; read at each pulse step. At least 1.
    void onPulsesNumChanged(int pulsesNum);

protected:
    void initAnalysis() override;
    void lockAndResetAnalysis() override;
    void resetAnalysis() override;
    // The baseline step.
    void cursor1Reached() override;

    // Frames of the window buffer.
    int windowFrames() const;
    // The frames used of a window of `frames` frames: the first 95 %, rounded down.
    static int usedFrames(int frames) { return static_cast<int>(static_cast<long>(frames) * 19 / 20); }
    // Whether the selected channels lie within the device's.
    bool channelsSelectable() const;
    // Both kinds have reached the pulse count.
    bool cycleComplete() const;
    // Ends a cycle: the sums start again with the next windows.
    void endCycle();

    std::atomic<int> pulses{DefaultPulses};
    int baselineWindows = 0; // nB
    int pulseWindows = 0;    // nP
    int baselineFrames = 0;  // K1
    int pulseFrames = 0;     // K3
    double baselineVoltage = 0.0;
    double baselineCurrent = 0.0;
    double pulseVoltage = 0.0;
};

#endif
