/*
 * Reads device messages on its own thread and publishes the sample data into the sample rings,
 * where consumers read it through ProtocolHooks. run() polls the message source until
 * onStopProducing clears producing. A protocol header opens a hook entry that records the rings'
 * chunk count, data blocks are written under the current protocol, item, repetition and sweep
 * tuple, and a tail or FPGA reset writes an end marker. A hold can cap how many values of a
 * protocol reach the rings, blocking the thread until releaseData. stateMutex guards producing,
 * stopped and the hold, hooksMutex the hook table, and dataRateMutex the rate counter.
 */
#include "devicedataproducer.h"

#include <algorithm>
#include <chrono>

#include "messagesource.h"
#include "protocolhook.h"
#include "samplerings.h"
#include "wireframe.h"

// This constructor owns a CommLib-backed source and uses the process-wide rings; the other takes
// both as pointers the caller must keep alive for the producer's lifetime.
DeviceDataProducer::DeviceDataProducer(dvkCommLib::CommLib* commLib, QObject* parent)
    : QThread(parent), ownSource(std::make_unique<CommLibMessageSource>(commLib)), source(ownSource.get()),
      rings(&SampleRings::processRings()) {
    init();
}

DeviceDataProducer::DeviceDataProducer(MessageSource* messageSource, SampleRings* sampleRings, QObject* parent)
    : QThread(parent), source(messageSource), rings(sampleRings) {
    init();
}

void DeviceDataProducer::init() {
    rx = std::make_unique<dvkCommLib::RxOutput_t>();
    qRegisterMetaType<GlbGuiControlsDisabler_t>("GlbGuiControlsDisabler_t");
    rings->reset();
    // Without a device the counts stay 0 and nothing is decoded.
    (void)source->getChannelsNumber(currentChannels, voltageChannels);

    // The timer fires on the thread that owns the producer, not inside run(); dataRateMutex is
    // what lets the two share dataRateCount.
    dataRateTimer.setSingleShot(false);
    dataRateTimer.setInterval(DataRateIntervalMs);
    connect(&dataRateTimer, &QTimer::timeout, this, &DeviceDataProducer::onComputeBitRate);
    dataRateTimer.start();
}

DeviceDataProducer::~DeviceDataProducer() {
    dataRateTimer.stop();
    // Blocks until run() has set stopped; the timer is already stopped, so no rate is emitted
    // meanwhile.
    onStopProducing();
    wait();
}

ProtocolHook* DeviceDataProducer::getProtocolHook(unsigned int protId) {
    std::unique_lock<std::mutex> lock(hooksMutex);
    // Only written entries count. A matching entry yields a hook that starts at the chunk count
    // stored when that protocol's first header arrived.
    for (const HookEntry& entry : protocolHooks) {
        if (entry.written && entry.protocolId == protId) {
            const uint64_t first = entry.firstChunk;
            // The lock is released before the hook is built, which needs only the copied chunk
            // index.
            lock.unlock();
            return new ProtocolHook(rings, protId, first);
        }
    }
    // One wait and no second look: the caller asks again.
    hookAddedCondition.wait_for(lock, std::chrono::milliseconds(HookWaitMs));
    return nullptr;
}

void DeviceDataProducer::wakeReaders() {
    rings->wakeReaders();
}

// Every hold field is reset, then the hold is armed. Counting starts only at the next protocol's
// first header, so values of the protocol under way pass freely.
void DeviceDataProducer::holdData(qint64 values) {
    std::lock_guard<std::mutex> lock(stateMutex);
    hold = DataHold{};
    hold.armed = true;
    hold.limit = values;
}

// Clearing counting ends publishData's wait, which then writes the values it kept back.
void DeviceDataProducer::releaseData() {
    std::lock_guard<std::mutex> lock(stateMutex);
    hold.armed = false;
    hold.counting = false;
    holdCondition.notify_all();
}

bool DeviceDataProducer::dataHeld() {
    std::lock_guard<std::mutex> lock(stateMutex);
    return hold.holding;
}

void DeviceDataProducer::onStopProducing() {
    std::unique_lock<std::mutex> lock(stateMutex);
    // The notify also wakes a publishData waiting in a hold; it sees producing false and drops the
    // values it was holding.
    producing = false;
    holdCondition.notify_all();
    stoppedCondition.wait(lock, [this] { return stopped; });
}

void DeviceDataProducer::onComputeBitRate() {
    std::lock_guard<std::mutex> lock(dataRateMutex);
    // 64-bit: an 8-channel edition at 200 kHz sends more than 2^31 / 1000 values a second.
    emit bitRateComputed(static_cast<double>(dataRateCount * 1000 / DataRateIntervalMs));
    // For example, 5000 values in a 500 ms interval give 5000 × 1000 / 500 = 10000 values a
    // second.
    dataRateCount = 0;
}

