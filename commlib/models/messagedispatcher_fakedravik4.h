#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_FAKEDRAVIK4_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_FAKEDRAVIK4_H

#include <string>

#include "demodevice.h"
#include "messagedispatcher_quadrixrowan.h"

// "Dravik4 Demo": the four-channel Rowan board simulated without hardware; one
// simulated cell shown on all four channels.
class MessageDispatcher_fakeDravik4 : public DemoDevice<MessageDispatcher_QuadrixRowan> {
public:
    explicit MessageDispatcher_fakeDravik4(std::string deviceId);
    ~MessageDispatcher_fakeDravik4() override;
};

#endif
