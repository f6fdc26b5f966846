/*
 * Stands in for the FTDI driver with in-memory devices, channels and handles, all guarded by one
 * mutex. Each backend call first counts itself and may end in an injected failure. A call on a
 * handle then finds its channel through the handle map. Bytes injected for a channel queue as a
 * backlog plus a list of chunk lengths, which reads drain without crossing a chunk. Written bytes
 * are captured and then handed to the channel's hook with the lock released. An in-flight count
 * and `hookIdle` let setWriteHook wait until no call still uses the hook it replaces.
 */
#include "ftdisimbackend.h"

#include <algorithm>
#include <cstring>

namespace ftdisim {

SimBackend::SimBackend() = default;

SimBackend::~SimBackend() = default;

// A second device with the same serial is kept as well, but findDevice, and so openBySerial and
// readEE, only ever find the first.
void SimBackend::addDevice(SimDevice device) {
    std::lock_guard<std::mutex> lock(mutex);
    devices.push_back(std::move(device));
}

// Removes every device with this serial. Open handles and their channels stay, so readEE on such a
// handle then answers FT_EEPROM_READ_FAILED.
void SimBackend::removeDevice(const std::string& serial) {
    std::lock_guard<std::mutex> lock(mutex);
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [&serial](const SimDevice& d) { return d.serial == serial; }),
                  devices.end());
}

// Sets the word on every device with this serial. An unknown serial changes nothing.
void SimBackend::setEepromWord(const std::string& serial, uint32_t address, uint16_t word) {
    std::lock_guard<std::mutex> lock(mutex);
    for (SimDevice& device : devices) {
        if (device.serial == serial) {
            device.eeprom[address] = word;
        }
    }
}

// Replaces any count left from an earlier failNext of this kind. A failAlways stays in force until
// clearFailures.
void SimBackend::failNext(Call call, unsigned count, FT_STATUS status) {
    std::lock_guard<std::mutex> lock(mutex);
    Failure& failure = failures[static_cast<size_t>(call)];
    failure.next = count;
    failure.status = status;
}

void SimBackend::failAlways(Call call, FT_STATUS status) {
    std::lock_guard<std::mutex> lock(mutex);
    Failure& failure = failures[static_cast<size_t>(call)];
    failure.always = true;
    failure.status = status;
}

// Short writes are cleared too. Call counts are kept.
void SimBackend::clearFailures() {
    std::lock_guard<std::mutex> lock(mutex);
    failures.fill(Failure{});
    shortWrites = 0;
}

void SimBackend::shortWriteNext(unsigned count, uint32_t bytesKept) {
    std::lock_guard<std::mutex> lock(mutex);
    shortWrites = count;
    shortWriteBytes = bytesKept;
}

// Returns a copy, and asking about an unknown channel does not create it.
std::vector<uint8_t> SimBackend::written(const std::string& channel) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = channels.find(channel);
    return it == channels.end() ? std::vector<uint8_t>() : it->second.captured;
}

void SimBackend::clearWritten() {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& entry : channels) {
        entry.second.captured.clear();
    }
}

// Chunk lengths follow the bytes; e.g. count 10 with chunkSize 4 queues chunks of 4, 4 and 2. The
// channel is created if it does not exist yet, even if it was never opened. An empty inject
// creates nothing.
void SimBackend::inject(const std::string& channel, const uint8_t* bytes, size_t count, size_t chunkSize) {
    if (count == 0) {
        return;
    }
    if (chunkSize == 0) {
        chunkSize = count;
    }
    std::lock_guard<std::mutex> lock(mutex);
    Channel& c = channels[channel];
    for (size_t at = 0; at < count; at += chunkSize) {
        c.rxChunks.push_back(std::min(chunkSize, count - at));
    }
    c.rxBytes.append(bytes, count);
}

size_t SimBackend::pendingReceive(const std::string& channel) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = channels.find(channel);
    return it == channels.end() ? 0 : it->second.rxBytes.size();
}

