#ifndef MESSAGESOURCE_H
#define MESSAGESOURCE_H

#include "commlib.h"

// Where the producer takes decoded device messages from: the device library in the program,
// a scripted source in tests and benchmarks.
class MessageSource {
public:
    virtual ~MessageSource() = default;
    // As dvkCommLib::CommLib::getNextMessage: 0 when `out` holds a message; may wait.
    virtual dvkCommLib::ErrorCodes_t getNextMessage(dvkCommLib::RxOutput_t& out) = 0;
    virtual dvkCommLib::ErrorCodes_t getChannelsNumber(unsigned int& currentChannels,
                                                       unsigned int& voltageChannels) = 0;
};

// The device library as a message source; the library is not owned.
class CommLibMessageSource : public MessageSource {
public:
    explicit CommLibMessageSource(dvkCommLib::CommLib* commLib) : commLib(commLib) {}
    dvkCommLib::ErrorCodes_t getNextMessage(dvkCommLib::RxOutput_t& out) override {
        return commLib->getNextMessage(out);
    }
    dvkCommLib::ErrorCodes_t getChannelsNumber(unsigned int& currentChannels, unsigned int& voltageChannels) override {
        return commLib->getChannelsNumber(currentChannels, voltageChannels);
    }

private:
    dvkCommLib::CommLib* commLib;
};

#endif
