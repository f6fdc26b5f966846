/*
 * Identifies the two demo devices without hardware. Open and close only flip `connected` and never
 * set a handle, so the base destructor never calls `FT_Close`. The tuple is fixed, with the
 * subversion chosen by the exact name.
 */
#include "ftdieepromdemo.h"

#include <utility>

using namespace dvkCommLib;

// Exact, case-sensitive comparison with either demo name.
bool dvkCommLib::isDemoDeviceName(const std::string& name) {
    return name == DemoDeviceName || name == Demo4DeviceName;
}

FtdiEepromDemo::FtdiEepromDemo(std::string serialNumber) : FtdiEeprom(std::move(serialNumber)) {
    // Kept as the identification result, which loadData and the front end read.
    (void)identify();
}

ErrorCodes_t FtdiEepromDemo::openConnection(char channel) {
    if (connected) {
        return ErrorEepromAlreadyConnected;
    }
    // Records the same name a real open would, but `handle` stays null.
    openedName = serialNumber + channel;
    connected = true;
    return Success;
}

ErrorCodes_t FtdiEepromDemo::closeConnection() {
    if (!connected) {
        return ErrorEepromNotConnected;
    }
    connected = false;
    return Success;
}

ErrorCodes_t FtdiEepromDemo::loadData() {
    return identify();
}

ErrorCodes_t FtdiEepromDemo::loadDeviceTuple() {
    deviceTuple.version = 253;
    deviceTuple.subversion = serialNumber == Demo4DeviceName ? 2 : 1;
    deviceTuple.fwVersion = 129;
    return Success;
}
