/*
 * Maps a device identity (version, subversion, firmware version) to a DeviceTypes_t by linear
 * search over a fixed 27-row table. Several identities can share one model; for example
 * DeviceDravikAlder_V00 has three rows. DeviceDravikLarch has no row, so lookupDeviceType never
 * yields it.
 */
#include "devicetupletable.h"

namespace dvkCommLib {

// Constant-initialised: ready before any static constructor could look a device up.
const std::array<DeviceTupleRow_t, DeviceTupleTableRows> deviceTupleTable = {{
    {7, 1, 131, DeviceDravikAlder},
    {7, 1, 130, DeviceDravikAlder_V01},
    {7, 1, 129, DeviceDravikAlder_V00},
    {7, 1, 128, DeviceDravikAlder_V00},
    {7, 2, 0, DeviceDravikAlder_V00},
    {7, 5, 136, DeviceDravikBirch},
    {7, 5, 135, DeviceDravikBirch_V02},
    {7, 2, 135, DeviceDravikBirch_V02},
    {7, 2, 134, DeviceDravikBirch_V02},
    {7, 2, 133, DeviceDravikBirch_V01},
    {254, 7, 131, DeviceDravikBirch_V00},
    {7, 6, 133, DeviceDravikCedar},
    {7, 6, 132, DeviceDravikCedar_V02},
    {7, 3, 132, DeviceDravikCedar_V02},
    {7, 3, 131, DeviceDravikCedar_V02},
    {7, 3, 130, DeviceDravikCedar_V01},
    {254, 10, 129, DeviceDravikCedar_V00},
    {254, 9, 128, DeviceDravikMaple},
    {7, 4, 129, DeviceDravikRowan},
    {7, 4, 131, DeviceDravikRowan},
    {10, 1, 135, DeviceQuadrixRowan},
    {10, 2, 134, DeviceQuadrixAutoplex},
    {10, 2, 135, DeviceQuadrixAutoplex},
    {10, 3, 129, DeviceOctrixAutoplex},
    {10, 3, 130, DeviceOctrixAutoplex},
    {253, 1, 129, DeviceFakeDravik},
    {253, 2, 129, DeviceFakeDravik4},
}};

// Takes the tuple by value and scans every row in order, so the cost is at most 27 comparisons.
// Example: {7, 2, 135} matches the eighth row and sets type to DeviceDravikBirch_V02.
ErrorCodes_t lookupDeviceType(DeviceTuple_t tuple, DeviceTypes_t& type) {
    for (const DeviceTupleRow_t& row : deviceTupleTable) {
        // Compares the same three fields as DeviceTuple_t::operator==. A tuple with any field
        // differing, such as {7, 2, 136}, falls through to ErrorDeviceTypeNotRecognized.
        if (row.version == tuple.version && row.subversion == tuple.subversion && row.fwVersion == tuple.fwVersion) {
            type = row.type;
            return Success;
        }
    }
    return ErrorDeviceTypeNotRecognized;
}

} // namespace dvkCommLib
