/*
 * Explicitly instantiates the demo template for the single-channel Rowan board, with member
 * definitions from demodevice_impl.h.
 */
#include "messagedispatcher_fakedravik.h"

#include "demodevice_impl.h"

template class DemoDevice<MessageDispatcher_DravikRowan>;

MessageDispatcher_fakeDravik::MessageDispatcher_fakeDravik(std::string deviceId)
    : DemoDevice<MessageDispatcher_DravikRowan>(std::move(deviceId)) {
}

MessageDispatcher_fakeDravik::~MessageDispatcher_fakeDravik() = default;
