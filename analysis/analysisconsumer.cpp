/*
 * Runs a cursor-driven analysis over the producer's walk. A protocol start, or startRun(), copies
 * the items, the sweep count and the analysis cursors, and the run goes ahead only when every
 * cursor role maps to an existing copy. Channel selection, sampling rate and ranges arrive under
 * their own mutexes and are applied at the start of each round, and each change resets the
 * analysis. Within an item, chunkRead() cuts each chunk at the cursor of the present state,
 * collecting values into the window in odd states, and itemEnded() closes the cursors the item
 * left unreached.
 */
#include "analysisconsumer.h"

#include <QtGlobal>

#include <algorithm>

#include "analysiscursor.h"
#include "analysiscursorcopy.h"
#include "startedprotocol.h"

// With no cursor or only the first one reached, counting restarts at 0. With two or more, it jumps
// to cursorsPerCycle, so chunkRead() passes over the rest of the item and itemEnded() starts the
// next cycle at 0. Example: 3 per cycle with 2 reached gives 3.
int reachedAfterReset(int reached, int cursorsPerCycle) {
    if (reached == 1) {
        return 0;
    }
    return reached > 0 ? cursorsPerCycle : 0;
}

AnalysisConsumer::AnalysisConsumer(DeviceDataProducer* producer, unsigned int currentChannels,
                                   unsigned int voltageChannels)
    : DeviceDataConsumer(producer), currentChannels(currentChannels), voltageChannels(voltageChannels),
      channelsNum(static_cast<int>(currentChannels + voltageChannels)) {
    // A device without channels sends no values; one keeps the frame arithmetic defined.
    cut.channels = std::max(channelsNum, 1);
    // Queued to the GUI thread, where this object lives.
    connect(this, &DeviceDataConsumer::runStarted, this, [this] { emit analyzing(true); });
    connect(this, &DeviceDataConsumer::runEnded, this, [this] { emit analyzing(false); });
}

AnalysisConsumer::~AnalysisConsumer() {
    // Consuming stops before the cursor copies it works on are freed.
    onStopConsuming();
    deleteCursors();
}

void AnalysisConsumer::getProtocolInfo(const StartedProtocol* protocol) {
    AnalysisRunFacts facts;
    facts.items = protocol->getProtocolItems();
    facts.sweepsNum = protocol->getSweepsNum();
    facts.cursors = protocol->getAnalysisCursors();
    facts.cursorMapping = protocol->getAnalysisCursorsMapping(consumerType);
    setRunFacts(facts);
}

void AnalysisConsumer::setRunFacts(const AnalysisRunFacts& facts) {
    {
        // The protocol lock and the cursor lock are taken one after the other, never nested.
        std::lock_guard<std::mutex> lock(protocolInfoMutex);
        protocolItems = facts.items;
        sweepsNum = facts.sweepsNum;
    }
    std::lock_guard<std::mutex> lock(cursorMutex);
    // Copies from an earlier run are freed before the new ones take their places, which the
    // mapping indexes.
    deleteCursors();
    // Own copies, converted by this thread alone; a missing cursor keeps its place.
    cursors.reserve(facts.cursors.size());
    for (const AnalysisCursor* cursor : facts.cursors) {
        cursors.append(copyAnalysisCursor(cursor));
    }
    cursorMapping = facts.cursorMapping;
}

void AnalysisConsumer::deleteCursors() {
    qDeleteAll(cursors);
    cursors.clear();
}

bool AnalysisConsumer::cursorsMapped() const {
    // Every role of the cycle needs an entry, and every entry needs an existing copy. With 2 per
    // cycle, the mapping {0, -1} fails. Entries beyond the cycle are checked too.
    if (cursorMapping.size() < cursorsPerCycle) {
        return false;
    }
    return std::all_of(cursorMapping.begin(), cursorMapping.end(), [this](int index) {
        return index >= 0 && index < cursors.size() && cursors.at(index) != nullptr;
    });
}

void AnalysisConsumer::consumeIfMapped(unsigned int protId) {
    if (!cursorsMapped()) {
        qWarning("Protocol %u: an analysis cursor is missing, the analysis does not run", protId);
        return;
    }
    onConsumeProtocol(protId);
}

void AnalysisConsumer::startRun(unsigned int protId, const AnalysisRunFacts& facts) {
    // A run in progress stops before its facts are replaced.
    onStopConsuming();
    setRunFacts(facts);
    consumeIfMapped(protId);
}

void AnalysisConsumer::onProtocolStarted(unsigned int protId, StartedProtocol* protocol) {
    // The earlier run stops even when this protocol does not ask for the analysis, so it never
    // goes on with another protocol's items.
    onStopConsuming();
    if (protocol == nullptr || !protocol->consumerRequested(consumerType)) {
        return;
    }
    getProtocolInfo(protocol);
    consumeIfMapped(protId);
}

