#ifndef DVKCOMMLIB_MESSAGEDISPATCHER_OCTRIXAUTOPLEX_H
#define DVKCOMMLIB_MESSAGEDISPATCHER_OCTRIXAUTOPLEX_H

#include <string>

#include "messagedispatcher_multichannelrowan.h"

// The eight-channel edition for the automated patch station: the four-channel
// edition with eight channels.
class MessageDispatcher_OctrixAutoplex : public MessageDispatcher_MultiChannelRowan {
public:
    explicit MessageDispatcher_OctrixAutoplex(std::string deviceId);
    ~MessageDispatcher_OctrixAutoplex() override;
};

#endif
