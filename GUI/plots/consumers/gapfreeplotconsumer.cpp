/*
 * Runs the gap-free plot on the consumer's thread. Each chunk first takes pending axis and range
 * changes, then goes into the GapFreeScreen. Whatever the screen wrote is posted to the
 * GapFreeHandover, where the GUI thread later takes its display. The notices that tell the window
 * to take it are throttled to NoticeIntervalMs, but the written span is also posted at once after
 * a range change and at the run's end. A trigger from the window becomes a fraction of the applied
 * duration before it reaches the screen, and an endless protocol can restart the screen at its
 * left edge on each pass.
 */
#include "gapfreeplotconsumer.h"

#include "envelopecurve.h"
#include "screenaxis.h"

namespace {
constexpr CurveType_t TraceCurve = 0;
constexpr double TracePenWidth = 1.0;
} // namespace

GapFreePlotConsumer::GapFreePlotConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                         unsigned int voltageChannels) :
    PlotConsumer(producer, currentChannels, voltageChannels),
    screen(static_cast<int>(voltageChannels), static_cast<int>(currentChannels)),
    handover(static_cast<int>(voltageChannels), static_cast<int>(currentChannels)) {
    protocolType = ProtocolTypeGapFree;
    for (unsigned int i = 0; i < currentChannels; i++) {
        // One curve per channel, owned by this consumer until clearCurves() detaches and deletes
        // it.
        currentCurves.append(new EnvelopeCurve(TraceCurve, TracePenWidth));
    }
    for (unsigned int i = 0; i < voltageChannels; i++) {
        voltageCurves.append(new EnvelopeCurve(TraceCurve, TracePenWidth));
    }
    // Takes any duration or sampling rate already pending, so the screen has a width before the
    // first run; with none pending it returns and the screen keeps zero points.
    updateTimeAxis();
}

GapFreePlotConsumer::~GapFreePlotConsumer() {
    onStopConsuming();
    clearCurves();
}

void GapFreePlotConsumer::getProtocolInfo(const StartedProtocol* protocol) {
    PlotConsumer::getProtocolInfo(protocol);
    std::lock_guard<std::mutex> lock(protocolInfoMutex);
    // Set after the base call, so this is the count that stays.
    sweepsNum = 1;
}

void GapFreePlotConsumer::setInfiniteLoopTriggered(bool on) {
    // Only stored here; updateTimeAxis() copies it under the axis mutex, and walkedOn() reads that
    // copy.
    pendingInfiniteLoopTriggered.store(on);
}

void GapFreePlotConsumer::onTriggerEnabled(ProtocolDataPlot::TriggerType_t type, double x, double y, int ch) {
    double duration = 0.0;
    double rate = 0.0;
    // x becomes a fraction of the applied duration, so 2.5 s on a 10 s screen gives 0.25; with no
    // duration yet the trigger sits at the left edge.
    appliedAxis(duration, rate);
    const bool running = isConsuming();
    screen.setTrigger(type, duration > 0.0 ? x / duration : 0.0, y, ch, running);
}

void GapFreePlotConsumer::onTriggerDisabled() {
    screen.clearTrigger();
}

void GapFreePlotConsumer::clearCurves() {
    for (Curve* curve : currentCurves) {
        curve->detach();
        delete curve;
    }
    currentCurves.clear();
    for (Curve* curve : voltageCurves) {
        curve->detach();
        delete curve;
    }
    voltageCurves.clear();
}

void GapFreePlotConsumer::updateTimeAxis() {
    double duration = 0.0;
    {
        std::lock_guard<std::mutex> lock(axisMutex);
        // Copied even when no axis change is pending, so the switch takes effect at the next chunk
        // either way.
        infiniteLoopTriggered = pendingInfiniteLoopTriggered.load();
        if (!takePendingAxis()) {
            return;
        }
        duration = appliedDuration;
    }
    // Outside the lock: computeTimeAxis() locks the axis mutex again through appliedAxis(), and
    // std::mutex is not recursive.
    computeTimeAxis();
    emit durationUpdated(duration);
}

