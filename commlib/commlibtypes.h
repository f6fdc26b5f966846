/*
 * Holds the plain data types shared across the library: the fixed sizes of a decoded receive
 * block, the per-channel signal source indices, compensation control settings, the enumeration of
 * supported models and the (version, subversion, firmware) identity used to pick a model.
 * DeviceTuple_t feeds lookupDeviceType in devicetupletable.cpp. The resulting DeviceTypes_t
 * selects a dispatcher in createDispatcher.
 */
#ifndef DVKCOMMLIB_COMMLIBTYPES_H
#define DVKCOMMLIB_COMMLIBTYPES_H

#include <cstdint>
#include <string>

#include "errorcodes.h"
#include "measurement.h"

namespace dvkCommLib {

// Fixes the length of RxOutput_t::data. At 4096 doubles that array alone takes 32768 bytes per
// instance.
constexpr int RxDataBufferLength = 4096;
// Fixes the length of RxOutput_t::rawData, kept separately from the converted data.
constexpr int RxRawDataLength = 19;

struct CompensationControl_t {
    bool implemented = false;
    double min = 0.0;
    double max = 1.0;
    double maxCompensable = 1.0;
    double steps = 2.0;
    double step = 1.0;
    int32_t decimals = 0;
    double value = 0.0;
    int32_t prefix = UnitPfxNone;
    std::string unit;
    std::string name;
};

// One decoded block; fixed size so one instance is reused for every block.
struct RxOutput_t {
    uint16_t msgTypeId = 0;
    uint16_t channelIdx = 0;
    uint16_t protocolId = 0;
    uint16_t protocolItemIdx = 0;
    uint16_t protocolRepsIdx = 0;
    uint16_t protocolSweepIdx = 0;
    uint32_t firstSampleOffset = 0;
    uint16_t dataLen = 0;
    uint16_t rawData[RxRawDataLength] = {};
    double data[RxDataBufferLength] = {};
};

struct ChannelSources_t {
    // A default-constructed ChannelSources_t has all four fields at 0xFFFF, the largest uint16_t
    // value.
    uint16_t VoltageFromVoltageClamp = 0xFFFF;
    uint16_t CurrentFromVoltageClamp = 0xFFFF;
    uint16_t VoltageFromCurrentClamp = 0xFFFF;
    uint16_t CurrentFromCurrentClamp = 0xFFFF;
};

// The values are explicit and contiguous from 0 to 18, so DeviceTypesNum is 19 and counts the
// models. Adding a model anywhere but the end, or skipping a value, would stop it from being a
// count.
enum DeviceTypes_t : int32_t {
    DeviceDravikAlder = 0,
    DeviceDravikAlder_V01 = 1,
    DeviceDravikAlder_V00 = 2,
    DeviceDravikBirch = 3,
    DeviceDravikBirch_V02 = 4,
    DeviceDravikBirch_V01 = 5,
    DeviceDravikBirch_V00 = 6,
    DeviceDravikMaple = 7,
    DeviceDravikCedar = 8,
    DeviceDravikCedar_V02 = 9,
    DeviceDravikCedar_V01 = 10,
    DeviceDravikCedar_V00 = 11,
    DeviceDravikRowan = 12,
    DeviceQuadrixRowan = 13,
    DeviceQuadrixAutoplex = 14,
    DeviceOctrixAutoplex = 15,
    DeviceFakeDravik = 16,
    DeviceFakeDravik4 = 17,
    DeviceDravikLarch = 18,
    DeviceTypesNum
};

} // namespace dvkCommLib

// Declared outside namespace dvkCommLib, unlike the other types here. The defaults 255/255/0 match
// no row of deviceTupleTable.
struct DeviceTuple_t {
    int32_t version = 255;
    int32_t subversion = 255;
    int32_t fwVersion = 0;

    bool operator==(const DeviceTuple_t& other) const {
        return version == other.version && subversion == other.subversion && fwVersion == other.fwVersion;
    }
};

#endif
