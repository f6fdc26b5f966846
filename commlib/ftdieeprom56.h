#ifndef DVKCOMMLIB_FTDIEEPROM56_H
#define DVKCOMMLIB_FTDIEEPROM56_H

#include <cstdint>
#include <string>

#include "ftdieeprom.h"

namespace dvkCommLib {

// EEPROM word addresses of the identity: version << 8 | subversion, then the firmware version.
constexpr unsigned int EepromVersionWord = 116;
constexpr unsigned int EepromFwVersionWord = 117;

DeviceTuple_t deviceTupleFromEepromWords(uint16_t versionWord, uint16_t fwVersionWord);

} // namespace dvkCommLib

// Identity reader of a real device, through channel "A" of its FTDI bridge.
class FtdiEeprom56 : public FtdiEeprom {
public:
    // Identifies the device at once; on failure the tuple stays (255, 255, 0)
    // and getIdentificationResult tells why.
    explicit FtdiEeprom56(std::string serialNumber);

    dvkCommLib::ErrorCodes_t loadData() override;
    // The tuple changes only when both words were read.
    dvkCommLib::ErrorCodes_t loadDeviceTuple() override;
};

#endif
