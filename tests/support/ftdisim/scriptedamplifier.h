#ifndef FTDISIM_SCRIPTEDAMPLIFIER_H
#define FTDISIM_SCRIPTEDAMPLIFIER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "datastreamer.h"
#include "frameparser.h"
#include "ftdisimbackend.h"
#include "timedinjector.h"
#include "wireframe.h"

namespace ftdisim {

// Sync bytes 0xA5 0x5A and seed 0x5AA5, the values of the amplifier family, both ways.
dvkCommLib::FramingConstants_t familyFraming(char channel = 'B');

struct AmplifierFraming {
    dvkCommLib::FramingConstants_t host = familyFraming();   // frames it receives
    dvkCommLib::FramingConstants_t device = familyFraming(); // frames it sends
};

using HostMessage = ParsedFrame;

struct DeviceFrame {
    uint16_t type = 0;
    std::vector<uint16_t> payload;
};

// What the amplifier does on one host type besides the usual acknowledgement.
struct HostRule {
    bool ack = true;                 // false: never acknowledge this type
    std::vector<DeviceFrame> replies; // sent after the acknowledgement, if any
};

enum class Corruption { HeaderCrc, PayloadCrc };

// A peer behind the write hook of one simulated channel. It records every host
// message, acknowledges the acknowledged host types with 0x8001, answers the FPGA
// reset 0x0803 with 0x8803 (a rule that can be replaced or cleared), and injects
// whatever device frames a test asks for. Its own frames carry its own id counter.
class ScriptedAmplifier {
public:
    using Clock = std::chrono::steady_clock;

    ScriptedAmplifier(SimBackend& backend, std::string channel, AmplifierFraming framing = AmplifierFraming());
    ~ScriptedAmplifier();
    ScriptedAmplifier(const ScriptedAmplifier&) = delete;
    ScriptedAmplifier& operator=(const ScriptedAmplifier&) = delete;

    // What the host sent, in order.
    std::vector<HostMessage> messages() const;
    size_t messageCount(uint16_t type) const;
    size_t messageCount() const;
    uint64_t rejectedFrames() const; // host frames with a bad header or payload CRC
    void clearMessages();
    // True once at least `count` messages (of `type`) arrived; false after `timeout`.
    bool waitForMessages(uint16_t type, size_t count, std::chrono::milliseconds timeout) const;
    bool waitForMessages(size_t count, std::chrono::milliseconds timeout) const;

    // Acknowledgement script.
    void dropAllAcks(bool drop);
    void dropNextAcks(unsigned count);
    void setAckDelay(std::chrono::milliseconds delay);
    // Acknowledges a message of this type only at its k-th send in a row; the count
    // starts again after each acknowledgement (k <= 1: every send).
    void ackAfterTries(uint16_t hostType, unsigned k);
    uint64_t acksSent() const;

    void setRule(uint16_t hostType, HostRule rule);
    void clearRules();

    // Device frames, injected at once from the calling thread; return the id used.
    uint16_t injectFrame(uint16_t type, const std::vector<uint16_t>& payload, size_t chunkSize = 0);
    uint16_t injectDevicePing() { return injectFrame(dvkCommLib::MsgDevPing, {}); }
    uint16_t injectCorruptedFrame(uint16_t type, const std::vector<uint16_t>& payload, Corruption corruption);

    // A device frame with the amplifier's next id, and bytes (such frames) put on the bridge.
    std::vector<uint8_t> deviceFrame(uint16_t type, const std::vector<uint16_t>& payload) { return frame(type, payload); }
    void injectBytes(const std::vector<uint8_t>& bytes) { backend.inject(channel, bytes); }

    // Sees every host message after it was logged and answered, on the writing thread, with
    // no lock held; it must not block for long. Set it before the host connects.
    void setHostObserver(std::function<void(const HostMessage&)> observer);

    // Sample data 0x9402 at a steady rate on a thread of its own; one stream at a time.
    void startDataStream(DataStreamConfig config);
    void stopDataStream();
    uint64_t dataFramesSent() const; // by every stream so far

private:
    void onHostBytes(const uint8_t* bytes, size_t count);
    // Whether this host type gets acknowledgements at all, by its kind and the rules. Lock held.
    bool answersType(uint16_t hostType) const;
    // Whether the next message of this host type will be acknowledged, by the script. Lock held.
    bool acknowledgesNext(uint16_t hostType) const;
    // Decides the answers to one host message. Lock held.
    void respond(const HostMessage& message, std::vector<std::pair<Clock::time_point, std::vector<uint8_t>>>& out);
    std::vector<uint8_t> frame(uint16_t type, const std::vector<uint16_t>& payload);
    void endStream(); // streamMutex held

    SimBackend& backend;
    const std::string channel;
    const AmplifierFraming framing;
    std::atomic<uint16_t> nextId{0};

    mutable std::mutex mutex;
    mutable std::condition_variable received;
    FrameParser parser;
    std::vector<HostMessage> log;
    std::map<uint16_t, size_t> countByType;
    std::map<uint16_t, HostRule> rules;
    std::function<void(const HostMessage&)> observer;
    std::map<uint16_t, unsigned> ackAfter;
    std::map<uint16_t, unsigned> triesSinceAck;
    bool dropAll = false;
    unsigned dropNext = 0;
    Clock::duration ackDelay{0};
    uint64_t acks = 0;

    std::unique_ptr<TimedInjector> injector;
    mutable std::mutex streamMutex;
    std::unique_ptr<DataStreamer> stream;
    uint64_t framesOfEndedStreams = 0;
};

} // namespace ftdisim

#endif
