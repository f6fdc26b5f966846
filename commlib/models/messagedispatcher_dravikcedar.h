#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKCEDAR_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_DRAVIKCEDAR_H

#include <string>

#include "messagedispatcher_dravikbirch.h"

// The Birch board and its firmware versions sold as Cedar: everything is Birch's
// but the model string.
class MessageDispatcher_DravikCedar : public MessageDispatcher_DravikBirch {
public:
    explicit MessageDispatcher_DravikCedar(std::string deviceId);
};

class MessageDispatcher_DravikCedar_V02 : public MessageDispatcher_DravikBirch_V02 {
public:
    explicit MessageDispatcher_DravikCedar_V02(std::string deviceId);
};

class MessageDispatcher_DravikCedar_V01 : public MessageDispatcher_DravikBirch_V01 {
public:
    explicit MessageDispatcher_DravikCedar_V01(std::string deviceId);
};

class MessageDispatcher_DravikCedar_V00 : public MessageDispatcher_DravikBirch_V00 {
public:
    explicit MessageDispatcher_DravikCedar_V00(std::string deviceId);
};

#endif
