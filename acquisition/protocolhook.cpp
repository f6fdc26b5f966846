/*
 * Reads one protocol's descriptors and samples from the shared rings for one consumer. A call
 * waits for published chunks, then copies the asked tuple's samples chunk by chunk until another
 * tuple, another protocol or the end marker stops it; ring reads are rechecked, so a producer that
 * laps the reader yields HookOverrun, not torn data.
 */
#include "protocolhook.h"

#include <cstdint>

#include "samplerings.h"

// Example: d=65535, h=0 makes d-h wrap to 0xFFFF, which is -1 as int16, so 65535 counts as older.
bool isOlderProtocolId(unsigned int d, unsigned int h) {
    return static_cast<int16_t>(static_cast<uint16_t>(d - h)) < 0;
}

ProtocolHook::ProtocolHook(SampleRings* rings, unsigned int protocolId, uint64_t firstChunk)
    : rings(rings), protocolId(protocolId), readIndex(firstChunk), wakesSeen(rings->wakes()) {}

int ProtocolHook::getDataChunk(QVector<double>& chunk, unsigned short item, unsigned short rep,
                               unsigned short sweep) {
    const uint64_t written = rings->waitForChunks(readIndex, wakesSeen, WaitMs);
    chunk.resize(0); // keeps the capacity
    if (chunk.capacity() < MaxValuesPerCall) {
        chunk.reserve(MaxValuesPerCall);
    }
    while (readIndex != written) {
        // A lag of a whole ring means the slot at readIndex has already been reused.
        if (written - readIndex >= rings->chunkSlots()) {
            chunk.resize(0);
            return HookOverrun;
        }
        const DataChunk_t d = rings->loadChunk(readIndex);
        if (!rings->chunkIntact(readIndex)) {
            chunk.resize(0);
            return HookOverrun;
        }
        if (d.protocolId != protocolId) {
            if (isPreviousProtId(d.protocolId)) {
                // Only a stale leftover can be older: step over it rather than meet it again.
                readIndex++;
                return HookOlderProtocol;
            }
            return HookNewerProtocol;
        }
        if (d.samplesNum == EndMarkerSamplesNum) {
            return HookProtocolEnded;
        }
        if (d.itemIdx != item || d.repsIdx != rep || d.sweepIdx != sweep) {
            return HookNextTuple;
        }
        const int at = chunk.size();
        // A non-empty answer stops before passing the cap, but a single chunk larger than the cap
        // is still taken whole.
        if (at > 0 && at + d.samplesNum > MaxValuesPerCall) {
            return HookCaughtUp; // the next call goes on from here
        }
        if (!rings->samplesIntact(d.firstSample, d.samplesNum)) {
            chunk.resize(0);
            return HookOverrun;
        }
        chunk.resize(at + d.samplesNum);
        rings->copySamples(d.firstSample, d.samplesNum, chunk.data() + at);
        // Checked again after copying, since the producer may have overwritten these samples
        // meanwhile.
        if (!rings->samplesIntact(d.firstSample, d.samplesNum)) {
            chunk.resize(0);
            return HookOverrun;
        }
        readIndex++;
    }
    return HookCaughtUp;
}
