#include "devicedataconsumer.h"

#include <QMutexLocker>
#include <QtGlobal>

#include "devicedataproducer.h"
#include "startedprotocol.h"

namespace {
constexpr int StopWaitSliceMs = 100;
}

DeviceDataConsumer::DeviceDataConsumer(DeviceDataProducer* dataProducer) : QThread(nullptr), producer(dataProducer) {}

DeviceDataConsumer::~DeviceDataConsumer() {
    // Normally stopped already; a forgotten run is stopped rather than waited for forever.
    stopRun();
}

void DeviceDataConsumer::getProtocolInfo(const StartedProtocol* protocol) {
    QMutexLocker lock(&protocolInfoMutex);
    protocolItems = protocol->getProtocolItems();
    sweepsNum = protocol->getSweepsNum();
}

bool DeviceDataConsumer::isConsuming() const {
    QMutexLocker lock(&stopMutex);
    return !finished;
}

void DeviceDataConsumer::onConsumeProtocol(unsigned int proId) {
    if (isConsuming()) {
        onStopConsuming();
    }
    wait(); // a run that ended by itself may still be returning
    dropHook();
    protocolId = proId;
    {
        QMutexLocker lock(&stopMutex);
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
        QMutexLocker lock(&stopMutex);
        if (!finished) {
            wasRunning = true;
            stopRequested = true;
            // A reader blocked for chunks would notice the stop only after its wait.
            producer->wakeReaders();
            while (!finished) {
                stopCondition.wait(&stopMutex, StopWaitSliceMs);
            }
        }
    }
    wait();
    return wasRunning;
}

void DeviceDataConsumer::dropHook() {
    hook.reset();
}

void DeviceDataConsumer::requestStop() {
    QMutexLocker lock(&stopMutex);
    stopRequested = true;
}

void DeviceDataConsumer::finish() {
    QMutexLocker lock(&stopMutex);
    finished = true;
    stopCondition.wakeAll();
}

bool DeviceDataConsumer::obtainHook() {
    while (!hook) {
        ProtocolHook* found = producer->getProtocolHook(protocolId);
        QMutexLocker lock(&stopMutex);
        hook.reset(found);
        if (stopRequested) {
            return hook != nullptr; // with a hook, the chunk loop ends at once
        }
    }
    return true;
}

bool DeviceDataConsumer::itemVisible(const WalkPosition& at) {
    QMutexLocker lock(&protocolInfoMutex);
    return at.item < protocolItems.size() && protocolItems[at.item]->visible;
}

WalkStep_t DeviceDataConsumer::advance(WalkPosition& at) {
    QMutexLocker lock(&protocolInfoMutex);
    return advanceWalk(at, protocolItems, sweepsNum);
}

void DeviceDataConsumer::run() {
    if (!obtainHook()) {
        finish();
        return;
    }
    startConsuming();
    QVector<double> chunk;
    WalkPosition at;
    for (;;) {
        {
            QMutexLocker lock(&stopMutex);
            if (stopRequested) {
                break;
            }
        }
        const int code = hook->getDataChunk(chunk, at.item, at.repetition, at.sweep);
        if (code == HookOverrun) {
            qWarning("Protocol %u: the data consumer fell a whole ring behind the device and stopped", protocolId);
            requestStop();
            continue;
        }
        chunkRead(chunk, at);
        if (itemVisible(at)) {
            consumeChunk(chunk, at);
        }
        // The samples read before a newer protocol's first descriptor are still this
        // tuple's: they are used like those before an end marker, whenever they arrived.
        if (code == HookProtocolEnded || code == HookNewerProtocol) {
            requestStop();
        } else if (code == HookNextTuple) {
            switch (advance(at)) {
            case WalkNextItem:
                itemChanged(at);
                break;
            case WalkNextSweep:
                sweepChanged(at.sweep);
                itemChanged(at);
                break;
            case WalkDone:
                requestStop();
                break;
            }
        }
        // Codes 0 and 3: the same tuple again.
    }
    endConsuming();
    finish();
}
