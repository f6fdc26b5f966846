// Producer ingest: a scripted source hands decoded blocks to the producer as fast as it
// takes them, and a reader thread on a hook receives every value. Values per second through
// the producer and the rings into a consumer, for full merged blocks of 4096 values and for
// one unmerged message of the 8-channel edition (112 values). Goal: at least 100 M values/s
// in both cases, far above the fastest edition's stream, so the producer is never the limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "devicedataproducer.h"
#include "messagesource.h"
#include "protocolhook.h"
#include "samplerings.h"
#include "wireframe.h"

namespace {

constexpr uint64_t ValuesPerRun = 1u << 22;
constexpr uint32_t SampleSlots = 1u << 22;

// One protocol per run: its header, blocks of `blockLen` values, its end. Never more than
// half a ring ahead of the reader, so the reader is never overrun: ahead, it answers "no data",
// as a device does between two messages, and the producer hands the readers what it published.
class IngestSource : public MessageSource {
public:
    explicit IngestSource(uint16_t blockLen) : blockLen(blockLen) {
        for (uint16_t k = 0; k < blockLen; k++) {
            block[k] = k * 0.5;
        }
    }

    void arm(uint16_t id) {
        std::lock_guard<std::mutex> lock(mutex);
        protocolId = id;
        sent = 0;
        state = Header;
        consumed.store(0, std::memory_order_relaxed);
        cv.notify_all();
    }

    std::atomic<uint64_t> consumed{0};

    dvkCommLib::ErrorCodes_t getNextMessage(dvkCommLib::RxOutput_t& out) override {
        std::unique_lock<std::mutex> lock(mutex);
        if (state == Idle && !cv.wait_for(lock, std::chrono::milliseconds(1), [this] { return state != Idle; })) {
            return dvkCommLib::WarningNoDataAvailable;
        }
        out.protocolId = protocolId;
        out.protocolItemIdx = 0;
        out.protocolRepsIdx = 0;
        out.protocolSweepIdx = 0;
        switch (state) {
        case Header:
            out.msgTypeId = dvkCommLib::MsgDevProtocolHeader;
            out.dataLen = 0;
            state = Data;
            break;
        case Data:
            if (sent - consumed.load(std::memory_order_acquire) > SampleSlots / 2) {
                return dvkCommLib::WarningNoDataAvailable;
            }
            out.msgTypeId = dvkCommLib::MsgDevData;
            out.dataLen = blockLen;
            std::copy(block, block + blockLen, out.data);
            sent += blockLen;
            if (sent >= ValuesPerRun) {
                state = Tail;
            }
            break;
        default:
            out.msgTypeId = dvkCommLib::MsgDevProtocolTail;
            out.dataLen = 0;
            state = Idle;
            break;
        }
        return dvkCommLib::Success;
    }

    dvkCommLib::ErrorCodes_t getChannelsNumber(unsigned int& currents, unsigned int& voltages) override {
        currents = 8;
        voltages = 8;
        return dvkCommLib::Success;
    }

private:
    enum State { Idle, Header, Data, Tail };
    const uint16_t blockLen;
    double block[dvkCommLib::RxDataBufferLength];
    std::mutex mutex;
    std::condition_variable cv;
    State state = Idle;
    uint16_t protocolId = 0;
    uint64_t sent = 0;
};

void producer_ingest(benchmark::State& state) {
    const uint64_t blockLen = static_cast<uint64_t>(state.range(0));
    const uint64_t expected = (ValuesPerRun + blockLen - 1) / blockLen * blockLen;
    IngestSource source(static_cast<uint16_t>(blockLen));
    static SampleRings rings(1u << 16, SampleSlots);
    DeviceDataProducer producer(&source, &rings, nullptr);
    producer.start();
    uint16_t id = 0;
    for (auto _ : state) {
        id++;
        uint64_t received = 0;
        int code = HookCaughtUp;
        std::thread reader([&] {
            std::unique_ptr<ProtocolHook> hook;
            while (!hook) {
                hook.reset(producer.getProtocolHook(id));
            }
            QVector<double> chunk;
            do {
                code = hook->getDataChunk(chunk, 0, 0, 0);
                received += static_cast<uint64_t>(chunk.size());
                source.consumed.store(received, std::memory_order_release);
            } while (code == HookCaughtUp);
        });
        source.arm(id);
        reader.join();
        if (code != HookProtocolEnded || received != expected) {
            state.SkipWithError("the reader did not receive every value");
            break;
        }
    }
    producer.onStopProducing();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * expected));
}

} // namespace

BENCHMARK(producer_ingest)->Arg(4096)->Arg(112)->UseRealTime()->Unit(benchmark::kMillisecond);
