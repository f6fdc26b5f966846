/*
 * Explicitly instantiates the demo template for the four-channel Rowan board in this file, with
 * member definitions from demodevice_impl.h.
 */
#include "messagedispatcher_fakedravik4.h"

#include "demodevice_impl.h"

template class DemoDevice<MessageDispatcher_QuadrixRowan>;

MessageDispatcher_fakeDravik4::MessageDispatcher_fakeDravik4(std::string deviceId)
    : DemoDevice<MessageDispatcher_QuadrixRowan>(std::move(deviceId)) {
}

MessageDispatcher_fakeDravik4::~MessageDispatcher_fakeDravik4() = default;
