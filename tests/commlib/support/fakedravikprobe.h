#ifndef TESTS_FAKEDRAVIKPROBE_H
#define TESTS_FAKEDRAVIKPROBE_H

// The single-channel demo device with a view into its receive ring: what the
// simulation queued, word for word, without decoding it.

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "messagedispatcher_fakedravik.h"

class FakeDravikProbe : public MessageDispatcher_fakeDravik {
public:
    struct Message {
        uint16_t type = 0;
        std::vector<uint16_t> words;
    };

    explicit FakeDravikProbe(const std::string& name = "Dravik Demo") : MessageDispatcher_fakeDravik(name) {}
    ~FakeDravikProbe() override { disconnect(); }

    // Queued messages, oldest first; they stay queued.
    std::vector<Message> queued() {
        std::lock_guard<std::mutex> lock(rxMutex);
        std::vector<Message> out;
        for (uint32_t k = 0; k < rxMsgBufferReadLength; k++) {
            const MsgDescriptor_t& d = rxMsgBuffer[(rxMsgBufferReadOffset + k) & RxMsgRingMask];
            Message m;
            m.type = d.typeId;
            for (uint32_t w = 0; w < d.dataLength; w++) {
                m.words.push_back(rxDataBuffer[(d.startDataPtr + w) & RxWordRingMask]);
            }
            out.push_back(m);
        }
        return out;
    }

    // Waits until `done` holds for the queued messages (polling); false after `timeout`.
    template <class Pred>
    bool waitQueued(Pred done, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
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
        std::lock_guard<std::mutex> writers(generatorMutex);
        std::lock_guard<std::mutex> lock(rxMutex);
        const uint32_t real = rxDataWordsQueued - phantomWords;
        phantomWords = RxWordRingSize - room - real;
        rxDataWordsQueued = RxWordRingSize - room;
    }
    void releaseWordRoom() {
        std::lock_guard<std::mutex> lock(rxMutex);
        rxDataWordsQueued -= phantomWords;
        phantomWords = 0;
        rxMsgBufferNotFull.notify_all();
    }

    bool allThreadsJoined() const {
        return !rxThread.joinable() && !txThread.joinable() && !generatorThread.joinable() &&
               !saturationThread.joinable();
    }

private:
    uint32_t phantomWords = 0; // rxMutex
};

#endif
