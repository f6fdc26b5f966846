#include "noisereportconsumer.h"

#include <QtGlobal>

#include "analysisresultmetatypes.h"
#include "noisemoments.h"

namespace {

// The values of one kind as measurements in the applied range's prefix and unit. Written into
// a new vector: the last one went out with a result, and a view on the GUI thread may still be
// copying it; the shared count tells this thread too late that the copy is done.
void toMeasurements(const QVector<double>& values, const dvkCommLib::RangedMeasurement_t& range,
                    QVector<dvkCommLib::Measurement>& out) {
    QVector<dvkCommLib::Measurement> fresh(values.size());
    for (int h = 0; h < values.size(); h++) {
        fresh[h] = dvkCommLib::Measurement{values.at(h), range.prefix, range.unit};
    }
    out = std::move(fresh);
}

} // namespace

NoiseReportConsumer::NoiseReportConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                         unsigned int voltageChannels)
    : AnalysisConsumer(producer, currentChannels, voltageChannels) {
    consumerType = ProtocolConsumerNoiseReport;
    cursorsPerCycle = 2;
    earlyResultFrames = EarlyResultFrames;
    registerAnalysisResultMetaTypes();
}

NoiseReportConsumer::~NoiseReportConsumer() {
    onStopConsuming();
}

void NoiseReportConsumer::initAnalysis() {
    lastResult.voltageMeans.resize(static_cast<int>(voltageChannels));
    lastResult.voltageStds.resize(static_cast<int>(voltageChannels));
    lastResult.currentMeans.resize(static_cast<int>(currentChannels));
    lastResult.currentStds.resize(static_cast<int>(currentChannels));
    resetAnalysis();
}

void NoiseReportConsumer::lockAndResetAnalysis() {
    resetAnalysis(); // the result travels by value: nothing shared to lock
}

void NoiseReportConsumer::resetAnalysis() {
    AnalysisConsumer::resetAnalysis();
    minimumFrames = qRound(appliedSamplingRate * 0.5);
}

void NoiseReportConsumer::cursor1Reached() {
    const int frames = channelsNum > 0 ? window.size() / channelsNum : 0;
    // A window too short to report stays and is judged with the next one.
    if (frames > 0 && frames >= minimumFrames) {
        const NoiseMoments moments =
            noiseWindowMoments(window, static_cast<int>(voltageChannels), static_cast<int>(currentChannels));
        window.resize(0);
        toMeasurements(moments.voltageMeans, appliedVoltageRange, lastResult.voltageMeans);
        toMeasurements(moments.voltageStds, appliedVoltageRange, lastResult.voltageStds);
        toMeasurements(moments.currentMeans, appliedCurrentRange, lastResult.currentMeans);
        toMeasurements(moments.currentStds, appliedCurrentRange, lastResult.currentStds);
        emit result(lastResult);
    }
    state = resetState;
}