// The old slot is taken out under the lock, so a later write sees only the new hook. Waiting
// releases the lock, which lets running hooks finish and decrement `inFlight`. A hook that removed
// its own slot would wait on itself.
void SimBackend::setWriteHook(const std::string& channel, WriteHook hook, AckForecast forecast) {
    std::unique_lock<std::mutex> lock(mutex);
    std::shared_ptr<HookSlot> old = std::move(channels[channel].hook);
    if (hook) {
        channels[channel].hook = std::make_shared<HookSlot>();
        channels[channel].hook->hook = std::move(hook);
        channels[channel].hook->forecast = std::move(forecast);
    }
    if (old) {
        hookIdle.wait(lock, [&old] { return old->inFlight == 0; });
    }
}

unsigned SimBackend::openHandles() const {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<unsigned>(handles.size());
}

unsigned SimBackend::openHandles(const std::string& channel) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = channels.find(channel);
    return it == channels.end() ? 0 : it->second.openHandles;
}

uint64_t SimBackend::calls(Call call) const {
    std::lock_guard<std::mutex> lock(mutex);
    return callCounts[static_cast<size_t>(call)];
}

ChannelSettings SimBackend::settings(const std::string& channel) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = channels.find(channel);
    return it == channels.end() ? ChannelSettings() : it->second.settings;
}

// Every call is counted, including those that fail. `always` wins over `next`; e.g. after
// failNext(Read, 2) two reads fail and the third runs normally.
bool SimBackend::injectedFailure(Call call, FT_STATUS& status) {
    size_t kind = static_cast<size_t>(call);
    callCounts[kind]++;
    Failure& failure = failures[kind];
    if (!failure.always && failure.next == 0) {
        return false;
    }
    if (!failure.always) {
        failure.next--;
    }
    status = failure.status;
    return true;
}

// `name` is filled only when the handle is valid and no failure was injected.
bool SimBackend::callEndsHere(Call call, FT_HANDLE handle, FT_STATUS& status, Channel*& channel, std::string* name) {
    if (injectedFailure(call, status)) {
        return true;
    }
    channel = channelOf(handle, name);
    if (channel == nullptr) {
        status = FT_INVALID_HANDLE;
        return true;
    }
    return false;
}

// Handles only map to opened channel names, and channels are never erased, so the returned pointer
// stays valid while the lock is held.
SimBackend::Channel* SimBackend::channelOf(FT_HANDLE handle, std::string* name) {
    auto it = handles.find(reinterpret_cast<uintptr_t>(handle));
    if (it == handles.end()) {
        return nullptr;
    }
    if (name != nullptr) {
        *name = it->second;
    }
    return &channels[it->second];
}

// Each interface becomes serial plus letter, e.g. "SIM1" with "AB" lists "SIM1A" and "SIM1B". An
// access-denied device is listed once by its bare serial.
std::vector<SimBackend::Listed> SimBackend::listedNames() const {
    std::vector<Listed> names;
    for (const SimDevice& device : devices) {
        if (device.accessDenied) {
            names.push_back({device.serial, FT_ACCESS_DENIED});
            continue;
        }
        for (char letter : device.letters) {
            names.push_back({device.serial + letter, FT_OK});
        }
    }
    return names;
}

const SimDevice* SimBackend::findDevice(const std::string& serial) const {
    for (const SimDevice& device : devices) {
        if (device.serial == serial) {
            return &device;
        }
    }
    return nullptr;
}

FT_STATUS SimBackend::listDeviceCount(uint32_t& count) {
    std::lock_guard<std::mutex> lock(mutex);
    FT_STATUS status = FT_OK;
    if (injectedFailure(Call::ListCount, status)) {
        return status;
    }
    count = static_cast<uint32_t>(listedNames().size());
    return FT_OK;
}

// The name is cut to fit FT_SERIAL_BUFFER_SIZE with its terminator. The entry's own status is
// returned, so a denied entry fills `serial` yet answers FT_ACCESS_DENIED.
FT_STATUS SimBackend::listDeviceSerial(uint32_t index, char* serial) {
    std::lock_guard<std::mutex> lock(mutex);
    FT_STATUS status = FT_OK;
    if (injectedFailure(Call::ListByIndex, status)) {
        return status;
    }
    std::vector<Listed> names = listedNames();
    if (index >= names.size()) {
        return FT_DEVICE_NOT_FOUND;
    }
    const std::string& name = names[index].name;
    size_t length = std::min(name.size(), static_cast<size_t>(FT_SERIAL_BUFFER_SIZE - 1));
    std::memcpy(serial, name.data(), length);
    serial[length] = '\0';
    return names[index].status;
}

