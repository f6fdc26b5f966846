/*
 * Plays the device side of one simulated channel for tests. Each host write reaches onHostBytes
 * through the backend's write hook. The parser turns the bytes into messages, which are logged,
 * counted and answered by respond under one mutex. Answers are gathered first and handed to a
 * TimedInjector only after that lock is released, so acknowledgements can be late without the
 * writer sleeping, and the observer is also called unlocked. The acknowledgement script and the
 * per-type rules share that mutex, the data stream has its own streamMutex, and every device frame
 * draws its id from one atomic counter.
 */
#include "scriptedamplifier.h"

namespace ftdisim {

using namespace dvkCommLib;

// Every channel letter gets the same sync bytes and CRC seed; only the channel differs.
FramingConstants_t familyFraming(char channel) {
    FramingConstants_t framing;
    framing.channel = channel;
    framing.sync0 = 0xA5;
    framing.sync1 = 0x5A;
    framing.crcSeed = 0x5AA5;
    return framing;
}

// The injector is given this->channel because the channel parameter has already been moved from;
// the parser reads the framing argument, which shadows the member.
ScriptedAmplifier::ScriptedAmplifier(SimBackend& backend, std::string channel, AmplifierFraming framing)
    : backend(backend), channel(std::move(channel)), framing(framing), parser(framing.host),
      injector(new TimedInjector(backend, this->channel)) {
    // Default rule: an FPGA reset is acknowledged and followed by a reset-done frame with an empty
    // payload; setRule or clearRules replace it.
    rules[MsgFpgaReset] = HostRule{true, {DeviceFrame{MsgDevFpgaResetDone, {}}}};
    // The second callback answers, under the mutex, whether the next message of a host type would
    // be acknowledged; acknowledgesNext is const, so asking moves no counter.
    backend.setWriteHook(
        this->channel, [this](const std::string&, const uint8_t* bytes, size_t count) { onHostBytes(bytes, count); },
        [this](uint16_t hostType) {
            std::lock_guard<std::mutex> lock(mutex);
            return acknowledgesNext(hostType);
        });
}

ScriptedAmplifier::~ScriptedAmplifier() {
    // The hook is replaced by an empty one before the stream and injector go, since both callbacks
    // capture this.
    backend.setWriteHook(channel, SimBackend::WriteHook());
    stopDataStream();
    // Resetting joins the injector's worker; blocks not yet due are dropped, so a delayed ack
    // pending at teardown never reaches the channel.
    injector.reset();
}

std::vector<HostMessage> ScriptedAmplifier::messages() const {
    std::lock_guard<std::mutex> lock(mutex);
    return log;
}

size_t ScriptedAmplifier::messageCount(uint16_t type) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = countByType.find(type);
    return it == countByType.end() ? 0 : it->second;
}

size_t ScriptedAmplifier::messageCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return log.size();
}

uint64_t ScriptedAmplifier::rejectedFrames() const {
    std::lock_guard<std::mutex> lock(mutex);
    return parser.rejectedFrames();
}

void ScriptedAmplifier::clearMessages() {
    std::lock_guard<std::mutex> lock(mutex);
    log.clear();
    countByType.clear();
}

// The predicate is rechecked under the lock on each wake-up, so a count already reached returns at
// once; counts start again after clearMessages.
bool ScriptedAmplifier::waitForMessages(uint16_t type, size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex);
    return received.wait_for(lock, timeout, [&] {
        auto it = countByType.find(type);
        return it != countByType.end() && it->second >= count;
    });
}

bool ScriptedAmplifier::waitForMessages(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex);
    return received.wait_for(lock, timeout, [&] { return log.size() >= count; });
}

void ScriptedAmplifier::dropAllAcks(bool drop) {
    std::lock_guard<std::mutex> lock(mutex);
    dropAll = drop;
}

// Replaces any pending count instead of adding to it.
void ScriptedAmplifier::dropNextAcks(unsigned count) {
    std::lock_guard<std::mutex> lock(mutex);
    dropNext = count;
}

void ScriptedAmplifier::setAckDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(mutex);
    ackDelay = delay;
}

// The try count restarts so the new k applies from the next send: with k = 3, sends one and two go
// unacknowledged and the third is acknowledged.
void ScriptedAmplifier::ackAfterTries(uint16_t hostType, unsigned k) {
    std::lock_guard<std::mutex> lock(mutex);
    ackAfter[hostType] = k;
    triesSinceAck[hostType] = 0;
}

uint64_t ScriptedAmplifier::acksSent() const {
    std::lock_guard<std::mutex> lock(mutex);
    return acks;
}

void ScriptedAmplifier::setRule(uint16_t hostType, HostRule rule) {
    std::lock_guard<std::mutex> lock(mutex);
    rules[hostType] = std::move(rule);
}

void ScriptedAmplifier::clearRules() {
    std::lock_guard<std::mutex> lock(mutex);
    rules.clear();
}

// nextId is atomic, so the stream thread and test threads draw ids without the mutex; the 16-bit
// counter wraps from 65535 to 0.
std::vector<uint8_t> ScriptedAmplifier::frame(uint16_t type, const std::vector<uint16_t>& payload) {
    return buildFrame(framing.device, nextId++, type, payload);
}

uint16_t ScriptedAmplifier::injectFrame(uint16_t type, const std::vector<uint16_t>& payload, size_t chunkSize) {
    uint16_t id = nextId++;
    backend.inject(channel, buildFrame(framing.device, id, type, payload), chunkSize);
    return id;
}

