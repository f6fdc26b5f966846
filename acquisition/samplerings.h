#ifndef SAMPLERINGS_H
#define SAMPLERINGS_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "datachunk.h"

// The ring of chunk descriptors and the ring of samples that the producer fills and every
// consumer reads. One producer thread writes; any number of reader threads read.
//
// Write counters are absolute (64-bit, never wrapping), so a reader far behind notices that
// the slots it wants were overwritten instead of reading another protocol's samples. Slots
// are atomics (plain moves on x86): a reader may copy a slot while the writer reuses it, and
// checks afterwards whether the writer had begun to.
//
// chunksMutex guards the descriptor counter and pairs with newChunkCondition; the writer
// fills a descriptor and its samples first and only then moves the counter under the lock.
//
// While data flows, waiting readers are woken at most once per notify interval (20 ms by
// default), so that each takes a batch of blocks per wake-up rather than every block: at the
// fastest models a block arrives every fraction of a millisecond. 20 ms keeps each reader
// near 50 wake-ups a second and adds at most that much to what reaches the screen. An end marker, a wake and
// flushReaders() wake them at once.
// Standard locks rather than Qt's, so the thread checker sees the order they give.
class SampleRings {
public:
    static constexpr uint32_t DefaultChunkSlots = 1u << 22;
    static constexpr uint32_t DefaultSampleSlots = 1u << 26;

    // Both sizes are rounded up to powers of two. Slots are reserved, not touched, so the
    // full-size rings cost memory only as they fill.
    static constexpr std::chrono::milliseconds DefaultNotifyInterval{20};

    SampleRings(uint32_t chunkSlots, uint32_t sampleSlots,
                std::chrono::steady_clock::duration notifyInterval = DefaultNotifyInterval);
    SampleRings(const SampleRings&) = delete;
    SampleRings& operator=(const SampleRings&) = delete;

    // The rings of the running program, at the default sizes, made on first use.
    static SampleRings& processRings();

    uint32_t chunkSlots() const { return chunkMask + 1; }
    uint32_t sampleSlots() const { return sampleMask + 1; }

    // --- writer (the producer thread only) ---
    // Back to empty; only while no reader holds a position in these rings.
    void reset();
    // Descriptors published so far, which is also the absolute position of the next one.
    uint64_t chunksWritten() const { return chunkCount.load(std::memory_order_relaxed); }
    // Appends a data descriptor for `tuple` and its `n` values, and publishes it.
    void writeData(const DataChunk_t& tuple, const double* values, uint16_t n);
    // Appends and publishes an end marker of `protocolId`; waiting readers wake at once.
    void writeEndMarker(uint16_t protocolId);
    // Wakes the waiting readers for whatever was published since they were last woken; for a
    // writer that is about to wait for its source.
    void flushReaders();

    // --- readers ---
    // Wakes every reader waiting for descriptors without publishing any: each returns, and
    // a reader's next wait returns at once if it has not seen this wake yet.
    void wakeReaders();
    // The count of wakes so far.
    uint64_t wakes();
    // How many times waiting readers were woken for published descriptors.
    uint64_t notifications();
    // Waits up to `ms` while nothing is published past `position` and no wake newer than
    // `wakesSeen` came; then answers the published count and updates `wakesSeen`.
    uint64_t waitForChunks(uint64_t position, uint64_t& wakesSeen, int ms);
    // The descriptor at absolute position `position` as stored.
    DataChunk_t loadChunk(uint64_t position) const;
    // Whether the descriptor at `position` (already read) was not yet being overwritten.
    bool chunkIntact(uint64_t position) const;
    // Whether the samples [first, first + n) are, as far as read, not being overwritten.
    bool samplesIntact(uint64_t first, uint32_t n) const;
    // Copies samples [first, first + n) to `out`.
    void copySamples(uint64_t first, uint32_t n, double* out) const;

private:
    struct ChunkSlot {
        std::atomic<uint16_t> protocolId;
        std::atomic<uint16_t> itemIdx;
        std::atomic<uint16_t> repsIdx;
        std::atomic<uint16_t> sweepIdx;
        std::atomic<uint64_t> firstSample;
        std::atomic<uint16_t> samplesNum;
    };

    void storeChunk(const DataChunk_t& chunk);
    // Moves the counter; wakes the readers when `urgent` or when the interval has passed.
    void publish(bool urgent);
    void notifyReaders(); // under chunksMutex

    const uint32_t chunkMask;
    const uint32_t sampleMask;
    std::unique_ptr<ChunkSlot[]> chunks;
    std::unique_ptr<std::atomic<double>[]> samples;

    std::atomic<uint64_t> chunkCount{0};
    // End of the sample slots the writer has begun to fill; readers compare against it.
    std::atomic<uint64_t> samplesReserved{0};
    uint64_t samplesWritten = 0; // writer's own
    uint64_t wakeCount = 0;      // under chunksMutex

    const std::chrono::steady_clock::duration notifyInterval;
    std::chrono::steady_clock::time_point lastNotify; // under chunksMutex
    bool unannounced = false;                         // under chunksMutex: published, not notified
    uint64_t notifyCount = 0;                         // under chunksMutex

    std::mutex chunksMutex;
    std::condition_variable newChunkCondition;
};

#endif
