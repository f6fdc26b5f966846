#ifndef DVKCOMMLIB_COMMLIBFORWARD_H
#define DVKCOMMLIB_COMMLIBFORWARD_H

// Body of a front-end operation: 0x30003 without a device, else the dispatcher's answer.
#define FORWARD(call)                                                                                                  \
    if (messageDispatcher == nullptr) {                                                                                \
        return ErrorDeviceNotConnected;                                                                                \
    }                                                                                                                  \
    return messageDispatcher->call

#endif
