#ifndef DVKCOMMLIB_LIBFTDICHANNEL_H
#define DVKCOMMLIB_LIBFTDICHANNEL_H

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "bytefifo.h"
#include "ftdiapi.h"

struct ftdi_context;

namespace dvkCommLib {

// One open interface of an FTDI bridge on libftdi1. libftdi cannot tell how many
// bytes wait in the chip, so a reader thread drains the USB side into a bounded
// FIFO; queue status and reads then only look at that FIFO. Each bulk transfer
// goes to the FIFO as soon as it completes.
class LibFtdiChannel {
public:
    // Opens interface `interfaceIndex` (0 = A) of the bridge with this serial number.
    static FT_STATUS open(const std::string& serial, int interfaceIndex, std::unique_ptr<LibFtdiChannel>& channel);

    ~LibFtdiChannel();
    LibFtdiChannel(const LibFtdiChannel&) = delete;
    LibFtdiChannel& operator=(const LibFtdiChannel&) = delete;

    FT_STATUS readEE(uint32_t wordOffset, uint16_t* value);
    FT_STATUS setLatencyTimer(uint8_t milliseconds);
    FT_STATUS setUSBParameters(uint32_t inSize, uint32_t outSize);
    FT_STATUS purge(uint32_t mask);
    FT_STATUS getQueueStatus(uint32_t* rxBytes);
    // Returns at once what the FIFO holds, up to `toRead`. With nothing there it waits
    // at most ReadWait for the first bytes and may return none (status FT_OK).
    FT_STATUS read(void* buffer, uint32_t toRead, uint32_t* bytesRead);
    FT_STATUS write(const void* buffer, uint32_t toWrite, uint32_t* written);
    // Stops and joins the reader thread and releases the USB interface.
    void close();

    // Every USB packet from the chip starts with two modem status bytes: drops them
    // in place from `length` received bytes and returns the data bytes left.
    static uint32_t stripStatusBytes(uint8_t* bytes, int length, int packetSize);

    static constexpr uint32_t FifoBytes = 1u << 18;
    static constexpr uint32_t MaxTransferBytes = 65536;
    static constexpr std::chrono::milliseconds ReadWait{10};
    // A caller that polls a failed channel in a tight loop is slowed to this pace.
    static constexpr std::chrono::milliseconds FailedPollPause{2};

private:
    explicit LibFtdiChannel(ftdi_context* context);
    void readerLoop();

    // Takes the USB read side from the reader thread, which would otherwise retake
    // it at once after every read and starve the caller.
    class ReadSideHold {
    public:
        explicit ReadSideHold(LibFtdiChannel& channel);
        ~ReadSideHold();

    private:
        LibFtdiChannel& channel;
        std::unique_lock<std::mutex> usbLock;
    };

    ftdi_context* context;

    // Held by the reader around each bulk transfer and while its bytes go into the
    // FIFO, and by a receive purge, so a purge is never followed by bytes read before it.
    std::mutex usbReadMutex;
    // Held around every libftdi call that uses its write state.
    std::mutex usbWriteMutex;

    std::mutex fifoMutex;
    std::condition_variable bytesArrived;
    std::condition_variable roomFreed;
    ByteFifo fifo{FifoBytes};
    int readSideHolders = 0;
    uint32_t inTransferSize = 4096;
    bool readFailed = false;
    bool stopping = false;
    bool closed = false;

    std::unique_ptr<uint8_t[]> transfer{new uint8_t[MaxTransferBytes]};
    std::thread reader;
};

} // namespace dvkCommLib

#endif
