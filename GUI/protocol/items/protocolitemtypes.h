#ifndef PROTOCOLITEMTYPES_H
#define PROTOCOLITEMTYPES_H

#include "protocolconsumertype.h"

// Kind of value of a control item and of a linkable item parameter. A parameter links only
// to control items of its own kind; every item that is not a control item is "none".
enum ProtocolItemCtrlTypes_t : int {
    ProtocolItemCtrlVoltage = 0,
    ProtocolItemCtrlCurrent = 1,
    ProtocolItemCtrlTime = 2,
    ProtocolItemCtrlFrequency = 3,
    ProtocolItemCtrlNaturalNum = 4,
    ProtocolItemCtrlNone = 5
};

#endif
