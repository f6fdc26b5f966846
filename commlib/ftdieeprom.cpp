/*
 * Reads identity words from an FTDI bridge through the D2XX calls. `openConnection` opens the
 * channel named by the serial number plus a letter. `readEepromWord` reads through that handle,
 * and `closeConnection` releases it. `identify` chains open, the subclass's `loadDeviceTuple` and
 * close, and records the load outcome in `identificationResult`. `handle` and `connected` change
 * together, and only on a successful open or close.
 */
#include "ftdieeprom.h"

#include <utility>

using namespace dvkCommLib;

FtdiEeprom::FtdiEeprom(std::string serialNumber) : serialNumber(std::move(serialNumber)) {}

FtdiEeprom::~FtdiEeprom() {
    // Only a reader that opened real hardware holds a handle.
    if (connected && handle != nullptr) {
        FT_Close(handle);
    }
}

ErrorCodes_t FtdiEeprom::openConnection(char channel) {
    if (connected) {
        return ErrorEepromAlreadyConnected;
    }
    // The name is the serial number with the letter appended, e.g. "XY12" and 'A' give "XY12A". It
    // is stored before the open, so it stays set even when the open fails.
    openedName = serialNumber + channel;
    FT_HANDLE opened = nullptr;
    // `FT_OpenEx` takes a non-const pointer, hence the cast. On failure neither `handle` nor
    // `connected` is touched.
    if (FT_OpenEx(const_cast<char*>(openedName.c_str()), FT_OPEN_BY_SERIAL_NUMBER, &opened) != FT_OK) {
        return ErrorEepromConnectionFailed;
    }
    handle = opened;
    connected = true;
    return Success;
}

ErrorCodes_t FtdiEeprom::closeConnection() {
    if (!connected) {
        return ErrorEepromNotConnected;
    }
    // A failed close leaves `connected` true and the handle kept, so the destructor will try
    // `FT_Close` again.
    if (FT_Close(handle) != FT_OK) {
        return ErrorEepromDisconnectionFailed;
    }
    connected = false;
    handle = nullptr;
    return Success;
}

ErrorCodes_t FtdiEeprom::readEepromWord(unsigned int address, unsigned short* value) {
    if (!connected) {
        return ErrorEepromNotConnected;
    }
    if (value == nullptr) {
        return ErrorEepromReadFailed;
    }
    // The word is read into a local, so `*value` stays unchanged when `FT_ReadEE` fails.
    uint16_t word = 0;
    if (FT_ReadEE(handle, address, &word) != FT_OK) {
        return ErrorEepromReadFailed;
    }
    *value = word;
    return Success;
}

// An already open channel is used without reopening but is still closed at the end. A failed load
// returns before the close, leaving the channel for the destructor. `identificationResult` records
// the load outcome, so a failed close is returned but not recorded there.
ErrorCodes_t FtdiEeprom::identify() {
    ErrorCodes_t result = openConnection('A');
    // A channel that is already open is read through as it is.
    if (result != Success && result != ErrorEepromAlreadyConnected) {
        identificationResult = result;
        return result;
    }
    result = loadDeviceTuple();
    identificationResult = result;
    if (result != Success) {
        return result;
    }
    return closeConnection();
}
