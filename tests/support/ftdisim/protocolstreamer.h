#ifndef FTDISIM_PROTOCOLSTREAMER_H
#define FTDISIM_PROTOCOLSTREAMER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "generatorprotocol.h"
#include "scriptedamplifier.h"

namespace ftdisim {

struct ProtocolStreamConfig {
    unsigned voltageChannels = 1;
    unsigned currentChannels = 1;
    unsigned timePointsPerFrame = 7; // 2 index words + 7 x 16 codes + count word fits 122 words
    double timePointsPerSecond = 10000.0;
    dvkCommLib::ItemResolutions_t resolutions; // how the host encodes item levels and durations
    // The codes of one time point, in wire order (voltage, current, voltage, ...). `item` is the
    // protocol item being played; `timePoint` is the time since the streamer's start in time
    // points, whether or not a protocol played meanwhile.
    std::function<void(uint64_t timePoint, uint32_t item, uint16_t* codes)> codes;
    const char* threadName = nullptr; // so that a profile tells the simulator from the program
};

// Plays the protocols that the host sends as a device does, at a steady rate on a thread of its
// own: a protocol starts once its last item arrived; every pass of an item is a protocol header
// then sample-data frames (none straddles two passes); a protocol that ends, or is replaced by a
// newer one, ends with a tail. Host messages come in through hostMessage(), from the scripted
// amplifier's observer.
class ProtocolStreamer {
public:
    using Clock = std::chrono::steady_clock;

    ProtocolStreamer(ScriptedAmplifier& amplifier, ProtocolStreamConfig config);
    ~ProtocolStreamer();
    ProtocolStreamer(const ProtocolStreamer&) = delete;
    ProtocolStreamer& operator=(const ProtocolStreamer&) = delete;

    void hostMessage(const HostMessage& message);

    // When time point 0 was due; time point t is due t / rate later.
    Clock::time_point startTime() const { return start; }
    // The last time point sent, plus one.
    uint64_t timePointsSent() const { return sent.load(); }

private:
    void run();
    // Plays `protocol` until it ends, a newer one is ready or the streamer stops.
    void play(const dvkCommLib::GeneratorProtocol_t& protocol, std::unique_lock<std::mutex>& lock);
    // Frames of `count` time points of the pass of `item`, appended to `out`.
    void appendData(uint32_t item, uint64_t count, std::vector<uint8_t>& out);
    void appendFrame(uint16_t type, const std::vector<uint16_t>& payload, std::vector<uint8_t>& out);

    ScriptedAmplifier& amplifier;
    const ProtocolStreamConfig config;
    const Clock::time_point start;
    // The streamer thread's own: the time point by the clock, and the device's sample index,
    // which does not advance while no protocol plays.
    uint64_t timePoint = 0;
    uint64_t deviceIndex = 0;
    std::atomic<uint64_t> sent{0};

    std::mutex mutex;
    std::condition_variable wake;
    dvkCommLib::GeneratorProtocolBuilder builder;
    bool stopping = false;
    std::thread worker;
};

} // namespace ftdisim

#endif