// The last character is the interface letter and the rest is the serial, e.g. "SIM1B" gives device
// "SIM1" and letter 'B'. A name under two characters has no serial part.
FT_STATUS SimBackend::openBySerial(const char* serialWithLetter, FT_HANDLE* handle) {
    std::lock_guard<std::mutex> lock(mutex);
    FT_STATUS status = FT_OK;
    if (injectedFailure(Call::OpenEx, status)) {
        return status;
    }
    std::string name(serialWithLetter, strnlen(serialWithLetter, FT_SERIAL_BUFFER_SIZE));
    if (name.size() < 2) {
        return FT_DEVICE_NOT_FOUND;
    }
    const SimDevice* device = findDevice(name.substr(0, name.size() - 1));
    if (device == nullptr || device->accessDenied || device->letters.find(name.back()) == std::string::npos) {
        return FT_DEVICE_NOT_FOUND;
    }
    Channel& channel = channels[name];
    if (channel.openHandles > 0) {
        return FT_DEVICE_NOT_OPENED; // an interface opens once, as with the real driver
    }
    channel.openHandles++;
    // Handle ids start at 1 and are never reused, so a closed handle stays invalid.
    uintptr_t id = nextHandleId++;
    handles[id] = name;
    *handle = reinterpret_cast<FT_HANDLE>(id);
    return FT_OK;
}

// The device is looked up again on each read, so one removed while its handle is open is noticed
// here.
FT_STATUS SimBackend::readEE(FT_HANDLE handle, uint32_t wordOffset, uint16_t* value) {
    std::lock_guard<std::mutex> lock(mutex);
    FT_STATUS status = FT_OK;
    std::string name;
    Channel* channel = nullptr;
    if (callEndsHere(Call::ReadEE, handle, status, channel, &name)) {
        return status;
    }
    const SimDevice* device = findDevice(name.substr(0, name.size() - 1));
    if (device == nullptr) {
        return FT_EEPROM_READ_FAILED; // unplugged while open
    }
    auto word = device->eeprom.find(wordOffset);
    *value = word == device->eeprom.end() ? 0xFFFF : word->second;
    return FT_OK;
}

FT_STATUS SimBackend::setLatencyTimer(FT_HANDLE handle, uint8_t milliseconds) {
    std::lock_guard<std::mutex> lock(mutex);
    FT_STATUS status = FT_OK;
    Channel* channel = nullptr;
    if (callEndsHere(Call::SetLatencyTimer, handle, status, channel)) {
        return status;
    }
    channel->settings.latencyMs = milliseconds;
    return FT_OK;
}

FT_STATUS SimBackend::setUSBParameters(FT_HANDLE handle, uint32_t inSize, uint32_t outSize) {
    std::lock_guard<std::mutex> lock(mutex);
    FT_STATUS status = FT_OK;
    Channel* channel = nullptr;
    if (callEndsHere(Call::SetUSBParameters, handle, status, channel)) {
        return status;
    }
    channel->settings.inTransferSize = inSize;
    channel->settings.outTransferSize = outSize;
    return FT_OK;
}

// RX purge clears bytes and chunk lengths together, keeping the two in step.
FT_STATUS SimBackend::purge(FT_HANDLE handle, uint32_t mask) {
    std::lock_guard<std::mutex> lock(mutex);
    FT_STATUS status = FT_OK;
    Channel* channel = nullptr;
    if (callEndsHere(Call::Purge, handle, status, channel)) {
        return status;
    }
    if (mask & FT_PURGE_RX) {
        channel->rxChunks.clear();
        channel->rxBytes.clear();
        channel->settings.rxPurges++;
    }
    if (mask & FT_PURGE_TX) {
        channel->settings.txPurges++; // writes are delivered at once: nothing waits to be sent
    }
    return FT_OK;
}

// The count is clamped so it cannot wrap when converted to 32 bits.
FT_STATUS SimBackend::getQueueStatus(FT_HANDLE handle, uint32_t* rxBytes) {
    std::lock_guard<std::mutex> lock(mutex);
    FT_STATUS status = FT_OK;
    Channel* channel = nullptr;
    if (callEndsHere(Call::GetQueueStatus, handle, status, channel)) {
        return status;
    }
    *rxBytes = static_cast<uint32_t>(std::min<size_t>(channel->rxBytes.size(), UINT32_MAX));
    return FT_OK;
}

