/*
 * Draws episodic protocols in two places. On the consumer thread, it decimates device chunks onto
 * the screen time axis and stages run starts, sweep starts and frames, posting them to the
 * handover. On the GUI thread, `takeCurveChanges` merges what was posted into the curve lists. The
 * flags `newSweep`, `sweepCreated` and `shown`, together with `pointsNum` against `noticedPoints`,
 * decide when `roundDone` emits a notice. The time axis and ranges change only under their own
 * mutexes.
 */
#include "episodicplotconsumer.h"

#include <algorithm>

#include "screenaxis.h"

namespace {
constexpr int ReservedSweeps = 500;
} // namespace

EpisodicPlotConsumer::EpisodicPlotConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                           unsigned int voltageChannels) :
    PlotConsumer(producer, currentChannels, voltageChannels),
    curves(currentCurves, voltageCurves, static_cast<int>(currentChannels), static_cast<int>(voltageChannels)) {
    protocolType = ProtocolTypeEpisodic;
    // The slots for up to 500 sweeps are reserved up front, so laying out a run within that count
    // does not reallocate the lists.
    currentCurves.reserve(ReservedSweeps * static_cast<int>(currentChannels));
    voltageCurves.reserve(ReservedSweeps * static_cast<int>(voltageChannels));
}

EpisodicPlotConsumer::~EpisodicPlotConsumer() {
    onStopConsuming();
    clearCurves();
}

EpisodicCurves::Changes EpisodicPlotConsumer::takeCurveChanges() {
    // When nothing was posted, the result is an empty `Changes` with all flags false.
    if (!handover.take(taken)) {
        return {};
    }
    return curves.merge(taken);
}

void EpisodicPlotConsumer::clearCurves() {
    curves.clear();
}

void EpisodicPlotConsumer::updateTimeAxis() {
    double duration = 0.0;
    {
        std::lock_guard<std::mutex> lock(axisMutex);
        // With nothing pending, the axis stays as it is and no signal is emitted.
        if (!takePendingAxis()) {
            return;
        }
        duration = appliedDuration;
    }
    // The recomputation runs after `axisMutex` is released.
    computeTimeAxis();
    emit durationUpdated(duration);
    emit repaintPlot();
}

void EpisodicPlotConsumer::computeTimeAxis() {
    double duration = 0.0;
    double rate = 1.0;
    appliedAxis(duration, rate);
    // The decimator and the axis share one factor, so the k-th taken frame of a sweep lands at
    // `timeAxis[k]`.
    const int factor = episodicFactor(screenFrames(duration, rate));
    decimator.reset(factor);
    fillTimeAxis(timeAxis.get(), ScreenPoints, factor, rate);
}

void EpisodicPlotConsumer::updateRangeAxis() {
    // Points already drawn keep their values.
    std::lock_guard<std::mutex> lock(rangeMutex);
    // Each range is applied and announced only when flagged, and its flag is cleared under the
    // same lock.
    if (currentRangeChanged) {
        currentRangeChanged = false;
        appliedCurrentRange = currentRange;
        emit currentRangeUpdated(appliedCurrentRange);
    }
    if (voltageRangeChanged) {
        voltageRangeChanged = false;
        appliedVoltageRange = voltageRange;
        emit voltageRangeUpdated(appliedVoltageRange);
    }
}

void EpisodicPlotConsumer::startRun() {
    decimator.restart();
    {
        std::lock_guard<std::mutex> lock(protocolInfoMutex);
        sweeps = sweepsNum;
    }
    // The lists are laid out again at every start, whatever the protocol's duration: a
    // sweep's curves go into slots that must exist (an endless protocol has a duration of 0).
    staged.runStart(sweeps);
    handover.post(staged);
    // A duration of 0, as in an endless protocol, keeps the previous display duration and sets no
    // time marks.
    if (protocolDuration.value > 0.0) {
        displayDuration.value = protocolDuration.value;
        emit setProtocolTimeMarks(false, protocolDuration.value);
    }
    {
        std::lock_guard<std::mutex> lock(axisMutex);
        // Only marked as pending here, under `axisMutex`; the axis itself is not recomputed here.
        pendingDuration = displayDuration.getNoPrefixValue();
        durationChanged = true;
    }
    // `pointsNum` counts the frames staged in this sweep, and `noticedPoints` counts those already
    // announced.
    sweepIdx = 0;
    pointsNum = 0;
    noticedPoints = 0;
    newSweep = true;
    sweepCreated = false;
    firstNotice = true;
    shown = false;
}

void EpisodicPlotConsumer::stagePoints(const QVector<double>& chunk) {
    const double* values = chunk.constData();
    const int n = chunk.size();
    int pos = 0;
    // For example, with factor 3 and 2 channels, a 12-value chunk starting a group takes the
    // frames at positions 4 and 10. Those are frames 2 and 5, and the loop ends at 12.
    while (decimator.next(n, pos, channelsNum)) {
        // Taken frames beyond `ScreenPoints` are not staged, which cuts a long sweep at the right
        // edge. `pos` still advances past them.
        if (pointsNum < ScreenPoints) {
            double* frame = staged.addFrame(channelsNum);
            frame[0] = timeAxis[pointsNum];
            std::copy(values + pos, values + pos + channelsNum, frame + 1);
            pointsNum++;
        }
        pos += channelsNum;
    }
}

void EpisodicPlotConsumer::drawChunk(const QVector<double>& chunk) {
    if (newSweep) {
        // Sweeps are numbered from 1 in the signal.
        emit sweep(sweepIdx + 1, sweeps);
        staged.sweepStart(sweepIdx);
        // This marks that the current chunk began a sweep, for `roundDone`. Any later chunk clears
        // it.
        sweepCreated = true;
        newSweep = false;
    } else {
        sweepCreated = false;
    }
    stagePoints(chunk);
    // Each chunk is posted at once, so the GUI thread can take points as they arrive.
    handover.post(staged);
    shown = true;
}

void EpisodicPlotConsumer::sweepChanged(int newSweepIdx) {
    sweepIdx = newSweepIdx;
    decimator.restart();
    newSweep = true;
    // Resetting `pointsNum` makes the new sweep's points start at `timeAxis[0]`.
    pointsNum = 0;
}

void EpisodicPlotConsumer::walkDone() {
    // Only `newSweep` is set here. The next `drawChunk` stages a sweep start for the same
    // `sweepIdx`, while `pointsNum` and the decimator carry on.
    newSweep = true;
}

void EpisodicPlotConsumer::roundDone() {
    // If nothing was drawn since the last notice, no notice is sent.
    if (!shown) {
        return;
    }
    // Growth alone triggers a notice only after `NoticeIntervalMs` since the last one. A new or
    // pending sweep triggers one at once.
    const bool grew = pointsNum > noticedPoints && noticeTimer.elapsed() > NoticeIntervalMs;
    if (!newSweep && !sweepCreated && !grew) {
        return;
    }
    emit plotDataUpdated(sweepCreated, firstNotice, false);
    firstNotice = false;
    shown = false;
    noticeTimer.restart();
    noticedPoints = pointsNum;
}

void EpisodicPlotConsumer::endRun() {
    // The run end is posted before the signal, so a `takeCurveChanges` prompted by it finds the
    // `RunEnd` step.
    staged.runEnd();
    handover.post(staged);
    emit plotDataUpdated(false, false, true);
}
