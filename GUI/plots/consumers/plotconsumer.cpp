/*
 * Holds what every live-plot consumer shares. The GUI thread stores pending durations, sampling
 * rates and ranges under their mutexes, and the consumer thread applies them before drawing each
 * chunk through the concrete consumer's hooks. A protocol start stops the consumer, takes the
 * protocol's facts and starts consuming again only for a protocol of its own type. The final run
 * steps here pass control to the concrete consumer's run hooks. The first non-empty chunk of each
 * item reports the stimulus.
 */
#include "plotconsumer.h"

#include "screenaxis.h"
#include "startedprotocol.h"

PlotConsumer::PlotConsumer(DeviceDataProducer* producer, unsigned int currentChannels, unsigned int voltageChannels) :
    DeviceDataConsumer(producer), currentsNum(currentChannels), voltagesNum(voltageChannels),
    channelsNum(static_cast<int>(currentChannels + voltageChannels)), timeAxis(new double[ScreenPoints]()) {
    // The consumer lives in the GUI thread, so both reactions run there.
    connect(this, &DeviceDataConsumer::runStarted, this, [this]() {
        if (isNull) {
            emit nullProtocol();
        } else {
            emit plotting(true, protocolType);
        }
    });
    connect(this, &DeviceDataConsumer::runEnded, this, [this]() {
        // A range chosen while the run was ending has not been applied by it.
        if (!isConsuming()) {
            wait();
            updateRangeAxis();
        }
        emit plotting(false, protocolType);
        // The hold is given in the current range when clampingModality is non-zero and in the
        // voltage range when it is 0, the same choice reportStimulus() makes.
        emit holdApplied(hold.value, clampingModality != 0 ? latestCurrentRange() : latestVoltageRange());
    });
}

void PlotConsumer::forceAxisUpdate() {
    updateTimeAxis();
    updateRangeAxis();
}

void PlotConsumer::onProtocolStarted(unsigned int protId, StartedProtocol* protocol) {
    onStopConsuming();
    // A protocol of another kind leaves the consumer stopped.
    if (protocol->getType() != protocolType) {
        return;
    }
    getProtocolInfo(protocol);
    hold = protocol->getHold();
    // The total duration divided by 1000 is stored as seconds.
    protocolDuration = {protocol->getTotalDuration() / 1000.0, dvkCommLib::UnitPfxNone, "s"};
    clampingModality = protocol->getClampingModality();
    infiniteRepetition = protocol->hasInfiniteRepetition();
    isNull = protocol->isNullProtocol();
    onConsumeProtocol(protId);
}

void PlotConsumer::onSamplingRateChanged(dvkCommLib::Measurement rate) {
    std::lock_guard<std::mutex> lock(axisMutex);
    // Only stored; several changes before the next chunk leave just the last one.
    samplingRate = rate.getNoPrefixValue();
    samplingRateChanged = true;
}

void PlotConsumer::onDurationChanged(dvkCommLib::Measurement duration) {
    std::lock_guard<std::mutex> lock(axisMutex);
    pendingDuration = duration.getNoPrefixValue();
    durationChanged = true;
}

void PlotConsumer::onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t range) {
    {
        std::lock_guard<std::mutex> lock(rangeMutex);
        currentRange = range;
        // Only a new prefix needs rescaling: mA to µA and back to mA before the next chunk clears
        // the flag and rescales nothing, while latestCurrentRange() still returns the newest
        // range.
        currentRangeChanged = range.prefix != appliedCurrentRange.prefix;
    }
    applyRangeWhileIdle();
}

void PlotConsumer::onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t range) {
    {
        std::lock_guard<std::mutex> lock(rangeMutex);
        voltageRange = range;
        voltageRangeChanged = range.prefix != appliedVoltageRange.prefix;
    }
    applyRangeWhileIdle();
}

void PlotConsumer::applyRangeWhileIdle() {
    // A run applies a new range between its chunks; without one the plots would keep the old
    // unit until the next run of this kind, so it is applied here, where runs are started.
    if (!isRunning()) {
        updateRangeAxis();
    }
}

dvkCommLib::RangedMeasurement_t PlotConsumer::latestCurrentRange() const {
    std::lock_guard<std::mutex> lock(rangeMutex);
    return currentRange;
}

dvkCommLib::RangedMeasurement_t PlotConsumer::latestVoltageRange() const {
    std::lock_guard<std::mutex> lock(rangeMutex);
    return voltageRange;
}

void PlotConsumer::appliedAxis(double& durationS, double& rateHz) const {
    std::lock_guard<std::mutex> lock(axisMutex);
    durationS = appliedDuration;
    rateHz = appliedSamplingRate;
}

bool PlotConsumer::takePendingAxis() {
    // The caller holds the axis mutex.
    const bool pending = durationChanged || samplingRateChanged;
    if (durationChanged) {
        durationChanged = false;
        appliedDuration = pendingDuration;
    }
    if (samplingRateChanged) {
        samplingRateChanged = false;
        appliedSamplingRate = samplingRate;
    }
    return pending;
}

void PlotConsumer::startConsuming() {
    // Cleared so the run's first chunk reports its stimulus; the notice timer starts the repaint
    // throttle.
    stimulusReported = false;
    noticeTimer.start();
    startRun();
}

void PlotConsumer::chunkRead(const QVector<double>& chunk, const WalkPosition& at) {
    lastRead = at;
    // Once per item, because itemChanged() clears the flag again.
    if (!stimulusReported && !chunk.isEmpty()) {
        reportStimulus(chunk);
    }
}

void PlotConsumer::reportStimulus(const QVector<double>& chunk) {
    // In current clamp the stimulus is the first current, which follows the voltages.
    if (clampingModality == 0) {
        emit stimulusApplied(chunk[0], latestVoltageRange());
    } else if (static_cast<int>(voltagesNum) < chunk.size()) {
        emit stimulusApplied(chunk[static_cast<int>(voltagesNum)], latestCurrentRange());
    }
    stimulusReported = true;
}

void PlotConsumer::consumeChunk(const QVector<double>& chunk, const WalkPosition& /*at*/) {
    // Axes first, so the chunk is drawn with the width and prefix the plots are told of.
    updateTimeAxis();
    updateRangeAxis();
    drawChunk(chunk);
}

void PlotConsumer::itemChanged(const WalkPosition& at) {
    stimulusReported = false;
    // Only a step within the sweep of the last read chunk reaches walkedOn().
    if (at.sweep == lastRead.sweep) {
        walkedOn(lastRead, at);
    }
}

void PlotConsumer::endConsuming() {
    endRun();
}
