/*
 * Builds an I/V point list for one run, one point per closed window, walking the protocol's cursor
 * pairs in turn. Mode changes can arrive from any thread through onModeChanged and wait under
 * modeMutex. takeModeChange applies them at once when idle, otherwise at round and run boundaries,
 * and each time clears the points with a reset. resultMutex guards the points and the mode against
 * getResult copying them from another thread.
 */
#include "ivgraphconsumer.h"

#include "rangeunittext.h"
#include "windowchannels.h"

IvGraphConsumer::IvGraphConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                 unsigned int voltageChannels)
    : AnalysisConsumer(producer, currentChannels, voltageChannels) {
    consumerType = ProtocolConsumerIvGraph;
    cursorsPerCycle = 2;
}

IvGraphConsumer::~IvGraphConsumer() {
    onStopConsuming();
}

IvGraphConsumer::Result_t IvGraphConsumer::getResult() const {
    std::lock_guard<std::mutex> lock(resultMutex);
    Result_t copy = ivResult;
    // Points of their own: this thread appends to its points in place, which a shared buffer
    // would let it do while the caller still reads them.
    copy.points = QVector<QPointF>(ivResult.points.constBegin(), ivResult.points.constEnd());
    return copy;
}

void IvGraphConsumer::onModeChanged(int modeIdx) {
    {
        std::lock_guard<std::mutex> lock(modeMutex);
        pendingMode = modeIdx;
        modeChanged = true;
    }
    // A run takes it over itself.
    if (!isConsuming()) {
        takeModeChange();
    }
}

void IvGraphConsumer::takeModeChange() {
    int newMode = 0;
    {
        std::lock_guard<std::mutex> lock(modeMutex);
        if (!modeChanged) {
            return;
        }
        // Cleared and read under modeMutex, which is released before resultMutex is taken, so the
        // two locks are never held together.
        modeChanged = false;
        newMode = pendingMode;
    }
    {
        std::lock_guard<std::mutex> lock(resultMutex);
        mode = newMode;
    }
    lockAndResetAnalysis();
    reachedCount = reachedAfterReset(reachedCount, cursorsPerCycle);
}

void IvGraphConsumer::initAnalysis() {
    windowInItem = false;
    // Called before resultMutex is taken here, because takeModeChange locks it itself and
    // std::mutex is not recursive.
    takeModeChange(); // one made as the last run was ending
    std::lock_guard<std::mutex> lock(resultMutex);
    selectedCurrentChannel = 0;
    selectedVoltageChannel = 0;
    resetAnalysis();
}

void IvGraphConsumer::lockAndResetAnalysis() {
    std::lock_guard<std::mutex> lock(resultMutex);
    if (windowInItem) {
        // After a pair's window has closed in this item, a reset counts the cycle's cursors as
        // already reached.
        reachedCount = cursorsPerCycle;
    }
    resetAnalysis();
}

void IvGraphConsumer::resetAnalysis() {
    AnalysisConsumer::resetAnalysis();
    pairIndex = 0;
    ivResult.points.resize(0);
    ivResult.voltageUnit = QString::fromStdString(rangeUnitText(appliedVoltageRange));
    ivResult.currentUnit = QString::fromStdString(rangeUnitText(appliedCurrentRange));
    ivResult.voltageScale = voltageScale;
    ivResult.currentScale = currentScale;
}

AnalysisCursor* IvGraphConsumer::cycleCursor(int role) const {
    // cursorMapping holds two entries per pair, so pairIndex 1 with role 1 reads entry 3.
    return cursors.at(cursorMapping.at(2 * pairIndex + role));
}

void IvGraphConsumer::cursor1Reached() {
    {
        std::lock_guard<std::mutex> lock(resultMutex);
        // A negative offset marks a selection outside the device's channels; no point is added
        // then.
        const int v = voltageOffsetOf(selectedVoltageChannel, voltageChannels);
        const int i = currentOffsetOf(selectedCurrentChannel, voltageChannels, currentChannels);
        QPointF point;
        if (v >= 0 && i >= 0 && ivWindowPoint(window, channelsNum, v, i, mode, point)) {
            ivResult.points.append(point);
        }
        window.resize(0);
        windowInItem = true;
        // With three pairs, the index runs 0, 1, 2 and then wraps to 0.
        if (pairIndex < pairsNum() - 1) {
            pairIndex++;
            reachedCount = 0; // the next pair may lie in the same item
        } else {
            pairIndex = 0; // looked for from the next item on
        }
        state = resetState;
    }
    emit result();
}

void IvGraphConsumer::itemChanged(const WalkPosition& /*at*/) {
    windowInItem = false;
}

void IvGraphConsumer::roundDone() {
    takeModeChange();
}

void IvGraphConsumer::endConsuming() {
    takeModeChange();
}
