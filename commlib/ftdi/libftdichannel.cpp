/*
 * Opens one interface of an FTDI bridge through libftdi and serves it with a reader thread that
 * bulk-reads into a ByteFifo. read, getQueueStatus and purge consume or clear that queue under
 * fifoMutex. The reader waits on roomFreed until the queue has room for a whole transfer and no
 * ReadSideHold is active. It then transfers under usbReadMutex, strips the status bytes from each
 * packet and signals bytesArrived. Writes go straight to libftdi under usbWriteMutex, and close
 * stops and joins the reader before closing the USB device.
 */
#include "libftdichannel.h"

#include <ftdi.h>
#include <libusb.h>

#include <climits>
#include <cstring>

#include "libftdibridges.h"

namespace dvkCommLib {

// Out-of-line definitions of the class constants, needed before C++17 when they are bound by
// reference.
constexpr uint32_t LibFtdiChannel::FifoBytes;
constexpr uint32_t LibFtdiChannel::MaxTransferBytes;
constexpr std::chrono::milliseconds LibFtdiChannel::ReadWait;
constexpr std::chrono::milliseconds LibFtdiChannel::FailedPollPause;

// A bulk transfer that sees no packet for this long is retried; the chip sends one
// every latency period, so this only bounds how long a close can wait.
constexpr int UsbReadTimeoutMs = 1000;

FT_STATUS LibFtdiChannel::open(const std::string& serial, int interfaceIndex,
                               std::unique_ptr<LibFtdiChannel>& channel) {
    if (serial.empty() || interfaceIndex < 0 || interfaceIndex >= MaxBridgeInterfaces) {
        return FT_DEVICE_NOT_FOUND;
    }
    ftdi_context* context = ftdi_new();
    if (context == nullptr) {
        return FT_OTHER_ERROR;
    }
    FT_STATUS status = FT_DEVICE_NOT_FOUND;
    // Opening changes the context's device, so the walk stops at the first match.
    int found = forEachFtdiBridge(context, [&](const FtdiBridge& bridge) {
        if (bridge.serial != serial) {
            return true;
        }
        if (interfaceIndex >= bridge.interfaces) {
            return false;
        }
        bool opened = ftdi_set_interface(context, static_cast<ftdi_interface>(INTERFACE_A + interfaceIndex)) == 0 &&
                      ftdi_usb_open_dev(context, bridge.device) == 0;
        status = opened ? FT_OK : FT_DEVICE_NOT_OPENED;
        return false;
    });
    if (found < 0) {
        status = FT_IO_ERROR;
    }
    if (status != FT_OK) {
        ftdi_free(context);
        return status;
    }
    context->usb_read_timeout = UsbReadTimeoutMs;
    channel.reset(new LibFtdiChannel(context));
    return FT_OK;
}

LibFtdiChannel::LibFtdiChannel(ftdi_context* context) : context(context) {
    // The reader starts at once, so every member it uses must already be initialised when the
    // constructor body runs.
    reader = std::thread(&LibFtdiChannel::readerLoop, this);
}

LibFtdiChannel::~LibFtdiChannel() {
    close();
    ftdi_free(context);
}

void LibFtdiChannel::close() {
    {
        std::lock_guard<std::mutex> lock(fifoMutex);
        // A second close, such as the destructor's after an explicit one, returns here without
        // touching the device.
        if (closed) {
            return;
        }
        closed = true;
        stopping = true;
    }
    // Both waits are woken: a reader blocked for room and any read blocked for bytes see stopping
    // and leave.
    roomFreed.notify_all();
    bytesArrived.notify_all();
    if (reader.joinable()) {
        reader.join();
    }
    // A bridge that was unplugged fails to release its interface; the handle is gone either way.
    std::lock_guard<std::mutex> readLock(usbReadMutex);
    std::lock_guard<std::mutex> writeLock(usbWriteMutex);
    ftdi_usb_close(context);
}

LibFtdiChannel::ReadSideHold::ReadSideHold(LibFtdiChannel& channel) : channel(channel) {
    {
        std::lock_guard<std::mutex> lock(channel.fifoMutex);
        channel.readSideHolders++;
    }
    // The count goes up first, which keeps the reader from starting a new transfer; the lock then
    // waits out any transfer already running.
    usbLock = std::unique_lock<std::mutex>(channel.usbReadMutex);
}

LibFtdiChannel::ReadSideHold::~ReadSideHold() {
    usbLock.unlock();
    {
        std::lock_guard<std::mutex> lock(channel.fifoMutex);
        channel.readSideHolders--;
    }
    // Wakes the reader, which may have been held back only by this hold.
    channel.roomFreed.notify_all();
}

uint32_t LibFtdiChannel::stripStatusBytes(uint8_t* bytes, int length, int packetSize) {
    uint32_t kept = 0;
    // Each packet begins with two status bytes: 130 bytes at packet size 64 form runs of 64, 64
    // and 2, keeping 62 + 62 + 0 = 124.
    for (int at = 0; at < length; at += packetSize) {
        int run = length - at < packetSize ? length - at : packetSize;
        if (run > 2) {
            std::memmove(bytes + kept, bytes + at + 2, static_cast<size_t>(run - 2));
            kept += static_cast<uint32_t>(run - 2);
        }
    }
    return kept;
}

void LibFtdiChannel::readerLoop() {
    // A size of 2 or less would leave no payload per packet, and 0 would never advance the
    // stripping loop.
    const int packetSize = context->max_packet_size > 2 ? context->max_packet_size : 64;
    // libftdi names endpoints from the chip's side: the one with the IN bit is ours to read.
    const unsigned char endpoint =
        static_cast<unsigned char>((context->out_ep & LIBUSB_ENDPOINT_IN) ? context->out_ep : context->in_ep);
    for (;;) {
        uint32_t transferSize = 0;
        {
            std::unique_lock<std::mutex> lock(fifoMutex);
            // Backpressure: while the consumer lags, leave the bytes in the chip.
            roomFreed.wait(lock, [this] {
                return stopping || (readSideHolders == 0 && fifo.room() >= inTransferSize);
            });
            if (stopping) {
                return;
            }
            // Read under the lock, so a concurrent setUSBParameters changes only the next
            // transfer.
            transferSize = inTransferSize;
        }
        std::lock_guard<std::mutex> usbLock(usbReadMutex);
        int received = 0;
        int result = libusb_bulk_transfer(context->usb_dev, endpoint, transfer.get(), static_cast<int>(transferSize),
                                          &received, UsbReadTimeoutMs);
        uint32_t kept = stripStatusBytes(transfer.get(), received, packetSize);
        // A timeout or an interrupted transfer is not a failure; with nothing kept, the loop
        // simply waits for room again.
        bool failed = result != 0 && result != LIBUSB_ERROR_TIMEOUT && result != LIBUSB_ERROR_INTERRUPTED;
        if (kept == 0 && !failed) {
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(fifoMutex);
            fifo.push(transfer.get(), kept); // fits: the room was checked for a whole transfer
            // Bytes that arrived with a failing transfer are still queued, and read reports the
            // failure only once the queue is empty.
            readFailed = failed;
        }
        bytesArrived.notify_all();
        if (failed) {
            return;
        }
    }
}

FT_STATUS LibFtdiChannel::readEE(uint32_t wordOffset, uint16_t* value) {
    // Offsets above 0xFFFF are refused before the narrowing cast to int.
    if (value == nullptr || wordOffset > 0xFFFF) {
        return FT_INVALID_PARAMETER;
    }
    unsigned short word = 0;
    if (ftdi_read_eeprom_location(context, static_cast<int>(wordOffset), &word) != 0) {
        return FT_EEPROM_READ_FAILED;
    }
    *value = word;
    return FT_OK;
}

FT_STATUS LibFtdiChannel::setLatencyTimer(uint8_t milliseconds) {
    int result = ftdi_set_latency_timer(context, milliseconds);
    if (result == -1) {
        return FT_INVALID_PARAMETER; // libftdi accepts 1 to 255 ms
    }
    return result == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS LibFtdiChannel::setUSBParameters(uint32_t inSize, uint32_t outSize) {
    // Transfer sizes are whole 64-byte packets, 64 bytes to 64 KiB.
    auto valid = [](uint32_t size) { return size >= 64 && size <= 65536 && size % 64 == 0; };
    if (!valid(inSize) || !valid(outSize)) {
        return FT_INVALID_PARAMETER;
    }
    // A bulk read must be whole packets (512 bytes on high-speed chips) or it can overflow.
    uint32_t packet = context->max_packet_size > 0 ? static_cast<uint32_t>(context->max_packet_size) : 64;
    {
        std::lock_guard<std::mutex> lock(fifoMutex);
        // Rounded up to whole packets: 576 bytes at packet size 512 become 1024, which is then
        // capped at MaxTransferBytes.
        inTransferSize = (inSize + packet - 1) / packet * packet;
        if (inTransferSize > MaxTransferBytes) {
            inTransferSize = MaxTransferBytes;
        }
    }
    std::lock_guard<std::mutex> lock(usbWriteMutex);
    return ftdi_write_data_set_chunksize(context, outSize) == 0 ? FT_OK : FT_OTHER_ERROR;
}

FT_STATUS LibFtdiChannel::purge(uint32_t mask) {
    if (mask & FT_PURGE_RX) {
        // The hold keeps the reader from refilling the queue between the chip flush and the clear.
        ReadSideHold hold(*this);
        if (ftdi_tciflush(context) != 0) {
            return FT_IO_ERROR;
        }
        std::lock_guard<std::mutex> lock(fifoMutex);
        fifo.clear();
        roomFreed.notify_all();
    }
    if (mask & FT_PURGE_TX) {
        std::lock_guard<std::mutex> usbLock(usbWriteMutex);
        if (ftdi_tcoflush(context) != 0) {
            return FT_IO_ERROR;
        }
    }
    return FT_OK;
}

FT_STATUS LibFtdiChannel::getQueueStatus(uint32_t* rxBytes) {
    if (rxBytes == nullptr) {
        return FT_INVALID_PARAMETER;
    }
    {
        std::lock_guard<std::mutex> lock(fifoMutex);
        if (fifo.size() > 0 || !readFailed) {
            *rxBytes = fifo.size();
            return FT_OK;
        }
    }
    // Once the reader has failed and the queue is drained, each poll pauses before reporting the
    // error, so a caller polling in a loop does not spin.
    std::this_thread::sleep_for(FailedPollPause);
    return FT_IO_ERROR;
}

FT_STATUS LibFtdiChannel::read(void* buffer, uint32_t toRead, uint32_t* bytesRead) {
    if (bytesRead == nullptr || (buffer == nullptr && toRead > 0)) {
        return FT_INVALID_PARAMETER;
    }
    *bytesRead = 0;
    if (toRead == 0) {
        return FT_OK;
    }
    std::unique_lock<std::mutex> lock(fifoMutex);
    // Waits at most ReadWait; a timeout pops nothing and still returns FT_OK with zero bytes read.
    bytesArrived.wait_for(lock, ReadWait, [this] { return fifo.size() > 0 || readFailed || stopping; });
    *bytesRead = fifo.pop(static_cast<uint8_t*>(buffer), toRead);
    if (*bytesRead == 0 && readFailed) {
        return FT_IO_ERROR;
    }
    lock.unlock();
    // Popping freed room, which the reader may be waiting for.
    roomFreed.notify_one();
    return FT_OK;
}

FT_STATUS LibFtdiChannel::write(const void* buffer, uint32_t toWrite, uint32_t* written) {
    // Counts above INT_MAX are refused because ftdi_write_data takes an int length.
    if (written == nullptr || (buffer == nullptr && toWrite > 0) || toWrite > INT_MAX) {
        return FT_INVALID_PARAMETER;
    }
    *written = 0;
    if (toWrite == 0) {
        return FT_OK;
    }
    std::lock_guard<std::mutex> lock(usbWriteMutex);
    int result = ftdi_write_data(context, static_cast<const unsigned char*>(buffer), static_cast<int>(toWrite));
    if (result < 0) {
        return FT_IO_ERROR;
    }
    *written = static_cast<uint32_t>(result);
    return FT_OK;
}

} // namespace dvkCommLib
