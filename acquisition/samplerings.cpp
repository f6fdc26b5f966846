#include "samplerings.h"

#include <chrono>

namespace {
uint32_t powerOfTwoAtLeast(uint32_t n) {
    uint32_t p = 1;
    while (p < n && p < (1u << 31)) {
        p <<= 1;
    }
    return p;
}
} // namespace

SampleRings::SampleRings(uint32_t chunkSlots, uint32_t sampleSlots, std::chrono::steady_clock::duration notifyInterval)
    : chunkMask(powerOfTwoAtLeast(chunkSlots) - 1), sampleMask(powerOfTwoAtLeast(sampleSlots) - 1),
      // Default-initialised on purpose: nothing is read before it is written, and untouched
      // pages of the large rings stay unallocated.
      chunks(new ChunkSlot[chunkMask + 1u]), samples(new std::atomic<double>[sampleMask + 1u]),
      notifyInterval(notifyInterval), lastNotify(std::chrono::steady_clock::now() - notifyInterval) {}

SampleRings& SampleRings::processRings() {
    static SampleRings rings(DefaultChunkSlots, DefaultSampleSlots);
    return rings;
}

void SampleRings::reset() {
    std::lock_guard<std::mutex> lock(chunksMutex);
    chunkCount.store(0, std::memory_order_relaxed);
    samplesReserved.store(0, std::memory_order_relaxed);
    samplesWritten = 0;
}

void SampleRings::writeData(const DataChunk_t& tuple, const double* values, uint16_t n) {
    const uint64_t first = samplesWritten;
    // Announce the slots before reusing them. Slot stores release and slot loads acquire, so
    // a reader that copied a value written after the announcement also sees the announcement.
    samplesReserved.store(first + n, std::memory_order_relaxed);
    for (uint32_t k = 0; k < n; k++) {
        samples[(first + k) & sampleMask].store(values[k], std::memory_order_release);
    }
    samplesWritten = first + n;

    DataChunk_t chunk = tuple;
    chunk.firstSample = first;
    chunk.samplesNum = n;
    storeChunk(chunk);
    publish(false);
}

void SampleRings::writeEndMarker(uint16_t protocolId) {
    // Like the device's own markers, only the id and the count are meaningful; the rest of
    // the slot is cleared rather than left from an earlier round.
    DataChunk_t marker;
    marker.protocolId = protocolId;
    marker.firstSample = samplesWritten;
    marker.samplesNum = EndMarkerSamplesNum;
    storeChunk(marker);
    publish(true);
}

void SampleRings::storeChunk(const DataChunk_t& chunk) {
    // The counter published last marks this slot as being rewritten; the release stores
    // carry that counter to any reader that loads what they wrote.
    ChunkSlot& slot = chunks[chunkCount.load(std::memory_order_relaxed) & chunkMask];
    slot.protocolId.store(chunk.protocolId, std::memory_order_release);
    slot.itemIdx.store(chunk.itemIdx, std::memory_order_release);
    slot.repsIdx.store(chunk.repsIdx, std::memory_order_release);
    slot.sweepIdx.store(chunk.sweepIdx, std::memory_order_release);
    slot.firstSample.store(chunk.firstSample, std::memory_order_release);
    slot.samplesNum.store(chunk.samplesNum, std::memory_order_release);
}

void SampleRings::publish(bool urgent) {
    std::lock_guard<std::mutex> lock(chunksMutex);
    chunkCount.store(chunkCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    unannounced = true;
    if (urgent || std::chrono::steady_clock::now() - lastNotify >= notifyInterval) {
        notifyReaders();
    }
}

void SampleRings::flushReaders() {
    std::lock_guard<std::mutex> lock(chunksMutex);
    if (unannounced) {
        notifyReaders();
    }
}

uint64_t SampleRings::notifications() {
    std::lock_guard<std::mutex> lock(chunksMutex);
    return notifyCount;
}

void SampleRings::notifyReaders() {
    notifyCount++;
    lastNotify = std::chrono::steady_clock::now();
    unannounced = false;
    newChunkCondition.notify_all();
}

void SampleRings::wakeReaders() {
    std::lock_guard<std::mutex> lock(chunksMutex);
    wakeCount++;
    newChunkCondition.notify_all();
}

uint64_t SampleRings::wakes() {
    std::lock_guard<std::mutex> lock(chunksMutex);
    return wakeCount;
}

uint64_t SampleRings::waitForChunks(uint64_t position, uint64_t& wakesSeen, int ms) {
    std::unique_lock<std::mutex> lock(chunksMutex);
    newChunkCondition.wait_for(lock, std::chrono::milliseconds(ms), [&] {
        return chunkCount.load(std::memory_order_relaxed) != position || wakeCount != wakesSeen;
    });
    wakesSeen = wakeCount;
    return chunkCount.load(std::memory_order_relaxed);
}

DataChunk_t SampleRings::loadChunk(uint64_t position) const {
    const ChunkSlot& slot = chunks[position & chunkMask];
    DataChunk_t chunk;
    chunk.protocolId = slot.protocolId.load(std::memory_order_acquire);
    chunk.itemIdx = slot.itemIdx.load(std::memory_order_acquire);
    chunk.repsIdx = slot.repsIdx.load(std::memory_order_acquire);
    chunk.sweepIdx = slot.sweepIdx.load(std::memory_order_acquire);
    chunk.firstSample = slot.firstSample.load(std::memory_order_acquire);
    chunk.samplesNum = slot.samplesNum.load(std::memory_order_acquire);
    return chunk;
}

bool SampleRings::chunkIntact(uint64_t position) const {
    // The writer may be filling the slot of the count it published last.
    return chunkCount.load(std::memory_order_relaxed) - position < chunkSlots();
}

bool SampleRings::samplesIntact(uint64_t first, uint32_t n) const {
    const uint64_t reserved = samplesReserved.load(std::memory_order_relaxed);
    // Also false for positions from before a reset, which lie above everything reserved.
    return first + n <= reserved && reserved - first <= sampleSlots();
}

void SampleRings::copySamples(uint64_t first, uint32_t n, double* out) const {
    for (uint32_t k = 0; k < n; k++) {
        out[k] = samples[(first + k) & sampleMask].load(std::memory_order_acquire);
    }
}
