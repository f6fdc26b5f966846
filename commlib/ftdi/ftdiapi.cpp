/*
 * Routes the FT_ calls the library makes to whichever FtdiBackend is installed, through one atomic
 * pointer shared by every thread. Each call loads the pointer once and checks its own arguments
 * before forwarding, so with no backend installed a call fails with a status instead of reaching
 * null. Listing the device count also reports the missing backend, once per installation.
 */
#include "ftdiapi.h"

#include <atomic>
#include <cstdint>
#include <iostream>

#include "librarylines.h"

namespace dvkCommLib {

// Not owned: installing or clearing never deletes a backend, and the atomic lets one thread
// install while another lists or reads.
static std::atomic<FtdiBackend*> currentBackend{nullptr};
// Whether the missing backend was reported since the last installation: a detector polls
// every two seconds, and once is enough to tell why nothing is listed.
static std::atomic<bool> missingReported{false};

FtdiBackend* setFtdiBackend(FtdiBackend* backend) {
    // Cleared before the swap, so installing again, or installing nullptr, lets the next failed
    // count request report once more.
    missingReported = false;
    return currentBackend.exchange(backend);
}

FtdiBackend* getFtdiBackend() {
    return currentBackend.load();
}

std::chrono::milliseconds acknowledgementWait(FT_HANDLE handle, uint16_t hostType,
                                              std::chrono::milliseconds deviceDeadline) {
    FtdiBackend* backend = currentBackend.load();
    // With no backend the device's deadline passes through unchanged, matching the default in
    // FtdiBackend.
    return backend == nullptr ? deviceDeadline : backend->acknowledgementWait(handle, hostType, deviceDeadline);
}

} // namespace dvkCommLib

using dvkCommLib::getFtdiBackend;

FT_STATUS FT_ListDevices(void* arg1, void* arg2, uint32_t flags) {
    dvkCommLib::FtdiBackend* backend = getFtdiBackend();
    // The count flag is tested first, so flags carrying both bits are treated as a count request.
    if (flags & FT_LIST_NUMBER_ONLY) {
        if (arg1 == nullptr) {
            return FT_INVALID_PARAMETER;
        }
        uint32_t* count = static_cast<uint32_t*>(arg1);
        if (backend == nullptr) {
            // A program that forgot to install one would otherwise show "no device" forever.
            if (!dvkCommLib::missingReported.exchange(true)) {
                // Only the caller whose exchange turned the flag from false to true prints, so
                // concurrent count requests still report once.
                dvkCommLib::sayLine("dvkCommLib: no USB backend installed, devices cannot be listed "
                                    "(the program must call dvkCommLib::installLibFtdiBackend() at start-up)",
                                    std::cerr);
            }
            return FT_OTHER_ERROR;
        }
        return backend->listDeviceCount(*count);
    }
    if (flags & FT_LIST_BY_INDEX) {
        if (arg2 == nullptr) {
            return FT_INVALID_PARAMETER;
        }
        if (backend == nullptr) {
            // By index a missing backend reads as no device at all; only the count request reports
            // it.
            return FT_DEVICE_NOT_FOUND;
        }
        // The index travels in the pointer's value: passing (void*)3 asks for the fourth listed
        // interface.
        auto index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(arg1));
        return backend->listDeviceSerial(index, static_cast<char*>(arg2));
    }
    // Flags carrying neither listing bit are refused.
    return FT_INVALID_PARAMETER;
}

FT_STATUS FT_OpenEx(void* arg, uint32_t flags, FT_HANDLE* handle) {
    dvkCommLib::FtdiBackend* backend = getFtdiBackend();
    // Only opening by serial number is supported; any other flag value is refused before the
    // backend is consulted.
    if (handle == nullptr || arg == nullptr || flags != FT_OPEN_BY_SERIAL_NUMBER) {
        return FT_INVALID_PARAMETER;
    }
    if (backend == nullptr) {
        return FT_DEVICE_NOT_FOUND;
    }
    return backend->openBySerial(static_cast<const char*>(arg), handle);
}

// Expands to a local declaration plus a return, so it must make up a whole function body. A null
// handle or an absent backend gives FT_INVALID_HANDLE without reaching the backend.
#define FORWARD_TO_BACKEND(call)                                                                                                  \
    dvkCommLib::FtdiBackend* backend = getFtdiBackend();                                                              \
    if (backend == nullptr || handle == nullptr) {                                                                     \
        return FT_INVALID_HANDLE;                                                                                      \
    }                                                                                                                  \
    return backend->call

FT_STATUS FT_ReadEE(FT_HANDLE handle, uint32_t wordOffset, uint16_t* value) {
    FORWARD_TO_BACKEND(readEE(handle, wordOffset, value));
}

FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, uint8_t milliseconds) {
    FORWARD_TO_BACKEND(setLatencyTimer(handle, milliseconds));
}

FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, uint32_t inTransferSize, uint32_t outTransferSize) {
    FORWARD_TO_BACKEND(setUSBParameters(handle, inTransferSize, outTransferSize));
}

FT_STATUS FT_Purge(FT_HANDLE handle, uint32_t mask) {
    FORWARD_TO_BACKEND(purge(handle, mask));
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, uint32_t* rxBytes) {
    FORWARD_TO_BACKEND(getQueueStatus(handle, rxBytes));
}

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, uint32_t bytesToRead, uint32_t* bytesRead) {
    FORWARD_TO_BACKEND(read(handle, buffer, bytesToRead, bytesRead));
}

FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, uint32_t bytesToWrite, uint32_t* bytesWritten) {
    FORWARD_TO_BACKEND(write(handle, buffer, bytesToWrite, bytesWritten));
}

FT_STATUS FT_Close(FT_HANDLE handle) {
    FORWARD_TO_BACKEND(close(handle));
}

#undef FORWARD_TO_BACKEND
