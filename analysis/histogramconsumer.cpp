/*
 * Accumulates a voltage and a current histogram, one selected channel each, frame by frame across
 * the windows of a run. initAnalysis sizes the counts, and resetAnalysis rebuilds the bin layout
 * from the applied ranges. Both run with resultMutex held, and that lock also guards res while
 * cursor1Reached counts into it and getResult copies it. Each counted window adds to totalFrames.
 * The 5 % and 95 % bins then become range estimates in scaled units, and result() tells the view
 * to fetch a copy.
 */
#include "histogramconsumer.h"

#include <QtGlobal>

#include "histogrambins.h"
#include "rangeunittext.h"

HistogramConsumer::HistogramConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                     unsigned int voltageChannels)
    : AnalysisConsumer(producer, currentChannels, voltageChannels) {
    consumerType = ProtocolConsumerHistogram;
    cursorsPerCycle = 2;
    earlyResultFrames = EarlyResultFrames;
}

HistogramConsumer::~HistogramConsumer() {
    onStopConsuming();
}

HistogramConsumer::Result_t HistogramConsumer::getResult() const {
    std::lock_guard<std::mutex> lock(resultMutex);
    return res;
}

int HistogramConsumer::voltValue2Index(double value) const {
    return histogramBin(value, res.voltageMinimum, res.voltageBinWidth, res.bins);
}

int HistogramConsumer::currValue2Index(double value) const {
    return histogramBin(value, res.currentMinimum, res.currentBinWidth, res.bins);
}

double HistogramConsumer::voltIndex2Value(int index) const {
    // The value at a bin's centre: minimum 0, width 0.5 and index 2 give 1.25.
    return res.voltageMinimum + (index + 0.5) * res.voltageBinWidth;
}

double HistogramConsumer::currIndex2Value(int index) const {
    return res.currentMinimum + (index + 0.5) * res.currentBinWidth;
}

void HistogramConsumer::initAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    selectedCurrentChannel = 0;
    selectedVoltageChannel = 0;
    res.bins = Bins;
    res.currentCounts.assign(Bins, 0);
    res.voltageCounts.assign(Bins, 0);
    resetAnalysis();
}

void HistogramConsumer::lockAndResetAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    resetAnalysis();
}

void HistogramConsumer::resetAnalysis() {
    AnalysisConsumer::resetAnalysis();
    std::fill(res.currentCounts.begin(), res.currentCounts.end(), 0);
    std::fill(res.voltageCounts.begin(), res.voltageCounts.end(), 0);
    res.currentMinimum = appliedCurrentRange.min;
    // The applied range is spread over the bins: a range from -10 to 10 over 100 bins gives 0.2
    // per bin.
    res.currentBinWidth = (appliedCurrentRange.max - appliedCurrentRange.min) / res.bins;
    res.currentUnitText = rangeUnitText(appliedCurrentRange);
    res.currentPrefix = appliedCurrentRange.prefix;
    res.voltageMinimum = appliedVoltageRange.min;
    res.voltageBinWidth = (appliedVoltageRange.max - appliedVoltageRange.min) / res.bins;
    res.voltageUnitText = rangeUnitText(appliedVoltageRange);
    res.voltagePrefix = appliedVoltageRange.prefix;
    // Half a second of frames: 20000 Hz gives 10000.
    minimumFrames = qRound(appliedSamplingRate * 0.5);
    totalFrames = 0;
}

void HistogramConsumer::cursor1Reached() {
    // Integer division counts whole frames only; without channels, nothing is counted.
    const int frames = channelsNum > 0 ? window.size() / channelsNum : 0;
    const int v = selectedVoltageChannel;
    const int i = selectedCurrentChannel;
    const bool channelsValid = v >= 0 && v < static_cast<int>(voltageChannels) && i >= 0 &&
                               i < static_cast<int>(currentChannels) && res.bins > 0;
    // A window too short to report stays and is judged with the next one.
    if (frames == 0 || frames < minimumFrames || !channelsValid) {
        if (!channelsValid) {
            window.resize(0); // a selection beyond the device's channels has nothing to count
        }
        state = resetState;
        return;
    }
    totalFrames += frames;
    // The lock is taken after the early return and held through the emits below, so the counts and
    // the signals see one consistent result.
    std::lock_guard<std::mutex> lock(resultMutex);
    const double* w = window.constData();
    const int voltageAt = v;
    // Each frame holds the voltage channels first, then the current channels, so current channel i
    // sits after all the voltage values.
    const int currentAt = static_cast<int>(voltageChannels) + i;
    for (int f = 0; f < frames; f++) {
        const double* frame = w + static_cast<long>(f) * channelsNum;
        res.voltageCounts[static_cast<size_t>(voltValue2Index(frame[voltageAt]))]++;
        res.currentCounts[static_cast<size_t>(currValue2Index(frame[currentAt]))]++;
    }
    window.resize(0);

    // The spreads use the frames counted since the last reset, which match the summed counts.
    const HistogramSpread currents = histogramSpread(res.currentCounts, totalFrames);
    const HistogramSpread voltages = histogramSpread(res.voltageCounts, totalFrames);
    emit currentRangeEstimated(i, currIndex2Value(currents.lowerBin) * currentScale,
                               currIndex2Value(currents.upperBin) * currentScale);
    emit voltageRangeEstimated(v, voltIndex2Value(voltages.lowerBin) * voltageScale,
                               voltIndex2Value(voltages.upperBin) * voltageScale);
    emit result();
    state = resetState;
}