void GapFreePlotConsumer::computeTimeAxis() {
    double duration = 0.0;
    double rate = 1.0;
    appliedAxis(duration, rate);
    // For 10 s at 10 kHz: 100000 frames, factor 13 and 7692 points 1.3 ms apart, which stays
    // within the 8192 screen points.
    const int64_t frames = screenFrames(duration, rate);
    const int factor = gapFreeFactor(frames);
    const int points = gapFreePoints(frames, factor);
    fillTimeAxis(timeAxis.get(), points, factor, rate);
    screen.setScreen(points, factor);
    handover.postAxis(timeAxis.get(), points);
    // The display's own arrays: the pointers never change, and only the GUI thread reads
    // what they point at.
    emit setGapFreeData(handover.timeAxis(), handover.voltageBuffers(), handover.currentBuffers(), points);
}

void GapFreePlotConsumer::updateRangeAxis() {
    // Runs on the consumer thread between chunks and on the GUI thread while idle; the range mutex
    // keeps the two from rescaling at once.
    std::lock_guard<std::mutex> lock(rangeMutex);
    // The rescaled history goes over before the plots hear of the new range.
    if (currentRangeChanged) {
        currentRangeChanged = false;
        screen.rescaleCurrents(dvkCommLib::prefixFactor(appliedCurrentRange.prefix, currentRange.prefix));
        appliedCurrentRange = currentRange;
        postWritten();
        emit currentRangeUpdated(appliedCurrentRange);
    }
    if (voltageRangeChanged) {
        voltageRangeChanged = false;
        screen.rescaleVoltages(dvkCommLib::prefixFactor(appliedVoltageRange.prefix, voltageRange.prefix));
        appliedVoltageRange = voltageRange;
        postWritten();
        emit voltageRangeUpdated(appliedVoltageRange);
    }
}

void GapFreePlotConsumer::startRun() {
    // The screen goes on where the previous run left it.
    if (protocolDuration.value > 0.0) {
        emit setProtocolTimeMarks(infiniteRepetition, protocolDuration.value);
    }
    emit sweep(0, 0);
}

void GapFreePlotConsumer::drawChunk(const QVector<double>& chunk) {
    // An empty chunk neither draws nor counts toward a notice.
    if (chunk.isEmpty()) {
        return;
    }
    screen.draw(chunk.constData(), chunk.size());
    // Frames drawn between notices build up in the screen's written span, so one post covers them
    // all; endRun() posts whatever is left.
    if (noticeTimer.elapsed() > NoticeIntervalMs) {
        postWritten();
        emit plotDataUpdated();
        noticeTimer.restart();
    }
}

void GapFreePlotConsumer::postWritten() {
    int from = 0;
    int to = 0;
    // takeWritten() empties the span, so each write is posted once; an empty span (from >= to) is
    // passed on as it is.
    screen.takeWritten(from, to);
    handover.postFrames(*screen.voltageBuffers(), *screen.currentBuffers(), from, to);
}

bool GapFreePlotConsumer::endlessStep(const WalkPosition& from, const WalkPosition& to) {
    std::lock_guard<std::mutex> lock(protocolInfoMutex);
    // A walk position past the protocol's items is never an endless step.
    if (from.item >= protocolItems.size()) {
        return false;
    }
    const ProtocolItem& item = *protocolItems[from.item];
    // True only for a step back: an item with repsNum 0 whose next item lies at or before it,
    // walked to that next item, such as item 3 with nextItem 1 stepping from 3 to 1.
    return item.repsNum == 0 && from.item >= item.nextItem && to.item == item.nextItem;
}

void GapFreePlotConsumer::walkedOn(const WalkPosition& from, const WalkPosition& to) {
    if (!endlessStep(from, to)) {
        return;
    }
    bool restart = false;
    {
        std::lock_guard<std::mutex> lock(axisMutex);
        // Needs both the window's switch and the protocol's endless repetition; the restart itself
        // runs after the lock is released.
        restart = infiniteLoopTriggered && infiniteRepetition;
    }
    if (restart) {
        screen.restartAtLeftEdge();
    }
}

void GapFreePlotConsumer::endRun() {
    // Posted whatever the notice timer says, so the run's last frames reach the display.
    postWritten();
    emit plotDataUpdated();
}
