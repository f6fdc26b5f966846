#ifndef PROTOCOLHOOK_H
#define PROTOCOLHOOK_H

#include <QVector>

#include <cstdint>

class SampleRings;

// Answers of ProtocolHook::getDataChunk.
enum ProtocolHookCode_t : int {
    HookCaughtUp = 0,      // every sample of the tuple that had arrived (possibly none)
    HookNextTuple = 1,     // the next descriptor is another (item, repetition, sweep)
    HookProtocolEnded = 2, // the next descriptor is the protocol's end marker
    HookOlderProtocol = 3, // a leftover of an older protocol was stepped over
    HookNewerProtocol = 4, // the next descriptor belongs to a newer protocol
    HookOverrun = 5        // the slots to read were overwritten: this reader fell a ring behind
};

// Whether protocol id `d` counts as older than `h`: 16-bit serial order, so the id after
// 65535 (0) is newer.
bool isOlderProtocolId(unsigned int d, unsigned int h);

// A consumer's read position in the sample rings for one protocol id. Made by the
// producer, owned and used by one consumer thread.
class ProtocolHook {
public:
    // Longest answer of one call, so a lagging reader never builds a huge chunk.
    static constexpr int MaxValuesPerCall = 1 << 16;
    static constexpr int WaitMs = 1000;

    ProtocolHook(SampleRings* rings, unsigned int protocolId, uint64_t firstChunk);

    // The next samples of (item, rep, sweep), appended to the emptied `chunk` (whose
    // capacity is kept), and a ProtocolHookCode_t. Waits up to 1000 ms when nothing new has
    // been published, or until the readers are woken. Codes 1, 2, 4 and 5 leave the hook
    // where it is and repeat on the next call; 3 steps over the leftover it met.
    int getDataChunk(QVector<double>& chunk, unsigned short item, unsigned short rep, unsigned short sweep);

    bool isPreviousProtId(unsigned int protId) const { return isOlderProtocolId(protId, protocolId); }
    unsigned int getProtocolId() const { return protocolId; }
    uint64_t getReadIndex() const { return readIndex; }

private:
    SampleRings* rings;
    unsigned int protocolId;
    uint64_t readIndex;
    uint64_t wakesSeen;
};

#endif
