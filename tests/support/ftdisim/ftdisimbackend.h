#ifndef FTDISIM_FTDISIMBACKEND_H
#define FTDISIM_FTDISIMBACKEND_H

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backendguard.h"
#include "bytebacklog.h"
#include "ftdiapi.h"

namespace ftdisim {

// Every call of the backend interface, for failure injection and call counts.
enum class Call { ListCount, ListByIndex, OpenEx, ReadEE, SetLatencyTimer, SetUSBParameters, Purge, GetQueueStatus,
                  Read, Write, Close };
constexpr size_t CallKinds = static_cast<size_t>(Call::Close) + 1;

// One simulated bridge. Its interfaces are listed and opened as serial + letter.
struct SimDevice {
    std::string serial;
    std::string letters = "AB";
    std::map<uint32_t, uint16_t> eeprom; // word address -> word; missing words read as 0xFFFF
    // A bridge this user may not open: listed once, by `serial` as its place, with
    // FT_ACCESS_DENIED, as the real backend lists one it has no permission for.
    bool accessDenied = false;
};

// What the library last configured on a channel.
struct ChannelSettings {
    uint8_t latencyMs = 16;
    uint32_t inTransferSize = 4096;
    uint32_t outTransferSize = 4096;
    unsigned rxPurges = 0;
    unsigned txPurges = 0;
};

// Simulated USB bridges for tests and benchmarks. Channels are named serial + letter
// ("SIM1B"). Every member is safe to call from any thread while the library's own
// threads call the backend.
class SimBackend : public dvkCommLib::FtdiBackend {
public:
    // Called inside FT_Write, after the bytes were captured, with no lock held; it may
    // inject bytes but must not block for long or remove its own hook.
    using WriteHook = std::function<void(const std::string& channel, const uint8_t* bytes, size_t count)>;

    SimBackend();
    ~SimBackend() override;

    // Registry, listed in the order of adding.
    void addDevice(SimDevice device);
    void removeDevice(const std::string& serial);
    void setEepromWord(const std::string& serial, uint32_t address, uint16_t word);

    // Failure injection: the next `count` calls of a kind, or every call, answer
    // `status` and do nothing else.
    void failNext(Call call, unsigned count, FT_STATUS status = FT_IO_ERROR);
    void failAlways(Call call, FT_STATUS status = FT_IO_ERROR);
    void clearFailures();
    // The next `count` writes succeed but take only `bytesKept` bytes (fewer than asked).
    void shortWriteNext(unsigned count, uint32_t bytesKept = 0);

    // Bytes written to a channel, in order, across all its handles.
    std::vector<uint8_t> written(const std::string& channel) const;
    void clearWritten(); // every channel

    // Queues bytes on the receive side of a channel as one chunk (or in chunks of
    // `chunkSize`): a read never returns more than the rest of one chunk.
    void inject(const std::string& channel, const uint8_t* bytes, size_t count, size_t chunkSize = 0);
    void inject(const std::string& channel, const std::vector<uint8_t>& bytes, size_t chunkSize = 0) {
        inject(channel, bytes.data(), bytes.size(), chunkSize);
    }
    size_t pendingReceive(const std::string& channel) const;

    // Whether the peer will acknowledge the next message of a host type.
    using AckForecast = std::function<bool(uint16_t hostType)>;
    // One hook per channel; an empty function removes it and waits for calls in progress.
    // The peer behind it may say which messages it will acknowledge (see acknowledgementWait).
    void setWriteHook(const std::string& channel, WriteHook hook, AckForecast forecast = AckForecast());

    // The simulated device answers from a thread of this machine, which a busy machine runs
    // late: a message its peer will acknowledge waits this long. One it will not waits the
    // device's own deadline, the one the test of a missing acknowledgement is about.
    static constexpr std::chrono::milliseconds BusyMachineAckWait{2000};

    unsigned openHandles() const;
    unsigned openHandles(const std::string& channel) const;
    uint64_t calls(Call call) const;
    ChannelSettings settings(const std::string& channel) const;

    // dvkCommLib::FtdiBackend
    FT_STATUS listDeviceCount(uint32_t& count) override;
    FT_STATUS listDeviceSerial(uint32_t index, char* serial) override;
    FT_STATUS openBySerial(const char* serialWithLetter, FT_HANDLE* handle) override;
    FT_STATUS readEE(FT_HANDLE handle, uint32_t wordOffset, uint16_t* value) override;
    FT_STATUS setLatencyTimer(FT_HANDLE handle, uint8_t milliseconds) override;
    FT_STATUS setUSBParameters(FT_HANDLE handle, uint32_t inSize, uint32_t outSize) override;
    FT_STATUS purge(FT_HANDLE handle, uint32_t mask) override;
    FT_STATUS getQueueStatus(FT_HANDLE handle, uint32_t* rxBytes) override;
    FT_STATUS read(FT_HANDLE handle, void* buffer, uint32_t toRead, uint32_t* bytesRead) override;
    FT_STATUS write(FT_HANDLE handle, const void* buffer, uint32_t toWrite, uint32_t* written) override;
    FT_STATUS close(FT_HANDLE handle) override;
    std::chrono::milliseconds acknowledgementWait(FT_HANDLE handle, uint16_t hostType,
                                                  std::chrono::milliseconds deviceDeadline) override;

private:
    struct HookSlot {
        WriteHook hook;
        AckForecast forecast;
        unsigned inFlight = 0;
    };
    struct Channel {
        ByteBacklog rxBytes;
        std::deque<size_t> rxChunks; // lengths of the queued chunks, the front one's unread part
        std::vector<uint8_t> captured;
        ChannelSettings settings;
        unsigned openHandles = 0;
        std::shared_ptr<HookSlot> hook;
    };
    struct Failure {
        unsigned next = 0;
        bool always = false;
        FT_STATUS status = FT_IO_ERROR;
    };

    // Counts the call and answers whether an injected failure takes it. Lock held.
    bool injectedFailure(Call call, FT_STATUS& status);
    // The channel of an open handle, or nullptr. Lock held.
    Channel* channelOf(FT_HANDLE handle, std::string* name = nullptr);
    // The start of a call on a handle: counts it and answers whether it ends at once, with
    // `status` its injected failure or FT_INVALID_HANDLE; else `channel` is the handle's. Lock held.
    bool callEndsHere(Call call, FT_HANDLE handle, FT_STATUS& status, Channel*& channel, std::string* name = nullptr);
    struct Listed {
        std::string name;
        FT_STATUS status;
    };
    std::vector<Listed> listedNames() const;
    const SimDevice* findDevice(const std::string& serial) const;

    mutable std::mutex mutex;
    std::condition_variable hookIdle;
    std::vector<SimDevice> devices;
    std::map<std::string, Channel> channels;
    std::map<uintptr_t, std::string> handles; // handle id -> channel name
    uintptr_t nextHandleId = 1;
    std::array<Failure, CallKinds> failures{};
    std::array<uint64_t, CallKinds> callCounts{};
    unsigned shortWrites = 0;
    uint32_t shortWriteBytes = 0;
};

} // namespace ftdisim

#endif
