#ifndef DVKCOMMLIB_DISPATCHERFACTORY_H
#define DVKCOMMLIB_DISPATCHERFACTORY_H

#include <string>

#include "commlibtypes.h"

class MessageDispatcher;

namespace dvkCommLib {

// Builds the dispatcher class of a device type, or nullptr for a type without one.
MessageDispatcher* createDispatcher(DeviceTypes_t type, const std::string& deviceId);

} // namespace dvkCommLib

#endif
