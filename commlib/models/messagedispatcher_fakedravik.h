#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_FAKEDRAVIK_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_FAKEDRAVIK_H

#include <string>

#include "demodevice.h"
#include "messagedispatcher_dravikrowan.h"

// "Dravik Demo": the single-channel Rowan board simulated without hardware.
class MessageDispatcher_fakeDravik : public DemoDevice<MessageDispatcher_DravikRowan> {
public:
    explicit MessageDispatcher_fakeDravik(std::string deviceId);
    ~MessageDispatcher_fakeDravik() override;
};

#endif
