#ifndef DVKCOMMLIB_FTDIEEPROM_H
#define DVKCOMMLIB_FTDIEEPROM_H

#include <string>

#include "commlibtypes.h"
#include "ftdiapi.h"

// Reads a device's identity before it is connected. Used by one thread at a time.
class FtdiEeprom {
public:
    explicit FtdiEeprom(std::string serialNumber);
    // Closes a channel still open (an identification whose read failed), so no
    // FTDI handle outlives its reader.
    virtual ~FtdiEeprom();

    FtdiEeprom(const FtdiEeprom&) = delete;
    FtdiEeprom& operator=(const FtdiEeprom&) = delete;

    // Opens the channel named by the serial number plus `channel`:
    // 0, 0x20001 (already open) or 0x20002.
    virtual dvkCommLib::ErrorCodes_t openConnection(char channel);
    // 0, 0x20003 (still open) or 0x20004 (nothing open).
    virtual dvkCommLib::ErrorCodes_t closeConnection();
    // Opens channel "A", reads the identity, closes: the first failing code, else the closing one.
    virtual dvkCommLib::ErrorCodes_t loadData() = 0;
    // Reads the identity into the device tuple: 0 or the failing read's code.
    virtual dvkCommLib::ErrorCodes_t loadDeviceTuple() = 0;

    // 0, 0x20004 or 0x20005.
    dvkCommLib::ErrorCodes_t readEepromWord(unsigned int address, unsigned short* value);
    DeviceTuple_t getDeviceTuple() const { return deviceTuple; }
    // Outcome of the last identification: 0 once the identity was read, else
    // the code of the open or read that failed (0x20002, 0x20005).
    dvkCommLib::ErrorCodes_t getIdentificationResult() const { return identificationResult; }

protected:
    // The identification sequence shared by the constructors and loadData.
    dvkCommLib::ErrorCodes_t identify();

    std::string serialNumber;
    std::string openedName;
    DeviceTuple_t deviceTuple;
    bool connected = false;
    FT_HANDLE handle = nullptr;
    dvkCommLib::ErrorCodes_t identificationResult = dvkCommLib::ErrorEepromNotConnected;
};

#endif
