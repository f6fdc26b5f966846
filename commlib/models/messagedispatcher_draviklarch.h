#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKLARCH_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKLARCH_H

#include <string>

#include "messagedispatcher_dravikalder.h"

// The Alder board on a bridge that carries its data on channel A.
class MessageDispatcher_DravikLarch : public MessageDispatcher_DravikAlder {
public:
    explicit MessageDispatcher_DravikLarch(std::string deviceId);
};

#endif