void AnalysisConsumer::onChannelSelected(unsigned int channelIdx) {
    std::lock_guard<std::mutex> lock(channelMutex);
    // Only noted here; the consuming thread applies it at its next round in takeChannel().
    pendingChannel = channelIdx;
    channelChanged = true;
}

void AnalysisConsumer::onSamplingRateChanged(dvkCommLib::Measurement rate) {
    std::lock_guard<std::mutex> lock(samplingRateMutex);
    // Kept in the unprefixed unit; the cursors receive it in updateDelays().
    samplingRate = rate.value * dvkCommLib::prefixFactor(rate.prefix, dvkCommLib::UnitPfxNone);
    samplingRateChanged = true;
}

void AnalysisConsumer::onCurrentRangeChanged(dvkCommLib::RangedMeasurement_t range) {
    std::lock_guard<std::mutex> lock(rangeMutex);
    currentRange = range;
    currentRangeChanged = true;
}

void AnalysisConsumer::onVoltageRangeChanged(dvkCommLib::RangedMeasurement_t range) {
    std::lock_guard<std::mutex> lock(rangeMutex);
    voltageRange = range;
    voltageRangeChanged = true;
}

void AnalysisConsumer::resetAnalysis() {
    window.resize(0); // keeps the capacity
    state = resetState;
}

// --- the run ---

void AnalysisConsumer::startConsuming() {
    itemIdx = repetitionIdx = sweepIdx = 0;
    cut = ChunkCut{};
    cut.channels = std::max(channelsNum, 1);
    reachedCount = 0;
    itemClosed = true;
    initAnalysis();
    // The first round applies the selection, rate and ranges in force.
    {
        std::lock_guard<std::mutex> lock(channelMutex);
        channelChanged = true;
    }
    {
        std::lock_guard<std::mutex> lock(samplingRateMutex);
        samplingRateChanged = true;
    }
    std::lock_guard<std::mutex> lock(rangeMutex);
    currentRangeChanged = true;
    voltageRangeChanged = true;
}

void AnalysisConsumer::roundStarted() {
    // Each step that finds its flag set calls resetForChange(); with no change, each costs one
    // lock.
    takeChannel();
    updateDelays();
    updateRanges();
}

void AnalysisConsumer::resetForChange() {
    lockAndResetAnalysis();
    reachedCount = reachedAfterReset(reachedCount, cursorsPerCycle);
}

void AnalysisConsumer::takeChannel() {
    {
        std::lock_guard<std::mutex> lock(channelMutex);
        if (!channelChanged) {
            return;
        }
        channelChanged = false;
        // One index selects both the current and the voltage channel.
        selectedCurrentChannel = static_cast<int>(pendingChannel);
        selectedVoltageChannel = static_cast<int>(pendingChannel);
    }
    // The reset runs after the channel lock is released.
    resetForChange();
}

void AnalysisConsumer::updateDelays() {
    {
        std::lock_guard<std::mutex> lock(samplingRateMutex);
        if (!samplingRateChanged) {
            return;
        }
        samplingRateChanged = false;
        appliedSamplingRate = samplingRate;
    }
    // The copies are this thread's own: no other thread reads them.
    for (AnalysisCursor* cursor : qAsConst(cursors)) {
        if (cursor != nullptr) {
            // A cursor whose copy failed is null and is skipped.
            cursor->setSamplingRate(appliedSamplingRate);
        }
    }
    resetForChange();
}

void AnalysisConsumer::updateRanges() {
    // The resets run under the range lock, which nests only outside a result lock.
    std::lock_guard<std::mutex> lock(rangeMutex);
    if (currentRangeChanged) {
        currentRangeChanged = false;
        appliedCurrentRange = currentRange;
        currentScale = dvkCommLib::prefixFactor(appliedCurrentRange.prefix, dvkCommLib::UnitPfxNone);
        resetForChange();
    }
    if (voltageRangeChanged) {
        voltageRangeChanged = false;
        appliedVoltageRange = voltageRange;
        voltageScale = dvkCommLib::prefixFactor(appliedVoltageRange.prefix, dvkCommLib::UnitPfxNone);
        resetForChange();
    }
}

void AnalysisConsumer::chunkRead(const QVector<double>& chunk, const WalkPosition& at) {
    itemIdx = at.item;
    repetitionIdx = at.repetition;
    sweepIdx = at.sweep;
    // Kept only until itemEnded() clears it; appendValues() copies from it.
    chunkInUse = &chunk;
    cut.startChunk(chunk.size());
    // Once the cycle's cursors are all reached in an item, the rest of it is passed over.
    while (cut.readPosition < cut.chunkLength && reachedCount < cursorsPerCycle) {
        // Each step tries the cursor of the present state from cut.readPosition on.
        checkCursorsReached();
    }
}

