#include "commlib.h"

#include <algorithm>

#include "ftdiapi.h"

namespace dvkCommLib {

bool getDeviceCount(unsigned int& numDevs) {
    uint32_t count = 0;
    if (FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) {
        return false;
    }
    numDevs = count;
    return true;
}

std::string getDeviceSerial(unsigned int index) {
    char buffer[FT_SERIAL_BUFFER_SIZE] = {};
    if (FT_ListDevices(reinterpret_cast<void*>(static_cast<uintptr_t>(index)), buffer, FT_LIST_BY_INDEX) != FT_OK) {
        return std::string();
    }
    buffer[FT_SERIAL_BUFFER_SIZE - 1] = '\0';
    std::string serial(buffer);
    if (serial.empty()) {
        return serial;
    }
    serial.pop_back(); // the channel letter
    return serial;
}

CommLib::CommLib() = default;

CommLib::~CommLib() = default;

ErrorCodes_t CommLib::detectDevices(std::vector<std::string>& deviceIds) {
    unsigned int numDevs = 0;
    if (!getDeviceCount(numDevs)) {
        return ErrorListDeviceFailed;
    }
    deviceIds.clear();
    if (numDevs == 0) {
        return ErrorNoDeviceFound;
    }
    for (unsigned int index = 0; index < numDevs; index++) {
        std::string serial = getDeviceSerial(index);
        if (serial.empty() || std::find(deviceIds.begin(), deviceIds.end(), serial) != deviceIds.end()) {
            continue;
        }
        deviceIds.push_back(getDeviceSerial(index));
    }
    return Success;
}

} // namespace dvkCommLib
