#ifndef DVKCOMMLIB_FTDIEEPROMDEMO_H
#define DVKCOMMLIB_FTDIEEPROMDEMO_H

#include <string>

#include "ftdieeprom.h"

namespace dvkCommLib {

// The names offered in place of a serial number for the two simulated devices.
constexpr const char* DemoDeviceName = "Dravik Demo";
constexpr const char* Demo4DeviceName = "Dravik4 Demo";

bool isDemoDeviceName(const std::string& name);

} // namespace dvkCommLib

// Identity reader of the demo devices: fixed identities, no hardware.
class FtdiEepromDemo : public FtdiEeprom {
public:
    explicit FtdiEepromDemo(std::string serialNumber);

    dvkCommLib::ErrorCodes_t openConnection(char channel) override;
    dvkCommLib::ErrorCodes_t closeConnection() override;
    dvkCommLib::ErrorCodes_t loadData() override;
    // (253, 2, 129) for "Dravik4 Demo", (253, 1, 129) for any other name; always 0.
    dvkCommLib::ErrorCodes_t loadDeviceTuple() override;
};

#endif
