/*
 * Turns a DeviceTypes_t into a newly allocated dispatcher for that model, passing the device
 * identifier through to its constructor. The switch covers every enumerator except DeviceTypesNum,
 * one dispatcher class per model including the revision variants. Any other value yields nullptr.
 * CommLib's protocol calls answer ErrorDeviceNotConnected for as long as messageDispatcher is
 * null.
 */
#include "dispatcherfactory.h"

#include "messagedispatcher.h"
#include "messagedispatcher_dravikalder.h"
#include "messagedispatcher_dravikbirch.h"
#include "messagedispatcher_dravikcedar.h"
#include "messagedispatcher_draviklarch.h"
#include "messagedispatcher_dravikmaple.h"
#include "messagedispatcher_dravikrowan.h"
#include "messagedispatcher_fakedravik.h"
#include "messagedispatcher_fakedravik4.h"
#include "messagedispatcher_octrixautoplex.h"
#include "messagedispatcher_quadrixautoplex.h"
#include "messagedispatcher_quadrixrowan.h"

namespace dvkCommLib {

// Each case allocates with new and returns the raw pointer, so the caller takes ownership and must
// delete it. deviceId is taken by reference and handed to the constructor.
MessageDispatcher* createDispatcher(DeviceTypes_t type, const std::string& deviceId) {
    switch (type) {
    case DeviceDravikRowan:
        return new MessageDispatcher_DravikRowan(deviceId);
    case DeviceDravikAlder:
        return new MessageDispatcher_DravikAlder(deviceId);
    case DeviceDravikAlder_V01:
        return new MessageDispatcher_DravikAlder_V01(deviceId);
    case DeviceDravikAlder_V00:
        return new MessageDispatcher_DravikAlder_V00(deviceId);
    case DeviceDravikBirch:
        return new MessageDispatcher_DravikBirch(deviceId);
    case DeviceDravikBirch_V02:
        return new MessageDispatcher_DravikBirch_V02(deviceId);
    case DeviceDravikBirch_V01:
        return new MessageDispatcher_DravikBirch_V01(deviceId);
    case DeviceDravikBirch_V00:
        return new MessageDispatcher_DravikBirch_V00(deviceId);
    case DeviceDravikCedar:
        return new MessageDispatcher_DravikCedar(deviceId);
    case DeviceDravikCedar_V02:
        return new MessageDispatcher_DravikCedar_V02(deviceId);
    case DeviceDravikCedar_V01:
        return new MessageDispatcher_DravikCedar_V01(deviceId);
    case DeviceDravikCedar_V00:
        return new MessageDispatcher_DravikCedar_V00(deviceId);
    // Reachable from any DeviceTypes_t value, even though deviceTupleTable maps no identity to
    // DeviceDravikLarch.
    case DeviceDravikLarch:
        return new MessageDispatcher_DravikLarch(deviceId);
    case DeviceDravikMaple:
        return new MessageDispatcher_DravikMaple(deviceId);
    case DeviceFakeDravik:
        return new MessageDispatcher_fakeDravik(deviceId);
    case DeviceFakeDravik4:
        return new MessageDispatcher_fakeDravik4(deviceId);
    case DeviceQuadrixRowan:
        return new MessageDispatcher_QuadrixRowan(deviceId);
    case DeviceQuadrixAutoplex:
        return new MessageDispatcher_QuadrixAutoplex(deviceId);
    case DeviceOctrixAutoplex:
        return new MessageDispatcher_OctrixAutoplex(deviceId);
    // Reached for DeviceTypesNum and for any value outside the enumeration, such as a cast
    // integer. Callers must check for nullptr before use.
    default:
        return nullptr;
    }
}

} // namespace dvkCommLib
