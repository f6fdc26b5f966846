#include "dispatcherfactory.h"

#include "messagedispatcher.h"

namespace dvkCommLib {

MessageDispatcher* createDispatcher(DeviceTypes_t type, const std::string& deviceId) {
    (void)deviceId;
    switch (type) {
    default:
        return nullptr;
    }
}

} // namespace dvkCommLib
