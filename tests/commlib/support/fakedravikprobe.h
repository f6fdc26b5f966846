#ifndef TESTS_FAKEDRAVIKPROBE_H
#define TESTS_FAKEDRAVIKPROBE_H

// The demo devices with a view into their receive ring: what the simulation
// queued, word for word, without decoding it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "messagedispatcher_fakedravik.h"
#include "messagedispatcher_fakedravik4.h"
#include "wireframe.h"

struct QueuedMessage {
    uint16_t type = 0;
    std::vector<uint16_t> words;
};
using QueuedMessages = std::vector<QueuedMessage>;

inline size_t countOf(const QueuedMessages& q, uint16_t type) {
    size_t n = 0;
    for (const QueuedMessage& m : q) {
        n += m.type == type;
    }
    return n;
}

inline bool hasTail(const QueuedMessages& q) {
    return countOf(q, dvkCommLib::MsgDevProtocolTail) > 0;
}

template <class Demo>
class DemoProbe : public Demo {
public:
    using Message = QueuedMessage;

    explicit DemoProbe(const std::string& name) : Demo(name) {}
    ~DemoProbe() override { (void)this->disconnect(); }

    // Queued messages, oldest first; they stay queued.
    QueuedMessages queued() {
        std::lock_guard<std::mutex> lock(this->rxMutex);
        QueuedMessages out;
        for (uint32_t k = 0; k < this->rxMsgBufferReadLength; k++) {
            const MsgDescriptor_t& d = this->rxMsgBuffer[(this->rxMsgBufferReadOffset + k) & RxMsgRingMask];
            Message m;
            m.type = d.typeId;
            for (uint32_t w = 0; w < d.dataLength; w++) {
                m.words.push_back(this->rxDataBuffer[(d.startDataPtr + w) & RxWordRingMask]);
            }
            out.push_back(m);
        }
        return out;
    }

    // Waits until `done` holds for the queued messages (polling); false after `timeout`.
    template <class Pred>
    bool waitQueued(Pred done, std::chrono::milliseconds timeout = std::chrono::milliseconds(30000)) {
        auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            if (done(queued())) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done(queued());
    }

    // Unread words take all but `room` words of the ring, as if the decoder fell far behind.
    // Taken between two writes, never during one.
    void limitWordRoom(uint32_t room) {
        std::lock_guard<std::mutex> writers(this->generatorMutex);
        std::lock_guard<std::mutex> lock(this->rxMutex);
        const uint32_t real = this->rxDataWordsQueued - phantomWords;
        phantomWords = RxWordRingSize - room - real;
        this->rxDataWordsQueued = RxWordRingSize - room;
    }
    void releaseWordRoom() {
        std::lock_guard<std::mutex> lock(this->rxMutex);
        this->rxDataWordsQueued -= phantomWords;
        phantomWords = 0;
        this->rxMsgBufferNotFull.notify_all();
    }

    // Waits (polling) until a writer waits for room in the receive ring; false after `timeout`.
    bool waitForRoomWaiter(std::chrono::milliseconds timeout = std::chrono::milliseconds(30000)) {
        auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(this->rxMutex);
                if (this->rxRoomWaiters > 0) {
                    return true;
                }
            }
            if (std::chrono::steady_clock::now() >= until) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Host messages queued since the connection, resends included.
    uint16_t sentMessages() {
        std::lock_guard<std::mutex> lock(this->txMutex);
        return this->txMsgId;
    }
    // The lock the demo's acknowledgements wait for: held, it runs them late.
    std::mutex& generatorLock() { return this->generatorMutex; }

    bool allThreadsJoined() const {
        return !this->rxThread.joinable() && !this->txThread.joinable() && !this->generatorThread.joinable() &&
               !this->saturationThread.joinable();
    }

private:
    uint32_t phantomWords = 0; // rxMutex
};

class FakeDravikProbe : public DemoProbe<MessageDispatcher_fakeDravik> {
public:
    explicit FakeDravikProbe(const std::string& name = "Dravik Demo") : DemoProbe(name) {}
};

class FakeDravik4Probe : public DemoProbe<MessageDispatcher_fakeDravik4> {
public:
    explicit FakeDravik4Probe(const std::string& name = "Dravik4 Demo") : DemoProbe(name) {}
};

#endif