// `bytesRead` is zeroed first, so every early return reports no bytes. With chunks 4, 4 and 2, a
// read of 10 returns 4; a read of 3 then returns 3, and the next read returns 1.
FT_STATUS SimBackend::read(FT_HANDLE handle, void* buffer, uint32_t toRead, uint32_t* bytesRead) {
    std::lock_guard<std::mutex> lock(mutex);
    *bytesRead = 0;
    FT_STATUS status = FT_OK;
    Channel* channel = nullptr;
    if (callEndsHere(Call::Read, handle, status, channel)) {
        return status;
    }
    if (channel->rxChunks.empty() || toRead == 0) {
        return FT_OK;
    }
    size_t& front = channel->rxChunks.front();
    const size_t count = std::min<size_t>(toRead, front);
    channel->rxBytes.take(static_cast<uint8_t*>(buffer), count);
    front -= count;
    if (front == 0) {
        channel->rxChunks.pop_front();
    }
    *bytesRead = static_cast<uint32_t>(count);
    return FT_OK;
}

// A short write keeps min(bytesKept, toWrite - 1) bytes, so it is always less than asked; a 1-byte
// write keeps none. An empty write does not use up a short write.
FT_STATUS SimBackend::write(FT_HANDLE handle, const void* buffer, uint32_t toWrite, uint32_t* written) {
    std::unique_lock<std::mutex> lock(mutex);
    *written = 0;
    FT_STATUS status = FT_OK;
    std::string name;
    Channel* channel = nullptr;
    if (callEndsHere(Call::Write, handle, status, channel, &name)) {
        return status;
    }
    uint32_t count = toWrite;
    if (shortWrites > 0 && toWrite > 0) {
        shortWrites--;
        count = std::min(shortWriteBytes, toWrite - 1);
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    if (count > 0) {
        channel->captured.insert(channel->captured.end(), bytes, bytes + count);
    }
    *written = count;
    // The slot's shared_ptr and `inFlight` keep the hook alive and make setWriteHook wait while it
    // runs unlocked. `bytes` is the caller's buffer, valid only for this call.
    std::shared_ptr<HookSlot> slot = channel->hook;
    if (!slot || count == 0) {
        return FT_OK;
    }
    slot->inFlight++;
    lock.unlock();
    slot->hook(name, bytes, count);
    lock.lock();
    slot->inFlight--;
    if (slot->inFlight == 0) {
        hookIdle.notify_all();
    }
    return FT_OK;
}

// Neither counted nor subject to failure injection. An unknown handle is treated like a channel
// with no hook.
std::chrono::milliseconds SimBackend::acknowledgementWait(FT_HANDLE handle, uint16_t hostType,
                                                     std::chrono::milliseconds deviceDeadline) {
    std::unique_lock<std::mutex> lock(mutex);
    Channel* channel = channelOf(handle);
    std::shared_ptr<HookSlot> slot = channel == nullptr ? nullptr : channel->hook;
    if (!slot) {
        return deviceDeadline; // nobody answers on this channel
    }
    if (!slot->forecast) {
        return BusyMachineAckWait;
    }
    // Asked without the lock, which the peer takes inside its own when it answers a write.
    slot->inFlight++;
    lock.unlock();
    const bool acknowledged = slot->forecast(hostType);
    lock.lock();
    slot->inFlight--;
    if (slot->inFlight == 0) {
        hookIdle.notify_all();
    }
    return acknowledged ? BusyMachineAckWait : deviceDeadline;
}

// An injected failure leaves the handle open. After close the channel keeps its settings and
// captured bytes, and the interface can be opened again.
FT_STATUS SimBackend::close(FT_HANDLE handle) {
    std::lock_guard<std::mutex> lock(mutex);
    FT_STATUS status = FT_OK;
    if (injectedFailure(Call::Close, status)) {
        return status;
    }
    auto it = handles.find(reinterpret_cast<uintptr_t>(handle));
    if (it == handles.end()) {
        return FT_INVALID_HANDLE;
    }
    channels[it->second].openHandles--;
    handles.erase(it);
    return FT_OK;
}

} // namespace ftdisim
