#include "libftdibackend.h"

#include <ftdi.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libftdibridges.h"
#include "libftdichannel.h"

namespace dvkCommLib {

namespace {

// Interfaces are listed and opened as the bridge's serial number followed by
// the interface letter, "A" for the first, also on single-interface bridges,
// so that whatever detection lists can be opened with a channel letter.
class LibFtdiBackend : public FtdiBackend {
public:
    FT_STATUS listDeviceCount(uint32_t& count) override {
        std::lock_guard<std::mutex> lock(listMutex);
        FT_STATUS status = scan();
        if (status == FT_OK) {
            count = static_cast<uint32_t>(listed.size());
        }
        return status;
    }

    // Answers from the list of the last count, as the driver's own index does,
    // so that indexes stay consistent with the count the caller holds.
    FT_STATUS listDeviceSerial(uint32_t index, char* serial) override {
        std::lock_guard<std::mutex> lock(listMutex);
        if (!scanned) {
            FT_STATUS status = scan();
            if (status != FT_OK) {
                return status;
            }
        }
        if (index >= listed.size()) {
            return FT_DEVICE_NOT_FOUND;
        }
        const Listed& entry = listed[index];
        size_t length = entry.name.size() < FT_SERIAL_BUFFER_SIZE - 1 ? entry.name.size() : FT_SERIAL_BUFFER_SIZE - 1;
        std::memcpy(serial, entry.name.data(), length);
        serial[length] = '\0';
        return entry.status;
    }

    FT_STATUS openBySerial(const char* serialWithLetter, FT_HANDLE* handle) override {
        size_t length = strnlen(serialWithLetter, FT_SERIAL_BUFFER_SIZE);
        if (length < 2 || length >= FT_SERIAL_BUFFER_SIZE) {
            return FT_DEVICE_NOT_FOUND;
        }
        std::string serial(serialWithLetter, length - 1);
        int interfaceIndex = serialWithLetter[length - 1] - 'A';
        std::unique_ptr<LibFtdiChannel> opened;
        FT_STATUS status = LibFtdiChannel::open(serial, interfaceIndex, opened);
        if (status != FT_OK) {
            return status;
        }
        std::lock_guard<std::mutex> lock(handleMutex);
        uintptr_t id = nextHandleId++;
        channels[id] = std::shared_ptr<LibFtdiChannel>(std::move(opened));
        *handle = reinterpret_cast<FT_HANDLE>(id);
        return FT_OK;
    }

    FT_STATUS readEE(FT_HANDLE handle, uint32_t wordOffset, uint16_t* value) override {
        return onChannel(handle, [&](LibFtdiChannel& c) { return c.readEE(wordOffset, value); });
    }
    FT_STATUS setLatencyTimer(FT_HANDLE handle, uint8_t milliseconds) override {
        return onChannel(handle, [&](LibFtdiChannel& c) { return c.setLatencyTimer(milliseconds); });
    }
    FT_STATUS setUSBParameters(FT_HANDLE handle, uint32_t inSize, uint32_t outSize) override {
        return onChannel(handle, [&](LibFtdiChannel& c) { return c.setUSBParameters(inSize, outSize); });
    }
    FT_STATUS purge(FT_HANDLE handle, uint32_t mask) override {
        return onChannel(handle, [&](LibFtdiChannel& c) { return c.purge(mask); });
    }
    FT_STATUS getQueueStatus(FT_HANDLE handle, uint32_t* rxBytes) override {
        return onChannel(handle, [&](LibFtdiChannel& c) { return c.getQueueStatus(rxBytes); });
    }
    FT_STATUS read(FT_HANDLE handle, void* buffer, uint32_t toRead, uint32_t* bytesRead) override {
        return onChannel(handle, [&](LibFtdiChannel& c) { return c.read(buffer, toRead, bytesRead); });
    }
    FT_STATUS write(FT_HANDLE handle, const void* buffer, uint32_t toWrite, uint32_t* written) override {
        return onChannel(handle, [&](LibFtdiChannel& c) { return c.write(buffer, toWrite, written); });
    }

    // Always releases the handle, even when the bridge is gone.
    FT_STATUS close(FT_HANDLE handle) override {
        std::shared_ptr<LibFtdiChannel> channel;
        {
            std::lock_guard<std::mutex> lock(handleMutex);
            auto it = channels.find(reinterpret_cast<uintptr_t>(handle));
            if (it == channels.end()) {
                return FT_INVALID_HANDLE;
            }
            channel = std::move(it->second);
            channels.erase(it);
        }
        channel->close();
        return FT_OK;
    }

private:
    // Called with listMutex held.
    FT_STATUS scan() {
        ftdi_context* context = ftdi_new();
        if (context == nullptr) {
            return FT_OTHER_ERROR; // libusb did not start: the driver gives no answer
        }
        std::vector<Listed> names;
        int found = forEachFtdiBridge(context, [&names](const FtdiBridge& bridge) {
            if (bridge.accessDenied) {
                names.push_back({bridgePlace(bridge.device), FT_ACCESS_DENIED});
                return true;
            }
            for (int i = 0; i < bridge.interfaces; i++) {
                names.push_back({bridge.serial + static_cast<char>('A' + i), FT_OK});
            }
            return true;
        });
        ftdi_free(context);
        if (found < 0) {
            return FT_IO_ERROR;
        }
        listed = std::move(names);
        scanned = true;
        return FT_OK;
    }

    template <typename Call>
    FT_STATUS onChannel(FT_HANDLE handle, Call call) {
        std::shared_ptr<LibFtdiChannel> channel;
        {
            std::lock_guard<std::mutex> lock(handleMutex);
            auto it = channels.find(reinterpret_cast<uintptr_t>(handle));
            if (it == channels.end()) {
                return FT_INVALID_HANDLE;
            }
            channel = it->second;
        }
        return call(*channel);
    }

    // A serial number with its letter, or the place of a bridge this user may not open.
    struct Listed {
        std::string name;
        FT_STATUS status;
    };

    std::mutex listMutex;
    std::vector<Listed> listed;
    bool scanned = false;

    // Handles are never reused, so a stale one is refused rather than aliased.
    std::mutex handleMutex;
    std::map<uintptr_t, std::shared_ptr<LibFtdiChannel>> channels;
    uintptr_t nextHandleId = 1;
};

} // namespace

FtdiBackend* libFtdiBackend() {
    // Never destroyed: FT_ calls may still come from threads during process exit.
    static LibFtdiBackend* backend = new LibFtdiBackend();
    return backend;
}

void installLibFtdiBackend() {
    setFtdiBackend(libFtdiBackend());
}

} // namespace dvkCommLib
