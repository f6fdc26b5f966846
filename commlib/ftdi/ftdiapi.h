#ifndef DVKCOMMLIB_FTDIAPI_H
#define DVKCOMMLIB_FTDIAPI_H

// The USB bridge calls the library makes, with our own types and status values.
// The calls go to whichever backend is installed: the libftdi one for real
// hardware, the simulated one in tests. With none installed every call fails, and
// listing the devices says once, on standard error or the program's log (librarylines.h),
// that no backend is installed.

#include <chrono>
#include <cstdint>

typedef void* FT_HANDLE;
typedef uint32_t FT_STATUS;

enum : FT_STATUS {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INVALID_PARAMETER = 6,
    FT_EEPROM_READ_FAILED = 11,
    FT_OTHER_ERROR = 18,
    // Ours, the driver has no such answer: listing by index found a bridge this user may not
    // open, and names it by its place on the bus instead of a serial number.
    FT_ACCESS_DENIED = 32
};

// FT_ListDevices flags.
constexpr uint32_t FT_LIST_NUMBER_ONLY = 0x80000000u; // arg1: uint32_t* count, arg2: unused
constexpr uint32_t FT_LIST_BY_INDEX = 0x40000000u;    // arg1: index cast to a pointer, arg2: char[64] serial

// FT_OpenEx flags.
constexpr uint32_t FT_OPEN_BY_SERIAL_NUMBER = 1; // arg: NUL-terminated serial plus channel letter

// FT_Purge masks.
constexpr uint32_t FT_PURGE_RX = 1;
constexpr uint32_t FT_PURGE_TX = 2;

constexpr int FT_SERIAL_BUFFER_SIZE = 64;

FT_STATUS FT_ListDevices(void* arg1, void* arg2, uint32_t flags);
FT_STATUS FT_OpenEx(void* arg, uint32_t flags, FT_HANDLE* handle);
FT_STATUS FT_ReadEE(FT_HANDLE handle, uint32_t wordOffset, uint16_t* value);
FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds);
FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, uint32_t inTransferSize, uint32_t outTransferSize);
FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask);
FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, uint32_t* rxBytes);
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, uint32_t bytesToRead, uint32_t* bytesRead);
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, uint32_t bytesToWrite, uint32_t* bytesWritten);
FT_STATUS FT_Close(FT_HANDLE handle);

namespace dvkCommLib {

// One implementation of the calls above. Handles are the backend's own.
class FtdiBackend {
public:
    virtual ~FtdiBackend() = default;

    virtual FT_STATUS listDeviceCount(uint32_t& count) = 0;
    // Fills `serial` (NUL-terminated, at most FT_SERIAL_BUFFER_SIZE bytes) with the
    // serial number plus channel letter of the interface at `index`; for a bridge the user
    // may not open, with its place and no letter, answering FT_ACCESS_DENIED.
    virtual FT_STATUS listDeviceSerial(uint32_t index, char* serial) = 0;
    virtual FT_STATUS openBySerial(const char* serialWithLetter, FT_HANDLE* handle) = 0;
    virtual FT_STATUS readEE(FT_HANDLE handle, uint32_t wordOffset, uint16_t* value) = 0;
    virtual FT_STATUS setLatencyTimer(FT_HANDLE handle, uint8_t milliseconds) = 0;
    virtual FT_STATUS setUSBParameters(FT_HANDLE handle, uint32_t inSize, uint32_t outSize) = 0;
    virtual FT_STATUS purge(FT_HANDLE handle, uint32_t mask) = 0;
    virtual FT_STATUS getQueueStatus(FT_HANDLE handle, uint32_t* rxBytes) = 0;
    virtual FT_STATUS read(FT_HANDLE handle, void* buffer, uint32_t toRead, uint32_t* bytesRead) = 0;
    virtual FT_STATUS write(FT_HANDLE handle, const void* buffer, uint32_t toWrite, uint32_t* written) = 0;
    virtual FT_STATUS close(FT_HANDLE handle) = 0;

    // How long a sender on `handle` waits for the acknowledgement of a message of `hostType`.
    // A real bridge keeps the device's own deadline; a simulated one, whose device is a thread
    // of this machine that a busy machine may run late, can give it room.
    virtual std::chrono::milliseconds acknowledgementWait(FT_HANDLE handle, uint16_t hostType,
                                                          std::chrono::milliseconds deviceDeadline) {
        (void)handle;
        (void)hostType;
        return deviceDeadline;
    }
};

// Installs the backend used by every FT_ call (not owned; nullptr means none).
// Returns the previous one. Install before any device is opened.
FtdiBackend* setFtdiBackend(FtdiBackend* backend);
FtdiBackend* getFtdiBackend();
// The installed backend's wait for an acknowledgement; the device's deadline with none.
std::chrono::milliseconds acknowledgementWait(FT_HANDLE handle, uint16_t hostType,
                                              std::chrono::milliseconds deviceDeadline);

} // namespace dvkCommLib

#endif
