/*
 * Identifies a real device from two EEPROM words. The constructor runs the shared identification
 * at once and `loadData` reruns it. `loadDeviceTuple` reads the version and firmware words and
 * splits them into the tuple.
 */
#include "ftdieeprom56.h"

#include <utility>

using namespace dvkCommLib;

DeviceTuple_t dvkCommLib::deviceTupleFromEepromWords(uint16_t versionWord, uint16_t fwVersionWord) {
    DeviceTuple_t tuple;
    // The high byte is the version and the low byte the subversion: 0x0302 gives version 3,
    // subversion 2.
    tuple.version = versionWord >> 8;
    tuple.subversion = versionWord & 0xFF;
    tuple.fwVersion = fwVersionWord;
    return tuple;
}

FtdiEeprom56::FtdiEeprom56(std::string serialNumber) : FtdiEeprom(std::move(serialNumber)) {
    // Kept as the identification result, which loadData and the front end read.
    (void)identify();
}

ErrorCodes_t FtdiEeprom56::loadData() {
    return identify();
}

ErrorCodes_t FtdiEeprom56::loadDeviceTuple() {
    unsigned short versionWord = 0;
    ErrorCodes_t result = readEepromWord(EepromVersionWord, &versionWord);
    if (result != Success) {
        return result;
    }
    unsigned short fwVersionWord = 0;
    result = readEepromWord(EepromFwVersionWord, &fwVersionWord);
    if (result != Success) {
        return result;
    }
    // Only reached when both reads succeeded, so a failure leaves the previous tuple intact.
    deviceTuple = deviceTupleFromEepromWords(versionWord, fwVersionWord);
    return Success;
}
