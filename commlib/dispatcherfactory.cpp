#include "dispatcherfactory.h"

#include "messagedispatcher.h"
#include "messagedispatcher_dravikrowan.h"

namespace dvkCommLib {

MessageDispatcher* createDispatcher(DeviceTypes_t type, const std::string& deviceId) {
    switch (type) {
    case DeviceDravikRowan:
        return new MessageDispatcher_DravikRowan(deviceId);
    default:
        return nullptr;
    }
}

} // namespace dvkCommLib