uint16_t ScriptedAmplifier::injectCorruptedFrame(uint16_t type, const std::vector<uint16_t>& payload,
                                                 Corruption corruption) {
    uint16_t id = nextId++;
    std::vector<uint8_t> bytes = buildFrame(framing.device, id, type, payload);
    // Every bit of one byte is flipped: index 8 for a header corruption, the last byte otherwise;
    // the id is used up all the same.
    bytes[corruption == Corruption::HeaderCrc ? 8 : bytes.size() - 1] ^= 0xFF;
    backend.inject(channel, bytes);
    return id;
}

void ScriptedAmplifier::startDataStream(DataStreamConfig config) {
    std::lock_guard<std::mutex> lock(streamMutex);
    endStream();
    // Runs on the streamer's thread; all payloads of one batch get consecutive ids and go out in a
    // single inject.
    stream.reset(new DataStreamer(std::move(config), [this](const std::vector<std::vector<uint16_t>>& payloads) {
        std::vector<uint8_t> bytes;
        for (const std::vector<uint16_t>& payload : payloads) {
            std::vector<uint8_t> one = frame(MsgDevData, payload);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        backend.inject(channel, bytes);
    }));
}

void ScriptedAmplifier::stopDataStream() {
    std::lock_guard<std::mutex> lock(streamMutex);
    endStream();
}

void ScriptedAmplifier::endStream() {
    if (stream) {
        // Stopped before framesSent is read, so the count folded into framesOfEndedStreams is
        // final.
        stream->stop();
        framesOfEndedStreams += stream->framesSent();
        stream.reset();
    }
}

uint64_t ScriptedAmplifier::dataFramesSent() const {
    std::lock_guard<std::mutex> lock(streamMutex);
    return framesOfEndedStreams + (stream ? stream->framesSent() : 0);
}

void ScriptedAmplifier::setHostObserver(std::function<void(const HostMessage&)> newObserver) {
    std::lock_guard<std::mutex> lock(mutex);
    observer = std::move(newObserver);
}

void ScriptedAmplifier::onHostBytes(const uint8_t* bytes, size_t count) {
    std::vector<std::pair<Clock::time_point, std::vector<uint8_t>>> out;
    std::vector<HostMessage> observed;
    std::function<void(const HostMessage&)> observe;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Each complete message is logged, counted and answered while the lock is held; the
        // answers and the messages for the observer only go into locals.
        parser.feed(bytes, count, [&](const HostMessage& message) {
            log.push_back(message);
            countByType[message.type]++;
            respond(message, out);
            if (observer) {
                observed.push_back(message);
            }
        });
        // The observer is copied under the lock, so a concurrent setHostObserver cannot swap it
        // during the loop below.
        observe = observer;
    }
    received.notify_all();
    // Every answer goes through the injector, even one due now, so the write hook never waits for
    // a delayed answer.
    for (auto& answer : out) {
        injector->schedule(answer.first, std::move(answer.second));
    }
    for (const HostMessage& message : observed) {
        observe(message);
    }
}

bool ScriptedAmplifier::answersType(uint16_t hostType) const {
    auto rule = rules.find(hostType);
    // A rule with ack false silences the type; with no rule, hostTypeAcknowledged alone decides.
    return hostTypeAcknowledged(hostType) && (rule == rules.end() || rule->second.ack);
}

bool ScriptedAmplifier::acknowledgesNext(uint16_t hostType) const {
    if (!answersType(hostType)) {
        return false;
    }
    auto k = ackAfter.find(hostType);
    auto tries = triesSinceAck.find(hostType);
    // With ackAfterTries(t, 3): at tries 0 and 1, 1 < 3 and 2 < 3 hold, so there is no ack; at
    // tries 2, 3 < 3 fails and the drop settings decide.
    if (k != ackAfter.end() && k->second > 1 && (tries == triesSinceAck.end() ? 0 : tries->second) + 1 < k->second) {
        return false;
    }
    // dropAll blocks the ack whatever dropNext holds, and any pending dropNext blocks it too.
    return !dropAll && dropNext == 0;
}

void ScriptedAmplifier::respond(const HostMessage& message,
                                std::vector<std::pair<Clock::time_point, std::vector<uint8_t>>>& out) {
    const Clock::time_point now = Clock::now();
    // Decided before the counters below move, so it answers for this very message.
    const bool ack = acknowledgesNext(message.type);
    if (answersType(message.type)) {
        auto k = ackAfter.find(message.type);
        unsigned& tries = triesSinceAck[message.type];
        // Same test as acknowledgesNext: short of the k-th try the count grows, and at it the
        // count restarts and one pending drop is used up. So dropNextAcks(2) with no ackAfter
        // leaves two messages unacknowledged and acknowledges the third, while dropAll leaves
        // dropNext untouched.
        if (k != ackAfter.end() && k->second > 1 && tries + 1 < k->second) {
            tries++;
        } else {
            tries = 0;
            if (!dropAll && dropNext > 0) {
                dropNext--;
            }
        }
    }
    if (ack) {
        acks++;
        // Due after ackDelay; at equal due times the injector keeps insertion order, so with no
        // delay the ack goes out ahead of the replies.
        out.emplace_back(now + ackDelay, frame(MsgDevAck, {}));
    }
    auto rule = rules.find(message.type);
    // Replies are due at once, never after ackDelay, and are sent even when the ack was dropped or
    // the rule has ack false.
    if (rule != rules.end()) {
        for (const DeviceFrame& reply : rule->second.replies) {
            out.emplace_back(now, frame(reply.type, reply.payload));
        }
    }
}

} // namespace ftdisim