void DeviceDataProducer::run() {
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        stopped = false;
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            if (!producing) {
                break;
            }
        }
        if (source->getNextMessage(*rx) != dvkCommLib::Success) {
            // Nothing usable; the call itself waited. Blocks published since the readers'
            // last wake-up are not left waiting for the next one.
            rings->flushReaders();
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(dataRateMutex);
            // Counts every value received as dataLen reports it, whether or not it is later
            // published.
            dataRateCount += rx->dataLen;
        }
        handleMessage(*rx);
    }
    // Wakes any reader blocked for chunks, since this loop publishes no more.
    rings->wakeReaders();
    std::lock_guard<std::mutex> lock(stateMutex);
    stopped = true;
    stoppedCondition.notify_all();
}

void DeviceDataProducer::handleMessage(const dvkCommLib::RxOutput_t& msg) {
    switch (msg.msgTypeId) {
    case dvkCommLib::MsgDevProtocolHeader:
        onProtocolHeader(msg);
        break;
    case dvkCommLib::MsgDevData:
        // Data outside a protocol (before its first header or after its tail) is dropped, and the
        // length is capped at the receive buffer's size.
        if (inProtocol) {
            publishData(msg.data, std::min<uint16_t>(msg.dataLen, dvkCommLib::RxDataBufferLength));
        }
        break;
    case dvkCommLib::MsgDevProtocolTail:
        rings->writeEndMarker(msg.protocolId);
        inProtocol = false;
        emit protocolEnded();
        break;
    case dvkCommLib::MsgDevFpgaResetDone:
        // Closes the protocol of the last header seen.
        rings->writeEndMarker(currentTuple.protocolId);
        inProtocol = false;
        emit enableGuiControls(DisablerFwReset);
        break;
    case dvkCommLib::MsgDevSaturation:
        reportSaturation(msg);
        break;
    case dvkCommLib::MsgDevDigitalOffsetComp:
        emit offsetCompensated(msg.channelIdx, msg.data[0]);
        break;
    default:
        break;
    }
}

void DeviceDataProducer::onProtocolHeader(const dvkCommLib::RxOutput_t& msg) {
    std::unique_lock<std::mutex> lock(hooksMutex);
    const HookEntry& current = protocolHooks[hookIndex];
    // A header begins a new protocol when none is open, the current slot holds nothing yet, or the
    // id differs. Later headers of the same protocol (next item, repetition or sweep) only update
    // currentTuple.
    const bool begins = !inProtocol || !current.written || msg.protocolId != current.protocolId;
    if (begins) {
        // The HooksNum entries form a ring: the oldest is overwritten, so a consumer asking for a
        // protocol more than HooksNum starts old gets no hook.
        hookIndex = (hookIndex + 1) % HooksNum;
        // The chunk count before any of this protocol's data, so a hook made from it starts at the
        // protocol's first descriptor.
        protocolHooks[hookIndex] = HookEntry{msg.protocolId, rings->chunksWritten(), true};
        hookAddedCondition.notify_all();
    }
    lock.unlock();
    if (begins) {
        std::lock_guard<std::mutex> state(stateMutex);
        // Counted afresh: a stop protocol may begin just before the one the hold is for.
        hold.counting = hold.armed;
        hold.published = 0;
    }
    inProtocol = true;
    currentTuple.protocolId = msg.protocolId;
    currentTuple.itemIdx = msg.protocolItemIdx;
    currentTuple.repsIdx = msg.protocolRepsIdx;
    currentTuple.sweepIdx = msg.protocolSweepIdx;
}

void DeviceDataProducer::publishData(const double* values, uint16_t n) {
    uint16_t passed = n;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (hold.counting) {
            // With limit 1000 and 900 already published, a 256-value block passes clamp(100, 0,
            // 256) = 100 values; every later block passes 0 until release.
            passed = uint16_t(std::clamp<qint64>(hold.limit - hold.published, 0, n));
            hold.published += passed;
        }
    }
    // An empty block is published too, as an empty descriptor.
    if (passed > 0 || n == 0) {
        rings->writeData(currentTuple, values, passed);
    }
    // Every value passed, which is always so when no hold is counting.
    if (passed == n) {
        return;
    }
    // The readers get what passed at once; the device waits meanwhile for room to send.
    rings->flushReaders();
    std::unique_lock<std::mutex> lock(stateMutex);
    // holding is what dataHeld() reports while the thread waits here; releaseData or
    // onStopProducing ends the wait.
    hold.holding = true;
    holdCondition.wait(lock, [this] { return !hold.counting || !producing; });
    hold.holding = false;
    if (producing) {
        lock.unlock();
        // The kept-back rest of this block goes out as a second descriptor under the same tuple.
        rings->writeData(currentTuple, values + passed, uint16_t(n - passed));
    }
}

void DeviceDataProducer::reportSaturation(const dvkCommLib::RxOutput_t& msg) {
    QVector<int> saturated;
    const unsigned int channels = currentChannels + voltageChannels;
    // Channel j is bit j % 16 of word j / 16: channel 18 is bit 2 of rawData[1]. Channels beyond
    // RxRawDataLength words are not examined.
    for (unsigned int j = 0; j < channels && j / 16 < static_cast<unsigned int>(dvkCommLib::RxRawDataLength); j++) {
        if ((msg.rawData[j / 16] >> (j % 16)) & 1u) {
            saturated.append(static_cast<int>(j));
        }
    }
    // Sent only when at least one channel is saturated.
    if (!saturated.isEmpty()) {
        emit frontEndSaturation(saturated);
    }
}
