/*
 * Simulates a device playing generator protocols. The constructor starts a worker thread.
 * hostMessage() feeds structure and item messages into a builder under the mutex and wakes the
 * worker once a protocol is complete. The worker takes each protocol and plays it pass by pass. It
 * derives the number of due time points from the time elapsed since `start` and delivers the
 * frames it has built to the amplifier about once a millisecond, with the lock released. The
 * destructor sets `stopping` and joins.
 */
#include "protocolstreamer.h"

#include <pthread.h>

#include <algorithm>

#include "generatorpass.h"

namespace ftdisim {

using namespace dvkCommLib;

namespace {

// Bytes reach the bridge once a millisecond, as USB transfers do, not frame by frame.
constexpr auto DeliveryInterval = std::chrono::milliseconds(1);

// The view points into `words` without copying, so it is valid only while the vector lives
// unchanged.
PayloadView_t viewOf(const std::vector<uint16_t>& words) {
    PayloadView_t view;
    view.ring = words.data();
    view.count = static_cast<uint32_t>(words.size());
    return view;
}

} // namespace

// Members start in declaration order, and `worker` is declared last, so the thread sees every
// other member constructed.
ProtocolStreamer::ProtocolStreamer(ScriptedAmplifier& amplifier, ProtocolStreamConfig config)
    : amplifier(amplifier), config(std::move(config)), start(Clock::now()), worker(&ProtocolStreamer::run, this) {}

// `stopping` is set under the mutex so a worker between its predicate check and its wait cannot
// miss the notify.
ProtocolStreamer::~ProtocolStreamer() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

// Items are decoded outside the lock. One that fails to decode is dropped. storeItem returning
// true means a whole protocol is ready.
void ProtocolStreamer::hostMessage(const HostMessage& message) {
    if (message.type == MsgVoltageProtocolStruct || message.type == MsgCurrentProtocolStruct) {
        std::lock_guard<std::mutex> lock(mutex);
        builder.startStructure(viewOf(message.payload));
    } else if (isGeneratorItemMessage(message.type)) {
        GeneratorItem_t item;
        if (decodeGeneratorItem(message.type, viewOf(message.payload), config.resolutions, item)) {
            std::lock_guard<std::mutex> lock(mutex);
            if (builder.storeItem(item)) {
                wake.notify_all();
            }
        }
    }
}

void ProtocolStreamer::run() {
    if (config.threadName != nullptr) {
        pthread_setname_np(pthread_self(), config.threadName);
    }
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        wake.wait(lock, [this] { return stopping || builder.ready(); });
        if (stopping) {
            return;
        }
        GeneratorProtocol_t protocol;
        builder.takePending(protocol);
        // Time runs on while no protocol plays, as the device's clock does.
        timePoint = static_cast<uint64_t>(std::chrono::duration<double>(Clock::now() - start).count() *
                                          config.timePointsPerSecond);
        // `timePoint` jumps to the clock, so data resumes at the current time, while `deviceIndex`
        // continues from where it stopped.
        play(protocol, lock);
    }
}

// remaining is the sample count of the pass. At 10000 time points per second, 0.0125 s elapsed
// makes 125 due; with `timePoint` at 120, 5 are appended, or fewer if the pass has fewer left.
void ProtocolStreamer::play(const GeneratorProtocol_t& protocol, std::unique_lock<std::mutex>& lock) {
    if (protocol.items.empty()) {
        return;
    }
    std::vector<uint8_t> out;
    ProtocolWalk_t walk;
    for (;;) {
        const GeneratorItem_t& item = protocol.items[walk.item];
        int64_t remaining = setUpPass(item, passStepIndex(walk, item), config.timePointsPerSecond).samples;
        appendFrame(MsgDevProtocolHeader,
                    {protocol.protocolId, static_cast<uint16_t>(walk.item), static_cast<uint16_t>(walk.reps),
                     static_cast<uint16_t>(walk.sweep)},
                    out);
        while (remaining > 0) {
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            const uint64_t due = static_cast<uint64_t>(elapsed * config.timePointsPerSecond);
            if (due > timePoint) {
                const uint64_t n = std::min<uint64_t>(static_cast<uint64_t>(remaining), due - timePoint);
                appendData(walk.item, n, out);
                remaining -= static_cast<int64_t>(n);
            }
            // Breaking before delivery keeps the last data and the next pass's header (or the
            // tail) in one batch.
            if (remaining == 0) {
                break; // the next pass's header goes with these bytes
            }
            // Bytes are delivered with the lock released, so hostMessage can run meanwhile.
            if (!out.empty()) {
                lock.unlock();
                amplifier.injectBytes(out);
                lock.lock();
                out.clear();
            }
            // Sleeps at most one delivery interval, or less when a newer protocol is ready or a
            // stop is requested.
            wake.wait_for(lock, DeliveryInterval, [this] { return stopping || builder.ready(); });
            if (stopping) {
                return;
            }
            // A newer protocol cuts this one short: with `remaining` above zero it gets a tail
            // below, and run then takes the new one.
            if (builder.ready()) {
                break;
            }
        }
        // The tail is sent both when the walk has no pass left and when the protocol was
        // interrupted.
        if (remaining > 0 || !advanceWalk(walk, protocol)) {
            appendFrame(MsgDevProtocolTail, {protocol.protocolId}, out);
            lock.unlock();
            amplifier.injectBytes(out);
            lock.lock();
            return;
        }
    }
}

// Splits `count` into frames of at most timePointsPerFrame points; e.g. 10 points with 7 per frame
// and 2 codes each give frames of 7 and 3. The first has 2 + 14 + 1 = 17 words, and its count word
// is 16. The device index goes low word first, then high word.
void ProtocolStreamer::appendData(uint32_t item, uint64_t count, std::vector<uint8_t>& out) {
    const unsigned codesPerTimePoint = config.voltageChannels + config.currentChannels;
    std::vector<uint16_t> payload;
    while (count > 0) {
        const unsigned points = static_cast<unsigned>(std::min<uint64_t>(count, config.timePointsPerFrame));
        payload.assign(2 + points * codesPerTimePoint + 1, 0);
        payload[0] = static_cast<uint16_t>(deviceIndex & 0xFFFF);
        payload[1] = static_cast<uint16_t>((deviceIndex >> 16) & 0xFFFF);
        for (unsigned t = 0; t < points; t++) {
            config.codes(timePoint + t, item, &payload[2 + t * codesPerTimePoint]);
        }
        payload.back() = static_cast<uint16_t>(payload.size() - 1);
        appendFrame(MsgDevData, payload, out);
        timePoint += points;
        deviceIndex += points;
        count -= points;
        // Published after each frame, so a reader never sees a time point whose frame is not built
        // yet.
        sent = timePoint;
    }
}

// Framing, including the CRCs, is left to the amplifier, and the frame's bytes are appended to the
// batch.
void ProtocolStreamer::appendFrame(uint16_t type, const std::vector<uint16_t>& payload, std::vector<uint8_t>& out) {
    const std::vector<uint8_t> frame = amplifier.deviceFrame(type, payload);
    out.insert(out.end(), frame.begin(), frame.end());
}

} // namespace ftdisim