void AnalysisConsumer::itemEnded(const WalkPosition& /*at*/) {
    itemClosed = true;
    // Closes the item's remaining cursors one at a time and stops at the first that does not
    // close. Example: 4 per cycle with 2 reached: the post-increment lets at most two tries run
    // before it reaches 4 and breaks.
    do {
        if (reachedCount++ >= cursorsPerCycle) {
            break;
        }
        checkCursorsItemClosed();
    } while (itemClosed);
    // The next item starts a fresh cycle count with nothing of a chunk consumed.
    reachedCount = 0;
    cut.consumed = 0;
    chunkInUse = nullptr;
}

void AnalysisConsumer::beginPasses() {
    // Passes keep their own walk position, which starts over with each series.
    passWalk = WalkPosition{};
    startConsuming();
}

bool AnalysisConsumer::pass(int code, const QVector<double>& chunk) {
    // Pending changes apply before each chunk, as at the start of a round.
    roundStarted();
    return takeChunk(code, chunk, passWalk);
}

// --- cursor steps ---

void AnalysisConsumer::appendValues(int from, int to) {
    // Nothing is copied for an empty range, or outside a chunk, as after itemEnded().
    if (to <= from || chunkInUse == nullptr) {
        return;
    }
    const int at = window.size();
    window.resize(at + (to - from));
    std::copy(chunkInUse->constData() + from, chunkInUse->constData() + to, window.data() + at);
}

bool AnalysisConsumer::checkCursorReached(AnalysisCursor* cursor, bool accumulate) {
    const int from = cut.readPosition;
    const WalkPosition at{itemIdx, repetitionIdx, sweepIdx};
    // cut.readPosition after the call marks how far this step read; the values in between are what
    // the window collects.
    const bool reached = cutToCursor(cut, *cursor, at);
    if (accumulate) {
        appendValues(from, cut.readPosition);
    }
    if (reached) {
        // Only this path counts; cursors closed at an item's end are counted by itemEnded()
        // instead.
        reachedCount++;
    }
    return reached;
}

bool AnalysisConsumer::checkCursorItemClosed(AnalysisCursor* cursor, bool accumulate) {
    const int from = cut.readPosition;
    const WalkPosition at{itemIdx, repetitionIdx, sweepIdx};
    const bool reached = cutToItemEnd(cut, *cursor, at);
    if (accumulate) {
        appendValues(from, cut.readPosition);
    }
    return reached;
}

AnalysisCursor* AnalysisConsumer::cycleCursor(int role) const {
    // Valid only once cursorsMapped() has held: the state is the role, and the mapping gives the
    // index of its copy.
    return cursors.at(cursorMapping.at(role));
}

void AnalysisConsumer::checkCursorsReached() {
    // Odd states lie between the cursor that opens a window and the one that closes it, and only
    // their values are collected.
    const bool collecting = state % 2 == 1;
    if (checkCursorReached(cycleCursor(state), collecting)) {
        cursorReached(state);
        return;
    }
    if (!collecting) {
        return;
    }
    // Gives an early result for a long window. With 2 channels and earlyResultFrames 100,
    // cursor1Reached() runs once the window holds more than 200 values, and the state returns to 1
    // to keep waiting for the cursor itself.
    if (state == 1 && earlyResultFrames > 0 && window.size() > channelsNum * earlyResultFrames) {
        cursor1Reached();
        state = 1;
    } else if (window.size() > windowCap) {
        // Past windowCap the window is given up rather than left to grow.
        dropOversizedWindow();
    }
}

void AnalysisConsumer::checkCursorsItemClosed() {
    // A cursor of the finished item that was not reached lies beyond its last frame: it
    // counts as reached at the item's end, and a window it opens starts with the next item.
    const bool collecting = state % 2 == 1;
    // itemClosed tells itemEnded() whether to try the cycle's next cursor.
    itemClosed = checkCursorItemClosed(cycleCursor(state), collecting);
    if (itemClosed) {
        cursorReached(state);
    } else if (collecting && window.size() > windowCap) {
        dropOversizedWindow();
    }
}

void AnalysisConsumer::cursorReached(int role) {
    switch (role) {
    case 0:
        cursor0Reached();
        break;
    case 1:
        cursor1Reached();
        break;
    case 2:
        cursor2Reached();
        break;
    // Any role above 2 is taken as the fourth cursor.
    default:
        cursor3Reached();
        break;
    }
}

void AnalysisConsumer::dropOversizedWindow() {
    qWarning("Protocol %u: an analysis window of more than %d values never reached its last cursor and was dropped",
             protocolId, windowCap);
    QVector<double>().swap(window); // gives the memory back
    state = resetState;
    // The next window opens at the first cursor's next occurrence, not behind the data.
    reachedCount = cursorsPerCycle;
    itemClosed = false;
}
