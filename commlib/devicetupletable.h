#ifndef DVKCOMMLIB_DEVICETUPLETABLE_H
#define DVKCOMMLIB_DEVICETUPLETABLE_H

#include <array>
#include <cstdint>

#include "commlibtypes.h"

namespace dvkCommLib {

struct DeviceTupleRow_t {
    int32_t version;
    int32_t subversion;
    int32_t fwVersion;
    DeviceTypes_t type;
};

constexpr size_t DeviceTupleTableRows = 27;

// Identity -> model; rows are scanned in order and no two share an identity.
extern const std::array<DeviceTupleRow_t, DeviceTupleTableRows> deviceTupleTable;

// 0 and the type of the first row matching `tuple`, or 0x30001 with `type` untouched.
ErrorCodes_t lookupDeviceType(DeviceTuple_t tuple, DeviceTypes_t& type);

} // namespace dvkCommLib

#endif
