/*
 * Runs one consumer's pass over a started protocol's samples on its own thread and keeps the stop
 * handshake with the GUI thread. run() polls the producer until it has a hook, then loops asking
 * the hook for chunks and hands each to takeChunk, which calls the virtual steps and moves the
 * walk position; the loop ends once stopRequested is set. stopMutex guards stopRequested and
 * finished, protocolInfoMutex the copied items and sweep count, and exitMutex makes runEnded's
 * emission come before join() returns.
 */
#include "devicedataconsumer.h"

#include <QtGlobal>

#include <chrono>

#include "devicedataproducer.h"
#include "startedprotocol.h"

namespace {
// stopRun re-checks finished at least this often, besides waking on finish()'s notify.
constexpr int StopWaitSliceMs = 100;
}

DeviceDataConsumer::DeviceDataConsumer(DeviceDataProducer* dataProducer) : QThread(nullptr), producer(dataProducer) {}

DeviceDataConsumer::~DeviceDataConsumer() {
    // Normally stopped already; a forgotten run is stopped rather than waited for forever.
    stopRun();
}

void DeviceDataConsumer::getProtocolInfo(const StartedProtocol* protocol) {
    std::lock_guard<std::mutex> lock(protocolInfoMutex);
    protocolItems = protocol->getProtocolItems();
    sweepsNum = protocol->getSweepsNum();
}

bool DeviceDataConsumer::isConsuming() const {
    std::lock_guard<std::mutex> lock(stopMutex);
    return !finished;
}

// The old run is stopped, joined and its hook dropped before protocolId changes, so the new run's
// obtainHook looks up only the new protocol.
void DeviceDataConsumer::onConsumeProtocol(unsigned int proId) {
    if (isConsuming()) {
        onStopConsuming();
    }
    join(); // a run that ended by itself may still be returning
    dropHook();
    protocolId = proId;
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        stopRequested = false;
        finished = false;
    }
    start(QThread::InheritPriority);
}

void DeviceDataConsumer::onStopConsuming() {
    stopRun();
    dropHook();
}

bool DeviceDataConsumer::stopRun() {
    bool wasRunning = false;
    {
        std::unique_lock<std::mutex> lock(stopMutex);
        if (!finished) {
            wasRunning = true;
            stopRequested = true;
            // A reader blocked for chunks would notice the stop only after its wait.
            producer->wakeReaders();
            // A loop rather than a single wait, so a spurious wake-up cannot end the wait before
            // finish() has set finished.
            while (!finished) {
                stopCondition.wait_for(lock, std::chrono::milliseconds(StopWaitSliceMs));
            }
        }
    }
    // After the handshake, join also waits for run() to return and for finish() to let go of
    // exitMutex, so runEnded has been sent.
    join();
    return wasRunning;
}

void DeviceDataConsumer::join() {
    wait();
    std::lock_guard<std::mutex> lock(exitMutex);
}

void DeviceDataConsumer::dropHook() {
    hook.reset();
}

void DeviceDataConsumer::requestStop() {
    std::lock_guard<std::mutex> lock(stopMutex);
    stopRequested = true;
}

void DeviceDataConsumer::finish() {
    std::lock_guard<std::mutex> exit(exitMutex);
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        finished = true;
        stopCondition.notify_all();
    }
    emit runEnded();
}

bool DeviceDataConsumer::obtainHook() {
    // getProtocolHook returns null until the producer has seen the protocol's header, so this
    // polls. Returning false makes run() skip startConsuming and endConsuming.
    while (!hook) {
        ProtocolHook* found = producer->getProtocolHook(protocolId);
        std::lock_guard<std::mutex> lock(stopMutex);
        hook.reset(found);
        if (stopRequested) {
            return hook != nullptr; // with a hook, the chunk loop ends at once
        }
    }
    return true;
}

bool DeviceDataConsumer::itemVisible(const WalkPosition& at) {
    std::lock_guard<std::mutex> lock(protocolInfoMutex);
    // An item index beyond the copied list counts as not shown: its samples reach chunkRead but
    // never consumeChunk.
    return at.item < protocolItems.size() && protocolItems[at.item]->visible;
}

WalkStep_t DeviceDataConsumer::advance(WalkPosition& at) {
    std::lock_guard<std::mutex> lock(protocolInfoMutex);
    return advanceWalk(at, protocolItems, sweepsNum);
}

bool DeviceDataConsumer::takeChunk(int code, const QVector<double>& chunk, WalkPosition& at) {
    // On an overrun, nothing of this chunk is passed on and roundDone is skipped; the run ends at
    // its next check.
    if (code == HookOverrun) {
        qWarning("Protocol %u: the data consumer fell a whole ring behind the device and stopped", protocolId);
        ringOverrun();
        requestStop();
        return false;
    }
    chunkRead(chunk, at);
    if (itemVisible(at)) {
        consumeChunk(chunk, at);
    }
    bool goesOn = true;
    // The samples read before a newer protocol's first descriptor are still this
    // tuple's: they are used like those before an end marker, whenever they arrived.
    if (code == HookProtocolEnded || code == HookNewerProtocol) {
        if (code == HookProtocolEnded) {
            deviceEndedProtocol(at);
        }
        requestStop();
        goesOn = false;
    } else if (code == HookNextTuple) {
        itemEnded(at);
        // On a new sweep, sweepChanged comes before itemChanged, so a consumer knows the sweep
        // number before the first item's samples arrive.
        switch (advance(at)) {
        case WalkNextItem:
            itemChanged(at);
            break;
        case WalkNextSweep:
            sweepChanged(at.sweep);
            itemChanged(at);
            break;
        case WalkDone:
            walkDone();
            requestStop();
            goesOn = false;
            break;
        }
    }
    // Codes 0 and 3: the same tuple again.
    roundDone();
    return goesOn;
}

void DeviceDataConsumer::run() {
    // runStarted is sent even when no hook is found, and both exits go through finish(), so each
    // run sends runStarted and runEnded as a pair.
    emit runStarted();
    if (!obtainHook()) {
        finish();
        return;
    }
    startConsuming();
    QVector<double> chunk;
    WalkPosition at;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(stopMutex);
            if (stopRequested) {
                break;
            }
        }
        roundStarted();
        const int code = hook->getDataChunk(chunk, at.item, at.repetition, at.sweep);
        takeChunk(code, chunk, at);
    }
    // endConsuming runs before finish(), while isConsuming() is still true and before stopRun can
    // return.
    endConsuming();
    finish();
}
